#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The account's password and deletion choices.
class AccountScreen : public StandInScreen {
public:
    AccountScreen(int width, int height) : StandInScreen(width, height, "Account") {}
};

} // namespace quarn
