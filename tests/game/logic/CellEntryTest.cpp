/*
 * Tries what happens when a creature enters, leaves or stays in a cell with a trap, web, wire, pad
 * or spawner on it, along with the jumps and charges that bring it there. The tests lay tiles in a
 * corridor one cell wide, call Actions directly and then read position, energy, health, log lines,
 * sounds and what the view recorded. Several call the entry rules for a cell without moving the
 * creature, which keeps those rules apart from the walking rules. Where a result hangs on chance,
 * the draws are scripted or planned.
 */
#include "animations/MoveAnimation.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Snareable.h"
#include "dungeons/Spawnable.h"
#include "dungeons/Trap.h"
#include "dungeons/Triggerable.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Damage.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"
#include "support/game/ViewFrame.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;

// A hero of plain abilities (every modifier 0, energy full) in a corridor of one row.
class CellEntry : public GameTest {
protected:
    // The floor runs from x = 1 to x = 6 in a single row and the hero stands at its west end, so
    // (2, 1) is the only open cell next to him; several tests rely on that. The trap warning flag
    // is static and outlives a test, so it is reset here whatever ran before.
    void SetUp() override {
        GameTest::SetUp();
        Actions::trapWarningShown = false;
        view = installDungeonView();
        level = test::levelOf({"########", "#......#", "########"});
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        // Filled after the abilities are set, because the maximum is read at this moment.
        hero->setHealth(hero->getMaxHealth());
        hero->setMoveSoundPath(std::string("sounds/actions/humanMove0.wav"));
        level->addCreature(hero, 1, 1);
    }
    // Clears the flag again, or a warning shown here would carry over into tests outside this
    // fixture.
    void TearDown() override {
        Actions::trapWarningShown = false;
        GameTest::TearDown();
    }

    // Gives null when no animation is set or when it is of another type, so a test asserts the
    // result before using it.
    std::shared_ptr<MoveAnimation> move() const {
        return std::dynamic_pointer_cast<MoveAnimation>(Singletons::getMoveAnimation());
    }

    // Takes the lines written so far and empties the log; a bare call drops those of the
    // preparation.
    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

// Tiredness is looked at before the escape roll, as the empty script shows. The move returns true
// although the hero stays where he is, so the result tells that the turn was used and not that he
// moved.
TEST_F(CellEntry, ATiredHeroCannotTryToLeaveABearTrap) {
    auto trap = std::make_shared<Trap>(Trap::BEAR_TRAP);
    trap->setHidden(false);
    level->addTile(trap, 1, 1);
    ASSERT_TRUE(Actions::isSnared(level, hero));
    hero->adjustEnergy(-hero->getEnergy());
    lines();
    ScriptedRandom none{};
    EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false)) << "the attempt uses the turn";
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You are too tired to break free from the bear trap."}));
    EXPECT_TRUE(hero->isAt(1, 1));
}

// Standing on the trap's cell is not enough to be held: the talent counts as well. The trap is
// still hidden after the step, which shows that it did not spring.
TEST_F(CellEntry, ATrapMasterIsNotHeldByABearTrapNorSpringsIt) {
    hero->setTalentKnown(Talents::TRAP_MASTER, true);
    auto trap = std::make_shared<Trap>(Trap::BEAR_TRAP);
    level->addTile(trap, 2, 1);
    const int health = hero->getHealth();
    EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false)) << "no warning for the master";
    EXPECT_TRUE(hero->isAt(2, 1));
    EXPECT_TRUE(trap->isHidden());
    EXPECT_EQ(hero->getHealth(), health);
    EXPECT_FALSE(Actions::isSnared(level, hero));
}

// The jump goes from (1, 1) over (2, 1) to (3, 1), even when its check fails critically. The fall
// takes 2 health and the pit has to take at least 1 more, hence the strict comparison with health
// - 2.
TEST_F(CellEntry, ACriticallyFailedJumpStillLandsOnTheSpikedPit) {
    auto pit = std::make_shared<Trap>(Trap::SPIKED_PIT);
    level->addTile(pit, 3, 1);
    const int health = hero->getHealth();
    lines();
    // Snake eyes fail critically; the fall costs 2 of a D3; the pit's own harm is unplanned.
    test::PlannedRandom planned({D6.shows(1).value, D6.shows(1).value, D3.shows(2).value});
    EXPECT_TRUE(Actions::jumpAt(level, hero, Actions::EAST));
    EXPECT_TRUE(hero->isAt(3, 1));
    const auto written = lines();
    ASSERT_FALSE(written.empty());
    // Only the first line is compared, since what follows depends on the pit's unplanned draws.
    EXPECT_EQ(written[0], "You jump over a floor but you land face first on the floor.");
    EXPECT_LT(hero->getHealth(), health - 2) << "the fall and then the pit";
    EXPECT_FALSE(pit->isHidden()) << "the pit's entry rules ran";
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy() - 1);
    ASSERT_TRUE(move());
    EXPECT_EQ(move()->getStopX(), 2) << "the flight is shown to the middle cell";
}

