#pragma once

// Code grids for the generator tests: built from pictures in the text form's characters, drawn
// back as pictures, and checked against what every finished grid guarantees.

#include "dungeons/MapUtils.h"
#include "util/Random.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

using Grid = MapUtils::Grid;

// One row per string in the text form's characters ("_" is an alarm tripwire, "C" a closing
// and "Q" a crushing one); digits 1 to 9 stand for their value.
Grid gridFromPicture(const std::vector<std::string>& rows);
Grid solidGrid(int w, int h, std::int32_t value);
// The text form, one line per row.
std::string pictureOf(const Grid& grid);
int countCells(const Grid& grid, std::int32_t code);
std::vector<Location> cellsHolding(const Grid& grid, std::int32_t code);
// Rock for the guarantees: WALL and the torches hung on it.
bool isRock(std::int32_t code);
// What every finished grid guarantees: no positive value, only WALL and TORCH on the outer
// ring, and every other cell in one 4-connected area. Empty when all hold.
std::vector<std::string> finishedGridFaults(const Grid& grid);
// The four orthogonal neighbours of a cell that hold WALL.
int wallNeighbours(const Grid& grid, int x, int y);

// Answers every uniform draw by its index (0, 1, ...) for its lifetime, then gives the seeded
// source back; counts the draws taken.
class PatternSource {
public:
    explicit PatternSource(std::function<double(int)> pattern);
    ~PatternSource();
    PatternSource(const PatternSource&) = delete;
    PatternSource& operator=(const PatternSource&) = delete;
    int drawn() const;

private:
    class Source;
    std::shared_ptr<Source> source_;
};

} // namespace quarn::test
