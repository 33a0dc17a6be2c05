#pragma once

#include "screens/ScreenBase.h"

#include <memory>

namespace quarn {

class ButtonAnimation;
class LogoAnimation;

// The account menu of the in-game menu: it leads to the password change and to the account
// deletion, or back to the menu.
class AccountScreen : public ScreenBase {
public:
    AccountScreen(int w, int h);

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;

    const std::shared_ptr<ButtonAnimation>& getChangePasswordButton() const {
        return changePasswordButton;
    }
    const std::shared_ptr<ButtonAnimation>& getDeleteAccountButton() const {
        return deleteAccountButton;
    }
    const std::shared_ptr<ButtonAnimation>& getReturnButton() const { return returnButton; }

private:
    std::shared_ptr<ButtonAnimation> changePasswordButton;
    std::shared_ptr<ButtonAnimation> deleteAccountButton;
    std::shared_ptr<ButtonAnimation> returnButton;
    std::shared_ptr<LogoAnimation> logoAnimation;
    FocusRing ring;
};

} // namespace quarn
