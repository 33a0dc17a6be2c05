/*
 * Zaps wands through Magic::handleWandHit and checks health, conditions, tiles, log lines, charges
 * and the effects shown, in a room with the hero at (1, 2) and a goblin at (4, 2). A
 * ScriptedRandom lists the draws of a zap in their order, so the order of rolls in the handlers is
 * part of what is tested; a PlannedRandom fixes the first values and leaves the later ones open.
 * The table tests call TearDown and SetUp by hand for each case, since a zap can change hero,
 * goblin, level and log together.
 */
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "equipment/Wand.h"
#include "gfx/Sequencer.h"
#include "knowledge/Wands.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::Draw;
using test::ScriptedRandom;
using test::TestCreature;
using test::TestTile;
using Shown = test::FakeGameAnimation::WandEffect;
using Trail = test::FakeGameAnimation::Effect;

// Every loss of health near the hero picks one of the lose-health sounds.
const Draw CUE{0.5, "lose-health cue"};

// The draw with which a Wand of Wonders picks entry `index` of its nineteen.
Draw wonders(int index) {
    // Aims at the middle of the entry's share of the range from 0 to 1, away from the borders
    // where rounding could pick a neighbour. Entry 15 gives 15.5 / 19, about 0.816, and that times
    // 19 rounds down to 15 again.
    return Draw((index + 0.5) / 19.0, "wonders draws " + std::to_string(index));
}

// The hero at the west end of the middle row of a 9 x 5 room, a goblin three cells east.
class WandEffects : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = test::levelOf({".........", ".........", ".........", ".........", "........."});
        hero = Player::create();
        hero->setName("Hero");
        hero->setStamina(30);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 1, 2);
        hero->setArea(level);
        Singletons::player = hero;
        goblin = creature("Goblin", 4, 2);
        combatLog->takePlainLines();
        output->take();
    }

    // The orb flags are static, so a handler that left one set would otherwise change the zaps of
    // later tests.
    void TearDown() override {
        Magic::amplified = false;
        Magic::enlarged = false;
        GameTest::TearDown();
    }

    // With all six resistances at 0 nothing is taken off the dice, which lets the tests compare
    // exact losses. Health is filled after the stamina, from the maximum that goes with it.
    std::shared_ptr<TestCreature> creature(const std::string& name, int x, int y) {
        auto c = TestCreature::make(name);
        c->setStamina(30);
        c->setResistances(0, 0, 0, 0, 0, 0);
        c->setHealth(c->getMaxHealth());
        level->addCreature(c, x, y);
        return c;
    }

    // A wand of the kind with three charges, named as the item lists name it.
    static std::shared_ptr<Wand> wand(int effect, bool blessed = false, int mastery = 0) {
        auto w = std::make_shared<Wand>();
        w->setEffect(effect);
        w->setName(Wands::getName(effect));
        w->setMastery(mastery);
        w->setCharges(3);
        w->setBlessed(blessed);
        return w;
    }

    // The hero knows the kind already and the wand is identified, so that the lines name it.
    std::shared_ptr<Wand> known(int effect, bool blessed = false, int mastery = 0) {
        hero->setWandKnown(effect, true);
        auto w = wand(effect, blessed, mastery);
        w->setIdentified(true);
        return w;
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> goblin;
};

