#pragma once

#include "dungeons/Location.h"
#include "dungeons/MapUtils.h"

#include <array>

namespace quarn {

// The mine's tunnel digger: it stands on a cell of a code grid and cuts one-wide tunnels in
// strides of up to three cells, drawn toward the side with more rock left. A stride never
// enters a cell that is already open next to it; when every way is closed the digger jumps to a
// thick wall beside its tunnels. Every cell it opens costs one unit of its budget.
class Digger {
public:
    // Opens the start cell.
    Digger(MapUtils::Grid& grid, int x, int y);

    // Walks until the budget is spent; only the last stride may overdraw it, by two at most.
    void dig(int budget);
    // One turn of the walk (one draw, two when boxed in); answers the budget it took.
    int step();
    const Location& getLocation() const { return location; }

private:
    // How many inner cells lie between the digger and the outer ring each way (north, south,
    // east, west), 0 for a way whose next cell is already open.
    std::array<int, 4> weights() const;
    int stride(int direction, int reach);
    void jump();
    bool inner(int x, int y) const;
    std::int32_t& cell(int x, int y) { return grid[std::size_t(x)][std::size_t(y)]; }
    std::int32_t cell(int x, int y) const { return grid[std::size_t(x)][std::size_t(y)]; }

    MapUtils::Grid& grid;
    int width;
    int height;
    Location location;
};

} // namespace quarn
