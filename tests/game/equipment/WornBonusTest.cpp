/*
 * Checks what worn equipment gives its wearer, mostly through the common Enchantable interface:
 * ability and luck bonuses, resistances, and the effects of rings and amulets. The tables pair an
 * item with a getter and an expected number, so enchant bits, item effects and blessings can be
 * seen to add up. Two further tests cover names, which can be asked for in identified form without
 * identifying the item, and the match between a ranged weapon and its missiles.
 */
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

using test::GameTest;

class WornBonus : public GameTest {};

// Every bonus of the enchant table is one bit, given by every enchantable kind alike.
TEST_F(WornBonus, EnchantBitsGiveOnePointOnEveryKind) {
    struct Bonus {
        const char* what;
        int bit;
        std::function<int(const Enchantable&)> get;
    };
    // The getters take the base type, so the call goes through the interface shared by all five
    // kinds of item and not through a kind's own class.
    const Bonus bonuses[] = {
        {"strength", Enchants::MARK_OF_STRENGTH,
         [](const Enchantable& e) { return e.getStrength(); }},
        {"agility", Enchants::MARK_OF_AGILITY, [](const Enchantable& e) { return e.getAgility(); }},
        {"stamina", Enchants::MARK_OF_STAMINA, [](const Enchantable& e) { return e.getStamina(); }},
        {"charisma", Enchants::MARK_OF_CHARISMA,
         [](const Enchantable& e) { return e.getCharisma(); }},
        {"life", Enchants::SYMBOL_OF_LIFE,
         [](const Enchantable& e) { return e.getHealthMultiplier(); }},
        {"vigor", Enchants::SYMBOL_OF_VIGOR,
         [](const Enchantable& e) { return e.getEnergyModifier(); }},
        {"luck", Enchants::SYMBOL_OF_LUCK,
         [](const Enchantable& e) { return e.getLuckModifier(); }},
        {"light", Enchants::SYMBOL_OF_LIGHT,
         [](const Enchantable& e) { return e.getLightRadius(); }},
    };
    // Factories instead of finished items: every pairing of kind and bonus, 5 times 8, starts from
    // an item with no enchant.
    std::vector<std::pair<const char*, std::function<std::shared_ptr<Enchantable>()>>> kinds = {
        {"weapon", [] { return std::make_shared<Weapon>(); }},
        {"armour", [] { return std::make_shared<Armour>(); }},
        {"shield", [] { return std::make_shared<Shield>(); }},
        {"amulet", [] { return std::make_shared<Amulet>(); }},
        {"ring", [] { return std::make_shared<Ring>(); }},
    };
    for (const auto& [kind, make] : kinds) {
        for (const auto& bonus : bonuses) {
            SCOPED_TRACE(std::string(kind) + " " + bonus.what);
            auto item = make();
            EXPECT_EQ(bonus.get(*item), 0);
            // Every other bit set: the bonus answers only its own.
            item->setEnchant(Enchants::ENCHANT_MASK & ~bonus.bit);
            // A getter that tested a wrong or too wide mask would answer 1 here, where its own bit
            // is the one left out.
            EXPECT_EQ(bonus.get(*item), 0);
            item->setEnchant(bonus.bit);
            EXPECT_EQ(bonus.get(*item), 1);
            // None of these eight bits grants a search radius; in the ring table below it comes
            // from a blessed ring of searching.
            EXPECT_EQ(item->getSearchRadius(), 0);
        }
    }
}

