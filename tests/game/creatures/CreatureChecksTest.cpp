/*
 * Checks the dice rules for creatures, the rules for rolling again, and the way hunger and thirst
 * drain. Scripted dice fix the rolls, so a test states both the result and how many dice the rule
 * may use. The re-roll rules are asked directly as well as through the checks that use them, with
 * talents, rings, weapons and effects placed on plain test creatures. The drain tests add a level
 * and a hero, whose count of played turns decides which sustenance ring works.
 */
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/RewardDefines.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Rings.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Dice.h"
#include "logic/Hunger.h"
#include "logic/ReRolls.h"
#include "logic/Thirst.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::ScriptedRandom;
using test::TestCreature;

// Effect numbers as addStatusEffect takes them; they have to match the numbers the rules look for.
constexpr int HASTENED = 55;
constexpr int VITALISED = 68;
constexpr int DEADLY_POISON = 27;

class CreatureChecksTest : public test::GameTest {};

// The name is set along with the effect because the re-roll rules go by the ring's name; a ring
// with the effect alone would not trigger them.
std::shared_ptr<Ring> ringOf(int effect, bool blessed = false, bool cursed = false) {
    auto ring = std::make_shared<Ring>();
    ring->setEffect(effect);
    ring->setName(Rings::getName(effect));
    ring->setBlessed(blessed);
    ring->setCursed(cursed);
    return ring;
}

// Worn gear and effects together cannot push both critical modifiers to their bound at once
// (luck lowers the curses' count); this creature is born so jinxed and so lucky.
class Jinxed : public TestCreature {
public:
    int getCriticalFailureModifier() const override { return 5; }
    int getCriticalSuccessModifier() const override { return 5; }
};

// A natural 2 or 12 decides before the modifier counts: 1 + 1 + 10 = 12 would reach 4 and still
// fails, and 6 + 6 - 10 = 2 would miss 12 and still succeeds. In between, the total has to reach
// the difficulty.
TEST_F(CreatureChecksTest, TheTwoDiceAgainstTheDifficulty) {
    struct Case {
        const char* what;
        int first, second;
        int difficulty, modifier;
        int result;
    };
    const std::vector<Case> cases = {
        {"a roll of 2 fails at +10", 1, 1, 4, 10, Dice::CRITICAL_FAILURE},
        {"a roll of 12 succeeds at -10", 6, 6, 12, -10, Dice::CRITICAL_SUCCESS},
        {"7 reaches 7", 3, 4, 7, 0, Dice::SUCCESS},
        {"6 misses 7", 3, 3, 7, 0, Dice::FAILURE},
        {"6 + 1 reaches 7", 3, 3, 7, 1, Dice::SUCCESS},
        {"11 - 5 misses 8", 5, 6, 8, -5, Dice::FAILURE},
    };
    TestCreature c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ScriptedRandom script{D6.shows(k.first), D6.shows(k.second)};
        EXPECT_EQ(Dice::abilityCheck(c, k.difficulty, k.modifier), k.result);
    }
    // With no dice in the script, the answer must come from the difficulty alone. At 2 or less the
    // check succeeds and at 16 it fails, and a modifier of 100 either way changes nothing.
    ScriptedRandom none{};
    EXPECT_EQ(Dice::abilityCheck(c, 2, -100), Dice::SUCCESS) << "no draw for 2";
    EXPECT_EQ(Dice::abilityCheck(c, 16, 100), Dice::FAILURE) << "no draw for 16";
    EXPECT_EQ(Dice::abilityCheck(c, -3, 0), Dice::SUCCESS);
}

// With both modifiers at 5, a roll of 7 or less counts as a critical failure and one of 7 or more
// as a critical success. Only 7 meets both conditions, so it shows which is tested first.
TEST_F(CreatureChecksTest, BothCriticalModifiersAtFiveMakeSevenACriticalFailure) {
    struct Case {
        int first, second;
        int result;
    };
    const std::vector<Case> cases = {
        {3, 4, Dice::CRITICAL_FAILURE}, // 7 - 5 = 2, tested before 7 + 5 = 12
        {4, 4, Dice::CRITICAL_SUCCESS}, // 8 - 5 = 3, 8 + 5 = 13
        {1, 1, Dice::CRITICAL_FAILURE},
    };
    Jinxed c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.first + k.second);
        ScriptedRandom script{D6.shows(k.first), D6.shows(k.second)};
        EXPECT_EQ(Dice::abilityCheck(c, 7, 0), k.result);
    }
}