// A refused jump returns false, costs no energy and is decided before any roll. The three tries
// fail on a creature in the cell to be crossed, on rock, and on a number that is not accepted as a
// direction.
TEST_F(CellEntry, JumpsOverBlockedCellsAreRefused) {
    level->addCreature(TestCreature::make("Orc"), 2, 1);
    ScriptedRandom none{};
    EXPECT_FALSE(Actions::jumpAt(level, hero, Actions::EAST)) << "a creature in the way";
    EXPECT_FALSE(Actions::jumpAt(level, hero, Actions::NORTH)) << "rock";
    EXPECT_FALSE(Actions::jumpAt(level, hero, 7));
    EXPECT_TRUE(hero->isAt(1, 1));
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy());
}

// A charge comes in two halves. The first makes the orc an enemy, spends 1 energy and sets up the
// animation to (2, 1), the cell in front of the orc. The second half, finishCharge, moves the hero
// there and strikes the blow.
TEST_F(CellEntry, AChargeRunsThreeCellsAndEndsNextToTheTarget) {
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 3, 1);
    lines();
    EXPECT_TRUE(Actions::chargeAt(level, hero, 3, 1));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You charge at " +
                                                 orc->getPrefixedName(false).value_or("?") + "."}));
    ASSERT_TRUE(move());
    EXPECT_TRUE(move()->isCharge());
    EXPECT_EQ(move()->getTarget(), orc);
    EXPECT_EQ(Location(move()->getMoveX(), move()->getMoveY()), Location(2, 1));
    EXPECT_EQ(Location(move()->getStopX(), move()->getStopY()), Location(2, 1));
    EXPECT_TRUE(hero->isEnemy(orc));
    EXPECT_TRUE(hero->isAt(1, 1)) << "the view moves the charger at the end";
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy() - 1);

    // Called by hand in the place of the view, with the cell where the animation stops and the
    // target it carries.
    Actions::finishCharge(level, hero, 2, 1, orc);
    EXPECT_TRUE(hero->isAt(2, 1));
    EXPECT_FALSE(lines().empty()) << "the charge ends in a blow, hit or miss";
}

// The orc at (2, 1) is too near and (5, 1) is empty. Each refusal writes its own line and plays
// the same sound, and neither costs energy.
TEST_F(CellEntry, ChargesAtNothingOrNextDoorAreRefused) {
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 2, 1);
    lines();
    // Drops the sounds played so far, as lines() does for the log, so that just the two refusals
    // are compared.
    output->take();
    EXPECT_FALSE(Actions::chargeAt(level, hero, 2, 1));
    EXPECT_FALSE(Actions::chargeAt(level, hero, 5, 1));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You can't charge adjacent targets.",
                                                 "You can't charge there."}));
    EXPECT_EQ(output->take(), (std::vector<std::string>{"sounds/actions/cantUse.wav",
                                                        "sounds/actions/cantUse.wav"}));
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy());
}

// The hero does not take a step: the trap lies under him, and the end of levitation alone runs the
// rules of the cell. Only the first line is compared, because the trap's own outcome is left to
// chance.
TEST_F(CellEntry, LandingAfterLevitationRunsTheCell) {
    auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    level->addTile(trap, 1, 1);
    lines();
    Actions::handleLevitationEnded(level, hero);
    const auto written = lines();
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], "You land on " + trap->getPrefixedName(false).value_or("?") + ".");
    EXPECT_FALSE(trap->isHidden());
}

// The first call uses four dice, since the talent grants a second try: 1 + 2 fails and so does 2 +
// 2. The next call uses two, because 6 + 6 succeeds at once and no second try is made.
TEST_F(CellEntry, FreeSearchesComeFromKeenEyeAndTheRing) {
    auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    level->addTile(trap, 2, 1);
    hero->setTalentKnown(Talents::KEEN_EYE, true);
    lines();
    {
        // One free search: it fails the check, and the re-roll Keen Eye grants, and says
        // nothing.
        ScriptedRandom script{D6.shows(1), D6.shows(2), D6.shows(2), D6.shows(2)};
        Actions::handleFreeActions(level, hero);
    }
    EXPECT_TRUE(lines().empty());
    {
        ScriptedRandom script{D6.shows(6), D6.shows(6)};
        Actions::handleFreeActions(level, hero);
    }
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You notice something and find " +
                                        trap->getPrefixedName(false).value_or("?") + " nearby."}));
}

