/*
 * Checks what identifying an item does to the item, to the hero's knowledge and to the combat log.
 * Magic::identifyItem marks the item as identified whoever does it, but knowledge and log lines
 * come only when the hero does. The log is emptied each time it is read, so each expectation
 * covers just the calls since the last one.
 */
#include "creatures/Player.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Tome.h"
#include "knowledge/Enchants.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Spells.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class IdentifyItem : public test::GameTest {};

TEST_F(IdentifyItem, TheHeroLearnsTheKindAndEachEnchantOnce) {
    auto hero = Player::create();
    auto ring = std::make_shared<Ring>();
    ring->setEffect(Rings::SCHOLARS);
    // Two enchant bits and the ring's kind are three separate pieces of knowledge, hence the three
    // lines below.
    ring->setEnchant(1 | 4);
    Magic::identifyItem(hero, ring);
    EXPECT_TRUE(ring->isIdentified());
    const auto lines = combatLog->takePlainLines();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0],
              "You gain knowledge about " + *Rings::getLowerCaseName(Rings::SCHOLARS) + ".");
    EXPECT_TRUE(hero->isRingKnown(Rings::SCHOLARS));
    EXPECT_TRUE(hero->isEnchantKnown(1));
    EXPECT_TRUE(hero->isEnchantKnown(4));

    // Repeating the call must add no line and must not take the knowledge away again.
    Magic::identifyItem(hero, ring);
    EXPECT_TRUE(combatLog->takePlainLines().empty()) << "nothing new the second time";
    EXPECT_TRUE(hero->isRingKnown(Rings::SCHOLARS));
}

TEST_F(IdentifyItem, TomesOtherCreaturesAndMissingArguments) {
    auto hero = Player::create();
    auto tome = std::make_shared<Tome>();
    // A tome is known by its spell, and the line names it as a tome of that spell.
    tome->setSpell(Spells::DISPEL_MAGIC);
    Magic::identifyItem(hero, tome);
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"You gain knowledge about tome of " +
                                        *Spells::getLowerCaseName(Spells::DISPEL_MAGIC) + "."}));
    EXPECT_TRUE(hero->isTomeKnown(Spells::DISPEL_MAGIC));

    auto other = test::TestCreature::make();
    auto potion = std::make_shared<Potion>();
    potion->setEffect(Potions::HEALING);
    potion->setIdentified(false);
    Magic::identifyItem(other, potion);
    EXPECT_TRUE(potion->isIdentified());
    // The potion itself is identified, but the hero learns nothing from another creature's act.
    EXPECT_FALSE(hero->isPotionKnown(Potions::HEALING));
    EXPECT_TRUE(combatLog->takePlainLines().empty());

    // A kind value of two bits teaches nothing.
    auto mixed = std::make_shared<Potion>();
    mixed->setEffect(Potions::HEALING | 1);
    Magic::identifyItem(hero, mixed);
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    // A missing creature or item has to be tolerated; the test passes here simply by returning
    // from both calls.
    Magic::identifyItem(nullptr, potion);
    Magic::identifyItem(hero, nullptr);
}

} // namespace
} // namespace quarn
