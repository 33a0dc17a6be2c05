/*
 * Reads, classifies and reshapes grids of cell codes held by the caller. The class tests, such as
 * isDeadEnd, judge one cell by its neighbours, read through at(), which answers kOutside beyond
 * the edges. countMembers runs such a test over the grid, and pickMember counts, draws an index
 * and scans again to find that member. Fills, smoothing passes and turns write into the same grid,
 * so a count taken before them may no longer hold. Nothing is kept between calls, but the random
 * picks advance Random.
 */
#include "dungeons/MapUtils.h"

#include "util/Random.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace quarn {

namespace {

// An offset of one cell, with y growing to the south. kAhead is indexed by the direction
// constants, so its entries must stay in the order NORTH, SOUTH, EAST, WEST.
struct Step {
    int dx;
    int dy;
};

// Ahead of each direction; the sides are the same step turned a quarter.
constexpr Step kAhead[MapUtils::DIRECTIONS] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};

// What a cell outside the grid reads as: a value no class looks for.
constexpr std::int32_t kOutside = INT32_MIN;

// With count 4, a draw of 0.74 gives int(2.96) = 2. A count of 0 still uses up a draw and answers
// 0, so callers must check for an empty class themselves.
int drawIndex(int count) {
    int index = int(Random::uniform() * count);
    return std::clamp(index, 0, std::max(count - 1, 0));
}

// The square of cells around (x, y) that lies inside the grid (cells outside never qualify).
struct Square {
    // All four bounds are inclusive and may lie one cell outside the grid.
    int left, top, right, bottom;
};

// Bounds are clipped to -1 and the size, not to 0 and size - 1, so that a square wholly outside
// does not collapse onto an edge column. In a grid 10 wide, x = 20 with radius 3 gives left =
// right = 10, a column that holds no cells; clipping to 9 would wrongly search the last one.
Square squareWithin(const MapUtils::Grid& grid, int x, int y, int radius) {
    auto clip = [](std::int64_t v, std::int64_t size) {
        return int(std::clamp<std::int64_t>(v, -1, size));
    };
    // The sums are made in 64 bits because x plus a large radius could overflow an int.
    std::int64_t w = std::int64_t(grid.size());
    std::int64_t h = grid.empty() ? 0 : std::int64_t(grid.front().size());
    return {clip(std::int64_t(x) - radius, w), clip(std::int64_t(y) - radius, h),
            clip(std::int64_t(x) + radius, w), clip(std::int64_t(y) + radius, h)};
}

// Must pass before a direction is used as an index into kAhead.
bool validDirection(int direction) {
    return direction >= 0 && direction < MapUtils::DIRECTIONS;
}

} // namespace

int MapUtils::widthOf(const Grid* grid) {
    return grid ? int(grid->size()) : 0;
}

// The first column speaks for all of them, so loops bounded by this height rely on columns of
// equal length.
int MapUtils::heightOf(const Grid* grid) {
    return grid && !grid->empty() ? int(grid->front().size()) : 0;
}

std::int32_t MapUtils::at(const Grid& grid, int x, int y) {
    // Tests the length of the column actually read, not heightOf, so a shorter column also reads
    // as outside. The column test comes last because it needs a valid x.
    if (x < 0 || y < 0 || std::size_t(x) >= grid.size() ||
        std::size_t(y) >= grid[std::size_t(x)].size()) {
        return kOutside;
    }
    return grid[std::size_t(x)][std::size_t(y)];
}

// Leaves out the outermost ring, so the whole 3 x 3 block around an accepted cell exists. In a 5 x
// 5 grid x and y run from 1 to 3; a grid under 3 cells wide or high has no inner cells.
bool MapUtils::insideInner(const Grid& grid, int x, int y) {
    return x > 0 && y > 0 && x < widthOf(&grid) - 1 && y < heightOf(&grid) - 1;
}

void MapUtils::replaceValues(Grid* grid, std::int32_t from, std::int32_t to) {
    if (!grid) {
        return;
    }
    for (auto& column : *grid) {
        std::replace(column.begin(), column.end(), from, to);
    }
}

