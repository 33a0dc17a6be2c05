/*
 * Checks which menu buttons can be used, how the focus moves between them and which command code
 * each one sends. The packed flag and the current hero are global state that the screen reads when
 * it is shown, so a case sets both first and then calls setVisible(true). Simulated events go to
 * the screen, and the test client's records of focus requests and codes are compared. The order
 * returned by ringOrder() serves both as the tab order and as the index into the table of codes.
 */
#include "screens/MenuScreen.h"

#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "util/Debugger.h"

#include "game/screens/ScreenTestSupport.h"

namespace quarn {
namespace {

class MenuScreenTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Most rules for Retire apply only to the packed game, so the tests start from it and
        // switch it off where they need the other case.
        Debugger::setPacked(true);
        screen = std::make_unique<MenuScreen>(1024, 768);
    }
    void TearDown() override {
        // The flag is static and outlives the fixture, so it is put back for the tests that
        // follow.
        Debugger::setPacked(false);
        ScreenTest::TearDown();
    }

    // The hero is in place before the screen is shown, since showing decides whether Retire is
    // enabled. Calling this again on a visible screen evaluates the turns anew.
    void showWithTurns(int turns) {
        auto hero = Player::create();
        hero->setStatistic(Statistics::TURNS_PLAYED, turns);
        Singletons::player = hero;
        screen->setVisible(true);
    }

    // The position of a button must agree with the tab order and with the codes array further
    // down; a new button has to be added at the same place in both.
    std::vector<std::shared_ptr<ButtonAnimation>> ringOrder() const {
        return {
            screen->getHighscoreButton(), screen->getHeritageButton(), screen->getChallengeButton(),
            screen->getRetireButton(),    screen->getOptionsButton(),  screen->getAccountButton(),
            screen->getLogoutButton(),    screen->getExitButton(),     screen->getReturnButton()};
    }

    std::unique_ptr<MenuScreen> screen;
};

TEST_F(MenuScreenTest, RetireNeedsAHundredTurnsInThePackedGameAndTheRingPassesOverIt) {
    // The limit is inclusive: 99 turns are too few and 100 are enough. Outside the packed game
    // even 0 turns allow retirement.
    const struct {
        bool packed;
        int turns;
        bool retire;
    } cases[] = {{true, 99, false}, {true, 100, true}, {true, 5000, true}, {false, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.turns) + (c.packed ? " turns, packed" : " turns, unpacked"));
        Debugger::setPacked(c.packed);
        showWithTurns(c.turns);
        EXPECT_EQ(screen->getRetireButton()->isEnabled(), c.retire);
        EXPECT_EQ(screenClient->lastFocused(), screen->getHighscoreButton());
        // With Retire disabled, Tab from Challenge goes straight to Options and Shift+Tab from
        // Options straight back to Challenge, so the focus never lands on a button that can't be
        // used.
        tab(*screen, screen->getChallengeButton());
        EXPECT_EQ(screenClient->lastFocused(),
                  c.retire ? screen->getRetireButton() : screen->getOptionsButton());
        backTab(*screen, screen->getOptionsButton());
        EXPECT_EQ(screenClient->lastFocused(),
                  c.retire ? screen->getRetireButton() : screen->getChallengeButton());
    }
    // Without a hero the packed game offers no retirement.
    Debugger::setPacked(true);
    // The last case left Retire enabled, so the check below also shows that the next showing takes
    // it away again.
    Singletons::player.reset();
    screen->setVisible(true);
    EXPECT_FALSE(screen->getRetireButton()->isEnabled());
}

TEST_F(MenuScreenTest, TabAndShiftTabWalkTheWholeRingBothWays) {
    // 100 turns enable Retire; with fewer the ring would pass over it and the neighbours computed
    // below would be wrong.
    showWithTurns(100);
    const auto order = ringOrder();
    const int n = int(order.size());
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(*order[std::size_t(i)]->getText());
        tab(*screen, order[std::size_t(i)]);
        EXPECT_EQ(screenClient->lastFocused(), order[std::size_t((i + 1) % n)]);
        backTab(*screen, order[std::size_t(i)]);
        // n is added first because the remainder of a negative int is negative in C++: for i = 0
        // this gives (0 + 9 - 1) % 9 = 8, the Return button.
        EXPECT_EQ(screenClient->lastFocused(), order[std::size_t((i + n - 1) % n)]);
    }
    EXPECT_TRUE(screenClient->codes.empty());
}

TEST_F(MenuScreenTest, EachButtonSendsItsCodeAndEscapeActsAsReturn) {
    const int codes[] = {ButtonDefines::HIGHSCORES_BUTTON, ButtonDefines::HERITAGES_BUTTON,
                         ButtonDefines::CHALLENGES_BUTTON, ButtonDefines::RETIRE_BUTTON,
                         ButtonDefines::OPTIONS_BUTTON,    ButtonDefines::ACCOUNT_BUTTON,
                         ButtonDefines::LOGOUT_BUTTON,     ButtonDefines::EXIT_BUTTON,
                         ButtonDefines::MENU_BUTTON};
    const auto order = ringOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(*order[i]->getText());
        // Each button gets a freshly shown menu, as Logout and Exit stay disabled once they have
        // sent their code.
        showWithTurns(100);
        screenClient->codes.clear();
        // Escape is tried before activation, while the button is still enabled. It sends the menu
        // code whichever button has the focus.
        act(*screen, order[i], Animation::FOCUS_TRAVERSE_ESCAPE);
        EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::MENU_BUTTON});
        screenClient->codes.clear();
        act(*screen, order[i]);
        EXPECT_EQ(screenClient->codes, std::vector<int>{codes[i]});
    }
}

TEST_F(MenuScreenTest, LogoutAndExitSendOnceUntilTheNextShowing) {
    showWithTurns(0);
    // A real key press goes through the button, which reports only while it is enabled.
    for (const auto& [button, code] :
         {std::pair{screen->getLogoutButton(), ButtonDefines::LOGOUT_BUTTON},
          std::pair{screen->getExitButton(), ButtonDefines::EXIT_BUTTON}}) {
        screenClient->codes.clear();
        // The first press sends the code and disables the button, so the second one adds nothing
        // and the list holds a single entry.
        for (int press = 0; press < 2; ++press) {
            KeyEvent enter(KeyEvent::KEY_PRESSED, 0, 0, KeyEvent::VK_ENTER, U'\n');
            button->handleKeyEvent(enter);
        }
        EXPECT_EQ(screenClient->codes, std::vector<int>{code});
        EXPECT_FALSE(button->isEnabled());
    }
    screen->setVisible(false);
    screen->setVisible(true);
    EXPECT_TRUE(screen->getLogoutButton()->isEnabled());
    EXPECT_TRUE(screen->getExitButton()->isEnabled());
}

TEST_F(MenuScreenTest, EventsOfOtherWidgetsAreIgnored) {
    showWithTurns(100);
    const auto stranger = ButtonDefines::createDefaultButton("x", 0, 0, 10, screen.get());
    act(*screen, stranger);
    act(*screen, stranger, Animation::FOCUS_TRAVERSE_ESCAPE);
    tab(*screen, stranger);
    EXPECT_TRUE(screenClient->codes.empty());
    // The one request comes from showWithTurns(), which focuses the first button; the stranger's
    // Tab adds none.
    EXPECT_EQ(screenClient->focused.size(), 1u);
}

} // namespace
} // namespace quarn
