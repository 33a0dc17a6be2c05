/*
 * Checks the grids that Lair generates, first with scripted draws whose result can be worked out
 * by hand, then over 200 seeds for each number of exits. The scripted tests compare exact cells
 * and the open rows of chosen columns. The seeded ones check rules that hold whatever the draws,
 * working out from the way up whether the map was turned. Both rely on the shared fault check for
 * the outer ring and for connected floor.
 */
#include "GridFixtures.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Lair.h"
#include "support/game/GameTest.h"
#include "util/Random.h"

#include <string>
#include <vector>

namespace quarn {
namespace {

using test::Grid;

class LairTest : public test::GameTest {
protected:
    // The seeded runs can leave a player in the global singleton, so it is dropped before the base
    // class tears down.
    void TearDown() override {
        Singletons::player.reset();
        test::GameTest::TearDown();
    }
};

// Rows come out in ascending order, ready to compare with span. The 31 is the height of a lair's
// grid.
std::vector<int> openRowsOfColumn(const Grid& grid, int x) {
    std::vector<int> rows;
    for (int y = 0; y < 31; ++y) {
        if (!test::isRock(grid[std::size_t(x)][std::size_t(y)])) {
            rows.push_back(y);
        }
    }
    return rows;
}

// Both ends are included: span(7, 9) gives 7, 8, 9.
std::vector<int> span(int first, int last) {
    std::vector<int> values;
    for (int v = first; v <= last; ++v) {
        values.push_back(v);
    }
    return values;
}

// How many draws a lair takes when every draw is the value.
int drawsOfConstantLair(double value, int exits) {
    test::PatternSource source([value](int) { return value; });
    const Lair lair(exits);
    return source.drawn();
}

// A lair whose draws are all the value except the last one, the turn.
Grid lairWithTurnDraw(double value, double turn, int exits) {
    // A trial run finds how many draws the lair takes, and so the index of the last one. Its
    // pattern source is gone before the next is installed, which matters because only one can be
    // active at a time.
    const int draws = drawsOfConstantLair(value, exits);
    test::PatternSource source([=](int i) { return i == draws - 1 ? turn : value; });
    return Lair(exits).getArray();
}

TEST_F(LairTest, HighDrawsThickenTheTunnelToFiveAndLowerItSevenRowsAtMost) {
    // Every draw 0.8: the thickness grows to 5, the offset climbs every other column from
    // column 4 to 7 and stays; the way up lies east at (28, 15 + 7) and the map is not turned.
    test::PatternSource source([](int) { return 0.8; });
    const Lair lair(2);
    const Grid& grid = lair.getArray();
    EXPECT_EQ(test::cellsHolding(grid, MapUtils::EXIT_UP), (std::vector<Location>{{28, 22}}));
    EXPECT_EQ(test::cellsHolding(grid, MapUtils::EXIT_DN), (std::vector<Location>{{2, 15}}));
    for (int x : {24, 26, 29}) {
        SCOPED_TRACE("column " + std::to_string(x));
        // The tunnel starts one row above its centre line and is five rows thick, so with the way
        // up on row 22 it covers rows 21 to 25.
        EXPECT_EQ(openRowsOfColumn(grid, x), span(21, 25));
    }
    EXPECT_EQ(test::finishedGridFaults(grid), std::vector<std::string>{});
}

TEST_F(LairTest, LowDrawsKeepTheTunnelThinRaiseItSevenRowsAndStopChambersAtTheRim) {
    // Every draw 0.1 but the turn: thickness stays 3, the offset falls to -7, the way down
    // stands at (28, 8); the six chambers climb column 8 from the tunnel's roof until one would
    // be centred on row 1, which is not blasted.
    const Grid grid = lairWithTurnDraw(0.1, 0.9, 2);
    EXPECT_EQ(test::cellsHolding(grid, MapUtils::EXIT_UP), (std::vector<Location>{{2, 15}}));
    EXPECT_EQ(test::cellsHolding(grid, MapUtils::EXIT_DN), (std::vector<Location>{{28, 8}}));
    // At thickness 3 the open rows lie evenly around the exits: 7 to 9 around row 8, and 14 to 16
    // around row 15.
    EXPECT_EQ(openRowsOfColumn(grid, 26), span(7, 9));
    EXPECT_EQ(openRowsOfColumn(grid, 1), span(14, 16));
    EXPECT_EQ(openRowsOfColumn(grid, 8), span(2, 13));
    EXPECT_EQ(test::finishedGridFaults(grid), std::vector<std::string>{});
}

// An empty list in up or down means that the grid must hold no such exit.
struct TurnCase {
    const char* what;
    double value;
    int exits;
    std::vector<Location> up, down;
};

TEST_F(LairTest, HalfOfTheTimeTheMapTurnsToBringTheWayUpSouth) {
    const std::vector<TurnCase> cases = {
        {"way up west turns left", 0.1, 2, {{15, 28}}, {{8, 2}}},
        {"way up east turns right: (28, 15 + o) goes to (15 - o, 28)",
         0.8,
         2,
         {{8, 28}},
         {{15, 2}}},
        {"one exit: the way up lies west whatever the draw", 0.8, 1, {{15, 28}}, {}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The final draw of 0.1 turns the map, where 0.9 in the test above left it alone. On a 31
        // by 31 grid a left turn takes (x, y) to (y, 30 - x), so (2, 15) goes to (15, 28) and (28,
        // 8) to (8, 2). A right turn takes it to (30 - y, x), so (28, 22) goes to (8, 28).
        const Grid grid = lairWithTurnDraw(c.value, 0.1, c.exits);
        EXPECT_EQ(test::cellsHolding(grid, MapUtils::EXIT_UP), c.up);
        EXPECT_EQ(test::cellsHolding(grid, MapUtils::EXIT_DN), c.down);
        EXPECT_EQ(test::finishedGridFaults(grid), std::vector<std::string>{});
    }
}

// The limits lie six cells either side of the middle, 15, so the band stays the same when a right
// turn mirrors it: 21 becomes 30 - 21 = 9.
bool inSpotBand(int v) {
    return v <= 9 || v >= 21;
}

void checkTwoHundredLairs(int exits) {
    for (int run = 1; run <= 200; ++run) {
        SCOPED_TRACE("seed " + std::to_string(run));
        Singletons::player.reset();
        // Even runs have a level 6 player and odd runs have none, so the generator is tried both
        // ways.
        if (run % 2 == 0) {
            Singletons::player = std::make_shared<Player>();
            Singletons::player->setLevel(6);
        }
        // Seeded after the player is made, so that draws taken while making it cannot shift those
        // of the lair.
        Random::setSeed(std::uint64_t(run));
        const Lair lair(exits);
        const Grid& grid = lair.getArray();
        EXPECT_EQ(test::finishedGridFaults(grid), std::vector<std::string>{});
        const auto ups = test::cellsHolding(grid, MapUtils::EXIT_UP);
        const auto downs = test::cellsHolding(grid, MapUtils::EXIT_DN);
        // Asserted rather than expected, because front() below needs an element.
        ASSERT_EQ(ups.size(), 1u);
        ASSERT_EQ(downs.size(), exits == 2 ? 1u : 0u);
        // Turned, the way up stands on row 28 and the tunnel runs north-south.
        const bool turned = ups.front().y == 28;
        if (turned) {
            if (exits == 2) {
                EXPECT_EQ(downs.front().y, 2);
            }
        } else {
            EXPECT_TRUE(ups.front().x == 2 || ups.front().x == 28) << ups.front().toString();
            if (exits == 2) {
                // The two exits mirror each other across the map: 2 pairs with 28.
                EXPECT_EQ(downs.front().x, 30 - ups.front().x);
            }
        }
        // Here i runs along the tunnel and j across it, with x and y exchanged when the map is
        // turned. Each of the 29 lines inside the ring must keep the tunnel's least thickness, 3
        // open cells.
        for (int i = 1; i <= 29; ++i) {
            int open = 0;
            for (int j = 0; j < 31; ++j) {
                const std::size_t x = std::size_t(turned ? j : i);
                const std::size_t y = std::size_t(turned ? i : j);
                open += test::isRock(grid[x][y]) ? 0 : 1;
            }
            EXPECT_GE(open, 3) << "line " << i;
        }
        for (const Location& spot : test::cellsHolding(grid, MapUtils::CREATURE)) {
            EXPECT_TRUE(inSpotBand(turned ? spot.x : spot.y)) << spot.toString();
        }
        if (test::countCells(grid, MapUtils::GATE) == 0) {
            EXPECT_EQ(test::countCells(grid, MapUtils::CLOSER), 0);
        }
    }
}

TEST_F(LairTest, TwoHundredSeedsWithOneExitKeepEveryGuaranteeOfTheFinishedLair) {
    checkTwoHundredLairs(1);
}

TEST_F(LairTest, TwoHundredSeedsWithTwoExitsKeepEveryGuaranteeOfTheFinishedLair) {
    checkTwoHundredLairs(2);
}

} // namespace
} // namespace quarn