// A zap by the hero teaches him the wand's kind if its effect is a single bit, even when it hits
// nothing; a goblin's zap teaches him nothing. The charge is spent in each of the listed cases.
// Without a level, a zapper or a wand the handler leaves charge and knowledge alone.
TEST_F(WandEffects, TheZapTeachesItsKindAndSpendsAChargeAfterTheEffect) {
    struct Case {
        const char* name;
        int effect;
        bool byHero;
        bool debugLine;
        bool learnt;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        // The line still names the kind the hero has not learnt yet.
        {"an effect that comes to nothing",
         Wands::BURNING,
         true,
         false,
         true,
         {"The wand hits the floor."}},
        {"channeling", Wands::CHANNELING, true, true, true, {}},
        {"wishing", Wands::WISHING, true, true, true, {}},
        // A damaged save: no kind at all, or two at once.
        {"no bit", 0, true, true, false, {}},
        {"two bits", Wands::BURNING | Wands::CHILLING, true, true, false, {}},
        {"zapped by the goblin", Wands::BURNING, false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp and will run TearDown at the end, so each case
        // closes the current fixture and opens a new one, with a hero who has learnt nothing yet.
        TearDown();
        SetUp();
        const auto w = wand(c.effect);
        const int charges = w->getCharges();
        const auto zapper = c.byHero ? std::shared_ptr<Creature>(hero) : goblin;
        {
            // The script is empty, as a zap at the bare cell (3, 0) should need no draw.
            ScriptedRandom none{};
            Magic::handleWandHit(level, zapper, w, 3, 0);
        }
        EXPECT_EQ(combatLog->takePlainLines(), c.lines);
        EXPECT_EQ(logLines("Magic.handleWandHit is trying to handle").size(),
                  c.debugLine ? 1u : 0u);
        // Each kind is one bit, so shifting from 1 up to ZAPPING visits them in turn. With no bit
        // or two bits set in the wand, none of them may count as learnt.
        for (int bit = 1; bit <= Wands::ZAPPING; bit <<= 1) {
            EXPECT_EQ(hero->isWandKnown(bit), c.learnt && bit == c.effect) << bit;
        }
        EXPECT_EQ(w->getCharges(), charges - 1);
    }
    // Nothing at all without a level, a zapper or a wand: not even the charge.
    const auto w = wand(Wands::BURNING);
    Magic::handleWandHit(nullptr, hero, w, 3, 0);
    Magic::handleWandHit(level, nullptr, w, 3, 0);
    Magic::handleWandHit(level, hero, nullptr, 3, 0);
    EXPECT_EQ(w->getCharges(), 3);
    EXPECT_FALSE(hero->isWandKnown(Wands::BURNING));
}

TEST_F(WandEffects, AZapFromAnotherThreadWaitsForTheSceneLock) {
    const auto w = known(Wands::BURNING);
    // Has to outlive the block: a future from std::async waits in its destructor, and if it were
    // declared after the guard it would wait for a thread that itself waits for the lock still
    // held here.
    std::future<void> zap;
    {
        std::lock_guard scene(Sequencer::sceneLock());
        zap = std::async(std::launch::async, [&] { Magic::handleWandHit(level, hero, w, 3, 0); });
        // After 50 ms the zap must still be waiting, with the charge untouched. get() may be
        // called only once the guard is gone, or both threads would wait for each other.
        EXPECT_EQ(zap.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        EXPECT_EQ(w->getCharges(), 3);
    }
    zap.get();
    EXPECT_EQ(w->getCharges(), 2);
}

TEST_F(WandEffects, BothOrbFlagsAreFalseAfterEveryHandler) {
    test::PlannedRandom rest({});
    for (int effect = 1; effect <= Wands::ZAPPING; effect <<= 1) {
        SCOPED_TRACE(Wands::getName(effect).value_or("?"));
        // Health is refilled for each kind so that the damage of earlier wands does not add up.
        goblin->setHealth(goblin->getMaxHealth());
        hero->setHealth(hero->getMaxHealth());
        // The goblin's cell is read anew each time, since a kind such as knocking can have pushed
        // it elsewhere.
        Magic::handleWandHit(level, hero, wand(effect), goblin->getX(), goblin->getY());
        EXPECT_FALSE(Magic::amplified);
        EXPECT_FALSE(Magic::enlarged);
    }
}

// The stream runs along the row: it meets the ice at (3, 2) first, breaks it with 4 + 4 = 8 and
// goes on to the goblin, which loses 3 + 2 = 5. The Orc and the Rat stand next to the target cell
// and must stay unhurt, as this orb covers one cell.
TEST_F(WandEffects, ChillingStreamsDownTheLineWithTrailsAndOneSingleCellOrb) {
    auto ice = TestTile::make("ice");
    ice->setName(std::string("Ice"));
    ice->setFreezable(true);
    level->addTile(ice, 3, 2);
    const auto north = creature("Orc", 4, 1);
    const auto east = creature("Rat", 5, 2);
    const int experience = hero->getExperience();
    const int health = goblin->getHealth();
    {
        ScriptedRandom script{D6.shows(4), D6.shows(4),               // the ice breaks on 8
                              D6.shows(3), D6.shows(2),               // the orb and its extra die
                              CUE,         D6.shows(1), D6.shows(1)}; // no rider
        Magic::handleWandHit(level, hero, known(Wands::CHILLING), 4, 2);
    }
    EXPECT_EQ(goblin->getHealth(), health - 5);
    EXPECT_EQ(north->getHealth(), north->getMaxHealth());
    EXPECT_EQ(east->getHealth(), east->getMaxHealth());
    EXPECT_EQ(level->getTile(3, 2), nullptr);
    EXPECT_EQ(hero->getExperience(), experience + ice->getBreakExperience());
    // The ice broke between: no line of its own.
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The wand of chilling hits the goblin."});
    EXPECT_EQ(view->wandEffects, (std::vector<Shown>{{Wands::CHILLING, 4, 2}}));
    // The trail covers the cells between hero and target, and the last number grows by 100 per
    // cell; the target itself shows the wand effect instead.
    EXPECT_EQ(view->effects, (std::vector<Trail>{{62, 2, 2, 100}, {62, 3, 2, 200}}));
}

TEST_F(WandEffects, AStreamWithoutALineHasNoEffectButStillCosts) {
    const auto w = known(Wands::SHOCKING);
    {
        ScriptedRandom none{};
        // Far beyond any level: no line at all.
        Magic::handleWandHit(level, hero, w, 1 << 21, 2);
    }
    const auto lines = combatLog->takePlainLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "The wand of shocking didn't seem to have any effect.");
    EXPECT_TRUE(view->effects.empty());
    EXPECT_EQ(w->getCharges(), 2);
    EXPECT_FALSE(Magic::amplified);
}

// The hero aims at his own cell, so there is no cell between for a trail. Only a loss of health is
// checked, because the draws after the two planned dice are left open.
TEST_F(WandEffects, ACursedStreamStrikesItsUser) {
    auto w = known(Wands::BURNING);
    w->setCursed(true);
    const int health = hero->getHealth();
    {
        test::PlannedRandom rest({D6.shows(2).value, D6.shows(2).value});
        Magic::handleWandHit(level, hero, w, hero->getX(), hero->getY());
    }
    EXPECT_LT(hero->getHealth(), health);
    EXPECT_EQ(goblin->getHealth(), goblin->getMaxHealth());
    EXPECT_TRUE(view->effects.empty());
}

// The orb reaches the Rat beside the landing cell as well as the goblin. The hero has Enlarge Orb
// on him during the zap and still has it afterwards, so the wand does not use it up.
TEST_F(WandEffects, OrbWandsCoverTheSquareWithoutTheCastersEnlargeOrb) {
    struct Case {
        bool blessed;
        std::vector<Draw> draws;
        bool onFire;
    };
    // After each health cue the blessed wand makes one draw, the fire's duration. The plain wand
    // makes two, and their 1 + 1 is too low to set the goblin on fire.
    const std::vector<Case> cases = {
        // A blessed wand's orb passes its rider without a roll: only the fire's duration.
        {true,
         {D6.shows(1), D6.shows(1), D6.shows(1), CUE, D6.shows(2), D6.shows(1), D6.shows(1), CUE,
          D6.shows(2)},
         true},
        {false,
         {D6.shows(1), D6.shows(1), D6.shows(1), CUE, D6.shows(1), D6.shows(1), D6.shows(1),
          D6.shows(1), CUE, D6.shows(1), D6.shows(1)},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blessed ? "blessed" : "plain");
        TearDown();
        SetUp();
        ASSERT_TRUE(hero->getEffects()->addMagicEffect(Effects::ENLARGE_ORB, 20, 1, hero->getID()));
        const auto east = creature("Rat", 5, 2);
        {
            ScriptedRandom script(c.draws);
            Magic::handleWandHit(level, hero, known(Wands::INFERNO, c.blessed), 4, 2);
        }
        EXPECT_LT(goblin->getHealth(), goblin->getMaxHealth());
        EXPECT_LT(east->getHealth(), east->getMaxHealth());
        EXPECT_EQ(goblin->isAffectedBy(Effects::ON_FIRE), c.onFire);
        EXPECT_TRUE(hero->isAffectedBy(Effects::ENLARGE_ORB));
        EXPECT_EQ(view->wandEffects, (std::vector<Shown>{{Wands::INFERNO, 4, 2}}));
    }
}

TEST_F(WandEffects, InstantDeathWandsHurtRollDeathAndRider) {
    struct Case {
        const char* name;
        int effect;
        // 0 leaves the goblin at full health; another value replaces it.
        int health;
        int frost;
        bool tiny;
        bool huge;
        // The order is the damage die, the health cue if any damage is done, the 2D6 of the death
        // roll unless the goblin is huge, a draw for blood if that roll kills, and the 2D6 of the
        // rider.
        std::vector<Draw> draws;
        bool dead;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        // D6 - 7 is never above 0: no death roll and no rider.
        {"frost resistance 7",
         Wands::FREEZING,
         0,
         7,
         false,
         false,
         {D6.shows(6)},
         false,
         {"The wand of freezing has no effect on the goblin."}},
        // Killed by the damage: the death roll and the rider roll follow all the same.
        {"melting kills",
         Wands::MELTING,
         1,
         0,
         false,
         false,
         {D6.shows(3), CUE, D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1)},
         true,
         {"The wand of melting hits the goblin."}},
        // 2D6 + 1 of 6 is enough for a tiny creature, not for a medium one.
        {"tiny dies on 6",
         Wands::ZAPPING,
         0,
         0,
         true,
         false,
         {D6.shows(1), CUE, D6.shows(2), D6.shows(3), Draw(0.0, "blood"), D6.shows(1), D6.shows(1)},
         true,
         {"The wand of zapping hits the goblin."}},
        {"medium lives on 6",
         Wands::ZAPPING,
         0,
         0,
         false,
         false,
         {D6.shows(1), CUE, D6.shows(2), D6.shows(3), D6.shows(1), D6.shows(1)},
         false,
         {"The wand of zapping hits the goblin."}},
        // Huge creatures are never killed outright: no roll at all.
        {"huge",
         Wands::ZAPPING,
         0,
         0,
         false,
         true,
         {D6.shows(1), CUE, D6.shows(1), D6.shows(1)},
         false,
         {"The wand of zapping hits the goblin."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A stamina modifier of 0 adds nothing to the damage.
        hero->setStamina(7);
        // Frost is the fifth of the six resistances. At 7 even the best die gives 6 - 7 = -1, so
        // nothing is hurt and the zap ends there.
        goblin->setResistances(0, 0, 0, 0, c.frost, 0);
        goblin->setTiny(c.tiny);
        goblin->setHuge(c.huge);
        if (c.health > 0) {
            goblin->setHealth(c.health);
        }
        {
            ScriptedRandom script(c.draws);
            Magic::handleWandHit(level, hero, known(c.effect), 4, 2);
        }
        EXPECT_EQ(goblin->isDead(), c.dead);
        EXPECT_EQ(combatLog->takePlainLines(), c.lines);
    }
}

// The tile has to conduct before any dice are rolled; that it burns does not matter to a wand of
// zapping. Then 2D6 must reach 8, while for a blessed wand 3 + 3 = 6 is already enough.
TEST_F(WandEffects, InstantDeathWandsBreakTheirElementsTiles) {
    struct Case {
        const char* name;
        bool shockable;
        bool blessed;
        std::vector<Draw> draws;
        bool broken;
    };
    const std::vector<Case> cases = {
        // A web burns but does not conduct: no roll.
        {"a web", false, false, {}, false},
        {"8 breaks", true, false, {D6.shows(4), D6.shows(4)}, true},
        {"7 holds", true, false, {D6.shows(4), D6.shows(3)}, false},
        {"blessed 6 breaks", true, true, {D6.shows(3), D6.shows(3)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto tile = TestTile::make("web");
        tile->setName(std::string("Web"));
        tile->setBurnable(true);
        tile->setShockable(c.shockable);
        level->addTile(tile, 3, 0);
        {
            ScriptedRandom script(c.draws);
            Magic::handleWandHit(level, hero, known(Wands::ZAPPING, c.blessed), 3, 0);
        }
        EXPECT_EQ(level->getTile(3, 0) == nullptr, c.broken);
        const std::string name = c.blessed ? "The blessed wand of zapping" : "The wand of zapping";
        const auto lines = combatLog->takePlainLines();
        if (c.broken) {
            // name.substr(3) drops the leading "The" and keeps the space after it, so the line
            // ends in "by the wand of zapping." or its blessed form.
            EXPECT_EQ(lines, (std::vector<std::string>{name + " hits the web.",
                                                       "The web is destroyed by the" +
                                                           name.substr(3) + "."}));
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{name + " has no effect on the web."});
        }
    }
}

TEST_F(WandEffects, KnockingPushesOnlyWhatItHurts) {
    // A resistance of 12 in the first slot swallows the best roll: 6 + 6 - 12 = 0. Without damage
    // there is no push and no line either.
    goblin->setResistances(12, 0, 0, 0, 0, 0);
    {
        ScriptedRandom script{D6.shows(6), D6.shows(6)};
        Magic::handleWandHit(level, hero, known(Wands::KNOCKING), 4, 2);
    }
    EXPECT_EQ(goblin->getHealth(), goblin->getMaxHealth());
    EXPECT_TRUE(goblin->isAt(4, 2));
    EXPECT_TRUE(combatLog->takePlainLines().empty());

    goblin->setResistances(0, 0, 0, 0, 0, 0);
    {
        // Now 3 + 3 = 6 goes through, and the goblin is pushed one cell away from the hero, from
        // (4, 2) to (5, 2).
        test::PlannedRandom rest({D6.shows(3).value, D6.shows(3).value});
        Magic::handleWandHit(level, hero, known(Wands::KNOCKING), 4, 2);
    }
    EXPECT_EQ(goblin->getHealth(), goblin->getMaxHealth() - 6);
    EXPECT_TRUE(goblin->isAt(5, 2));
}

TEST_F(WandEffects, BlessedCorruptionPutsThreeCursesOnEveryoneInTheCloud) {
    // The hero stands next to the landing cell, inside a cloud of radius 1.
    hero->setLocation(3, 2);
    // Three cells from the landing cell (4, 2), while a cloud of radius 1 spans columns 3 to 5.
    const auto far = creature("Rat", 7, 2);
    {
        test::PlannedRandom rest({D3.shows(1).value});
        Magic::handleWandHit(level, hero, known(Wands::CORRUPTION, true, 2), 4, 2);
    }
    // The caster is cursed just as the goblin is. The list needs one element type, hence the two
    // conversions.
    for (const auto& c : {std::shared_ptr<Creature>(hero), std::shared_ptr<Creature>(goblin)}) {
        SCOPED_TRACE(c->toString());
        EXPECT_TRUE(c->isAffectedBy(Effects::CURSE_OF_AGONY));
        EXPECT_TRUE(c->isAffectedBy(Effects::CURSE_OF_HUNGER));
        EXPECT_TRUE(c->isAffectedBy(Effects::CURSE_OF_THIRST));
    }
    EXPECT_FALSE(far->isAffectedBy(Effects::CURSE_OF_AGONY));
    // The whole cloud shows the effect, nine cells.
    EXPECT_EQ(view->wandEffects.size(), 9u);
}

TEST_F(WandEffects, TheMaelstromSparesNobody) {
    // At (3, 2) the hero is inside the radius around (4, 2). His 6 + 6 kills him, and the draw for
    // blood follows at once, before the goblin's 1 + 1, which leaves it alive.
    hero->setLocation(3, 2);
    {
        // Radius 1; the hero's cell comes first in row order, then the goblin's.
        ScriptedRandom script{D3.shows(1),        D6.shows(6), D6.shows(6),
                              Draw(0.0, "blood"), D6.shows(1), D6.shows(1)};
        Magic::handleWandHit(level, hero, known(Wands::MAELSTROM), 4, 2);
    }
    EXPECT_TRUE(hero->isDead());
    EXPECT_FALSE(goblin->isDead());
    EXPECT_EQ(hero->getCauseOfDeath(),
              std::optional<std::string>(
                  "He died of an instant death effect caused by his own wand of maelstrom."));
}

TEST_F(WandEffects, CripplingPutsDrawnConditionsWithoutDamage) {
    goblin->setStamina(30);
    {
        // Each row of three D6 makes one condition: the first die picks it, the other two give its
        // duration. Blindness lasts 3 + 3 = 6, confusion 3 + 3 plus mastery 2 = 8, paralysis 2 + 2
        // plus mastery 2 = 6.
        test::PlannedRandom rest({D3.shows(2).value, D3.shows(1).value, // three conditions
                                  D6.shows(1).value, D6.shows(3).value, D6.shows(3).value,
                                  D6.shows(2).value, D6.shows(3).value, D6.shows(3).value,
                                  D6.shows(4).value, D6.shows(2).value, D6.shows(2).value});
        Magic::handleWandHit(level, hero, known(Wands::CRIPPLING, true, 2), 4, 2);
    }
    EXPECT_EQ(goblin->getHealth(), goblin->getMaxHealth());
    const auto blind = goblin->getEffects()->findEffect(Effects::BLINDED);
    const auto confused = goblin->getEffects()->findEffect(Effects::CONFUSED);
    const auto paralysed = goblin->getEffects()->findEffect(Effects::PARALYSED);
    ASSERT_TRUE(blind && confused && paralysed);
    // Blindness alone leaves the mastery out of its duration.
    EXPECT_EQ(blind->getDuration(), 6);
    EXPECT_EQ(confused->getDuration(), 8);
    EXPECT_EQ(paralysed->getDuration(), 6);
    EXPECT_EQ(view->effects, (std::vector<Trail>{{69, 2, 2, 100}, {69, 3, 2, 200}}));
}

// Entry 15 is shifting, which moves the hero to the target cell. Both the wand's own effect and
// the drawn one are shown, in this order, yet together they cost one charge, and the hero learns
// only the wand of wonders.
TEST_F(WandEffects, WondersTeachesOnlyItselfWhateverItDraws) {
    const auto w = wand(Wands::WONDERS);
    {
        ScriptedRandom script{wonders(15)}; // Shifting
        Magic::handleWandHit(level, hero, w, 3, 0);
    }
    EXPECT_TRUE(hero->isAt(3, 0));
    EXPECT_TRUE(hero->isWandKnown(Wands::WONDERS));
    EXPECT_FALSE(hero->isWandKnown(Wands::SHIFTING));
    EXPECT_EQ(view->wandEffects,
              (std::vector<Shown>{{Wands::WONDERS, 3, 0}, {Wands::SHIFTING, 3, 0}}));
    EXPECT_EQ(w->getCharges(), 2);
}

TEST_F(WandEffects, WondersDrawingFreezingNamesFrostAndTheWandOfWonders) {
    // With 1 point of health the frost die of 6 kills by itself, so the cause is frost damage and
    // not instant death. It names the wand in the hero's hand, not the kind that was drawn.
    hero->setHealth(1);
    {
        test::PlannedRandom rest({wonders(8).value, D6.shows(6).value});
        Magic::handleWandHit(level, hero, known(Wands::WONDERS), hero->getX(), hero->getY());
    }
    EXPECT_TRUE(hero->isDead());
    EXPECT_EQ(
        hero->getCauseOfDeath(),
        std::optional<std::string>("He died of frost damage caused by his own wand of wonders."));
}

} // namespace
} // namespace quarn
