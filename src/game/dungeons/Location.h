#pragma once

namespace quarn {

// One map cell: column x and row y.
struct Location {
    int x = 0;
    int y = 0;

    Location() = default;
    Location(int column, int row) : x(column), y(row) {}

    bool operator==(const Location&) const = default;
};

} // namespace quarn
