/*
 * Checks what happens when an arrow, a cast, a thrown item, a charge or a creature's move comes to
 * its end. Each test loads an animation with setData, starts it through the view and stops it by
 * hand, which sends the view an event that it resolves before stop returns. The results are then
 * read from the level, the particle layer, the key configuration and the turn-loop state. The
 * hero, the level and the view are shared through the fixture, and the view is also set as the
 * global one.
 */
#include "animations/CastAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/MoveAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "animations/ShootAnimation.h"
#include "animations/ThrowAnimation.h"

#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/RewardDefines.h"
#include "dungeons/Area.h"
#include "equipment/Arrow.h"
#include "equipment/Potion.h"
#include "equipment/Weapon.h"
#include "gfx/animations/ParticleAnimation.h"
#include "knowledge/Spells.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "states/CreatureLoopState.h"
#include "states/ProcessInputState.h"
#include "states/WaitForInputState.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"
#include "support/game/ViewFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quarn {
namespace {

// The recording view, but with the real view's resolution of ended animations.
class LandingView : public test::FakeGameAnimation {
public:
    // Calls the base view by name and so passes over whatever the fake does with the event; the
    // landings have to be resolved for real here.
    void handleAnimationEvent(AnimationEvent& event) override {
        GameAnimation::handleAnimationEvent(event);
    }
};

// A small picture of one colour, written where the items' pictures are read, by its path.
std::string picture(const std::filesystem::path& base, int width) {
    // The width is part of the name, so asking again for the same width merely writes the same
    // picture over itself. The short path is returned for the item, while the file goes to where
    // ImageDefines maps that path below the base directory.
    const std::string path = "items/landing" + std::to_string(width) + ".png";
    auto image = Image::create(width, 32);
    Graphics g(image);
    g.setColor(Color(200, 40, 40));
    g.fillRect(0, 0, width, 32);
    g.flush();
    const auto file = base / *ImageDefines::getImagePath(path);
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(image->savePng(file.string()));
    return path;
}

// Sets up a hero at (2, 2) in a small walled room, with the view already waiting for the hero's
// input. The tests can therefore read a later switch to the input-processing state as the work of
// the landing.
class GameViewLandingsTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
        view = std::make_shared<LandingView>();
        Singletons::gameAnimation = view;
        // The room is 9 tiles wide and 5 high with floor from (1, 1) to (7, 3), so the target (8,
        // 2) used below lies in the right-hand wall.
        level = test::levelOf({
            "#########", //
            "#.......#", //
            "#.......#", //
            "#.......#", //
            "#########", //
        });
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        // The maximum health is asked for only after the abilities are set, so that the hero
        // starts with the full health that goes with them.
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 2, 2);
        hero->setArea(level);
        Singletons::player = hero;
        view->setArea(level);
        view->initAnimation();
        ASSERT_EQ(view->getStateMachine().getState(), view->getWaitForInputState());
        // Empties the log of anything the set-up wrote.
        combatLog->takePlainLines();
    }
    void TearDown() override {
        // The knock-back location is static and would otherwise be carried into the next test.
        Damage::knockBackLocation.reset();
        GameTest::TearDown();
    }

    ShootAnimation& shot(int i) {
        return static_cast<ShootAnimation&>(*view->getShootAnimation(i));
    }
    std::shared_ptr<Arrow> arrow() {
        auto a = std::make_shared<Arrow>();
        a->setShot(true);
        a->setSmallImagePath(picture(dir, 96));
        return a;
    }
    // Counts the particle animations that are running without belonging to a shown effect; a slot
    // with an effect number of 0 or more is left out. An empty slot adds nothing.
    int runningBursts() {
        int n = 0;
        for (int i = 0; i < ParticleEffectLayer::ANIMATIONS; ++i) {
            auto node = view->getParticleEffects()->getParticleAnimation(i);
            n += node && node->isRunning() && view->getParticleEffects()->getShownEffect(i) < 0;
        }
        return n;
    }
    // Both parts are needed: the state machine must have moved to the input-processing state, and
    // that state must itself be set to skip, which is how the hero's action counts as finished.
    bool heroTurnHandedBack() {
        auto* process = view->getProcessInputState();
        return view->getStateMachine().getState() == process &&
               process->getState() == ProcessInputState::SKIP;
    }

    ManualClock clock;
    std::shared_ptr<LandingView> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

