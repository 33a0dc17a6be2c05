// The level-content block of MapUtils: links between caves, corridors, the ways up and down and
// the features the generators sprinkle over their grids.

#include "dungeons/MapUtils.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "util/Random.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace quarn {

namespace {

struct Step {
    int dx;
    int dy;
};

// floor(r * count) for one uniform draw r, never past the last index.
int drawIndex(int count) {
    const int index = int(Random::uniform() * count);
    return std::clamp(index, 0, std::max(count - 1, 0));
}

// The hero must have reached this level before a corridor may take a gate.
constexpr int kGateLevel = 5;

} // namespace

bool MapUtils::isInside(const Grid& grid, int x, int y) {
    return x >= 0 && y >= 0 && x < widthOf(&grid) && y < heightOf(&grid);
}

void MapUtils::setCell(Grid& grid, int x, int y, std::int32_t value) {
    if (isInside(grid, x, y)) {
        grid[std::size_t(x)][std::size_t(y)] = value;
    }
}

std::optional<Location> MapUtils::findNthValue(const Grid& grid, std::int32_t value, int index) {
    if (index < 0) {
        return std::nullopt;
    }
    for (int y = 0; y < heightOf(&grid); ++y) {
        for (int x = 0; x < widthOf(&grid); ++x) {
            if (grid[std::size_t(x)][std::size_t(y)] == value && index-- == 0) {
                return Location(x, y);
            }
        }
    }
    return std::nullopt;
}

std::optional<Corridor> MapUtils::findShortestCorridor(const Grid* grid, std::int32_t from) {
    return findShortestCorridor(grid, from, -1);
}

std::optional<Corridor> MapUtils::findShortestCorridor(const Grid* grid, std::int32_t from,
                                                       std::int32_t to) {
    if (!grid) {
        return std::nullopt;
    }
    // Every pair is tried; the two lists keep scan order, so the first shortest pair wins.
    std::vector<Location> sources;
    std::vector<Location> targets;
    for (int y = 0; y < heightOf(grid); ++y) {
        for (int x = 0; x < widthOf(grid); ++x) {
            const std::int32_t v = (*grid)[std::size_t(x)][std::size_t(y)];
            if (v == from) {
                sources.emplace_back(x, y);
            }
            if (to != -1 ? v == to : (v >= 0 && v != from)) {
                targets.emplace_back(x, y);
            }
        }
    }
    std::optional<Corridor> best;
    std::int64_t bestSquare = 0;
    for (const Location& a : sources) {
        for (const Location& b : targets) {
            const std::int64_t dx = std::int64_t(a.x) - b.x;
            const std::int64_t dy = std::int64_t(a.y) - b.y;
            const std::int64_t square = dx * dx + dy * dy;
            if (!best || square < bestSquare) {
                best = Corridor(a.x, a.y, b.x, b.y);
                bestSquare = square;
            }
        }
    }
    return best;
}

void MapUtils::carveCorridor(Grid* grid, const Corridor& corridor) {
    carveCorridor(grid, corridor.entry.x, corridor.entry.y, corridor.exit.x, corridor.exit.y);
}

void MapUtils::carveLine(Grid& grid, Location from, Location to) {
    for (int x = std::min(from.x, to.x); x <= std::max(from.x, to.x); ++x) {
        for (int y = std::min(from.y, to.y); y <= std::max(from.y, to.y); ++y) {
            setCell(grid, x, y, FLOOR);
        }
    }
}

void MapUtils::carveRuns(Grid& grid, Location first, Location second, bool alongColumn,
                         bool doors) {
    // Along a row the runs go east from the west end and west from the east end; along a
    // column south from the north end and north from the south end.
    const Step forward = alongColumn ? Step{0, 1} : Step{1, 0};
    const Step side{forward.dy, forward.dx};
    const int half =
        alongColumn ? std::abs(first.y - second.y) / 2 : std::abs(first.x - second.x) / 2;
    auto run = [&](Location start, int sign) {
        bool doorPlaced = !doors;
        for (int i = 0; i <= half; ++i) {
            const int x = start.x + sign * i * forward.dx;
            const int y = start.y + sign * i * forward.dy;
            setCell(grid, x, y, FLOOR);
            if (!doorPlaced && isWallAt(grid, x + side.dx, y + side.dy) &&
                isWallAt(grid, x - side.dx, y - side.dy)) {
                setCell(grid, x, y, DOOR);
                doorPlaced = true;
            }
        }
    };
    run(first, 1);
    run(second, -1);
}

bool MapUtils::heroMayMeetGate() {
    const auto& hero = Singletons::player;
    return hero && hero->getLevel() >= kGateLevel;
}

