#pragma once

#include "AssetManifest.h"
#include "Sheet.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {

// Draws the title pictures of the front screens: the game's logo and its glow, the headings of
// the terms, credits, heritage and challenge screens, the frame their text stands in, and the
// key labels of the options screen. The tile size (32 or 48) picks the normal or the large
// version.
class LogoSheets {
public:
    // The logo: the name in gilded capitals over a rule with a gem in its middle.
    static Sheet logo(int tileSize);
    // A warm glow around the logo's letters, larger than the logo by its offset on every side.
    static Sheet bloom(int tileSize);
    // Three by three frame cells (corners, edges and the centre) of dark iron with a red inlay.
    static Sheet frame(int tileSize);
    // A heading on a gilded ribbon.
    static Sheet banner(int tileSize, const std::string& title);
    // The background of a key name on the options screen: a sunken iron plate with a dark
    // gilded rim; 98 x 30, or 147 x 45 for the large tiles.
    static Sheet keyLabel(int tileSize);
    // The hero-creation heading: "Create Your Hero" in gilded letters over the ruled line;
    // 394 x 90, or 590 x 135 for the large tiles.
    static Sheet heading(int tileSize);

    // The sheet for a file name below "images/32x32/" or "images/48x48/"; none for a name
    // that is not one of these pictures.
    static std::optional<Sheet> byName(const std::string& name, int tileSize);
    // The files these pictures fill, in both tile sizes.
    static void addEntries(std::vector<AssetEntry>& out);
};

} // namespace quarn
