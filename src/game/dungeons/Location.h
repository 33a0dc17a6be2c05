#pragma once

#include <cstdint>
#include <string>

namespace quarn {

// One map cell: column x (0 at the west edge, growing east) and row y (0 at the north edge,
// growing south). A location a query returns is the caller's own copy.
struct Location {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Location() = default;
    constexpr Location(std::int32_t column, std::int32_t row) : x(column), y(row) {}

    bool operator==(const Location&) const = default;

    // "Location [x, y]".
    std::string toString() const {
        return "Location [" + std::to_string(x) + ", " + std::to_string(y) + "]";
    }
};

} // namespace quarn