// Each arrow is resolved on its own when it stops, but the turn goes back only when no other shot
// is still running. Stopping them one at a time shows the difference.
TEST_F(GameViewLandingsTest, ThreeArrowsResolveEachAndHandTheTurnBackWithTheLast) {
    // Two land on the floor, the third breaks on the wall and bursts there.
    const int targets[3][2] = {{5, 2}, {6, 1}, {8, 2}};
    // Only the first three slots are loaded; the fourth keeps no shooter, and the start must pass
    // it over.
    for (int i = 0; i < 3; ++i) {
        shot(i).setData(hero, arrow(), targets[i][0], targets[i][1], Dice::SUCCESS, 0);
    }
    view->startShootAnimation();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shot(i).isRunning()) << i;
    }
    EXPECT_FALSE(shot(3).isRunning()) << "a slot without a shooter stays idle";
    EXPECT_TRUE(view->isWaitingForAnimation());

    shot(0).stop();
    EXPECT_FALSE(view->isWaitingForAnimation()) << "every end clears the wait";
    EXPECT_EQ(level->getItemCountAt(5, 2), 1);
    // Two arrows are still in the air, so the hero's turn must not end yet, even though the wait
    // for the animation is already cleared.
    EXPECT_FALSE(heroTurnHandedBack());
    shot(1).stop();
    EXPECT_EQ(level->getItemCountAt(6, 1), 1);
    EXPECT_FALSE(heroTurnHandedBack());
    EXPECT_EQ(runningBursts(), 0) << "an arrow that lands does not burst";
    shot(2).stop();
    EXPECT_TRUE(heroTurnHandedBack());
    EXPECT_EQ(runningBursts(), 1);
    // The broken arrow is used up and leaves no item in the wall tile.
    EXPECT_EQ(level->getItemCountAt(8, 2), 0);
    EXPECT_EQ(static_cast<MoveAnimation&>(*view->getMoveAnimation()).getSource(), nullptr);
}

// Loading new data into a running cast first resolves the old one with its own spell and target,
// so no cast is lost. The list of spell effects shows the order: the orb at (6, 2) on reloading,
// the healing at (2, 2) when stopped.
TEST_F(GameViewLandingsTest, ACastInFlightIsResolvedWithItsOwnDataAndAnUnseenOneShowsNothing) {
    auto& cast = static_cast<CastAnimation&>(*view->getCastAnimation());
    cast.setData(hero, Spells::FROZEN_ORB, 6, 2, Dice::SUCCESS, 1);
    view->startCastAnimation();
    ASSERT_TRUE(cast.isRunning());
    // The next cast is loaded while the first still flies: the first lands now, as itself.
    cast.setData(hero, Spells::HEALING_TOUCH, 2, 2, Dice::SUCCESS, 1);
    using Effect = test::FakeGameAnimation::SpellEffect;
    EXPECT_EQ(view->spellEffects, (std::vector<Effect>{{Spells::FROZEN_ORB, 6, 2, false}}));
    view->startCastAnimation();
    cast.stop();
    EXPECT_EQ(view->spellEffects, (std::vector<Effect>{{Spells::FROZEN_ORB, 6, 2, false},
                                                       {Spells::HEALING_TOUCH, 2, 2, false}}));
    EXPECT_TRUE(heroTurnHandedBack());

    // A creature's cast that the AI ends unseen is applied without its particles.
    auto wolf = test::TestCreature::make("Wolf");
    level->addCreature(wolf, 4, 3);
    // The cast has been stopped by now, so loading it again resolves nothing. It is not started
    // either; the end event is built by hand, and the list must stay at two entries.
    cast.setData(wolf, Spells::FROZEN_ORB, 2, 2, Dice::SUCCESS, 1);
    AnimationEvent unseen(AnimationEvent::ANIMATION_STOPPED, &cast);
    view->handleAnimationEvent(unseen);
    EXPECT_EQ(view->spellEffects.size(), 2u);
}

