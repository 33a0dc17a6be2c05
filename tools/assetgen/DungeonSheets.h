#pragma once

#include "Sheet.h"

#include <optional>
#include <string>

namespace quarn {

// Draws the sheets the dungeon view cuts its cells from: the two wall and map-feature sheets
// (the level's own stone and the overlay region's), the overlay floor sheet, the fog sheet and
// the light sheet. Every sheet is a grid of square frames of the tile size (32 or 48); each
// frame is painted in unit coordinates, so the large sheets are the small ones drawn again at
// one and a half times the size. Frames that carry no picture stay fully transparent.
class DungeonSheets {
public:
    static constexpr int COLUMNS = 16;
    // The wall sheets and the fog sheet repeat their shapes in four blocks of 64 frames, one
    // per parity of the cell: block (x mod 2) + 2 (y mod 2).
    static constexpr int BLOCK = 64;
    static constexpr int FLOOR = 47;

    // 16 by 19 frames: in each parity block the wall shapes 1 to 46 (rock with floor on the
    // sides of the shape), the floor 47 and the unknown mark 0; then the map-feature frames.
    static Sheet tileset(int tileSize);
    // The same grid in the overlay region's stone.
    static Sheet overlayTileset(int tileSize);
    // 16 by 5: the overlay region's edges 1 to 46 laid over a neighbouring floor cell, and the
    // transition pieces 48 to 79 that replace a straight wall beside the region.
    static Sheet floorset(int tileSize);
    // 16 by 16: the fog's edge shapes 1 to 46 in four parity blocks, thinning toward the
    // explored neighbours.
    static Sheet fogset(int tileSize);
    // 6 by 1: clear, dark, and the four soft corners (dark N+W, N+E, W+S, E+S).
    static Sheet lightset(int tileSize);

    // The sheet for a file name below "images/32x32/" or "images/48x48/" (such as
    // "interface/defaultTileset.png"); none for a name that is not a dungeon sheet.
    static std::optional<Sheet> byName(const std::string& name, int tileSize);
};

} // namespace quarn
