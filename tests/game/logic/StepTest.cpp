/*
 * Checks what one call of Actions::move does when a creature heads for a wall, trap, container,
 * grave, boulder, friend or foe. A typical test builds a tiny level from rows of text, places
 * something beside the mover, empties the combat log and sound output, fixes the coming random
 * draws and makes the move. It then compares the returned flag, true when the turn was used, with
 * the lines written, the cues played and where everyone stands. Draws are consumed in the order
 * the move asks for them, so a script must list them in that order. Flags on Actions, the profile
 * and the view outlive a single level, which is why the fixture and the looped tests set or clear
 * them.
 */
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/SoundDefines.h"
#include "dungeons/Boulder.h"
#include "dungeons/Breakable.h"
#include "dungeons/Door.h"
#include "dungeons/Entrance.h"
#include "dungeons/Gate.h"
#include "dungeons/Grave.h"
#include "dungeons/Sign.h"
#include "dungeons/Spawnable.h"
#include "dungeons/Spawner.h"
#include "dungeons/Storage.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"
#include "equipment/Item.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

using test::D6;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;

// A hero of plain abilities (every modifier 0, energy full) on a level of the picture.
class Stepping : public GameTest {
protected:
    // The Actions members are static and keep their values from one test to the next. A
    // trapWarningShown left true would let the first step onto a visible trap go ahead without its
    // warning.
    void SetUp() override {
        GameTest::SetUp();
        Actions::finishPush = false;
        Actions::trapWarningShown = false;
        Actions::tailsThrown = 0;
        view = installDungeonView();
    }
    // Lowers both flags again, so that a test of another fixture in the same process does not
    // start with a pending push or a warning already given.
    void TearDown() override {
        Actions::finishPush = false;
        Actions::trapWarningShown = false;
        GameTest::TearDown();
    }

    // Replaces both level and hero, so a test that loops over cases calls it once per case.
    // Nothing else is reset: the log, the sound output, the profile and the view's records carry
    // over. In the rows '#' is solid and '.' is open floor; hx counts along a row and hy counts
    // rows, both from 0, so (1, 1) in "#...#" is the westmost floor cell.
    void makeLevel(const std::vector<std::string>& rows, int hx, int hy) {
        level = test::levelOf(rows);
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        hero->setHealth(hero->getMaxHealth());
        // One step sound, so that a step draws nothing from the random source.
        hero->setMoveSoundPath(std::string("sounds/actions/humanMove0.wav"));
        level->addCreature(hero, hx, hy);
    }

    // Taking the lines also empties the log. A bare call therefore discards what the setup wrote,
    // and a second call in a row finds nothing, so a test that needs the lines twice must keep
    // them.
    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    // The hero's step sound never repeats its last variant, so its draws depend on the one
    // before. Two primed cues leave the last variant at 2: a scripted step sound then takes
    // exactly one draw of 0.0.
    void primeStepSound() {
        {
            test::PlannedRandom first({0.0, 0.5});
            SoundDefines::playMoveSound(hero);
        }
        {
            test::PlannedRandom second({0.99});
            SoundDefines::playMoveSound(hero);
        }
        // Drops the two priming cues, which would otherwise turn up in a later check of the
        // output.
        output->take();
    }

