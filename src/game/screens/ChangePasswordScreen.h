#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// Changing the account's password.
class ChangePasswordScreen : public StandInScreen {
public:
    ChangePasswordScreen(int w, int h) : StandInScreen(w, h, "Change password") {}
};

} // namespace quarn
