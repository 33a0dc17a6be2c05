/*
 * Takes a new password in two masked fields and sends a code when they agree. Edits arrive at
 * textValueChanged, which lets getPassword decide whether the button is enabled; commands and
 * activations arrive at actionPerformed, which moves the focus or sends. Only the code is sent
 * from here, so the password itself has to be fetched through getPassword while the fields still
 * hold it. The button's enabled state also steers the focus walk.
 */
#include "screens/ChangePasswordScreen.h"

#include "animations/LogoAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/ImageDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"

#include <algorithm>

namespace quarn {

ChangePasswordScreen::ChangePasswordScreen(int w, int h)
    : ScreenBase(w, h, "ChangePasswordScreen") {
    const int mid = w / 2;
    // The screen listens to each field twice: for actions and for text changes. Without the text
    // listener nothing would enable the button after an edit.
    const auto field = [&](int yNormal, int yHigh) {
        auto made = ButtonDefines::createDefaultTextField(
            "", mid - pick(105, 160), h - pick(yNormal, yHigh), pick(210, 320), this);
        made->setEchoChar(U'*');
        made->setTextListener(this);
        return add(made);
    };
    // The labels are wider than the buttons, so that "Re-enter New Password" is not cut.
    const auto label = [&](const char* text, int yNormal, int yHigh) {
        add(ButtonDefines::createDefaultLabel(text, mid - pick(130, 195), h - pick(yNormal, yHigh),
                                              pick(260, 390)));
    };
    // Heights count up from the bottom edge. Each label sits 15 pixels above its field at the
    // smaller size (415 against 400) and 23 at the larger one.
    label("Enter New Password", 415, 623);
    enterPasswordField = field(400, 600);
    label("Re-enter New Password", 345, 518);
    reEnterPasswordField = field(330, 495);
    changePasswordButton = add(ButtonDefines::createDefaultButton(
        "Change password", mid - pick(100, 150), h - pick(265, 398), pick(200, 300), this));
    returnButton = add(ButtonDefines::createDefaultButton(
        "Return", mid - pick(100, 150), h - pick(195, 293), pick(200, 300), this));
    addNoticeLine(ImageDefines::COPYRIGHT_STRING);
    logoAnimation = addLogo();
}

bool ChangePasswordScreen::isAllowedEmail(const std::optional<std::string>& text) {
    // The empty text must be refused here, because all_of is true for an empty range. One "@"
    // passes, as in "a@b"; "a@b@c" fails.
    if (!text || text->empty() || std::count(text->begin(), text->end(), '@') > 1) {
        return false;
    }
    // Explicit ranges keep the result independent of the locale; a space or a byte outside ASCII
    // fails.
    return std::all_of(text->begin(), text->end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.' || c == '@';
    });
}

std::optional<std::string> ChangePasswordScreen::getPassword() const {
    const auto first = enterPasswordField->getText();
    const auto second = reEnterPasswordField->getText();
    // Both texts are tested for presence before they are dereferenced. Checking the first against
    // the allowed characters is enough, since by then the two are equal.
    if (!first || !second || *first != *second || !isAllowedEmail(first)) {
        return std::nullopt;
    }
    return first;
}

void ChangePasswordScreen::setFields(const std::string& password, const std::string& repeated) {
    enterPasswordField->setText(password);
    reEnterPasswordField->setText(repeated);
}

std::shared_ptr<Animation> ChangePasswordScreen::getFocusTarget() {
    return enterPasswordField;
}

void ChangePasswordScreen::resetOnShow() {
    enterPasswordField->setText(std::string());
    reEnterPasswordField->setText(std::string());
    // Disabled explicitly, so the state does not depend on whether setText reports a text change.
    changePasswordButton->setEnabled(false);
}

void ChangePasswordScreen::textValueChanged(TextEvent& event) {
    if (event.getSource() == enterPasswordField.get() ||
        event.getSource() == reEnterPasswordField.get()) {
        // The whole pair is judged after an edit in either field, so changing one field can also
        // take back an earlier match.
        changePasswordButton->setEnabled(getPassword().has_value());
    }
}

void ChangePasswordScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    // Past this test the source is one of the four controls, which lets traverse treat its last
    // branch as Return.
    if (source != enterPasswordField.get() && source != reEnterPasswordField.get() &&
        source != changePasswordButton.get() && source != returnButton.get()) {
        return;
    }
    if (isCommand(event, Animation::FOCUS_TRAVERSE_FORWARD)) {
        traverse(source, true);
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_BACKWARD)) {
        traverse(source, false);
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_ESCAPE)) {
        send(ButtonDefines::MENU_BUTTON);
    } else if (!isActivation(event)) {
        return;
    } else if (source == returnButton.get()) {
        send(ButtonDefines::MENU_BUTTON);
    } else if (source == changePasswordButton.get() && changePasswordButton->isEnabled()) {
        // Enter in a field does nothing; the button disables itself so it sends once.
        changePasswordButton->setEnabled(false);
        send(ButtonDefines::CHANGE_PASSWORD_BUTTON);
    }
}

// The ring is first field, second field, Change password, Return, and back to the first. A
// disabled button is skipped: forward from the second field goes to Return, and backward from
// Return to the second field.
void ChangePasswordScreen::traverse(const Animation* source, bool forward) {
    const bool usable = changePasswordButton->isEnabled();
    std::shared_ptr<Animation> next;
    if (source == enterPasswordField.get()) {
        // The conditional operator needs a common type, and pointers to a field and to a button
        // have none, so one side is converted to the base pointer.
        next = forward ? std::shared_ptr<Animation>(reEnterPasswordField) : returnButton;
    } else if (source == reEnterPasswordField.get()) {
        next = forward ? (usable ? std::shared_ptr<Animation>(changePasswordButton) : returnButton)
                       : enterPasswordField;
    } else if (source == changePasswordButton.get()) {
        next = forward ? std::shared_ptr<Animation>(returnButton) : reEnterPasswordField;
    } else {
        next = forward ? std::shared_ptr<Animation>(enterPasswordField)
                       : (usable ? std::shared_ptr<Animation>(changePasswordButton)
                                 : reEnterPasswordField);
    }
    focus(next);
}

} // namespace quarn
