/*
 * Checks how AI carries out steps, lunges, jumps and the crusher's special attack, and how it
 * picks an attack talent or judges flight. Results are read from the level and from a fake view: a
 * running move animation means the step is being drawn, while an entry in stopEvents means it was
 * finished without drawing. makeLevel() has to run before place(), which adds to the current
 * level. It replaces level and hero, so each case starts on a new map, but the view and the static
 * AI flags carry over and are reset by hand.
 */
#include "animations/MoveAnimation.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Lever.h"
#include "dungeons/Trap.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/Shield.h"
#include "knowledge/Talents.h"
#include "logic/AI.h"
#include "logic/Target.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::GameTest;
using test::TestCreature;

// A hero in the west of an open hall, a creature a few cells east of it.
class CreatureMoves : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AI::skipAllAnimations = false;
        // Static like the flag above and changed by the first test, so it has to be restored for
        // the tests that follow.
        AI::ignoreInvisibility = false;
        view = installDungeonView();
    }
    void TearDown() override {
        AI::skipAllAnimations = false;
        Singletons::player = nullptr;
        GameTest::TearDown();
    }

    void makeLevel(const std::vector<std::string>& rows, int hx, int hy) {
        level = test::levelOf(rows);
        hero = Player::create();
        level->addCreature(hero, hx, hy);
    }

    std::shared_ptr<TestCreature> place(int x, int y) {
        auto c = TestCreature::make();
        // adjustEnergy takes a difference, so the missing amount is added to reach the maximum.
        // Tests that compare energy later rely on this full start.
        c->adjustEnergy(c->getMaxEnergy() - c->getEnergy());
        c->setHealth(c->getMaxHealth());
        level->addCreature(c, x, y);
        return c;
    }

    // The cast yields null if the view holds another kind of animation; callers use the result
    // without checking it.
    std::shared_ptr<MoveAnimation> moveAnim() const {
        return std::dynamic_pointer_cast<MoveAnimation>(view->getMoveAnimation());
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

const std::vector<std::string> kHall = {
    "............", "............", "............", "............", "............",
};

TEST_F(CreatureMoves, AStepIsDrawnOnlyWhenTheHeroWatchesAndItIsNoSneakOrCompanionWalk) {
    // An attack wins over both reasons for not drawing: a hidden or companion mover is shown when
    // it strikes, though not when it merely walks. Range is tried with the hero at x = 1: a step
    // from x = 4 is drawn, one from x = 8 is not.
    struct Case {
        const char* name;
        bool hidden;
        bool companion;
        bool attack;
        bool skip;
        int startX;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"plain step", false, false, false, false, 4, true},
        {"hidden step", true, false, false, false, 4, false},
        {"hidden attack", true, false, true, false, 4, true},
        {"companion walks", false, true, false, false, 4, false},
        {"companion attacks", false, true, true, false, 4, true},
        {"skip flag", false, false, false, true, 4, false},
        {"out of range", false, false, false, false, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel(kHall, 1, 2);
        auto mover = place(c.startX, 2);
        mover->setHidden(c.hidden);
        // The hero's view may show a hidden foe's moves this turn.
        AI::ignoreInvisibility = c.hidden;
        if (c.hidden) {
            mover->addEnemy(hero);
        }
        if (c.companion) {
            mover->addFriend(hero, false);
        }
        std::shared_ptr<TestCreature> victim;
        if (c.attack) {
            // The victim stands on the very cell the mover steps to, which turns the same call to
            // AI::move into a lunge.
            victim = place(c.startX + 1, 2);
            victim->setHealth(1000);
            mover->addEnemy(victim);
        }
        AI::skipAllAnimations = c.skip;
        view->stopEvents.clear();
        // Wipes source and coordinates left by the previous case; otherwise the checks on
        // getSource and getStartX could pass on old data.
        moveAnim()->setData(nullptr, nullptr, 0, 0, 0, 0);

        const bool started = AI::move(level, mover, 1, 0, 0);
        // The return value says whether an animation was started that the caller has to wait for.
        EXPECT_EQ(started, c.shown);
        EXPECT_EQ(moveAnim()->isRunning(), c.shown);
        if (c.shown) {
            EXPECT_EQ(moveAnim()->getSource(), mover);
            EXPECT_EQ(moveAnim()->getStartX(), c.startX);
            // A plain step ends on the new cell; a lunge comes back.
            EXPECT_EQ(moveAnim()->getStopX(), c.attack ? c.startX : c.startX + 1);
            EXPECT_TRUE(view->stopEvents.empty());
        } else {
            ASSERT_EQ(view->stopEvents.size(), 1U) << "an unseen step still lands";
            // The event has to come from the move animation itself, so an undrawn step ends by the
            // same route as a drawn one.
            EXPECT_EQ(view->stopEvents[0], view->getMoveAnimation().get());
        }
        // This holds for drawn steps too: the mover already stands on its new cell while the
        // animation is still running.
        EXPECT_TRUE(mover->isAt(c.attack ? c.startX : c.startX + 1, 2));
        // Leaves the shared animation idle, so that isRunning() in the next case speaks for that
        // case only.
        moveAnim()->stop();
    }
}

TEST_F(CreatureMoves, ARefusedStepIsNeitherDrawnNorLanded) {
    makeLevel({"#####", "#...#", "#####"}, 1, 1);
    // The floor is a single row, so a step by (0, -1) from (2, 1) meets the wall at (2, 0).
    auto mover = place(2, 1);
    EXPECT_FALSE(AI::move(level, mover, 0, -1, 0)) << "into the wall";
    EXPECT_TRUE(mover->isAt(2, 1));
    EXPECT_FALSE(moveAnim()->isRunning());
}

TEST_F(CreatureMoves, AVisibleArmedTrapIsWorkedAndALeverPulledInsteadOfEntered) {
    struct Case {
        const char* name;
        bool lever;
        bool hidden;
        bool armed;
        bool entered;
    };
    const std::vector<Case> cases = {
        {"armed visible trap", false, false, true, false},
        {"disarmed trap", false, false, false, true},
        {"lever", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel(kHall, 1, 4);
        auto mover = place(4, 2);
        // The target lies beyond the tile at (5, 2), on the same row, so it is not reached by this
        // step. If it is gone afterwards, the tile caused that.
        mover->setTarget(std::make_shared<Target>(9, 2));
        if (c.lever) {
            level->addTile(std::make_shared<Lever>(), 5, 2);
        } else {
            auto trap = std::make_shared<Trap>(Trap::BEAR_TRAP);
            trap->setHidden(c.hidden);
            trap->setTrapped(c.armed);
            level->addTile(trap, 5, 2);
        }
        AI::skipAllAnimations = true;
        EXPECT_FALSE(AI::move(level, mover, 1, 0, 0));
        EXPECT_EQ(mover->isAt(5, 2), c.entered);
        if (!c.entered) {
            // Compares two truths: the target must be gone for the lever and still there for the
            // armed trap.
            EXPECT_EQ(mover->getTarget() == nullptr, c.lever) << "only the lever makes it forget";
        }
    }
}

TEST_F(CreatureMoves, TheAttackTalentFollowsWeaponStrengthAndTheCrowd) {
    // An expected 0 means that no talent is used. With 128 and 256 both known a single draw
    // decides: 0.49 keeps 128 and 0.5 goes over to 256. The sweep, 512, needs two foes around the
    // attacked cell and is given up as soon as one friend is there as well. The shield bash works
    // even with strength 1 and a small weapon.
    struct Case {
        const char* name;
        std::vector<int> talents;
        const char* weapon;
        bool shield;
        int strength;
        int enemiesAround;
        int friendsAround;
        std::vector<double> draws;
        int expected;
    };
    const std::vector<Case> cases = {
        {"crushing alone", {Talents::CRUSHING_BLOW}, "Axe", false, 20, 0, 0, {}, 128},
        {"crushing stays", {128, 256}, "Axe", false, 20, 0, 0, {0.49}, 128},
        {"killing takes over", {128, 256}, "Axe", false, 20, 0, 0, {0.5}, 256},
        {"weak arm", {128}, "Axe", false, 1, 0, 0, {}, 0},
        {"small weapon", {128}, "Dagger", false, 20, 0, 0, {}, 0},
        {"sweep two foes", {512}, "Axe", false, 20, 2, 0, {}, 512},
        {"sweep one foe", {512}, "Axe", false, 20, 1, 0, {}, 0},
        {"sweep with a friend near", {512}, "Axe", false, 20, 2, 1, {}, 0},
        {"shield bash", {1024}, "Dagger", true, 1, 0, 0, {}, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel(kHall, 0, 0);
        auto mover = place(5, 2);
        mover->setStrength(c.strength);
        for (int t : c.talents) {
            mover->setTalentKnown(t, true);
        }
        mover->getEquipment()->setItem(Equipment::PRI_MH, Item::createItem(c.weapon, true));
        if (c.shield) {
            mover->getEquipment()->setItem(Equipment::PRI_OH, Item::createItem("Buckler", true));
        }
        // Around the attacked cell (6, 2).
        const Location spots[] = {{7, 1}, {7, 3}, {6, 1}};
        // Shared by both loops, so friends take the cells after the enemies. Two enemies and one
        // friend fill all three spots; a case with more neighbours needs more spots.
        int spot = 0;
        for (int i = 0; i < c.enemiesAround; ++i) {
            place(spots[spot].x, spots[spot].y)->addEnemy(mover);
            ++spot;
        }
        for (int i = 0; i < c.friendsAround; ++i) {
            place(spots[spot].x, spots[spot].y)->addFriend(mover, false);
            ++spot;
        }
        test::ScriptedRandom script(std::vector<test::Draw>(c.draws.begin(), c.draws.end()));
        // Nobody stands on (6, 2) itself; the choice is made from the mover's gear and from who is
        // around that cell.
        EXPECT_EQ(AI::getAttackTalent(level, mover, 6, 2), c.expected);
    }
}

TEST_F(CreatureMoves, CanFleeNeedsARunAwayCellAndNoFasterFoe) {
    // Speed counts only as a comparison: a fast enemy stops the flight of a slow runner, but not
    // of a runner that is fast too.
    struct Case {
        const char* name;
        bool fast;
        bool enemyFast;
        bool walled;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"plain", false, false, false, true},
        {"fast enemy", false, true, false, false},
        {"both fast", true, true, false, true},
        {"walled in", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel(c.walled ? std::vector<std::string>{"#####", "#..##", "#####"}
                           : std::vector<std::string>{"......", "......", "......"},
                  0, 0);
        auto enemy = place(2, 1);
        auto runner = place(3, 1);
        // The closed room has just two floor cells, (1, 1) and (2, 1). Both creatures are taken
        // off before either is put back, because the runner moves to the cell the enemy held. With
        // the enemy on the only neighbouring cell there is nowhere to run.
        if (c.walled) {
            level->removeCreature(enemy);
            level->removeCreature(runner);
            level->addCreature(enemy, 1, 1);
            level->addCreature(runner, 2, 1);
        }
        runner->setFast(c.fast);
        enemy->setFast(c.enemyFast);
        EXPECT_EQ(AI::canFlee(level, runner, enemy), c.expected);
    }
}

TEST_F(CreatureMoves, AJumpGoesAlongOneAxisOnly) {
    makeLevel(kHall, 0, 0);
    auto jumper = place(4, 2);
    AI::skipAllAnimations = true;
    EXPECT_FALSE(AI::jumpAt(level, jumper, 2, 2)) << "diagonal";
    EXPECT_FALSE(AI::jumpAt(level, jumper, 0, 0));
    EXPECT_TRUE(jumper->isAt(4, 2));
    // A refused jump must not even produce an end event, unlike the undrawn but real jump below.
    EXPECT_TRUE(view->stopEvents.empty());

    EXPECT_FALSE(AI::jumpAt(level, jumper, 2, 0)) << "unseen: nothing to wait for";
    // Landed or fallen short, it left its cell eastwards.
    EXPECT_EQ(jumper->getY(), 2);
    EXPECT_GT(jumper->getX(), 4);
    EXPECT_EQ(view->stopEvents.size(), 1U);
}

TEST_F(CreatureMoves, TheCrushersSpecialAttack) {
    const std::vector<std::string> tall(20, std::string(12, '.'));
    // The first three cases throw the same 1, so only the offset differs: (2, 10) brings spell
    // 67108864, while (3, 3) is too near and (5, 10) too far to the side, and both fall back to
    // 64. Faces 4 and 6 show the other two branches.
    struct Case {
        const char* name;
        int dx;
        int dy;
        int face;
        int spellSeen;
    };
    // A 1 drops the boulder only on a victim straight below within reach; any other 1 heals.
    const std::vector<Case> cases = {
        {"boulder below", 2, 10, 1, 67108864},
        {"too close for the boulder", 3, 3, 1, 64},
        {"too far aside", 5, 10, 1, 64},
        {"lashers", 2, 10, 4, 131072},
        {"heal", 2, 10, 6, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel(tall, 1, 18);
        auto boss = place(5, 2);
        auto victim = place(5 + c.dx, 2 + c.dy);
        victim->setHealth(1000);
        view->spellEffects.clear();
        const int energy = boss->getEnergy();
        {
            // Only the die that chooses the attack is planned. The block ends the plan before the
            // checks and before the next case makes its own.
            test::PlannedRandom plan({D6.shows(c.face).value});
            EXPECT_FALSE(AI::crushTarget(level, boss, c.dx, c.dy));
        }
        // The attack costs one point of energy whichever branch is taken, the heal included.
        EXPECT_EQ(boss->getEnergy(), energy - 1);
        ASSERT_FALSE(view->spellEffects.empty());
        // The first effect is compared because an attack may show several.
        EXPECT_EQ(view->spellEffects.front().spell, c.spellSeen);
    }

    makeLevel(tall, 1, 18);
    auto boss = place(5, 2);
    EXPECT_FALSE(AI::crushTarget(level, boss, 0, 0)) << "not itself";
    EXPECT_FALSE(AI::crushTarget(level, boss, 1, 1)) << "nobody there";
    // Both refused calls come before the energy is paid, so the boss still has all of it.
    EXPECT_EQ(boss->getEnergy(), boss->getMaxEnergy());
}

TEST_F(CreatureMoves, TheCrushersHealGrowsWithItsWounds) {
    // fifths chooses the starting health: 5 means one point below the maximum, anything else one
    // point below a fifth of it. With a maximum of 50 these are 49 and 9.
    struct Case {
        const char* name;
        int fifths;
        int dice;
    };
    const std::vector<Case> cases = {{"full", 5, 1}, {"below a fifth", 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel(kHall, 1, 4);
        auto boss = place(5, 2);
        boss->setStamina(40);
        boss->setLevel(10);
        // Someone has to stand at offset (1, 0), since an attack on an empty cell is refused
        // before any die is thrown.
        place(6, 2);
        const int m = boss->getMaxHealth();
        // Keeps the lower start above zero: for a maximum of 10, 10 / 5 - 1 is 1.
        ASSERT_GE(m, 10);
        const int h = c.fifths == 5 ? m - 1 : m / 5 - 1;
        boss->setHealth(h);
        view->spellEffects.clear();
        // The 6 picks the heal; after it comes one three-sided die for each step of healing, so
        // the order in the script matters.
        test::ScriptedRandom script{D6.shows(6)};
        for (int i = 0; i < c.dice; ++i) {
            script.add({D3.shows(1)});
        }
        EXPECT_FALSE(AI::crushTarget(level, boss, 1, 0));
        // Each die shows 1, so health rises by the number of dice but not past the maximum: from 9
        // with five dice to 14, and from 49 with one die to 50.
        EXPECT_EQ(boss->getHealth(), std::min(m, h + c.dice));
        EXPECT_EQ(view->spellEffects.size(), static_cast<std::size_t>(c.dice));
        ASSERT_FALSE(view->spellEffects.empty());
        // The heal is shown on the boss's own cell, (5, 2), not on the victim's.
        EXPECT_EQ(view->spellEffects.back(),
                  (test::FakeGameAnimation::SpellEffect{64, 5, 2, false}));
    }
}

} // namespace
} // namespace quarn
