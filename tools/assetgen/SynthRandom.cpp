/*
 * Produces repeatable doubles with the xoshiro256** generator, whose four state words are filled
 * from one seed by splitMix.
 */
#include "SynthRandom.h"

namespace quarn {

namespace {

std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

SynthRandom::SynthRandom(std::uint64_t seed) {
    for (auto& s : state_) {
        // splitMix advances the local seed on each pass, so the four words differ and cannot all
        // be zero, a state next() would never leave.
        s = splitMix(seed);
    }
}

double SynthRandom::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return static_cast<double>(result >> 11) * 0x1.0p-53;
}

} // namespace quarn
