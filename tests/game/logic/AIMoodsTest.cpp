/*
 * Runs the mood handlers of AI directly on an open hall and checks where the creature ends up and
 * what it picks up. SetUp builds a new level with the hero at full health on (1, 3), and place()
 * adds further creatures to that same level. Where chance decides a step the draws are scripted,
 * and AI::skipAllAnimations is switched on where the step has to be finished when the call
 * returns.
 */
#include "animations/MoveAnimation.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "logic/AI.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::GameTest;
using test::TestCreature;

const std::vector<std::string> kHall(7, std::string(14, '.'));

class Moods : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The flag is static and some tests leave it on, so it is put back here before each test.
        AI::skipAllAnimations = false;
        view = installDungeonView();
        level = test::levelOf(kHall);
        hero = Player::create();
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 1, 3);
    }
    void TearDown() override {
        Singletons::player = nullptr;
        GameTest::TearDown();
    }

    std::shared_ptr<TestCreature> place(int x, int y) {
        auto c = TestCreature::make();
        c->setHealth(c->getMaxHealth());
        level->addCreature(c, x, y);
        return c;
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(Moods, ABlindedCreatureThatIsNotConfusedLosesItsTurnStandingStill) {
    auto blind = place(8, 3);
    blind->getEffects()->addStatusEffect(Effects::BLINDED, 5, 0, std::nullopt);
    test::ScriptedRandom none{};
    EXPECT_FALSE(AI::beConfused(level, blind));
    EXPECT_TRUE(blind->isAt(8, 3));
}

TEST_F(Moods, AConfusedStepIsDrawnAgainUntilItGoesSomewhere) {
    // Draws are used in pairs, x then y. In the second case 0.4 and 0.5 both give 0, a step to
    // nowhere, so 0.9 (2.7, hence +1) and 0.4 (0) are taken and the mover goes from (8, 3) to (9,
    // 3).
    struct Case {
        const char* name;
        std::vector<test::Draw> draws;
        int x;
        int y;
    };
    // Each axis: integer part of (draw x 3) minus 1.
    const std::vector<Case> cases = {
        {"first draw moves", {0.0, 0.9}, 7, 4},
        {"standing still is drawn again", {0.4, 0.5, 0.9, 0.4}, 9, 3},
        {"twice still", {0.5, 0.5, 0.34, 0.66, 0.1, 0.4}, 7, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mover = place(8, 3);
        mover->getEffects()->addStatusEffect(Effects::CONFUSED, 5, 0, std::nullopt);
        AI::skipAllAnimations = true; // no step sound to plan for
        {
            test::ScriptedRandom script(c.draws);
            EXPECT_FALSE(AI::beConfused(level, mover));
        }
        EXPECT_TRUE(mover->isAt(c.x, c.y));
        // Frees (8, 3) for the mover of the next case.
        level->removeCreature(mover);
    }
}

TEST_F(Moods, AGreedyCreatureTakesTheLastPlacedItemUnderItAndStays) {
    auto greedy = place(8, 3);
    auto first = Item::createItem("Dagger", true);
    auto last = Item::createItem("Bread", true);
    // Order matters: the item added last lies on top, and that is the one to be taken.
    level->addItem(first, 8, 3);
    level->addItem(last, 8, 3);
    EXPECT_FALSE(AI::beGreedy(level, greedy));
    EXPECT_TRUE(greedy->isAt(8, 3));
    EXPECT_TRUE(greedy->getItemArray()->contains(last));
    EXPECT_FALSE(greedy->getItemArray()->contains(first));
    EXPECT_EQ(level->getTopItem(8, 3), first);

    // Nothing within reach: it heads for its nearest enemy instead.
    level->removeItem(first);
    greedy->addEnemy(hero);
    hero->addEnemy(greedy);
    AI::skipAllAnimations = true;
    // Both preconditions pin down the second half: with no item found and the hero as nearest
    // enemy, a step can only come from the hunt.
    ASSERT_EQ(level->getNearestItem(greedy, 6), nullptr);
    ASSERT_EQ(level->getNearestEnemy(greedy), hero);
    EXPECT_FALSE(AI::beGreedy(level, greedy));
    // Only x is checked, because (7, 2), (7, 3) and (7, 4) all lie on shortest paths from (8, 3)
    // to (1, 3).
    EXPECT_EQ(greedy->getX(), 7) << "one step along a shortest path to the hero";
}

TEST_F(Moods, TheHeroInAMoodStepsAtOnceWithItsCue) {
    auto horror = place(3, 3);
    hero->getEffects()->addStatusEffect(Effects::AFRAID, 5, 0, horror->getIdentifier());
    // Drops output gathered so far, so that the cues read below come from this step alone.
    output->take();
    EXPECT_FALSE(AI::beAfraid(level, hero)) << "the hero's steps are never drawn";
    // Away from (3, 3) the hero can only go west, and the three cells of column 0 are equally far
    // off.
    EXPECT_TRUE(hero->isAt(0, 3) || hero->isAt(0, 2) || hero->isAt(0, 4));
    const auto anim = std::dynamic_pointer_cast<MoveAnimation>(view->getMoveAnimation());
    EXPECT_FALSE(anim->isRunning());
    const auto cues = output->take();
    ASSERT_FALSE(cues.empty());
    EXPECT_EQ(cues.front().rfind("sounds/effects/", 0), 0U);
    EXPECT_NE(cues.front().find("Horror"), std::string::npos);
}

TEST_F(Moods, AMoodWithNothingToGoForLeavesTheCreatureWhereItIs) {
    auto c = place(8, 3);
    auto gone = place(10, 3);
    c->getEffects()->addStatusEffect(Effects::AFRAID, 5, 0, gone->getIdentifier());
    // The effect still holds the identifier, but nobody on the level answers to it any more.
    level->removeCreature(gone);
    AI::skipAllAnimations = true;
    EXPECT_FALSE(AI::beAfraid(level, c)) << "its frightener left the level";
    EXPECT_FALSE(AI::beCharmed(level, c)) << "not charmed";
    hero->setFemale(true);
    c->setMale(true);
    EXPECT_FALSE(AI::beEnvious(level, c)) << "no one of its sex about";
    EXPECT_TRUE(c->isAt(8, 3));
    EXPECT_TRUE(AI::beEnvious(level, nullptr) == false);
}

} // namespace
} // namespace quarn