TEST_F(WornBonus, ArmourProtectsOnlyItsOwnPartAndShieldsBoth) {
    // The boolean passed to the resistance getters picks the part that is hit: true for the head,
    // false for the body. A piece of armour answers 0 for the part it does not cover.
    Armour helmet;
    helmet.setHelmet(true);
    helmet.setPhysicalResistance(2);
    helmet.setChromaticResistance(1);
    Armour body;
    body.setArmour(true);
    body.setPhysicalResistance(3);
    body.setChromaticResistance(1);
    body.setEnchant(Enchants::SYMBOL_OF_MIGHT | Enchants::SIGN_OF_FIRE);

    EXPECT_EQ(helmet.getPhysicalResistance(true), 2);
    EXPECT_EQ(helmet.getPhysicalResistance(false), 0);
    // Chromatic resistance counts towards the elements: the helmet has no enchant, so its 1
    // against fire comes from there.
    EXPECT_EQ(helmet.getFireResistance(true), 1);
    EXPECT_EQ(body.getPhysicalResistance(true), 0);
    // The armour's own 3 plus 2 from its enchants.
    EXPECT_EQ(body.getPhysicalResistance(false), 5);
    // Chromatic 1 plus 2 from the enchants. Frost, on the next line, stays at the chromatic 1, so
    // the fire sign does not spill over to other elements.
    EXPECT_EQ(body.getFireResistance(false), 3);
    EXPECT_EQ(body.getFrostResistance(false), 1);

    Shield shield;
    shield.setEnchant(Enchants::SIGIL_OF_POISON);
    // A shield ignores which part is hit and gives the same value for both.
    EXPECT_EQ(shield.getPoisonResistance(true), 1);
    EXPECT_EQ(shield.getPoisonResistance(false), 1);
    EXPECT_EQ(shield.getDiseaseResistance(false), 0);

    // With every enchant bit set, a weapon still gives no protection in the two resistances asked
    // here: on a weapon those bits do not turn into armour.
    Weapon sword;
    sword.setEnchant(Enchants::ENCHANT_MASK);
    EXPECT_EQ(sword.getPhysicalResistance(false), 0);
    EXPECT_EQ(sword.getFireResistance(true), 0);
}

TEST_F(WornBonus, RingAndAmuletEffectsAddToTheirEnchants) {
    auto ring = [](int effect, bool blessed) {
        auto r = std::make_shared<Ring>();
        r->setEffect(effect);
        r->setBlessed(blessed);
        return r;
    };
    auto amulet = [](int effect, bool blessed) {
        auto a = std::make_shared<Amulet>();
        a->setEffect(effect);
        a->setBlessed(blessed);
        return a;
    };
    // The item is held as an Enchantable, which lets rings and amulets share one table and one set
    // of getters.
    struct Case {
        const char* what;
        std::shared_ptr<Enchantable> item;
        std::function<int(const Enchantable&)> get;
        int expected;
    };
    auto fire = [](const Enchantable& e) { return e.getFireResistance(false); };
    auto poison = [](const Enchantable& e) { return e.getPoisonResistance(true); };
    auto physical = [](const Enchantable& e) { return e.getPhysicalResistance(false); };
    auto strength = [](const Enchantable& e) { return e.getStrength(); };
    auto health = [](const Enchantable& e) { return e.getHealthMultiplier(); };
    auto search = [](const Enchantable& e) { return e.getSearchRadius(); };
    // A blessing does one of two things. It wakes an effect that is silent without it, as with
    // brutality and searching, going from 0 to 1, or it raises one that already works: elements
    // from 1 to 2, fortitude from 1 to 2, fire ward from 5 to 8. Wards stay with their own
    // element, so even a blessed frost ward gives 0 against fire.
    const Case cases[] = {
        {"plain brutality gives nothing", ring(Rings::BRUTALITY, false), strength, 0},
        {"blessed brutality", ring(Rings::BRUTALITY, true), strength, 1},
        {"elements", ring(Rings::ELEMENTS, false), fire, 1},
        {"blessed elements", ring(Rings::ELEMENTS, true), fire, 2},
        {"blessed freedom", ring(Rings::FREEDOM, true), fire, 1},
        {"immunity", ring(Rings::IMMUNITY, false), poison, 1},
        {"blessed resilience", ring(Rings::RESILIENCE, true), poison, 1},
        {"fortitude", ring(Rings::FORTITUDE, false), health, 1},
        {"blessed fortitude", ring(Rings::FORTITUDE, true), health, 2},
        {"blessed searching", ring(Rings::SEARCHING, true), search, 1},
        {"plain searching", ring(Rings::SEARCHING, false), search, 0},
        {"protection", amulet(Amulets::PROTECTION, false), physical, 1},
        {"blessed protection", amulet(Amulets::PROTECTION, true), fire, 2},
        {"fire ward", amulet(Amulets::FIRE_WARD, false), fire, 5},
        {"blessed fire ward", amulet(Amulets::FIRE_WARD, true), fire, 8},
        {"frost ward gives no fire", amulet(Amulets::FROST_WARD, true), fire, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.get(*c.item), c.expected);
    }
    // Effect and enchant are summed: 2 from the blessed ring of elements and 1 from the fire sign
    // make 3.
    auto enchanted = ring(Rings::ELEMENTS, true);
    enchanted->setEnchant(Enchants::SIGN_OF_FIRE);
    EXPECT_EQ(enchanted->getFireResistance(true), 3);
}