int MapUtils::countValues(const Grid* grid, std::int32_t value) {
    if (!grid) {
        return 0;
    }
    int count = 0;
    for (const auto& column : *grid) {
        count += int(std::count(column.begin(), column.end(), value));
    }
    return count;
}

// Wipes region labels and step counts. Cells that were already 0 are counted too, so the answer is
// the grid's full number of floor cells afterwards.
int MapUtils::clearFloors(Grid* grid) {
    if (!grid) {
        return -1;
    }
    int count = 0;
    for (auto& column : *grid) {
        for (auto& cell : column) {
            if (cell >= 0) {
                cell = FLOOR;
                ++count;
            }
        }
    }
    return count;
}

void MapUtils::carveRectangle(Grid* grid, int x, int y, int w, int h, std::int32_t value) {
    // A rectangle that does not fit is refused whole, not clipped. With width 10 and x = 6, w = 3
    // passes (9 < 10) but w = 4 is refused, which keeps the last column untouched. The west and
    // north edges have no such margin: x = 0 and y = 0 are accepted. The sums are 64-bit so that a
    // huge w or h cannot wrap past the test.
    if (!grid || x < 0 || y < 0 || std::int64_t(x) + w >= widthOf(grid) ||
        std::int64_t(y) + h >= heightOf(grid)) {
        return;
    }
    for (int cx = x; cx < x + w; ++cx) {
        for (int cy = y; cy < y + h; ++cy) {
            (*grid)[std::size_t(cx)][std::size_t(cy)] = value;
        }
    }
}

// Fills run by run with an explicit stack, so a large region cannot exhaust the call stack. Each
// cell taken off the stack is widened west and east along its row, then the rows above and below
// are searched for more.
void MapUtils::floodFill(Grid* grid, int x, int y, std::int32_t value) {
    if (!grid || at(*grid, x, y) == kOutside) {
        return;
    }
    Grid& g = *grid;
    const std::int32_t old = g[std::size_t(x)][std::size_t(y)];
    // Filled cells are recognised by no longer holding the old value. If both values were equal,
    // cells would keep putting each other back on the stack.
    if (old == value) {
        return;
    }
    // Doubles as the bounds check: cells outside read as kOutside, which the first test has ruled
    // out as the old value.
    auto holdsOld = [&](int cx, int cy) { return at(g, cx, cy) == old; };
    auto set = [&](int cx, int cy) { g[std::size_t(cx)][std::size_t(cy)] = value; };
    auto pushRowNeighbours = [&](std::vector<Location>& stack, int cx, int cy) {
        if (holdsOld(cx, cy - 1)) {
            stack.emplace_back(cx, cy - 1);
        }
        if (holdsOld(cx, cy + 1)) {
            stack.emplace_back(cx, cy + 1);
        }
    };
    std::vector<Location> stack{Location(x, y)};
    while (!stack.empty()) {
        Location cell = stack.back();
        stack.pop_back();
        // The same cell can be stacked from above and below, or be filled by a run that started
        // elsewhere in its row, so it may already hold the new value when its turn comes.
        if (!holdsOld(cell.x, cell.y)) {
            pushRowNeighbours(stack, cell.x, cell.y);
            continue;
        }
        int west = cell.x;
        while (holdsOld(west - 1, cell.y)) {
            set(--west, cell.y);
        }
        int east = cell.x;
        while (holdsOld(east + 1, cell.y)) {
            set(++east, cell.y);
        }
        // The whole run is searched, not just the starting cell: a run over columns 2 to 5 can
        // stack up to eight cells, four in each adjoining row.
        for (int column = west; column <= east; ++column) {
            pushRowNeighbours(stack, column, cell.y);
        }
        set(cell.x, cell.y);
    }
}

