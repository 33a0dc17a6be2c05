#pragma once

#include "screens/ConfirmWordScreen.h"

namespace quarn {

// Deleting the account with all its data: the player types "DELETE" and presses
// "Delete account"; the application then sends the deletion. The session has proven the
// player already, so no password is asked for.
class DeleteAccountScreen : public ConfirmWordScreen {
public:
    static constexpr const char* CONFIRMATION = "DELETE";
    static constexpr const char* EXPLANATION =
        "You can delete your account by typing \"DELETE\" in the text field and pressing the "
        "\"Delete account\" button. Note, however, that doing so will delete all data and it can "
        "only be recovered by the admin while the logs exist.";

    DeleteAccountScreen(int w, int h);
};

} // namespace quarn
