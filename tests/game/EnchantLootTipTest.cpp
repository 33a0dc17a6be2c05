/*
 * Checks the loot tip text for one enchantment, picked by index from a set of bits. The wording
 * depends on the kind of item, on whether the item is identified and on whether the hero knows the
 * enchantment. Small helpers build bare items that differ just in those points, and the fixture
 * supplies a new hero whose knowledge the tests switch on and off.
 */
#include "creatures/Player.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::GameTest;

template <typename Kind>
std::shared_ptr<Kind> enchanted(int enchant, bool identified) {
    auto item = std::make_shared<Kind>();
    item->setName("Test item");
    item->setEnchant(enchant);
    item->setIdentified(identified);
    return item;
}

// Helmets and body armour share one class, so this flag alone turns the Frost line from "+0 / +2"
// into "+2 / +0".
std::shared_ptr<Armour> helmet(int enchant, bool identified) {
    auto cap = enchanted<Armour>(enchant, identified);
    cap->setHelmet(true);
    return cap;
}

std::shared_ptr<Armour> bodyArmour(int enchant, bool identified) {
    auto mail = enchanted<Armour>(enchant, identified);
    mail->setArmour(true);
    return mail;
}

class EnchantLootTips : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
    }
    std::shared_ptr<Player> hero;
};

TEST_F(EnchantLootTips, TheLineByItemKindAndWhatTheHeroKnows) {
    constexpr int FROST = Enchants::SIGN_OF_FROST;
    constexpr int BLIND = Enchants::SEAL_OF_BLINDING;
    struct Case {
        const char* what;
        std::shared_ptr<Item> item;
        // Passed apart from the item's own enchantment: the last case gives a weapon with none and
        // still gets a line from the set.
        int set;
        int index;
        bool known;
        const char* line;
    };
    // Knowing the enchantment removes the "(?)" and is enough for the full line even on an
    // unidentified item. Identifying the item alone gives the full line with the "(?)".
    const Case cases[] = {
        {"helmet", helmet(FROST, true), FROST, 0, false, "+2 / +0 Frost Resistance (?)"},
        {"helmet, known", helmet(FROST, true), FROST, 0, true, "+2 / +0 Frost Resistance"},
        {"body armour", bodyArmour(FROST, true), FROST, 0, false, "+0 / +2 Frost Resistance (?)"},
        {"shield", enchanted<Shield>(FROST, true), FROST, 0, true, "+1 Frost Resistance"},
        {"amulet", enchanted<Amulet>(FROST, true), FROST, 0, false, "+1 Frost Resistance (?)"},
        {"weapon", enchanted<Weapon>(FROST, true), FROST, 0, false, "+D6 Frost Damage (?)"},
        {"armour, no resistance", helmet(BLIND, true), BLIND, 0, true, "Immune to Blind"},
        {"weapon effect", enchanted<Weapon>(BLIND, true), BLIND, 0, true, "Chance to Blind"},
        // Unidentified and unknown: only the enchantment's name.
        {"unidentified", helmet(FROST, false), FROST, 0, false, "Sign of Frost"},
        {"unidentified, known", helmet(FROST, false), FROST, 0, true, "+2 / +0 Frost Resistance"},
        // The index counts the set's enchantments from bit 0; the hero's flag is not one.
        {"second", enchanted<Weapon>(BLIND + FROST, true), BLIND + FROST, 1, true,
         "+D6 Frost Damage"},
        {"first of a hero's set", enchanted<Weapon>(0, true),
         BLIND + FROST + Enchants::PLAYER_ENCHANTED, 0, true, "Chance to Blind"},
    };
    for (const auto& c : cases) {
        // All cases share one hero, so what an earlier case taught must be cleared first, or a
        // later "(?)" would be missing.
        hero->setEnchantKnown(Enchants::ENCHANT_MASK, false);
        hero->setEnchantKnown(c.set & Enchants::ENCHANT_MASK, c.known);
        EXPECT_EQ(Enchants::getLootTipName(c.set, c.index, c.item), c.line) << c.what;
    }
}

TEST_F(EnchantLootTips, TheSymbolOfLifeShowsTheHerosMultiplier) {
    const int life = Enchants::SYMBOL_OF_LIFE;
    // Read from the hero, so the test holds for whatever multiplier a new hero has.
    const std::string expected = "+" + std::to_string(hero->getBaseHealthMultiplier()) + " Health";
    EXPECT_EQ(Enchants::getLootTipName(life, 0, enchanted<Weapon>(life, true)), expected + " (?)");
    hero->setEnchantKnown(life, true);
    EXPECT_EQ(Enchants::getLootTipName(life, 0, bodyArmour(life, false)), expected);
}

TEST_F(EnchantLootTips, NothingToShow) {
    auto sword = enchanted<Weapon>(Enchants::SIGN_OF_FIRE, true);
    // A set of one enchantment has index 0 only, so 1 and -1 both fall outside it.
    EXPECT_FALSE(Enchants::getLootTipName(Enchants::SIGN_OF_FIRE, 1, sword));
    EXPECT_FALSE(Enchants::getLootTipName(Enchants::SIGN_OF_FIRE, -1, sword));
    EXPECT_FALSE(Enchants::getLootTipName(0, 0, sword));
    // A set of -1 has all its bits set, yet it gives no line either.
    EXPECT_FALSE(Enchants::getLootTipName(-1, 0, sword));
    EXPECT_FALSE(Enchants::getLootTipName(Enchants::PLAYER_ENCHANTED, 0, sword));
    EXPECT_FALSE(Enchants::getLootTipName(Enchants::SIGN_OF_FIRE, 0, nullptr));
    // Comes last because it takes away the current hero; the next call has a valid set, index and
    // item, and lacks only him.
    Singletons::player.reset();
    EXPECT_FALSE(Enchants::getLootTipName(Enchants::SIGN_OF_FIRE, 0, sword));
}

} // namespace
} // namespace quarn