// A wire whose action bits and target a test sets.
class Wire : public test::TestTile, public Triggerable {
public:
    // The trigger methods read and write the public fields directly, so a change made either way
    // is seen by both.
    Wire(int bits, Location at) : TestTile("trigger"), action(bits), target(at) {}
    int getTriggerAction() override { return action; }
    std::optional<Location> getTriggerTarget() override { return target; }
    void setTriggerAction(int bits) override { action = bits; }
    void setTriggerTarget(const std::optional<Location>& at) override { target = at; }

    int action;
    std::optional<Location> target;
};

// The door is locked by the first entry and unlocked by hand; its state after a second entry tells
// whether the wire fired again.
TEST_F(CellEntry, AWireFiresOnEveryEntryUnlessItIsMarkedToFireOnce) {
    for (bool once : {false, true}) {
        SCOPED_TRACE(once);
        // The second pass uses the same two cells, so the door and the wire of the first have to
        // go.
        level->removeAllTiles(6, 1);
        level->removeAllTiles(3, 1);
        auto door = test::TestTile::make("door");
        level->addTile(door, 6, 1);
        auto wire = std::make_shared<Wire>(Triggerable::SET_LOCKED, Location(6, 1));
        // Hidden beforehand, so that the check after the entry shows that firing uncovers the
        // wire.
        wire->setHidden(true);
        // This flag is what marks the wire: with true the second entry leaves the door unlocked,
        // with false it locks it again.
        wire->setTriggerable(once);
        level->addTile(wire, 3, 1);
        // The hero himself stays at (1, 1); the entry rules take the cell from the arguments.
        Actions::handleTileEntry(level, hero, 3, 1);
        EXPECT_TRUE(door->isLocked());
        EXPECT_FALSE(wire->isHidden());
        door->setLocked(false);
        Actions::handleTileEntry(level, hero, 3, 1);
        EXPECT_EQ(door->isLocked(), !once);
    }
}

// Two bits are joined in one action. The wire is gone from its cell afterwards, yet the door at
// (6, 1) has been hidden, so removing the wire must not cut its own action short.
TEST_F(CellEntry, AWireRemovedOnEntryStillActs) {
    auto door = test::TestTile::make("door");
    level->addTile(door, 6, 1);
    auto wire = std::make_shared<Wire>(Triggerable::REMOVE_ON_ENTRY | Triggerable::SET_HIDDEN,
                                       Location(6, 1));
    level->addTile(wire, 3, 1);
    Actions::handleTileEntry(level, hero, 3, 1);
    EXPECT_FALSE(level->getTile(3, 1));
    EXPECT_TRUE(door->isHidden());
    // The removal is shown as a single burst at the wire's column, not at the door's.
    ASSERT_EQ(view->tileBursts.size(), 1U);
    EXPECT_EQ(view->tileBursts[0].x, 3);
}

// The wire carries the same action as the firing wire above and the levitation is what differs, so
// the door stays unlocked because of that effect.
TEST_F(CellEntry, ALevitatingCreatureFloatsOverAWire) {
    auto door = test::TestTile::make("door");
    level->addTile(door, 6, 1);
    auto wire = std::make_shared<Wire>(Triggerable::SET_LOCKED, Location(6, 1));
    level->addTile(wire, 3, 1);
    hero->getEffects()->addStatusEffect(Effects::LEVITATED, 10, 0, std::nullopt);
    Actions::handleTileEntry(level, hero, 3, 1);
    EXPECT_FALSE(door->isLocked());
}

