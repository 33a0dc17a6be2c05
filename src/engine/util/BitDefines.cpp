/*
 * Counts, finds and randomly picks bits among the low n bits of an int.
 */
#include "util/BitDefines.h"

#include "util/Random.h"

#include <bit>

namespace quarn {

namespace {
bool validWidth(int n) {
    return n >= 1 && n <= BitDefines::BIT_COUNT;
}

// Needs a width already checked by validWidth, since shifting by 32 or more is undefined; n = 3
// gives the mask 7.
unsigned lowBits(int value, int n) {
    return static_cast<unsigned>(value) & ((1U << n) - 1U);
}
} // namespace

int BitDefines::getBit(int mask) {
    if (mask <= 0 || !std::has_single_bit(static_cast<unsigned>(mask))) {
        return -1;
    }
    return std::countr_zero(static_cast<unsigned>(mask));
}

int BitDefines::countBits(int value, int n) {
    return validWidth(n) ? std::popcount(lowBits(value, n)) : 0;
}

int BitDefines::countZeroBits(int value, int n) {
    return validWidth(n) ? n - countBits(value, n) : 0;
}

int BitDefines::getRandomBit(int value, int n) {
    if (!validWidth(n)) {
        return -1;
    }
    const int count = countBits(value, n);
    if (count == 0) {
        return -1;
    }
    // Picks the k-th set bit from the lowest: value 10 has bits 1 and 3, so a draw of 0.6 gives k
    // = 2 and index 3.
    int k = static_cast<int>(Random::uniform() * count) + 1;
    const unsigned bits = lowBits(value, n);
    for (int i = 0; i < n; ++i) {
        if ((bits >> i) & 1U) {
            if (--k == 0) {
                return i;
            }
        }
    }
    return -1;
}

// The complement also sets bits above the width; lowBits cuts them off again.
int BitDefines::getRandomZeroBit(int value, int n) {
    return getRandomBit(~value, n);
}

} // namespace quarn
