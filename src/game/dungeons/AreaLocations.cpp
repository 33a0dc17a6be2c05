// Random free cells of a level: counted in row order and drawn with one number.

#include "dungeons/Area.h"

#include "creatures/Creature.h"
#include "util/Random.h"

#include <algorithm>

namespace quarn {

bool Area::isFreeCell(int x, int y) const {
    if (!isPassable(x, y, false)) {
        return false;
    }
    const auto standing = getCreature(x, y);
    return !standing || standing->isDead();
}

std::vector<Location> Area::freeCells() const {
    std::vector<Location> cells;
    for (int y = 0; y < getTotalHeight(); ++y) {
        for (int x = 0; x < getTotalWidth(); ++x) {
            if (!getTile(x, y) && isFreeCell(x, y)) {
                cells.emplace_back(x, y);
            }
        }
    }
    return cells;
}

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

std::optional<Location> Area::getRandomLocation(int part, int parts) const {
    const auto cells = freeCells();
    const int slice = parts >= 1 ? int(cells.size()) / parts : 0;
    const auto k = std::int64_t(Random::uniform() * slice) + std::int64_t(part) * slice;
    if (k < 0 || k >= std::int64_t(cells.size()) || slice == 0) {
        return std::nullopt;
    }
    return cells[std::size_t(k)];
}

std::optional<Location> Area::getRandomLocation(int x, int y, int radius) const {
    const auto cells = freeCellsAround(x, y, radius);
    if (cells.empty()) {
        return std::nullopt;
    }
    const auto k = std::size_t(Random::uniform() * double(cells.size()));
    return cells[std::min(k, cells.size() - 1)];
}

} // namespace quarn
