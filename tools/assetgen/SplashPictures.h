#pragma once

#include "AssetManifest.h"
#include "Sheet.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {

// Draws the pictures of the start-up dialog: the splash picture (a hall under a night sky with
// the game's name, and a dark strip below for the version line and the bar's slot) and the
// progress bar that grows over that slot.
class SplashPictures {
public:
    static constexpr int SPLASH_WIDTH = 480;
    static constexpr int SPLASH_HEIGHT = 300;
    static constexpr int BAR_WIDTH = 442;
    static constexpr int BAR_HEIGHT = 10;

    static Sheet splash();
    static Sheet bar();

    // The sheet for a file name below "images/shared/"; none for any other name.
    static std::optional<Sheet> byName(const std::string& name);
    static void addEntries(std::vector<AssetEntry>& out);
};

} // namespace quarn
