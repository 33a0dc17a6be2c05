#pragma once

#include <cstdint>
#include <memory>

namespace quarn {

// The program's one uniform random source: xoshiro256** seeded through SplitMix64, so a seed gives
// the same sequence on every compiler and platform. The shared source behind the static
// operations is seeded from the clock at first use unless a test or a setting fixes the seed;
// it is safe to use from any thread. An instance is an independent source of its own.
class Random {
public:
    // Something that stands in for the shared source behind uniform(), such as a test's script.
    // It is called from whichever thread draws, one call at a time.
    class Source {
    public:
        virtual ~Source() = default;
        // The next draw in [0, 1).
        virtual double next() = 0;
    };

    explicit Random(std::uint64_t seed);

    // The next 64 random bits.
    std::uint64_t nextLong();
    // A double in [0, 1) from the top 53 bits of the next draw.
    double nextDouble();

    // One draw of the shared source in [0, 1) (of the installed source while there is one).
    static double uniform();
    // Lets the source answer every uniform() until it is replaced; none restores the seeded
    // source, which goes on where it left off.
    static void setSource(std::shared_ptr<Source> source);
    // Restarts the shared source from the seed.
    static void setSeed(std::uint64_t seed);
    // The seed the shared source last started from (to print when a randomized test fails).
    static std::uint64_t getSeed();

private:
    std::uint64_t state_[4];
};

} // namespace quarn
