/*
 * Checks that handing a level to the game view works out its light, using a hero in a small walled
 * room, and that the view accepts a null level.
 */
#include "animations/GameAnimation.h"

#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarn {
namespace {

class GameAnimationAreaTest : public test::GameTest {};

TEST_F(GameAnimationAreaTest, TheShownLevelHasItsLightWorkedOut) {
    GameAnimation view;
    EXPECT_EQ(view.getArea(), nullptr);

    auto level = std::make_shared<Area>(1, 1);
    // The floor runs from 3 to 7 on both axes, so radius 1 around 5, 5 reaches 6, 6 but not 3, 3.
    for (int y = 3; y <= 7; ++y) {
        for (int x = 3; x <= 7; ++x) {
            level->setFloor(x, y, true);
        }
    }
    level->createWalls();
    const auto hero = Player::create();
    hero->setLightRadius(1);
    level->addCreature(hero, 5, 5);
    hero->setArea(level);
    // A new level reads as lit everywhere until its light is worked out.
    ASSERT_TRUE(level->isLit(3, 3));

    view.setArea(level);
    EXPECT_EQ(view.getArea(), level);
    EXPECT_TRUE(level->isLit(5, 5));
    EXPECT_TRUE(level->isLit(6, 6));
    EXPECT_FALSE(level->isLit(3, 3));

    view.setArea(nullptr);
    EXPECT_EQ(view.getArea(), nullptr);
}

} // namespace
} // namespace quarn