    // Installed once per test, not once per level; its recorded bursts and effects add up over the
    // cases of a loop unless the test clears them.
    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

// From (1, 1) a move of -1, 0 aims at the wall cell (0, 1). The hero stays put, yet the turn is
// spent. The seeing hero takes one draw, where 0.0 picks kickFail0; the blinded one gets a
// different line, no cue and no draw, hence the empty script.
TEST_F(Stepping, KickingAWallUsesTheTurnWithItsLine) {
    struct Case {
        const char* name;
        bool blinded;
        std::vector<std::string> expected;
        std::vector<std::string> cues;
    };
    const std::vector<Case> cases = {
        {"seeing",
         false,
         {"You kick the wall and remember that right-click uses things."},
         {"sounds/actions/kickFail0.wav"}},
        {"blinded", true, {"You bump into something solid."}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel({"#####", "#...#", "#####"}, 1, 1);
        if (c.blinded) {
            hero->getEffects()->addStatusEffect(Effects::BLINDED, 5, 0, std::nullopt);
        }
        lines();
        output->take();
        // Both arms spell out the list type, because a bare braced list cannot be an operand of
        // the conditional operator.
        ScriptedRandom script{c.blinded ? std::initializer_list<test::Draw>{}
                                        : std::initializer_list<test::Draw>{0.0}};
        EXPECT_TRUE(Actions::move(level, hero, -1, 0, 0, false));
        EXPECT_EQ(lines(), c.expected);
        EXPECT_EQ(output->take(), c.cues);
        EXPECT_TRUE(hero->isAt(1, 1));
    }
}

// Walks through the two-step protocol: the first move towards the trap raises trapWarningShown,
// writes the refusal and returns false; the second finds the flag up, lowers it and steps. The
// flag lives on Actions and not on the trap, so each approach needs its own warning.
TEST_F(Stepping, AVisibleTrapIsOnlyWarnedOfThenSteppedOn) {
    makeLevel({"#####", "#...#", "#####"}, 1, 1);
    auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    trap->setHidden(false);
    level->addTile(trap, 2, 1);
    lines();

    EXPECT_FALSE(Actions::move(level, hero, 1, 0, 0, false)) << "the warning uses no turn";
    EXPECT_EQ(lines(), (std::vector<std::string>{"You choose not to step on " +
                                                 trap->getTheName(false).value_or("?") + "."}));
    EXPECT_TRUE(hero->isAt(1, 1));
    EXPECT_TRUE(Actions::trapWarningShown);

    // Only a drop in health is checked, since the damage is left to the unscripted random source.
    const int before = hero->getHealth();
    EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
    EXPECT_TRUE(hero->isAt(2, 1));
    EXPECT_FALSE(Actions::trapWarningShown);
    EXPECT_LT(hero->getHealth(), before) << "the spikes hurt";
    EXPECT_EQ(lines(), (std::vector<std::string>{"You step on a spike trap."}));

    // Back off and head for it again: warned again, since the mark was used up.
    ASSERT_TRUE(Actions::move(level, hero, -1, 0, 0, false));
    ASSERT_TRUE(hero->isAt(1, 1));
    lines();
    EXPECT_FALSE(Actions::move(level, hero, 1, 0, 0, false));
    EXPECT_EQ(lines().size(), 1U);
    EXPECT_TRUE(hero->isAt(1, 1));
}

// The hero walks from x = 1 to 4 with the dagger at x = 3, so the three steps give no line, one
// line and no line. The middle one must equal what onEntry returns for that cell, so the test does
// not depend on the wording.
TEST_F(Stepping, AStepWritesTheCellsDescriptionAndACellWithoutOneWritesNoLine) {
    // Whether the profile skips quiet entries or not, an absent description is no line; a
    // present one is written either way.
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        makeLevel({"######", "#....#", "######"}, 1, 1);
        auto dagger = Item::createItem("Dagger", true);
        level->addItem(dagger, 3, 1);
        keyConfig->setSkipNull(skip);
        lines();
        EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
        EXPECT_EQ(lines(), std::vector<std::string>{});
        EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
        EXPECT_EQ(lines(), std::vector<std::string>{*level->onEntry(3, 1)});
        EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
        EXPECT_EQ(lines(), std::vector<std::string>{});
    }
}

// Hiding is tried twice. With the orc as an enemy in the same open row the attempt fails before
// any energy is spent, but the step itself still happens, from x = 1 to 2. That is why the second,
// successful step ends at x = 3.
TEST_F(Stepping, MovingSilentlyHidesUnlessSomeoneWatches) {
    makeLevel({"#######", "#.....#", "#######"}, 1, 1);
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 5, 1);
    hero->addEnemy(orc);
    lines();
    EXPECT_TRUE(Actions::move(level, hero, 1, 0, Talents::SILENT_MOVE, false));
    EXPECT_EQ(lines().front(), "You fail to hide due to being watched by someone.");
    EXPECT_FALSE(hero->isHidden());
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy()) << "no energy spent in plain sight";

    // The orc has to leave both the level and the hero's list of enemies, which are cleared by
    // separate calls, before the second attempt can count as unwatched.
    level->removeCreature(orc);
    hero->removeAllEnemies();
    primeStepSound();
    {
        // 4 + 4 beats 7; the step sound.
        ScriptedRandom script{D6.shows(4), D6.shows(4), 0.0};
        EXPECT_TRUE(Actions::move(level, hero, 1, 0, Talents::SILENT_MOVE, false));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"You move silently and hide in plain sight."}));
    EXPECT_TRUE(hero->isHidden());
    EXPECT_TRUE(hero->isAt(3, 1));
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy() - 1);

    // Without the talent the hero steps out of hiding (and, tired, may get its breath back).
    test::PlannedRandom rest({D6.shows(1).value, D6.shows(2).value});
    // Only the first line is compared, because the chance to regain energy leaves open what else
    // the step may write.
    EXPECT_TRUE(Actions::move(level, hero, -1, 0, 0, false));
    EXPECT_EQ(lines().front(), "You are no longer hidden.");
    EXPECT_FALSE(hero->isHidden());
}

