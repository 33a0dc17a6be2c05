/*
 * Runs the per-turn processing of status effects on a hero and a monster and checks what a tick
 * does to them. Effects are put into a creature's own list, and processEffects() counts durations
 * down, rolls the checks, changes health or meters and writes to the combat log. The creature
 * reads its derived values from that same list, so an effect can influence its own check. Scripted
 * draws fix both the numbers and the order of the rolls, and an empty script stands for a tick
 * that must not roll.
 */
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "equipment/Equipment.h"
#include "equipment/Food.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "knowledge/Rings.h"
#include "support/game/GameTest.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;

// Makes a ring known by its effect; tests use it for its influence on damage and immunity, or as
// something in the pack that cannot be eaten.
std::shared_ptr<Ring> ringOf(int effect) {
    auto ring = std::make_shared<Ring>();
    ring->setEffect(effect);
    ring->setName(Rings::getName(effect));
    return ring;
}

// Keeps a hero and a monster, both with stamina 60 and health 20, together with their own effect
// lists. Neither is placed on a level. The lists must be the creatures' own: effects in a separate
// list would not show up in modifiers or immunities.
class EffectTick : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
        hero->setIdentifier("hero-1");
        // Room above the healing and below the damage these tests deal.
        hero->setStamina(60);
        hero->setHealth(20);
        monster = TestCreature::make("giant rat");
        monster->setStamina(60);
        monster->setHealth(20);
        // The creatures' own lists, which their derived values read.
        heroList = hero->getEffects();
        monsterList = monster->getEffects();
    }

    Effects& list() { return *heroList; }

    // Ticks the hero's only effect once.
    void tick() { heroList->processEffects(); }
    // Returns the logged lines and empties the log, so a bare call serves to drop what the setup
    // wrote.
    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> monster;
    std::shared_ptr<Effects> heroList;
    std::shared_ptr<Effects> monsterList;
};

// Divine grace warns once, when 5 turns remain: a duration of 6 warns on the first tick, stays
// silent for four and ends on the sixth.
TEST_F(EffectTick, WarningsAndEndTextsOfTheHerosSpells) {
    list().addMagicEffect(Effects::DIVINE_GRACE, 6, 0, std::nullopt);
    tick();
    EXPECT_EQ(lines(), std::vector<std::string>{"Divine grace is wearing off."});
    for (int i = 0; i < 4; ++i) {
        tick();
    }
    EXPECT_TRUE(lines().empty());
    tick();
    EXPECT_EQ(lines(), std::vector<std::string>{"You are no longer affected by divine grace."});
    EXPECT_EQ(list().getEffectCount(), 0);

    // Permanent: never warns, never ends.
    list().addMagicEffect(Effects::DIVINE_GRACE, -1, 0, std::nullopt);
    for (int i = 0; i < 10; ++i) {
        tick();
    }
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(list().getEffectCount(), 1);
}

// The healing is D3 plus the power: 3 + 2 raises 10 to 15.
TEST_F(EffectTick, RenewingTouchHealsOnlyWhatItCan) {
    list().addMagicEffect(Effects::RENEWING_TOUCH, 5, 2, std::nullopt);
    hero->setHealth(10);
    {
        ScriptedRandom script{D3.shows(3)};
        tick();
    }
    EXPECT_EQ(hero->getHealth(), 15);
    EXPECT_EQ(lines(), std::vector<std::string>{"Renewing touch heals you."});

    (*monsterList).addMagicEffect(Effects::RENEWING_TOUCH, 5, 0, std::nullopt);
    // At zero health the monster's effects stand still: nothing is rolled and the duration stays
    // at 5.
    monster->setHealth(0);
    {
        ScriptedRandom script{};
        (*monsterList).processEffects();
    }
    EXPECT_EQ((*monsterList).getEffect(0)->getDuration(), 5);
}

