/*
 * Puts one action behind a typed word; the word, the texts and the code sent all come from the
 * constructor. Each edit of the field sets the action button through isConfirmed, and an
 * activation of the field or the button leads to confirm, which sends the code. The button's
 * enabled state is shared: it also marks whether the code went out and decides the stops of the
 * focus walk.
 */
#include "screens/ConfirmWordScreen.h"

#include "animations/LogoAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"

namespace quarn {

ConfirmWordScreen::ConfirmWordScreen(int w, int h, const std::string& rootName, std::string word_,
                                     const std::string& text, const std::string& actionCaption,
                                     int code)
    : ScreenBase(w, h, rootName), word(std::move(word_)), actionCode(code) {
    const int mid = w / 2;
    // Four lines of the label font, so that the whole warning shows without a scroll bar; it
    // still ends above the field's label.
    explanation =
        std::make_shared<TextAreaAnimation>(std::nullopt, mid - pick(300, 450), h - pick(450, 675),
                                            pick(600, 900), pick(92, 138), nullptr);
    // The area's height suits this font. At the smaller size it spans h - 450 to h - 358, 13 above
    // the label at h - 345, so a larger font or a longer text has little room to grow.
    explanation->setFont(FontDefines::getDefaultLabelFont());
    explanation->setAlign(TextAreaAnimation::ALIGN_CENTER);
    explanation->setText(text);
    explanation->setVisible(true);
    add(explanation);
    // This must use the member: the parameter word_ has been moved from by now.
    add(ButtonDefines::createDefaultLabel("Enter \"" + word + "\"", mid - pick(100, 150),
                                          h - pick(345, 518), pick(200, 300)));
    confirmField = ButtonDefines::createDefaultTextField("", mid - pick(105, 160),
                                                         h - pick(330, 495), pick(210, 320), this);
    confirmField->setAlign(TextFieldAnimation::ALIGN_CENTER);
    confirmField->setUniversal(true);
    // Needed for textValueChanged, the one place that enables the action button.
    confirmField->setTextListener(this);
    add(confirmField);
    actionButton = add(ButtonDefines::createDefaultButton(
        actionCaption, mid - pick(100, 150), h - pick(265, 398), pick(200, 300), this));
    returnButton = add(ButtonDefines::createDefaultButton(
        "Return", mid - pick(100, 150), h - pick(195, 293), pick(200, 300), this));
    addNoticeLine(ImageDefines::COPYRIGHT_STRING);
    logoAnimation = addLogo();
}

std::shared_ptr<Animation> ConfirmWordScreen::getFocusTarget() {
    return confirmField;
}

bool ConfirmWordScreen::isConfirmed() const {
    // The comparison is exact, so a different letter case or a trailing space does not confirm. A
    // field that returns no text is compared through a fallback instead of being dereferenced.
    return confirmField->getText().value_or("") == word;
}

void ConfirmWordScreen::resetOnShow() {
    confirmField->setText(std::string());
    // Set directly instead of relying on a text event from setText. It also clears the state left
    // by an earlier visit.
    actionButton->setEnabled(false);
}

void ConfirmWordScreen::textValueChanged(TextEvent& event) {
    if (event.getSource() == confirmField.get()) {
        actionButton->setEnabled(isConfirmed());
    }
}

void ConfirmWordScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    // Past this test the source is the field, the action button or Return; the final else branches
    // here and in traverse depend on that.
    if (source != confirmField.get() && source != actionButton.get() &&
        source != returnButton.get()) {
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
    } else {
        // Only the field and the action button are left here, so Enter in the field takes the same
        // path as the button.
        confirm();
    }
}

// The button is enabled exactly while the word stands in the field and nothing was sent yet:
// a second Enter in the field after the code went out sends nothing.
void ConfirmWordScreen::confirm() {
    if (!isConfirmed() || !actionButton->isEnabled()) {
        return;
    }
    // The field keeps its word after this; a later edit that ends with the word again enables the
    // button anew.
    actionButton->setEnabled(false);
    send(actionCode);
}

// The stops are field, action button and Return, in a ring. While the button is disabled both
// directions simply alternate between the field and Return. One side of each mixed conditional is
// converted to the base pointer to give both a common type.
void ConfirmWordScreen::traverse(const Animation* source, bool forward) {
    const bool usable = actionButton->isEnabled();
    if (source == confirmField.get()) {
        focus(forward ? (usable ? std::shared_ptr<Animation>(actionButton) : returnButton)
                      : returnButton);
    } else if (source == actionButton.get()) {
        focus(forward ? std::shared_ptr<Animation>(returnButton) : confirmField);
    } else {
        focus(forward ? std::shared_ptr<Animation>(confirmField)
                      : (usable ? std::shared_ptr<Animation>(actionButton) : confirmField));
    }
}

} // namespace quarn