// A pad that sends whoever steps on it elsewhere.
class Pad : public test::TestTile, public Snareable {
public:
    Pad() : TestTile("trap") {
        setName(std::string("Pad"));
        setHidable(true);
    }
    // The same value for each creature, and the setter below ignores its argument, so the
    // difficulty cannot change during a test.
    int getSnareDifficulty(const std::shared_ptr<Creature>&) override { return 2; }
    void setSnareDifficulty(int) override {}
    bool canSnareFloaters() override { return false; }
    bool canDamageEthereals() override { return false; }
    bool requiresClimbCheck() override { return false; }
    bool requiresSwimCheck() override { return water; }
    std::shared_ptr<Damage> getSnareDamage() override { return damage; }
    std::optional<std::string> onMoveOutSuccess() override { return std::nullopt; }
    std::optional<std::string> onMoveOutFailure() override { return std::nullopt; }
    std::optional<std::string> onMoveOutCriticalFailure() override { return std::nullopt; }
    std::optional<std::string> onMoveOutFatigue() override { return std::nullopt; }
    std::optional<std::string> onMoveOutCauseOfDeath() override { return "He fell."; }
    std::optional<std::string> onRestSuccess() override { return std::nullopt; }
    std::optional<std::string> onRestFailure() override { return std::nullopt; }
    std::optional<std::string> onRestCriticalFailure() override { return std::nullopt; }
    std::optional<std::string> onRestCauseOfDeath() override { return std::nullopt; }

    // Switches the swim check on; a test sets it to turn the same pad into water.
    bool water = false;
    // The amount is 0 and the type is teleport, so being sent elsewhere is all that this tile does
    // to its victim.
    std::shared_ptr<Damage> damage = std::make_shared<Damage>(std::string("0"), Damage::TELEPORT);
};

// Where the hero lands is left to chance, so the test checks only that he has left (1, 1), and
// that a single line tells of it.
TEST_F(CellEntry, ATeleportingSnareDislocatesItsVictim) {
    auto pad = std::make_shared<Pad>();
    level->addTile(pad, 1, 1);
    lines();
    Actions::handleTileEntry(level, hero, 1, 1);
    EXPECT_FALSE(hero->isAt(1, 1));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You feel that you have been dislocated."}));
}

// The pad still carries its teleport damage here, and only the swim check is added. That the hero
// stays at (1, 1) shows that the damage is not applied when the tile is water.
TEST_F(CellEntry, WaterPutsOutFireAndDoesNoHarm) {
    auto pad = std::make_shared<Pad>();
    pad->water = true;
    level->addTile(pad, 1, 1);
    hero->getEffects()->addStatusEffect(Effects::ON_FIRE, 10, 0, std::nullopt);
    // Makes sure that he really burns; otherwise the check after the entry would pass without the
    // water doing anything.
    ASSERT_TRUE(hero->isAffectedBy(Effects::ON_FIRE));
    Actions::handleTileEntry(level, hero, 1, 1);
    EXPECT_FALSE(hero->isAffectedBy(Effects::ON_FIRE));
    EXPECT_TRUE(hero->isAt(1, 1)) << "water does not send anyone away";
}

// The lasher rises on the hero's own cell, and the planned value 0.1 settles its kind. In the
// corridor he can be pushed only to (2, 1); on the one-cell level further down there is no such
// cell and he dies instead.
TEST_F(CellEntry, ALasherPushesTheHeroAsideOrGoesThroughIt) {
    lines();
    {
        test::PlannedRandom lasher({0.1});
        Actions::spawnLasher(level, nullptr, 1, 1);
    }
    const auto newcomer = level->getCreature(1, 1);
    ASSERT_TRUE(newcomer);
    EXPECT_EQ(newcomer->getUnmodifiedName(), std::optional<std::string>("Lasher"));
    EXPECT_TRUE(newcomer->isStunned());
    EXPECT_TRUE(hero->isAt(2, 1));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Lasher bursts out of the ground.",
                                                 newcomer->getTheName(true).value_or("?") +
                                                     " pushes you aside as it comes forth."}));

    // Walled in on every side, the hero has nowhere to go.
    auto pit = test::levelOf({"###", "#.#", "###"});
    // He was pushed to (2, 1), which is rock on this smaller level, so his position is set back
    // before he is added.
    hero->setLocation(1, 1);
    pit->addCreature(hero, 1, 1);
    {
        test::PlannedRandom slicer({0.9});
        Actions::spawnLasher(pit, nullptr, 1, 1);
    }
    EXPECT_TRUE(hero->isDead());
    ASSERT_TRUE(hero->getCauseOfDeath());
    // Only the end of the sentence is compared, which leaves the words before it open.
    EXPECT_TRUE(hero->getCauseOfDeath()->ends_with(
        " died of a full body tentacle penetration of the worst kind."));
}

