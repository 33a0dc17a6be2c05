/*
 * Checks a door as a small state machine packed into one status number: flags for closed, locked,
 * found, picked and broken, the look, and the lock difficulty. The tests set a state, ask for the
 * difficulties, call the outcome of using or kicking directly instead of rolling for it, and
 * compare line, cue and resulting state. Opening, closing and unlocking are not done by the
 * outcome methods, so a test that needs the next state sets it itself. Other tests script or
 * sample the random draws of a new door and check that copies and saved text keep everything.
 */
#include "dungeons/Door.h"

#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::ScriptedRandom;

class DoorTest : public test::GameTest {};

std::string written(const Tile& tile) {
    return tile.toXMLTree()->toString();
}

// TRIGGERABLE on a locked door records that the hero has found the lock; TRIGGERED on top of it
// records that the lock was picked.
constexpr int FOUND = Tile::TRIGGERABLE;
constexpr int PICKED = Tile::TRIGGERABLE | Tile::TRIGGERED;

// One row of the door's states: the flags it starts with, what the hero does, and what the
// door answers and becomes.
struct StateRow {
    const char* what;
    int flags;
    // Stored in the status from bit 6 upwards, above the flags and the look: 10 is written as 640.
    int lockDifficulty;
    int useDifficulty;
    int breakDifficulty;
    int image;
    // The outcome to call, chosen by the row, so that no dice decide which one happens.
    std::function<std::optional<std::string>(Door&)> act;
    std::optional<std::string> line;
    std::vector<std::string> cues;
    // Compared together with the look and the lock difficulty as one number, so a change to a flag
    // the row does not mention fails too.
    int flagsAfter;
    int lockAfter;
};

// Using a door costs 2 when it is free, its lock difficulty when the lock is found, and 16 when it
// is locked but not found, or broken. Kicking costs the lock difficulty while locked, even on a
// broken door, and 6 otherwise.
TEST_F(DoorTest, EveryStateAnswersTheHeroWithItsLineCueAndChange) {
    const auto success = [](Door& d) { return d.onUseSuccess(); };
    const auto failure = [](Door& d) { return d.onUseFailure(); };
    const auto critical = [](Door& d) { return d.onUseCriticalFailure(); };
    const int closed = Tile::CLOSED;
    const int locked = Tile::CLOSED | Tile::LOCKED;
    // The rows for open and closed doors keep their flags: onUseSuccess gives the line and cue but
    // leaves CLOSED alone. What the outcomes do change is the found and picked marks and the lock
    // difficulty. A failed pick takes 10 to 9, a critical one resets 3 to 10, and 0 stays 0.
    const std::vector<StateRow> rows = {
        {"open",
         0,
         10,
         2,
         6,
         53,
         success,
         "You close the door.",
         {"sounds/actions/closeDoor.wav"},
         0,
         10},
        {"closed",
         closed,
         10,
         2,
         6,
         52,
         success,
         "You open the door.",
         {"sounds/actions/openDoor.wav"},
         closed,
         10},
        {"locked, not found",
         locked,
         10,
         16,
         10,
         52,
         failure,
         "You try to open the door but it seems to be locked.",
         {"sounds/actions/tryOpen.wav"},
         locked | FOUND,
         10},
        {"locked, found: a failed pick",
         locked | FOUND,
         10,
         10,
         10,
         52,
         failure,
         "You fail to pick the lock on the door.",
         {"sounds/actions/pickLockFail.wav"},
         locked | FOUND,
         9},
        {"locked, found: a critical failure",
         locked | FOUND,
         3,
         3,
         3,
         52,
         critical,
         "You fail to pick the lock on the door and its tumblers reset.",
         {"sounds/actions/pickLockFail.wav"},
         locked | FOUND,
         10},
        {"locked, found: picked",
         locked | FOUND,
         7,
         7,
         7,
         52,
         success,
         "You successfully pick the lock.",
         {"sounds/actions/pickLockSuccess.wav"},
         locked | PICKED,
         7},
        {"the lock cannot fall below 0",
         locked | FOUND,
         0,
         0,
         0,
         52,
         failure,
         "You fail to pick the lock on the door.",
         {"sounds/actions/pickLockFail.wav"},
         locked | FOUND,
         0},
        {"picked",
         closed | PICKED,
         10,
         2,
         6,
         52,
         success,
         "You open the door.",
         {"sounds/actions/openDoor.wav"},
         closed | PICKED,
         10},
        {"broken",
         Tile::BROKEN,
         10,
         16,
         6,
         277,
         failure,
         "The door seems to be broken and it won't close.",
         {},
         Tile::BROKEN,
         10},
        {"broken while closed and locked",
         Tile::BROKEN | locked,
         10,
         16,
         10,
         277,
         failure,
         "The door seems to be broken and it won't close.",
         {},
         Tile::BROKEN | locked,
         10},
    };
    // The part of the status that is the same in each row. Look 2 explains the pictures: 48 + 2 *
    // 2 = 52 closed, 53 open, and 273 + 2 * 2 = 277 broken.
    const int fixed = Tile::LOCKABLE | Tile::CLOSABLE | (Door::WOODEN_DOOR_2 << 2);
    for (const StateRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Building the door from an element sets the state in one step, without random draws or
        // defaults. The flags, look and difficulty occupy separate bits, so they can be joined
        // with a plain or.
        Door door(XMLTree("<door name=\"door\" status=\"" +
                          std::to_string(fixed | row.flags | (row.lockDifficulty << 6)) + "\"/>")
                      .getRoot());
        EXPECT_EQ(door.getUseDifficulty(Player::create()), row.useDifficulty);
        EXPECT_EQ(door.getBreakDifficulty(), row.breakDifficulty);
        EXPECT_EQ(door.getImageIndex(), row.image);
        // Empties the output first, so that the cues taken below come from this one action.
        output->take();
        EXPECT_EQ(row.act(door), row.line);
        EXPECT_EQ(output->take(), row.cues);
        EXPECT_EQ(door.toXMLTree()->getRoot()->getIntAttribute("status"),
                  fixed | row.flagsAfter | (row.lockAfter << 6));
    }
}