TEST_F(CreatureChecksTest, NamedChecksAddTheirAbilitysModifier) {
    TestCreature c;
    // Each modifier is the ability minus 7: 10 gives +3, 4 gives -3, 9 gives +2 and 12 gives +5.
    // The level adds 14 / 7 = 2 to the mental check, so its total is +4 and a roll of 6 reaches
    // 10.
    c.setAbilities(10, 4, 9, 12);
    c.setLevel(14);
    struct Case {
        const char* what;
        int (*check)(const Creature&, int);
        int needed; // the roll that just succeeds at difficulty 10
    };
    const std::vector<Case> cases = {
        {"strength +3", &Dice::strengthCheck, 7},
        {"agility -3", &Dice::agilityCheck, 13 - 1},
        {"stamina +2", &Dice::staminaCheck, 8},
        {"charisma +5", &Dice::charismaCheck, 5},
        {"mental: stamina +2 and level 14 / 7", &Dice::mentalCheck, 6},
        {"reflex: the better of agility and strength", &Dice::reflexCheck, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // At -3 the agility check would need 13, which two dice cannot show, so a natural 12 is
        // the way to pass; that is why the table holds 13 - 1.
        if (k.needed > 11) {
            ScriptedRandom script{D6.shows(6), D6.shows(6)};
            EXPECT_EQ(k.check(c, 10), Dice::CRITICAL_SUCCESS) << "only a critical roll helps";
            continue;
        }
        // The roll is split over two dice, 7 into 3 + 4 for example. The next script asks for one
        // less, 3 + 3, and takes over from this one although both are in scope.
        ScriptedRandom hit{D6.shows(k.needed / 2), D6.shows(k.needed - k.needed / 2)};
        EXPECT_EQ(k.check(c, 10), Dice::SUCCESS);
        const int less = k.needed - 1;
        ScriptedRandom miss{D6.shows(less / 2), D6.shows(less - less / 2)};
        EXPECT_EQ(k.check(c, 10), less <= 2 ? Dice::CRITICAL_FAILURE : Dice::FAILURE);
    }
}

TEST_F(CreatureChecksTest, TheHerosLightningReflexesAddOne) {
    auto hero = Player::create();
    // The heritage is stored in the key configuration and not on the creature, so the second half
    // makes sure that another creature with the same dice does not profit. The hero has 3 + 3 + 1
    // = 7, the other just 6.
    keyConfig->setHeritage(RewardDefines::LIGHTNING_REFLEXES, true);
    {
        ScriptedRandom script{D6.shows(3), D6.shows(3)};
        EXPECT_EQ(Dice::reflexCheck(*hero, 7), Dice::SUCCESS);
    }
    TestCreature other;
    ScriptedRandom script{D6.shows(3), D6.shows(3)};
    EXPECT_EQ(Dice::reflexCheck(other, 7), Dice::FAILURE);
}

TEST_F(CreatureChecksTest, SixthSenseRollsAFailedReflexCheckExactlyOnceMore) {
    TestCreature c;
    c.setKnownTalents(Talents::SIXTH_SENSE);
    {
        // First 3, then 4, both short of 8. The script ends there, so a third roll would find no
        // dice.
        ScriptedRandom script{D6.shows(1), D6.shows(2), D6.shows(2), D6.shows(2)};
        EXPECT_EQ(Dice::reflexCheck(c, 8), Dice::FAILURE) << "the second failure stands";
    }
    {
        ScriptedRandom script{D6.shows(1), D6.shows(2), D6.shows(4), D6.shows(4)};
        EXPECT_EQ(Dice::reflexCheck(c, 8), Dice::SUCCESS);
    }
    // Two dice only, since a check that succeeds at once must not draw again.
    ScriptedRandom script{D6.shows(4), D6.shows(4)};
    EXPECT_EQ(Dice::reflexCheck(c, 8), Dice::SUCCESS) << "a success is not rolled again";
}

TEST_F(CreatureChecksTest, ABeastMustRollASuccessfulSnareCheckAgain) {
    TestCreature beast;
    beast.setBeast(true);
    // The first roll, 11, beats 7 and would free the beast; the forced second roll, 3, replaces
    // it.
    ScriptedRandom script{D6.shows(6), D6.shows(5), D6.shows(1), D6.shows(2)};
    EXPECT_EQ(Dice::snareCheck(beast, 7), Dice::FAILURE) << "and keeps the second result";
}

// Both meters at level 4 give a difficulty of 10, one at 4 and the other at 3 gives 12, and the
// remaining pairs here give 16. Unlike a plain ability check, which answers 16 with a failure,
// this one answers that recovery is impossible.
TEST_F(CreatureChecksTest, HealthRegenerationChoosesItsDifficultyFromTheMeters) {
    struct Case {
        const char* what;
        int hunger, thirst;
        int draws;
        int result;
    };
    const std::vector<Case> cases = {
        {"both satiated: 9 misses 10", 4, 4, 2, Dice::FAILURE},
        {"satiated and not thirsty: 9 misses 12", 4, 3, 2, Dice::FAILURE},
        {"bloated gives 16", 5, 4, 0, Dice::IMPOSSIBLE},
        {"hungry gives 16", 2, 4, 0, Dice::IMPOSSIBLE},
        {"both not hungry gives 16", 3, 3, 0, Dice::IMPOSSIBLE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestCreature c;
        c.setHungerLevel(k.hunger);
        c.setThirstLevel(k.thirst);
        std::vector<test::Draw> draws;
        // The impossible cases get an empty script, so the rule has to decide them without
        // touching the dice.
        if (k.draws) {
            draws = {D6.shows(4), D6.shows(5)};
        }
        ScriptedRandom script(draws);
        EXPECT_EQ(Dice::healthRegenCheck(c), k.result);
    }
    // Impossible is a third answer, neither success nor failure, so code that tests for just one
    // of the two must not take it for the other.
    EXPECT_FALSE(Dice::isSuccess(Dice::IMPOSSIBLE));
    EXPECT_FALSE(Dice::isFailure(Dice::IMPOSSIBLE));

    TestCreature vital;
    // The two effects pull in opposite directions. The vitalised creature rolls its failed 4 again
    // and keeps the 10; the poisoned one has to roll its successful 10 again and keeps the 5.
    vital.addStatusEffect(VITALISED);
    ScriptedRandom again{D6.shows(1), D6.shows(3), D6.shows(5), D6.shows(5)};
    EXPECT_EQ(Dice::healthRegenCheck(vital), Dice::SUCCESS);
    TestCreature poisoned;
    poisoned.addStatusEffect(DEADLY_POISON);
    ScriptedRandom lost{D6.shows(5), D6.shows(5), D6.shows(2), D6.shows(3)};
    EXPECT_EQ(Dice::healthRegenCheck(poisoned), Dice::FAILURE);

    TestCreature starved;
    // A meter below zero makes energy recovery impossible, whatever the difficulty, and again
    // without dice.
    starved.setThirst(-1);
    ScriptedRandom none{};
    EXPECT_EQ(Dice::energyRegenCheck(starved, 7), Dice::IMPOSSIBLE);
}

// A 2 is a critical failure, while a 3, though low, already counts as a success, because no
// difficulty is involved.
TEST_F(CreatureChecksTest, CriticalFailureCheckOnTwoOrLess) {
    TestCreature c;
    {
        ScriptedRandom script{D6.shows(1), D6.shows(1)};
        EXPECT_EQ(Dice::criticalFailureCheck(c), Dice::CRITICAL_FAILURE);
    }
    ScriptedRandom script{D6.shows(1), D6.shows(2)};
    EXPECT_EQ(Dice::criticalFailureCheck(c), Dice::SUCCESS);
}

// A null creature gets the answer no instead of a crash, so a caller may ask before it knows
// whether there is a creature.
TEST_F(CreatureChecksTest, ReRollRulesAnswerNothingForNoCreature) {
    EXPECT_FALSE(ReRolls::rerollFailedReflexChecks(nullptr));
    EXPECT_FALSE(ReRolls::rerollSuccessfulSnareChecks(nullptr));
    EXPECT_FALSE(ReRolls::rerollFailedHealthRegenRolls(nullptr));
    TestCreature rat;
    rat.addStatusEffect(62);
    EXPECT_TRUE(ReRolls::rerollSuccessfulSnareChecks(&rat)) << "a polymorphed creature is a beast";
    // Talents are bits in one number, so two can be set together, and each rule must pick out its
    // own.
    rat.setKnownTalents(Talents::STRONG_WILL | Talents::KEEN_EYE);
    EXPECT_TRUE(ReRolls::rerollFailedMentalChecks(&rat));
    EXPECT_TRUE(ReRolls::rerollFailedSearchChecks(&rat));
}

TEST_F(CreatureChecksTest, WornRingsGrantAndForceReRolls) {
    using Rule = bool (*)(const Creature*);
    struct Case {
        const char* what;
        int ring;
        bool cursed;
        Rule rule;
    };
    const std::vector<Case> cases = {
        {"brutality: failed melee", Rings::BRUTALITY, false, ReRolls::rerollFailedMeleeToHitRolls},
        {"accuracy: failed ranged", Rings::ACCURACY, false, ReRolls::rerollFailedRangedToHitRolls},
        {"grease: successful ranged", Rings::GREASE, false,
         ReRolls::rerollSuccessfulRangedToHitRolls},
        {"regeneration: failed energy", Rings::REGENERATION, false,
         ReRolls::rerollFailedEnergyRegenRolls},
        {"searching: failed search", Rings::SEARCHING, false, ReRolls::rerollFailedSearchChecks},
        {"a cursed ring still bears its title", Rings::BRUTALITY, true,
         ReRolls::rerollFailedMeleeToHitRolls},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestCreature c;
        EXPECT_FALSE(k.rule(&c)) << "not without the ring";
        // The other slot holds a ring without a re-roll, so a match has to be found while both
        // slots are filled.
        c.setEquippedItem(Equipment::RING_2, ringOf(Rings::ADORNMENT));
        c.setEquippedItem(Equipment::RING_1, ringOf(k.ring, false, k.cursed));
        EXPECT_TRUE(k.rule(&c));
    }
    TestCreature plain;
    // The effect is still brutality but the name is plain, and the rule answers no.
    auto unnamed = ringOf(Rings::BRUTALITY);
    unnamed->setName(std::string("Ring"));
    plain.setEquippedItem(Equipment::RING_1, unnamed);
    EXPECT_FALSE(ReRolls::rerollFailedMeleeToHitRolls(&plain)) << "the name decides, not the bit";
}

// The answer depends on what is in use, not on what is carried. The staff sits in the second
// weapon set and counts only after the sets are toggled; effect 62 then takes it out of play
// again, although it is still equipped.
TEST_F(CreatureChecksTest, ConduitsAndShieldsDecideSpellReRolls) {
    auto staff = std::make_shared<Weapon>();
    staff->setName(std::string("Staff"));
    staff->setSize(1, 3);
    staff->setConduit(true);
    TestCreature mage;
    mage.setEquippedItem(Equipment::SEC_MH, staff);
    EXPECT_FALSE(ReRolls::rerollFailedSpellToHitRolls(&mage, Spells::FLAMING_ORB))
        << "the idle weapon set does not count";
    mage.getEquipment()->toggleWeaponSet();
    EXPECT_TRUE(ReRolls::rerollFailedSpellToHitRolls(&mage, Spells::FLAMING_ORB));
    mage.addStatusEffect(62);
    EXPECT_FALSE(ReRolls::rerollFailedSpellToHitRolls(&mage, Spells::FLAMING_ORB))
        << "a polymorphed creature holds only its bite";

    auto shield = std::make_shared<Shield>();
    shield->setName(std::string("Buckler"));
    shield->setSize(2, 2);
    TestCreature knight;
    // The shield is in the first weapon set, which is in use on a new creature, so no toggle is
    // needed here.
    knight.setEquippedItem(Equipment::PRI_OH, shield);
    EXPECT_TRUE(ReRolls::rerollSuccessfulSpellToHitRolls(&knight, Spells::FLAMING_ORB));
    EXPECT_FALSE(ReRolls::rerollSuccessfulSpellToHitRolls(&knight, Spells::HEALING_TOUCH))
        << "celestial spells pass a shield";
    EXPECT_FALSE(ReRolls::rerollSuccessfulSpellToHitRolls(nullptr, Spells::FLAMING_ORB));
    EXPECT_FALSE(ReRolls::rerollFailedSpellToHitRolls(nullptr, Spells::FLAMING_ORB));
}

// The hero is placed in the level before each test; the ring rules read the played turns from the
// hero, even when another creature wears the ring.
class DrainTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        level = std::make_shared<Area>(6, 6);
        hero = Player::create();
        level->addCreature(hero, 1, 1);
    }
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

// Both meters start at 1620 and normally lose 1 a turn. Haste takes 2 from hunger, leaving 1618,
// and 1 from thirst, leaving 1619.
TEST_F(DrainTest, HasteSpeedsUpHungerOnly) {
    hero->addStatusEffect(HASTENED);
    Hunger::consume(hero.get());
    Thirst::consume(hero.get());
    EXPECT_EQ(hero->getHunger(), 1618);
    EXPECT_EQ(hero->getThirst(), 1619);
}

// The factors multiply. With the haste effect, a haste ring and a hunger ring, hunger costs 2 x 2
// x 3 = 12, while thirst costs 2, because the effect and the hunger ring leave it alone. A blessed
// haste ring adds no cost, and a blessed sustenance ring stops the drain in any turn.
TEST_F(DrainTest, WornRingsChangeTheDrain) {
    struct Worn {
        // An effect of 0 stands for an empty slot, and the loop then equips nothing there.
        int effect = 0;
        bool blessed = false;
        bool cursed = false;
    };
    struct Case {
        const char* what;
        Worn first, second;
        bool hasted;
        int hunger, thirst;
    };
    const std::vector<Case> cases = {
        {"cursed hunger and blessed haste triple hunger",
         {Rings::HUNGER, false, true},
         {Rings::HASTE, true},
         false,
         3,
         1},
        {"an unblessed haste ring doubles both", {Rings::HASTE}, {}, false, 2, 2},
        {"a ring of thirst triples thirst", {}, {Rings::THIRST}, false, 1, 3},
        {"haste effect, haste ring and hunger ring", {Rings::HASTE}, {Rings::HUNGER}, true, 12, 2},
        {"blessed sustenance stops both", {}, {Rings::SUSTENANCE, true}, false, 0, 0},
        {"sustenance in the first slot on an even turn", {Rings::SUSTENANCE}, {}, false, 0, 0},
        {"sustenance in the second slot on an even turn", {}, {Rings::SUSTENANCE}, false, 1, 1},
        {"two sustenance rings", {Rings::SUSTENANCE}, {Rings::SUSTENANCE}, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto eater = TestCreature::make("Eater");
        level->addCreature(eater, 3, 3);
        if (k.first.effect) {
            eater->setEquippedItem(Equipment::RING_1,
                                   ringOf(k.first.effect, k.first.blessed, k.first.cursed));
        }
        if (k.second.effect) {
            eater->setEquippedItem(Equipment::RING_2,
                                   ringOf(k.second.effect, k.second.blessed, k.second.cursed));
        }
        if (k.hasted) {
            eater->addStatusEffect(HASTENED);
        }
        Hunger::consume(eater.get());
        Thirst::consume(eater.get());
        EXPECT_EQ(1620 - eater->getHunger(), k.hunger);
        EXPECT_EQ(1620 - eater->getThirst(), k.thirst);
    }
    // Seven turns played make the count odd, and the two slots change roles: on an even count the
    // first slot's sustenance ring holds the drain, on an odd one the second's. Two such rings
    // therefore cover every turn.
    hero->setStatistic(Statistics::TURNS_PLAYED, 7);
    for (int slot : {Equipment::RING_1, Equipment::RING_2}) {
        SCOPED_TRACE(slot);
        auto eater = TestCreature::make("Eater");
        eater->setEquippedItem(slot, ringOf(Rings::SUSTENANCE));
        Hunger::consume(eater.get());
        EXPECT_EQ(1620 - eater->getHunger(), slot == Equipment::RING_1 ? 1 : 0)
            << "on an odd turn the second slot's ring holds the drain";
    }
    // With no hero there is no turn count to ask, and the hunger ring's factor of 3 is not applied
    // either: the meter loses the plain 1.
    Singletons::player.reset();
    TestCreature alone;
    alone.setEquippedItem(Equipment::RING_1, ringOf(Rings::HUNGER));
    Hunger::consume(&alone);
    EXPECT_EQ(alone.getHunger(), 1619) << "without a hero the rings change nothing";
}

// The meter is read before it is lowered. Starting at 0, the first call leaves -1 without harm,
// and the next three each find a negative value and take one health point: 3 becomes 2, 1 and 0
// while the meter falls to -4.
TEST_F(DrainTest, AnEmptyMeterHurtsFromTheNextTurnOn) {
    hero->setStamina(10);
    hero->setHealth(3);
    hero->setHunger(0);
    Hunger::consume(hero.get());
    EXPECT_EQ(hero->getHunger(), -1);
    EXPECT_EQ(hero->getHealth(), 3) << "no harm on the turn the meter leaves its range";
    EXPECT_TRUE(combatLog->getPlainLines().empty());
    for (int health : {2, 1, 0}) {
        Hunger::consume(hero.get());
        EXPECT_EQ(hero->getHealth(), health);
    }
    // The log is read without being emptied, so the three lines are the total over the whole test,
    // one for each turn that hurt.
    EXPECT_EQ(combatLog->getPlainLines(),
              std::vector<std::string>(3, "You feel like dying of hunger."));
    EXPECT_EQ(hero->getCauseOfDeath(), "He ate too little and died of hunger.");
    EXPECT_EQ(hero->getHunger(), -4);
}

// Here too the value before the drain decides. Thirst starts at 2521 and hurts, then hurts again
// at 2520, and at 2519 it no longer does. With one point lost to hunger, the hero goes from 5 to 2
// in all.
TEST_F(DrainTest, AnOverfedHeroChokesUntilTheMeterFalls) {
    hero->setHunger(2600);
    hero->setThirst(2521);
    Hunger::consume(hero.get());
    Thirst::consume(hero.get());
    EXPECT_EQ(hero->getHunger(), 2599);
    EXPECT_EQ(combatLog->getPlainLines(),
              (std::vector<std::string>{"You feel like choking to death.",
                                        "You feel like drowned to death."}));
    EXPECT_EQ(hero->getHealth(), 5 - 2) << "each meter hurts once";
    Thirst::consume(hero.get());
    Thirst::consume(hero.get());
    EXPECT_EQ(hero->getThirst(), 2518);
    EXPECT_EQ(hero->getHealth(), 2) << "2520 still hurt, 2519 no longer";
}

TEST_F(DrainTest, SomeCreaturesNeverDrain) {
    struct Case {
        const char* what;
        // A plain function pointer cannot carry captures, so the hero, needed by the friend case,
        // is passed in as a parameter.
        void (*make)(TestCreature&, const std::shared_ptr<Player>&);
    };
    const std::vector<Case> cases = {
        {"undead", [](TestCreature& c, const std::shared_ptr<Player>&) { c.setUndead(true); }},
        {"illusion", [](TestCreature& c, const std::shared_ptr<Player>&) { c.setIllusion(true); }},
        {"immobile", [](TestCreature& c, const std::shared_ptr<Player>&) { c.setImmobile(true); }},
        {"friend",
         [](TestCreature& c, const std::shared_ptr<Player>& h) { c.addFriend(h->getID()); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestCreature c;
        k.make(c, hero);
        // At -5 an ordinary creature would lose health, so the unchanged health shows that the
        // rule leaves before the harm as well as before the drain.
        c.setHunger(-5);
        const int health = c.getHealth();
        Hunger::consume(&c);
        Thirst::consume(&c);
        EXPECT_EQ(c.getHunger(), -5);
        EXPECT_EQ(c.getThirst(), 1620);
        EXPECT_EQ(c.getHealth(), health);
    }
    Hunger::consume(nullptr);
    TestCreature polymorphedUndead;
    polymorphedUndead.setUndead(true);
    // The effect has to override the undead flag, which stays set: the meter falls from 1620 to
    // 1619 as for a living creature.
    polymorphedUndead.addStatusEffect(62);
    Hunger::consume(&polymorphedUndead);
    EXPECT_EQ(polymorphedUndead.getHunger(), 1619) << "a rat is no undead";
}

} // namespace
} // namespace quarn