// Writes one more than the smallest positive value in the 3 x 3 block, or 1 if there is none:
// neighbours 4, 5, 0 and WALL give 5. Any positive value counts as a distance, so region labels
// left beside the area would distort the result.
void MapUtils::setDistance(Grid& grid, int x, int y, int w, int h) {
    std::int32_t best = 0;
    for (int i = 0; i < 9; ++i) {
        // i walks the block row by row: 0 is the north-west neighbour, 4 the cell itself, 8 the
        // south-east neighbour.
        int cx = x - 1 + i % 3;
        int cy = y - 1 + i / 3;
        if (cx < 0 || cy < 0 || cx >= w || cy >= h) {
            continue;
        }
        std::int32_t v = at(grid, cx, cy);
        if (v > 0 && v < MAX_DISTANCE && (best == 0 || v < best)) {
            best = v;
        }
    }
    grid[std::size_t(x)][std::size_t(y)] = best + 1;
}

// Queues cells without marking them, so one cell can enter the queue several times before it gets
// its distance. floodFillDistance drops the repeats.
void MapUtils::addLocationsToList(const Grid& grid, int x, int y, int w, int h,
                                  std::vector<Location>& queue) {
    for (int i = 0; i < 9; ++i) {
        int cx = x - 1 + i % 3;
        int cy = y - 1 + i / 3;
        if (cx >= 0 && cy >= 0 && cx < w && cy < h && at(grid, cx, cy) == FLOOR) {
            queue.emplace_back(cx, cy);
        }
    }
}

// A breadth-first walk: cells are taken in the order they were queued, so nearer rings are
// finished first. On open floor the start gets 1, the eight cells around it 2 and the next ring 3.
void MapUtils::floodFillDistance(Grid* grid, int x, int y, int w, int h) {
    if (!grid) {
        return;
    }
    w = std::min(w, widthOf(grid));
    h = std::min(h, heightOf(grid));
    if (x < 0 || y < 0 || x >= w || y >= h || !isFloorAt(*grid, x, y)) {
        return;
    }
    std::vector<Location> queue;
    setDistance(*grid, x, y, w, h);
    addLocationsToList(*grid, x, y, w, h, queue);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        // Copied, not referenced, because addLocationsToList may reallocate the queue while the
        // cell is still in use.
        Location cell = queue[head];
        // A repeat already holds a distance and is no longer FLOOR; skipping it also lets the walk
        // come to an end.
        if (isFloorAt(*grid, cell.x, cell.y)) {
            setDistance(*grid, cell.x, cell.y, w, h);
            addLocationsToList(*grid, cell.x, cell.y, w, h, queue);
        }
    }
}

namespace {

// How many cells of the 3 x 3 block of the copy pass the test.
template <typename Test>
int countBlock(const MapUtils::Grid& copy, int x, int y, Test test) {
    // Indexes without bounds checks, so x and y must be at least one cell away from each edge.
    int count = 0;
    for (int i = 0; i < 9; ++i) {
        count += test(copy[std::size_t(x - 1 + i % 3)][std::size_t(y - 1 + i / 3)]) ? 1 : 0;
    }
    return count;
}

} // namespace

// An inner cell turns to WALL when at least 5 of the 9 cells in its block, itself included, are
// not floor, and to FLOOR otherwise. A floor cell with five walls around it closes; a wall with
// three opens, as 4 < 5. Doors, exits and labels among the inner cells are overwritten as well, so
// features belong on the grid after this pass.
void MapUtils::smoothenWalls(Grid* grid, int w, int h) {
    if (!grid) {
        return;
    }
    w = std::min(w, widthOf(grid));
    h = std::min(h, heightOf(grid));
    // Each cell is judged by the grid as it was before the pass; reading the live grid would let
    // cells already changed sway their neighbours.
    const Grid copy = *grid;
    for (int x = 1; x < w - 1; ++x) {
        for (int y = 1; y < h - 1; ++y) {
            int rock = countBlock(copy, x, y, [](std::int32_t v) { return v != FLOOR; });
            (*grid)[std::size_t(x)][std::size_t(y)] = rock >= 5 ? WALL : FLOOR;
        }
    }
}

// Only closes cells, never opens any: an inner cell with fewer than 4 floor cells in its block
// becomes WALL, others keep their code. A cell in a straight one-wide corridor sees 3 and is
// filled in.
void MapUtils::smoothenFloors(Grid* grid, int w, int h) {
    if (!grid) {
        return;
    }
    w = std::min(w, widthOf(grid));
    h = std::min(h, heightOf(grid));
    const Grid copy = *grid;
    for (int x = 1; x < w - 1; ++x) {
        for (int y = 1; y < h - 1; ++y) {
            int open = countBlock(copy, x, y, [](std::int32_t v) { return v == FLOOR; });
            if (open < 4) {
                (*grid)[std::size_t(x)][std::size_t(y)] = WALL;
            }
        }
    }
}

