/*
 * Hands ConfirmWordScreen the word, explanation, button label and button code that make it delete
 * an account.
 */
#include "screens/DeleteAccountScreen.h"

#include "defines/ButtonDefines.h"

namespace quarn {

DeleteAccountScreen::DeleteAccountScreen(int w, int h)
    : ConfirmWordScreen(w, h, "DeleteAccountScreen", CONFIRMATION, EXPLANATION, "Delete account",
                        ButtonDefines::DELETE_ACCOUNT_BUTTON) {}

} // namespace quarn
