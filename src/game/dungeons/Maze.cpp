/*
 * Builds the whole map while constructing: rock first, then one or two 3 x 3 rooms with their
 * exits, then passages grown out of the first room until no node can be extended. The second room
 * is opened only after that, and the features follow once the passages are cut. Rooms, nodes and
 * openings meet only because room corners and nodes share odd coordinates, so offsets must stay
 * odd.
 */
#include "dungeons/Maze.h"

#include "util/Random.h"

#include <algorithm>
#include <cstdlib>

namespace quarn {

namespace {

constexpr int kW = Maze::SIZE;
constexpr int kH = Maze::SIZE;

// Gives 0 to n - 1, and 0 when n is zero or negative. The clamp keeps the result a valid index
// even if the product reaches n.
int drawBelow(int n) {
    return std::clamp(int(Random::uniform() * n), 0, std::max(n - 1, 0));
}

// An odd offset from 3 to 23 along an edge of that length.
int drawEdgeOffset(int length) {
    // For 31 the draw has 31 / 2 - 4 = 11 values, so 0 to 10 become 3 to 23 and the room ends at
    // 25 at most.
    return drawBelow(length / 2 - 4) * 2 + 3;
}

// The rock cell beside a corner of the second room that the opening draw names, from the room's
// north-west corner.
constexpr Location kOpenings[8] = {{0, -1}, {2, -1}, {3, 0},  {3, 2},
                                   {2, 3},  {0, 3},  {-1, 0}, {-1, 2}};

} // namespace

Maze::Maze(int exits) : Maze(exits, THRESHOLD) {}

Maze::Maze(int exits, int threshold) : LevelGenerator(SIZE, SIZE, exits) {
    array = generateMap(raisedThreshold(threshold));
}

std::vector<Location> Maze::placeRooms(int side, int rooms) {
    const int nearEdge = 3;
    std::vector<Location> corners;
    for (int room = 0; room < rooms; ++room) {
        // The start room lies on the far edge for the south and east sides; the second room
        // faces it across the map.
        const bool startFar = side == 1 || side == 2;
        // Flips the edge for the second room: with startFar true, room 0 is far and room 1 near.
        const bool farSide = startFar != (room == 1);
        const bool alongRow = side < 2;
        const int offset = drawEdgeOffset(alongRow ? kW : kH);
        // The far corner is 31 - 6 = 25, odd like nearEdge; the room covers 25 to 27 and leaves
        // the nodes at 29 free for passages behind it.
        const int edge = farSide ? (alongRow ? kH : kW) - 6 : nearEdge;
        corners.push_back(alongRow ? Location(offset, edge) : Location(edge, offset));
    }
    return corners;
}

MapUtils::Grid Maze::generateMap(int threshold) const {
    MapUtils::Grid grid = solidRock(kW, kH);
    const int side = drawBelow(4);
    const std::vector<Location> rooms = placeRooms(side, entrances == 2 ? 2 : 1);
    const std::int32_t exits[2] = {MapUtils::EXIT_UP, MapUtils::EXIT_DN};
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        MapUtils::carveRectangle(&grid, rooms[i].x, rooms[i].y, 3, 3, MapUtils::FLOOR);
        grid[std::size_t(rooms[i].x + 1)][std::size_t(rooms[i].y + 1)] = exits[i];
    }
    // Both rooms must be carved by now: growth enters only rock, so it goes round the second room
    // and leaves its walls whole.
    growMaze(grid, rooms.front());
    if (rooms.size() == 2) {
        openSecondRoom(grid, rooms.back());
    }
    int count = MapUtils::clearFloors(&grid);
    count = MapUtils::addTraps(&grid, count, threshold);
    count = MapUtils::addTriggers(&grid, count, 5 * threshold);
    MapUtils::addShrooms(&grid, count);
    addStorages(grid);
    return grid;
}

void Maze::growMaze(MapUtils::Grid& grid, const Location& room) {
    std::vector<Location> frontier{room, Location(room.x + 2, room.y),
                                   Location(room.x + 2, room.y + 2), Location(room.x, room.y + 2)};
    // Each pass either opens a new node or drops a boxed-in one, so the loop ends. A node stays
    // listed after a success because it may have more rock sides.
    while (!frontier.empty()) {
        const auto i = std::size_t(drawBelow(int(frontier.size())));
        const Location node = frontier[i];
        if (auto target = getTargetLocation(grid, node)) {
            carvePathTo(grid, node, *target);
            frontier.push_back(*target);
        } else {
            frontier.erase(frontier.begin() + std::ptrdiff_t(i));
        }
    }
}

void Maze::openSecondRoom(MapUtils::Grid& grid, const Location& room) {
    // Each opening lies between a room corner and a node: for a room at (9, 25), {3, 0} opens (12,
    // 25), next to node (13, 25).
    const Location step = kOpenings[drawBelow(8)];
    grid[std::size_t(room.x + step.x)][std::size_t(room.y + step.y)] = MapUtils::FLOOR;
}

void Maze::addStorages(MapUtils::Grid& grid) {
    const int storages = drawBelow(3) + 3;
    for (int i = 0; i < storages; ++i) {
        if (auto end = MapUtils::getRandomDeadEnd(&grid)) {
            grid[std::size_t(end->x)][std::size_t(end->y)] = MapUtils::STORAGE;
        }
    }
}

std::optional<Location> Maze::getTargetLocation(const MapUtils::Grid& grid, const Location& node) {
    auto rock = [&grid](int x, int y) {
        return grid[std::size_t(x)][std::size_t(y)] == MapUtils::WALL;
    };
    const int x = node.x;
    const int y = node.y;
    Location candidates[4];
    int count = 0;
    // The bound is tested before the cells, which keeps the indexing inside the grid and targets
    // within 1 to 29. Both cells must be rock, so a passage never runs into one already cut and no
    // loop forms.
    if (y - 2 > 0 && rock(x, y - 1) && rock(x, y - 2)) {
        candidates[count++] = Location(x, y - 2);
    }
    if (y + 2 < kH - 1 && rock(x, y + 1) && rock(x, y + 2)) {
        candidates[count++] = Location(x, y + 2);
    }
    if (x + 2 < kW - 1 && rock(x + 1, y) && rock(x + 2, y)) {
        candidates[count++] = Location(x + 2, y);
    }
    if (x - 2 > 0 && rock(x - 1, y) && rock(x - 2, y)) {
        candidates[count++] = Location(x - 2, y);
    }
    if (count == 0) {
        return std::nullopt;
    }
    return candidates[drawBelow(count)];
}

void Maze::carvePathTo(MapUtils::Grid& grid, const Location& from, const Location& to) {
    auto inner = [](const Location& l) {
        return l.x >= 1 && l.x <= kW - 2 && l.y >= 1 && l.y <= kH - 2;
    };
    if (!inner(from) || !inner(to) || (from.x != to.x && from.y != to.y)) {
        return;
    }
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    if (std::abs(dx) + std::abs(dy) != 2) {
        return;
    }
    for (int i = 1; i <= 2; ++i) {
        // From (5, 3) to (3, 3), dx is -2, so this opens (4, 3) and then (3, 3).
        grid[std::size_t(from.x + i * dx / 2)][std::size_t(from.y + i * dy / 2)] = MapUtils::FLOOR;
    }
}

} // namespace quarn