// The step into the crate turns into a kick: 4 + 4 with a modifier of 0 makes 8 against 6. The
// items pass from the crate to the floor of its own cell, and the hero stays where it was.
TEST_F(Stepping, AKickedOpenCrateSpillsItsItems) {
    makeLevel({"#####", "#...#", "#####"}, 1, 1);
    auto crate = std::make_shared<Storage>(Storage::CRATE);
    crate->setLocked(false);
    crate->setTrapped(false);
    // Empties whatever the crate was created with, so that the count of 2 found on the cell can
    // come only from the dagger and the sword. These calls rely on getItems giving access to the
    // crate's own list.
    crate->getItems().clear();
    crate->getItems().push_back(Item::createItem("Dagger", true));
    crate->getItems().push_back(Item::createItem("Sword", true));
    level->addTile(crate, 2, 1);
    primeStepSound();
    lines();
    {
        // The step sound of the kick, then 4 + 4 beats 6.
        ScriptedRandom script{0.0, D6.shows(4), D6.shows(4)};
        EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"You kick the crate and it cracks wide open."}));
    EXPECT_TRUE(crate->isBroken());
    EXPECT_TRUE(crate->getItems().empty());
    EXPECT_EQ(level->getItemCountAt(2, 1), 2);
    EXPECT_TRUE(hero->isAt(1, 1)) << "the kick does not step";
    // Stops the test here when there is no burst, since the next line reads element 0.
    ASSERT_EQ(view->tileBursts.size(), 1U);
    EXPECT_EQ(view->tileBursts[0].x, 2);
}

