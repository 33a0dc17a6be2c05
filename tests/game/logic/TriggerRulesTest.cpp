/*
 * Checks how a fired trigger changes the tile it points at, when closing a gate brings an ambush,
 * and who reacts to an alarm. Most tests build a level from a text picture, place the hero and a
 * Wire, and pass the Wire to Actions::handleTriggerActions; the alarm tests call
 * Actions::handleAlarmTrigger with the creature that set it off. Outcomes are read from the target
 * tile, the creatures and the combat log.
 */
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Entrance.h"
#include "dungeons/Gate.h"
#include "dungeons/Triggerable.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D3;
using test::GameTest;
using test::TestCreature;

// A trigger whose action bits and target a test sets.
class Wire : public test::TestTile, public Triggerable {
public:
    // The location is where the trigger acts, not where the Wire itself lies; that is decided by
    // addTile.
    Wire(int bits, Location at) : TestTile("trigger"), action(bits), target(at) {}
    int getTriggerAction() override { return action; }
    std::optional<Location> getTriggerTarget() override { return target; }
    void setTriggerAction(int bits) override { action = bits; }
    void setTriggerTarget(const std::optional<Location>& at) override { target = at; }

    // Public so that a test can change or clear them between two calls.
    int action;
    std::optional<Location> target;
};

class TriggerRules : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
    }

    std::shared_ptr<test::FakeGameAnimation> view;
};