// The monster's effects are reported to the hero because he is named as their caster. Capture soul
// warns with 1 turn left, so a duration of 2 gives the warning on the first tick and the end on
// the second. A spell cast by someone else stays silent.
TEST_F(EffectTick, CasterLinesOnlyForTheHerosOwnSpells) {
    (*monsterList).addMagicEffect(Effects::CAPTURE_SOUL, 2, 0, hero->getID());
    (*monsterList).processEffects();
    EXPECT_EQ(lines(), std::vector<std::string>{"giant rat's capture soul is wearing off."});
    (*monsterList).processEffects();
    EXPECT_EQ(lines(), std::vector<std::string>{"giant rat's capture soul has worn off."});

    (*monsterList).addMagicEffect(Effects::ENSLAVE_DAEMON, 6, 0, std::string("orc-1"));
    (*monsterList).processEffects();
    EXPECT_TRUE(lines().empty());
}

// The poisons and the curse first pass a 2D6 check and then deal D3 damage, while fire deals its
// D3 without a check. The hero's health is set to exactly the damage rolled, so the tick brings
// him to 0 and records the cause of death.
TEST_F(EffectTick, DamageOverTimeAndTheCausesOfDeath) {
    struct Case {
        const char* what;
        int kind;
        std::vector<test::Draw> draws;
        int health;
        std::vector<std::string> expected;
        const char* cause;
    };
    const Case cases[] = {
        {"deadly poison",
         Effects::DEADLY_POISON,
         {D6.shows(1), D6.shows(1), D3.shows(2), {0.0, "lose-health cue"}},
         2,
         {"You are damaged by a poison."},
         "He died of damage caused by deadly poison."},
        {"leeching poison",
         Effects::LEECHING_POISON,
         {D6.shows(1), D6.shows(1), D3.shows(3), {0.0, "lose-health cue"}},
         3,
         {"Your health is drained by a poison."},
         "He died of damage cause by leeching poison."},
        {"agony",
         Effects::CURSE_OF_AGONY,
         {D6.shows(1), D6.shows(2), D3.shows(1), {0.0, "lose-health cue"}},
         1,
         {"You feel agonized."},
         "He died of damage caused by curse of agony."},
        {"fire",
         Effects::ON_FIRE,
         {D3.shows(2), {0.0, "lose-health cue"}},
         2,
         {"Fire burns you."},
         "He died of fire damage caused by being on fire, duh!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading from no node empties the list, which clears the effect of the previous case.
        list().fromXMLNode(nullptr);
        // The previous case left the hero at 0, so he is revived before the new effect goes on.
        // His few points are set after that, outside the script.
        hero->setHealth(50);
        list().addEffect(c.kind, 10, 0, std::nullopt);
        lines();
        hero->setHealth(c.health);
        {
            ScriptedRandom script(c.draws);
            tick();
        }
        EXPECT_EQ(hero->getHealth(), 0);
        EXPECT_EQ(lines(), c.expected);
        EXPECT_EQ(hero->getCauseOfDeath(), std::string(c.cause));
    }
}

// The curse raises the hero's critical failure modifier by 1, and its own check counts that: with
// power 0 the limit is 1 + 0 + 1 = 2. On 2 a meter loses a full band of 360. Thirst has a weaker
// second result on 3, which takes 4D6, here 1 + 2 + 3 + 4 = 10, and logs nothing.
TEST_F(EffectTick, CursesOfHungerAndThirstCountTheCurseItselfAsACriticalFailure) {
    struct Case {
        const char* what;
        int kind;
        std::vector<test::Draw> draws;
        int hungerLoss, thirstLoss;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"hunger on 2: one band",
         Effects::CURSE_OF_HUNGER,
         {D6.shows(1), D6.shows(1)},
         360,
         0,
         {"You feel unnaturally hungry."}},
        {"hunger on 3: nothing, the second threshold is the first",
         Effects::CURSE_OF_HUNGER,
         {D6.shows(1), D6.shows(2)},
         0,
         0,
         {}},
        {"thirst on 2: one band",
         Effects::CURSE_OF_THIRST,
         {D6.shows(1), D6.shows(1)},
         0,
         360,
         {"You feel unnaturally thirsty."}},
        {"thirst on 3: 4D6, silently",
         Effects::CURSE_OF_THIRST,
         {D6.shows(1), D6.shows(2), D6.shows(1), D6.shows(2), D6.shows(3), D6.shows(4)},
         0,
         10,
         {}},
        {"thirst on 4: nothing", Effects::CURSE_OF_THIRST, {D6.shows(2), D6.shows(2)}, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list().fromXMLNode(nullptr);
        list().addCurseEffect(c.kind, 10, 0, std::nullopt);
        ASSERT_EQ(hero->getCriticalFailureModifier(), 1) << "the curse's own 1";
        // Both meters start from the same value in each case, so the losses can be read as
        // differences and the untouched meter can be seen to stay put.
        hero->setHunger(1620);
        hero->setThirst(1620);
        lines();
        {
            ScriptedRandom script(c.draws);
            tick();
        }
        EXPECT_EQ(1620 - hero->getHunger(), c.hungerLoss);
        EXPECT_EQ(1620 - hero->getThirst(), c.thirstLoss);
        EXPECT_EQ(lines(), c.expected);
    }
}

// When the check succeeds, the first food in pack order loses one use and the monster misses its
// next turn. With no food it goes into a frenzy and keeps its turn. With power 0 the check needs a
// 2, so the 3 in the last case changes nothing.
TEST_F(EffectTick, CurseOfGluttonyForceFeedsTheFirstFoodOrFrenzies) {
    auto meal = [](const std::string& name, int uses) {
        auto food = std::dynamic_pointer_cast<Food>(Item::createItem(name, true));
        // An ASSERT cannot be used here, because it returns without a value and this lambda has to
        // return the food.
        EXPECT_TRUE(food) << name;
        food->setUseCount(uses);
        return food;
    };
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Item>> pack;
        std::vector<test::Draw> draws;
        int usesLeft; // of the first food; -1 when it is gone from the pack
        int packLeft;
        bool missesTurn;
        bool frenzied;
    };
    // Check 2D6 <= 1 + power 0 + the curse's own 1; a ration bites 2D6, raw meat 2D6 + D6.
    const std::vector<test::Draw> fires{D6.shows(1), D6.shows(1)};
    // Puts the successful check in front of the draws for the bite or the frenzy, in the order
    // they are rolled.
    auto with = [&](std::vector<test::Draw> more) {
        auto all = fires;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const Case cases[] = {
        {"a half-eaten ration behind a ring loses a bite and stays",
         {ringOf(Rings::REGENERATION), meal("Food Ration", 3), meal("Meat", 1)},
         with({D6.shows(1), D6.shows(1)}),
         2,
         3,
         true,
         false},
        {"the last bite of meat leaves the pack",
         {meal("Meat", 1), meal("Food Ration", 6)},
         with({D6.shows(1), D6.shows(1), D6.shows(1)}),
         -1,
         1,
         true,
         false},
        {"nothing to eat: a frenzy for D6 turns",
         {ringOf(Rings::REGENERATION)},
         with({D6.shows(4)}),
         0,
         1,
         false,
         true},
        {"the check fails: nothing is eaten",
         {meal("Food Ration", 3)},
         {D6.shows(2), D6.shows(1)},
         3,
         1,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        monsterList->fromXMLNode(nullptr);
        monsterList->addCurseEffect(Effects::CURSE_OF_GLUTTONY, 10, 0, std::nullopt);
        // The flag and the meter belong to the monster and not to its list, so emptying the list
        // does not reset them.
        monster->setMissTurn(false);
        monster->setHunger(400);
        auto& pack = *monster->getItemArray();
        pack.removeAllItems();
        for (const auto& item : c.pack) {
            ASSERT_TRUE(pack.addItem(item, true));
        }
        std::shared_ptr<Food> first;
        for (const auto& item : c.pack) {
            if (auto food = std::dynamic_pointer_cast<Food>(item)) {
                first = food;
                break;
            }
        }
        {
            ScriptedRandom script(c.draws);
            monsterList->processEffects();
        }
        EXPECT_EQ(pack.getItemCount(), c.packLeft);
        if (first) {
            bool stays = false;
            for (int i = 0; i < pack.getItemCount(); ++i) {
                // Compares pointers, so another food of the same kind would not pass for the one
                // that was eaten from.
                stays = stays || pack.getItem(i) == first;
            }
            EXPECT_EQ(stays, c.usesLeft >= 0) << "only a used-up food leaves the pack";
            if (stays) {
                EXPECT_EQ(first->getUseCount(), c.usesLeft);
            }
        }
        EXPECT_EQ(monster->missNextTurn(), c.missesTurn);
        EXPECT_EQ(monster->isAffectedBy(Effects::FRENZIED), c.frenzied);
        EXPECT_EQ(monster->getHunger() > 400, c.missesTurn) << "a meal fills the meter";
    }
}

// The regeneration ring makes its wearer vulnerable to fire: a roll of 3 costs 6, from 20 to 14.
TEST_F(EffectTick, FireAgainstTheVulnerableAndTheImmune) {
    hero->getEquipment()->setItem(Equipment::RING_1, ringOf(Rings::REGENERATION));
    list().addStatusEffect(Effects::ON_FIRE, 3, 0, std::nullopt);
    output->take();
    {
        ScriptedRandom script{D3.shows(3), {0.0, "lose-health cue"}};
        tick();
    }
    EXPECT_EQ(hero->getHealth(), 14);
    EXPECT_EQ(output->take().size(), 2u) << "the fire and the lose-health cues";

    monsterList->addStatusEffect(Effects::ON_FIRE, 2, 0, std::nullopt);
    // The fire is lit before the ring goes on, so immunity meets a flame already burning. It then
    // does no harm, makes no sound and rolls nothing, but its 2 turns still run out.
    monster->getEquipment()->setItem(Equipment::RING_1, ringOf(Rings::ELEMENTS));
    output->take();
    {
        ScriptedRandom script{};
        monsterList->processEffects();
        monsterList->processEffects();
    }
    EXPECT_EQ(monster->getHealth(), 20);
    EXPECT_TRUE(output->take().empty());
    EXPECT_EQ(monsterList->getEffectCount(), 0);
}

// The four slowing entries are added before the ring is worn. With the ring on, missNextTurn() has
// to skip them all without a roll, which the empty script stands for.
TEST_F(EffectTick, ACreatureImmuneToSlowingRollsForNoSlowEntry) {
    for (int kind : {Effects::SLOWED, Effects::CHILLED}) {
        monsterList->addStatusEffect(kind, 10, 0, std::nullopt);
    }
    monsterList->addPoisonEffect(Effects::SLOWING_POISON, 10, 0, std::nullopt);
    monsterList->addPoisonEffect(Effects::PARALYTIC_POISON, 10, 0, std::nullopt);
    monster->getEquipment()->setItem(Equipment::RING_1, ringOf(Rings::FREEDOM));
    ScriptedRandom script{};
    EXPECT_FALSE(monsterList->missNextTurn());
}

// A disease makes two checks in a tick, and both can succeed. The stamina damage costs the hero 1
// health and the second check costs 2 more, so 30 falls to 27.
TEST_F(EffectTick, DiseasesLogEachSuccessfulCheck) {
    hero->setHealth(30);
    list().addDiseaseEffect(Effects::BLOODY_FLUX, 5, 0, std::nullopt);
    lines();
    {
        // First check: stamina damage (its duration rolled: D6 = 1, permanent); second check:
        // D3 damage.
        // Each loss of health also draws its cue's variant.
        ScriptedRandom script{D6.shows(1), D6.shows(1), D6.shows(1), {0.0, "lose-health cue"},
                              D6.shows(1), D6.shows(1), D3.shows(2), {0.0, "lose-health cue"}};
        tick();
    }
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You bleed from every orifice.", "You feel feebler.",
                                        "You bleed from every orifice."}));
    EXPECT_EQ(hero->getHealth(), 27);
    EXPECT_EQ(list().countEffects(Effects::STAMINA_DAMAGE), 1);

    // Dungeon fever acts as one other disease: draw 0.99 picks rotting flesh.
    list().fromXMLNode(nullptr);
    list().addDiseaseEffect(Effects::DUNGEON_FEVER, 5, 3, std::nullopt);
    lines();
    {
        // The first check rolls 12 and fails, the second rolls 2 and succeeds, so the flesh line
        // appears once. The sleep it causes takes over the fever's power of 3.
        ScriptedRandom script{0.99,        D6.shows(6), D6.shows(6),
                              D6.shows(1), D6.shows(1), D6.shows(4)};
        tick();
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"Your flesh feels rotten.", "You fall asleep."}));
    EXPECT_EQ(list().findEffect(Effects::ASLEEP)->getPowerLevel(), 3);
}

} // namespace
} // namespace quarn
