/*
 * Checks how many values the bit and array helpers take from the shared random source. For a table
 * row, a private generator with the same seed is advanced by the expected number of draws, the
 * shared source is reseeded, and the helper runs on it. The next shared value then has to equal
 * the next private one.
 */
#include "util/ArrayUtils.h"
#include "util/BitDefines.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Seeded runs (generated levels, fights) only repeat when every operation makes exactly the
// draws it is meant to: the next draw after the operation shows how many it made.
TEST(RandomDrawsTest, EachOperationMakesItsOwnNumberOfDraws) {
    const struct {
        const char* label;
        std::function<void()> operation;
        int draws;
    } cases[] = {
        {"random bit", [] { BitDefines::getRandomBit(0b1011); }, 1},
        {"random zero bit", [] { BitDefines::getRandomZeroBit(0b1011, 8); }, 1},
        {"random bit of none", [] { BitDefines::getRandomBit(0); }, 0},
        {"random bit, bad width", [] { BitDefines::getRandomBit(-1, 32); }, 0},
        {"randomize 4",
         [] {
             std::vector<int> array{1, 2, 3, 4};
             ArrayUtils::randomize(array);
         },
         4},
        {"randomize 1",
         [] {
             std::vector<int> array{1};
             ArrayUtils::randomize(array);
         },
         0},
        {"randomized array 5", [] { ArrayUtils::getRandomizedArray(5); }, 5},
        {"randomize objects 3",
         [] {
             std::vector<std::string> list{"a", "b", "c"};
             ArrayUtils::randomizeObjects(list);
         },
         3},
        {"randomize objects 1",
         [] {
             // Unlike randomize, which draws nothing for a single element, randomizeObjects draws
             // once per element even when there is nothing to swap.
             std::vector<std::string> list{"a"};
             ArrayUtils::randomizeObjects(list);
         },
         1},
        {"randomize objects 0",
         [] {
             std::vector<std::string> list;
             ArrayUtils::randomizeObjects(list);
         },
         0},
    };
    constexpr std::uint64_t kSeed = 99;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Random reference(kSeed);
        for (int i = 0; i < c.draws; ++i) {
            reference.nextDouble();
        }
        // Reseeding for each row keeps draws made by earlier rows out of the comparison.
        Random::setSeed(kSeed);
        c.operation();
        EXPECT_EQ(Random::uniform(), reference.nextDouble());
    }
}

} // namespace
} // namespace quarn
