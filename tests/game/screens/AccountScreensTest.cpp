/*
 * Drives the account menu, the password form and the deletion form with synthetic key and action
 * events, then reads the outcome from screenClient: the button codes it was sent and the widget
 * focused last. Text goes into a field as one key event per character, and the screen answers by
 * enabling or disabling its action button. The codes pile up in one list for the whole test, so a
 * step that is judged alone has to clear them first. Showing a form again is also how the tests
 * get back to empty fields.
 */
#include "screens/AccountScreen.h"
#include "screens/ChangePasswordScreen.h"
#include "screens/DeleteAccountScreen.h"

#include "defines/ButtonDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"

#include "game/screens/ScreenTestSupport.h"

namespace quarn {
namespace {

class AccountScreensTest : public test::ScreenTest {
protected:
    // Widens each char by itself, which is right for ASCII only: the bytes of a longer UTF-8
    // character would arrive as separate wrong characters. The non-ASCII password further down is
    // therefore handed straight to the check instead of being typed.
    static void type(const std::shared_ptr<TextFieldAnimation>& field, const std::string& text) {
        for (const char c : text) {
            KeyEvent typed(KeyEvent::KEY_TYPED, 0, 0, KeyEvent::VK_UNDEFINED, char32_t(c));
            field->processKeyEvent(typed);
        }
    }
    // Goes to the field as a key press, not as typed text, so a test can tell whether the form
    // treats Enter in a field as a submit.
    static void enter(const std::shared_ptr<TextFieldAnimation>& field) {
        KeyEvent event(KeyEvent::KEY_PRESSED, 0, 0, KeyEvent::VK_ENTER, U'\n');
        field->processKeyEvent(event);
    }
};

TEST_F(AccountScreensTest, TheAccountMenuLeadsToTheFormsAndBack) {
    AccountScreen screen(1024, 768);
    screen.setVisible(true);
    EXPECT_EQ(screenClient->lastFocused(), screen.getChangePasswordButton());
    // Must stay in Tab order, because the neighbours are worked out from the index, and codes
    // below runs parallel to it.
    const std::vector<std::shared_ptr<ButtonAnimation>> ring = {screen.getChangePasswordButton(),
                                                                screen.getDeleteAccountButton(),
                                                                screen.getReturnButton()};
    const int codes[] = {ButtonDefines::CHANGE_PASSWORD_BUTTON,
                         ButtonDefines::DELETE_ACCOUNT_BUTTON, ButtonDefines::MENU_BUTTON};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        SCOPED_TRACE(*ring[i]->getText());
        tab(screen, ring[i]);
        EXPECT_EQ(screenClient->lastFocused(), ring[(i + 1) % 3]);
        backTab(screen, ring[i]);
        // One step back, written as two steps forward so that the index cannot go negative: from i
        // = 0 it gives 2, the Return button.
        EXPECT_EQ(screenClient->lastFocused(), ring[(i + 2) % 3]);
        screenClient->codes.clear();
        act(screen, ring[i]);
        // The codes are not cleared between the two actions, so the list holds the button's own
        // code and then the one for Escape. For Return both are MENU_BUTTON.
        act(screen, ring[i], Animation::FOCUS_TRAVERSE_ESCAPE);
        EXPECT_EQ(screenClient->codes, (std::vector<int>{codes[i], ButtonDefines::MENU_BUTTON}));
    }
}

TEST_F(AccountScreensTest, ThePasswordRuleAndTheRepeatedPassword) {
    // The rows with "a@b@c" and "my pass" repeat the text correctly, so only its characters can be
    // the reason for refusal. The rows with "abd" and "aBc" fail on the comparison, which minds
    // upper and lower case.
    const struct {
        const char* first;
        const char* second;
        bool accepted;
    } cases[] = {
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"abc", "aBc", false},
        {"ann@home.org", "ann@home.org", true},
        {"a_b-c.d9", "a_b-c.d9", true},
        {"a@b@c", "a@b@c", false},
        {"my pass", "my pass", false},
        {"", "", false},
        {"abc", "", false},
    };
    ChangePasswordScreen screen(1024, 768);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.first + "\" and \"" + c.second + "\"");
        // Showing the screen again empties both fields. Without it the second row would type onto
        // the first and compare "abcabc" with "abcabd".
        screen.setVisible(true);
        type(screen.getEnterPasswordField(), c.first);
        type(screen.getReEnterPasswordField(), c.second);
        EXPECT_EQ(screen.getPassword(),
                  c.accepted ? std::optional<std::string>(c.first) : std::nullopt);
        EXPECT_EQ(screen.getChangePasswordButton()->isEnabled(), c.accepted);
        // This check sees the first text alone, so the rows that pair "abc" with something else
        // still pass it although the form refuses them.
        EXPECT_EQ(ChangePasswordScreen::isAllowedEmail(std::string(c.first)),
                  c.accepted || std::string(c.first) == "abc");
    }
    EXPECT_FALSE(ChangePasswordScreen::isAllowedEmail(std::nullopt));
    // Bytes outside ASCII are refused. The hex escape ends at the s, which is no hex digit; a
    // letter from a to f there would be read as part of the escape.
    EXPECT_FALSE(ChangePasswordScreen::isAllowedEmail(std::string("p\xC3\xA4sse")));
}

