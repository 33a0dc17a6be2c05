/*
 * Digs the tunnels first, since the exit rooms are linked by searching for floor already cut, and
 * spreads the features last. Carving is written in terms of an edge, an offset along it and a
 * depth, which onSide turns into a cell, so the same steps serve all four sides. A room that gets
 * no flank link is joined by a corridor to the centre, where digging began.
 */
#include "dungeons/Mine.h"

#include "dungeons/Digger.h"

#include "util/Random.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr int kW = Mine::SIZE;
constexpr int kH = Mine::SIZE;
constexpr int kCentre = Mine::SIZE / 2;

int drawBelow(int n) {
    return std::clamp(int(Random::uniform() * n), 0, std::max(n - 1, 0));
}

// A cell of an exit room's frame: `across` cells from the middle of the edge along it (negative
// toward the lower columns or rows) and `depth` cells in from the edge.
Location onSide(int side, int across, int depth) {
    // With across -1 and depth 1, north gives (14, 1) and south (14, 29). West is the default
    // case.
    switch (side) {
    case Mine::SIDE_NORTH:
        return {kCentre + across, depth};
    case Mine::SIDE_SOUTH:
        return {kCentre + across, kH - 1 - depth};
    case Mine::SIDE_EAST:
        return {kW - 1 - depth, kCentre + across};
    default:
        return {depth, kCentre + across};
    }
}

std::int32_t& cell(MapUtils::Grid& grid, int x, int y) {
    return grid[std::size_t(x)][std::size_t(y)];
}

} // namespace

Mine::Mine(int exits) : Mine(exits, THRESHOLD) {}

Mine::Mine(int exits, int threshold) : LevelGenerator(SIZE, SIZE, exits) {
    array = generateMap(raisedThreshold(threshold));
}

MapUtils::Grid Mine::generateMap(int threshold) const {
    MapUtils::Grid grid = solidRock(kW, kH);
    Digger(grid, kCentre, kCentre).dig(kW * kH / 5);
    // The flip with side ^ 1 below needs opposite sides numbered in pairs, 0 with 1 and 2 with 3.
    const int side = drawBelow(4);
    carveEntrance(grid, side, true);
    if (entrances == 2) {
        // North and south, east and west face each other.
        carveEntrance(grid, side ^ 1, false);
    }
    const int count = MapUtils::clearFloors(&grid);
    MapUtils::replaceValues(&grid, MapUtils::DOOR, MapUtils::FLOOR);
    addFeatures(grid, count, threshold);
    return grid;
}

bool Mine::carveLink(MapUtils::Grid& grid, int side, int flank) {
    const Location outer = onSide(side, 2 * flank, 1);
    const Location innerWall = onSide(side, 2 * flank, 3);
    if (cell(grid, outer.x, outer.y) != MapUtils::WALL ||
        cell(grid, innerWall.x, innerWall.y) != MapUtils::WALL) {
        return false;
    }
    // The line five cells from the room's centre line, from the room's middle row inward.
    for (int depth = 2; depth < 2 + kCentre - 2; ++depth) {
        const Location scanned = onSide(side, 5 * flank, depth);
        // Only FLOOR counts, and the first hit, nearest the edge, wins. For the north side and
        // flank -1 this walks column 10 from row 2 to row 14.
        if (cell(grid, scanned.x, scanned.y) == MapUtils::FLOOR) {
            const Location from = onSide(side, 2 * flank, 2);
            MapUtils::carveCorridor(&grid, from.x, from.y, scanned.x, scanned.y);
            return true;
        }
    }
    return false;
}

void Mine::carveEntrance(MapUtils::Grid& grid, int side, bool up) {
    const Location a = onSide(side, -1, 1);
    const Location b = onSide(side, 1, 3);
    // The two cells are opposite corners, and which is lower depends on the side: south gives (14,
    // 29) and (16, 27), so the minima yield the north-west corner (14, 27).
    MapUtils::carveRectangle(&grid, std::min(a.x, b.x), std::min(a.y, b.y), 3, 3, MapUtils::FLOOR);
    const bool first = carveLink(grid, side, -1);
    const bool second = carveLink(grid, side, 1);
    if (!first && !second) {
        // Depth 4 is the cell just past the room's innermost row.
        const Location mouth = onSide(side, 0, 4);
        MapUtils::carveCorridor(&grid, mouth.x, mouth.y, kCentre, kCentre);
    }
    // Written after the corridors, so none of this call's carving can overwrite the exit.
    const Location exit = onSide(side, 0, 2);
    cell(grid, exit.x, exit.y) = up ? MapUtils::EXIT_UP : MapUtils::EXIT_DN;
}

void Mine::addFeatures(MapUtils::Grid& grid, int count, int threshold) {
    // Each pass takes the count the one before returned, so reordering the calls changes what
    // later ones are given.
    count = MapUtils::addTraps(&grid, count, 2 * threshold);
    count = MapUtils::addGraves(&grid, count, 5 * threshold);
    count = MapUtils::addBoulders(&grid, count, 2 * threshold);
    count = MapUtils::addTrainers(&grid, count, 5 * threshold);
    count = MapUtils::addTriggers(&grid, count, 4 * threshold);
    count = MapUtils::addStorages(&grid, count, 5 * threshold);
    count = MapUtils::addShrooms(&grid, count);
    MapUtils::addShrooms(&grid, count);
}

} // namespace quarn
