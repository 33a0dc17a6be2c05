#pragma once

#include "dungeons/LevelGenerator.h"

namespace quarn {

// Dug tunnels on a 31 x 31 grid: a digger starts at the centre and cuts one-wide tunnels in
// strides of up to three cells, drawn toward the side with more rock left, and jumps to a fresh
// rock face when boxed in. A small room with the way up is then cut at the middle of one edge
// and linked to the tunnels, for 2 exits another with the way down on the opposite edge, and
// the features follow (the threshold is their density). The mine keeps no doors.
class Mine : public LevelGenerator {
public:
    static constexpr int SIZE = 31;
    static constexpr int SIDE_NORTH = 0;
    static constexpr int SIDE_SOUTH = 1;
    static constexpr int SIDE_EAST = 2;
    static constexpr int SIDE_WEST = 3;

    explicit Mine(int exits);
    Mine(int exits, int threshold);

private:
    MapUtils::Grid generateMap(int threshold) const;
    // Cuts the exit room at the middle of that side, links it to the tunnels and writes the way
    // up (or down) at its centre.
    static void carveEntrance(MapUtils::Grid& grid, int side, bool up);

    // One link from a flank of the exit room: carved when both wall cells beside the room are
    // rock and the scanned line meets the tunnels. True when it carved.
    static bool carveLink(MapUtils::Grid& grid, int side, int flank);
    static void addFeatures(MapUtils::Grid& grid, int count, int threshold);
};

} // namespace quarn