TEST_F(AccountScreensTest, ThePasswordFormSendsOnceFromItsButtonOnly) {
    ChangePasswordScreen screen(1024, 768);
    screen.setVisible(true);
    EXPECT_EQ(screenClient->lastFocused(), screen.getEnterPasswordField());
    EXPECT_EQ(screen.getEnterPasswordField()->getEchoChar(), U'*');
    type(screen.getEnterPasswordField(), "fresh");
    type(screen.getReEnterPasswordField(), "fresh");
    enter(screen.getReEnterPasswordField());
    EXPECT_EQ(screenClient->codes, std::vector<int>{}) << "Enter in a field does nothing";
    act(screen, screen.getChangePasswordButton());
    // The second press must add no code, or the request would go out twice.
    act(screen, screen.getChangePasswordButton());
    EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::CHANGE_PASSWORD_BUTTON});
    // The next showing starts empty.
    screen.setVisible(false);
    screen.setVisible(true);
    // A field without text and one holding an empty string both count as empty here.
    EXPECT_EQ(screen.getEnterPasswordField()->getText().value_or(""), "");
    EXPECT_FALSE(screen.getChangePasswordButton()->isEnabled());
}

TEST_F(AccountScreensTest, ThePasswordRingPassesOverTheDisabledButton) {
    ChangePasswordScreen screen(1024, 768);
    screen.setVisible(true);
    const auto first = screen.getEnterPasswordField();
    const auto second = screen.getReEnterPasswordField();
    const auto change = screen.getChangePasswordButton();
    const auto back = screen.getReturnButton();
    // The ring is first, second, change, back. While change is disabled, Tab from second lands on
    // back and Shift+Tab from back lands on second.
    const struct {
        bool usable;
        bool forward;
        std::shared_ptr<Animation> from, to;
    } cases[] = {
        {false, true, first, second},  {false, true, second, back},   {true, true, second, change},
        {true, true, change, back},    {false, true, back, first},    {false, false, first, back},
        {false, false, second, first}, {true, false, change, second}, {true, false, back, change},
        {false, false, back, second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.forward ? "Tab" : "Shift+Tab") + " from " + c.from->getName() +
                     (c.usable ? ", usable" : ""));
        // Both fields are set anew for each row, since matching text is what enables the button
        // and the previous row must not decide it.
        screen.setFields(c.usable ? "pw" : "", c.usable ? "pw" : "");
        c.forward ? tab(screen, c.from) : backTab(screen, c.from);
        EXPECT_EQ(screenClient->lastFocused(), c.to);
        screenClient->codes.clear();
        act(screen, c.from, Animation::FOCUS_TRAVERSE_ESCAPE);
        EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::MENU_BUTTON});
    }
}

TEST_F(AccountScreensTest, DeletionNeedsTheUpperCaseWordAndSendsOnce) {
    DeleteAccountScreen screen(1024, 768);
    screen.setVisible(true);
    EXPECT_EQ(screenClient->lastFocused(), screen.getConfirmField());
    type(screen.getConfirmField(), "delete");
    EXPECT_FALSE(screen.getActionButton()->isEnabled());
    // Enter in this field can submit, unlike in the password form, so the wrong word has to be
    // stopped here as well.
    enter(screen.getConfirmField());
    EXPECT_TRUE(screenClient->codes.empty());
    // Clears the field; otherwise the next word would be typed behind "delete".
    screen.setVisible(true);
    EXPECT_EQ(screen.getConfirmField()->getText().value_or(""), "");
    type(screen.getConfirmField(), "DELETE");
    EXPECT_TRUE(screen.getActionButton()->isEnabled());
    enter(screen.getConfirmField());
    // The first Enter sends and disables the button, so this one must add nothing.
    enter(screen.getConfirmField());
    EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::DELETE_ACCOUNT_BUTTON});
    EXPECT_FALSE(screen.getActionButton()->isEnabled());
    // The deletion has already been sent at this point, and Escape must still lead back to the
    // menu from each of the three widgets.
    for (const auto& widget : std::vector<std::shared_ptr<Animation>>{
             screen.getConfirmField(), screen.getActionButton(), screen.getReturnButton()}) {
        screenClient->codes.clear();
        act(screen, widget, Animation::FOCUS_TRAVERSE_ESCAPE);
        EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::MENU_BUTTON});
    }
}

} // namespace
} // namespace quarn
