#pragma once

#include "dungeons/MapUtils.h"

#include <algorithm>
#include <string>

namespace quarn {

// What the cave, maze, mine and lair generators share: the size of the grid made, the number of
// exits asked for (1 a way up only, 2 a way up and a way down) and the finished code grid. The
// constructor of each generator does all the work; afterwards the object only hands out these.
// A finished grid holds only cell codes and FLOOR, and its outer ring only WALL and TORCH.
class LevelGenerator {
public:
    virtual ~LevelGenerator() = default;
    LevelGenerator(const LevelGenerator&) = default;
    LevelGenerator& operator=(const LevelGenerator&) = default;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getEntrances() const { return entrances; }
    // The grid itself, not a copy: the map conversion may rewrite it.
    MapUtils::Grid& getArray() { return array; }
    const MapUtils::Grid& getArray() const { return array; }
    // The grid's text form, one line per row.
    std::string toString() const;

protected:
    // The generator's density and size parameter: the default, and the least it is raised to.
    static constexpr int MIN_THRESHOLD = 10;
    static constexpr int THRESHOLD = 30;

    LevelGenerator(int gridWidth, int gridHeight, int exits)
        : width(gridWidth), height(gridHeight), entrances(exits) {}

    static int raisedThreshold(int threshold) { return std::max(threshold, MIN_THRESHOLD); }
    // A grid of that size holding only WALL.
    static MapUtils::Grid solidRock(int w, int h);

    int width;
    int height;
    int entrances;
    MapUtils::Grid array;
};

} // namespace quarn
