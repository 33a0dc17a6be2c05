#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The options of the account profile.
class OptionsScreen : public StandInScreen {
public:
    OptionsScreen(int w, int h) : StandInScreen(w, h, "Options") {}

    // Whether the player changed an option since the screen was shown.
    bool optionsChanged() const { return changed; }

protected:
    void resetOnShow() override { changed = false; }

private:
    bool changed = false;
};

} // namespace quarn
