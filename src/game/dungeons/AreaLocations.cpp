// Random free cells of a level: counted in row order and drawn with one number.

#include "dungeons/Area.h"

#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "dungeons/Tile.h"
#include "util/Debugger.h"
#include "util/Random.h"

#include <algorithm>
#include <cstdlib>

namespace quarn {

// Finds cells of a level where things can stand, land or take effect, and picks one of them. The
// searches walk rows from the top and columns from the left, collect the cells that pass their
// tests, and let a drawing method turn one random number into an index of that list. Pushes and
// flights instead try up to three neighbouring cells. Nothing is cached: a result reflects the
// tiles, creatures and boss of the moment and is stale once these change. The scan order and the
// number of draws decide which cell a given random sequence yields.
bool Area::isFreeCell(int x, int y) const {
    if (!isPassable(x, y, false)) {
        return false;
    }
    const auto standing = getCreature(x, y);
    return !standing || standing->isDead();
}

std::vector<Location> Area::freeCells() const {
    // The cells the tiles and the living creatures take are marked in one pass over each list,
    // so that every cell costs the same whatever the level holds.
    const int w = getTotalWidth();
    const int h = getTotalHeight();
    // One byte per cell, addressed through cellIndex both when marking and when reading, so the
    // two passes agree on the layout.
    std::vector<char> taken(std::size_t(w) * std::size_t(h), 0);
    const auto mark = [&](int x, int y) {
        // A tile or creature standing outside the level is skipped here; its index would otherwise
        // write beyond the array.
        if (contains(x, y)) {
            taken[std::size_t(cellIndex(x, y))] = 1;
        }
    };
    for (const auto& tile : tiles) {
        if (tile) {
            mark(tile->getX(), tile->getY());
        }
    }
    for (const auto& creature : creatures) {
        if (creature && !creature->isDead()) {
            mark(creature->getX(), creature->getY());
        }
    }
    // The boss is not marked like the creatures, because it may cover more than its own position;
    // isLocatedOver is asked for the single cells instead. A dead boss takes no room.
    const bool bossStands = boss && !boss->isDead();
    std::vector<Location> cells;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!taken[std::size_t(cellIndex(x, y))] && isFloor(x, y) &&
                !(bossStands && boss->isLocatedOver(x, y))) {
                cells.emplace_back(x, y);
            }
        }
    }
    return cells;
}

// Tests cell by cell with isFreeCell instead of marking the whole level, which suits a small
// square. A negative radius gives an empty list.
std::vector<Location> Area::freeCellsAround(int x, int y, int radius) const {
    std::vector<Location> cells;
    if (radius < 0) {
        return cells;
    }
    // Cells outside the level fail every test, so only the part inside is walked.
    const Span rows = spanWithin(y, radius, getTotalHeight());
    const Span columns = spanWithin(x, radius, getTotalWidth());
    for (int cy = rows.first; cy <= rows.last; ++cy) {
        for (int cx = columns.first; cx <= columns.last; ++cx) {
            if (isFreeCell(cx, cy)) {
                cells.emplace_back(cx, cy);
            }
        }
    }
    return cells;
}

int Area::getPassableTiles() const {
    return int(freeCells().size());
}

int Area::getPassableTiles(int x, int y, int radius) const {
    return int(freeCellsAround(x, y, radius).size());
}

std::optional<Location> Area::getRandomLocation() const {
    return getRandomLocation(0, 1);
}

// Drawing with part 0 of 1 makes the whole list one slice, which is how the overload without
// arguments reaches all free cells.
std::optional<Location> Area::getRandomLocation(int part, int parts) const {
    return drawFromSlice(freeCells(), part, parts);
}

// Cuts the list into equal slices and draws from one of them. With 65 cells and 2 parts a slice is
// 32 long, so part 1 covers indexes 32 to 63 and the leftover cell 64 belongs to no slice. No cell
// is returned when parts is below 1 or exceeds the number of cells.
std::optional<Location> Area::drawFromSlice(const std::vector<Location>& cells, int part,
                                            int parts) {
    const int slice = parts >= 1 ? int(cells.size()) / parts : 0;
    // The random number is drawn before the checks, so a failed draw uses one up as well. The sum
    // is made in 64 bits because part times slice could overflow an int.
    const auto k = std::int64_t(Random::uniform() * slice) + std::int64_t(part) * slice;
    if (k < 0 || k >= std::int64_t(cells.size()) || slice == 0) {
        return std::nullopt;
    }
    return cells[std::size_t(k)];
}

