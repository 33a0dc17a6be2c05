/*
 * Converts between rows of characters and integer grids, inspects such grids, and swaps the random
 * source during a test. A grid is indexed column first, as grid[x][y], while a picture is a list
 * of rows, so the loops here exchange the two on the way. The pattern source changes global state:
 * it installs itself in Random when built and clears that setting when destroyed.
 */
#include "GridFixtures.h"

#include <map>
#include <optional>

namespace quarn::test {

namespace {

const std::map<char, std::int32_t>& codesByCharacter() {
    static const std::map<char, std::int32_t> codes = {
        {'#', MapUtils::WALL},     {'.', MapUtils::FLOOR},   {'+', MapUtils::DOOR},
        {'<', MapUtils::EXIT_UP},  {'>', MapUtils::EXIT_DN}, {'^', MapUtils::TRAP},
        {'=', MapUtils::SIGN},     {':', MapUtils::GATE},    {'%', MapUtils::LEVER},
        {'*', MapUtils::TORCH},    {'-', MapUtils::GRAVE},   {'X', MapUtils::DECAL},
        {'|', MapUtils::PILLAR},   {',', MapUtils::SHROOM},  {'O', MapUtils::BOULDER},
        {'!', MapUtils::TRAINER},  {'?', MapUtils::STORAGE}, {'Z', MapUtils::SPAWNER},
        {'Q', MapUtils::CRUSHER},  {'C', MapUtils::CLOSER},  {'_', MapUtils::ALARMER},
        {'@', MapUtils::CREATURE},
    };
    return codes;
}

} // namespace

// The first row sets the width, so there must be at least one row and none may be longer than the
// first. Cells start as WALL, which is what a shorter row leaves at its right end and what an
// unlisted character, '0' included, leaves in its place.
Grid gridFromPicture(const std::vector<std::string>& rows) {
    Grid grid(rows.front().size(), std::vector<std::int32_t>(rows.size(), MapUtils::WALL));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            if (c >= '1' && c <= '9') {
                grid[x][y] = c - '0';
            } else if (auto found = codesByCharacter().find(c); found != codesByCharacter().end()) {
                grid[x][y] = found->second;
            }
        }
    }
    return grid;
}

Grid solidGrid(int w, int h, std::int32_t value) {
    return Grid(std::size_t(w), std::vector<std::int32_t>(std::size_t(h), value));
}

std::string pictureOf(const Grid& grid) {
    return MapUtils::toString(&grid, int(grid.size()), int(grid.front().size())).value_or("");
}

int countCells(const Grid& grid, std::int32_t code) {
    return MapUtils::countValues(&grid, code);
}

// Scans row by row from the top, so an expected list must follow that order: (5, 1) comes before
// (2, 3).
std::vector<Location> cellsHolding(const Grid& grid, std::int32_t code) {
    std::vector<Location> cells;
    for (std::size_t y = 0; y < grid.front().size(); ++y) {
        for (std::size_t x = 0; x < grid.size(); ++x) {
            if (grid[x][y] == code) {
                cells.emplace_back(int(x), int(y));
            }
        }
    }
    return cells;
}

bool isRock(std::int32_t code) {
    return code == MapUtils::WALL || code == MapUtils::TORCH;
}

// A neighbour outside the grid does not count, so a corner cell of an all-WALL grid gives 2.
int wallNeighbours(const Grid& grid, int x, int y) {
    auto wall = [&](int cx, int cy) {
        return cx >= 0 && cy >= 0 && std::size_t(cx) < grid.size() &&
               std::size_t(cy) < grid[0].size() &&
               grid[std::size_t(cx)][std::size_t(cy)] == MapUtils::WALL;
    };
    return int(wall(x - 1, y)) + int(wall(x + 1, y)) + int(wall(x, y - 1)) + int(wall(x, y + 1));
}

// One sweep reports bad cells and counts the open ones; a flood fill from the first open cell then
// shows whether that count can be reached. The grid needs at least one column.
std::vector<std::string> finishedGridFaults(const Grid& grid) {
    std::vector<std::string> faults;
    const int w = int(grid.size());
    const int h = int(grid.front().size());
    int open = 0;
    std::optional<Location> start;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const std::int32_t v = grid[std::size_t(x)][std::size_t(y)];
            if (v > 0) {
                faults.push_back("positive value " + std::to_string(v) + " at " +
                                 Location(x, y).toString());
            }
            const bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (ring && !isRock(v)) {
                faults.push_back("outer ring holds " + std::to_string(v) + " at " +
                                 Location(x, y).toString());
            }
            if (!isRock(v)) {
                ++open;
                if (!start) {
                    start = Location(x, y);
                }
            }
        }
    }
    // The fill needs a cell to start from, so an all-rock grid ends here with the faults found so
    // far.
    if (!start) {
        faults.emplace_back("no open cell");
        return faults;
    }
    // The open cells joined to the first one, four ways.
    std::vector<std::vector<bool>> seen(std::size_t(w), std::vector<bool>(std::size_t(h), false));
    std::vector<Location> stack{*start};
    seen[std::size_t(start->x)][std::size_t(start->y)] = true;
    int reached = 0;
    while (!stack.empty()) {
        const Location c = stack.back();
        stack.pop_back();
        ++reached;
        for (const Location& n : {Location(c.x - 1, c.y), Location(c.x + 1, c.y),
                                  Location(c.x, c.y - 1), Location(c.x, c.y + 1)}) {
            if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h ||
                seen[std::size_t(n.x)][std::size_t(n.y)] ||
                isRock(grid[std::size_t(n.x)][std::size_t(n.y)])) {
                continue;
            }
            // Marked when pushed, not when popped. Otherwise a cell beside two open cells could be
            // stacked twice and counted twice in reached.
            seen[std::size_t(n.x)][std::size_t(n.y)] = true;
            stack.push_back(n);
        }
    }
    // With 40 open cells and 37 reached, the fault reports 3.
    if (reached != open) {
        faults.push_back(std::to_string(open - reached) + " open cells apart from the rest");
    }
    return faults;
}

class PatternSource::Source : public Random::Source {
public:
    explicit Source(std::function<double(int)> p) : pattern(std::move(p)) {}
    // The index is passed before it is raised, so the first draw gets 0 and count equals the draws
    // taken.
    double next() override { return pattern(count++); }
    std::function<double(int)> pattern;
    int count = 0;
};

PatternSource::PatternSource(std::function<double(int)> pattern)
    : source_(std::make_shared<Source>(std::move(pattern))) {
    Random::setSource(source_);
}

PatternSource::~PatternSource() {
    // This does not put back an earlier pattern, so the lifetimes of two of these objects must not
    // overlap.
    Random::setSource(nullptr);
}

int PatternSource::drawn() const {
    return source_->count;
}

} // namespace quarn::test
