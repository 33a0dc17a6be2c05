/*
 * Drives the player actions (use, move, rest, search, look) against one dungeon feature at a time
 * and checks the outcome. A test puts a tile or creature beside the hero, empties the combat log,
 * fixes the random draws, calls the action, then reads back log lines, tile state and experience.
 * The log, the sound output and the recording view keep what earlier steps left, so they have to
 * be emptied or allowed for before the action under test. For use and move, the boolean result
 * tells whether the turn was spent.
 */
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/SoundDefines.h"
#include "dungeons/Blood.h"
#include "dungeons/Boulder.h"
#include "dungeons/Door.h"
#include "dungeons/Gate.h"
#include "dungeons/Lever.h"
#include "dungeons/Light.h"
#include "dungeons/Shroom.h"
#include "dungeons/Storage.h"
#include "dungeons/Torch.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Hunger.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

namespace quarn {
namespace {

using test::D6;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;

// A hero of plain abilities (every modifier 0, energy and health full) in a small room.
class Features : public GameTest {
protected:
    // The base fixture is set up first, since the view, log and output used here build on it.
    // Health is filled after the abilities are set, so the maximum read is the one that goes with
    // them.
    void SetUp() override {
        GameTest::SetUp();
        // This flag belongs to Actions and not to the fixture, so it outlives a test. It is
        // cleared here and again in TearDown, so that neither an earlier nor a later test depends
        // on the order of running.
        Actions::trapWarningShown = false;
        view = installDungeonView();
        // Strings are rows (y) and characters are columns (x), both from 0, so the floor spans x 1
        // to 5 and y 1 to 3. The hero at (2, 2) has free floor on all sides, and an offset of (1,
        // 0) means cell (3, 2).
        level = test::levelOf({"#######", "#.....#", "#.....#", "#.....#", "#######"});
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        hero->setHealth(hero->getMaxHealth());
        hero->setMoveSoundPath(std::string("sounds/actions/humanMove0.wav"));
        level->addCreature(hero, 2, 2);
    }
    void TearDown() override {
        Actions::trapWarningShown = false;
        GameTest::TearDown();
    }

    // A locked chest east of the hero, neither trapped nor tried yet.
    std::shared_ptr<Storage> lockedChest() {
        // The triggerable flag carries whether the lock has been tried: while it is false a use
        // merely reports the lock, and once it is true a use rolls to pick it.
        auto chest = std::make_shared<Storage>(Storage::CHEST);
        chest->setLockable(true);
        chest->setLocked(true);
        chest->setTrapped(false);
        chest->setTriggerable(false);
        chest->setTriggered(false);
        level->addTile(chest, 3, 2);
        return chest;
    }

    // Taking the lines also empties the log, so a call whose result is dropped discards what the
    // setup wrote, and the next call returns just the lines of the action between them.
    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    // Stands in for the screen and records the loot windows, effects, dialogues and texts it is
    // asked to show, which the tests then compare.
    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

// The same call is made three times and means something else each time, because the chest moves
// from untried to tried to open.
TEST_F(Features, ALockedChestFailsAtOnceFirstThenItsLockCanBePicked) {
    auto chest = lockedChest();
    lines();
    {
        // An empty script plans no draw: finding out that the chest is locked takes no dice.
        ScriptedRandom none{};
        EXPECT_TRUE(Actions::use(level, hero, 1, 0)) << "the try uses the turn";
    }
    const auto first = lines();
    // An assertion rather than an expectation, because the next line indexes the first element and
    // has to be skipped if the log is empty.
    ASSERT_EQ(first.size(), 1U);
    EXPECT_TRUE(first[0].ends_with(" but it seems to be locked.")) << first[0];
    EXPECT_TRUE(chest->isLocked());

    // Now the lock is known and can be picked against 12: 6 + 6 succeeds critically.
    const int experience = hero->getExperience();
    {
        ScriptedRandom script{D6.shows(6), D6.shows(6)};
        EXPECT_TRUE(Actions::use(level, hero, 1, 0));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"You successfully pick the lock."}));
    EXPECT_FALSE(chest->isLocked());
    EXPECT_EQ(hero->getExperience(), experience + chest->getUnlockExperience());