void MapUtils::placeGate(Grid& grid, int column, int row) {
    if (column <= 0 || column >= widthOf(&grid) - 2 || row < 0 || row >= heightOf(&grid) - 1 ||
        !isWallAt(grid, column - 1, row) || !isWallAt(grid, column + 1, row)) {
        return;
    }
    setCell(grid, column, row, GATE);
    if (auto lever = getRandomNonBlockingLocation(&grid)) {
        setCell(grid, lever->x, lever->y, LEVER);
    }
}

void MapUtils::carveCorridor(Grid* grid, int x1, int y1, int x2, int y2) {
    if (!grid) {
        return;
    }
    Grid& g = *grid;
    const int dx = std::abs(x1 - x2);
    const int dy = std::abs(y1 - y2);
    const Location west = x1 <= x2 ? Location(x1, y1) : Location(x2, y2);
    const Location east = x1 <= x2 ? Location(x2, y2) : Location(x1, y1);
    const Location north = y1 <= y2 ? Location(x1, y1) : Location(x2, y2);
    const Location south = y1 <= y2 ? Location(x2, y2) : Location(x1, y1);
    if (dx > dy && dx > 3) {
        carveRuns(g, west, east, false, true);
        if (west.y != east.y) {
            const int column = west.x + dx / 2;
            carveLine(g, Location(column, west.y), Location(column, east.y));
        }
        return;
    }
    if (dy > dx && dy > 3) {
        carveRuns(g, north, south, true, true);
        if (north.x != south.x) {
            const int row = north.y + dy / 2;
            carveLine(g, Location(north.x, row), Location(south.x, row));
        }
        return;
    }
    // Short or diagonal: no doors, and now and then a gate across the join.
    const bool gateWanted =
        Random::uniform() < 0.5 && countValues(grid, GATE) == 0 && heroMayMeetGate();
    if (x1 != x2) {
        carveRuns(g, west, east, false, false);
    }
    if (y1 == y2) {
        return;
    }
    const int column = x1 == x2 ? x1 : west.x + dx / 2;
    carveLine(g, Location(column, north.y), Location(column, south.y));
    if (gateWanted) {
        placeGate(g, column, north.y + (south.y - north.y) / 2);
    }
}

int MapUtils::addEntrances(Grid* grid, int count, int exits) {
    if (!grid) {
        return -1;
    }
    if (exits < 1) {
        return count;
    }
    int floors = getNumberOfFloorTiles(grid);
    if (floors == 0) {
        const int k = int(Random::uniform() * count);
        if (auto cell = findNthValue(*grid, FLOOR, k)) {
            setCell(*grid, cell->x, cell->y, EXIT_UP);
            return count - 1;
        }
        return count;
    }
    // The way up in the first or the last quarter of the floor tiles, the way down in the other.
    auto quarterIndex = [](int tiles, int side) {
        return drawIndex(tiles / 4) + (side == 1 ? 3 * tiles / 4 : 0);
    };
    const int side = drawIndex(2);
    if (setFloorTileTo(grid, quarterIndex(floors, side), EXIT_UP)) {
        --count;
    }
    if (exits != 2) {
        return count;
    }
    floors = getNumberOfFloorTiles(grid);
    if (floors > 0 && setFloorTileTo(grid, quarterIndex(floors, (side + 1) % 2), EXIT_DN)) {
        --count;
    }
    return count;
}

int MapUtils::placeOnFloorByIndex(Grid* grid, int count, int divisor, bool triggers) {
    if (!grid) {
        return -1;
    }
    if (divisor < 1) {
        return count;
    }
    const int features = count / divisor;
    // A closing tripwire only where the map reader finds a gate to aim it at.
    const bool gate = triggers && countValues(grid, GATE) > 0;
    for (int i = 0; i < features; ++i) {
        auto cell = findNthValue(*grid, FLOOR, int(Random::uniform() * count));
        if (!cell) {
            continue;
        }
        std::int32_t code = TRAP;
        if (triggers) {
            const double t = Random::uniform();
            code = t < 0.1 ? CRUSHER : (gate && t < 0.2 ? CLOSER : ALARMER);
        }
        setCell(*grid, cell->x, cell->y, code);
        --count;
    }
    return count;
}

int MapUtils::addTraps(Grid* grid, int count, int divisor) {
    return placeOnFloorByIndex(grid, count, divisor, false);
}

int MapUtils::addTriggers(Grid* grid, int count, int divisor) {
    return placeOnFloorByIndex(grid, count, divisor, true);
}

