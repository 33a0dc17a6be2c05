#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// Deleting the account.
class DeleteAccountScreen : public StandInScreen {
public:
    DeleteAccountScreen(int width, int height) : StandInScreen(width, height, "Delete account") {}
};

} // namespace quarn