// The test gets coordinates, not the cell's value, so that it can look at neighbours too.
template <typename Test>
int MapUtils::countMembers(const Grid& grid, Test test) {
    int count = 0;
    for (int y = 0; y < heightOf(&grid); ++y) {
        for (int x = 0; x < widthOf(&grid); ++x) {
            count += test(x, y) ? 1 : 0;
        }
    }
    return count;
}

// Scans twice, so the test must answer the same both times and must not change the grid.
template <typename Test>
std::optional<Location> MapUtils::pickMember(const Grid* grid, Test test) {
    if (!grid) {
        return std::nullopt;
    }
    int count = countMembers(*grid, test);
    // Drawn before the check for an empty class, so a grid without members uses up one random
    // number just as a grid with members does. A null grid uses none.
    int index = drawIndex(count);
    if (count == 0) {
        return std::nullopt;
    }
    for (int y = 0; y < heightOf(grid); ++y) {
        for (int x = 0; x < widthOf(grid); ++x) {
            // The index goes down only on members, since && skips the rest: from 2 it passes two
            // members and stops at the third.
            if (test(x, y) && index-- == 0) {
                return Location(x, y);
            }
        }
    }
    return std::nullopt;
}

// A walled room of 5 x 4 floor cells has 3 x 2 = 6 such tiles, as those along its walls fail.
bool MapUtils::isFloorTile(const Grid* grid, int x, int y) {
    if (!grid || !insideInner(*grid, x, y)) {
        return false;
    }
    for (int i = 0; i < 9; ++i) {
        if (!isFloorAt(*grid, x - 1 + i % 3, y - 1 + i / 3)) {
            return false;
        }
    }
    return true;
}

int MapUtils::getNumberOfFloorTiles(const Grid* grid) {
    if (!grid) {
        return 0;
    }
    return countMembers(*grid, [&](int x, int y) { return isFloorTile(grid, x, y); });
}

// Writing anything but FLOOR also takes neighbouring tiles out of the class, since their blocks
// are no longer all floor. Indexes and counts from before the call are then stale. A negative
// index matches nothing and answers false.
bool MapUtils::setFloorTileTo(Grid* grid, int index, std::int32_t value) {
    if (!grid) {
        return false;
    }
    int seen = 0;
    for (int y = 0; y < heightOf(grid); ++y) {
        for (int x = 0; x < widthOf(grid); ++x) {
            if (!isFloorTile(grid, x, y)) {
                continue;
            }
            if (seen++ == index) {
                (*grid)[std::size_t(x)][std::size_t(y)] = value;
                return true;
            }
        }
    }
    return false;
}

// Needs a wall on at least one side along each axis, so dead ends and fully enclosed floor cells
// qualify too. Only WALL counts; a door or torch beside the cell does not.
bool MapUtils::isCornerTile(const Grid* grid, int x, int y) {
    if (!grid || !insideInner(*grid, x, y) || !isFloorAt(*grid, x, y)) {
        return false;
    }
    const Grid& g = *grid;
    return (isWallAt(g, x - 1, y) || isWallAt(g, x + 1, y)) &&
           (isWallAt(g, x, y - 1) || isWallAt(g, x, y + 1));
}

int MapUtils::getNumberOfCornerTiles(const Grid* grid) {
    if (!grid) {
        return 0;
    }
    return countMembers(*grid, [&](int x, int y) { return isCornerTile(grid, x, y); });
}

std::optional<Location> MapUtils::getRandomCornerLocation(const Grid* grid) {
    return pickMember(grid, [&](int x, int y) { return isCornerTile(grid, x, y); });
}