    // Open, it is browsed through the loot window, which uses no turn.
    EXPECT_FALSE(Actions::use(level, hero, 1, 0));
    EXPECT_EQ(view->lootWindows, (std::vector<Location>{{3, 2}}));
}

// The lever works its gate from afar through the hero's own use; kicked to a standstill, it
// works nothing any more.
TEST_F(Features, ACrankedLeverWorksItsGateUntilItIsKickedStuck) {
    auto gate = std::make_shared<Gate>();
    level->addTile(gate, 5, 1);
    auto lever = std::make_shared<Lever>();
    // The lever knows its gate by location, not by pointer, so this has to match the cell the gate
    // was added to.
    lever->setTriggerTarget(Location{5, 1});
    level->addTile(lever, 3, 2);
    lines();
    // The gate starts open, so three cranks leave it shut. The last check of the test relies on
    // that: a stuck lever that still worked would open it again.
    for (const bool shut : {true, false, true}) {
        SCOPED_TRACE(shut ? "closing" : "opening");
        ScriptedRandom none{};
        EXPECT_TRUE(Actions::use(level, hero, 1, 0));
        EXPECT_EQ(lines(), (std::vector<std::string>{"You crank the lever."}));
        EXPECT_EQ(gate->isImpassable(), shut);
    }
    // The step cue never repeats its last variant: two primed cues leave the last one at 2
    // whatever ran before, so that the kick's cue takes exactly one draw of 0.0.
    for (const std::vector<double>& draws : {std::vector<double>{0.0, 0.5}, {0.99}}) {
        test::PlannedRandom prime(draws);
        SoundDefines::playMoveSound(hero);
    }
    {
        // Walking into the lever kicks it: the step's cue, then 6 and 6 beat its 12.
        test::PlannedRandom script({0.0, D6.shows(6).value, D6.shows(6).value});
        // The move aims at the lever's cell (3, 2). It returns true although the hero does not
        // change cells, because the kick takes the place of the step.
        EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
    }
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You kick the lever causing it to be stuck for good."}));
    EXPECT_TRUE(lever->isBroken());
    EXPECT_TRUE(hero->isAt(2, 2)) << "the kick is the whole turn";
    {
        ScriptedRandom none{};
        EXPECT_TRUE(Actions::use(level, hero, 1, 0));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "You can't seem to figure out a way to use the broken lever."}));
    EXPECT_TRUE(gate->isImpassable()) << "the stuck lever leaves the gate as it was";
}

// A wall torch used by the hero from the cell it lights: lit, doused and lit again, the first
// lighting alone earning its point, every lighting costing the dark passenger, and the torch
// staying the closed, blocking wall feature it is.
TEST_F(Features, TheHeroLightsAndDousesAWallTorchFromTheCellItLights) {
    // The torch sits in the top wall at (2, 0) while its light is a tile of its own at (2, 1), so
    // both have to be added. The hero is then moved into the lit cell and reaches the torch with
    // the offset (0, -1).
    auto torch = std::make_shared<Torch>(Torch::SOUTH);
    level->addTile(torch, 2, 0);
    level->addTile(std::shared_ptr<Tile>(torch->getLight()), 2, 1);
    level->removeCreature(hero);
    level->addCreature(hero, 2, 1);
    lines();
    // One use of the torch: the line it writes, the light radius afterwards and the experience
    // gained by that use.
    struct Step {
        const char* line;
        int radius;
        int experience;
    };
    for (const Step& step :
         {Step{"You light the wall torch.", 2, 1}, Step{"You douse the wall torch.", 0, 0},
          Step{"You light the wall torch.", 2, 0}}) {
        SCOPED_TRACE(step.line);
        // Lighting the torch clears this challenge, so it is set again before each step. Otherwise
        // the third step would find it gone already and prove nothing.
        hero->setChallenge(Player::DARK_PASSENGER, true);
        const int experience = hero->getExperience();
        {
            ScriptedRandom none{};
            EXPECT_TRUE(Actions::use(level, hero, 0, -1));
        }
        EXPECT_EQ(lines(), (std::vector<std::string>{step.line}));
        EXPECT_EQ(torch->getLight()->getLightRadius(), step.radius);
        EXPECT_EQ(hero->getExperience(), experience + step.experience);
        // The challenge must survive exactly when the torch ends up dark: radius 2 clears it,
        // radius 0 leaves it set.
        EXPECT_EQ((hero->getChallenges() & Player::DARK_PASSENGER) != 0, step.radius == 0);
        EXPECT_TRUE(torch->isClosed());
        EXPECT_TRUE(torch->isImpassable());
    }
}