namespace {

int picksOf(int count, int divisor) {
    return divisor < 1 ? 0 : count / divisor;
}

// The members of a cell class in scan order, kept up to date while features are placed: a
// cell's class depends only on cells at most two columns and rows away, so after a change only
// that square is tested again. Picking from it gives what a fresh count and scan would give,
// with the same single draw, without scanning the whole grid for every feature.
class Candidates {
public:
    using Test = std::function<bool(int, int)>;

    // Every member holds `code` itself, which settles most cells at a glance.
    Candidates(const MapUtils::Grid& grid, std::int32_t code, Test test)
        : width(int(grid.size())), height(grid.empty() ? 0 : int(grid.front().size())),
          member(std::move(test)) {
        for (int x = 0; x < width; ++x) {
            const auto& column = grid[std::size_t(x)];
            for (int y = 0; y < height; ++y) {
                if (column[std::size_t(y)] == code && member(x, y)) {
                    cells.push_back(key(x, y));
                }
            }
        }
        std::sort(cells.begin(), cells.end());
    }

    int size() const { return int(cells.size()); }

    std::optional<Location> pick() const {
        const int index = drawIndex(size());
        if (cells.empty()) {
            return std::nullopt;
        }
        const int k = cells[std::size_t(index)];
        return Location(k % width, k / width);
    }

    void changedAt(int x, int y) {
        const int left = std::max(x - kReach, 0);
        const int right = std::min(x + kReach, width - 1);
        const int top = std::max(y - kReach, 0);
        const int bottom = std::min(y + kReach, height - 1);
        std::erase_if(cells, [&](int k) {
            const int cx = k % width;
            const int cy = k / width;
            return cx >= left && cx <= right && cy >= top && cy <= bottom;
        });
        for (int cy = top; cy <= bottom; ++cy) {
            for (int cx = left; cx <= right; ++cx) {
                if (member(cx, cy)) {
                    const int k = key(cx, cy);
                    cells.insert(std::lower_bound(cells.begin(), cells.end(), k), k);
                }
            }
        }
    }

private:
    static constexpr int kReach = 2;

    int key(int x, int y) const { return y * width + x; }

    int width;
    int height;
    Test member;
    // Scan-order keys, ascending.
    std::vector<int> cells;
};

} // namespace

int MapUtils::placeByClass(Grid* grid, int count, int picks, std::int32_t code,
                           std::int32_t memberCode, const std::function<bool(int, int)>& member,
                           bool picksFromClass, int picksDivisor) {
    if (!picksFromClass && picks <= 0) {
        return count;
    }
    Candidates candidates(*grid, memberCode, member);
    if (picksFromClass) {
        picks = candidates.size() / picksDivisor;
    }
    for (int i = 0; i < picks; ++i) {
        if (auto cell = candidates.pick()) {
            setCell(*grid, cell->x, cell->y, code);
            candidates.changedAt(cell->x, cell->y);
            --count;
        }
    }
    return count;
}

int MapUtils::placeOnNonBlocking(Grid* grid, int count, int divisor, std::int32_t code) {
    if (!grid) {
        return -1;
    }
    return placeByClass(
        grid, count, picksOf(count, divisor), code, FLOOR,
        [grid](int x, int y) { return isNonBlocking(grid, x, y); }, false, 1);
}

int MapUtils::addGraves(Grid* grid, int count, int divisor) {
    return placeOnNonBlocking(grid, count, divisor, GRAVE);
}

int MapUtils::addBoulders(Grid* grid, int count, int divisor) {
    return placeOnNonBlocking(grid, count, divisor, BOULDER);
}

int MapUtils::addTrainers(Grid* grid, int count, int divisor) {
    return placeOnNonBlocking(grid, count, divisor, TRAINER);
}

int MapUtils::addStorages(Grid* grid, int count, int divisor) {
    return placeOnNonBlocking(grid, count, divisor, STORAGE);
}

int MapUtils::addShrooms(Grid* grid, int count) {
    if (!grid) {
        return -1;
    }
    // A quarter of the corner tiles, counted once at the start.
    return placeByClass(
        grid, count, 0, SHROOM, FLOOR, [grid](int x, int y) { return isCornerTile(grid, x, y); },
        true, 4);
}

int MapUtils::addTorches(Grid* grid, int count) {
    if (!grid) {
        return -1;
    }
    // A third of the straight walls of each facing, counted when that facing's turn comes.
    for (int direction : {NORTH, SOUTH, EAST, WEST}) {
        count = placeByClass(
            grid, count, 0, TORCH, WALL,
            [grid, direction](int x, int y) { return isStraightWall(grid, x, y, direction); }, true,
            3);
    }
    return count;
}

} // namespace quarn
