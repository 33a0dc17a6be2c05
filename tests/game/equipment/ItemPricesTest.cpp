/*
 * Checks what items cost to buy, sell, repair, identify and enchant. Items are built with a base
 * cost and an exact set of property bits, and the result is compared with a figure that can be
 * worked out by hand. Selling prices and shirt enchants also depend on the current hero in
 * Singletons::player, and enchant costs on the heritage and heirlooms in keyConfig, so the tests
 * set that shared state before they ask for a price. Integer limits and out-of-range quality
 * values are covered too.
 */
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Tool.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "support/game/GameTest.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>

namespace quarn {
namespace {

using test::GameTest;

constexpr int ONE_ENCHANT = Enchants::MARK_OF_AGILITY;
// The marks are separate bits, so their sum carries two enchants and is priced as two.
constexpr int TWO_ENCHANTS = Enchants::MARK_OF_AGILITY + Enchants::MARK_OF_STAMINA;

// setProperties replaces the bits the constructor chose, so a property that a test does not pass
// is absent, stacking included. Counts and enchants are set by the caller afterwards.
template <typename Kind>
std::shared_ptr<Kind> priced(int baseCost, int properties) {
    auto item = std::make_shared<Kind>();
    item->setBaseCost(baseCost);
    item->setProperties(properties);
    return item;
}

class ItemPrices : public GameTest {
protected:
    // The current hero with the charisma that gives the modifier; none for nullopt.
    void heroWithCharismaModifier(std::optional<int> modifier) {
        // Drops the hero of the previous case first, so that std::nullopt really means no hero.
        Singletons::player = nullptr;
        if (modifier) {
            auto hero = Player::create();
            // The modifier is the charisma minus 7: a modifier of -5 needs charisma 2, and 9 needs
            // 16. The assertion below guards this offset, on which the price table rests.
            hero->setCharisma(*modifier + 7);
            ASSERT_EQ(hero->getCharismaModifier(), *modifier);
        }
    }
};

TEST_F(ItemPrices, TradePriceMultipliesItsFactorsInOrder) {
    struct Case {
        const char* what;
        std::optional<int> charisma;
        // A function and not a finished item, so that each item is built after the hero of its own
        // case is in place.
        std::function<Item::Ptr()> make;
        int price;
    };
    // The tradable bit marks shop stock, which the hero buys at full price. Without it the item is
    // the hero's own and fetches three tenths.
    const int shop = Item::TRADABLE + Item::IDENTIFIED;
    const int owned = Item::IDENTIFIED;
    // Further factors are 1.5 for a blessing, 1.6 for each enchant and 0.5 for an unidentified
    // item. When selling, each point of positive charisma modifier adds a fifth, up to 5 points:
    // 100 * 0.3 * 2 = 60. Fractions are cut off, so 3.6 becomes 3.
    const Case cases[] = {
        {"shop stock at full price", -5, [&] { return priced<Tool>(100, shop); }, 100},
        {"sold at modifier 0", 0, [&] { return priced<Tool>(100, owned); }, 30},
        {"sold without a hero: no charisma factor", std::nullopt,
         [&] { return priced<Tool>(100, owned); }, 30},
        {"charisma above 5 counts as 5", 9, [&] { return priced<Tool>(100, owned); }, 60},
        {"enchanted and blessed, sold at +3", 3,
         [&] {
             // 100 * 1.5 * 1.6 is 240; sold at 0.3 that is 72, and the +3 modifier makes it 72 *
             // 1.6 = 115.2, so 115.
             auto armour = priced<Armour>(100, owned + Item::BLESSED);
             armour->setEnchant(ONE_ENCHANT);
             return armour;
         },
         115},
        {"a shop's blessed piece with two enchants", 0,
         [&] {
             // The enchant factor applies once per mark: 250 * 1.5 * 1.6 * 1.6 = 960.
             auto sword = priced<Weapon>(250, shop + Item::BLESSED);
             sword->setEnchant(TWO_ENCHANTS);
             return sword;
         },
         960},
        {"the hero's enchant mark is no enchant", 0,
         [&] {
             // PLAYER_ENCHANTED is a bit in the same value but must not be counted: the price is
             // 100 * 1.6 = 160, not 256.
             auto ring = priced<Ring>(100, shop);
             ring->setEnchant(ONE_ENCHANT + Enchants::PLAYER_ENCHANTED);
             return ring;
         },
         160},
        {"sold at +1", 1, [&] { return priced<Tool>(10, owned); }, 3},
        {"unidentified, cursed and damaged at -5", -5,
         [&] { return priced<Weapon>(25, Item::CURSED + Item::DAMAGED); }, 0},
        {"blessing wins over a curse", 0,
         [&] { return priced<Tool>(100, shop + Item::BLESSED + Item::CURSED); }, 150},
        {"unidentified shop stock at half", 0, [&] { return priced<Tool>(100, Item::TRADABLE); },
         50},
        {"a bundle counts every arrow", 0,
         [&] {
             // The whole bundle is priced before the fraction is cut: 12 * 2 * 0.3 = 7.2 gives 7,
             // whereas cutting each arrow's 0.6 first would give 0.
             auto arrows = priced<Arrow>(2, owned);
             arrows->setItemCount(12);
             return arrows;
         },
         7},
        {"coins have no price", 0,
         [&] {
             auto coins = priced<Coin>(1, shop);
             coins->setItemCount(37);
             return coins;
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heroWithCharismaModifier(c.charisma);
        auto item = c.make();
        // Asking for a price must leave the item's properties untouched.
        const int properties = item->getProperties();
        EXPECT_EQ(item->getTradeCost(), c.price);
        EXPECT_EQ(item->getProperties(), properties);
    }
}

TEST_F(ItemPrices, StacksAreWorthEveryPieceAndDamagedCostsCannotOverflow) {
    auto coins = priced<Coin>(1, 0);
    coins->setItemCount(37);
    EXPECT_EQ(coins->getBaseCost(), 37);
    auto arrows = priced<Arrow>(2, 0);
    arrows->setItemCount(12);
    EXPECT_EQ(arrows->getBaseCost(), 24);
    // An empty stack is worth nothing, not the price of one piece.
    arrows->setItemCount(0);
    EXPECT_EQ(arrows->getBaseCost(), 0);
    EXPECT_EQ(priced<Weapon>(25, 0)->getBaseCost(), 25);

    // A damaged save may carry any cost: the sums stop at the integer limits.
    auto huge = priced<Arrow>(INT_MAX, Item::TRADABLE + Item::IDENTIFIED + Item::BLESSED);
    huge->setItemCount(12);
    EXPECT_EQ(huge->getBaseCost(), INT_MAX);
    // The base cost is already at the limit here, so the blessing's factor has to stop there as
    // well instead of wrapping round.
    EXPECT_EQ(huge->getTradeCost(), INT_MAX);
    // The lower limit holds in the same way: 50 times INT_MIN stays INT_MIN.
    auto debt = priced<Coin>(INT_MIN, 0);
    debt->setItemCount(50);
    EXPECT_EQ(debt->getBaseCost(), INT_MIN);
    auto sword = priced<Weapon>(INT_MIN, Item::TRADABLE + Item::IDENTIFIED + Item::BLESSED);
    EXPECT_EQ(sword->getTradeCost(), INT_MIN);
    // Three fifths of 2147483647 is 1288490188.2. Multiplying by 3 in a plain int would overflow
    // before the division.
    EXPECT_EQ(priced<Shield>(INT_MAX, Item::DAMAGED)->getRepairCost(), 1288490188);
}

TEST_F(ItemPrices, QualityFromADamagedSavePricesAtTheEndsOfTheLadder) {
    struct Case {
        const char* element;
        int base;
    };
    // The lowest quality costs the base cost and the highest three times as much. Values beyond
    // either end count as that end: potency 9 gives 20 * 3 = 60 and potency -3 gives 20.
    const Case cases[] = {
        {"<potion effect=\"1024\" basecost=\"20\" potency=\"9\"/>", 60},
        {"<potion effect=\"1024\" basecost=\"20\" potency=\"-3\"/>", 20},
        {"<scroll effect=\"64\" basecost=\"100\" mastery=\"6\"/>", 300},
        {"<wand effect=\"512\" basecost=\"100\" mastery=\"-1\" charges=\"1\"/>", 100},
        {"<wand effect=\"512\" basecost=\"100\" mastery=\"9\" charges=\"1\"/>", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        auto item = Item::createSubClass(XMLTree(c.element).getRoot());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getBaseCost(), c.base);
        // As identified shop stock the item has no further factor, so the trade price must equal
        // the base cost and the quality is not charged twice.
        item->setProperties(Item::TRADABLE + Item::IDENTIFIED);
        EXPECT_EQ(item->getTradeCost(), c.base);
    }
}

TEST_F(ItemPrices, RepairPaysForBrokenInFullAndForDamageByKind) {
    struct Case {
        const char* what;
        Item::Ptr item;
        int cost;
    };
    // Built ahead of the table because the count has to be set: 5 arrows at 2 make a repair cost
    // of 10.
    auto brokenArrows = priced<Arrow>(2, Item::BROKEN);
    brokenArrows->setItemCount(5);
    // Fractions are cut off: half of 25 is 12. Broken takes precedence over damaged, so an item
    // with both bits costs 25 and not 12 or 37.
    const Case cases[] = {
        {"damaged weapon: half", priced<Weapon>(25, Item::DAMAGED), 12},
        {"damaged armour: two fifths", priced<Armour>(25, Item::DAMAGED), 10},
        {"damaged shield: three fifths", priced<Shield>(25, Item::DAMAGED), 15},
        {"damaged amulet: nothing to repair", priced<Amulet>(25, Item::DAMAGED), 0},
        {"broken and damaged: the whole cost", priced<Weapon>(25, Item::BROKEN + Item::DAMAGED),
         25},
        {"broken pile: the whole pile", brokenArrows, 10},
        {"intact", priced<Weapon>(25, Item::IDENTIFIED), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.item->getRepairCost(), c.cost);
    }
}

TEST_F(ItemPrices, IdentifyingCostsTwentyForASingleUnknownItem) {
    // The fee is flat and does not follow the base cost of 30.
    EXPECT_EQ(priced<Potion>(30, 0)->getIdentifyCost(), 20);
    EXPECT_EQ(priced<Potion>(30, Item::IDENTIFIED)->getIdentifyCost(), 0);
    auto arrows = priced<Arrow>(2, 0);
    arrows->setProperty(Item::IDENTIFIED, false);
    // A stack is free to identify even with its identified bit cleared.
    arrows->setItemCount(12);
    EXPECT_EQ(arrows->getIdentifyCost(), 0);
    EXPECT_EQ(priced<Coin>(1, 0)->getIdentifyCost(), 0);
}

TEST_F(ItemPrices, EnchantingCostsByHeritageAndShirtsNeedTheirHeirloom) {
    auto hero = Player::create();
    // The shirt case below depends on the hero's colour, so a different default must stop the test
    // here.
    ASSERT_EQ(hero->getBaseColor(), Armour::BLACK_SHIRT);
    auto shirt =
        priced<Armour>(0, Item::STATIC + Item::IDENTIFIED + Armour::ARMOUR + Armour::SHIRT);
    const std::vector<std::pair<const char*, Item::Ptr>> enchantable = {
        {"weapon", priced<Weapon>(25, 0)}, {"armour", priced<Armour>(25, 0)},
        {"shield", priced<Shield>(25, 0)}, {"amulet", priced<Amulet>(25, 0)},
        {"ring", priced<Ring>(25, 0)},
    };
    for (bool knowledge : {false, true}) {
        SCOPED_TRACE(knowledge);
        // The knowledge heritage lowers the enchant cost from 100 to 80.
        keyConfig->setHeritage(RewardDefines::ENCHANT_KNOWLEDGE, knowledge);
        const int cost = knowledge ? 80 : 100;
        for (const auto& [what, item] : enchantable) {
            EXPECT_EQ(item->getEnchantCost(), cost) << what;
        }
        // Potions and tools cannot be enchanted; a cost of 0 says so.
        EXPECT_EQ(priced<Potion>(25, 0)->getEnchantCost(), 0);
        EXPECT_EQ(priced<Tool>(25, 0)->getEnchantCost(), 0);

        // The black shirt opens with the black heirloom only.
        keyConfig->setHeirlooms(0xFF & ~1);
        // The mask 0xFF & ~1 is 0xFE: the other seven low bits are set, and none of them may stand
        // in for the black one.
        EXPECT_EQ(shirt->getEnchantCost(), 0);
        keyConfig->setHeirlooms(1);
        EXPECT_EQ(shirt->getEnchantCost(), cost);
    }
    // The heirloom is still held from the last round, yet without a hero there is no colour to
    // match it with. The weapon needs no hero and keeps the 80 of that round's heritage.
    Singletons::player = nullptr;
    EXPECT_EQ(shirt->getEnchantCost(), 0);
    EXPECT_EQ(priced<Weapon>(25, 0)->getEnchantCost(), 80);
}

} // namespace
} // namespace quarn
