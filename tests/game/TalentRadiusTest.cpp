/*
 * Checks Talents::getUseRadius, which answers how far a talent reaches for a creature and gives 0
 * when the creature cannot use it. The answer depends on the items in the two hands and, for many
 * talents, on an agility or strength of at least 8. The tables arm a new creature for each row,
 * and the last test changes one hero step by step, so its checks depend on their order.
 */
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Talents.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::GameTest;
using test::TestCreature;

// MELEE is always added, so the bows and crossbows built through this helper carry it next to
// RANGED.
std::shared_ptr<Weapon> weapon(int attributes) {
    auto w = std::make_shared<Weapon>();
    w->setName("Test weapon");
    w->setAttributes(Weapon::MELEE | attributes);
    return w;
}

std::shared_ptr<Arrow> missiles(int kind) {
    auto a = std::make_shared<Arrow>();
    a->setName("Missile");
    a->setProperties(kind);
    a->setItemCount(12);
    return a;
}

// A null pointer stands for an empty hand. Missiles go in the off hand, beside the bow.
struct Hands {
    std::shared_ptr<Item> main;
    std::shared_ptr<Item> off;
};

class TalentRadius : public GameTest {
protected:
    // A creature with the two ability scores holding the two items.
    template <typename Kind>
    std::shared_ptr<Kind> arm(std::shared_ptr<Kind> c, int agility, int strength,
                              const Hands& hands) {
        // Agility comes before strength here and in the case tables. Both are plain numbers, so
        // swapping them compiles and quietly tests something else.
        c->setAgility(agility);
        c->setStrength(strength);
        if (hands.main) {
            // The slot of a new creature is empty, so setItem has to return nothing. Anything else
            // would mean the case does not hold the items it lists.
            EXPECT_FALSE(c->getEquipment()->setItem(Equipment::PRI_MH, hands.main));
        }
        if (hands.off) {
            EXPECT_FALSE(c->getEquipment()->setItem(Equipment::PRI_OH, hands.off));
        }
        return c;
    }
    std::shared_ptr<Creature> creature(int agility, int strength, const Hands& hands) {
        return arm(TestCreature::make(), agility, strength, hands);
    }
};

TEST_F(TalentRadius, MeleeTalentsFollowTheWeaponsInHand) {
    // These are functions and not shared items so that each use in the table gets an item of its
    // own.
    const auto small = [] { return weapon(Weapon::SMALL | Weapon::ONE_HANDED); };
    const auto medium = [] { return weapon(Weapon::MEDIUM | Weapon::ONE_HANDED); };
    const auto large = [] { return weapon(Weapon::LARGE | Weapon::TWO_HANDED); };
    const auto shield = [] {
        auto s = std::make_shared<Shield>();
        s->setName("Buckler");
        return s;
    };
    struct Case {
        const char* what;
        int talent;
        int agility;
        int strength;
        Hands hands;
        int radius;
    };
    // The flurry takes two small weapons or a medium one alone, and strength 9 does not make up
    // for agility 7. The blows take a medium or large weapon and strength 8, with a shield
    // allowed. The bash wants weapon and shield but no score, the throw wants either score at 8
    // and no weapon, and the charge works even at 2 and 2. Two talents joined, or -1 with all its
    // bits set, match nothing, so the value must name exactly one talent.
    const Case cases[] = {
        {"flurry: small and a shield", Talents::BLADE_FLURRY, 8, 7, {small(), shield()}, 0},
        {"flurry: two small", Talents::BLADE_FLURRY, 8, 7, {small(), small()}, 1},
        {"flurry: two small, no agility", Talents::BLADE_FLURRY, 7, 9, {small(), small()}, 0},
        {"flurry: medium alone", Talents::BLADE_FLURRY, 8, 7, {medium(), nullptr}, 1},
        {"flurry: medium and small", Talents::BLADE_FLURRY, 8, 7, {medium(), small()}, 0},
        {"flurry: empty hands", Talents::BLADE_FLURRY, 8, 7, {}, 0},
        {"crushing: large", Talents::CRUSHING_BLOW, 7, 8, {large(), nullptr}, 1},
        {"killing: medium", Talents::KILLING_BLOW, 7, 8, {medium(), shield()}, 1},
        {"sweeping: small", Talents::SWEEPING_BLOW, 7, 8, {small(), nullptr}, 0},
        {"crushing: no strength", Talents::CRUSHING_BLOW, 9, 7, {large(), nullptr}, 0},
        {"bash: weapon and shield", Talents::SHIELD_BASH, 7, 7, {small(), shield()}, 1},
        {"bash: weapon, no shield", Talents::SHIELD_BASH, 7, 7, {small(), nullptr}, 0},
        {"bash: shield alone", Talents::SHIELD_BASH, 7, 7, {nullptr, shield()}, 0},
        {"throw: nothing to add", Talents::DEADLY_THROW, 7, 7, {}, 0},
        {"throw: strength", Talents::DEADLY_THROW, 7, 8, {}, 3},
        {"throw: agility", Talents::DEADLY_THROW, 8, 7, {}, 3},
        {"charge", Talents::HEROIC_CHARGE, 2, 2, {}, 3},
        {"silent move", Talents::SILENT_MOVE, 9, 9, {medium(), nullptr}, 0},
        {"a passive talent", Talents::DUAL_WIELD, 9, 9, {small(), small()}, 0},
        {"two bits", Talents::BLADE_FLURRY | Talents::AIMED_SHOT, 9, 9, {medium(), nullptr}, 0},
        {"a negative value", -1, 9, 9, {medium(), nullptr}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Talents::getUseRadius(creature(c.agility, c.strength, c.hands), c.talent),
                  c.radius)
            << c.what;
    }
    EXPECT_EQ(Talents::getUseRadius(nullptr, Talents::HEROIC_CHARGE), 0);
}

