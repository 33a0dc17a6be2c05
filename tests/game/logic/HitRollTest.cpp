/*
 * Checks how a blow or a trap becomes a set of harm amounts, one for each channel of a result. The
 * fixture supplies an attacker and a victim with neutral abilities and no resistances; a test
 * changes what it cares about, hits through Combat::getWeaponDamage or Actions::getRandomDamage
 * and compares the outcome. Damage is mostly given as a plain number such as "7", so the dice in a
 * script belong to traits, talents, enchantments or reflection alone. Those dice are listed in the
 * order the rolls are made, so moving a roll in the combat code changes which die feeds which
 * rule.
 */
#include "creatures/Player.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Combat.h"
#include "logic/Damage.h"
#include "logic/Result.h"
#include "support/game/GameTest.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D2;
using test::D3;
using test::D6;
using test::Draw;
using test::ScriptedRandom;
using test::TestCreature;

// The eleven channels of a result, in the order of the record.
struct Amounts {
    // Zero defaults let a case name just the channels it expects, while the comparison still
    // checks that the others stayed empty. Designated initialisers must follow the order of these
    // members.
    int physical = 0;
    int magical = 0;
    int disease = 0;
    int poison = 0;
    int fire = 0;
    int frost = 0;
    int shock = 0;
    int energyDrain = 0;
    int healthDrain = 0;
    int knockBack = 0;
    int corrosion = 0;
    // A channel added to the struct joins this comparison by itself, but amountsOf and the printer
    // must be extended by hand.
    bool operator==(const Amounts&) const = default;
};

// The values are matched to the members by position. All are ints, so two getters in the wrong
// order would compile and show up as harm in the wrong channel.
Amounts amountsOf(const Result& r) {
    return {r.getPhysicalDamage(),  r.getMagicalDamage(),     r.getDiseaseDamage(),
            r.getPoisonDamage(),    r.getFireDamage(),        r.getFrostDamage(),
            r.getShockDamage(),     r.getEnergyDrainDamage(), r.getHealthDrainDamage(),
            r.getKnockBackDamage(), r.getCorrosionDamage()};
}

// GoogleTest finds this operator through the namespace of Amounts and uses it in failure messages;
// without it a mismatch would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const Amounts& a) {
    return out << "{physical " << a.physical << ", magical " << a.magical << ", disease "
               << a.disease << ", poison " << a.poison << ", fire " << a.fire << ", frost "
               << a.frost << ", shock " << a.shock << ", energy " << a.energyDrain << ", health "
               << a.healthDrain << ", knock-back " << a.knockBack << ", corrosion " << a.corrosion
               << "}";
}

class HitRoll : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        attacker = TestCreature::make("Orc");
        victim = TestCreature::make("Goblin");
        for (const auto& c : {attacker, victim}) {
            // Abilities of 7 give no bonus of their own: a weapon of "1" does exactly 1. Strength
            // 10 is later worth 3, which is 10 - 7.
            c->setAbilities(7, 7, 7, 7);
            c->setResistances(0, 0, 0, 0, 0, 0);
        }
    }

    // Builds a new weapon on each call, so enchantments and properties set by one case cannot leak
    // into the next. A number as dice gives fixed damage and needs no entry in the script.
    static std::shared_ptr<Weapon> weapon(const std::string& dice, int attributes = Weapon::MELEE,
                                          int kinds = Damage::PHYSICAL) {
        auto w = std::make_shared<Weapon>();
        w->setName("Club");
        w->setAttributes(attributes);
        w->setDamage(std::make_shared<Damage>(dice, kinds));
        return w;
    }

    // The parameters are ordered by how often the tests need them, not as getWeaponDamage takes
    // them: there the arrow comes straight after the weapon. The last two flags are thrown, then
    // pair, and swapping them would still compile.
    std::shared_ptr<Result> hit(const std::shared_ptr<Weapon>& w, int talent = 0, int modifier = 0,
                                bool critical = false,
                                const std::shared_ptr<Arrow>& arrow = nullptr, bool thrown = false,
                                bool pair = false) {
        return Combat::getWeaponDamage(attacker, victim, w, arrow, talent, modifier, critical,
                                       thrown, pair);
    }

    // A failed ASSERT leaves just this helper, not the test that called it, so the test would go
    // on without the amulet.
    void wearReflection() {
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(Amulets::REFLECTION);
        // The name has to be set as well as the effect, because isEquipped below looks the amulet
        // up by name.
        amulet->setName(Amulets::getName(Amulets::REFLECTION));
        amulet->setIdentified(true);
        ASSERT_EQ(victim->getEquipment()->setItem(Equipment::AMULET, amulet), nullptr);
        ASSERT_TRUE(victim->isEquipped(Amulets::getName(Amulets::REFLECTION)));
    }

    std::shared_ptr<TestCreature> attacker;
    std::shared_ptr<TestCreature> victim;
};