// A lasher the hero sees coming forth changes the map around it: the whole view is drawn anew.
TEST_F(CellEntry, ALasherInSightRepaintsTheWholeView) {
    // The hero and the view are both given this room, so that the lasher appears on the map being
    // shown.
    auto room = test::levelOf({"########", "#......#", "########"});
    room->addCreature(hero, 1, 1);
    hero->setArea(room);
    view->setArea(room);
    // A repaint still waiting from the change of area is drawn first, so the rectangle read below
    // comes from the lasher.
    test::drawPendingRepaint(*view);
    {
        test::PlannedRandom lasher({0.1});
        Actions::spawnLasher(room, nullptr, 5, 1);
    }
    ASSERT_TRUE(room->getCreature(5, 1));
    // The rectangle starts at (0, 0) and takes in the full width and height, not just the cell at
    // (5, 1).
    EXPECT_EQ(view->getRepaint(),
              (AreaAnimation::CellRect{0, 0, room->getTotalWidth(), room->getTotalHeight()}));
}

TEST_F(CellEntry, AWebDropsASpiderOrOnAVeryBadRollAMamalob) {
    struct Case {
        int first;
        int second;
        const char* kind;
    };
    // The sum of the two dice decides the kind: 3 + 3 = 6 brings a Spider and 1 + 1 = 2 a Mamalob.
    for (const Case& c : {Case{3, 3, "Spider"}, Case{1, 1, "Mamalob"}}) {
        SCOPED_TRACE(c.kind);
        // The web is handed straight to the rule and never laid on the level, so the hero does not
        // have to be held in it.
        auto web = std::make_shared<Trap>(Trap::SPIDER_WEB);
        const int before = level->getCreatureCount();
        lines();
        output->take();
        {
            // The free cell next to the hero, then the 2D6.
            test::PlannedRandom planned({0.0, D6.shows(c.first).value, D6.shows(c.second).value});
            Actions::checkSpiderWeb(level, hero, web);
        }
        ASSERT_EQ(level->getCreatureCount(), before + 1);
        // The newest creature stands last in the level's list, so the last index finds the one
        // just dropped.
        const auto spider = level->getCreature(level->getCreatureCount() - 1);
        EXPECT_EQ(spider->getUnmodifiedName(), std::optional<std::string>(c.kind));
        EXPECT_TRUE(hero->isEnemy(spider));
        EXPECT_TRUE(spider->isAt(1, 1, 1));
        EXPECT_EQ(lines(), (std::vector<std::string>{spider->getPrefixedName(true).value_or("?") +
                                                     " descends down from the ceiling."}));
        EXPECT_EQ(output->take().front(), "sounds/actions/spawnSpider.wav");
        // Frees the only open cell beside the hero, which the next spider needs.
        level->removeCreature(spider);
    }
    // Another kind of trap ends the rule before any draw. The count of 1 is the hero alone.
    test::ScriptedRandom none{};
    Actions::checkSpiderWeb(level, hero, std::make_shared<Trap>(Trap::BEAR_TRAP));
    EXPECT_EQ(level->getCreatureCount(), 1) << "only a web drops spiders";
}

// Held in a web, the hero who fails badly at getting out or at resting brings a spider down:
// reached through the hero's own step and rest, not through the web rule alone.
TEST_F(CellEntry, AHeroWhoFailsBadlyInAWebBringsDownASpider) {
    struct Case {
        const char* name;
        // Chooses between resting and stepping away; a bad failure at either has to lead to the
        // same spider.
        bool rest;
        const char* line;
    };
    for (const Case& c :
         {Case{"leaving", false,
               "You attempt to break free from the spider web but you are interrupted by a "
               "strange sound."},
          Case{"resting", true, "You rest in the web and you hear a strange sound above you."}}) {
        SCOPED_TRACE(c.name);
        auto web = std::make_shared<Trap>(Trap::SPIDER_WEB);
        // The web is laid under the hero and no entry rules run, so it is uncovered by hand before
        // the check that it holds him.
        web->setHidden(false);
        level->addTile(web, 1, 1);
        ASSERT_TRUE(Actions::isSnared(level, hero));
        const int before = level->getCreatureCount();
        lines();
        {
            // The check comes up 1 and 1; then the free cell next to the hero and a 2D6 of 6.
            test::PlannedRandom planned(
                {D6.shows(1).value, D6.shows(1).value, 0.0, D6.shows(3).value, D6.shows(3).value});
            if (c.rest) {
                EXPECT_TRUE(Actions::rest(level, hero, false));
            } else {
                // Like resting, the step returns true although the hero goes nowhere, since the
                // failed attempt takes his turn.
                EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
            }
        }
        EXPECT_TRUE(hero->isAt(1, 1)) << "the web still holds the hero";
        ASSERT_EQ(level->getCreatureCount(), before + 1);
        const auto spider = level->getCreature(level->getCreatureCount() - 1);
        EXPECT_EQ(spider->getUnmodifiedName(), std::optional<std::string>("Spider"));
        // The planned 0.0 picks the first free cell, and beside the hero (2, 1) is the only one.
        EXPECT_TRUE(spider->isAt(2, 1));
        EXPECT_TRUE(hero->isEnemy(spider));
        EXPECT_EQ(lines(),
                  (std::vector<std::string>{c.line, spider->getPrefixedName(true).value_or("?") +
                                                        " descends down from the ceiling."}));
        level->removeCreature(spider);
        // The second case lays its own web on this cell, so the first one is taken away.
        level->removeTile(web);
        // Tops up the energy, so that the second case cannot be turned down because the hero is
        // too tired.
        hero->adjustEnergy(hero->getMaxEnergy());
    }
}

