/*
 * Drives the retire confirmation screen with synthetic key and action events and checks what
 * reaches the recording client. Typed characters go to the confirm field, the field's text decides
 * whether the action button is enabled, and Enter or a button action ends up as a command code in
 * screenClient->codes. Showing the screen again empties the field, which lets a test start afresh
 * without building a new screen. The tab order is read from the client's recorded focus requests.
 */
#include "screens/RetireScreen.h"

#include "defines/ButtonDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"

#include "game/screens/ScreenTestSupport.h"

namespace quarn {
namespace {

// Tests begin with a screen that has already been shown once, so the focus request from that
// showing is already on record.
class RetireScreenTest : public test::ScreenTest {
protected:
    void SetUp() override {
        // The base has to run first: it installs the recording client, so that requests made while
        // the screen is built and shown land in screenClient.
        ScreenTest::SetUp();
        screen = std::make_unique<RetireScreen>(1024, 768);
        screen->setVisible(true);
    }

    void type(const std::string& text) {
        for (const char c : text) {
            KeyEvent typed(KeyEvent::KEY_TYPED, 0, 0, KeyEvent::VK_UNDEFINED, char32_t(c));
            screen->getConfirmField()->processKeyEvent(typed);
        }
    }
    void pressInField(int code) {
        // Enter carries a newline as its character, while a key such as backspace is known by its
        // code alone.
        KeyEvent event(KeyEvent::KEY_PRESSED, 0, 0, code,
                       code == KeyEvent::VK_ENTER ? U'\n' : KeyEvent::CHAR_UNDEFINED);
        screen->getConfirmField()->processKeyEvent(event);
    }
    bool retireEnabled() const { return screen->getActionButton()->isEnabled(); }

    std::unique_ptr<RetireScreen> screen;
};

TEST_F(RetireScreenTest, TheButtonWorksOnlyWhileTheFieldReadsRetireExactly) {
    EXPECT_EQ(screen->getConfirmField()->getText().value_or(""), "");
    EXPECT_FALSE(retireEnabled());
    EXPECT_EQ(screenClient->lastFocused(), screen->getConfirmField());
    const std::string word = "RETIRE";
    for (std::size_t i = 0; i < word.size(); ++i) {
        type(word.substr(i, 1));
        // With six letters this is true only at i = 5, so the prefixes from R to RETIR must all
        // leave the button disabled.
        EXPECT_EQ(retireEnabled(), i + 1 == word.size()) << i;
    }
    pressInField(KeyEvent::VK_BACK_SPACE);
    EXPECT_FALSE(retireEnabled());
    type("E");
    EXPECT_TRUE(retireEnabled());
    EXPECT_TRUE(screenClient->codes.empty());
}

TEST_F(RetireScreenTest, OtherSpellingsNeverRetire) {
    // RETIRED matches after its sixth letter and must stop matching at the D. The two padded
    // spellings show that blanks are not trimmed away.
    for (const char* text : {"retire", " RETIRE", "RETIRE ", "RETIRED", "Retire"}) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        screen->setVisible(true);
        type(text);
        EXPECT_FALSE(retireEnabled());
        pressInField(KeyEvent::VK_ENTER);
        act(*screen, screen->getActionButton());
        EXPECT_TRUE(screenClient->codes.empty());
    }
}

TEST_F(RetireScreenTest, EnterInTheFieldRetiresOnceAndTheButtonStaysDisabled) {
    type("RETIRE");
    pressInField(KeyEvent::VK_ENTER);
    EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::RETIRE_HERO_BUTTON});
    EXPECT_FALSE(retireEnabled());
    // Neither a second Enter nor a click on the disabled button sends it again.
    pressInField(KeyEvent::VK_ENTER);
    act(*screen, screen->getActionButton());
    EXPECT_EQ(screenClient->codes.size(), 1u);
    // The button itself retires the same way.
    screen->setVisible(true);
    screenClient->codes.clear();
    type("RETIRE");
    act(*screen, screen->getActionButton());
    EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::RETIRE_HERO_BUTTON});
}

TEST_F(RetireScreenTest, EscapeAndReturnGoBackAndTheNextShowingStartsEmpty) {
    for (const auto& widget : std::vector<std::shared_ptr<Animation>>{
             screen->getConfirmField(), screen->getActionButton(), screen->getReturnButton()}) {
        screenClient->codes.clear();
        act(*screen, widget, Animation::FOCUS_TRAVERSE_ESCAPE);
        EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::MENU_BUTTON});
    }
    type("RETIRE");
    screenClient->codes.clear();
    act(*screen, screen->getReturnButton());
    EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::MENU_BUTTON});
    screen->setVisible(false);
    screen->setVisible(true);
    EXPECT_EQ(screen->getConfirmField()->getText().value_or(""), "");
    EXPECT_FALSE(retireEnabled());
}

TEST_F(RetireScreenTest, TheRingSkipsTheButtonWhileItIsDisabled) {
    const auto field = screen->getConfirmField();
    const auto retire = screen->getActionButton();
    const auto back = screen->getReturnButton();
    // Once confirmed, the ring runs field, retire, back and round to the field. Unconfirmed, it
    // has two stops, so both directions from the field lead to back.
    const struct {
        bool confirmed;
        bool forward;
        std::shared_ptr<Animation> from, to;
    } cases[] = {
        {false, true, field, back},  {true, true, field, retire}, {true, true, retire, back},
        {false, true, back, field},  {false, false, field, back}, {true, false, retire, field},
        {true, false, back, retire}, {false, false, back, field},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.forward ? "Tab" : "Shift+Tab") + " from " + c.from->getName() +
                     (c.confirmed ? ", confirmed" : ""));
        screen->getConfirmField()->setText(c.confirmed ? "RETIRE" : "");
        c.forward ? tab(*screen, c.from) : backTab(*screen, c.from);
        // Expected targets differ from one case to the next, so a traversal that requests no focus
        // cannot pass on the entry left by the case before.
        EXPECT_EQ(screenClient->lastFocused(), c.to);
    }
}

} // namespace
} // namespace quarn
