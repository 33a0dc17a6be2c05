/*
 * Checks how amulets and rings describe themselves: their names, descriptions and the rows of
 * effects shown to the player. Items are made from an effect and a set of property bits, then
 * changed step by step, because the text depends on whether the item is inspected, identified,
 * blessed or cursed and on what the hero already knows. The hero and keyConfig are shared state
 * that some tests change midway, so the order of the statements matters. Cooldowns, resistances
 * and one ring's price are checked along the way.
 */
#include "defines/RewardDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Ring.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"

#include "HeroItemTest.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class JewelleryTest : public test::HeroItemTest {
protected:
    // The stored name comes from the effect table, as getName builds the shown name from it and
    // from what is known about the amulet. Properties of 0 give an unidentified, uninspected one.
    static std::shared_ptr<Amulet> amulet(int effect, int properties) {
        auto a = std::make_shared<Amulet>();
        a->setEffect(effect);
        a->setName(Amulets::getName(effect));
        a->setProperties(properties);
        return a;
    }
    static std::shared_ptr<Ring> ring(int effect, int properties) {
        auto r = std::make_shared<Ring>();
        r->setEffect(effect);
        r->setName(Rings::getName(effect));
        r->setProperties(properties);
        return r;
    }
    // Asks for rows 0 to upTo - 1 without looking at the row count, so a test can go past the end
    // and see what is returned there.
    static std::vector<std::optional<std::string>> rows(const Item& item, int upTo) {
        std::vector<std::optional<std::string>> shown;
        for (int i = 0; i < upTo; ++i) {
            shown.push_back(item.getViewableRow(i));
        }
        return shown;
    }
};

