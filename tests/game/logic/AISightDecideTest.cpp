/*
 * Checks what the AI can see, when a creature may move silently, and how one decision is chosen
 * from a weighted list. The sight tests share a partly lit room with one viewer; they place other
 * creatures in it, change flags and effects, and compare the answers of the AI's static methods. A
 * creature placed for one case is removed at its end, while the viewer stays and has its changes
 * undone. The flag for ignoring invisibility is static state of the AI, so it is reset around each
 * sight test. The decision tests need no room and steer the choice with scripted random draws.
 */
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "knowledge/Talents.h"
#include "logic/AI.h"
#include "logic/Decision.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::ScriptedRandom;
using test::TestCreature;

// Sets the creature's energy to the amount (within its maximum).
void energise(Creature& c, int amount) {
    // Going through zero makes the result independent of the energy the creature started with.
    c.adjustEnergy(-c.getEnergy());
    c.adjustEnergy(amount);
}

// A room lit by a torch in its west part; its east end (x 9 and 10) lies in the dark, and a
// wall stub at (5, 3) hides the cells behind it from the south row.
class AISight : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AI::ignoreInvisibility = false;
        level = test::levelOf({"############", "#..........#", "#..........#", "#....#.....#",
                               "#..........#", "############"});
        auto torch = test::TestTile::make("torch");
        torch->setLightRadius(4);
        level->addTile(torch, 2, 2);
        // Shadows are worked out from the light sources, so this must follow the placing of the
        // torch.
        level->createShadows();
        viewer = TestCreature::make("Viewer");
        level->addCreature(viewer, 1, 1);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal assertion has ended the test, so a case that
        // set the flag cannot pass it on.
        AI::ignoreInvisibility = false;
        GameTest::TearDown();
    }

    // The creature stays in the level until it is removed, so a loop that uses the same cell again
    // must remove it first.
    std::shared_ptr<TestCreature> place(const std::string& name, int x, int y) {
        auto c = TestCreature::make(name);
        level->addCreature(c, x, y);
        return c;
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<TestCreature> viewer;
};

