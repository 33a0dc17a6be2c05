#pragma once

#include "AssetManifest.h"
#include "Sheet.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {

// Draws the pictures of the dialogue window: the faces of humans and heroes (eight hair styles
// across, the four hair colours of men and then of women down, and a last row of a face cover
// and seven helmets laid over a face), the wolf who tells the tutorial and the face of Death. A
// cell is 96 pixels square, or 144 for the large tiles.
class PortraitSheets {
public:
    static int cellSize(int tileSize);
    static Sheet portraits(int tileSize);
    static Sheet tutorialWolf(int tileSize);
    static Sheet faceOfDeath(int tileSize);

    // The sheet for a file name below "images/32x32/" or "images/48x48/"; none for a name
    // that is not one of these pictures.
    static std::optional<Sheet> byName(const std::string& name, int tileSize);
    // The files these pictures fill, in both tile sizes.
    static void addEntries(std::vector<AssetEntry>& out);
};

} // namespace quarn