// An ordinary grave kicked by the hero's own step: a kick that beats its 10 defiles it and spills
// the one item it holds; a kick that fails badly raises its occupant instead, a wraith the first
// time on an account whose unarmoured hero wears the black shirt.
TEST_F(Stepping, AKickedGraveSpillsItsItemOrRaisesItsOccupant) {
    struct Case {
        const char* name;
        int first;
        int second;
        // Decides the outcome of a bad kick. False makes the kick unlock the heirloom and raise
        // the wraith; true leaves the unlock line out and raises the ghost.
        bool wraithRisenBefore;
        std::vector<std::string> lines;
        const char* risen; // none when nothing rises
    };
    const std::string pleased =
        "You kick the grave but its occupant doesn't seem all that pleased.";
    const std::vector<Case> cases = {
        {"success", 5, 5, true, {"You kick the grave and it is properly defiled."}, nullptr},
        {"first bad kick", 1, 1, false, {"You have unlocked a new heritage!", pleased}, "Wraith"},
        {"later bad kick", 1, 1, true, {pleased}, "Ghost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel({"#####", "#...#", "#####"}, 1, 1);
        ASSERT_TRUE(hero->isBlackShirt());
        // Set for every case because makeLevel does not touch the profile. Without it the unlock
        // made by the first bad kick would carry into later cases, and the result would depend on
        // their order.
        keyConfig->setHeirloom(RewardDefines::DEFILE_THIS, c.wraithRisenBefore);
        auto grave = std::make_shared<Grave>();
        grave->setSubType(0); // an ordinary man, whatever the inscription drew
        level->addTile(grave, 2, 1);
        primeStepSound();
        // Clears the log after the grave is placed and the sound primed, so that the comparison
        // sees the kick alone.
        lines();
        {
            // The step sound of the kick, the 2D6, then (for a ghost) a D6 of 1.
            test::PlannedRandom planned(
                {0.0, D6.shows(c.first).value, D6.shows(c.second).value, D6.shows(1).value});
            // In the success case 5 + 5 with a modifier of 0 is exactly 10, so reaching the
            // difficulty is enough. The bad kicks roll 1 + 1 = 2. The last planned draw matters
            // only to the ghost.
            EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
        }
        EXPECT_EQ(lines(), c.lines);
        EXPECT_TRUE(hero->isAt(1, 1)) << "the kick does not step";
        // The grave becomes passable and changes its image in all three cases, whether it was
        // defiled or its occupant rose.
        EXPECT_FALSE(grave->isImpassable());
        EXPECT_EQ(grave->getImageIndex(), Grave::DEFILED_IMAGE);
        const auto risen = level->getCreature(2, 1);
        if (c.risen) {
            ASSERT_TRUE(risen);
            EXPECT_EQ(risen->getUnmodifiedName(), std::optional<std::string>(c.risen));
            EXPECT_TRUE(risen->isStunned());
            EXPECT_TRUE(risen->isEnemy(hero));
            // An occupant rises instead of the item: nothing is spilled on the cell in that case.
            EXPECT_EQ(level->getItemCountAt(2, 1), 0);
        } else {
            EXPECT_FALSE(risen);
            EXPECT_TRUE(grave->isBroken());
            EXPECT_EQ(level->getItemCountAt(2, 1), 1);
        }
        // Holds for each case by a different route: preset to true in two of them, unlocked by the
        // kick in the other.
        EXPECT_TRUE(keyConfig->getHeirloom(RewardDefines::DEFILE_THIS));
    }
}

// The hero's own step onto a dark pit: the pit bursts and goes, a lasher comes forth on the cell
// and pushes the hero aside onto a free neighbour.
TEST_F(Stepping, SteppingOntoADarkPitBringsALasherThatPushesTheHeroAside) {
    makeLevel({"######", "#....#", "######"}, 1, 1);
    auto pit = std::make_shared<Spawner>();
    level->addTile(pit, 2, 1);
    view->setArea(level);
    primeStepSound();
    lines();
    {
        // The step sound, then below 0.5 for a lasher; the rest is the lasher's own making.
        test::PlannedRandom planned({0.0, 0.1});
        EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
    }
    EXPECT_FALSE(level->getTile(2, 1)) << "the pit is gone";
    // Guards the read of element 0 below.
    ASSERT_FALSE(view->tileBursts.empty());
    EXPECT_EQ(view->tileBursts[0].imageIndex, Spawner::IMAGE);
    const auto lasher = level->getCreature(2, 1);
    ASSERT_TRUE(lasher);
    EXPECT_EQ(lasher->getUnmodifiedName(), std::optional<std::string>("Lasher"));
    EXPECT_TRUE(lasher->isStunned());
    // The level is a single row, so the only cells next to the pit are these two, and the hero's
    // old one is free again. Which of them is taken is left to draws that are not planned here.
    EXPECT_TRUE(hero->isAt(1, 1) || hero->isAt(3, 1));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Lasher bursts out of the ground.",
                                                 lasher->getTheName(true).value_or("?") +
                                                     " pushes you aside as it comes forth."}));
}

