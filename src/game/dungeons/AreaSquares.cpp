// Looks at a square of cells at once: one walk over the tiles and the creatures for all of them.

#include "dungeons/Area.h"

#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "dungeons/Tile.h"

namespace quarn {

std::vector<Area::CellContents> Area::getSquareContents(int x0, int y0, int x1, int y1) const {
    if (x1 < x0 || y1 < y0) {
        return {};
    }
    const auto columns = std::size_t(std::int64_t(x1) - x0 + 1);
    const auto rows = std::size_t(std::int64_t(y1) - y0 + 1);
    std::vector<CellContents> cells(columns * rows);
    const auto cellAt = [&](int x, int y) -> CellContents* {
        if (x < x0 || x > x1 || y < y0 || y > y1) {
            return nullptr;
        }
        return &cells[std::size_t(y - y0) * columns + std::size_t(x - x0)];
    };
    // Newest first, as the single-cell lookups walk: the first found on a cell is its top one.
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        auto* cell = *it ? cellAt((*it)->getX(), (*it)->getY()) : nullptr;
        if (cell && !cell->tile) {
            cell->tile = *it;
        }
    }
    for (auto it = creatures.rbegin(); it != creatures.rend(); ++it) {
        auto* cell = *it && !(*it)->isDead() ? cellAt((*it)->getX(), (*it)->getY()) : nullptr;
        if (cell && !cell->creature) {
            cell->creature = *it;
        }
    }
    if (boss && !boss->isDead()) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (boss->isLocatedOver(x, y)) {
                    cellAt(x, y)->creature = boss;
                }
            }
        }
    }
    return cells;
}

} // namespace quarn
