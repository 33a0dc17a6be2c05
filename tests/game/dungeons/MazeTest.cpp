/*
 * Grows mazes from fixed seeds and checks the finished grids cell by cell. One loop takes seeds 1
 * to 200 for a given number of exits, passes the grid to the exit-room check and then counts open
 * cells to show that the passages form a tree. A separate test scripts the first two random draws
 * to pin the edge on which the start room lands. The generator is shared state, so it has to be
 * seeded or scripted before the maze is built.
 */
#include "GridFixtures.h"

#include "dungeons/Maze.h"
#include "support/game/GameTest.h"
#include "util/Random.h"

#include <string>
#include <vector>

namespace quarn {
namespace {

using test::Grid;

class MazeTest : public test::GameTest {};

// A room is three cells wide: a centre at 4 covers 3 to 5, and its mirror image 30 - 4 = 26 covers
// 25 to 27.
bool nearEdgeRoomCentre(int v) {
    return v == 4 || v == 26;
}

// The exits stand at the centres of rooms on opposite edges.
void expectExitRooms(const Grid& grid, int exits) {
    const auto ups = test::cellsHolding(grid, MapUtils::EXIT_UP);
    const auto downs = test::cellsHolding(grid, MapUtils::EXIT_DN);
    // A failed ASSERT leaves only this helper, so the caller still goes on to count cells for the
    // same seed.
    ASSERT_EQ(ups.size(), 1u);
    ASSERT_EQ(downs.size(), exits == 2 ? 1u : 0u);
    const Location up = ups.front();
    // Along the edge the centre takes even values from 4 to 24, so (4, 4) fits both tests while
    // (26, 26) fits neither.
    const bool rowEdge = nearEdgeRoomCentre(up.y) && up.x % 2 == 0 && up.x >= 4 && up.x <= 24;
    const bool columnEdge = nearEdgeRoomCentre(up.x) && up.y % 2 == 0 && up.y >= 4 && up.y <= 24;
    EXPECT_TRUE(rowEdge || columnEdge) << up.toString();
    if (exits == 2) {
        // A start room in a corner of its edge could belong to either edge.
        const Location down = downs.front();
        const bool facingRow = rowEdge && down.y == 30 - up.y;
        const bool facingColumn = columnEdge && down.x == 30 - up.x;
        EXPECT_TRUE(facingRow || facingColumn) << up.toString() << " " << down.toString();
    }
}

void checkTwoHundredMazes(int exits) {
    for (int run = 1; run <= 200; ++run) {
        SCOPED_TRACE("seed " + std::to_string(run));
        Random::setSeed(std::uint64_t(run));
        const Maze maze(exits);
        ASSERT_EQ(maze.getWidth(), 31);
        ASSERT_EQ(maze.getHeight(), 31);
        const Grid& grid = maze.getArray();
        EXPECT_EQ(test::finishedGridFaults(grid), std::vector<std::string>{});
        expectExitRooms(grid, exits);
        // A spanning tree: every node outside the rooms and one passage cell per node, the
        // rooms' nine cells and the second room's one opening; a cell more would be a loop.
        int open = 0;
        for (int x = 0; x < 31; ++x) {
            for (int y = 0; y < 31; ++y) {
                const std::int32_t v = grid[std::size_t(x)][std::size_t(y)];
                open += test::isRock(v) ? 0 : 1;
                if (x % 2 == 1 && y % 2 == 1) {
                    EXPECT_FALSE(test::isRock(v)) << Location(x, y).toString();
                }
                // Cells with two even coordinates are the pillars between nodes; the only ones
                // opened are room centres, and those hold the exits.
                if (x % 2 == 0 && y % 2 == 0 && v != MapUtils::EXIT_UP && v != MapUtils::EXIT_DN) {
                    EXPECT_TRUE(test::isRock(v)) << Location(x, y).toString();
                }
            }
        }
        // There are 15 * 15 = 225 nodes and a room swallows four. One exit: 221 * 2 + 9 = 451. Two
        // exits: 217 * 2 + 18 + 1 = 453.
        EXPECT_EQ(open, exits == 2 ? 453 : 451);
        const auto storages = test::cellsHolding(grid, MapUtils::STORAGE);
        EXPECT_LE(storages.size(), 5u);
        for (const Location& s : storages) {
            EXPECT_EQ(test::wallNeighbours(grid, s.x, s.y), 3) << s.toString();
        }
    }
}

TEST_F(MazeTest, TwoHundredSeedsWithOneExitGrowAPerfectMaze) {
    checkTwoHundredMazes(1);
}

TEST_F(MazeTest, TwoHundredSeedsWithTwoExitsGrowAPerfectMazeWithTheSecondRoomOpposite) {
    checkTwoHundredMazes(2);
}

TEST_F(MazeTest, TheSideDrawPutsTheStartRoomOnItsEdge) {
    struct SideCase {
        double side;
        bool rowEdge;
        int upEdge, downEdge;
    };
    const std::vector<SideCase> cases = {
        {0.0, true, 4, 26}, {0.25, true, 26, 4}, {0.5, false, 26, 4}, {0.75, false, 4, 26}};
    for (const SideCase& c : cases) {
        SCOPED_TRACE("side draw " + std::to_string(c.side));
        auto rest = std::make_shared<Random>(17);
        // Draw 0 picks the side and draw 1 the offset; later draws come from a generator with its
        // own fixed seed, so the carving is repeatable.
        test::PatternSource source(
            [&](int i) { return i == 0 ? c.side : (i == 1 ? 0.0 : rest->nextDouble()); });
        const Maze maze(2);
        const Location up = test::cellsHolding(maze.getArray(), MapUtils::EXIT_UP).front();
        const Location down = test::cellsHolding(maze.getArray(), MapUtils::EXIT_DN).front();
        // The start room's offset draw of 0 puts it at 3, its centre at 4.
        if (c.rowEdge) {
            EXPECT_EQ(up, Location(4, c.upEdge));
            // Only the coordinate across the maze is pinned, since the second room's place along
            // its edge is not scripted.
            EXPECT_EQ(down.y, c.downEdge);
        } else {
            EXPECT_EQ(up, Location(c.upEdge, 4));
            EXPECT_EQ(down.x, c.downEdge);
        }
    }
}

} // namespace
} // namespace quarn
