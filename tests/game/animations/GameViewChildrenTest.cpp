#include "animations/CastAnimation.h"
#include "animations/CombatTextAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/MoveAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "animations/TargetingCursor.h"

#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "dungeons/Area.h"
#include "gfx/animations/ImageAnimation.h"
#include "logic/AI.h"
#include "states/WaitForInputState.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class GameViewChildrenTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        view = installDungeonView();
        level = test::levelOf({
            "#######", //
            "#.....#", //
            "#.....#", //
            "#######", //
        });
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 3, 2);
        hero->setArea(level);
        Singletons::player = hero;
        Singletons::lootTips = std::make_shared<LootTipAnimation>();
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(GameViewChildrenTest, TheActionsDrawAboveTheLevelInTheirOrder) {
    auto layer = view->getParticleEffects();
    auto marker = view->getTargetingCursor()->getImage();
    std::vector<std::shared_ptr<Animation>> expected = {marker, view->getMoveAnimation(), layer,
                                                        view->getCastAnimation(),
                                                        view->getThrowAnimation()};
    for (int i = 0; i < GameAnimation::SHOOT_ANIMATIONS; ++i) {
        expected.push_back(view->getShootAnimation(i));
    }
    ASSERT_EQ(view->countChildren(), int(expected.size()));
    for (int i = 0; i < view->countChildren(); ++i) {
        EXPECT_EQ(view->getChild(i), expected[std::size_t(i)]) << i;
    }
    // The texts are drawn after the layer's particles, so above them.
    EXPECT_EQ(layer->getLastChild(), view->getCombatText(GameAnimation::COMBAT_TEXT_ANIMS - 1));
}

TEST_F(GameViewChildrenTest, EnteringPlayWaitsForTheHeroListensToItAndRepaintsAll) {
    view->setArea(level);
    view->setRepaint(std::nullopt);
    AI::skipAllAnimations = true;
    view->initAnimation();
    EXPECT_EQ(view->getStateMachine().getState(), view->getWaitForInputState());
    EXPECT_FALSE(AI::skipAllAnimations) << "the wait state was entered";
    EXPECT_EQ(view->getRepaint(),
              (AreaAnimation::CellRect{0, 0, level->getTotalWidth(), level->getTotalHeight()}));
    EXPECT_EQ(view->getCenterX(), 3);
    EXPECT_EQ(view->getCenterY(), 2);
    // Entering again runs the wait state's entry once more.
    AI::skipAllAnimations = true;
    view->initAnimation();
    EXPECT_FALSE(AI::skipAllAnimations);

    // The hero's changes reach the view, once however often play was entered.
    hero->setHealth(hero->getHealth() - 2);
    ASSERT_EQ(view->combatTexts.size(), 1u);
    EXPECT_EQ(view->combatTexts[0].text, "$1-2");

    // Leaving ends the texts and forgets the centre; the loop keeps its state.
    view->exitAnimation();
    EXPECT_EQ(view->getCenterX(), 0);
    EXPECT_EQ(view->getCenterY(), 0);
    EXPECT_EQ(view->getStateMachine().getState(), view->getWaitForInputState());

    // Without a hero, entering is leaving.
    view->setCenterLocation(2, 2);
    Singletons::player.reset();
    view->initAnimation();
    EXPECT_EQ(view->getCenterX(), 0);
}

TEST_F(GameViewChildrenTest, ShowingTakesTheFocusAndBothWaysCloseTheLootTips) {
    view->setArea(level);
    view->setCenterLocation(1, 1);
    view->setRepaint(std::nullopt);
    Singletons::lootTips->setVisible(true);
    view->setVisible(true);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(Singletons::lootTips->isVisible());
    ASSERT_EQ(client->focusRequests.size(), 1u);
    EXPECT_EQ(client->focusRequests[0], view);
    EXPECT_EQ(view->getCenterX(), 3) << "centred on the hero";
    EXPECT_TRUE(view->getRepaint());
    EXPECT_TRUE(view->getParticleEffects()->isVisible());

    Singletons::lootTips->setVisible(true);
    view->setVisible(false);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(Singletons::lootTips->isVisible());
    EXPECT_EQ(client->focusRequests.size(), 1u);
}

TEST_F(GameViewChildrenTest, AViewThatGoesStopsListeningToTheHeroAndItsAnimations) {
    view->setArea(level);
    view->initAnimation();
    auto move = std::static_pointer_cast<MoveAnimation>(view->getMoveAnimation());
    Singletons::gameAnimation.reset();
    view.reset();
    // Neither the hero's next change nor the kept animation's end reaches a view that is gone.
    hero->setHealth(hero->getHealth() - 1);
    move->setData(hero, nullptr, 3, 2, 4, 2);
    move->animate(0, 0, 32, 0, 200);
    move->stop();
    EXPECT_FALSE(move->isRunning());
}

} // namespace
} // namespace quarn
