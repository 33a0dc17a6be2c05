#pragma once

namespace quarn {

// The bands of a hunger or thirst meter: values 0 to 2519 in seven levels of 360, and "dying"
// outside them (the meter is not clamped).
class MeterBands {
public:
    MeterBands() = delete;

    static constexpr int MIN_VALUE = 0;
    static constexpr int MAX_VALUE = 2519;
    static constexpr int LEVEL_RANGE = 360;
    static constexpr int MIN_LEVEL = 0;
    static constexpr int MAX_LEVEL = 6;
    // The level of every value outside the meter.
    static constexpr int DYING = 7;
    static constexpr int LEVELS = 8;

    // True when the value lies in the level's band (lower bound included, upper excluded).
    static bool isInLevel(int value, int level) {
        return level >= MIN_LEVEL && level <= MAX_LEVEL && value >= level * LEVEL_RANGE &&
               value < (level + 1) * LEVEL_RANGE;
    }
    static bool isOutside(int value) { return value < MIN_VALUE || value > MAX_VALUE; }
};

} // namespace quarn
