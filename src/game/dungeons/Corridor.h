#pragma once

#include "dungeons/Location.h"

#include <cstdint>
#include <string>

namespace quarn {

// The straight link between two cells of a code grid, as the cave merging finds it: from a cell
// of the area already joined (entry) to the nearest cell of a cave not yet joined (exit).
class Corridor {
public:
    Corridor(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
        : entry(x1, y1), exit(x2, y2) {}

    // The straight-line distance between the two cells.
    double getDistance() const;
    // "Corridor [entry=Location [x, y], exit=Location [x, y]]".
    std::string toString() const;

    Location entry;
    Location exit;
};

} // namespace quarn
