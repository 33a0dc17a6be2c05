#pragma once

#include <array>

namespace quarn {

// The system's bit sets: flags, known lists and rewards are bits 0 to 30 of one 32-bit signed
// integer; bit i is BITS[i]. The sign bit has no entry and no operation here ever looks at it.
// Only class operations and constants.
class BitDefines {
public:
    static constexpr int BIT_COUNT = 31;
    static constexpr std::array<int, BIT_COUNT> BITS = [] {
        std::array<int, BIT_COUNT> bits{};
        for (int i = 0; i < BIT_COUNT; ++i) {
            bits[static_cast<std::size_t>(i)] = 1 << i;
        }
        return bits;
    }();
    static constexpr std::array<char, 16> HEX = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

    BitDefines() = delete;

    // The index of the mask when it is exactly one of BITS, else -1.
    static int getBit(int mask);
    // Set bits among bits 0 to n - 1; 0 when n is outside 1 to 31.
    static int countBits(int value, int n = BIT_COUNT);
    // Clear bits among bits 0 to n - 1; 0 when n is outside 1 to 31.
    static int countZeroBits(int value, int n = BIT_COUNT);
    // The index of a uniformly chosen set bit among bits 0 to n - 1 (one draw of the shared
    // random source); -1 when there is none or n is outside 1 to 31.
    static int getRandomBit(int value, int n = BIT_COUNT);
    // The same for clear bits.
    static int getRandomZeroBit(int value, int n = BIT_COUNT);
};

} // namespace quarn