TEST_F(TriggerRules, WithinAGroupOnlyTheFirstBitCounts) {
    using T = Triggerable;
    struct Case {
        const char* name;
        int bits;
        bool lockedBefore;
        bool lockedAfter;
    };
    // The expected values show that one lock bit is applied and the rest ignored. With set and
    // toggle on an open lock, applying both would lock it and open it again, yet it must end
    // locked. The same pair on a closed lock shows that set wins, since toggle alone would open
    // it. A bit from another group leaves the lock alone.
    const std::vector<Case> cases = {
        {"set and toggle on an open lock", T::SET_LOCKED | T::TOGGLE_LOCKED, false, true},
        {"set and toggle on a closed lock", T::SET_LOCKED | T::TOGGLE_LOCKED, true, true},
        {"toggle opens", T::TOGGLE_LOCKED, true, false},
        {"toggle closes", T::TOGGLE_LOCKED, false, true},
        {"unset before toggle", T::UNSET_LOCKED | T::TOGGLE_LOCKED, true, false},
        {"no lock bits", T::SET_HIDDEN, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = test::levelOf({".....", "....."});
        auto hero = Player::create();
        level->addCreature(hero, 0, 0);
        auto door = test::TestTile::make("door");
        door->setLocked(c.lockedBefore);
        level->addTile(door, 4, 1);
        // The wire lies at (2, 0) but aims at the door in (4, 1), so the change has to reach a
        // distant cell.
        auto wire = std::make_shared<Wire>(c.bits, Location(4, 1));
        level->addTile(wire, 2, 0);
        Actions::handleTriggerActions(level, hero, wire);
        EXPECT_EQ(door->isLocked(), c.lockedAfter);
    }
}

// The way up at the west end, a gate in the middle, the hero to the east of it.
class Ambush : public TriggerRules {
protected:
    // Two floor rows join the ladder in the west to the hero in the east. The gate at (4, 1)
    // blocks only the upper row, so a test decides whether the hero is shut in by leaving (4, 2)
    // open or filling it.
    void SetUp() override {
        TriggerRules::SetUp();
        level = test::levelOf(
            {"###############", "#.............#", "#.............#", "###############"});
        level->addTile(std::make_shared<Entrance>(Entrance::LADDER_UP), 1, 1);
        gate = std::make_shared<Gate>(false);
        level->addTile(gate, 4, 1);
        hero = Player::create();
        level->addCreature(hero, 9, 1);
        wire = std::make_shared<Wire>(Triggerable::SET_CLOSED | Triggerable::REMOVE_ON_USE,
                                      Location(4, 1));
        level->addTile(wire, 9, 2);
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<Gate> gate;
    std::shared_ptr<Player> hero;
    std::shared_ptr<Wire> wire;
};

TEST_F(Ambush, AGateThatLeavesAWayOpenCallsNobody) {
    // The row below the gate still leads west.
    const int before = level->getCreatureCount();
    Actions::handleTriggerActions(level, hero, wire);
    EXPECT_TRUE(gate->isImpassable());
    EXPECT_EQ(level->getCreatureCount(), before);
    EXPECT_TRUE(combatLog->getLines().empty());
}

TEST_F(Ambush, AGateThatShutsTheHeroInCallsFourToSix) {
    for (int face = 1; face <= 3; ++face) {
        SCOPED_TRACE(face);
        // Each face needs a new level, because the previous round has closed the gate and added
        // creatures.
        SetUp();
        // Filling (4, 2) removes the way round the gate. The walls are rebuilt afterwards so that
        // they match the changed floor.
        level->setFloor(4, 2, false);
        level->createWalls();
        const int before = level->getCreatureCount();
        // The number of callers is 3 plus the planned D3, so faces 1, 2 and 3 bring 4, 5 and 6
        // creatures, each with one spell effect.
        test::PlannedRandom planned({D3.shows(face).value});
        Actions::handleTriggerActions(level, hero, wire);
        EXPECT_EQ(level->getCreatureCount(), before + 3 + face);
        EXPECT_EQ(combatLog->getLines().back(), "$1Orc miner says: Wrok wrok...");
        EXPECT_EQ(int(view->spellEffects.size()), 3 + face);
        // Newcomers are appended to the level's creatures, so the old count is the index of the
        // first one. They must appear within six cells of the hero at (9, 1), which allows columns
        // 3 to 15.
        for (int i = before; i < level->getCreatureCount(); ++i) {
            const auto c = level->getCreature(i);
            EXPECT_LE(std::abs(c->getX() - 9), 6);
            EXPECT_LE(std::abs(c->getY() - 1), 6);
        }
        TearDown();
    }
}

TEST_F(TriggerRules, AnAlarmSetOffByAnotherOnlyWarnsAHeroWhoHears) {
    struct Case {
        const char* name;
        bool heroDeaf;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{"hearing", false, {"You hear alarm bells in the distance."}},
                          Case{"deafened", true, {}}}) {
        SCOPED_TRACE(c.name);
        auto level = test::levelOf({"......"});
        auto hero = Player::create();
        level->addCreature(hero, 0, 0);
        if (c.heroDeaf) {
            hero->getEffects()->addStatusEffect(Effects::DEAFENED, 10, 0, std::nullopt);
        }
        auto goblin = TestCreature::make("Goblin");
        level->addCreature(goblin, 5, 0);
        // Drops anything logged while the level was set up, so that the deafened case can expect
        // an empty list.
        combatLog->takePlainLines();
        Actions::handleAlarmTrigger(level, goblin);
        EXPECT_EQ(combatLog->takePlainLines(), c.expected);
        // Hearing an alarm that the goblin set off must not turn the hero against it.
        EXPECT_FALSE(hero->isEnemy(goblin));
    }
}

TEST_F(TriggerRules, AnAlarmSetOffByTheHeroBringsTheHostileHearingOnIt) {
    auto level = test::levelOf({"......"});
    auto hero = Player::create();
    level->addCreature(hero, 0, 0);
    // The four listeners differ from one another in a single respect each: this guard is hostile,
    // hearing and alive, and the others lack one of these. Only this one may become the hero's
    // enemy.
    auto guard = TestCreature::make("Guard");
    guard->setHostile(true);
    auto deafGuard = TestCreature::make("Guard");
    deafGuard->setHostile(true);
    deafGuard->getEffects()->addStatusEffect(Effects::DEAFENED, 10, 0, std::nullopt);
    auto deadGuard = TestCreature::make("Guard");
    deadGuard->setHostile(true);
    auto peasant = TestCreature::make("Peasant");
    level->addCreature(guard, 2, 0);
    level->addCreature(deafGuard, 3, 0);
    level->addCreature(deadGuard, 4, 0);
    level->addCreature(peasant, 5, 0);
    // Killed after being placed, so the alarm still meets it among the level's creatures and has
    // to skip it.
    deadGuard->setHealth(0);
    Actions::handleAlarmTrigger(level, hero);
    EXPECT_TRUE(guard->isEnemy(hero));
    EXPECT_FALSE(deafGuard->isEnemy(hero));
    EXPECT_FALSE(deadGuard->isEnemy(hero));
    EXPECT_FALSE(peasant->isEnemy(hero));
    // The message about distant bells is for alarms set off by others, so the hero's own alarm
    // logs nothing.
    EXPECT_TRUE(combatLog->getLines().empty());
}

TEST_F(TriggerRules, ATargetCellWithoutATileDoesNothing) {
    auto level = test::levelOf({"....."});
    auto hero = Player::create();
    level->addCreature(hero, 0, 0);
    auto wire = std::make_shared<Wire>(Triggerable::SET_CLOSED | Triggerable::REMOVE_ON_USE,
                                       Location(4, 0));
    test::ScriptedRandom none{};
    // The first call has a target cell that holds no tile, the second no target at all. Both must
    // return without a message.
    Actions::handleTriggerActions(level, hero, wire);
    wire->target.reset();
    Actions::handleTriggerActions(level, hero, wire);
    EXPECT_TRUE(combatLog->getLines().empty());
}

} // namespace
} // namespace quarn
