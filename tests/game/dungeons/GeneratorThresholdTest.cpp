/*
 * Checks for four level generators that a threshold below ten gives the same grid as ten. Setting
 * the same seed before each run makes the threshold the one thing that differs between two grids.
 */
#include "GridFixtures.h"

#include "dungeons/Dungeon.h"
#include "dungeons/Lair.h"
#include "dungeons/Maze.h"
#include "dungeons/Mine.h"
#include "support/game/GameTest.h"
#include "util/Random.h"

#include <functional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::Grid;

class GeneratorThresholdTest : public test::GameTest {};

struct ThresholdCase {
    const char* kind;
    // The lambdas return the grid by value, so it outlives the temporary generator it came from.
    std::function<Grid(int)> make;
};

Grid madeWithSeed(const ThresholdCase& c, int threshold, std::uint64_t seed) {
    // Must come directly before the making, since any draw in between would shift the sequence.
    Random::setSeed(seed);
    return c.make(threshold);
}

TEST_F(GeneratorThresholdTest, AThresholdBelowTenIsRaisedToTen) {
    const std::vector<ThresholdCase> cases = {
        {"cave", [](int t) { return Dungeon(31, 31, 2, 2, 2, t).getArray(); }},
        {"maze", [](int t) { return Maze(2, t).getArray(); }},
        {"mine", [](int t) { return Mine(2, t).getArray(); }},
        {"lair", [](int t) { return Lair(2, t).getArray(); }},
    };
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(c.kind);
        for (std::uint64_t run : {3u, 4u, 5u}) {
            const Grid ten = madeWithSeed(c, 10, run);
            EXPECT_EQ(madeWithSeed(c, 5, run), ten);
            EXPECT_EQ(madeWithSeed(c, -40, run), ten);
        }
        // The threshold matters: the default one gives fewer features than ten on some seed.
        bool differs = false;
        for (std::uint64_t run : {3u, 4u, 5u}) {
            // A single seed may happen to give equal grids for 10 and 30, so one difference among
            // three seeds is enough.
            differs = differs || madeWithSeed(c, 10, run) != madeWithSeed(c, 30, run);
        }
        EXPECT_TRUE(differs);
    }
}

} // namespace
} // namespace quarn