// The table fixes the split. Physical damage takes the whole roll, and every other kind beside it
// gets half, rounded down: 7 gives 7 and 3. Magical takes the leading place when physical is
// absent, but counts as an extra beside it. With neither of them, each element gets the full 7.
// Teleport and an empty set of kinds yield a result with all channels at zero, not a null one.
TEST_F(HitRoll, ARolledAmountSplitsIntoTheChannelsItsDamageCarries) {
    struct Case {
        int kinds;
        Amounts expected;
    };
    const Case cases[] = {
        {Damage::PHYSICAL | Damage::FIRE, {.physical = 7, .fire = 3}},
        {Damage::MAGICAL | Damage::FIRE, {.magical = 7, .fire = 3}},
        {Damage::FIRE, {.fire = 7}},
        {Damage::PHYSICAL | Damage::MAGICAL, {.physical = 7, .magical = 3}},
        {Damage::PHYSICAL | Damage::MAGICAL | Damage::SHOCK,
         {.physical = 7, .magical = 3, .shock = 3}},
        {Damage::PHYSICAL | Damage::ENERGY_DRAIN | Damage::HEALTH_DRAIN | Damage::KNOCK_BACK |
             Damage::CORROSIVE,
         {.physical = 7, .energyDrain = 3, .healthDrain = 3, .knockBack = 3, .corrosion = 3}},
        {Damage::DISEASE | Damage::POISON | Damage::FROST, {.disease = 7, .poison = 7, .frost = 7}},
        {Damage::TELEPORT, {}},
        {0, {}},
    };
    for (const auto& c : cases) {
        ScriptedRandom noDraws{};
        // The same kinds go through the trap path and the weapon path. Without resistances,
        // modifier or enchantment both must give the same amounts, so a change to the split in one
        // of them alone fails here.
        const auto trap = Actions::getRandomDamage(victim, std::make_shared<Damage>("7", c.kinds));
        ASSERT_TRUE(trap);
        EXPECT_EQ(amountsOf(*trap), c.expected) << "trap, kinds " << c.kinds;
        EXPECT_FALSE(trap->isCritical());
        EXPECT_EQ(trap->getWeapon(), nullptr);

        const auto blow = hit(weapon("7", Weapon::MELEE, c.kinds));
        ASSERT_TRUE(blow);
        EXPECT_EQ(amountsOf(*blow), c.expected) << "weapon, kinds " << c.kinds;
    }
}

