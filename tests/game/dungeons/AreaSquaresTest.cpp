/*
 * Checks that reading a rectangle of level cells in one call agrees with asking for each cell on
 * its own. A small level is filled with tiles, two pairs of stacked creatures and a boss, then
 * several rectangles are walked row by row beside getTile and getCreature. The creature comparison
 * runs again once the boss is dead.
 */
#include "creatures/Boss.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::GameTest;

// The square at once must answer for each cell what the one-cell lookups answer: the top tile,
// a living creature before a dead one, the newest of two, and a boss whose body covers cells
// it does not stand on.
TEST_F(GameTest, ASquareAtOnceMatchesTheCellLookups) {
    auto level = test::levelOf(std::vector<std::string>(12, std::string(12, '.')));
    for (const auto& [kind, x, y] : {std::tuple{"trap", 2, 2},
                                     {"door", 2, 2},
                                     {"trigger", 3, 2},
                                     {"trap", 0, 0},
                                     {"sign", 9, 9}}) {
        level->addTile(test::TestTile::make(kind), x, y);
    }
    auto living = test::TestCreature::make();
    auto dead = test::TestCreature::make();
    auto older = test::TestCreature::make();
    auto newer = test::TestCreature::make();
    level->addCreature(living, 4, 4);
    level->addCreature(dead, 4, 4);
    // Set to zero after both stand on (4, 4), so the corpse is the newer of the two and a search
    // by age alone would pick it.
    dead->setHealth(0);
    level->addCreature(older, 5, 1);
    level->addCreature(newer, 5, 1);
    auto boss = std::make_shared<Boss>("Dedodu");
    level->addCreature(boss, 7, 6);
    level->checkAndSetBoss();
    ASSERT_EQ(level->getBoss(), boss);

    const struct {
        int x0, y0, x1, y1;
    } squares[] = {{0, 0, 11, 11}, {1, 1, 5, 5}, {-2, -2, 2, 2}, {6, 5, 13, 13}, {4, 4, 4, 4}};
    for (const auto& s : squares) {
        const auto cells = level->getSquareContents(s.x0, s.y0, s.x1, s.y1);
        // Both corners are included: 1 to 5 on each axis gives 25 cells. The assertion ends the
        // test before the walk below could run past the end.
        ASSERT_EQ(cells.size(), std::size_t((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1)));
        auto cell = cells.begin();
        for (int y = s.y0; y <= s.y1; ++y) {
            for (int x = s.x0; x <= s.x1; ++x, ++cell) {
                EXPECT_EQ(cell->tile, level->getTile(x, y)) << x << "," << y;
                EXPECT_EQ(cell->creature, level->getCreature(x, y)) << x << "," << y;
            }
        }
    }
    // Index 18 is row 3, column 3 of a square 5 wide that starts at (1, 1), which is cell (4, 4).
    EXPECT_EQ(level->getSquareContents(1, 1, 5, 5)[size_t(3 * 5 + 3)].creature, living);
    EXPECT_EQ(level->getSquareContents(5, 1, 5, 1)[0].creature, newer);
    EXPECT_TRUE(level->getSquareContents(3, 3, 2, 3).empty());

    boss->setHealth(0);
    const auto cells = level->getSquareContents(6, 5, 13, 13);
    auto cell = cells.begin();
    for (int y = 5; y <= 13; ++y) {
        for (int x = 6; x <= 13; ++x, ++cell) {
            EXPECT_EQ(cell->creature, level->getCreature(x, y)) << "dead boss at " << x << "," << y;
        }
    }
}

} // namespace
} // namespace quarn
