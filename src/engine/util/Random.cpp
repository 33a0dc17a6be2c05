/*
 * Expands a 64-bit seed into generator state and guards one process-wide generator with a mutex.
 * The static operations reach it through shared(), and an installed replacement takes over
 * uniform() alone, leaving the generator's state untouched. Instances hold their own state and
 * take no lock.
 */
#include "util/Random.h"

#include "platform/Clock.h"

#include <mutex>
#include <optional>

namespace quarn {

namespace {

// Advances x in place, so repeated calls on one variable give successive words.
std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// k must lie in 1 to 63, since a shift by 64 is undefined.
std::uint64_t rotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

struct Shared {
    std::mutex mutex;
    std::optional<Random> source;
    std::uint64_t seed = 0;
    std::shared_ptr<Random::Source> replacement;

    // Call with the mutex held: the first call writes both seed and source.
    Random& get() {
        if (!source) {
            seed = static_cast<std::uint64_t>(Clock::millis());
            source.emplace(seed);
        }
        return *source;
    }
};

Shared& shared() {
    static Shared instance;
    return instance;
}

} // namespace

Random::Random(std::uint64_t seed) {
    for (auto& word : state_) {
        word = splitMix64(seed);
    }
}

std::uint64_t Random::nextLong() {
    const std::uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotateLeft(state_[3], 45);
    return result;
}

double Random::nextDouble() {
    // Dropping 11 bits leaves 53, which a double holds exactly; the largest result is 1 - 2^-53,
    // so rounding never reaches 1.
    return static_cast<double>(nextLong() >> 11) * 0x1.0p-53;
}

double Random::uniform() {
    Shared& s = shared();
    std::shared_ptr<Source> replacement;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        if (!s.replacement) {
            return s.get().nextDouble();
        }
        // The copy keeps the source alive if setSource replaces it during the call.
        replacement = s.replacement;
    }
    // Outside the lock, so that a source may report through code that draws again.
    return replacement->next();
}

void Random::setSource(std::shared_ptr<Source> source) {
    Shared& s = shared();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.replacement = std::move(source);
}

void Random::setSeed(std::uint64_t seed) {
    Shared& s = shared();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.seed = seed;
    s.source.emplace(seed);
}

std::uint64_t Random::getSeed() {
    Shared& s = shared();
    std::lock_guard<std::mutex> guard(s.mutex);
    // Forces the clock seeding if nothing has been drawn yet, so the seed returned is the one
    // later draws use.
    s.get();
    return s.seed;
}

} // namespace quarn