// Unlike drawFromSlice, this returns before drawing when there is no candidate, so an empty square
// leaves the random sequence untouched.
std::optional<Location> Area::getRandomLocation(int x, int y, int radius) const {
    const auto cells = freeCellsAround(x, y, radius);
    if (cells.empty()) {
        return std::nullopt;
    }
    const auto k = std::size_t(Random::uniform() * double(cells.size()));
    // The clamp keeps the index inside the list should the product reach the size itself.
    return cells[std::min(k, cells.size() - 1)];
}

// Cell shapes, the cells area effects reach, and where pushed, fleeing, copied or summoned
// creatures land. Every random pick counts its candidates in row order and draws one number.

namespace {

// Gives -1, 0 or 1: for -5 the comparisons yield 0 - 1. Pushes and flights use it to cut any
// offset down to one step per axis.
int sign(int v) {
    return (v > 0) - (v < 0);
}

bool coinFalls() {
    return Random::uniform() < 0.5;
}

// An area effect never reaches further than this.
constexpr int kMaxEffectRadius = 3;
// Signs stand at least this far out around an exit.
constexpr int kMinSignRadius = 3;
constexpr int kDefaultSignRadius = 6;

} // namespace

// Looks at creatures alone; terrain and tiles are left to the caller's other tests. A corpse does
// not block the cell.
bool Area::isFreeOfCreatures(int x, int y) const {
    const auto standing = getCreature(x, y);
    return !standing || standing->isDead();
}

// The shared scan of the area searches. The test is a callable taking a column and a row; radius 0
// leaves just the centre, and a negative radius gives an empty list.
template <typename Test>
Area::Path Area::cellsInSquare(int x, int y, int radius, Test test) const {
    Path cells;
    if (radius < 0) {
        return cells;
    }
    const Span rows = spanWithin(y, radius, getTotalHeight());
    const Span columns = spanWithin(x, radius, getTotalWidth());
    for (int cy = rows.first; cy <= rows.last; ++cy) {
        for (int cx = columns.first; cx <= columns.last; ++cx) {
            if (test(cx, cy)) {
                cells.emplace_back(cx, cy);
            }
        }
    }
    return cells;
}

// The same scan over the whole level. Counting and drawing both go through it, so equal tests give
// equal lists.
template <typename Test>
Area::Path Area::cellsOfLevel(Test test) const {
    Path cells;
    for (int y = 0; y < getTotalHeight(); ++y) {
        for (int x = 0; x < getTotalWidth(); ++x) {
            if (test(x, y)) {
                cells.emplace_back(x, y);
            }
        }
    }
    return cells;
}

// Draws before it looks whether the list is empty, so an empty list still consumes one random
// number. Callers that must not consume one have to check first.
std::optional<Location> Area::drawCell(const Path& cells) {
    const auto k = std::size_t(Random::uniform() * double(cells.size()));
    if (cells.empty()) {
        return std::nullopt;
    }
    return cells[std::min(k, cells.size() - 1)];
}

// A cell where an obstacle leaves room around it: at least one walkable neighbour is needed on
// each axis. In a north-south corridor one cell wide both side neighbours fail, so the cell is
// refused.
bool Area::isNonBlocking(int x, int y) const {
    return isWalkable(x, y) && (isWalkable(x, y - 1) || isWalkable(x, y + 1)) &&
           (isWalkable(x - 1, y) || isWalkable(x + 1, y));
}

// Needs a wall on at least one side of each axis, such as west and north. Border cells are refused
// first, so all four neighbours looked at lie inside the level.
bool Area::isCornerTile(int x, int y) const {
    return x > 0 && y > 0 && x < getTotalWidth() - 1 && y < getTotalHeight() - 1 &&
           isWalkable(x, y) && (isWall(x - 1, y) || isWall(x + 1, y)) &&
           (isWall(x, y - 1) || isWall(x, y + 1));
}