TEST_F(JewelleryTest, AmuletRowsShowTheCooldownThenTheWardWithoutItsEnchant) {
    auto ward = amulet(Amulets::FIRE_WARD, Item::BLESSED + Item::IDENTIFIED);
    ward->setEnchant(Enchants::SIGN_OF_FIRE);
    // The total of 9 is 8 from the blessed ward and 1 from the enchant. The row below shows the
    // ward's 8 alone.
    EXPECT_EQ(ward->getFireResistance(false), 9);
    EXPECT_EQ(ward->getViewableRowCount(), 1);
    EXPECT_EQ(rows(*ward, 2), (std::vector<std::optional<std::string>>{"Fire Resistance: 8", {}}));

    // A running cooldown takes row 0 and pushes the ward to row 1, so a row's index is not fixed
    // to its meaning.
    ward->setCooldown(3);
    EXPECT_EQ(ward->getViewableRowCount(), 2);
    EXPECT_EQ(rows(*ward, 3), (std::vector<std::optional<std::string>>{
                                  "Cooldown: 3 turns", "Fire Resistance: 8", {}}));
    // The cooldown stays visible on an unidentified amulet, while the ward's strength is hidden;
    // the count drops from 2 to 1 to match.
    ward->setIdentified(false);
    EXPECT_EQ(ward->getViewableRowCount(), 1);
    EXPECT_EQ(rows(*ward, 2), (std::vector<std::optional<std::string>>{"Cooldown: 3 turns", {}}));

    struct Case {
        int effect;
        bool blessed;
        const char* row;
    };
    const Case cases[] = {{Amulets::FROST_WARD, false, "Frost Resistance: 5"},
                          {Amulets::SHOCK_WARD, true, "Shock Resistance: 8"},
                          {Amulets::PROTECTION, true, "All Resistances: 2"},
                          {Amulets::PROTECTION, false, "All Resistances: 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto a = amulet(c.effect, Item::IDENTIFIED + (c.blessed ? Item::BLESSED : 0));
        EXPECT_EQ(a->getViewableRowCount(), 1);
        EXPECT_EQ(a->getViewableRow(0), c.row);
    }
    // An identified amulet may still have nothing to list.
    EXPECT_EQ(amulet(Amulets::YENDOR, Item::IDENTIFIED)->getViewableRowCount(), 0);
}

TEST_F(JewelleryTest, CooldownNeverGoesBelowZeroAndRestartsFromTheTable) {
    auto a = amulet(Amulets::EVOCATION, 0);
    a->setCooldown(-4);
    EXPECT_EQ(a->getCooldown(), 0);
    a->setBaseCooldown();
    EXPECT_EQ(a->getCooldown(), Amulets::getBaseCooldown(Amulets::EVOCATION));
    // Guards the comparison above, which would prove little if the table held 0 for this effect.
    EXPECT_GT(a->getCooldown(), 0);
}

TEST_F(JewelleryTest, AmuletNamesAndDescriptions) {
    auto a = amulet(Amulets::FREE_ACTION, 0);
    EXPECT_EQ(a->getName(), "Amulet");
    EXPECT_EQ(a->getDesc(), "Primarily used by people who have strangulation fantasies, but "
                            "they do occasionally work for others too.");
    // Inspection reveals the curse but not the effect.
    a->setProperties(Item::INSPECTED + Item::CURSED);
    EXPECT_EQ(a->getName(), "Cursed Amulet");
    // Once the hero knows the effect, name and description show it although this amulet is still
    // not identified.
    hero->setAmuletKnown(Amulets::FREE_ACTION, true);
    EXPECT_EQ(a->getName(), "Cursed Amulet of Free Action");
    EXPECT_EQ(a->getDesc(), Amulets::getDesc(Amulets::FREE_ACTION));
    // A blessed amulet has a description of its own in place of the one from the table.
    a->setProperties(Item::IDENTIFIED + Item::BLESSED);
    EXPECT_EQ(a->getName(), "Blessed Amulet of Free Action");
    EXPECT_EQ(a->getDesc(), "Grants one free action and immunity against slow effects.");
    EXPECT_EQ(amulet(Amulets::GHOST_FORM, Item::IDENTIFIED + Item::BLESSED)->getDesc(),
              "Ethereal: Halves physical, poison and disease damage taken.");
    // The hero has not learned this effect, and the shop's identified amulet carries a "(?)" to
    // show it.
    EXPECT_EQ(amulet(Amulets::ABJURATION, Item::IDENTIFIED + Item::TRADABLE)->getName(),
              "Amulet of Abjuration (?)");
    // The identified name is worked out without identifying the amulet.
    auto plain = amulet(Amulets::ABJURATION, 0);
    EXPECT_EQ(plain->getIdentifiedName(), "Amulet of Abjuration");
    EXPECT_FALSE(plain->isIdentified());
}

TEST_F(JewelleryTest, TheRingWithAllFourMarksIsTheRingOfOrlun) {
    auto r = ring(Rings::HUNGER, 0);
    // The four marks together override the effect: the ring was made as HUNGER and is not
    // identified, yet it shows its special name. Each mark adds one point, which makes the sum of
    // 4 below.
    r->setEnchant(Enchants::RING_OF_ORLUN);
    EXPECT_EQ(r->getName(), "Ring of Orlun");
    EXPECT_EQ(r->getStrength() + r->getAgility() + r->getStamina() + r->getCharisma(), 4);
    // The text is stored even though it is not shown now; it appears at the end of the test once
    // the four marks are gone.
    r->setDesc("Ignored for this ring.");
    EXPECT_EQ(r->getDesc(), "Another ring to rule them all. This one also makes you invisible "
                            "and it is now your precious!");
    // The challenge changes the wording at once, since the description is worked out on each call.
    keyConfig->setChallenge(RewardDefines::NO_MORE_PRECIOUS, true);
    EXPECT_EQ(r->getDesc(), "Another ring to rule them all. This one is now your precious!");
    // With two of the four marks it is an ordinary unidentified ring again.
    r->setEnchant(Enchants::MARK_OF_AGILITY + Enchants::MARK_OF_STRENGTH);
    EXPECT_EQ(r->getName(), "Ring");
    EXPECT_EQ(r->getDesc(), "Ignored for this ring.");
}

TEST_F(JewelleryTest, RingNamesDescriptionsAndTheFamiliarsPrice) {
    auto r = ring(Rings::EVASION, 0);
    r->setProperties(Item::INSPECTED + Item::CURSED);
    EXPECT_EQ(r->getName(), "Cursed Ring");
    EXPECT_EQ(r->getDesc(), "In addition to being signs of spousal servitude, some rings can "
                            "provide incredibly powerful effects.");
    r->setProperties(Item::IDENTIFIED + Item::BLESSED);
    EXPECT_EQ(r->getName(), "Blessed Ring of Evasion");
    EXPECT_EQ(r->getDesc(), "Increases either block, dodge or parry modifier by 2. This effect "
                            "does not stack.");
    // Without the blessing the description falls back to the table's text.
    r->setBlessed(false);
    EXPECT_EQ(r->getDesc(), Rings::getDesc(Rings::EVASION));

    auto familiar = ring(Rings::FAMILIAR, 0);
    familiar->setBaseCost(300);
    EXPECT_EQ(familiar->getBaseCost(), 300);
    // The blessing triples this ring's base cost: 300 becomes 900.
    familiar->setBlessed(true);
    EXPECT_EQ(familiar->getBaseCost(), 900);
}

TEST_F(JewelleryTest, RingRowsByEffectAndBlessing) {
    using Rows = std::vector<std::optional<std::string>>;
    struct Case {
        int effect;
        bool blessed;
        int count;
        Rows shown; // rows 0 to 5
    };
    // Past its count a ring usually gives no row, but the blessed FREEDOM, RESILIENCE and
    // BRUTALITY rings repeat their last one: FREEDOM has 3 rows, and rows 3 to 5 read like row 2.
    // A caller therefore has to stop at getViewableRowCount and not wait for an empty row.
    const Case cases[] = {
        {Rings::ELEMENTS,
         false,
         3,
         {"Fire Resistance: 1", "Frost Resistance: 1", "Shock Resistance: 1", {}, {}, {}}},
        {Rings::DEFLECTION, true, 1, {"Max Parry Modifier: +2", {}, {}, {}, {}, {}}},
        {Rings::EVASION,
         false,
         3,
         {"Max Block Modifier: +1",
          "Max Dodge Modifier: +1",
          "Max Parry Modifier: +1",
          {},
          {},
          {}}},
        {Rings::GREASE, false, 1, {"Random: Drop Melee Weapon", {}, {}, {}, {}, {}}},
        {Rings::IMMUNITY,
         true,
         2,
         {"Disease Resistance: 2", "Poison Resistance: 2", {}, {}, {}, {}}},
        {Rings::REGENERATION, false, 1, {"Regeneration: 1", {}, {}, {}, {}, {}}},
        {Rings::FREEDOM,
         true,
         3,
         {"Fire Resistance: 1", "Frost Resistance: 1", "Shock Resistance: 1", "Shock Resistance: 1",
          "Shock Resistance: 1", "Shock Resistance: 1"}},
        {Rings::RESILIENCE,
         true,
         2,
         {"Disease Resistance: 1", "Poison Resistance: 1", "Poison Resistance: 1",
          "Poison Resistance: 1", "Poison Resistance: 1", "Poison Resistance: 1"}},
        {Rings::BRUTALITY,
         true,
         1,
         {"+1 Strength", "+1 Strength", "+1 Strength", "+1 Strength", "+1 Strength",
          "+1 Strength"}},
        {Rings::FREEDOM, false, 0, {{}, {}, {}, {}, {}, {}}},
        {Rings::HASTE, true, 0, {{}, {}, {}, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Rings::getName(c.effect).value_or("?") + (c.blessed ? ", blessed" : ""));
        auto r = ring(c.effect, Item::IDENTIFIED + (c.blessed ? Item::BLESSED : 0));
        EXPECT_EQ(r->getViewableRowCount(), c.count);
        EXPECT_EQ(rows(*r, 6), c.shown);
        // A negative index gives no row, even for the rings that repeat their last one.
        EXPECT_FALSE(r->getViewableRow(-1));
    }
    // An unidentified ring shows nothing, but gives all the same.
    auto elements = ring(Rings::ELEMENTS, 0);
    EXPECT_EQ(elements->getViewableRowCount(), 0);
    EXPECT_FALSE(elements->getViewableRow(0));
    EXPECT_EQ(elements->getFrostResistance(true), 1);

    // The fortitude row needs a hero: its base health multiplier, doubled when blessed.
    auto fortitude = ring(Rings::FORTITUDE, Item::IDENTIFIED + Item::BLESSED);
    // Read while the hero is still there, so the expected row follows the hero's own multiplier
    // and not a fixed number.
    const int multiplier = hero->getBaseHealthMultiplier();
    EXPECT_EQ(fortitude->getViewableRow(0), "Increase Health: " + std::to_string(2 * multiplier));
    // Without a current hero the multiplier cannot be worked out, so count and row have to vanish
    // together.
    Singletons::player.reset();
    EXPECT_EQ(fortitude->getViewableRowCount(), 0);
    EXPECT_FALSE(fortitude->getViewableRow(0));
}

} // namespace
} // namespace quarn