// Each channel is reduced by its own resistance after the split. For 7 of physical and fire, the
// armour leaves 7 - 2 = 5 and the fire 3 - 1 = 2, while frost becomes 0 - (-2) = 2. A critical hit
// meets the armour of the head instead, 7 - 4 = 3. An ethereal victim takes no physical harm at
// all, yet the other channels still reach it.
TEST_F(HitRoll, HarmWithoutAWeaponMeetsTheVictimsResistances) {
    struct Case {
        const char* what;
        bool ethereal;
        bool critical;
        int kinds;
        Amounts expected;
    };
    // A natural armour of 2 and a helmet of 2 more (the critical hit's armour), fire resistance
    // 1, and a frost resistance of -2 that lets frost in although the damage carries none.
    const Case cases[] = {
        {"body armour",
         false,
         false,
         Damage::PHYSICAL | Damage::FIRE,
         {.physical = 5, .fire = 2, .frost = 2}},
        {"helmets",
         false,
         true,
         Damage::PHYSICAL | Damage::FIRE,
         {.physical = 3, .fire = 2, .frost = 2}},
        {"ethereal", true, false, Damage::PHYSICAL | Damage::FIRE, {.fire = 2, .frost = 2}},
        {"no kind at all", false, false, 0, {.frost = 2}},
    };
    // The first value is the physical resistance, the fourth fire and the fifth frost.
    victim->setResistances(2, 0, 0, 1, -2, 0);
    auto helmet = std::make_shared<Armour>();
    helmet->setHelmet(true);
    helmet->setPhysicalResistance(2);
    ASSERT_EQ(victim->getEquipment()->setItem(Equipment::HELMET, helmet), nullptr);
    // These checks pin the two armour values the table relies on, so a change to helmets is
    // reported here and not as a puzzling difference in damage.
    const int head = victim->getModifiedPhysicalResistance(true);
    ASSERT_EQ(head, 4) << "the test needs a helmet that counts for the head only";
    ASSERT_EQ(victim->getModifiedPhysicalResistance(false), 2);
    for (const auto& c : cases) {
        victim->setEthereal(c.ethereal);
        ScriptedRandom noDraws{};
        const auto r =
            Actions::getRandomDamage(victim, std::make_shared<Damage>("7", c.kinds), c.critical);
        ASSERT_TRUE(r);
        EXPECT_EQ(amountsOf(*r), c.expected) << c.what;
        EXPECT_EQ(r->isCritical(), c.critical);
        EXPECT_FALSE(r->isKillingBlow());
    }
    // Ethereal has to be switched off again, since it alone would bring the physical harm to 0 and
    // the armour check would prove nothing.
    victim->setEthereal(false);
    victim->setResistances(9, 0, 0, 0, 0, 0);
    ScriptedRandom noDraws{};
    // 7 - 9 would be -2; the amount handed out stops at 0.
    EXPECT_EQ(Actions::getRandomDamage(victim, std::make_shared<Damage>("7"))->getPhysicalDamage(),
              0)
        << "armour above the roll leaves nothing, never less";
    // A missing victim or damage gives no result at all, which callers must tell apart from a
    // result full of zeros.
    EXPECT_EQ(Actions::getRandomDamage(nullptr, std::make_shared<Damage>("7")), nullptr);
    EXPECT_EQ(Actions::getRandomDamage(victim, nullptr), nullptr);
}

