#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// Changing the account's password.
class ChangePasswordScreen : public StandInScreen {
public:
    ChangePasswordScreen(int width, int height) : StandInScreen(width, height, "Change password") {}
};

} // namespace quarn