// A mushroom patch that grows under the light a wall torch casts is harvested as anywhere else.
TEST_F(Features, AMushroomPatchInATorchsLightCanBeHarvested) {
    auto torch = std::make_shared<Torch>(Torch::SOUTH);
    // The torch is lit directly instead of through a use, which keeps its line, experience and
    // challenge out of this test.
    torch->setLightRadius(2);
    level->addTile(torch, 2, 0);
    level->addTile(std::shared_ptr<Tile>(torch->getLight()), 2, 1);
    // Grown from blood, a patch lies below every other tile of its cell.
    auto patch = std::make_shared<Shroom>();
    level->addTile(patch, 2, 1, true);
    // Guards the premise: the cell holds both the light and the patch, and the lookup has to
    // return the patch for the use to reach it.
    ASSERT_EQ(level->getTile(2, 1), patch);
    lines();
    {
        // No draw is planned, so the harvest is left to the seeded source. That is why the check
        // below accepts any of the three outcomes instead of one fixed line.
        test::PlannedRandom rest({});
        EXPECT_TRUE(Actions::use(level, hero, 0, -1));
    }
    const auto said = lines();
    ASSERT_FALSE(said.empty());
    const std::vector<std::string> harvests = {
        "You harvest a bloodcap from the mushroom patch.",
        "You fail to harvest the mushroom patch.",
        "You attempt to harvest the mushroom patch but it spews spores on your face."};
    EXPECT_NE(std::find(harvests.begin(), harvests.end(), said.front()), harvests.end())
        << said.front();
    // The harvest must leave the other tile of the cell alone, so the torch still shines with the
    // radius set above.
    EXPECT_EQ(torch->getLight()->getLightRadius(), 2);
}

// Three chests in turn: a plain amulet opens a tried lock, a cursed one fails it, and neither the
// amulet nor a roll matters while the lock is untried.
TEST_F(Features, TheAmuletOfSevenKeysDecidesAnyTriedLock) {
    struct Case {
        const char* name;
        bool cursed;
        bool tried;
        bool opens;
        const char* begins;
    };
    for (const Case& c : {Case{"uncursed", false, true, true, "You successfully pick"},
                          Case{"cursed", true, true, false, "You fail to pick"},
                          Case{"untried", false, false, false, "You try to open"}}) {
        SCOPED_TRACE(c.name);
        // The chest of the previous case still stands here, possibly open, so the cell is cleared
        // before a fresh one is added.
        level->removeAllTiles(3, 2);
        auto chest = lockedChest();
        chest->setTriggerable(c.tried);
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(Amulets::SEVEN_KEYS);
        amulet->setProperty(Item::CURSED, c.cursed);
        // The slot is emptied first, so that the amulet of the previous case is taken off before
        // the next one is put on.
        hero->getEquipment()->setItem(Equipment::AMULET, nullptr);
        hero->getEquipment()->setItem(Equipment::AMULET, amulet);
        lines();
        // A roll that fails the lock either way; the amulet replaces it. An untried lock
        // cannot be picked at all, so nothing is rolled.
        ScriptedRandom script{};
        if (c.tried) {
            // 2 + 2 makes 4, far below the 12 a chest's lock asks for, so the uncursed case can
            // open it through the amulet alone.
            script.add({D6.shows(2), D6.shows(2)});
        }
        EXPECT_TRUE(Actions::use(level, hero, 1, 0));
        EXPECT_EQ(!chest->isLocked(), c.opens);
        const auto written = lines();
        ASSERT_EQ(written.size(), 1U);
        // Searching backwards from position 0 can match at index 0 and nowhere else, so a result
        // of 0 means the line starts with the expected text.
        EXPECT_EQ(written[0].rfind(c.begins, 0), 0U) << written[0];
    }
}

// The use takes the tile off the level and puts an item into the hero's pack, so both ends of the
// exchange are checked.
TEST_F(Features, ATrapMasterTakesABearTrapAsAKit) {
    hero->setTalentKnown(Talents::TRAP_MASTER, true);
    auto trap = std::make_shared<Trap>(Trap::BEAR_TRAP);
    trap->setHidden(false);
    level->addTile(trap, 3, 2);
    lines();
    // The master's use of a bear trap needs no roll.
    EXPECT_TRUE(Actions::use(level, hero, 1, 0));
    EXPECT_FALSE(level->getTile(3, 2)) << "the trap tile is gone";
    const auto kit = hero->getItemArray()->getFirstItem("Bear Trap");
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->getName(), std::optional<std::string>("Bear Trap"));
}