TEST_F(Stepping, ABoulderRolledIntoAWaterPitSealsItAndThePusherFollows) {
    makeLevel({"######", "#....#", "######"}, 1, 1);
    // An ability of 7 gives a modifier of 0 and 12 gives 5, so the planned roll comes to 4 + 4 + 5
    // = 13 against the boulder's 10.
    hero->setStrength(12);
    auto boulder = std::make_shared<Boulder>();
    auto pit = std::make_shared<Trap>(Trap::WATER_PIT);
    pit->setHidden(false);
    level->addTile(boulder, 2, 1);
    level->addTile(pit, 3, 1);
    // Lies on the pit's cell to show that sealing takes loose items along: the count there is 0
    // afterwards.
    level->addItem(Item::createItem("Dagger", true), 3, 1);
    const int experience = hero->getExperience();
    lines();
    // The strength check (4 + 4 + 5 beats 10), then the splash's variant; the hero's step
    // sound after it is left to the seeded source.
    test::PlannedRandom planned({D6.shows(4).value, D6.shows(4).value, 0.0});
    EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You push the boulder.",
                                                 "The boulder rolls on " +
                                                     pit->getPrefixedName(false).value_or("?") +
                                                     " and seals it shut."}));
    EXPECT_TRUE(hero->isAt(2, 1)) << "the pusher steps into the boulder's old cell";
    EXPECT_FALSE(level->getTile(2, 1));
    EXPECT_FALSE(level->getTile(3, 1)) << "boulder and pit are both gone";
    EXPECT_EQ(level->getItemCountAt(3, 1), 0);
    EXPECT_GT(hero->getExperience(), experience);
    // The flag is static, so it has to be down again once the pusher has stepped, or it would
    // still be up for the next move.
    EXPECT_FALSE(Actions::finishPush);
}

// The strength check passes in every case, again 13 against 10, so the refusal comes from the cell
// behind the boulder. A blocked push moves neither boulder nor hero, but still uses the turn and
// one point of energy.
TEST_F(Stepping, ABoulderThatCannotRollOnIsBlocked) {
    struct Case {
        const char* name;
        char blocker;
    };
    for (const Case& c : {Case{"creature", 'c'}, Case{"up entrance", 'u'}, Case{"rock", '#'}}) {
        SCOPED_TRACE(c.name);
        makeLevel({"#####", "#...#", "#####"}, 1, 1);
        hero->setStrength(12);
        auto boulder = std::make_shared<Boulder>();
        level->addTile(boulder, 2, 1);
        // The x of the cell the boulder would roll into. The boulder itself stands at bx - 1: 2
        // with the creature or the entrance behind it, 3 against the wall.
        int bx = 3;
        if (c.blocker == 'c') {
            level->addCreature(TestCreature::make("Orc"), 3, 1);
        } else if (c.blocker == 'u') {
            level->addTile(std::make_shared<Entrance>(Entrance::LADDER_UP), 3, 1);
        } else {
            // The boulder stands against the east wall.
            boulder->setLocation(3, 1);
            hero->setLocation(2, 1);
            bx = 4;
        }
        lines();
        ScriptedRandom script{D6.shows(4), D6.shows(4)};
        // Remembered because the hero starts at x = 1 in two cases and at x = 2 in the rock case.
        const int hx = hero->getX();
        EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
        EXPECT_EQ(lines(),
                  (std::vector<std::string>{
                      "You push the boulder but something seems to be blocking the way."}));
        EXPECT_EQ(boulder->getX(), bx - 1);
        EXPECT_EQ(hero->getX(), hx);
        EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy() - 1);
    }
}

// A nest kicked open at any roll: it always lets its creature out.
class Nest : public test::TestTile, public Breakable, public Spawnable {
public:
    // Being impassable is what turns the hero's step into a kick and not an entry.
    Nest() : TestTile("extra") {
        setName(std::string("Nest"));
        setImpassable(true);
    }
    // Low enough for a double six to break the nest on the roll alone, so a nest that stays whole
    // proves that the roll was overruled.
    int getBreakDifficulty() override { return 6; }
    void setBreakDifficulty(int) override {}
    std::shared_ptr<Damage> getBreakDamage() override { return nullptr; }
    std::optional<std::string> onBreakSuccess() override { return "The nest breaks."; }
    std::optional<std::string> onBreakFailure() override { return "The nest holds."; }
    // This is the text a release writes, even when the roll would have been a success.
    std::optional<std::string> onBreakCriticalFailure() override {
        return "Something crawls out of the nest.";
    }
    std::optional<std::string> onBreakCauseOfDeath() override { return std::nullopt; }
    std::shared_ptr<Creature> getSpawn() override { return spawn; }
    // Makes the kick release the creature without regard to the roll.
    bool spawnAlways() override { return true; }
    void handleTileEntry() override {}
    void handleEndOfTurn() override {}

