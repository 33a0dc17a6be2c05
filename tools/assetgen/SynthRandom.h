#pragma once

#include <cstdint>

namespace quarn {

// A small seeded random source for the generators, so every build writes the same files.
class SynthRandom {
public:
    explicit SynthRandom(std::uint64_t seed);
    // A uniform double in [0, 1).
    double next();
    // A uniform double in [low, high).
    double range(double low, double high) { return low + (high - low) * next(); }

private:
    std::uint64_t state_[4];
};

} // namespace quarn