// Three parts: a monster on traps and wires, a monster on a locked door, and finally the hero on a
// web. The last part shows that the log, output and view do record such events, so their silence
// for the monster means something.
TEST_F(Features, AMonsterDisarmsTrapsAndWiresWithoutTheHerosCueEffectOrLine) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<Tile>()> make;
        int die1;
        int die2;
        bool removed;
    };
    // Returns a maker instead of a tile, because a tile that is disarmed leaves the level and each
    // case needs a new one.
    const auto trap = [](int kind) {
        return [kind] {
            auto t = std::make_shared<Trap>(kind);
            t->setTrapped(true);
            t->setVisible(true);
            return std::shared_ptr<Tile>(t);
        };
    };
    const auto wire = [](int kind) {
        return [kind] {
            auto t = std::make_shared<Trigger>(kind);
            t->setVisible(true);
            return std::shared_ptr<Tile>(t);
        };
    };
    // The dice decide the outcome: 6 + 6 = 12 disarms and 1 + 2 = 3 misses. Both kinds of feature
    // appear with both results, since silence is required either way.
    const std::vector<Case> cases = {
        {"a bear trap disarmed", trap(Trap::BEAR_TRAP), 6, 6, true},
        {"a spike trap disarmed", trap(Trap::SPIKE_TRAP), 6, 6, true},
        {"a spider web missed", trap(Trap::SPIDER_WEB), 1, 2, false},
        {"a bear trap missed", trap(Trap::BEAR_TRAP), 1, 2, false},
        {"an alarm wire disarmed", wire(Trigger::ALARM_TRIGGER), 6, 6, true},
        {"an alarm wire missed", wire(Trigger::ALARM_TRIGGER), 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A missed trap stays in its cell, so it is cleared before the next case adds its own.
        level->removeAllTiles(5, 3);
        auto monster = TestCreature::make("Goblin");
        monster->setAbilities(7, 7, 7, 7);
        level->addCreature(monster, 4, 3);
        auto tile = c.make();
        level->addTile(tile, 5, 3);
        const int experience = monster->getExperience();
        // Log, sounds and effects are all emptied right before the use, so whatever they hold
        // afterwards comes from the monster's attempt.
        lines();
        output->take();
        view->effects.clear();
        {
            // The check's two dice; the cues of the old reading drew more.
            test::PlannedRandom planned({D6.shows(c.die1).value, D6.shows(c.die2).value});
            EXPECT_TRUE(Actions::use(level, monster, 1, 0));
        }
        // Compares the tile itself, not its kind, so the check holds whether the cell is empty or
        // shows something else afterwards.
        EXPECT_EQ(level->getTile(5, 3) != tile, c.removed) << "the disarm itself still happens";
        EXPECT_EQ(monster->getExperience() > experience, c.removed);
        EXPECT_TRUE(lines().empty());
        const auto cues = output->take();
        // The message after the check is evaluated on failure alone, so front() is not called on
        // an empty list here or in the effects check below.
        EXPECT_TRUE(cues.empty()) << cues.front();
        EXPECT_TRUE(view->effects.empty()) << "effect " << view->effects.front().effect;
        level->removeCreature(monster);
    }

    // A locked door: a monster's tries neither mark it found nor wear its lock down.
    auto monster = TestCreature::make("Goblin");
    monster->setAbilities(7, 7, 7, 7);
    level->addCreature(monster, 4, 3);
    auto door = std::make_shared<Door>(0);
    door->setLocked(true);
    level->addTile(door, 5, 3);
    output->take();
    // The door's triggerable flag is still false, so the try spends the turn without a roll, and
    // the flag has to stay false afterwards.
    EXPECT_TRUE(Actions::use(level, monster, 1, 0)) << "not found, it cannot be picked";
    EXPECT_FALSE(door->isTriggerable());
    // Marks the door as found by hand, which lets the next use get as far as the roll. That roll,
    // 1 + 2 = 3, fails the lock.
    door->setTriggerable(true);
    const int lock = door->getLockDifficulty();
    {
        test::PlannedRandom planned({D6.shows(1).value, D6.shows(2).value});
        EXPECT_TRUE(Actions::use(level, monster, 1, 0));
    }
    // The difficulty is compared with the value read before the failed try, since this is where
    // wear on the lock would show.
    EXPECT_EQ(door->getLockDifficulty(), lock);
    EXPECT_TRUE(door->isLocked());
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(output->take().empty());
    level->removeCreature(monster);

    // The hero's own miss shows the effect and sounds the miss on the web.
    auto web = trap(Trap::SPIDER_WEB)();
    level->addTile(web, 3, 2);
    lines();
    output->take();
    view->effects.clear();
    {
        // The same 1 and 2 as in the monster's missed web, so the one thing that differs is who
        // makes the attempt.
        test::PlannedRandom planned({D6.shows(1).value, D6.shows(2).value});
        EXPECT_TRUE(Actions::use(level, hero, 1, 0));
    }
    EXPECT_FALSE(lines().empty());
    EXPECT_FALSE(output->take().empty());
    ASSERT_EQ(view->effects.size(), 1U);
    EXPECT_EQ(view->effects[0].effect, Trap::DISARM_FAILURE_EFFECT);
}

