#pragma once

#include "gfx/animations/TextListener.h"
#include "screens/ScreenBase.h"

#include <memory>
#include <string>

namespace quarn {

class ButtonAnimation;
class LogoAnimation;
class TextAreaAnimation;
class TextFieldAnimation;

// A screen that does one thing that cannot be undone, and only after the player has typed its
// confirmation word exactly: an explanation, the field for the word, the action button (usable
// only while the field holds the word) and Return. The action, from the button or Enter in the
// field, disables the button before its code goes out, so it is sent once.
class ConfirmWordScreen : public ScreenBase, public TextListener {
public:
    ConfirmWordScreen(int w, int h, const std::string& rootName, std::string word,
                      const std::string& explanation, const std::string& actionCaption,
                      int actionCode);

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;
    void textValueChanged(TextEvent& event) override;

    // The field holds the confirmation word exactly.
    bool isConfirmed() const;

    const std::shared_ptr<TextFieldAnimation>& getConfirmField() const { return confirmField; }
    const std::shared_ptr<ButtonAnimation>& getActionButton() const { return actionButton; }
    const std::shared_ptr<ButtonAnimation>& getReturnButton() const { return returnButton; }
    const std::shared_ptr<TextAreaAnimation>& getExplanation() const { return explanation; }

protected:
    void resetOnShow() override;

private:
    void confirm();
    void traverse(const Animation* source, bool forward);

    const std::string word;
    const int actionCode;
    std::shared_ptr<TextAreaAnimation> explanation;
    std::shared_ptr<TextFieldAnimation> confirmField;
    std::shared_ptr<ButtonAnimation> actionButton;
    std::shared_ptr<ButtonAnimation> returnButton;
    std::shared_ptr<LogoAnimation> logoAnimation;
};

} // namespace quarn
