#pragma once

#include "dungeons/LevelGenerator.h"

#include <optional>
#include <vector>

namespace quarn {

// A perfect maze of one-cell passages on a 31 x 31 grid: the nodes are the cells of odd column
// and odd row; a small room holds the way up on one edge and, for 2 exits, another the way down
// on the opposite edge, joined to the maze by one opening. Traps and tripwires line the
// passages (the threshold is their density), mushroom patches grow in the corners and three to
// five storages stand at dead ends.
class Maze : public LevelGenerator {
public:
    static constexpr int SIZE = 31;

    explicit Maze(int exits);
    Maze(int exits, int threshold);

private:
    MapUtils::Grid generateMap(int threshold) const;
    // A random node two cells away whose way there is still rock; none, without a draw, when
    // the node is boxed in.
    static std::optional<Location> getTargetLocation(const MapUtils::Grid& grid,
                                                     const Location& node);
    // Opens the two cells from `from` toward a node two cells away along a row or a column.
    static void carvePathTo(MapUtils::Grid& grid, const Location& from, const Location& to);

    // The north-west corners of the start room and the second room for the side drawn.
    static std::vector<Location> placeRooms(int side, int rooms);
    static void growMaze(MapUtils::Grid& grid, const Location& startRoom);
    static void openSecondRoom(MapUtils::Grid& grid, const Location& room);
    static void addStorages(MapUtils::Grid& grid);
};

} // namespace quarn
