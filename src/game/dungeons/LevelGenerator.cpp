/*
 * Makes the all-wall grid that carving starts from and renders a finished grid as text.
 */
#include "dungeons/LevelGenerator.h"

namespace quarn {

std::string LevelGenerator::toString() const {
    return MapUtils::toString(&array, width, height).value_or(std::string());
}

MapUtils::Grid LevelGenerator::solidRock(int w, int h) {
    // A negative size counts as 0, giving an empty grid.
    return MapUtils::Grid(std::size_t(std::max(w, 0)),
                          std::vector<std::int32_t>(std::size_t(std::max(h, 0)), MapUtils::WALL));
}

} // namespace quarn
