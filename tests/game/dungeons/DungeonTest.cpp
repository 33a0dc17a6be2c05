#include "GridFixtures.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Dungeon.h"
#include "support/game/GameTest.h"
#include "util/Random.h"

#include <string>
#include <vector>

namespace quarn {
namespace {

using test::Grid;

class DungeonTest : public test::GameTest {
protected:
    void TearDown() override {
        Singletons::player.reset();
        test::GameTest::TearDown();
    }
};

struct SectionLayout {
    int w, h, across, down;
};

// Two hundred fixed seeds, each checked against what the finished cave guarantees; half of the
// runs with a hero who may meet gates, half with none.
void checkTwoHundredCaves(int exits) {
    // The level selection's layouts: two by two most of the time, and the merchant's level.
    const std::vector<SectionLayout> layouts = {
        {31, 31, 2, 2}, {31, 31, 2, 2}, {31, 31, 2, 2}, {31, 31, 1, 2},
        {31, 31, 2, 1}, {31, 31, 1, 1}, {21, 21, 1, 1},
    };
    for (int run = 1; run <= 200; ++run) {
        SCOPED_TRACE("seed " + std::to_string(run));
        const SectionLayout& l = layouts[std::size_t(run) % layouts.size()];
        const bool hero = run % 2 == 0;
        Singletons::player.reset();
        if (hero) {
            Singletons::player = std::make_shared<Player>();
            Singletons::player->setLevel(6);
        }
        Random::setSeed(std::uint64_t(run));
        const Dungeon dungeon(l.w, l.h, l.across, l.down, exits);
        const Grid& grid = dungeon.getArray();
        ASSERT_EQ(int(grid.size()), l.w);
        ASSERT_EQ(int(grid.front().size()), l.h);
        EXPECT_EQ(test::finishedGridFaults(grid), std::vector<std::string>{});
        EXPECT_EQ(test::countCells(grid, MapUtils::EXIT_UP), 1);
        EXPECT_EQ(test::countCells(grid, MapUtils::EXIT_DN), exits == 2 ? 1 : 0);
        const int gates = test::countCells(grid, MapUtils::GATE);
        if (!hero) {
            EXPECT_EQ(gates, 0);
            EXPECT_EQ(test::countCells(grid, MapUtils::LEVER), 0);
        }
        if (gates == 0) {
            EXPECT_EQ(test::countCells(grid, MapUtils::CLOSER), 0);
        }
    }
}

TEST_F(DungeonTest, TwoHundredSeedsWithOneExitKeepEveryGuaranteeOfTheFinishedCave) {
    checkTwoHundredCaves(1);
}

TEST_F(DungeonTest, TwoHundredSeedsWithTwoExitsKeepEveryGuaranteeOfTheFinishedCave) {
    checkTwoHundredCaves(2);
}

TEST_F(DungeonTest, SizesAndThresholdAreRaisedToTheirLeast) {
    Random::setSeed(11);
    const Dungeon tiny(5, 5, 1);
    EXPECT_EQ(tiny.getWidth(), 10);
    EXPECT_EQ(tiny.getHeight(), 10);
    EXPECT_EQ(tiny.getEntrances(), 1);
    EXPECT_EQ(tiny.getArray().size(), 10u);
    EXPECT_EQ(tiny.getArray().front().size(), 10u);
    EXPECT_EQ(tiny.toString().size(), 10u * 11u);
    EXPECT_EQ(test::finishedGridFaults(tiny.getArray()), std::vector<std::string>{});

    // Zero sections across count as one.
    Random::setSeed(12);
    const Dungeon zero(31, 31, 0, -2, 2);
    Random::setSeed(12);
    const Dungeon one(31, 31, 1, 1, 2);
    EXPECT_EQ(zero.getArray(), one.getArray());
}

// Draws from a fixed prefix, then from a seeded source of the test's own.
std::function<double(int)> prefixThenSeeded(std::vector<double> prefix, std::uint64_t seed) {
    auto rest = std::make_shared<Random>(seed);
    return [prefix = std::move(prefix), rest](int i) {
        return std::size_t(i) < prefix.size() ? prefix[std::size_t(i)] : rest->nextDouble();
    };
}

std::pair<int, int> openColumns(const Grid& grid) {
    int first = int(grid.size());
    int last = -1;
    for (int x = 0; x < int(grid.size()); ++x) {
        for (std::int32_t v : grid[std::size_t(x)]) {
            if (!test::isRock(v)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST_F(DungeonTest, TooManySectionsForTheWidthAreReducedAndShareTheRoomAgain) {
    // Three sections across 31 columns would be 9 wide: two of 15 are made instead, so the
    // section draws are two, and leaving the first empty puts the cave in columns 16 to 30.
    for (std::uint64_t run : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(run));
        test::PatternSource source(prefixThenSeeded({0.0, 0.5}, run));
        const Dungeon dungeon(31, 31, 3, 1, 1);
        const auto [first, last] = openColumns(dungeon.getArray());
        EXPECT_GE(first, 17);
        EXPECT_LE(last, 29);
        EXPECT_EQ(test::finishedGridFaults(dungeon.getArray()), std::vector<std::string>{});
    }
}

TEST_F(DungeonTest, ASingleSectionIsNeverLeftEmpty) {
    // Its emptiness draw falls below 0.15; the extra draw restores it.
    test::PatternSource source(prefixThenSeeded({0.1, 0.7}, 9));
    const Dungeon dungeon(31, 31, 1, 1, 2);
    EXPECT_EQ(test::finishedGridFaults(dungeon.getArray()), std::vector<std::string>{});
    EXPECT_EQ(test::countCells(dungeon.getArray(), MapUtils::EXIT_UP), 1);
}

TEST_F(DungeonTest, APocketOfThresholdCellsStaysOpenAndOneCellLessIsFilled) {
    // The fill of a 14 x 12 section, chosen so that smoothing leaves a pocket of 10 cells
    // (columns 1 and 2, rows 2 to 6) and one of 9 (around column 7, rows 1 to 4).
    const std::vector<std::string> fill = {
        "##############", "#..###....####", "#..###...#####", "#..###...#####",
        "#..###...#####", "#..###########", "#..###########", "#.############",
        "##############", "##############", "##############", "##############",
    };
    std::vector<double> prefix{0.5}; // the section's emptiness draw
    for (int y = 1; y < 11; ++y) {
        for (int x = 1; x < 13; ++x) {
            prefix.push_back(fill[std::size_t(y)][std::size_t(x)] == '.' ? 0.0 : 0.9);
        }
    }
    test::PatternSource source(prefixThenSeeded(prefix, 3));
    const Dungeon dungeon(14, 12, 1, 1, 1, 10);
    const Grid& grid = dungeon.getArray();
    int open = 0;
    for (int x = 0; x < 14; ++x) {
        for (int y = 0; y < 12; ++y) {
            const bool kept = (x == 1 || x == 2) && y >= 2 && y <= 6;
            EXPECT_EQ(!test::isRock(grid[std::size_t(x)][std::size_t(y)]), kept)
                << Location(x, y).toString() << "\n"
                << dungeon.toString();
            open += kept ? 1 : 0;
        }
    }
    EXPECT_EQ(open, 10);
    EXPECT_EQ(test::countCells(grid, MapUtils::EXIT_UP), 1);
}

TEST_F(DungeonTest, ASectionThatCanNeverReachTheThresholdStaysRockAndIsLogged) {
    // A 10 x 10 section has 64 inner cells: a threshold of 100 can never be met.
    Random::setSeed(5);
    const Dungeon dungeon(10, 10, 1, 100);
    EXPECT_EQ(test::countCells(dungeon.getArray(), MapUtils::WALL), 100);
    EXPECT_EQ(logLines("stays rock").size(), 1u);
}

} // namespace
} // namespace quarn
