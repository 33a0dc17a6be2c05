/*
 * Random choice of a free cell is pinned down by scripting the draw: a draw times the number of
 * free cells, rounded down, is the index of the cell in row order. The fixture gives a known floor
 * of 65 cells, and each test works out by hand which cell a draw must hit for the whole level, for
 * a slice of it or for a square around a point.
 */
#include "support/game/GameTest.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include "dungeons/Area.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace quarn {
namespace {

using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;
using test::TestTile;

class AreaRandomLocation : public GameTest {
protected:
    // One room of rock with the floor cells of the first row x = 1 .. 13 (13 of them) and a
    // second row of 52 floor cells below: 65 in all.
    void SetUp() override {
        GameTest::SetUp();
        level = std::make_shared<Area>(1, 1);
        for (int x = 1; x <= 13; ++x) {
            level->setFloor(x, 1, true);
        }
        for (int y = 2; y <= 5; ++y) {
            for (int x = 1; x <= 13; ++x) {
                level->setFloor(x, y, true);
            }
        }
    }
    std::shared_ptr<Area> level;
};

TEST_F(AreaRandomLocation, AFreeCellIsDrawnInRowOrderPassingTilesAndTheLiving) {
    ASSERT_EQ(level->getPassableTiles(), 65);
    // The decal and the living creature each take one cell from the count, 65 - 2 = 63, and the
    // order now begins at (3, 1).
    level->addTile(TestTile::make("decal"), 1, 1);
    auto standing = TestCreature::make("Standing");
    level->addCreature(standing, 2, 1);
    auto corpse = TestCreature::make("Corpse");
    level->addCreature(corpse, 3, 1);
    corpse->setHealth(0);
    EXPECT_EQ(level->getPassableTiles(), 63) << "the corpse's cell stays free";

    // Row 1 keeps 11 free cells, index 0 to 10, so index 11 is the first cell of row 2.
    const std::pair<double, Location> cases[] = {
        {0.0, Location(3, 1)}, {0.99999, Location(13, 5)}, {11.5 / 63, Location(1, 2)}};
    for (const auto& [draw, expected] : cases) {
        ScriptedRandom script{draw};
        EXPECT_EQ(level->getRandomLocation(), expected);
    }
    // The square counts tiles as free.
    EXPECT_EQ(level->getPassableTiles(1, 1, 1), 3) << "the decal's cell counts in a square";
}

TEST_F(AreaRandomLocation, SlicesNeverReachTheRemainder) {
    // 65 free cells in 2 slices of 32.
    for (const auto& [part, draw, expected] :
         {std::tuple{0, 0.0, Location(1, 1)}, std::tuple{0, 0.99999, Location(6, 3)},
          std::tuple{1, 0.0, Location(7, 3)}, std::tuple{1, 0.99999, Location(12, 5)}}) {
        ScriptedRandom script{draw};
        EXPECT_EQ(level->getRandomLocation(part, 2), expected);
    }
    ScriptedRandom script{0.5};
    EXPECT_FALSE(level->getRandomLocation(2, 2)) << "past the last slice";
}

TEST_F(AreaRandomLocation, NoFreeCellGivesNoneAndTheSquareDrawsOnlyWithCandidates) {
    auto rock = std::make_shared<Area>(1, 1);
    {
        ScriptedRandom script{0.5};
        EXPECT_FALSE(rock->getRandomLocation()) << "the draw still happens";
    }
    {
        // The script is empty because a square without candidates must not draw; a radius of -1
        // covers no cell at all.
        ScriptedRandom none{};
        EXPECT_FALSE(rock->getRandomLocation(5, 5, 3));
        EXPECT_FALSE(level->getRandomLocation(20, 20, 2));
        EXPECT_FALSE(level->getRandomLocation(3, 3, -1));
    }
    ScriptedRandom script{0.99999};
    EXPECT_EQ(level->getRandomLocation(0, 0, 1), Location(1, 1)) << "the one free cell near";
}

} // namespace
} // namespace quarn