TEST_F(Features, TheBorderWallIsOnlyAdmired) {
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 1, 1);
    lines();
    // The offset (0, 1) leads to the bare floor at (2, 3): no turn is used.
    EXPECT_TRUE(Actions::use(level, hero, 0, 1) == false) << "a floor cell with nothing on it";
    // Puts the hero beside the left border, so that the offset (-1, 0) aims at the wall cell (0,
    // 2).
    hero->setLocation(1, 2);
    EXPECT_TRUE(Actions::use(level, hero, -1, 0));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You admire the unbreakable granite wall."}));
    // The orc at (1, 1) aims at the border cell (1, 0). Unlike the hero it gets neither a line nor
    // a spent turn.
    EXPECT_FALSE(Actions::use(level, orc, 0, -1)) << "another creature just gets nothing";
    EXPECT_TRUE(lines().empty());
}

// Two ways to have nothing to regain: being whole already, and being hurt but starving.
TEST_F(Features, RestingWithNothingToRegainWritesAnIdleLine) {
    struct Case {
        const char* name;
        bool hungry;
        double pick;
        const char* line;
    };
    for (const Case& c : {Case{"rested", false, 0.0, "You roll your eyes."},
                          Case{"starving", true, 0.99, "You fart silently, whew."}}) {
        SCOPED_TRACE(c.name);
        if (c.hungry) {
            // Health lost, but no regeneration while starving.
            hero->setHungerLevel(0);
            hero->setHealth(hero->getMaxHealth() - 1);
        }
        lines();
        output->take();
        // The first draw is 0.0 in both cases and goes with the same sound. The second chooses the
        // line: 0.0 and 0.99 lie at the two ends of the range and give different ones.
        ScriptedRandom script{0.0, c.pick};
        EXPECT_TRUE(Actions::rest(level, hero));
        EXPECT_EQ(lines(), (std::vector<std::string>{c.line}));
        EXPECT_EQ(output->take(), (std::vector<std::string>{"sounds/effects/sniffSnort0.wav"}));
    }
}

TEST_F(Features, RestingRegainsEnergyAndRearmsFirst) {
    // One point is missing, so the single point a good rest gives back brings the hero to full
    // again.
    hero->adjustEnergy(-1);
    lines();
    {
        ScriptedRandom script{D6.shows(4), D6.shows(4)};
        EXPECT_TRUE(Actions::rest(level, hero));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"You rest and feel a bit more energetic."}));
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy());

    // createItem returns a general item, so the cast yields null if the name is unknown or not a
    // weapon. The assertion stops the test before that pointer is used.
    auto bow = std::dynamic_pointer_cast<Weapon>(Item::createItem("Crossbow", true));
    ASSERT_TRUE(bow);
    // A slowed crossbow is one that has to be rearmed. Resting clears the state, and with the
    // empty script below it does so without a roll.
    bow->setSlowed(true);
    hero->getEquipment()->setItem(Equipment::PRI_MH, bow);
    {
        ScriptedRandom none{};
        EXPECT_TRUE(Actions::rest(level, hero));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"You rearm " +
                                                 bow->getPrefixedName(false).value_or("?") + "."}));
    EXPECT_FALSE(bow->isSlowed());
}

