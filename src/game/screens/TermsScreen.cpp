/*
 * Lays out the terms page and turns its events into focus moves, a usable Accept button or one
 * button code sent on. The constructor hands the screen itself to the text view, the box and the
 * buttons, and actionPerformed sorts what comes back by its source. The tick in the box is the
 * state everything else follows: resetOnShow clears it, a select event on the box copies it to
 * Accept, and the focus ring reads it to decide whether Accept takes part.
 */
#include "screens/TermsScreen.h"

#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/WindowAnimation.h"

namespace quarn {

// Built during static initialisation. The function uses nothing but string literals, so it does
// not depend on statics of other files being ready; keep it that way when the text changes.
const std::string TermsScreen::TERMS_OF_USE = TermsScreen::createTermsOfUse();

std::string TermsScreen::createTermsOfUse() {
    return "\n"
           "TERMS OF USE\n"
           "\n"
           "Quarnhall is made by the Quarnhall developers and given to you as it is, without "
           "any warranty: we cannot promise that it is free of faults, that a server stays "
           "online, or that a saved hero survives every update.\n"
           "\n"
           "1. Your account. Keep your password to yourself. You are responsible for what is "
           "done with your account. An account that is not used for a long time may be "
           "removed from a server.\n"
           "\n"
           "2. Fair play. Do not use programs that play for you, read the game's memory or "
           "change the messages sent to a server. Do not attack a server or try to reach "
           "accounts that are not yours.\n"
           "\n"
           "3. Chat. Be civil. Do not post insults, threats, personal data of others or "
           "advertising. The people who run a server may mute or remove an account that "
           "breaks these rules.\n"
           "\n"
           "4. Names. Account and hero names must not offend or impersonate other players or "
           "the people who run a server.\n"
           "\n"
           "5. Your data. A server keeps your account name, a digest of your password, your "
           "profile, your heroes and your high scores, and uses them only to run the game. "
           "Offline profiles stay on your own computer.\n"
           "\n"
           "6. Changes. These terms may change with a new version of the game; you will be "
           "asked to accept the new terms before you play on.\n"
           "\n"
           "By ticking the box below and choosing Accept you agree to these terms. Choose "
           "Reject to log out.\n";
}

// Positions hang on the middle of the width and on the height, so the page stays centred. With the
// first value of each pick, the frame runs from mid - 400 to mid + 400 and from 80 down to h - 80.
TermsScreen::TermsScreen(int w, int h) : ScreenBase(w, h, "TermsScreen") {
    const int mid = w / 2;
    add(std::make_shared<WindowAnimation>(*ImageDefines::getImagePath(std::string(FRAME_IMAGE)),
                                          mid - pick(400, 560), pick(80, 120), pick(800, 1120),
                                          h - pick(160, 240)))
        ->setVisible(true);
    // The text view starts 16 inside the frame's left edge, but its width of 784 takes it to mid +
    // 400, flush with the frame's right edge. The second values do the same: -536 + 1096 = 560.
    // Change these numbers together with the frame's.
    textArea = std::make_shared<TextAreaAnimation>(ImageDefines::getDefaultScrollBarPath(),
                                                   mid - pick(384, 536), pick(96, 144),
                                                   pick(784, 1096), h - pick(192, 288), this);
    textArea->setScrollBar(ViewportAnimation::VERTICAL);
    textArea->setScrollBarThickness(pick(20, 30));
    textArea->setIncrement(pick(22, 33));
    textArea->setColor(ColorDefines::ORANGE_TEXT_COLOR);
    textArea->setFont(FontDefines::getDefaultScoreFont());
    textArea->setVisible(true);
    textArea->setEnabled(true);
    textArea->setClickable(true);
    textArea->setText(TERMS_OF_USE);
    add(textArea);
    termsBanner = std::make_shared<ImageAnimation>(
        *ImageDefines::getImagePath(std::string(BANNER_IMAGE)), mid - pick(250, 375), pick(30, 45));
    termsBanner->setVisible(true);
    add(termsBanner);
    // The bottom row is fitted to the frame: Reject starts at its left edge, the box ends at mid +
    // 200 (-30 + 230) exactly where Accept starts, and Accept ends at mid + 400. A wider box label
    // would run into Accept.
    acceptBox = add(ButtonDefines::createDefaultCheckBox(
        "I accept the Terms of Use", mid - pick(30, 65), h - pick(78, 117), pick(230, 325), this));
    rejectButton = add(ButtonDefines::createDefaultButton("Reject", mid - pick(400, 560),
                                                          h - pick(80, 120), pick(200, 300), this));
    acceptButton = add(ButtonDefines::createDefaultButton("Accept", mid + pick(200, 260),
                                                          h - pick(80, 120), pick(200, 300), this));
}

bool TermsScreen::acceptBoxChecked() {
    return acceptBox->isChecked();
}

std::shared_ptr<Animation> TermsScreen::getFocusTarget() {
    return acceptBox;
}

// Box and button are reset together, because Accept follows the box only when a select event
// arrives; clearing the box alone could leave Accept enabled beside an empty box.
void TermsScreen::resetOnShow() {
    acceptBox->setChecked(false);
    acceptButton->setEnabled(false);
}

void TermsScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    if (isActivation(event)) {
        if (source == rejectButton.get()) {
            press(rejectButton, ButtonDefines::REJECT_TERMS_BUTTON);
        } else if (source == acceptButton.get()) {
            press(acceptButton, ButtonDefines::ACCEPT_TERMS_BUTTON);
        }
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_FORWARD)) {
        traverseForward(source);
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_BACKWARD)) {
        traverseBackward(source);
    } else if (isCommand(event, Animation::FOCUS_TRAVERSE_SELECT) && source == acceptBox.get()) {
        // Reads the box as it stands now, so the box must have changed its tick before it reports
        // the select event.
        acceptButton->setEnabled(acceptBox->isChecked());
    }
}

// Accept is left out of the ring while it cannot be pressed.
void TermsScreen::traverseForward(const Animation* source) {
    // The ring runs Reject, box, Accept and back to Reject. With the box unticked it shrinks to
    // Reject and box. A source outside the ring moves nothing.
    if (source == rejectButton.get()) {
        focus(acceptBox);
    } else if (source == acceptBox.get()) {
        focus(acceptBox->isChecked() ? std::shared_ptr<Animation>(acceptButton) : rejectButton);
    } else if (source == acceptButton.get()) {
        focus(rejectButton);
    }
}

void TermsScreen::traverseBackward(const Animation* source) {
    if (source == rejectButton.get()) {
        // The cast gives both arms a common type: a pointer to a button and a pointer to a check
        // box do not convert to each other.
        focus(acceptBox->isChecked() ? std::shared_ptr<Animation>(acceptButton) : acceptBox);
    } else if (source == acceptBox.get()) {
        focus(rejectButton);
    } else if (source == acceptButton.get()) {
        focus(acceptBox);
    }
}

// A button that is already disabled has reported its press.
void TermsScreen::press(const std::shared_ptr<ButtonAnimation>& button, int code) {
    if (!button->isEnabled()) {
        return;
    }
    // If the code were sent first, a press arriving while send runs would still pass the check
    // above.
    button->setEnabled(false);
    send(code);
}

} // namespace quarn
