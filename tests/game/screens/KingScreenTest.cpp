/*
 * Plays KingScreen through on a clock moved by hand and checks positions, focus requests, texts
 * and sent codes at chosen moments. The screen runs in stages: the buttons rise, the text frame
 * drops, the dialogue comes up and asks its questions, and the verdict opens the way to a new game
 * and brings in the statistics box. The fixture shares its hero and ruler with the screen through
 * Singletons, so a test can change them after the screen is built. Time passes only in run, which
 * also updates the movers, and a stage starts its own wait when the one before has ended. The
 * questions come from a dialogue file the tests write, break or remove.
 */
#include "screens/KingScreen.h"
#include "animations/DialogueAnimation.h"
#include "creatures/Dialogue.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/Singletons.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "gfx/mutators/LocationMutator.h"
#include "knowledge/Potions.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "platform/Clock.h"
#include "platform/InputEvent.h"
#include "support/game/GameTest.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

// The expected positions are worked out from this size: the risen buttons stand at 768 - 40 = 728,
// and the text frame comes to rest at x = 512 - 440 = 72 and y = 768 - 510 = 258.
constexpr int W = 1024;
constexpr int H = 768;
// From the showing until the dialogue has come to rest: the buttons' wait and rise, then the
// dialogue's wait and its four steps.
constexpr std::int64_t BUTTONS_UP = KingScreen::BUTTON_DELAY + KingScreen::BUTTON_RISE;
// This span counts from the moment the buttons are up, not from the showing, so BUTTONS_UP has to
// be run first. The four steps take 500 ms after the delay.
constexpr std::int64_t DIALOGUE_UP = KingScreen::DIALOGUE_DELAY + 300 + 100 + 50 + 50;

// A crowned hero, the ruler she defeated, the clock the movers read and the screen on it.
class KingScreenTest : public test::GameTest {
protected:
    // The screen is built last, when the clock, the hero and the ruler are in place. Singletons
    // and the fixture hold the same objects, so a later setFemale on the hero or the ruler shows
    // up in the next text the screen creates.
    void SetUp() override {
        GameTest::SetUp();
        clock = std::make_unique<ManualClock>();
        hero = Player::create();
        hero->setName(std::string("Ann"));
        hero->setFemale(true);
        Singletons::player = hero;
        ruler = std::make_shared<King>();
        ruler->setName(std::string("Mercen"));
        ruler->setFemale(false);
        Singletons::king = ruler;
        screen = std::make_unique<KingScreen>(W, H);
    }
    // The screen goes before the clock its movers are timed by, and both go before the base class
    // clears up.
    void TearDown() override {
        screen.reset();
        clock.reset();
        GameTest::TearDown();
    }

    // The test of kings as the build signs it: three answers, then the verdict.
    void writeTest() {
        // All answers to q1 lead to q2, and they differ in their result: the second makes the hero
        // cruel, the third sets nothing. The single answer to q2 has no next node and carries the
        // verdict, so "2" and then "1" plays the whole test.
        XMLTree tree(
            "<talk entry=\"q1\"><choices id=\"q1\" title=\"Who are you?\">"
            "<choice title=\"A ruler.\" response=\"Good.\" next=\"q2\" result=\"SET_FAIR\"/>"
            "<choice title=\"A tyrant.\" response=\"So.\" next=\"q2\" result=\"SET_CRUEL\"/>"
            "<choice title=\"Nobody.\" response=\"Hm.\" next=\"q2\"/></choices>"
            "<choices id=\"q2\" title=\"Are you ready?\">"
            "<choice title=\"Yes.\" response=\"Then hear us.\" result=\"SET_VERDICT\"/>"
            "</choices></talk>");
        // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
        // without the file.
        ASSERT_NE(tree.getRoot(), nullptr);
        std::filesystem::create_directories(dir / "data/dialogues");
        ASSERT_TRUE(Singletons::writeData(KingScreen::TEST_OF_KINGS, tree));
    }