// The fourth side may hold any code but WALL, a door for instance. Diagonal neighbours are not
// looked at.
bool MapUtils::isDeadEnd(const Grid* grid, int x, int y) {
    if (!grid || !insideInner(*grid, x, y) || !isFloorAt(*grid, x, y)) {
        return false;
    }
    const Grid& g = *grid;
    int walls = int(isWallAt(g, x - 1, y)) + int(isWallAt(g, x + 1, y)) +
                int(isWallAt(g, x, y - 1)) + int(isWallAt(g, x, y + 1));
    return walls == 3;
}

int MapUtils::getNumberOfDeadEnds(const Grid* grid) {
    if (!grid) {
        return 0;
    }
    return countMembers(*grid, [&](int x, int y) { return isDeadEnd(grid, x, y); });
}

std::optional<Location> MapUtils::getRandomDeadEnd(const Grid* grid) {
    return pickMember(grid, [&](int x, int y) { return isDeadEnd(grid, x, y); });
}

// Needs floor on at least one side along each axis and no door on any of the four sides. A cell in
// a straight one-wide corridor fails, because one axis is walled on both sides.
bool MapUtils::isNonBlocking(const Grid* grid, int x, int y) {
    if (!grid || !insideInner(*grid, x, y) || !isFloorAt(*grid, x, y)) {
        return false;
    }
    const Grid& g = *grid;
    bool door = at(g, x - 1, y) == DOOR || at(g, x + 1, y) == DOOR || at(g, x, y - 1) == DOOR ||
                at(g, x, y + 1) == DOOR;
    return !door && (isFloorAt(g, x, y - 1) || isFloorAt(g, x, y + 1)) &&
           (isFloorAt(g, x - 1, y) || isFloorAt(g, x + 1, y));
}

int MapUtils::getNumberOfNonBlockingTiles(const Grid* grid) {
    if (!grid) {
        return 0;
    }
    return countMembers(*grid, [&](int x, int y) { return isNonBlocking(grid, x, y); });
}

std::optional<Location> MapUtils::getRandomNonBlockingLocation(const Grid* grid) {
    return pickMember(grid, [&](int x, int y) { return isNonBlocking(grid, x, y); });
}

// The direction points from the wall to the open floor. For NORTH at (5, 5), the walls are (4..6,
// 5), the floor cells (4..6, 4), and (5, 3) must be inside the grid and hold anything but WALL.
bool MapUtils::isStraightWall(const Grid* grid, int x, int y, int direction) {
    if (!grid || !validDirection(direction)) {
        return false;
    }
    const Grid& g = *grid;
    // Turns away far-off coordinates before the sums below, which could overflow for them.
    if (at(g, x, y) == kOutside) {
        return false;
    }
    Step a = kAhead[direction];
    // Swapping dx and dy turns the step onto the other axis: {0, -1} becomes {-1, 0}. Its sign
    // does not matter, as both sides are tested.
    Step side{a.dy, a.dx};
    // Cells outside the grid read as a value no class accepts, so the tests fail for them,
    // except "two ahead is no wall", which must also require the cell to lie inside.
    int farX = x + 2 * a.dx;
    int farY = y + 2 * a.dy;
    bool farInside = farX >= 0 && farY >= 0 && farX < widthOf(grid) && farY < heightOf(grid);
    return farInside && isWallAt(g, x, y) && isWallAt(g, x + side.dx, y + side.dy) &&
           isWallAt(g, x - side.dx, y - side.dy) && isFloorAt(g, x + a.dx, y + a.dy) &&
           isFloorAt(g, x + a.dx + side.dx, y + a.dy + side.dy) &&
           isFloorAt(g, x + a.dx - side.dx, y + a.dy - side.dy) && !isWallAt(g, farX, farY);
}

int MapUtils::getNumberOfStraightWalls(const Grid* grid, int direction) {
    if (!grid || !validDirection(direction)) {
        return 0;
    }
    return countMembers(*grid, [&](int x, int y) { return isStraightWall(grid, x, y, direction); });
}

std::optional<Location> MapUtils::getRandomStraightWall(const Grid* grid, int direction) {
    if (!validDirection(direction)) {
        return std::nullopt;
    }
    return pickMember(grid, [&](int x, int y) { return isStraightWall(grid, x, y, direction); });
}