// The last argument of search marks it as free. A free search that finds nothing leaves no line
// and no sound, while an ordinary one writes its line regardless. In these calls the result tells
// whether something was found.
TEST_F(Features, AFreeSearchIsSilentUnlessItFindsSomething) {
    output->take();
    lines();
    {
        ScriptedRandom none{};
        EXPECT_FALSE(Actions::search(level, hero, true));
    }
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(output->take().empty());
    const int experience = hero->getExperience();

    EXPECT_FALSE(Actions::search(level, hero, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You search your surroundings."}));
    EXPECT_EQ(hero->getExperience(), experience);

    auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    // The trap lies diagonally from the hero, at (3, 3), and starts out hidden without being told
    // to, which the assertion confirms before the search.
    level->addTile(trap, 3, 3);
    ASSERT_TRUE(trap->isHidden());
    {
        // 6 + 6 = 12 finds the trap. The find is worth 10 experience, measured from the value read
        // before the empty search, which added nothing.
        ScriptedRandom script{D6.shows(6), D6.shows(6)};
        EXPECT_TRUE(Actions::search(level, hero, false));
    }
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You search your surroundings and find " +
                                        trap->getPrefixedName(false).value_or("?") + "."}));
    EXPECT_FALSE(trap->isHidden());
    EXPECT_EQ(hero->getExperience(), experience + 10);
}

TEST_F(Features, ASearchUncoversAHiddenFoeForExperience) {
    auto thief = TestCreature::make("Thief");
    thief->setHidden(true);
    level->addCreature(thief, 1, 1);
    // Makes the hidden creature a foe of the hero. The find then reads as something noticed in the
    // shadows, without naming the creature, and earns the same 10 points as a hidden trap.
    thief->addEnemy(hero);
    const int experience = hero->getExperience();
    lines();
    ScriptedRandom script{D6.shows(6), D6.shows(6)};
    EXPECT_TRUE(Actions::search(level, hero, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You notice something skulking in the shadows."}));
    EXPECT_FALSE(thief->isHidden());
    EXPECT_EQ(hero->getExperience(), experience + 10);
}

TEST_F(Features, LookingAtAnUnhurtCreatureEndsWithABlank) {
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 4, 2);
    orc->setHealth(orc->getMaxHealth());
    lines();
    // Takes the cell itself, (4, 2), not an offset from the hero as use does.
    Actions::lookAt(level, 4, 2);
    // The expected line ends with a full stop and a space, so the comparison also fails if the
    // trailing blank is lost.
    EXPECT_EQ(
        combatLog->getLines(),
        (std::vector<std::string>{"You see " + orc->getPrefixedName(false).value_or("?") + ". "}));
}

// A bear trap lets its captive regain energy even on a failed roll, while a water pit gives
// nothing unless the roll is good.
TEST_F(Features, RestingInASnareRegainsEnergyByItsKind) {
    struct Case {
        const char* name;
        int kind;
        int first;
        int second;
        bool regains;
    };
    const std::vector<Case> cases = {
        {"bear trap, a failed roll", Trap::BEAR_TRAP, 1, 2, true},
        {"water pit, a failed roll", Trap::WATER_PIT, 1, 2, false},
        {"water pit, a good roll", Trap::WATER_PIT, 4, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The trap goes into the hero's own cell, so the one from the previous case is removed
        // first, or two snares would share it.
        level->removeAllTiles(2, 2);
        auto trap = std::make_shared<Trap>(c.kind);
        trap->setHidden(false);
        level->addTile(trap, 2, 2);
        // Drains energy to exactly 0, so that the value after the rest is the gain itself: 1 or 0.
        hero->adjustEnergy(-hero->getEnergy());
        lines();
        // The dice give 1 + 2 = 3 for a failed roll and 4 + 4 = 8 for a good one.
        ScriptedRandom script{D6.shows(c.first), D6.shows(c.second)};
        EXPECT_TRUE(Actions::rest(level, hero));
        EXPECT_EQ(hero->getEnergy(), c.regains ? 1 : 0);
        if (!c.regains) {
            EXPECT_EQ(lines(), (std::vector<std::string>{"You rest but don't feel any better."}));
        }
    }
}

TEST_F(Features, DiggingAWallNeedsADigger) {
    // The wall to dig stands inside the room, at x 2 to 4 of row 2, because the border is of
    // another, unbreakable kind. From (3, 1) the offset (0, 1) aims at its middle cell (3, 2).
    auto walled = test::levelOf({"#######", "#.....#", "#.###.#", "#.....#", "#######"});
    // The hero leaves the fixture's level before entering this one, so that he does not stand in
    // two levels at once.
    level->removeCreature(hero);
    walled->addCreature(hero, 3, 1);
    lines();
    {
        ScriptedRandom none{};
        EXPECT_TRUE(Actions::use(walled, hero, 0, 1));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"You admire the almost unbreakable wall."}));
    EXPECT_TRUE(walled->isWall(3, 2));

    auto digger = Item::createItem("Digger", true);
    hero->getEquipment()->setItem(Equipment::PRI_MH, digger);
    {
        // 6 + 6 breaks the wall; wear and the falling boulder are left to the seeded source.
        test::PlannedRandom planned({D6.shows(6).value, D6.shows(6).value});
        EXPECT_TRUE(Actions::use(walled, hero, 0, 1));
    }
    const auto written = lines();
    // At least two lines, not exactly two: what follows the dig is not planned and may write more.
    // The first two are fixed, with the boulder's line ahead of the digging line.
    ASSERT_GE(written.size(), 2U);
    EXPECT_EQ(written[0], "A boulder falls down from the ceiling.");
    EXPECT_EQ(written[1], "You dig a wall until it breaks into a boulder.");
    // The cell itself becomes floor and the boulder lies on it as a tile, so both layers are
    // checked.
    EXPECT_TRUE(walled->isFloor(3, 2));
    EXPECT_TRUE(std::dynamic_pointer_cast<Boulder>(walled->getTile(3, 2)));
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy() - 1);
}

