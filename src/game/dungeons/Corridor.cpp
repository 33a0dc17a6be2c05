/*
 * Computes the length and the text form of a link between two cells.
 */
#include "dungeons/Corridor.h"

#include <cmath>

namespace quarn {

double Corridor::getDistance() const {
    // Converting before subtracting avoids integer overflow for far-apart coordinates; offsets of
    // 3 and 4 give a distance of 5.
    const double dx = double(entry.x) - double(exit.x);
    const double dy = double(entry.y) - double(exit.y);
    return std::sqrt(dx * dx + dy * dy);
}

std::string Corridor::toString() const {
    return "Corridor [entry=" + entry.toString() + ", exit=" + exit.toString() + "]";
}

} // namespace quarn