// Draws the direction first and a wall second. It can come back empty though walls of another
// facing exist, so an empty answer does not mean the grid has none.
std::optional<Location> MapUtils::getRandomStraightWall(const Grid* grid) {
    return getRandomStraightWall(grid, drawIndex(DIRECTIONS));
}

// Here the direction points into the rock, the reverse of isStraightWall. For EAST at (4, 4), (4,
// 4) and (5, 4) must be WALL and (3, 4) FLOOR.
bool MapUtils::isThickWall(const Grid* grid, int x, int y, int direction) {
    if (!grid || !validDirection(direction)) {
        return false;
    }
    const Grid& g = *grid;
    if (at(g, x, y) == kOutside) {
        return false;
    }
    Step a = kAhead[direction];
    return isWallAt(g, x, y) && isWallAt(g, x + a.dx, y + a.dy) && isFloorAt(g, x - a.dx, y - a.dy);
}

int MapUtils::getNumberOfThickWalls(const Grid* grid, int direction) {
    if (!grid || !validDirection(direction)) {
        return 0;
    }
    return countMembers(*grid, [&](int x, int y) { return isThickWall(grid, x, y, direction); });
}

// Radius 2 covers a 5 x 5 square. Where the square reaches past the grid, isThickWall fails, so
// those cells add nothing.
int MapUtils::getNumberOfThickWalls(const Grid* grid, int direction, int x, int y, int radius) {
    if (!grid || !validDirection(direction)) {
        return 0;
    }
    int count = 0;
    Square square = squareWithin(*grid, x, y, radius);
    for (int cy = square.top; cy <= square.bottom; ++cy) {
        for (int cx = square.left; cx <= square.right; ++cx) {
            count += isThickWall(grid, cx, cy, direction) ? 1 : 0;
        }
    }
    return count;
}

std::optional<Location> MapUtils::getRandomThickWall(const Grid* grid, int direction) {
    if (!validDirection(direction)) {
        return std::nullopt;
    }
    return pickMember(grid, [&](int x, int y) { return isThickWall(grid, x, y, direction); });
}

std::optional<Location> MapUtils::getRandomThickWall(const Grid* grid) {
    return getRandomThickWall(grid, drawIndex(DIRECTIONS));
}

// Counts and then searches the same square in the same order, so the drawn index always lands on a
// counted wall. One number is drawn even when the count is 0.
std::optional<Location> MapUtils::getRandomThickWall(const Grid* grid, int direction, int x, int y,
                                                     int radius) {
    if (!grid || !validDirection(direction)) {
        return std::nullopt;
    }
    int count = getNumberOfThickWalls(grid, direction, x, y, radius);
    int index = drawIndex(count);
    Square square = squareWithin(*grid, x, y, radius);
    for (int cy = square.top; count > 0 && cy <= square.bottom; ++cy) {
        for (int cx = square.left; cx <= square.right; ++cx) {
            if (isThickWall(grid, cx, cy, direction) && index-- == 0) {
                return Location(cx, cy);
            }
        }
    }
    return std::nullopt;
}

std::optional<Location> MapUtils::getNearestTile(const Grid* grid, int x, int y,
                                                 std::int32_t value) {
    if (!grid) {
        return std::nullopt;
    }
    std::optional<Location> best;
    std::int64_t bestDistance = 0;
    for (int cy = 0; cy < heightOf(grid); ++cy) {
        for (int cx = 0; cx < widthOf(grid); ++cx) {
            if (at(*grid, cx, cy) != value) {
                continue;
            }
            // The larger of the two axis distances: 3 across and 1 down is 3. (x, y) may lie
            // outside the grid, and 64 bits keep the differences from overflowing.
            std::int64_t distance =
                std::max(std::abs(std::int64_t(cx) - x), std::abs(std::int64_t(cy) - y));
            // The strict comparison leaves the earlier cell in place on a tie.
            if (!best || distance < bestDistance) {
                best = Location(cx, cy);
                bestDistance = distance;
            }
        }
    }
    return best;
}

