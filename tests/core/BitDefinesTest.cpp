/*
 * Checks the bit tables, the counting of set and clear bits, and the random choice of one bit. The
 * functions work on bits 0 to 30 of an int, so negative values are ordinary input whose sign bit
 * is left out. Where no bit qualifies the answer is -1. Most tests are tables of inputs and
 * expected results; the last one draws many times from a fixed seed to judge fairness.
 */
#include "util/BitDefines.h"

#include "util/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace quarn {
namespace {

TEST(BitDefinesTest, TablesHoldTheThirtyOneMasksAndUpperCaseHexDigits) {
    ASSERT_EQ(BitDefines::BITS.size(), 31U);
    EXPECT_EQ(BitDefines::BITS[0], 1);
    EXPECT_EQ(BitDefines::BITS[12], 4096);
    EXPECT_EQ(BitDefines::BITS[30], 1073741824);
    EXPECT_EQ(std::string(BitDefines::HEX.begin(), BitDefines::HEX.end()), "0123456789ABCDEF");
}

TEST(BitDefinesTest, GetBitAcceptsExactlyOneSetBit) {
    // INT_MIN has a single bit set, but it is the sign bit, so it gives -1. 0x60000000 sets bits
    // 29 and 30 and is refused for having two.
    const struct {
        int mask;
        int bit;
    } cases[] = {{1, 0},  {2, 1},   {4096, 12},    {1073741824, 30},  {0, -1},
                 {3, -1}, {-1, -1}, {INT_MIN, -1}, {INT_MIN | 1, -1}, {0x60000000, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(BitDefines::getBit(c.mask), c.bit) << c.mask;
    }
}

TEST(BitDefinesTest, CountsLookAtTheLowBitsOnly) {
    // For a width n from 0 to 31 both counts add up to n: the value 7 at width 5 has three set
    // bits and two clear ones. Outside that range both are 0.
    const struct {
        int value;
        int n;
        int set;
        int clear;
    } cases[] =
        {
            {-1, 31, 31, 0}, // the sign bit is never counted
            {0, 31, 0, 31},       {INT_MIN, 31, 0, 31}, {7, 2, 2, 0},
            {7, 3, 3, 0},         {7, 5, 3, 2},         {0x55555555, 31, 16, 15},
            {7, 0, 0, 0},         {7, 32, 0, 0},        {7, -4, 0, 0}, // widths out of range
            {1 << 30, 30, 0, 30}, {1 << 30, 31, 1, 30},
        };
    for (const auto& c : cases) {
        EXPECT_EQ(BitDefines::countBits(c.value, c.n), c.set) << c.value << "/" << c.n;
        EXPECT_EQ(BitDefines::countZeroBits(c.value, c.n), c.clear) << c.value << "/" << c.n;
    }
    EXPECT_EQ(BitDefines::countBits(-1), 31);
    EXPECT_EQ(BitDefines::countZeroBits(0), 31);
}

TEST(BitDefinesTest, RandomBitPicksOnlyCandidatesOrGivesMinusOne) {
    // Each row leaves at most one candidate, so the outcome is certain despite the random choice.
    // For -2 at width 1 only bit 0 is looked at, and it is clear.
    const struct {
        int value;
        int n;
        bool zero;
        int only; // the one possible answer
    } cases[] = {
        {0, 31, false, -1}, {8, 31, false, 3},        {-1, 31, true, -1},
        {-2, 1, true, 0},   {-1, 0, false, -1},       {-1, 32, false, -1},
        {~8, 31, true, 3},  {INT_MIN, 31, false, -1}, {1 << 30, 30, false, -1},
    };
    for (const auto& c : cases) {
        // Repeated draws expose a wrong candidate that a single draw could miss by luck.
        for (int draw = 0; draw < 20; ++draw) {
            const int bit = c.zero ? BitDefines::getRandomZeroBit(c.value, c.n)
                                   : BitDefines::getRandomBit(c.value, c.n);
            ASSERT_EQ(bit, c.only) << c.value << "/" << c.n << (c.zero ? " zero" : "");
        }
    }
}

TEST(BitDefinesTest, RandomBitIsUniformOverTheSetBits) {
    Random::setSeed(20240307);
    SCOPED_TRACE("seed 20240307");
    // The gaps between these bits differ on purpose. Starting at a random position and walking up
    // to the next set bit would reach bit 2 from only 3 of 31 starts, about 774 of 8000 draws,
    // well below the accepted 1600 to 2400.
    const int value = (1 << 2) | (1 << 9) | (1 << 17) | (1 << 30);
    std::map<int, int> seen;
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i) {
        ++seen[BitDefines::getRandomBit(value)];
    }
    ASSERT_EQ(seen.size(), 4U);
    for (const auto& [bit, count] : seen) {
        EXPECT_TRUE(bit == 2 || bit == 9 || bit == 17 || bit == 30) << bit;
        EXPECT_NEAR(count, kDraws / 4, kDraws / 20) << "bit " << bit;
    }
}

} // namespace
} // namespace quarn
