#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "screens/GameScreen.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class GameScreenEnter : public test::GameTest {};

// A new hero has no level yet: entering play makes one and stands the hero on it, on the
// level's own list at the way up, so that the level draws and lights the hero from the first
// frame (a hero who only pointed at the level stayed dark until saved and loaded again).
TEST_F(GameScreenEnter, ANewHeroStandsOnItsFirstLevelAtTheWayUp) {
    auto hero = Player::create();
    hero->setName("Ann");
    GameScreen screen(960, 600);
    screen.enterGame();
    const auto level = hero->getArea();
    ASSERT_TRUE(level);
    const auto up = level->getEntranceUp();
    ASSERT_TRUE(up);
    EXPECT_EQ(hero->getX(), up->x);
    EXPECT_EQ(hero->getY(), up->y);
    int listed = 0;
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        listed += level->getCreature(i) == hero ? 1 : 0;
    }
    EXPECT_EQ(listed, 1);

    screen.exitGame();
}

} // namespace
} // namespace quarn