    // Created together with the nest and handed out as the same object, so a test can compare it
    // by pointer with the creature found on the level. It also exists before the test plans its
    // draws and so uses none of them.
    std::shared_ptr<Creature> spawn = TestCreature::make("Rat");
};

// An unlocked, untrapped and empty container of the kind.
std::shared_ptr<Tile> emptyStorage(int kind) {
    auto storage = std::make_shared<Storage>(kind);
    // A lock would make the breaking pay experience, which the crate and bookcase cases expect not
    // to happen.
    storage->setLocked(false);
    storage->setTrapped(false);
    storage->getItems().clear();
    return storage;
}

// The hero stands at the far end, at x = 5, while a goblin kicks the feature at x = 2 with a
// double six. The feature must end up broken just as under the hero's kick, and experience must
// rise for the locked door only, but the log and the view's effects must stay empty.
TEST_F(Stepping, AMonstersKickBreaksTheFeatureWithoutTheHerosCueEffectOrLine) {
    struct Case {
        const char* what;
        // A factory and not a finished tile, so that each feature is built inside the loop, after
        // its level.
        std::function<std::shared_ptr<Tile>()> make;
        bool experience; // a locked feature pays for its breaking
    };
    const std::vector<Case> cases = {
        {"a locked door",
         [] {
             auto door = std::make_shared<Door>(0);
             door->setLocked(true);
             return door;
         },
         true},
        {"a crate", [] { return emptyStorage(Storage::CRATE); }, false},
        {"a bookcase", [] { return emptyStorage(Storage::BOOKCASE); }, false},
        {"a sign", [] { return std::make_shared<Sign>(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeLevel({"#######", "#.....#", "#######"}, 5, 1);
        auto kicker = TestCreature::make("Goblin");
        // Plain abilities add nothing to the roll, and the single step sound set next takes no
        // draw, so the script needs just the two dice.
        kicker->setAbilities(7, 7, 7, 7);
        kicker->setMoveSoundPath(std::string("sounds/actions/humanMove0.wav"));
        level->addCreature(kicker, 1, 1);
        auto feature = c.make();
        level->addTile(feature, 2, 1);
        const int experience = kicker->getExperience();
        lines();
        output->take();
        // The view is shared by all cases, so effects recorded earlier have to go before this kick
        // is judged.
        view->effects.clear();
        {
            ScriptedRandom script{D6.shows(6), D6.shows(6)};
            EXPECT_TRUE(Actions::move(level, kicker, 1, 0, 0, false));
        }
        EXPECT_TRUE(feature->isBroken()) << "the kick itself happens for any creature";
        EXPECT_EQ(kicker->getExperience() > experience, c.experience);
        EXPECT_TRUE(lines().empty());
        // Other cues, such as the kicker's own step sound, are allowed; only one with "break" in
        // its path fails the test.
        for (const auto& cue : output->take()) {
            EXPECT_EQ(cue.find("break"), std::string::npos) << cue;
        }
        EXPECT_TRUE(view->effects.empty());
    }
}

// A roll of 12 against 6 would normally break the tile. Here the nest stays whole, its creature
// appears on the nest's cell, stunned and hostile to the hero, and the text of the critical
// failure is written.
TEST_F(Stepping, KickingATileThatAlwaysSpawnsReleasesItsCreature) {
    makeLevel({"#####", "#...#", "#####"}, 1, 1);
    auto nest = std::make_shared<Nest>();
    level->addTile(nest, 2, 1);
    lines();
    // A roll of double six would succeed anywhere else.
    test::PlannedRandom planned({D6.shows(6).value, D6.shows(6).value});
    EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Something crawls out of the nest."}));
    EXPECT_EQ(level->getCreature(2, 1), nest->spawn);
    EXPECT_TRUE(nest->spawn->isStunned());
    EXPECT_TRUE(nest->spawn->isEnemy(hero));
    EXPECT_FALSE(nest->isBroken());
    EXPECT_TRUE(hero->isAt(1, 1));
}

// The requested move of 1, 0 would lead to (3, 2), but confusion replaces it with a drawn
// direction. Each pair of draws gives one step: 0.5, 0.5 is no step at all and is drawn again,
// while 0.0, 0.0 is -1, -1 and leads from (2, 2) to (1, 1). The hero starts in the middle of a 3
// by 3 room, so every direction is open.
TEST_F(Stepping, AConfusedCreatureNeverStandsStill) {
    makeLevel({"#####", "#...#", "#...#", "#...#", "#####"}, 2, 2);
    hero->getEffects()->addStatusEffect(Effects::CONFUSED, 5, 0, std::nullopt);
    lines();
    // Both draws give 0 (the middle of three) twice, then a step to the north-west; the hero's
    // step sound draws after them.
    test::PlannedRandom planned({0.5, 0.5, 0.5, 0.5, 0.0, 0.0});
    EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, true));
    EXPECT_TRUE(hero->isAt(1, 1));
}

// A swap moves both creatures and uses the turn. With no energy left it is refused: nobody moves,
// the turn is kept, and the hero gets a line and the cantUse cue.
TEST_F(Stepping, AFriendSwapsPlacesWithTheHeroButNotWithoutEnergy) {
    makeLevel({"#####", "#...#", "#####"}, 1, 1);
    auto dog = TestCreature::make("Dog");
    level->addCreature(dog, 2, 1);
    hero->addFriend(dog, false);
    lines();
    EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
    EXPECT_EQ(lines().front(),
              "You swap places with " + dog->getTheName(false).value_or("?") + ".");
    EXPECT_TRUE(hero->isAt(2, 1));
    EXPECT_TRUE(dog->isAt(1, 1));

    // adjustEnergy takes a difference, so subtracting the current value brings it to 0.
    hero->adjustEnergy(-hero->getEnergy());
    output->take();
    EXPECT_FALSE(Actions::move(level, hero, -1, 0, 0, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You are too tired to swap places with " +
                                                 dog->getTheName(false).value_or("?") + "."}));
    EXPECT_EQ(output->take(), (std::vector<std::string>{"sounds/actions/cantUse.wav"}));
    EXPECT_TRUE(hero->isAt(2, 1));
}