TEST_F(WornBonus, IdentifiedNameLeavesTheItemUnidentified) {
    Ring ring;
    ring.setName(std::string("Ring of Elements"));
    ring.setEffect(Rings::ELEMENTS);
    ring.setCursed(true);
    // The full name is built as if the ring were identified, curse included. The next check guards
    // against that state being left behind on the ring.
    EXPECT_EQ(ring.getIdentifiedName(), "Cursed Ring of Elements");
    EXPECT_FALSE(ring.isIdentified());
    // This enchant has a name of its own, which replaces both the ring's name and the curse word.
    ring.setEnchant(Enchants::RING_OF_ORLUN);
    EXPECT_EQ(ring.getIdentifiedName(), "Ring of Orlun");

    Amulet amulet;
    amulet.setName(std::string("Amulet of Fire Ward"));
    amulet.setEffect(Amulets::FIRE_WARD);
    amulet.setBlessed(true);
    EXPECT_EQ(amulet.getIdentifiedName(), "Blessed Amulet of Fire Ward");
    EXPECT_FALSE(amulet.isIdentified());

    Weapon sword;
    sword.setName(std::string("Sword"));
    sword.setBlessed(true);
    // Asked in the ordinary way, an unidentified sword hides its blessing; the next line reveals
    // it without changing what getName() may show.
    EXPECT_EQ(sword.getName(), "Sword");
    EXPECT_EQ(sword.getIdentifiedName(), "Blessed Sword");
    EXPECT_FALSE(sword.isIdentified());

    Armour mail;
    mail.setName(std::string("Chain Mail"));
    mail.setDamaged(true);
    // Armour has its own word for damage, "Worn", where a weapon says "Damaged".
    EXPECT_EQ(mail.getIdentifiedName(), "Worn Chain Mail");
    mail.setEnchant(Enchants::SIGN_OF_FIRE);
    auto enchantedName = mail.getIdentifiedName();
    // The name is optional, so it must be present before the checks below dereference it.
    ASSERT_TRUE(enchantedName);
    // The enchanted wording is left open: the name has to change and still contain the base name.
    EXPECT_NE(*enchantedName, "Worn Chain Mail");
    EXPECT_NE(enchantedName->find("Chain Mail"), std::string::npos);
    EXPECT_FALSE(mail.isIdentified());
}

TEST_F(WornBonus, ArrowsMatchByMissileKind) {
    // The missile kind is an item property, so one helper can make an arrow, a bolt or a shot.
    auto missile = [](int kind) {
        auto arrows = std::make_shared<Arrow>();
        arrows->setProperty(kind, true);
        return arrows;
    };
    // The three flags are arrows accepted, bolts accepted, and ranged, in that order.
    auto bow = [](bool arrows, bool bolts, bool ranged) {
        Weapon weapon;
        weapon.setRanged(ranged);
        weapon.setUsesArrows(arrows);
        weapon.setUsesBolts(bolts);
        return weapon;
    };
    EXPECT_TRUE(bow(true, false, true).arrowsMatch(missile(Arrow::ARROW)));
    EXPECT_FALSE(bow(true, false, true).arrowsMatch(missile(Arrow::BOLT)));
    EXPECT_TRUE(bow(false, true, true).arrowsMatch(missile(Arrow::BOLT)));
    // A weapon that accepts both kinds matches either one; the flags do not exclude each other.
    EXPECT_TRUE(bow(true, true, true).arrowsMatch(missile(Arrow::BOLT)));
    EXPECT_TRUE(bow(true, true, true).arrowsMatch(missile(Arrow::ARROW)));
    // A shot is neither arrow nor bolt, so both flags together still refuse it.
    EXPECT_FALSE(bow(true, true, true).arrowsMatch(missile(Arrow::SHOT)));
    // The ranged flag is a condition of its own: without it the ammunition flags count for
    // nothing.
    EXPECT_FALSE(bow(true, true, false).arrowsMatch(missile(Arrow::ARROW)));
    // An empty ammunition slot can be passed as null and is simply no match.
    EXPECT_FALSE(bow(true, true, true).arrowsMatch(nullptr));
}

} // namespace
} // namespace quarn