// Follows one lock through its whole course: impossible at first, 10 once the refusal has revealed
// it, 9 after a failed pick, then picked and free to open.
TEST_F(DoorTest, ALockedDoorNotYetFoundRefusesOnceThenAllowsPicking) {
    // Locked by a map property or a trigger, not by the door itself.
    Door door(Door::WOODEN_DOOR_0);
    door.setLocked(true);
    const auto hero = Player::create();
    EXPECT_EQ(door.getUseDifficulty(hero), Dice::IMPOSSIBLE);
    // The first failure only reveals the lock and costs no difficulty. The second one is a real
    // attempt, and it gives a different line and lowers the number.
    EXPECT_EQ(door.onUseFailure(), "You try to open the door but it seems to be locked.");
    EXPECT_EQ(door.getUseDifficulty(hero), Door::LOCK_DIFFICULTY);
    EXPECT_EQ(door.onUseFailure(), "You fail to pick the lock on the door.");
    EXPECT_EQ(door.getUseDifficulty(hero), 9);
    EXPECT_EQ(door.onUseSuccess(), "You successfully pick the lock.");
    EXPECT_TRUE(door.isTriggered());
    // The rule unlocks the door; from then on using it opens it.
    door.setLocked(false);
    EXPECT_EQ(door.getUseDifficulty(hero), Dice::AUTOMATIC);
    EXPECT_EQ(door.getBreakDifficulty(), Dice::EASY);
    EXPECT_EQ(door.onUseSuccess(), "You open the door.");
}

// Covers the outcomes of a kick and the texts of a broken door. The door is marked as broken by
// the test before onBreakSuccess is called, since the later checks need that state.
TEST_F(DoorTest, KickingTheDoor) {
    Door door(Door::WOODEN_DOOR_3);
    const auto damage = door.getBreakDamage();
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->getExpression(), "D3");
    EXPECT_EQ(damage->getProperties(), Damage::PHYSICAL);
    // The first damage is still held here, so its address cannot be reused and differing pointers
    // prove two separate objects.
    EXPECT_NE(door.getBreakDamage(), damage) << "a new damage every time";
    EXPECT_EQ(door.getUseDamage(), nullptr);
    EXPECT_EQ(door.onUseCauseOfDeath(), std::nullopt);
    EXPECT_EQ(door.onBreakFailure(), "You kick the door but it doesn't seem to budge.");
    EXPECT_EQ(door.onBreakCriticalFailure(),
              "You attempt to kick the door but you trip over and plunge head first against it.");
    // Neither failure plays a cue. The crack of the successful kick is then the only one in the
    // next take.
    EXPECT_TRUE(output->take().empty());
    door.setBroken(true);
    EXPECT_EQ(door.onBreakSuccess(), "You kick the door and it cracks wide open.");
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/breakSolid.wav"});
    EXPECT_EQ(door.getImageIndex(), 279);
    EXPECT_EQ(door.onLook(), "You see a broken door.");
    EXPECT_EQ(door.onEntry(), "You see a broken door here.");

    // The cause of death follows the hero.
    auto hero = Player::create();
    hero->setFemale(true);
    // The cause of death takes no creature as an argument, so the hero has to be the shared player
    // for the pronoun to follow.
    Singletons::player = hero;
    EXPECT_EQ(door.onBreakCauseOfDeath(),
              "She died of a broken neck after plunging head first against a door.");
    hero->addStatusEffect(Effects::BLINDED);
    EXPECT_EQ(door.onEntry(), std::nullopt) << "a blinded hero sees nothing";
}