// The bump only uncovers the thief. Although it is hostile, no blow follows: the single line is
// the bump's own, and the hero keeps both its cell and its turn.
TEST_F(Stepping, BumpingIntoAHiddenCreatureRevealsItWithoutATurn) {
    makeLevel({"#####", "#...#", "#####"}, 1, 1);
    auto thief = TestCreature::make("Thief");
    thief->setHidden(true);
    thief->setHostile(true);
    level->addCreature(thief, 2, 1);
    lines();
    EXPECT_FALSE(Actions::move(level, hero, 1, 0, 0, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You bump into something hidden."}));
    EXPECT_FALSE(thief->isHidden());
    EXPECT_TRUE(hero->isAt(1, 1));
}

// The straight-line distance is cut down, not rounded: 1, 1 gives 1.41 and so 1, and -2, 2 gives
// 2.83 and so 2, where rounding would give 3. Signs do not matter. The last check holds
// getDeflectModifier to returning 0 for a null first argument.
TEST_F(Stepping, DistancesAreTruncated) {
    EXPECT_EQ(Actions::getDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(Actions::getDistance(0, 0, 1, 1), 1);
    EXPECT_EQ(Actions::getDistance(2, 2, 2, 2), 0);
    EXPECT_EQ(Actions::getDistance(0, 0, -2, 2), 2);
    EXPECT_EQ(Actions::getDeflectModifier(nullptr, 0, 0), 0);
}

// Stepping into the hostile orc is an attack, which marks it as an enemy whether the blow lands or
// not. The draws are not fixed, so the test asks only for some line. The known Smith is refused
// before any enmity arises, and the turn is kept.
TEST_F(Stepping, AStepIntoAFoeAttacksButPeopleAreTalkedToFirst) {
    makeLevel({"#####", "#...#", "#####"}, 1, 1);
    auto orc = TestCreature::make("Orc");
    orc->setHostile(true);
    level->addCreature(orc, 2, 1);
    lines();
    EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false)) << "the blow uses the turn";
    EXPECT_TRUE(hero->isAt(1, 1));
    EXPECT_TRUE(hero->isEnemy(orc));
    EXPECT_FALSE(lines().empty()) << "a hit or a miss is told";

    auto friendOfOld = TestCreature::make("Smith");
    friendOfOld->setKnown(true);
    // Frees (2, 1) for the Smith, so the same step east now meets a different creature.
    level->removeCreature(orc);
    level->addCreature(friendOfOld, 2, 1);
    output->take();
    EXPECT_FALSE(Actions::move(level, hero, 1, 0, 0, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "You can't attack people you know before talking to them."}));
    EXPECT_EQ(output->take(), (std::vector<std::string>{"sounds/actions/cantUse.wav"}));
    EXPECT_FALSE(hero->isEnemy(friendOfOld));
}

