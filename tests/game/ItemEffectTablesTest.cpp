/*
 * Checks the lookup tables of rings, potions, wands, scrolls and amulets, in which an item kind is
 * one bit of an int. Some tests look up chosen values; others walk the bits up to ENTRIES to
 * rebuild masks or to compare related answers with one another. A table entry and the masks it
 * belongs to therefore have to be changed together.
 */
#include "knowledge/Amulets.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Wands.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(ItemEffectTables, LookupsTakeExactlyOneEntryBit) {
    EXPECT_EQ(Rings::getName(1), "Ring of Accuracy");
    // 4194304 is 1 << 22, a single bit with no ring behind it; 3 has two bits and 0 has none. The
    // last value is the sign bit alone, written as a subtraction because 2147483648 does not fit
    // an int.
    EXPECT_FALSE(Rings::getName(4194304));
    EXPECT_FALSE(Rings::getName(3));
    EXPECT_FALSE(Rings::getName(0));
    EXPECT_FALSE(Rings::getName(-2147483647 - 1));
    // A cost has no empty result: 0 answers for a value that is no single entry, but the binding
    // rings cost 0 as well.
    EXPECT_EQ(Rings::getBaseCost(3), 0);
    EXPECT_FALSE(Potions::getDesc(16777216));
    EXPECT_EQ(Potions::getName(Potions::ROTTING), "Potion of Rotting");
    EXPECT_EQ(Wands::getProbability(Wands::WISHING), 1);
    EXPECT_EQ(Scrolls::getBaseCost(Scrolls::AMNESIA), 0);
    EXPECT_EQ(Amulets::getUpperCaseName(Amulets::SEVEN_KEYS), "Amulet of seven keys");
    EXPECT_EQ(Amulets::getLowerCaseName(Amulets::SEVEN_KEYS), "amulet of seven keys");
}

TEST(ItemEffectTables, AmuletSpellsAndTheirCooldowns) {
    EXPECT_EQ(Amulets::getSpellName(1), "Divine Shield");
    EXPECT_EQ(Amulets::getUpperCaseSpellName(1), "Divine shield");
    EXPECT_EQ(Amulets::getLowerCaseSpellName(1), "divine shield");
    EXPECT_FALSE(Amulets::getSpellName(Amulets::FIRE_WARD));
    EXPECT_FALSE(Amulets::getUpperCaseSpellName(Amulets::FIRE_WARD));
    EXPECT_FALSE(Amulets::getSpellName(3));
    int arcane = 0;
    for (int bit = 0; bit < Amulets::ENTRIES; ++bit) {
        const int value = 1 << bit;
        // The name is dereferenced, so every bit below ENTRIES must have one.
        SCOPED_TRACE(*Amulets::getName(value));
        const int cooldown = Amulets::getBaseCooldown(value);
        EXPECT_EQ(Amulets::isArcaneItem(value), Amulets::getSpellName(value).has_value());
        if (Amulets::isArcaneItem(value)) {
            ++arcane;
            EXPECT_TRUE(cooldown == 60 || cooldown == 90 || cooldown == 120 || cooldown == 180);
        } else {
            EXPECT_EQ(cooldown, 0);
        }
    }
    // The fixed count keeps the loop from passing when no amulet is arcane.
    EXPECT_EQ(arcane, 8);
}

// Every mask is the set of the entries that answer its question.
TEST(ItemEffectTables, MasksHoldTheEntriesThatAnswerTheirQuestion) {
    int poisons = 0;
    int diseases = 0;
    for (int bit = 0; bit < Potions::ENTRIES; ++bit) {
        // Each entry that answers adds its own bit: entries 0 and 2 alone would give 1 | 4 = 5.
        poisons |= Potions::getPoisonEffect(1 << bit) ? 1 << bit : 0;
        diseases |= Potions::getDiseaseEffect(1 << bit) ? 1 << bit : 0;
    }
    EXPECT_EQ(poisons, Potions::POISON_MASK);
    EXPECT_EQ(diseases, Potions::DISEASE_MASK);
    EXPECT_EQ(Potions::POISON_MASK & Potions::DISEASE_MASK, 0);
    EXPECT_EQ(Potions::POTION_MASK & ~(Potions::POISON_MASK | Potions::DISEASE_MASK),
              Potions::ANTIDOTE | Potions::ENERGY | Potions::HEALING | Potions::INSIGHT |
                  Potions::SWIFTNESS);

    // The binding rings and amulets are the ones that cost nothing.
    int freeRings = 0;
    for (int bit = 0; bit < Rings::ENTRIES; ++bit) {
        freeRings |= Rings::getBaseCost(1 << bit) == 0 ? 1 << bit : 0;
    }
    EXPECT_EQ(freeRings, Rings::CURSE_MASK);
    int freeAmulets = 0;
    for (int bit = 0; bit < Amulets::ENTRIES; ++bit) {
        freeAmulets |= Amulets::getBaseCost(1 << bit) == 0 ? 1 << bit : 0;
    }
    EXPECT_EQ(freeAmulets, Amulets::CURSE_MASK);
    // One less than the next power of two sets every entry's bit: 3 entries would give 8 - 1 = 7.
    EXPECT_EQ(Rings::RING_MASK, (1 << Rings::ENTRIES) - 1);
    EXPECT_EQ(Scrolls::SCROLL_MASK, (1 << Scrolls::ENTRIES) - 1);
    EXPECT_EQ(Wands::WAND_MASK, (1 << Wands::ENTRIES) - 1);
}

} // namespace
} // namespace quarn