// Each look has its own closed and open pictures side by side and one broken picture: look 3 gives
// 54, 55 and 279. Walking onto a door that is not broken gives no entry line.
TEST_F(DoorTest, PicturesAndLinesByLookAndState) {
    for (int look = 0; look < Door::DOOR_TYPES; ++look) {
        SCOPED_TRACE(look);
        Door door(look);
        EXPECT_EQ(door.getImageIndex(), 48 + 2 * look);
        EXPECT_EQ(door.onLook(), "You see a closed door.");
        EXPECT_EQ(door.onEntry(), std::nullopt);
        door.setClosed(false);
        EXPECT_EQ(door.getImageIndex(), 49 + 2 * look);
        EXPECT_EQ(door.onLook(), "You see a door.");
        door.setBroken(true);
        EXPECT_EQ(door.getImageIndex(), 273 + 2 * look);
        door.setClosed(true);
        EXPECT_EQ(door.getImageIndex(), 273 + 2 * look) << "broken whatever CLOSED says";
    }
    // A look beyond the four (a damaged save) draws nothing rather than another picture.
    Door odd(9);
    // The formula for real looks would give 48 + 2 * 9 = 66, a picture that is not a door's; the
    // look is checked against the range first.
    EXPECT_EQ(odd.getImageIndex(), -1);
    odd.setBroken(true);
    EXPECT_EQ(odd.getImageIndex(), -1);
}

struct DrawCase {
    double look;
    double closed;
    // Empty when the door comes out open, because then the lock is not drawn for.
    std::optional<double> locked;
    int expectedLook;
    bool isClosed;
    bool isLocked;
};

// The rows sit on the limits. The look is the quarter the first draw falls in, so 0.5 gives 2. A
// second draw below 0.9 closes the door, so 0.89 does and 0.9 does not. A third below 0.25 locks
// it, so 0.24 does and 0.25 does not.
TEST_F(DoorTest, ANewDoorDrawsItsLookThenWhetherItIsClosedThenLocked) {
    const std::vector<DrawCase> cases = {
        {0.0, 0.95, std::nullopt, 0, false, false}, // open: no third draw
        {0.3, 0.9, std::nullopt, 1, false, false},  // the edge of the 10%
        {0.6, 0.89, 0.25, 2, true, false},
        {0.99, 0.5, 0.24, 3, true, true},
        {0.5, 0.0, 0.0, 2, true, true},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.look) + " " + std::to_string(c.closed));
        std::vector<test::Draw> draws = {c.look, c.closed};
        if (c.locked) {
            draws.emplace_back(*c.locked);
        }
        ScriptedRandom script(draws);
        Door door;
        EXPECT_EQ(door.getSubType(), c.expectedLook);
        EXPECT_EQ(door.isClosed(), c.isClosed);
        EXPECT_EQ(door.isLocked(), c.isLocked);
        EXPECT_TRUE(door.isLockable());
        EXPECT_TRUE(door.isClosable());
        EXPECT_EQ(door.getLockDifficulty(), Door::LOCK_DIFFICULTY);
        EXPECT_EQ(door.getName(), "door");
        EXPECT_EQ(door.getType(), "door");
    }
}

// Samples real draws instead of scripting them. The shares follow from the two chances: 0.1 open,
// 0.9 * 0.75 = 0.675 closed but not locked, and 0.9 * 0.25 = 0.225 locked.
TEST_F(DoorTest, NewDoorsAreNeverLockedWhileOpenAndKeepTheirShares) {
    int open = 0;
    int closed = 0;
    int locked = 0;
    constexpr int N = 20000;
    for (int i = 0; i < N; ++i) {
        Door door;
        EXPECT_FALSE(door.isLocked() && !door.isClosed());
        open += door.isClosed() ? 0 : 1;
        locked += door.isLocked() ? 1 : 0;
        closed += door.isClosed() && !door.isLocked() ? 1 : 0;
    }
    // With 20000 doors the standard deviation of these shares is about 0.002 to 0.003, so the
    // tolerances leave more than four of them and a chance failure is very rare.
    EXPECT_NEAR(open / double(N), 0.1, 0.01);
    EXPECT_NEAR(closed / double(N), 0.675, 0.015);
    EXPECT_NEAR(locked / double(N), 0.225, 0.015);
}

