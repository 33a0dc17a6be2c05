#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The account's password and deletion choices.
class AccountScreen : public StandInScreen {
public:
    AccountScreen(int w, int h) : StandInScreen(w, h, "Account") {}
};

} // namespace quarn
