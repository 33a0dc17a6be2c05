#pragma once

#include "screens/ConfirmWordScreen.h"

namespace quarn {

// Retiring the hero from adventuring for good: the player types "RETIRE" and presses
// "Retire quarn"; the application then ends the hero and hides the screen.
class RetireScreen : public ConfirmWordScreen {
public:
    static constexpr const char* CONFIRMATION = "RETIRE";
    static constexpr const char* EXPLANATION =
        "You can retire your quarn by typing \"RETIRE\" in the text field and pressing the "
        "\"Retire quarn\" button. Note, however, that doing so will kill your current quarn and "
        "there is no undo button available.";

    RetireScreen(int w, int h);
};

} // namespace quarn