TEST_F(Features, APolymorphedHeroCanOnlyEatACorpse) {
    hero->getEffects()->addStatusEffect(Effects::POLYMORPHED, 10, 0, std::nullopt);
    ASSERT_TRUE(hero->isPolymorphed());
    lines();
    output->take();
    // There is nothing in the cell yet, so the polymorphed hero is refused and keeps his turn.
    EXPECT_FALSE(Actions::use(level, hero, 1, 0));
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You can't use your surroundings while polymorphed."}));

    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 3, 2);
    // With health at 0 the orc counts as the dead creature of its cell, which is the one thing a
    // polymorphed hero can use.
    orc->setHealth(0);
    // Built before the meal, while the orc is still there to be named.
    const std::string eaten = "You eat " + orc->getTheName(false).value_or("?") + ".";
    // Nearly starving, so that the jump to satiated afterwards can come from nothing but the meal.
    hero->setHungerLevel(1);
    EXPECT_TRUE(Actions::use(level, hero, 1, 0));
    EXPECT_EQ(lines(), (std::vector<std::string>{eaten}));
    EXPECT_FALSE(level->getDeadCreature(3, 2));
    // The corpse is gone from the level and a blood tile takes its place.
    EXPECT_TRUE(std::dynamic_pointer_cast<Blood>(level->getTile(3, 2)));
    EXPECT_EQ(hero->getHungerLevel(), Hunger::SATIATED);
    EXPECT_EQ(view->textsBesideWounds(),
              (std::vector<test::FakeGameAnimation::CombatText>{{"$2Nom", 3, 2, 1000}}));
}

TEST_F(Features, TalkingOpensTheDialogueOfAFriendlyCreatureOnly) {
    auto sage = TestCreature::make("Sage");
    // Having a dialogue is what makes the creature something to talk to; the test does not look at
    // its contents.
    sage->setDialogue(std::make_shared<Dialogue>(std::nullopt));
    level->addCreature(sage, 3, 2);
    lines();
    EXPECT_FALSE(Actions::use(level, hero, 1, 0)) << "talking uses no turn";
    EXPECT_EQ(view->dialogues, (std::vector<std::shared_ptr<Creature>>{sage}));
    EXPECT_TRUE(lines().empty());

    // Turning the sage hostile is the sole change between the two uses, so the refusal follows
    // from the enmity.
    sage->addEnemy(hero);
    EXPECT_FALSE(Actions::use(level, hero, 1, 0));
    EXPECT_EQ(lines(), (std::vector<std::string>{sage->getTheName(true).value_or("?") +
                                                 " is not interested in what you have to say."}));
    // Still the one dialogue of the first use: the refusal opened no second one.
    EXPECT_EQ(view->dialogues.size(), 1U);
}

} // namespace
} // namespace quarn
