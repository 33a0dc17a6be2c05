#pragma once

#include "dungeons/LevelGenerator.h"

namespace quarn {

// A creature's lair on a 31 x 31 grid: a broad tunnel, three to five cells high, meanders from
// the west edge to the east edge, rounded chambers are blasted out of its roof and floor, the
// ways up and down stand at its two ends, features follow (the threshold is their density) and
// creature spots are strewn over the ten northern and ten southern rows. Half of the time the
// map is then turned a quarter, bringing the way up to the south edge.
class Lair : public LevelGenerator {
public:
    static constexpr int SIZE = 31;

    explicit Lair(int exits);
    Lair(int exits, int threshold);

private:
    MapUtils::Grid generateMap(int threshold) const;
    // The 5 x 5 square around the cell less its corners becomes floor, unless the square would
    // come within two cells of the outer ring.
    static void explodeWalls(MapUtils::Grid& grid, int x, int y);

    // Cuts the tunnel column by column; answers its final offset.
    static int cutTunnel(MapUtils::Grid& grid);
    static void blastChambers(MapUtils::Grid& grid);
    // Places the ways up and down; true when the way up lies west.
    bool placeExits(MapUtils::Grid& grid, int offset) const;
    static void addFeatures(MapUtils::Grid& grid, int count, int threshold);
    static void addCreatureSpots(MapUtils::Grid& grid);
};

} // namespace quarn