// Accepts a wall cell with wall on both sides along its length, three floor cells in front and one
// more floor cell behind the middle one. For direction 0 at (5,5) that means walls at (4..6,5) and
// floor at (4..6,4) and (5,3).
bool Area::isStraightWall(int x, int y, int direction) const {
    if (direction < MapUtils::NORTH || direction >= MapUtils::DIRECTIONS || !contains(x, y)) {
        return false;
    }
    // The room lies on the side the direction names: `ahead` steps into it, `side` along the
    // wall.
    static constexpr int aheadX[] = {0, 0, 1, -1};
    // Both tables are indexed by direction: 0 goes up a row, 1 down a row, 2 one column on and 3
    // one column back. The range check above keeps the index within them.
    static constexpr int aheadY[] = {-1, 1, 0, 0};
    const int ax = aheadX[direction];
    const int ay = aheadY[direction];
    const int sx = ay != 0 ? 1 : 0;
    const int sy = ax != 0 ? 1 : 0;
    // Every cell looked at must lie inside the level.
    if (!contains(x + 2 * ax, y + 2 * ay) || !contains(x - sx, y - sy) ||
        !contains(x + sx, y + sy)) {
        return false;
    }
    return isWall(x, y) && isWall(x - sx, y - sy) && isWall(x + sx, y + sy) &&
           isFloor(x + ax - sx, y + ay - sy) && isFloor(x + ax, y + ay) &&
           isFloor(x + ax + sx, y + ay + sy) && isFloor(x + 2 * ax, y + 2 * ay);
}

// The places for new features and arrivals keep clear of a torch's light too, so that nothing is
// ever laid where a torch shines.
int Area::getNumberOfNonBlockingTiles() const {
    return int(cellsOfLevel([this](int x, int y) {
                   return isNonBlocking(x, y) && !getTileOrLight(x, y) && isFreeOfCreatures(x, y);
               }).size());
}

int Area::getNumberOfCornerTiles() const {
    return int(cellsOfLevel([this](int x, int y) {
                   return isCornerTile(x, y) && !getTileOrLight(x, y) && isFreeOfCreatures(x, y);
               }).size());
}

// Creatures are not tested, since the cell is wall. A direction out of range counts 0, because
// isStraightWall refuses it.
int Area::getNumberOfStraightWalls(int direction) const {
    return int(cellsOfLevel([this, direction](int x, int y) {
                   return isStraightWall(x, y, direction) && !getTileOrLight(x, y);
               }).size());
}

// The test must stay the same as in getNumberOfNonBlockingTiles, so that a count above zero means
// a draw can succeed.
std::optional<Location> Area::getRandomNonBlockingLocation() const {
    return drawCell(cellsOfLevel([this](int x, int y) {
        return isNonBlocking(x, y) && !getTileOrLight(x, y) && isFreeOfCreatures(x, y);
    }));
}

std::optional<Location> Area::getRandomCornerLocation() const {
    return drawCell(cellsOfLevel([this](int x, int y) {
        return isCornerTile(x, y) && !getTileOrLight(x, y) && isFreeOfCreatures(x, y);
    }));
}

std::optional<Location> Area::getRandomWallLocation(int direction) const {
    // Checked here although isStraightWall would refuse it too: returning early avoids the level
    // scan and the random number drawCell would use.
    if (direction < MapUtils::NORTH || direction >= MapUtils::DIRECTIONS) {
        return std::nullopt;
    }
    return drawCell(cellsOfLevel([this, direction](int x, int y) {
        return isStraightWall(x, y, direction) && !getTileOrLight(x, y);
    }));
}

// The side is chosen before the level is searched, so the result is empty when that side has no
// fitting wall, even if another side has one. The clamp to 3 guards against a product of 4.
std::optional<Location> Area::getRandomWallLocation() const {
    const int direction = std::min(int(Random::uniform() * MapUtils::DIRECTIONS), 3);
    return getRandomWallLocation(direction);
}

