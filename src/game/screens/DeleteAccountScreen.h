#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// Deleting the account.
class DeleteAccountScreen : public StandInScreen {
public:
    DeleteAccountScreen(int w, int h) : StandInScreen(w, h, "Delete account") {}
};

} // namespace quarn
