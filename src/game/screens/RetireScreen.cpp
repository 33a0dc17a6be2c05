/*
 * Hands the base class its word, explanation, caption and command code, and adds nothing else.
 */
#include "screens/RetireScreen.h"

#include "defines/ButtonDefines.h"

namespace quarn {

RetireScreen::RetireScreen(int w, int h)
    : ConfirmWordScreen(w, h, "RetireScreen", CONFIRMATION, EXPLANATION, "Retire quarn",
                        ButtonDefines::RETIRE_HERO_BUTTON) {}

} // namespace quarn
