#pragma once

#include "gfx/animations/TextListener.h"
#include "screens/ScreenBase.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class ButtonAnimation;
class LogoAnimation;
class TextFieldAnimation;

// Changing the account's password: the new password twice, then Change password, which is
// usable only while both fields hold the same allowed password. The session has proven the
// player already, so the old password is not asked for.
class ChangePasswordScreen : public ScreenBase, public TextListener {
public:
    ChangePasswordScreen(int w, int h);

    // The new password: the first field's text when both fields hold the same text (letter
    // case counts) and it passes isAllowedEmail; none otherwise.
    std::optional<std::string> getPassword() const;
    // The characters a password may hold: letters a-z and A-Z, digits, "_", "-", "." and at
    // most one "@"; false for none or an empty text.
    static bool isAllowedEmail(const std::optional<std::string>& text);
    // Types the two fields' texts at once.
    void setFields(const std::string& password, const std::string& repeated);

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;
    void textValueChanged(TextEvent& event) override;

    const std::shared_ptr<TextFieldAnimation>& getEnterPasswordField() const {
        return enterPasswordField;
    }
    const std::shared_ptr<TextFieldAnimation>& getReEnterPasswordField() const {
        return reEnterPasswordField;
    }
    const std::shared_ptr<ButtonAnimation>& getChangePasswordButton() const {
        return changePasswordButton;
    }
    const std::shared_ptr<ButtonAnimation>& getReturnButton() const { return returnButton; }

protected:
    void resetOnShow() override;

private:
    void traverse(const Animation* source, bool forward);

    std::shared_ptr<TextFieldAnimation> enterPasswordField;
    std::shared_ptr<TextFieldAnimation> reEnterPasswordField;
    std::shared_ptr<ButtonAnimation> changePasswordButton;
    std::shared_ptr<ButtonAnimation> returnButton;
    std::shared_ptr<LogoAnimation> logoAnimation;
};

} // namespace quarn
