/*
 * Tests the digger alone on solid rock and then whole mines built from seeds. The stride table
 * fixes the random draws and compares one step's cost, end point and opened cells; the seeded
 * loops check limits and layout rules that must hold whatever is drawn. The mine loop also
 * alternates between no hero and a level 6 hero, which it places in the global player slot that
 * the fixture clears afterwards.
 */
#include "GridFixtures.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Digger.h"
#include "dungeons/Mine.h"
#include "support/game/GameTest.h"
#include "support/game/ScriptedRandom.h"
#include "util/Random.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::Grid;

class MineTest : public test::GameTest {
protected:
    // The loop's last run, 200, is even and leaves a hero in the global slot; without this reset
    // he could reach the next test.
    void TearDown() override {
        Singletons::player.reset();
        test::GameTest::TearDown();
    }
};

// The cost is what step() returns, while opened counts only the cells that the step itself turned
// to floor.
struct StrideCase {
    const char* what;
    Location start;
    std::vector<Location> openBefore;
    std::vector<test::Draw> draws;
    Location end;
    int cost;
    int opened;
};

// Row 0 stays rock, so from (15, 12) there are eleven cells to go, rows 11 to 1. The cases sit on
// both sides of each change: 11 gives a stride of three, 10 and 7 give two, 6 and 1 give one.
TEST_F(MineTest, TheDiggerStridesFartherTheMoreRockLiesAhead) {
    const std::vector<StrideCase> cases = {
        {"north from the centre: three cells, three units", {15, 15}, {}, {0.0}, {15, 12}, 3, 3},
        {"east from the centre", {15, 15}, {}, {0.5}, {18, 15}, 3, 3},
        {"west from the centre", {15, 15}, {}, {0.99}, {12, 15}, 3, 3},
        {"eleven cells to go north: three", {15, 12}, {}, {0.0}, {15, 9}, 3, 3},
        {"ten cells to go north: two", {15, 11}, {}, {0.0}, {15, 9}, 2, 2},
        {"seven cells to go north: two", {15, 8}, {}, {0.0}, {15, 6}, 2, 2},
        {"six cells to go north: one", {15, 7}, {}, {0.0}, {15, 6}, 1, 1},
        {"one cell to go north: only (15, 1)", {15, 2}, {}, {0.0}, {15, 1}, 1, 1},
        {"an open cell ahead takes that way out of the draw",
         {15, 15},
         {{15, 14}},
         {0.0},
         {15, 18},
         3,
         3},
        {"boxed in: a jump to the first thick wall facing north",
         {15, 15},
         {{15, 14}, {15, 16}, {14, 15}, {16, 15}},
         {0.0, 0.0},
         {15, 13},
         1,
         1},
    };
    for (const StrideCase& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid = test::solidGrid(31, 31, MapUtils::WALL);
        for (const Location& open : c.openBefore) {
            grid[std::size_t(open.x)][std::size_t(open.y)] = MapUtils::FLOOR;
        }
        // The digger works on the caller's grid and not on a copy, which is why the counts below
        // can see its changes.
        Digger digger(grid, c.start.x, c.start.y);
        const int before = test::countCells(grid, MapUtils::FLOOR);
        // The script starts after the digger is built, so the listed draws serve step() alone.
        test::ScriptedRandom script{c.draws};
        EXPECT_EQ(digger.step(), c.cost);
        EXPECT_EQ(digger.getLocation(), c.end);
        EXPECT_EQ(test::countCells(grid, MapUtils::FLOOR) - before, c.opened);
        EXPECT_EQ(grid[std::size_t(c.end.x)][std::size_t(c.end.y)], MapUtils::FLOOR);
    }
}

TEST_F(MineTest, TheDiggerOpensAtMost195CellsInOneAreaAwayFromTheOuterRing) {
    for (int run = 1; run <= 200; ++run) {
        SCOPED_TRACE("seed " + std::to_string(run));
        Random::setSeed(std::uint64_t(run));
        Grid grid = test::solidGrid(31, 31, MapUtils::WALL);
        // The budget is 961 / 5 = 192 in whole numbers; the limit of 195 leaves room for three
        // more cells, the longest stride in the table above.
        Digger(grid, 15, 15).dig(31 * 31 / 5);
        EXPECT_LE(test::countCells(grid, MapUtils::FLOOR), 195);
        EXPECT_EQ(test::finishedGridFaults(grid), std::vector<std::string>{});
    }
}

// The exit rooms' centres by side: north, south, east, west.
const std::vector<Location> kRoomCentres = {{15, 2}, {15, 28}, {28, 15}, {2, 15}};

void checkTwoHundredMines(int exits) {
    for (int run = 1; run <= 200; ++run) {
        SCOPED_TRACE("seed " + std::to_string(run));
        Singletons::player.reset();
        if (run % 2 == 0) {
            Singletons::player = std::make_shared<Player>();
            Singletons::player->setLevel(6);
        }
        // Seeding follows the creation of the hero, so draws made while building him cannot shift
        // the mine's own sequence.
        Random::setSeed(std::uint64_t(run));
        const Mine mine(exits);
        const Grid& grid = mine.getArray();
        EXPECT_EQ(test::finishedGridFaults(grid), std::vector<std::string>{});
        EXPECT_EQ(test::countCells(grid, MapUtils::DOOR), 0);
        const auto ups = test::cellsHolding(grid, MapUtils::EXIT_UP);
        const auto downs = test::cellsHolding(grid, MapUtils::EXIT_DN);
        ASSERT_EQ(ups.size(), 1u);
        ASSERT_EQ(downs.size(), exits == 2 ? 1u : 0u);
        const auto side = std::find(kRoomCentres.begin(), kRoomCentres.end(), ups.front());
        // This must stop the run: an unknown centre would give index 4, and 4 ^ 1 = 5 lies past
        // the end of the list.
        ASSERT_NE(side, kRoomCentres.end()) << ups.front().toString();
        if (exits == 2) {
            // North faces south, east faces west.
            const auto index = std::size_t(side - kRoomCentres.begin());
            // Flipping the lowest bit swaps 0 with 1 and 2 with 3, so west at 3 expects east at 2.
            // Reordering the list would break this pairing.
            EXPECT_EQ(downs.front(), kRoomCentres[index ^ 1u]);
        }
        // The rule runs one way: a closer needs at least one gate, but gates without a closer
        // pass.
        if (test::countCells(grid, MapUtils::GATE) == 0) {
            EXPECT_EQ(test::countCells(grid, MapUtils::CLOSER), 0);
        }
    }
}

TEST_F(MineTest, TwoHundredSeedsWithOneExitKeepEveryGuaranteeOfTheFinishedMine) {
    checkTwoHundredMines(1);
}

TEST_F(MineTest, TwoHundredSeedsWithTwoExitsKeepEveryGuaranteeOfTheFinishedMine) {
    checkTwoHundredMines(2);
}

} // namespace
} // namespace quarn