TEST_F(TalentRadius, ShotsNeedMatchingMissilesAndSlowWeaponsRefuseTheQuickOnes) {
    const auto bow = [] {
        return weapon(Weapon::RANGED | Weapon::MEDIUM | Weapon::TWO_HANDED | Weapon::USES_ARROWS);
    };
    const auto crossbow = [] {
        return weapon(Weapon::RANGED | Weapon::LARGE | Weapon::TWO_HANDED | Weapon::USES_BOLTS |
                      Weapon::SLOW);
    };
    struct Case {
        const char* what;
        int agility;
        Hands hands;
        int aimed, multi, quick, steady;
    };
    // The rows separate the conditions: agility 7 stops the aimed and multi shots, a slow weapon
    // stops the multi and quick ones, and the steady shot needs just the right missiles. Bolts on
    // a bow, or no missiles, stop all four. Strength stays at 7 and plays no part.
    const Case cases[] = {
        {"bow with arrows", 8, {bow(), missiles(Arrow::ARROW)}, 8, 8, 8, 8},
        {"bow, no agility", 7, {bow(), missiles(Arrow::ARROW)}, 0, 0, 8, 8},
        {"slow crossbow", 8, {crossbow(), missiles(Arrow::BOLT)}, 8, 0, 0, 8},
        {"bow with bolts", 8, {bow(), missiles(Arrow::BOLT)}, 0, 0, 0, 0},
        {"bow alone", 8, {bow(), nullptr}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto archer = creature(c.agility, 7, c.hands);
        EXPECT_EQ(Talents::getUseRadius(archer, Talents::AIMED_SHOT), c.aimed) << c.what;
        EXPECT_EQ(Talents::getUseRadius(archer, Talents::MULTI_SHOT), c.multi) << c.what;
        EXPECT_EQ(Talents::getUseRadius(archer, Talents::QUICK_SHOT), c.quick) << c.what;
        EXPECT_EQ(Talents::getUseRadius(archer, Talents::STEADY_SHOT), c.steady) << c.what;
    }
}

TEST_F(TalentRadius, TheBareHandedHeritageCountsOnlyForTheHero) {
    // Both have the same scores and empty hands, so any later difference comes from being the
    // hero.
    auto hero = arm(Player::create(), 8, 8, {});
    auto other = creature(8, 8, {});
    for (int talent : {Talents::BLADE_FLURRY, Talents::CRUSHING_BLOW, Talents::SHIELD_BASH}) {
        EXPECT_EQ(Talents::getUseRadius(hero, talent), 0) << talent;
    }
    // The heritage is set in the key configuration, not on a creature, which is why the other
    // creature is tested again after it.
    keyConfig->setHeritage(RewardDefines::THE_PANDAMONIUM, true);
    for (int talent : {Talents::BLADE_FLURRY, Talents::CRUSHING_BLOW, Talents::KILLING_BLOW,
                       Talents::SWEEPING_BLOW, Talents::SHIELD_BASH}) {
        EXPECT_EQ(Talents::getUseRadius(hero, talent), 1) << talent;
        EXPECT_EQ(Talents::getUseRadius(other, talent), 0) << talent;
    }
    // A small weapon still leaves a hand free enough for the flurry, a large one does not.
    auto small = weapon(Weapon::SMALL | Weapon::ONE_HANDED);
    EXPECT_FALSE(hero->getEquipment()->setItem(Equipment::PRI_MH, small));
    EXPECT_EQ(Talents::getUseRadius(hero, Talents::BLADE_FLURRY), 1);
    // With a weapon in the main hand the blows need a medium or large one.
    EXPECT_EQ(Talents::getUseRadius(hero, Talents::CRUSHING_BLOW), 0);
    auto large = weapon(Weapon::LARGE | Weapon::ONE_HANDED);
    // The small weapon still fills the slot, so unlike above the result of setItem is not expected
    // to be empty.
    hero->getEquipment()->setItem(Equipment::PRI_MH, large);
    EXPECT_EQ(Talents::getUseRadius(hero, Talents::BLADE_FLURRY), 0);
    EXPECT_EQ(Talents::getUseRadius(hero, Talents::CRUSHING_BLOW), 1);
    // Without strength or agility the heritage does not help.
    hero->setStrength(7);
    hero->setAgility(7);
    EXPECT_EQ(Talents::getUseRadius(hero, Talents::CRUSHING_BLOW), 0);
    EXPECT_EQ(Talents::getUseRadius(hero, Talents::BLADE_FLURRY), 0);
    // The bash asks for neither score, and the heritage stands in for the missing shield, so it
    // survives the drop to 7.
    EXPECT_EQ(Talents::getUseRadius(hero, Talents::SHIELD_BASH), 1);
}

} // namespace
} // namespace quarn