// A hole that counts its turns.
class Hole : public test::TestTile, public Spawnable {
public:
    // It offers no creature to spawn, so being called leaves no trace other than its two counters.
    Hole() : TestTile("spawner") {}
    std::shared_ptr<Creature> getSpawn() override { return nullptr; }
    bool spawnAlways() override { return false; }
    void handleTileEntry() override { ++entries; }
    void handleEndOfTurn() override { ++turns; }
    int entries = 0;
    int turns = 0;
};

// Two holes tell the two rules apart: the end of a turn reaches both of them, an entry only the
// one on the entered cell.
TEST_F(CellEntry, SpawningTilesHaveTheirTurnAndTheirEntry) {
    auto first = std::make_shared<Hole>();
    auto second = std::make_shared<Hole>();
    level->addTile(first, 4, 1);
    level->addTile(second, 5, 1);
    Actions::handleEndOfTurn(level);
    // A missing level is accepted, and the counters below have to be 1 all the same.
    Actions::handleEndOfTurn(nullptr);
    EXPECT_EQ(first->turns, 1);
    EXPECT_EQ(second->turns, 1);
    Actions::handleTileEntry(level, hero, 4, 1);
    EXPECT_EQ(first->entries, 1);
    EXPECT_EQ(second->entries, 0);
}

TEST_F(CellEntry, AnUnarmedTrapDoesNothingToWhoeverEntersIt) {
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 4, 1);
    const std::shared_ptr<Creature> visitors[] = {hero, orc};
    // Goes through the kinds by number up to TRAP_TYPES, so a kind added within that range is
    // tried without a change here.
    for (int kind = 0; kind < Trap::TRAP_TYPES; ++kind) {
        for (const std::shared_ptr<Creature>& who : visitors) {
            SCOPED_TRACE(std::to_string(kind) + (who == hero ? " hero" : " orc"));
            // The trap is laid where the visitor already stands, so being thrown elsewhere would
            // show as a change of position.
            const int x = who->getX();
            auto trap = std::make_shared<Trap>(kind);
            // The one setting that differs from a working trap; it has to be off before the entry
            // rules run.
            trap->setTrapped(false);
            level->addTile(trap, x, 1);
            const int health = who->getHealth();
            lines();
            output->take();
            {
                // Allows no draw at all, so the trap has to be passed over before any damage or
                // check is rolled.
                ScriptedRandom none{};
                Actions::handleTileEntry(level, who, x, 1);
            }
            EXPECT_EQ(who->getHealth(), health);
            EXPECT_TRUE(who->isAt(x, 1)) << "no throw to another cell";
            EXPECT_TRUE(trap->isHidden()) << "nothing sprang to show it";
            EXPECT_FALSE(Actions::isSnared(level, who));
            EXPECT_TRUE(lines().empty());
            EXPECT_TRUE(output->take().empty()) << "no cue either";
            // Leaves the cell free, so that the next trap is tried there alone.
            level->removeTile(trap);
        }
    }
    // Armed again, the same trap springs.
    auto trap = std::make_shared<Trap>(Trap::BEAR_TRAP);
    level->addTile(trap, 1, 1);
    // The counterpart to the loop: this trap was left armed as built, and the same entry now
    // uncovers it and holds the hero. The silence above is therefore due to the switch and not to
    // the way the rules are called.
    Actions::handleTileEntry(level, hero, 1, 1);
    EXPECT_FALSE(trap->isHidden());
    EXPECT_TRUE(Actions::isSnared(level, hero));
}

} // namespace
} // namespace quarn