// The source function maps a target cell to the cell it is filled from, not the other way round.
template <typename Source>
void MapUtils::transform(Grid* grid, Source source) {
    if (!grid) {
        return;
    }
    const int n = widthOf(grid);
    // Each column is checked, since one of another length would make the reads below run past its
    // end.
    for (const auto& column : *grid) {
        if (int(column.size()) != n) {
            return;
        }
    }
    // Built aside, because writing in place would overwrite cells that are still to be read.
    Grid turned(std::size_t(n), std::vector<std::int32_t>(std::size_t(n), 0));
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            Location from = source(x, y, n);
            turned[std::size_t(x)][std::size_t(y)] =
                (*grid)[std::size_t(from.x)][std::size_t(from.y)];
        }
    }
    for (int x = 0; x < n; ++x) {
        std::copy(turned[std::size_t(x)].begin(), turned[std::size_t(x)].end(),
                  (*grid)[std::size_t(x)].begin());
    }
}

void MapUtils::flip(Grid* grid) {
    transform(grid, [](int x, int y, int n) { return Location(x, n - 1 - y); });
}

void MapUtils::mirror(Grid* grid) {
    transform(grid, [](int x, int y, int n) { return Location(n - 1 - x, y); });
}

// With n = 3, the north-west target (0, 0) reads (2, 0), so the north-east corner moves to the
// north-west: a counter-clockwise turn.
void MapUtils::rotateLeft(Grid* grid) {
    transform(grid, [](int x, int y, int n) { return Location(n - 1 - y, x); });
}

// With n = 3, the north-east target (2, 0) reads (0, 0), so the north-west corner moves to the
// north-east: a clockwise turn.
void MapUtils::rotateRight(Grid* grid) {
    transform(grid, [](int x, int y, int n) { return Location(y, n - 1 - x); });
}

char16_t MapUtils::characterOf(std::int32_t code) {
    switch (code) {
    case FLOOR:
        return CHR_FLOOR;
    case DOOR:
        return CHR_DOOR;
    case EXIT_UP:
        return CHR_EXIT_UP;
    case EXIT_DN:
        return CHR_EXIT_DN;
    case TRAP:
        return CHR_TRAP;
    case SIGN:
        return CHR_SIGN;
    case GATE:
        return CHR_GATE;
    case LEVER:
        return CHR_LEVER;
    case TORCH:
        return CHR_TORCH;
    case GRAVE:
        return CHR_GRAVE;
    case DECAL:
        return CHR_DECAL;
    case PILLAR:
        return CHR_PILLAR;
    case SHROOM:
        return CHR_SHROOM;
    case BOULDER:
        return CHR_BOULDER;
    case TRAINER:
        return CHR_TRAINER;
    case STORAGE:
        return CHR_STORAGE;
    case SPAWNER:
        return CHR_SPAWNER;
    // Three codes share one character, so the text alone cannot tell them apart.
    case CRUSHER:
    case CLOSER:
    case ALARMER:
        return CHR_TRIGGER;
    case CREATURE:
        return CHR_CREATURE;
    // Positive scratch values land here too and print as wall, so labelled floor needs clearFloors
    // first to show as floor.
    default:
        return CHR_WALL;
    }
}

// A size beyond the grid is cut down to it. A height of 0 gives an empty string, not an empty
// optional, and a width of 0 gives bare line ends.
std::optional<std::string> MapUtils::toString(const Grid* grid, int w, int h) {
    if (!grid) {
        return std::nullopt;
    }
    w = std::min(w, widthOf(grid));
    h = std::min(h, heightOf(grid));
    std::string text;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Every character of the table is plain ASCII.
            text += char(characterOf(at(*grid, x, y)));
        }
        text += '\n';
    }
    return text;
}

std::optional<std::string> MapUtils::toDebugString(const Grid* grid, int w, int h) {
    if (!grid) {
        return std::nullopt;
    }
    w = std::min(w, widthOf(grid));
    h = std::min(h, heightOf(grid));
    std::string text;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::int32_t v = at(*grid, x, y);
            // Numbers are neither padded nor separated: 0, 12, WALL prints as "012#", so cells
            // line up only while values have one digit.
            text += v >= 0 ? std::to_string(v) : std::string("#");
        }
        text += '\n';
    }
    return text;
}

} // namespace quarn