// Cells next to the centre are refused: around (10,10), (11,11) fails while (12,10) may pass. A
// radius below 2 therefore finds nothing. The differences are taken in 64 bits so they cannot
// overflow.
std::optional<Location> Area::getRandomLocationWithin(int x, int y, int radius) const {
    const Path cells = cellsInSquare(x, y, std::max(radius, 1), [&](int cx, int cy) {
        const bool farEnough =
            std::abs(std::int64_t(cx) - x) >= 2 || std::abs(std::int64_t(cy) - y) >= 2;
        return farEnough && isNonBlocking(cx, cy) && !getTileOrLight(cx, cy) &&
               !getTopItem(cx, cy) && isFreeOfCreatures(cx, cy) && lineOfSight(x, y, cx, cy, 1);
    });
    // Checking first spares the random number that drawCell would use on an empty list.
    return cells.empty() ? std::nullopt : drawCell(cells);
}

std::optional<Location> Area::getRandomLocationWithin(const Location& centre, int radius) const {
    return getRandomLocationWithin(centre.x, centre.y, radius);
}

// Searches around the chosen exit and returns nothing when the level lacks it. The overloads
// without the flag look around the way up.
std::optional<Location> Area::getRandomSignLocation(int radius, bool down) const {
    const std::optional<Location> exit = down ? getEntranceDown() : getEntranceUp();
    if (!exit) {
        return std::nullopt;
    }
    return getRandomLocationWithin(*exit, std::max(radius, kMinSignRadius));
}

std::optional<Location> Area::getRandomSignLocation(int radius) const {
    return getRandomSignLocation(radius, false);
}

std::optional<Location> Area::getRandomSignLocation() const {
    return getRandomSignLocation(kDefaultSignRadius, false);
}

// Cells within an area effect, with the radius cut to 3. From radius 2 on the four corners of the
// square drop out, so radius 2 reaches at most 21 of 25 cells, while radius 1 keeps all 9. With
// free set, cells under living creatures are left out.
Area::Path Area::getLocationsWithinRadius(int x, int y, int radius, bool free) const {
    if (!contains(x, y) || radius < 1) {
        return {};
    }
    radius = std::min(radius, kMaxEffectRadius);
    // An effect centred on rock is not stopped by that cell itself.
    const int tolerance = isWall(x, y) ? 2 : 1;
    return cellsInSquare(x, y, radius, [&](int cx, int cy) {
        const bool corner = std::abs(cx - x) == radius && std::abs(cy - y) == radius;
        if (radius > 1 && corner) {
            return false;
        }
        return isWalkable(cx, cy) && (!free || isFreeOfCreatures(cx, cy)) &&
               (lineOfSight(x, y, cx, cy, 1) || (tolerance == 2 && lineOfSight(x, y, cx, cy, 2)));
    });
}

Area::Path Area::getLocationsWithinRadius(int x, int y, int radius) const {
    return getLocationsWithinRadius(x, y, radius, false);
}

// Tries the cell straight ahead of the push, then, for a diagonal push, its two parts. Pushed by
// (1,1) from (4,4) these are (5,5), then (5,4) and (4,5). A straight push has no alternative.
std::optional<Location> Area::getKnockBackLocation(int x, int y, int dx, int dy) const {
    if (dx == 0 && dy == 0) {
        return std::nullopt;
    }
    dx = sign(dx);
    dy = sign(dy);
    auto open = [this](const Location& c) {
        return isWalkable(c.x, c.y) && isFreeOfCreatures(c.x, c.y);
    };
    const Location behind(x + dx, y + dy);
    if (open(behind)) {
        return behind;
    }
    if (dx == 0 || dy == 0) {
        return std::nullopt;
    }
    // The coin is drawn before the sides are tested, so a blocked diagonal push uses one random
    // number whatever is open.
    const bool coin = coinFalls();
    const Location a(x + dx, y);
    const Location b(x, y + dy);
    if (open(a)) {
        return coin || !open(b) ? a : b;
    }
    return open(b) ? std::optional<Location>(b) : std::nullopt;
}