TEST_F(GameViewLandingsTest, AThrownItemBurstsOnlyWhenUsedUpAndTheGreenShirtCallsTheOrcs) {
    struct Case {
        const char* what;
        bool fragile;
        int x, y;
        bool greenShirt;
        bool ownsHeirloom;
        bool bursts;
        bool encounter;
    };
    const Case cases[] = {
        {"a potion on the wall", true, 8, 2, false, false, true, false},
        {"a potion on the wall in the green shirt", true, 8, 2, true, false, true, true},
        {"the heirloom already owned", true, 8, 2, true, true, true, false},
        {"a weapon landing on the floor", false, 5, 2, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for every case, because the second one wins the heirloom and the last one must
        // begin without it.
        keyConfig->setHeirloom(RewardDefines::MIGHTY_HULK, c.ownsHeirloom);
        hero->setBaseColor(c.greenShirt ? 2 : 0);
        std::shared_ptr<Item> item;
        if (c.fragile) {
            item = std::make_shared<Potion>();
        } else {
            item = std::make_shared<Weapon>();
        }
        item->setSmallImagePath(picture(dir, 32));
        auto& thrown = static_cast<ThrowAnimation&>(*view->getThrowAnimation());
        // Bursts from earlier cases may still be running, so only the increase counts.
        const int before = runningBursts();
        thrown.setData(hero, item, c.x, c.y, Dice::SUCCESS, 0);
        view->startThrowAnimation();
        thrown.stop();
        EXPECT_EQ(runningBursts() - before, c.bursts ? 1 : 0);
        EXPECT_EQ(keyConfig->getHeirloom(RewardDefines::MIGHTY_HULK),
                  c.ownsHeirloom || c.encounter);
        EXPECT_TRUE(heroTurnHandedBack());
        // Puts the view back to waiting; otherwise the next case would find the turn already
        // handed back before its own throw had landed.
        view->getStateMachine().setState(view->getWaitForInputState());
    }
}

// The hero charges from (2, 2) towards the wolf at (6, 2), with (5, 2) as the tile next to it. The
// knock-back is set before the stop because the landing is resolved inside that call, which must
// move the hero to (3, 3) and then clear the location.
TEST_F(GameViewLandingsTest, AChargeStrikesOnArrivalAndAKnockBackMovesTheHero) {
    auto wolf = test::TestCreature::make("Wolf");
    wolf->setAbilities(7, 7, 7, 7);
    wolf->setHealth(wolf->getMaxHealth());
    level->addCreature(wolf, 6, 2);
    auto& move = static_cast<MoveAnimation&>(*view->getMoveAnimation());
    move.setData(hero, wolf, 2, 2, 4, 2, 5, 2);
    view->startChargeAnimation();
    // The rules knock the hero back while the landing resolves.
    Damage::knockBackLocation = Location{3, 3};
    move.stop();
    EXPECT_EQ(move.getSource(), nullptr) << "a charge resets the move";
    EXPECT_FALSE(Damage::knockBackLocation);
    EXPECT_EQ(hero->getX(), 3);
    EXPECT_EQ(hero->getY(), 3);
    EXPECT_TRUE(heroTurnHandedBack());
}

// The end of a creature's move must leave the turn-loop state alone and ask for the same repaint
// that repaintAll(false) does.
TEST_F(GameViewLandingsTest, ACreaturesAnimationLetsTheCreatureLoopGoOn) {
    auto wolf = test::TestCreature::make("Wolf");
    level->addCreature(wolf, 5, 2);
    auto& move = static_cast<MoveAnimation&>(*view->getMoveAnimation());
    move.setData(wolf, nullptr, 5, 2, 5, 1);
    view->startMoveAnimation();
    // Clears what the set-up and the start left pending, so the value read below comes from
    // repaintAll(false) alone.
    test::drawPendingRepaint(*view);
    view->repaintAll(false);
    const auto pending = view->getRepaint();
    ASSERT_TRUE(pending);
    // The reference repaint is drawn away again, so a repaint found after the stop can only have
    // been asked for by the move's end.
    test::drawPendingRepaint(*view);
    move.stop();
    EXPECT_FALSE(heroTurnHandedBack());
    EXPECT_EQ(view->getStateMachine().getState(), view->getWaitForInputState());
    EXPECT_EQ(view->getRepaint(), pending) << "the shown end repaints around the hero";
}

} // namespace
} // namespace quarn
