#pragma once

namespace quarn {

// One level of the dungeon. Only the queries the rules ask of a level so far are here; the
// level model grows around them.
class Area {
public:
    static constexpr int LIGHT_TILE = 0;
    static constexpr int SHADOW_TILE = 1;

    virtual ~Area() = default;

    // SHADOW_TILE when the cell lies in shadow, else LIGHT_TILE.
    virtual int getShadowTile(int x, int y) const;
    // Whether a line of sight runs from the first cell to the second in the given mode.
    virtual bool lineOfSight(int x0, int y0, int x1, int y1, int mode) const;
};

} // namespace quarn
