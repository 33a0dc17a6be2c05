/*
 * Turns experience points into a level and a level into points by one formula, keeping both within
 * levels 1 to 20.
 */
#include "creatures/Experience.h"

#include <algorithm>

namespace quarn {

int Experience::pointsFor(int lvl) {
    const int l = std::clamp(lvl, 1, MAX_LEVEL);
    return LEVEL_STEP * l * (l - 1) / 2;
}

void Experience::setValue(int points) {
    if (points <= 0) {
        value = 0;
        level = 1;
        return;
    }
    if (points >= pointsFor(MAX_LEVEL)) {
        value = pointsFor(MAX_LEVEL);
        level = MAX_LEVEL;
        return;
    }
    value = points;
    // The search starts from the level already held, so points between the two limits can raise it
    // but not lower it: 65 points lift level 3 to 4 (from 60), while 20 points leave level 4 as it
    // is.
    while (level < MAX_LEVEL && value >= pointsFor(level + 1)) {
        ++level;
    }
}

void Experience::setLevel(int lvl) {
    level = std::clamp(lvl, 1, MAX_LEVEL);
    value = pointsFor(level);
}

std::string Experience::toString() const {
    return "level: " + std::to_string(level) + ", experience: " + std::to_string(value) + " / " +
           std::to_string(getNextLevel());
}

} // namespace quarn