    // The time passes and the render loop ticks every mover once.
    void run(std::int64_t ms) {
        // The clock moves before the movers are asked, so they see the new time. Each gets one
        // update however long the step is, and whether it runs is checked at its turn. A stage
        // that begins during an update counts from there, which is why one long run cannot stand
        // for several stages.
        clock->advance(ms);
        for (LocationMutator* mover :
             {&screen->getLogoutMover(), &screen->getNewGameMover(), &screen->getTextAreaMover(),
              &screen->getDialogueMover(), &screen->getShowStatsMover()}) {
            if (mover->isRunning()) {
                mover->update(Clock::millis());
            }
        }
    }
    // Without a command this is a plain press; with one of the FOCUS_TRAVERSE commands it stands
    // for Tab, Escape or the selection key. The event holds a bare pointer to the source, which is
    // enough because it does not outlive the call.
    void act(const std::shared_ptr<Animation>& source,
             std::optional<std::string> command = std::nullopt) {
        ActionEvent event(source.get(), ActionEvent::ACTION_PERFORMED, std::move(command));
        screen->actionPerformed(event);
    }
    void tab(const std::shared_ptr<Animation>& source, bool forward = true) {
        act(source,
            forward ? Animation::FOCUS_TRAVERSE_FORWARD : Animation::FOCUS_TRAVERSE_BACKWARD);
    }
    void key(int code, const std::shared_ptr<Animation>& node) {
        KeyEvent event(KeyEvent::KEY_PRESSED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
        screen->handleKeyEvent(event, node.get());
    }
    // Gives the latest focus request the screen has made, or null before the first. Comparing the
    // number of requests instead shows that a key asked for nothing at all.
    std::shared_ptr<Animation> lastFocus() const {
        return client->focusRequests.empty() ? nullptr : client->focusRequests.back();
    }
    std::string text() const { return screen->getTextArea()->getText().value_or(""); }
    // The area wraps; the words of its text in one line.
    std::string joined() const {
        // A sentence can be broken at any space by the wrapping, so searching single lines could
        // miss it. Joining the lines with spaces makes it whole again.
        std::string out;
        for (const auto& line : screen->getTextArea()->getLines()) {
            out += (out.empty() ? "" : " ") + line;
        }
        return out;
    }
    // The dialogue's text in one line, as the area wraps it.
    std::string verdict() const {
        std::string out;
        for (const auto& line : screen->getDialogueAnimation()->getTextArea()->getLines()) {
            out += (out.empty() ? "" : " ") + line;
        }
        return out;
    }
    // The first answer the dialogue offers.
    std::optional<std::string> firstAnswer() const {
        return screen->getDialogueAnimation()->getLine(1)->getText();
    }
    // Shows the screen and lets it run until the dialogue has risen.
    void showUntilTheDialogueIsUp() {
        // Two runs are needed: the dialogue's wait starts when the buttons have risen, which
        // happens in the first.
        screen->setVisible(true);
        run(BUTTONS_UP);
        run(DIALOGUE_UP);
    }
    // The check box slides in and takes the focus.
    void letTheBoxSlideIn() { run(KingScreen::BOX_SLIDE); }

    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<Player> hero;
    std::shared_ptr<King> ruler;
    std::unique_ptr<KingScreen> screen;
};

TEST_F(KingScreenTest, TheStoryCallsTheOldAndTheNewRulerByTheirTitles) {
    struct Case {
        bool heroine, queen;
        const char* cry;
    };
    // The first flag is the new ruler, the second the old one. Mixed and equal pairs are both
    // there, so neither title can be taken from the wrong person unnoticed.
    for (const Case c : {Case{true, false, "\"The King is dead. Long live the Queen!\""},
                         Case{false, true, "\"The Queen is dead. Long live the King!\""},
                         Case{false, false, "\"The King is dead. Long live the King!\""}}) {
        SCOPED_TRACE(c.cry);
        hero->setFemale(c.heroine);
        ruler->setFemale(c.queen);
        const std::string story = screen->createStoryString().value_or("");
        EXPECT_NE(story.find(std::string("take:\n\n") + c.cry + "\n\n"), std::string::npos)
            << story;
    }

    hero->setFemale(true);
    ruler->setFemale(false);
    EXPECT_EQ(
        screen->createStoryString(),
        std::optional<std::string>(
            "As you place the crown on your head, whispers start hearing in the hallways "
            "growing stronger with every breath you take:\n\n\"The King is dead. Long live "
            "the Queen!\"\n\nYou have defeated King Mercen in a fair challenge and you are now "
            "the rightful ruler of Ruruveruro.\n\nAccording to the ancient laws, it is now "
            "your right to have your way with the servants in any way that pleases you. "
            "Should you become bored or there's animosity amongst your people, you can "
            "always throw a few peasants down from the walls.\n\nBe as it may, you are now "
            "ready for the test of leadership..."));

    // Both texts need the hero and the ruler.
    Singletons::king.reset();
    EXPECT_FALSE(screen->createStoryString());
    EXPECT_FALSE(screen->createSummaryString());
    // The ruler is put back before the hero is taken away, so each half of the check has exactly
    // one of the two absent.
    Singletons::king = ruler;
    Singletons::player.reset();
    EXPECT_FALSE(screen->createStoryString());
    EXPECT_FALSE(screen->createSummaryString());
}

TEST_F(KingScreenTest, TheSummaryListsOnlyTheKindsOfKnowledgeTheHeroHas) {
    // Spent gold counts as hoarded too: the total expected below is the coins the hero carries
    // plus these 40.
    hero->setStatistic(Statistics::GOLD_SPENT, 40);
    hero->setStatistic(Statistics::TURNS_PLAYED, 1234);
    auto dagger = Item::createItem("Dagger");
    ASSERT_TRUE(dagger);
    dagger->setIdentified(false);
    hero->getEquipment()->setItem(Equipment::PRI_MH, dagger);

    const std::string first = screen->createSummaryString().value_or("");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the summary begins with this text.
    EXPECT_EQ(first.rfind("Here stands Queen Ann. She managed to hoard a total of " +
                              std::to_string(hero->getCombinedGoldCoins() + 40) +
                              " gold coins during those 1234 turns her quest lasted.\n\n"
                              "ABILITIES:\n",
                          0),
              0u)
        << first;
    // Creating the summary identifies what the hero wears. The dagger was marked unidentified
    // above, and its name is read after the summary is built, so both sides use the identified
    // name.
    EXPECT_TRUE(dagger->isIdentified());
    EXPECT_NE(first.find("\nEQUIPMENT:\n- " + dagger->getName().value_or("?") + "\n"),
              std::string::npos);
    for (const char* heading : {"SPELLS:", "TALENTS:", "KNOWLEDGE:"}) {
        EXPECT_EQ(first.find(heading), std::string::npos) << heading;
    }
    // A second build gives the same text.
    EXPECT_EQ(screen->createSummaryString(), std::optional<std::string>(first));
    EXPECT_FALSE(logLines("Here stands Queen Ann.").empty());

    struct Case {
        const char* heading;
        std::string entry;
        void (*learn)(Player&);
    };
    // The names come from the same tables the game uses, so a renamed spell does not break the
    // test. The newline at the end makes each entry match to the end of its line.
    const std::vector<Case> cases = {
        {"\nSPELLS:\n", "- " + Spells::getName(Spells::CURE_POISON).value_or("?") + "\n",
         [](Player& p) { p.setSpellKnown(Spells::CURE_POISON, true); }},
        {"\nTALENTS:\n", "- " + Talents::getName(Talents::DUAL_WIELD).value_or("?") + "\n",
         [](Player& p) { p.setTalentKnown(Talents::DUAL_WIELD, true); }},
        {"\nKNOWLEDGE:\n", "- " + Potions::getName(Potions::ANTIDOTE).value_or("?") + "\n",
         [](Player& p) { p.setPotionKnown(Potions::ANTIDOTE, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // A new hero for each row knows nothing but what the row teaches, so the other two
        // headings must be absent. The sex is left as created, hence "King Bran" and "He".
        auto learner = Player::create();
        learner->setName(std::string("Bran"));
        Singletons::player = learner;
        c.learn(*learner);
        const std::string summary = screen->createSummaryString().value_or("");
        EXPECT_EQ(summary.rfind("Here stands King Bran. He managed", 0), 0u);
        EXPECT_NE(summary.find(c.heading + c.entry), std::string::npos) << summary;
        for (const Case& other : cases) {
            // This compares the pointers, not the letters, which is enough to skip the row itself
            // because both come from the same table.
            if (other.heading != c.heading) {
                EXPECT_EQ(summary.find(other.heading), std::string::npos) << other.heading;
            }
        }
    }
}

TEST_F(KingScreenTest, TheSequenceRunsOnTheClockAndTheTestOfKingsEndsIt) {
    writeTest();
    const auto& logout = screen->getLogoutButton();
    const auto& newGame = screen->getNewGameButton();
    const auto& box = screen->getShowStatsBox();
    const auto& frame = screen->getTextAreaFrame();
    const auto& dialogue = screen->getDialogueAnimation();

    screen->setVisible(true);
    EXPECT_EQ(lastFocus(), screen->getScreenRoot());
    EXPECT_FALSE(newGame->isEnabled());
    EXPECT_TRUE(logout->isEnabled());
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(dialogue->isVisible());
    // A y equal to the window's height puts the button just below the lower edge, out of sight
    // until it rises.
    EXPECT_EQ(logout->getY(), H);
    EXPECT_LT(frame->getY(), 0);
    EXPECT_NE(joined().find("Long live the Queen!"), std::string::npos);

    // Until the buttons have risen nothing moves; Tab on Logout stays there.
    run(KingScreen::BUTTON_DELAY - 1);
    EXPECT_EQ(logout->getY(), H);
    EXPECT_EQ(newGame->getY(), H);
    const auto focusCount = client->focusRequests.size();
    tab(logout);
    tab(logout, false);
    // The new game is locked and the box hidden, so Logout is alone in the ring and neither
    // direction asks for a new focus.
    EXPECT_EQ(client->focusRequests.size(), focusCount);

    // The first millisecond ends the wait that was left 1 short above; the rest is the rise
    // itself.
    run(1 + KingScreen::BUTTON_RISE);
    EXPECT_EQ(logout->getY(), H - 40);
    EXPECT_EQ(newGame->getY(), H - 40);
    EXPECT_EQ(newGame->getX(), W - 200);
    EXPECT_EQ(lastFocus(), logout);
    EXPECT_TRUE(dialogue->isVisible());
    run(KingScreen::FRAME_DROP);
    EXPECT_EQ(frame->getY(), H - 510);
    EXPECT_EQ(frame->getX(), W / 2 - 440);

    // The dialogue waits below the window, the new game still out of reach.
    run(KingScreen::DIALOGUE_DELAY - KingScreen::FRAME_DROP - 1);
    // The frame's drop ran during the dialogue's wait and is subtracted from it, so 1 ms of that
    // wait is left. The dialogue is already visible but has not moved.
    EXPECT_EQ(dialogue->getY(), H);
    tab(logout);
    EXPECT_EQ(lastFocus(), logout);
    EXPECT_FALSE(newGame->isEnabled());
    // This is 1 + 500 ms: the end of the wait and then the four steps. The dialogue takes the
    // focus when it is up, so the number keys reach it.
    run(1 + DIALOGUE_UP - KingScreen::DIALOGUE_DELAY);
    EXPECT_EQ(dialogue->getY(), H - dialogue->getHeight() - 50);
    EXPECT_EQ(dialogue->getX(), (W - dialogue->getWidth()) / 2);
    EXPECT_EQ(lastFocus(), dialogue);
    EXPECT_EQ(firstAnswer(), std::optional<std::string>("1. A ruler."));

    // "4" is no answer; "2" is the second.
    key(KeyEvent::VK_0 + 4, dialogue);
    EXPECT_EQ(firstAnswer(), std::optional<std::string>("1. A ruler."));
    key(KeyEvent::VK_0 + 2, dialogue);
    // One key does two things: it applies the answer's result, here SET_CRUEL, and moves on to q2.
    // The new game stays locked until the verdict.
    EXPECT_TRUE(hero->isCruel());
    EXPECT_EQ(firstAnswer(), std::optional<std::string>("1. Yes."));
    EXPECT_FALSE(newGame->isEnabled());
    key(KeyEvent::VK_0 + 1, dialogue);
    EXPECT_TRUE(hero->isVerdictShown());
    EXPECT_NE(verdict().find("Queen Ann the Cruel."), std::string::npos);
    EXPECT_TRUE(newGame->isEnabled());
    // The focus goes to the new game first and moves on to the box only when that has slid in.
    EXPECT_EQ(lastFocus(), newGame);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isEnabled());
    letTheBoxSlideIn();
    // The box rests on the text frame: x = 72 + 10 = 82 and y = 258 + 300 - 6 = 552.
    EXPECT_EQ(box->getX(), W / 2 - 440 + 10);
    EXPECT_EQ(box->getY(), H - 510 + 300 - 6);
    EXPECT_EQ(lastFocus(), box);

    // The whole ring now: Logout, Start a new game, the box.
    tab(logout);
    EXPECT_EQ(lastFocus(), newGame);
    tab(newGame);
    EXPECT_EQ(lastFocus(), box);
    tab(box);
    EXPECT_EQ(lastFocus(), logout);
    tab(logout, false);
    EXPECT_EQ(lastFocus(), box);
    tab(box, false);
    EXPECT_EQ(lastFocus(), newGame);
    tab(newGame, false);
    EXPECT_EQ(lastFocus(), logout);

    newGame->setEnabled(true);
    act(newGame);
    act(newGame);
    act(logout);
    act(logout);
    // Both buttons were pressed twice, yet each code is there once. Asking to delete the hero does
    // not lock Logout.
    EXPECT_EQ(client->codes,
              (std::vector<int>{ButtonDefines::DELETE_HERO_BUTTON, ButtonDefines::LOGOUT_BUTTON}));

    // Showing again starts from the beginning.
    screen->setVisible(false);
    screen->setVisible(true);
    EXPECT_FALSE(newGame->isEnabled());
    EXPECT_TRUE(logout->isEnabled());
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(dialogue->isVisible());
    EXPECT_EQ(logout->getY(), H);
    // The box is back outside the left edge, so it can slide in again. The verdict the hero
    // already has does not shorten the start of the sequence.
    EXPECT_EQ(box->getX(), -155);
    EXPECT_LT(frame->getY(), 0);
}

TEST_F(KingScreenTest, TheStatisticsBoxSwitchesTheTextAndItsScrolling) {
    // Each talent is one bit, and 24 of them make the summary longer than the area is high. With a
    // short list Page Down would have nothing to scroll.
    for (int i = 0; i < 24; ++i) {
        hero->setTalentKnown(1 << i, true);
    }
    // With the verdict already given no questions are asked, so the box comes in without any
    // answers and without a dialogue file.
    hero->setVerdictShown(true);
    client->codes.clear();
    showUntilTheDialogueIsUp();
    letTheBoxSlideIn();
    const auto& box = screen->getShowStatsBox();
    const auto& area = screen->getTextArea();
    const std::string story = text();

    // The story does not scroll.
    key(KeyEvent::VK_PAGE_DOWN, box);
    EXPECT_EQ(area->getViewportY(), 0);

    // The tick is set by hand before the action, which makes the screen read the box and choose
    // the text from it.
    box->setChecked(true);
    act(box, Animation::FOCUS_TRAVERSE_SELECT);
    EXPECT_NE(joined().find("Here stands Queen Ann."), std::string::npos);
    EXPECT_EQ(area->getScrollBarThickness(), 20);
    EXPECT_EQ(area->getIncrement(), 19);
    EXPECT_TRUE(area->isEnabled());
    EXPECT_TRUE(area->isClickable());
    key(KeyEvent::VK_PAGE_DOWN, box);
    EXPECT_GT(area->getViewportY(), 0);

    box->setChecked(false);
    act(box, Animation::FOCUS_TRAVERSE_SELECT);
    EXPECT_EQ(text(), story);
    // The summary was scrolled down a moment ago. The view has to return to the top, because the
    // story cannot be scrolled and its beginning would stay hidden.
    EXPECT_EQ(area->getViewportY(), 0);
    EXPECT_EQ(area->getScrollBarThickness(), 0);
    EXPECT_FALSE(area->isEnabled());
    key(KeyEvent::VK_PAGE_DOWN, box);
    EXPECT_EQ(area->getViewportY(), 0);

    // Escape on the box does nothing.
    const auto focusCount = client->focusRequests.size();
    act(box, Animation::FOCUS_TRAVERSE_ESCAPE);
    EXPECT_EQ(client->focusRequests.size(), focusCount);
    EXPECT_EQ(client->codes, std::vector<int>{});
}

TEST_F(KingScreenTest, TheNumberKeysAnswerOnlyWhileTheDialogueHoldsATree) {
    struct Case {
        const char* what;
        bool writeTree;
        bool verdict;
    };
    for (const Case c :
         {Case{"before the dialogue", true, false}, Case{"a verdict given earlier", true, true},
          Case{"no test to load", false, false}}) {
        SCOPED_TRACE(c.what);
        // The file written for an earlier row is removed, otherwise the last row would still find
        // a test to load.
        std::filesystem::remove_all(dir / "data");
        if (c.writeTree) {
            writeTest();
        }
        // The first row answers a question, so each row gets its own hero with the verdict flag it
        // asks for. Hiding and showing then restarts the sequence for that hero.
        hero = Player::create();
        hero->setName(std::string("Ann"));
        hero->setFemale(true);
        hero->setVerdictShown(c.verdict);
        Singletons::player = hero;
        screen->setVisible(false);
        screen->setVisible(true);
        const auto& dialogue = screen->getDialogueAnimation();

        // The keys are no answers while the screen still waits.
        for (int code : {KeyEvent::VK_0 + 1, KeyEvent::VK_0 + 2, KeyEvent::VK_0 + 3}) {
            key(code, screen->getLogoutButton());
        }
        // No tree is loaded during the wait, so the digits find nothing to answer. Had "2"
        // counted, the hero would be cruel.
        EXPECT_FALSE(dialogue->getData());
        EXPECT_FALSE(hero->isCruel());

        run(BUTTONS_UP);
        run(DIALOGUE_UP);
        if (c.verdict) {
            // The verdict again, without questions, and the way to a new game.
            EXPECT_FALSE(dialogue->getData());
            // The file exists in this row but is not loaded: the hero's flag decides, and the
            // earlier verdict is shown in place of the questions.
            EXPECT_TRUE(dialogue->isVisible());
            EXPECT_NE(verdict().find("Queen Ann the"), std::string::npos);
        } else if (!c.writeTree) {
            // Without its test the crowned hero still reaches a new game.
            EXPECT_FALSE(dialogue->getData());
            EXPECT_FALSE(logLines("test of kings").empty());
        } else {
            ASSERT_TRUE(dialogue->getData());
            EXPECT_FALSE(screen->getNewGameButton()->isEnabled());
            key(KeyEvent::VK_0 + 4, dialogue);
            EXPECT_EQ(firstAnswer(), std::optional<std::string>("1. A ruler."));
            key(KeyEvent::VK_0 + 3, dialogue);
            EXPECT_EQ(firstAnswer(), std::optional<std::string>("1. Yes."));
            // This row stops at q2 without a verdict, so its new game is still locked and the
            // checks below do not hold for it.
            continue;
        }
        EXPECT_TRUE(screen->getNewGameButton()->isEnabled());
        for (int code : {KeyEvent::VK_0 + 1, KeyEvent::VK_0 + 2, KeyEvent::VK_0 + 3}) {
            key(code, dialogue);
        }
        // With no tree in the dialogue the digits stay without effect here as well, even though
        // the dialogue's stage has been reached.
        EXPECT_FALSE(hero->isCruel());
        letTheBoxSlideIn();
        EXPECT_EQ(lastFocus(), screen->getShowStatsBox());
    }
}

TEST_F(KingScreenTest, HidingAtOnceStopsTheSequence) {
    writeTest();
    screen->setVisible(true);
    screen->setVisible(false);
    run(BUTTONS_UP);
    run(DIALOGUE_UP);
    // Both waits have passed in full, but hiding cancelled them: nothing moves, and the hero has
    // not been given a dialogue.
    EXPECT_FALSE(screen->getLogoutMover().isRunning());
    EXPECT_FALSE(screen->getDialogueAnimation()->isVisible());
    EXPECT_FALSE(hero->getDialogue());
    EXPECT_EQ(screen->getLogoutButton()->getY(), H);

    // Hidden while the dialogue waits: shown again, the wait starts from the beginning.
    screen->setVisible(true);
    run(BUTTONS_UP);
    screen->setVisible(false);
    screen->setVisible(true);
    EXPECT_FALSE(screen->getDialogueAnimation()->isVisible());
    EXPECT_EQ(screen->getLogoutButton()->getY(), H);
    // The buttons rise again after their full wait, and the dialogue's wait begins only then.
    run(DIALOGUE_UP);
    // One run of this length is enough for the buttons' wait and rise. If the dialogue's wait from
    // the first showing had survived, the dialogue would have left the lower edge by now.
    EXPECT_EQ(screen->getLogoutButton()->getY(), H - 40);
    EXPECT_EQ(screen->getDialogueAnimation()->getY(), H);
    EXPECT_FALSE(screen->getNewGameButton()->isEnabled());
}

TEST_F(KingScreenTest, ABrokenTestEndsWithTheVerdictAndTheWayOn) {
    // The second answer leads to a node the tree does not have.
    XMLTree tree("<talk entry=\"q1\"><choices id=\"q1\" title=\"Who are you?\">"
                 "<choice title=\"A ruler.\" response=\"Good.\" next=\"q2\"/>"
                 "<choice title=\"Lost.\" response=\"Oh.\" next=\"gone\"/>"
                 "</choices><choices id=\"q2\" title=\"Are you ready?\"/></talk>");
    std::filesystem::create_directories(dir / "data/dialogues");
    ASSERT_TRUE(Singletons::writeData(KingScreen::TEST_OF_KINGS, tree));
    showUntilTheDialogueIsUp();
    const auto& dialogue = screen->getDialogueAnimation();
    // The answer points to "gone", which is no node, and no SET_VERDICT has run. The screen must
    // still end with a verdict, or the hero would be stuck with the new game locked.
    key(KeyEvent::VK_0 + 2, dialogue);
    EXPECT_TRUE(dialogue->isVisible());
    EXPECT_NE(verdict().find("You are hereby known as"), std::string::npos);
    EXPECT_TRUE(screen->getNewGameButton()->isEnabled());
    // No time has passed since the answer, so the box is visible but still has to slide in, and
    // the focus is on the new game.
    EXPECT_EQ(lastFocus(), screen->getNewGameButton());
    EXPECT_TRUE(screen->getShowStatsBox()->isVisible());
}

} // namespace
} // namespace quarn
