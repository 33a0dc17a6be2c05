#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The options of the account profile.
class OptionsScreen : public StandInScreen {
public:
    OptionsScreen(int width, int height) : StandInScreen(width, height, "Options") {}

    // Whether the player changed an option since the screen was shown.
    bool optionsChanged() const { return changed; }

protected:
    void reset() override { changed = false; }

private:
    bool changed = false;
};

} // namespace quarn