// Everything that could add harm is piled up here: dice, two enchantments, a critical hit, a
// killing blow with a pair, and resistances of -5 that would each let 5 through. The result must
// still be empty. The script is empty as well, so an illusion has to be recognised before the
// damage dice and the reflection die are rolled.
TEST_F(HitRoll, AnIllusionNeverHarms) {
    attacker->setIllusion(true);
    auto sword = weapon("2D6+3", Weapon::MELEE, Damage::PHYSICAL | Damage::FIRE);
    sword->setEnchant(Enchants::SIGN_OF_FIRE | Enchants::SYMBOL_OF_MIGHT);
    victim->setResistances(-5, -5, -5, -5, -5, -5);
    wearReflection();
    ScriptedRandom noDraws{};
    const auto r = hit(sword, Talents::KILLING_BLOW, 4, true, nullptr, false, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(amountsOf(*r), Amounts{});
    // The critical flag is passed on even though there is no harm, while the weapon is left out of
    // the result; an ordinary hit does carry it.
    EXPECT_TRUE(r->isCritical());
    EXPECT_FALSE(r->isKillingBlow());
    EXPECT_FALSE(r->isReflected());
    EXPECT_EQ(r->getWeapon(), nullptr);
}

// Three conditions must hold together: the talent, the pair flag and a victim that is not huge.
// The first case meets them all and each later one breaks exactly one. No die is involved, and the
// plain damage of 1 plays no part in the decision.
TEST_F(HitRoll, AKillingBlowNeedsTheTalentAPairAndAMortalTarget) {
    struct Case {
        int talent;
        bool pair;
        bool huge;
        bool expected;
    };
    const Case cases[] = {
        {Talents::KILLING_BLOW, true, false, true},
        {Talents::KILLING_BLOW, false, false, false},
        {Talents::KILLING_BLOW, true, true, false},
        {Talents::CRUSHING_BLOW, true, false, false},
        {0, true, false, false},
    };
    for (const auto& c : cases) {
        // The victim is shared by all cases, so the flag is set in each round, also to false.
        victim->setHuge(c.huge);
        ScriptedRandom noDraws{};
        const auto r = hit(weapon("1"), c.talent, 0, false, nullptr, false, c.pair);
        EXPECT_EQ(r->isKillingBlow(), c.expected)
            << "talent " << c.talent << ", pair " << c.pair << ", huge " << c.huge;
    }
}

// Crushing works on 5 or 6 and halves the armour, rounded down: armour 5 counts as 2, so 4 - 2 = 2
// gets through. Piercing needs a 6 and ignores the armour. With both traits crushing rolls first,
// and piercing gets its die only when crushing failed. Slashing works on 5 or 6 and doubles the
// weapon's 4 but not the modifier, giving 6 + 8 - 2 = 12. It asks for armour strictly below half
// the modifier, so armour 3 against modifier 6 is already too much.
TEST_F(HitRoll, WeaponTraitsWorkOnTheArmour) {
    struct Case {
        const char* what;
        int attributes;
        int modifier;
        int armour;
        std::vector<Draw> draws;
        int physical;
    };
    const int melee = Weapon::MELEE;
    const Case cases[] = {
        {"crushing fails on 4", melee | Weapon::CRUSHING, 0, 4, {D6.shows(4)}, 0},
        {"crushing halves on 5", melee | Weapon::CRUSHING, 0, 4, {D6.shows(5)}, 2},
        {"crushing halves on 6", melee | Weapon::CRUSHING, 0, 5, {D6.shows(6)}, 2},
        {"piercing misses on 5", melee | Weapon::PIERCING, 0, 4, {D6.shows(5)}, 0},
        {"piercing goes through on 6", melee | Weapon::PIERCING, 0, 4, {D6.shows(6)}, 4},
        {"a failed crush still pierces",
         melee | Weapon::CRUSHING | Weapon::PIERCING,
         0,
         4,
         {D6.shows(4), D6.shows(6)},
         4},
        {"a crush is not followed by a piercing roll",
         melee | Weapon::CRUSHING | Weapon::PIERCING,
         0,
         4,
         {D6.shows(6)},
         2},
        {"slashing doubles on 5 below half the modifier",
         melee | Weapon::SLASHING,
         6,
         2,
         {D6.shows(5)},
         6 + 8 - 2},
        {"slashing fails on 4", melee | Weapon::SLASHING, 6, 2, {D6.shows(4)}, 6 + 4 - 2},
        {"slashing needs armour below half the modifier",
         melee | Weapon::SLASHING,
         6,
         3,
         {D6.shows(6)},
         6 + 4 - 3},
    };
    for (const auto& c : cases) {
        victim->setResistances(c.armour, 0, 0, 0, 0, 0);
        ScriptedRandom script(c.draws);
        const auto r = hit(weapon("4", c.attributes), 0, c.modifier);
        EXPECT_EQ(r->getPhysicalDamage(), c.physical) << c.what;
    }
}

// Symbol of might is added to the physical sum before that sum is cut off at zero: 3 - 5 + 3 = 1,
// where cutting off first would give 3. Silent move doubles the weapon and the modifier, so 3 and
// 2 become 6 and 4, but leaves the might die single: 4 + 6 - 5 + 2 = 7.
TEST_F(HitRoll, EnchantmentsAddTheirOwnHarm) {
    struct Case {
        const char* what;
        int enchant;
        int talent;
        int modifier;
        std::vector<Draw> draws;
        Amounts expected;
    };
    // Armour 5, fire resistance 2; the club does 3 physical.
    const Case cases[] = {
        {"might after the armour",
         Enchants::SYMBOL_OF_MIGHT,
         0,
         0,
         {D3.shows(3)},
         {.physical = 3 - 5 + 3}},
        {"might after the armour, not doubled from hiding",
         Enchants::SYMBOL_OF_MIGHT,
         Talents::SILENT_MOVE,
         2,
         {D3.shows(2)},
         {.physical = 4 + 6 - 5 + 2}},
        {"fire against its resistance", Enchants::SIGN_OF_FIRE, 0, 0, {D6.shows(4)}, {.fire = 2}},
        {"all the seals and sigils in bit order",
         Enchants::SEAL_OF_DRAINING | Enchants::SEAL_OF_KNOCKING | Enchants::SEAL_OF_LEECHING |
             Enchants::SIGIL_OF_DISEASE | Enchants::SIGIL_OF_POISON | Enchants::SIGN_OF_FROST |
             Enchants::SIGN_OF_SHOCK | Enchants::SYMBOL_OF_MIGHT,
         0,
         3,
         {D2.shows(2), D6.shows(1), D6.shows(2), D6.shows(3), D6.shows(4), D3.shows(1)},
         {.physical = 1 + 1,
          .disease = 1,
          .poison = 2,
          .frost = 3,
          .shock = 4,
          .energyDrain = 1,
          .healthDrain = 2,
          .knockBack = 1}},
        {"effect enchantments add nothing here",
         Enchants::SEAL_OF_BLINDING | Enchants::SYMBOL_OF_DEATH,
         0,
         0,
         {},
         {}},
    };
    // Fire resistance 2 shows that harm from an enchantment meets the resistance too: a die of 4
    // leaves 2.
    victim->setResistances(5, 0, 0, 2, 0, 0);
    for (const auto& c : cases) {
        // A new club for each case keeps the enchantments of the previous one out.
        auto club = weapon("3");
        club->setEnchant(c.enchant);
        // In the case with all the seals and sigils the D2 gives the health drain of 2, the four
        // D6 go to disease, poison, frost and shock, and the D3 to might. Energy drain and
        // knock-back are a fixed 1 without a die.
        ScriptedRandom script(c.draws);
        const auto r = hit(club, c.talent, c.modifier);
        EXPECT_EQ(amountsOf(*r), c.expected) << c.what;
        EXPECT_EQ(r->getWeapon(), club);
    }
}

// The same seal gives an ordinary victim a knock-back of 1 in the test above. Being huge takes it
// away completely, and without a roll.
TEST_F(HitRoll, ATargetImmuneToDrainsAndPushesTakesNoneFromSeals) {
    victim->setHuge(true); // immune to knock-back and instant death
    auto club = weapon("1");
    club->setEnchant(Enchants::SEAL_OF_KNOCKING);
    ScriptedRandom noDraws{};
    EXPECT_EQ(hit(club)->getKnockBackDamage(), 0);
}

// Crushing blow and aimed shot roll one D3 for each point of a positive modifier: modifier 2 with
// dice 3 and 1 adds 4 to the weapon's 1. Zero needs no dice, and -1 is added as it is, leaving 1 -
// 1 = 0. For other talents, such as blade flurry, the modifier is simply added. Deadly throw looks
// at strength and agility, and rolls nothing when they are equal.
TEST_F(HitRoll, TalentsRollTheirBonusAsDice) {
    struct Case {
        const char* what;
        int talent;
        int modifier;
        int strength;
        int agility;
        std::vector<Draw> draws;
        int physical;
    };
    const Case cases[] = {
        {"crushing blow rolls the modifier as D3",
         Talents::CRUSHING_BLOW,
         2,
         7,
         7,
         {D3.shows(3), D3.shows(1)},
         4 + 1},
        {"aimed shot too", Talents::AIMED_SHOT, 1, 7, 7, {D3.shows(3)}, 3 + 1},
        {"no bonus to roll", Talents::CRUSHING_BLOW, 0, 7, 7, {}, 1},
        {"a negative bonus stays flat", Talents::CRUSHING_BLOW, -1, 7, 7, {}, 0},
        {"deadly throw rolls the strength",
         Talents::DEADLY_THROW,
         1,
         9,
         8,
         {D3.shows(3), D3.shows(3)},
         1 + 4 + 1},
        {"deadly throw rolls the agility", Talents::DEADLY_THROW, 1, 6, 8, {D3.shows(1)}, 1 + 1},
        {"deadly throw with equal values", Talents::DEADLY_THROW, 1, 9, 9, {}, 1 + 1},
        {"other talents count flat", Talents::BLADE_FLURRY, 2, 7, 7, {}, 2 + 1},
    };
    for (const auto& c : cases) {
        // Both abilities are set anew for each case because the attacker is shared and deadly
        // throw depends on their difference.
        attacker->setAbilities(c.strength, c.agility, 7, 7);
        ScriptedRandom script(c.draws);
        EXPECT_EQ(hit(weapon("1"), c.talent, c.modifier)->getPhysicalDamage(), c.physical)
            << c.what;
    }
}

TEST_F(HitRoll, TheWeaponsOwnDamageAndTheMissile) {
    victim->setResistances(4, 0, 0, 0, 0, 0);
    {
        // The missile pierces the armour on a 6 and adds its own split.
        auto bow = weapon("2", Weapon::RANGED);
        auto arrow = std::make_shared<Arrow>();
        arrow->setDamage(std::make_shared<Damage>("3", Damage::PHYSICAL | Damage::FIRE));
        // One script serves both shots: the first takes the 6, the second the 5. On the 6 bow and
        // arrow land whole, 2 + 3 = 5. On the 5 the armour of 4 leaves 1. The arrow's fire is half
        // of 3, rounded down, and is 1 both times since armour does not touch it.
        ScriptedRandom script{D6.shows(6), D6.shows(5)};
        EXPECT_EQ(amountsOf(*hit(bow, 0, 0, false, arrow)), (Amounts{.physical = 5, .fire = 1}));
        EXPECT_EQ(amountsOf(*hit(bow, 0, 0, false, arrow)), (Amounts{.physical = 1, .fire = 1}));
    }
    {
        // A sword that flies hits with nothing but the thrower's bonus.
        ScriptedRandom noDraws{};
        // A melee weapon that is thrown loses its own 6, which leaves 5 - 4 = 1. One made for
        // throwing keeps it: 6 + 5 - 4 = 7.
        EXPECT_EQ(hit(weapon("6"), 0, 5, false, nullptr, true)->getPhysicalDamage(), 1);
        EXPECT_EQ(hit(weapon("6", Weapon::THROWN), 0, 5, false, nullptr, true)->getPhysicalDamage(),
                  7);
    }
    {
        // A damaged weapon hits one less; a corrosive one adds the strength to the corrosion.
        auto worn = weapon("6");
        worn->setProperty(Item::DAMAGED, true);
        // Strength 10 applies to both hits below. The worn weapon shows that it adds nothing to
        // physical harm, 6 - 1 - 4 = 1, while corrosion gains 3 on top of half the 4.
        attacker->setAbilities(10, 7, 7, 7);
        auto acid = weapon("4", Weapon::MELEE, Damage::PHYSICAL | Damage::CORROSIVE);
        ScriptedRandom noDraws{};
        EXPECT_EQ(hit(worn)->getPhysicalDamage(), 1);
        EXPECT_EQ(hit(acid)->getCorrosionDamage(), 2 + 3);
    }
    {
        ScriptedRandom noDraws{};
        // Weapon, attacker and victim are each required; if one is missing the answer is null and
        // no die is rolled.
        EXPECT_EQ(hit(nullptr), nullptr);
        EXPECT_EQ(Combat::getWeaponDamage(nullptr, victim, weapon("1"), nullptr, 0, 0, false, false,
                                          false),
                  nullptr);
        EXPECT_EQ(Combat::getWeaponDamage(attacker, nullptr, weapon("1"), nullptr, 0, 0, false,
                                          false, false),
                  nullptr);
    }
}

// Different armour on the two sides tells who was hit: 5 - 3 = 2 means the attacker, 5 - 1 = 4 the
// victim. A 6 reflects the blow fully and a 5 partially, but the partial one is still worked out
// against the victim. The killing blow follows the same choice of target, so it is lost on the 6
// because the attacker is huge.
TEST_F(HitRoll, AReflectedHitIsWorkedOutAgainstTheAttacker) {
    wearReflection();
    attacker->setResistances(3, 0, 0, 0, 0, 0);
    victim->setResistances(1, 0, 0, 0, 0, 0);
    attacker->setHuge(true); // a killing blow cannot reach the attacker
    struct Case {
        int face;
        bool reflected;
        bool partially;
        int physical;
        bool killingBlow;
    };
    const Case cases[] = {
        {6, true, false, 5 - 3, false},
        {5, false, true, 5 - 1, true},
        {4, false, false, 5 - 1, true},
    };
    for (const auto& c : cases) {
        // The weapon's damage is fixed, so the single die is the one for the reflection.
        ScriptedRandom script{D6.shows(c.face)};
        const auto r = hit(weapon("5"), Talents::KILLING_BLOW, 0, false, nullptr, false, true);
        EXPECT_EQ(r->isReflected(), c.reflected) << c.face;
        EXPECT_EQ(r->isPartially(), c.partially) << c.face;
        EXPECT_EQ(r->getPhysicalDamage(), c.physical) << c.face;
        EXPECT_EQ(r->isKillingBlow(), c.killingBlow) << c.face;
    }
}

// The challenge is lost through a side effect of working out the damage, not through applying it.
// The harm must be above zero, since 3 against armour 3 keeps the challenge, and bare hands do not
// count even though they are a weapon object too.
TEST_F(HitRoll, TheHeroLosesThePandamoniumChallengeOnlyToRealWeaponHarm) {
    auto hero = Player::create();
    hero->setAbilities(7, 7, 7, 7);
    struct Case {
        const char* what;
        std::shared_ptr<Weapon> weapon;
        int armour;
        bool kept;
    };
    const Case cases[] = {
        {"a club that harms", weapon("3"), 0, false},
        {"a club that harms nothing", weapon("3"), 3, true},
        {"bare hands", Weapon::FIST(), 0, true},
    };
    for (const auto& c : cases) {
        // The first case clears the challenge, so it is switched on again in each round.
        hero->setChallenge(Player::PANDAMONIUM, true);
        victim->setResistances(c.armour, 0, 0, 0, 0, 0);
        ScriptedRandom noDraws{};
        Combat::getWeaponDamage(hero, victim, c.weapon, nullptr, 0, 0, false, false, false);
        EXPECT_EQ(hero->isPandamonium(), c.kept) << c.what;
    }
}

} // namespace
} // namespace quarn
