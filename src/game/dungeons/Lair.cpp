/*
 * Carves a lair out of solid rock in a fixed order of steps, which generateMap runs from the
 * constructor. The tunnel comes first, since blastChambers searches for its roof and floor and
 * placeExits needs its final offset. Creature spots come after exits and features because they
 * take only cells that are still plain floor. The optional quarter turn is last, as the carving
 * and the exits count on a tunnel running west to east.
 */
#include "dungeons/Lair.h"

#include "util/Random.h"

#include <algorithm>
#include <cstdlib>

namespace quarn {

namespace {

constexpr int kW = Lair::SIZE;
constexpr int kH = Lair::SIZE;
// The offset of the tunnel's top row from the middle never leaves -7 to 7.
constexpr int kMaxOffset = kH / 4;
constexpr int kMinThickness = 3;
constexpr int kMaxThickness = 5;
// The ten rows nearest the north and the south edge may hold creature spots.
constexpr int kSpotRows = 10;

std::int32_t& cell(MapUtils::Grid& grid, int x, int y) {
    return grid[std::size_t(x)][std::size_t(y)];
}

} // namespace

Lair::Lair(int exits) : Lair(exits, THRESHOLD) {}

Lair::Lair(int exits, int threshold) : LevelGenerator(SIZE, SIZE, exits) {
    // The base class has stored the number of exits by now, and placeExits reads it. A threshold
    // of 4 is raised to 10.
    array = generateMap(raisedThreshold(threshold));
}

MapUtils::Grid Lair::generateMap(int threshold) const {
    MapUtils::Grid grid = solidRock(kW, kH);
    const int offset = cutTunnel(grid);
    blastChambers(grid);
    const bool upWest = placeExits(grid, offset);
    addFeatures(grid, MapUtils::clearFloors(&grid), threshold);
    addCreatureSpots(grid);
    if (Random::uniform() < 0.5) {
        // A left turn carries the west end to the south, a right turn the east end; the grid is
        // square, so its width and height still hold.
        if (upWest) {
            MapUtils::rotateLeft(&grid);
        } else {
            MapUtils::rotateRight(&grid);
        }
    }
    return grid;
}

int Lair::cutTunnel(MapUtils::Grid& grid) {
    int thickness = kMinThickness;
    int offset = 0;
    bool thicknessChanged = false;
    bool offsetChanged = false;
    for (int x = 1; x <= kW - 2; ++x) {
        const double r = Random::uniform();
        // A column that follows a change keeps the thickness, so it never changes in two
        // neighbouring columns.
        if (thicknessChanged) {
            thicknessChanged = false;
        } else if (r < 0.25 && thickness > kMinThickness) {
            --thickness;
            thicknessChanged = true;
        } else if (r >= 0.75 && thickness < kMaxThickness) {
            // Only from 3 can the height jump by 2, to 5; from 4 it grows by 1, so 5 is never
            // passed.
            const bool leap = Random::uniform() < 0.33 && thickness <= kMinThickness;
            thickness += leap ? 2 : 1;
            thicknessChanged = true;
        }
        const double s = Random::uniform();
        // The offset stays 0 through column 3 and is fixed from column 27 on, so the exits in
        // columns 2 and 28 stand on level stretches.
        if (offsetChanged || x <= 3 || x >= kW - 4) {
            offsetChanged = false;
        } else if (s < 0.25 && offset > -kMaxOffset) {
            --offset;
            offsetChanged = true;
        } else if (s >= 0.75 && offset < kMaxOffset) {
            ++offset;
            offsetChanged = true;
        }
        // The middle row is 15, so tops run from 7 to 21; at height 5 the lowest floor row is 25,
        // clear of the outer ring.
        const int top = kH / 2 + offset - 1;
        for (int y = top; y < top + thickness; ++y) {
            cell(grid, x, y) = MapUtils::FLOOR;
        }
    }
    return offset;
}

void Lair::blastChambers(MapUtils::Grid& grid) {
    const int chambers = int(Random::uniform() * 6) + 6;
    for (int i = 0; i < chambers; ++i) {
        const int x = int(Random::uniform() * (kW / 2)) + kW / 4;
        const bool roof = Random::uniform() < 0.5;
        const auto& column = grid[std::size_t(x)];
        const auto first = std::find(column.begin(), column.end(), MapUtils::FLOOR);
        if (first == column.end()) {
            continue;
        }
        const auto last = std::find(column.rbegin(), column.rend(), MapUtils::FLOOR);
        // The centre is the wall cell just beyond the floor: for a column open from row 14 to 16
        // that is 13 at the roof and 17 below. Earlier blasts count, so chambers can stack.
        const int y = roof ? int(first - column.begin()) - 1 : int(column.rend() - last);
        explodeWalls(grid, x, y);
    }
}

void Lair::explodeWalls(MapUtils::Grid& grid, int x, int y) {
    // Centres from 3 to 26 pass, so the blast reaches cells 1 to 28 at most; one nearer the edge
    // is dropped whole, not clipped.
    if (x < 3 || x >= kW - 4 || y < 3 || y >= kH - 4) {
        return;
    }
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            if (std::abs(dx) == 2 && std::abs(dy) == 2) {
                continue;
            }
            cell(grid, x + dx, y + dy) = MapUtils::FLOOR;
        }
    }
}

bool Lair::placeExits(MapUtils::Grid& grid, int offset) const {
    const Location west(2, kH / 2);
    const Location east(kW - 3, kH / 2 + offset);
    // Unless there are two exits, the way up is always in the west.
    const bool upWest = Random::uniform() < 0.5 || entrances != 2;
    if (upWest) {
        cell(grid, west.x, west.y) = MapUtils::EXIT_UP;
        if (entrances == 2) {
            cell(grid, east.x, east.y) = MapUtils::EXIT_DN;
        }
    } else {
        cell(grid, west.x, west.y) = MapUtils::EXIT_DN;
        cell(grid, east.x, east.y) = MapUtils::EXIT_UP;
    }
    return upWest;
}

void Lair::addFeatures(MapUtils::Grid& grid, int count, int threshold) {
    // Each call returns the count the next one receives, so a new order changes what later
    // features have to work with.
    count = MapUtils::addTraps(&grid, count, 2 * threshold);
    count = MapUtils::addGraves(&grid, count, 5 * threshold);
    count = MapUtils::addBoulders(&grid, count, 2 * threshold);
    count = MapUtils::addTrainers(&grid, count, 5 * threshold);
    count = MapUtils::addTriggers(&grid, count, 4 * threshold);
    count = MapUtils::addStorages(&grid, count, 5 * threshold);
    count = MapUtils::addShrooms(&grid, count);
    MapUtils::addTorches(&grid, count);
}

void Lair::addCreatureSpots(MapUtils::Grid& grid) {
    auto maybeSpot = [&grid](int x, int y) {
        if (cell(grid, x, y) == MapUtils::FLOOR && Random::uniform() < 0.1) {
            cell(grid, x, y) = MapUtils::CREATURE;
        }
    };
    for (int x = 0; x < kW; ++x) {
        for (int j = 0; j < kSpotRows; ++j) {
            maybeSpot(x, j);
            maybeSpot(x, kH - 1 - j);
        }
    }
}

} // namespace quarn