// Like the knock back, but a straight flight also has alternatives: heading east from (4,4) it
// tries (5,4), then the diagonals (5,3) and (5,5). With traps set, a visible trap does not close a
// cell.
std::optional<Location> Area::getRunAwayLocation(int x, int y, int dx, int dy, bool traps) const {
    if (dx == 0 && dy == 0) {
        return std::nullopt;
    }
    dx = sign(dx);
    dy = sign(dy);
    auto safe = [this](const Location& c) {
        return isWalkable(c.x, c.y) && isFreeOfCreatures(c.x, c.y) && !isVisibleTrapTile(c.x, c.y);
    };
    auto open = [&](const Location& c) {
        return traps ? isWalkable(c.x, c.y) && isFreeOfCreatures(c.x, c.y) : safe(c);
    };
    const Location ahead(x + dx, y + dy);
    if (open(ahead)) {
        return ahead;
    }
    Location a(x + dx, y);
    Location b(x, y + dy);
    if (dy == 0) {
        a = Location(x + dx, y - 1);
        b = Location(x + dx, y + 1);
    } else if (dx == 0) {
        a = Location(x - 1, y + dy);
        b = Location(x + 1, y + dy);
    }
    const bool coin = coinFalls();
    if (open(a)) {
        // The other side is taken only when it holds no visible trap, whatever the flag says.
        return coin || !safe(b) ? a : b;
    }
    return open(b) ? std::optional<Location>(b) : std::nullopt;
}

std::optional<Location> Area::getRunAwayLocation(int x, int y, int dx, int dy) const {
    return getRunAwayLocation(x, y, dx, dy, true);
}

// Sight in either direction is enough, as the line is tried from both ends. The cell must also be
// lit.
bool Area::isAppearanceCell(int x, int y, int cx, int cy) const {
    return isWalkable(cx, cy) && isLit(cx, cy) && isFreeOfCreatures(cx, cy) &&
           (lineOfSight(x, y, cx, cy, 1) || lineOfSight(cx, cy, x, y, 1));
}

// Widens the square until it holds a candidate, so the nearest ring wins. A limit of 3 tries radii
// 0, 1 and 2, starting with the centre cell itself. Rescanning inner cells adds nothing, because
// they have already failed.
std::optional<Location> Area::getMirrorImageLocation(int x, int y, int limit) const {
    for (int r = 0; r < limit; ++r) {
        const Path cells =
            cellsInSquare(x, y, r, [&](int cx, int cy) { return isAppearanceCell(x, y, cx, cy); });
        if (!cells.empty()) {
            return drawCell(cells);
        }
    }
    return std::nullopt;
}

std::optional<Location> Area::getSummonDaemonLocation(int x, int y, int limit) const {
    return getMirrorImageLocation(x, y, limit);
}

// Uses no random number: it compares candidates by their distance from (fx, fy), one axis at a
// time.
std::optional<Location> Area::getPlaneShiftLocation(int x, int y, int fx, int fy,
                                                    int radius) const {
    const Path cells =
        cellsInSquare(x, y, radius, [&](int cx, int cy) { return isAppearanceCell(x, y, cx, cy); });
    std::string list;
    for (const Location& cell : cells) {
        list += (list.empty() ? "" : ", ") + cell.toString();
    }
    Debugger::println("Plane shift locations (" + std::to_string(x) + ", " + std::to_string(y) +
                          ", " + std::to_string(fx) + ", " + std::to_string(fy) + ", " +
                          std::to_string(radius) + ") = [" + list + "]",
                      Debugger::DEBUG);
    if (cells.empty()) {
        return std::nullopt;
    }
    // A later cell wins as soon as either of its distances beats the choice's.
    Location choice = cells.front();
    auto columnDistance = [fx](const Location& c) { return std::abs(std::int64_t(fx) - c.x); };
    auto rowDistance = [fy](const Location& c) { return std::abs(std::int64_t(fy) - c.y); };
    // The outcome depends on the scan order. With (fx, fy) at (0,0), cell (3,1) is chosen first,
    // then (1,2) replaces it because 2 rows beat 1, although its column is nearer.
    for (const Location& cell : cells) {
        if (columnDistance(cell) > columnDistance(choice) ||
            rowDistance(cell) > rowDistance(choice)) {
            choice = cell;
        }
    }
    Debugger::println("Plane shift location = " + choice.toString(), Debugger::DEBUG);
    return choice;
}

} // namespace quarn