TEST_F(Stepping, ABoulderRollsOverWiresAndSealsWaysDownAndPits) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Tile>()> make;
        std::string line;
        // True when the boulder comes to rest on the cell, false when it vanishes together with
        // what it sealed.
        bool boulderStays;
    };
    const std::vector<Case> cases = {
        {"tripwire",
         [] {
             auto wire = std::make_shared<Trigger>(Trigger::CLOSE_TRIGGER);
             // Has to name the cell where the gate is placed below; the closing of that gate shows
             // that the wire went off.
             wire->setTriggerTarget(Location(5, 1));
             return wire;
         },
         "The boulder rolls on a tripwire and breaks it.", true},
        {"way down", [] { return std::make_shared<Entrance>(Entrance::STAIRS_DOWN); },
         "The boulder rolls on an entrance and seals it shut.", false},
        {"dark pit", [] { return std::make_shared<Spawner>(); },
         "The boulder rolls on a pit and seals it shut.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel({"#######", "#.....#", "#######"}, 1, 1);
        hero->setStrength(12);
        // Switched on beforehand, so that the final check can tell that sealing the way down ends
        // the challenge while the wire and the dark pit leave it alone.
        hero->setChallenge(Player::AGAINST_THE_ODDS, true);
        auto gate = std::make_shared<Gate>(false);
        level->addTile(gate, 5, 1);
        auto boulder = std::make_shared<Boulder>();
        level->addTile(boulder, 2, 1);
        const auto below = c.make();
        level->addTile(below, 3, 1);
        lines();
        {
            // Only the two dice of the strength check are planned; later draws, such as those for
            // sounds, are left to the seeded source.
            test::PlannedRandom planned({D6.shows(4).value, D6.shows(4).value});
            EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false));
        }
        const auto written = lines();
        // At least two, since a case may write more lines after these. The assertion also protects
        // the two indexed reads that follow.
        ASSERT_GE(written.size(), 2U);
        EXPECT_EQ(written[0], "You push the boulder.");
        EXPECT_EQ(written[1], c.line);
        EXPECT_TRUE(hero->isAt(2, 1));
        EXPECT_EQ(level->getTile(3, 1), c.boulderStays ? std::shared_ptr<Tile>(boulder) : nullptr);
        EXPECT_EQ(gate->isImpassable(), std::string(c.name) == "tripwire")
            << "the wire shuts its gate as it breaks";
        EXPECT_EQ(hero->getChallenge(Player::AGAINST_THE_ODDS), std::string(c.name) != "way down");
    }
}

} // namespace
} // namespace quarn