// Both setters write the one lock difficulty, kept between 0 and 15: 40 becomes 15 and -5 becomes
// 0. Unclamped values would spill out of their bits of the status.
TEST_F(DoorTest, TheDifficultySettersStoreTheLockDifficultyClamped) {
    Door door(Door::WOODEN_DOOR_1);
    // The door must be locked and found, otherwise getUseDifficulty would answer with a fixed
    // number instead of the stored one.
    door.setLocked(true);
    door.setTriggerable(true);
    door.setUseDifficulty(4);
    EXPECT_EQ(door.getUseDifficulty(nullptr), 4);
    door.setBreakDifficulty(12);
    EXPECT_EQ(door.getBreakDifficulty(), 12);
    door.setUseDifficulty(40);
    EXPECT_EQ(door.getLockDifficulty(), 15);
    door.setBreakDifficulty(-5);
    EXPECT_EQ(door.getLockDifficulty(), 0);
    EXPECT_EQ(door.getSubType(), Door::WOODEN_DOOR_1) << "the look stays";
}

// Changes look, flags, difficulty, place and description away from what a new door has, so that a
// value dropped by the copy or the saved text shows up as a difference.
TEST_F(DoorTest, ACopyAndASavedDoorKeepLookDifficultyAndFlags) {
    Door door(Door::WOODEN_DOOR_3);
    door.setLocked(true);
    door.setTriggerable(true);
    door.onUseFailure(); // the lock difficulty falls to 9
    door.setLocation(12, 30);
    // The ampersand and angle brackets have to be escaped in the text and restored on reading.
    door.setDesc("Oak & <iron>");
    const std::string once = written(door);

    const auto copy = door.duplicate();
    ASSERT_NE(dynamic_cast<Door*>(copy.get()), nullptr);
    EXPECT_EQ(written(*copy), once);
    EXPECT_EQ(dynamic_cast<Door&>(*copy).getLockDifficulty(), 9);

    const auto back = Tile::createSubClass(XMLTree(once).getRoot());
    auto* read = dynamic_cast<Door*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(written(*read), once);
    EXPECT_EQ(read->getDesc(), "Oak & <iron>");
    // A second round of writing and reading catches escapes that pile up, such as an ampersand
    // escaped again on each save.
    EXPECT_EQ(written(*Tile::createSubClass(XMLTree(written(*read)).getRoot())), once);

    // A door read from an element takes no defaults of its own.
    const auto bare =
        Tile::createSubClass(XMLTree("<door x=\"1\" y=\"2\" status=\"0\"/>").getRoot());
    ASSERT_NE(bare, nullptr);
    // No name, no lockable flag and a lock difficulty of 0, where a newly built door has "door",
    // the flag and 10. Filling these in on loading would change the saved text.
    EXPECT_EQ(bare->getName(), std::nullopt);
    EXPECT_FALSE(bare->isLockable());
    EXPECT_EQ(dynamic_cast<Door&>(*bare).getLockDifficulty(), 0);
    EXPECT_EQ(written(*bare), "<door x=\"1\" y=\"2\" status=\"0\"/>\n");
}

// Asks as a creature and as nobody, and gets the same answers. The text compared at the end shows
// that the queries do not mark the lock as found; only onUseFailure does that.
TEST_F(DoorTest, TheHeroFindsTheLockOnlyThroughTheOutcomesTheRulesCallForTheHero) {
    // The difficulty a creature sees does not depend on who asks, and asking changes nothing.
    Door door(Door::WOODEN_DOOR_0);
    door.setLocked(true);
    const std::string before = written(door);
    EXPECT_EQ(door.getUseDifficulty(test::TestCreature::make()), Dice::IMPOSSIBLE);
    EXPECT_EQ(door.getUseDifficulty(nullptr), Dice::IMPOSSIBLE);
    EXPECT_EQ(door.getBreakDifficulty(), Door::LOCK_DIFFICULTY);
    EXPECT_EQ(written(door), before);
}

} // namespace
} // namespace quarn