TEST_F(AISight, SeeingACreatureNeedsSightLightOrABeastsEyes) {
    // These two checks secure the ground for the table: the far cell really is dark and the near
    // one is not. Without them a change to the lighting could make rows pass for the wrong reason.
    ASSERT_EQ(level->getShadowTile(10, 1), Area::SHADOW_TILE);
    ASSERT_NE(level->getShadowTile(3, 1), Area::SHADOW_TILE);
    struct Case {
        const char* name;
        int tx, ty;
        bool blinded, invisible, hidden, beast;
        bool expected;
    };
    // The first row is the plain success, and the next three each add one obstacle to it. The last
    // two share the dark cell and differ only in the viewer being a beast.
    const std::vector<Case> cases = {
        {"lit and in sight", 3, 1, false, false, false, false, true},
        {"blinded viewer", 3, 1, true, false, false, false, false},
        {"invisible target", 3, 1, false, true, false, false, false},
        {"hidden target", 3, 1, false, false, true, false, false},
        {"dark and far", 10, 1, false, false, false, false, false},
        {"dark and far, beast viewer", 10, 1, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = place("Target", c.tx, c.ty);
        if (c.blinded) {
            viewer->addStatusEffect(Effects::BLINDED);
        }
        if (c.invisible) {
            target->addStatusEffect(Effects::INVISIBLE);
        }
        target->setHidden(c.hidden);
        viewer->setBeast(c.beast);
        EXPECT_EQ(AI::canSee(level, viewer, target), c.expected);
        // Only the viewer needs cleaning up, since the target is dropped along with its effect and
        // hidden flag.
        viewer->removeStatusEffect(Effects::BLINDED);
        viewer->setBeast(false);
        level->removeCreature(target);
    }
    // A missing target or a missing level must give a plain no instead of a crash.
    EXPECT_FALSE(AI::canSee(level, viewer, std::shared_ptr<Creature>()));
    EXPECT_FALSE(AI::canSee(nullptr, viewer, viewer));
}

TEST_F(AISight, AWallHidesTheCellBehindIt) {
    // Straight past the stub at (5, 3): blocked; a column aside: clear.
    viewer->setLocation(5, 4);
    // The cell is shown to be lit, so the refusal below comes from the wall and not from darkness.
    ASSERT_NE(level->getShadowTile(5, 1), Area::SHADOW_TILE);
    EXPECT_FALSE(AI::canSee(level, viewer, 5, 1));
    EXPECT_TRUE(AI::canSee(level, viewer, 2, 4));
    // Far into the dark only a beast sees; two cells into it anyone does.
    EXPECT_FALSE(AI::canSee(level, viewer, 9, 4));
    // This cell is 2 columns from the viewer at (5, 4); the refused one above is 4 columns away.
    EXPECT_TRUE(AI::canSee(level, viewer, 7, 4));
}

// A move is visible if either its start or its end can be seen. An invisible mover shows only when
// the ignore flag is set and the mover counts the viewer as an enemy; one of the two is not
// enough.
TEST_F(AISight, DarkHidesAMoverAtAnyDistanceButItsDestinationMayShow) {
    struct Case {
        const char* name;
        // The start cell and the step from it; the destination is their sum, so (9, 2) with a step
        // of (-4, 0) ends at (5, 2).
        int mx, my, dx, dy;
        bool invisible, ignore, enemy, beast;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"lit mover", 3, 1, 1, 0, false, false, false, false, true},
        {"dark mover stepping deeper", 9, 1, 1, 0, false, false, false, false, false},
        {"dark mover stepping into the light", 9, 2, -4, 0, false, false, false, false, true},
        {"dark mover, beast viewer", 9, 1, 1, 0, false, false, false, true, true},
        {"invisible mover", 3, 1, 1, 0, true, false, true, false, false},
        {"invisible hunter of the viewer while ignoring", 3, 1, 1, 0, true, true, true, false,
         true},
        {"invisible mover that is no enemy while ignoring", 3, 1, 1, 0, true, true, false, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mover = place("Mover", c.mx, c.my);
        if (c.invisible) {
            mover->addStatusEffect(Effects::INVISIBLE);
        }
        if (c.enemy) {
            mover->addEnemy(viewer);
        }
        AI::ignoreInvisibility = c.ignore;
        viewer->setBeast(c.beast);
        EXPECT_EQ(AI::canSeeBeforeOrAfterMove(level, viewer, mover, c.dx, c.dy), c.expected);
        viewer->setBeast(false);
        // The enmity is cleared through the viewer because it stays for the next case, while the
        // mover does not.
        viewer->removeAllEnemies(level);
        level->removeCreature(mover);
    }
    // With a step of (0, 0) the start and the end are the same lit cell, so only the viewer's
    // blindness can hide the mover.
    auto blind = place("Mover", 3, 1);
    viewer->addStatusEffect(Effects::BLINDED);
    EXPECT_FALSE(AI::canSeeBeforeOrAfterMove(level, viewer, blind, 0, 0));
}

// The table takes away one condition at a time. An enemy that can see the sneaking creature
// prevents the move, unless the creature is hidden already or the wall stub stands between them. A
// friend of the hero is refused even when hidden.
TEST_F(AISight, SilentMoveNeedsTheTalentEnergyAndNoWatchingEnemy) {
    Singletons::player = Player::create();
    level->addCreature(Singletons::player, 10, 4);
    struct Case {
        const char* name;
        bool talent;
        int energy;
        bool heroFriend, hidden;
        int ex, ey; // an enemy's cell; -1 for none
        bool expected;
    };
    const std::vector<Case> cases = {
        {"no talent", false, 3, false, false, -1, -1, false},
        {"no energy", true, 0, false, false, -1, -1, false},
        {"friend of the hero", true, 3, true, true, -1, -1, false},
        {"unwatched", true, 3, false, false, -1, -1, true},
        {"an enemy in sight", true, 3, false, false, 3, 1, false},
        {"an enemy in sight but hidden already", true, 3, false, true, 3, 1, true},
        {"an enemy past the stub", true, 3, false, false, 5, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sneak = place("Sneak", 5, 4);
        sneak->setKnownTalents(c.talent ? Talents::SILENT_MOVE : 0);
        energise(*sneak, c.energy);
        sneak->setHidden(c.hidden);
        if (c.heroFriend) {
            sneak->addFriend(Singletons::player);
        }
        std::shared_ptr<TestCreature> enemy;
        // Only x is tested for the marker value, and the enemy pointer stays empty when there is
        // none.
        if (c.ex >= 0) {
            enemy = place("Enemy", c.ex, c.ey);
            sneak->addEnemy(enemy);
        }
        EXPECT_EQ(AI::canMoveSilently(level, sneak), c.expected);
        // Ties are cut before the creature leaves the level, because the hero remains there for
        // the following cases.
        sneak->removeAllFriends(level);
        sneak->removeAllEnemies(level);
        level->removeCreature(sneak);
        if (enemy) {
            level->removeCreature(enemy);
        }
    }
    EXPECT_FALSE(AI::canMoveSilently(nullptr, viewer));
}

// Adds nothing to the base fixture: decide is called here with null in place of its first two
// arguments, so no level has to be built.
class AIDecide : public test::GameTest {};

// Chances are added up along the list, and the first candidate whose running sum is at least the
// roll wins. With 25 and 75, rolls 0 to 25 give the first and 26 to 99 the second. With 10 and 10
// the sum ends at 20, so roll 20 still gives the second, but 21 is out of reach and falls back to
// index 0.
TEST_F(AIDecide, TheFirstCandidateWinsUpToAndIncludingItsChance) {
    using List = std::vector<std::shared_ptr<Decision>>;
    const List fleeOrShoot = {std::make_shared<Decision>(Decision::FLEE, 25),
                              std::make_shared<Decision>(Decision::SHOOT, 75)};
    const List healOrBuff = {std::make_shared<Decision>(Decision::HEAL, 60),
                             std::make_shared<Decision>(Decision::BUFF, 40)};
    // Chances that cannot reach the roll fall back on the first.
    const List tooLittle = {std::make_shared<Decision>(Decision::REST, 10),
                            std::make_shared<Decision>(Decision::MOVE, 10)};
    struct Case {
        const char* name;
        const List* list;
        int roll;
        // An index into the list, not an action.
        int expected;
    };
    const std::vector<Case> cases = {
        {"flee at 0", &fleeOrShoot, 0, 0},    {"flee at 25", &fleeOrShoot, 25, 0},
        {"shoot at 26", &fleeOrShoot, 26, 1}, {"shoot at 99", &fleeOrShoot, 99, 1},
        {"heal at 60", &healOrBuff, 60, 0},   {"buff at 61", &healOrBuff, 61, 1},
        {"second at 20", &tooLittle, 20, 1},  {"nothing reaches 21", &tooLittle, 21, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The half aims at the middle of the roll's interval: 26 becomes 0.265, which scales back
        // to 26.5 and truncates to 26. A bare 0.29 times 100 could come out just below 29 and give
        // the wrong roll.
        ScriptedRandom script{(c.roll + 0.5) / 100.0};
        EXPECT_EQ(AI::decide(nullptr, nullptr, *c.list), c.expected);
    }
}

// One candidate is returned as index 0 without a roll, while an empty or null list gives -1, which
// callers must not use as an index.
TEST_F(AIDecide, ShortListsDrawNothing) {
    const std::vector<std::shared_ptr<Decision>> one = {
        std::make_shared<Decision>(Decision::REST, 100)};
    ScriptedRandom none{};
    EXPECT_EQ(AI::decide(nullptr, nullptr, one), 0);
    EXPECT_EQ(AI::decide(nullptr, nullptr, std::vector<std::shared_ptr<Decision>>{}), -1);
    EXPECT_EQ(AI::decide(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(none.drawn(), 0);
    // The single candidate is written to the log even though nothing had to be drawn.
    EXPECT_FALSE(logLines("Decision (action=REST, dx=0, dy=0, chance=100, item=null)").empty());
}

} // namespace
} // namespace quarn
