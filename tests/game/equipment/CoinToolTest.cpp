/*
 * Checks coin piles and tools, two item kinds that keep part of their state packed in the
 * properties number. Items come from the named item list, from default construction or from XML,
 * are changed through their setters, and are then read back through names, counts and saved text.
 * Two results depend on something outside the item: a coin's description reads the current hero's
 * backpack, and the random soul draws from a scripted random source. Loading a pile follows
 * slightly different count rules from setting one, so the two are tested apart.
 */
#include "creatures/Player.h"
#include "equipment/Coin.h"
#include "equipment/ItemArray.h"
#include "equipment/Tool.h"
#include "support/game/GameTest.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::GameTest;
using test::ScriptedRandom;

// The count passes through the setter, so a value outside 1 to 50 is clamped before the caller
// sees the pile.
std::shared_ptr<Coin> gold(int count) {
    auto coins = std::dynamic_pointer_cast<Coin>(Item::createItem("Gold Coin", true));
    EXPECT_TRUE(coins);
    coins->setItemCount(count);
    return coins;
}

std::shared_ptr<Tool> tool(const std::string& name) {
    auto item = std::dynamic_pointer_cast<Tool>(Item::createItem(name, true));
    EXPECT_TRUE(item) << name;
    return item;
}

class Coins : public GameTest {};

// The number appears in the name from two pieces up: 12 gives "12 Gold Coins", while 0 and -3 are
// raised to 1 and give the plain "Gold Coin". 51 is lowered to 50.
TEST_F(Coins, CountsStayWithinOneToFiftyAndNameThePile) {
    struct Case {
        int set;
        int stored;
        const char* name;
    };
    const Case cases[] = {{0, 1, "Gold Coin"},       {-3, 1, "Gold Coin"},
                          {1, 1, "Gold Coin"},       {12, 12, "12 Gold Coins"},
                          {50, 50, "50 Gold Coins"}, {51, 50, "50 Gold Coins"}};
    for (const auto& c : cases) {
        auto coins = gold(c.set);
        EXPECT_EQ(coins->getItemCount(), c.stored) << c.set;
        EXPECT_EQ(coins->getName(), c.name) << c.set;
        EXPECT_TRUE(coins->isIdentified());
        EXPECT_TRUE(coins->isGoldCoin());
    }
    EXPECT_EQ(gold(12)->getPrefixedName(true), "12 gold coins");
    EXPECT_EQ(Coin().getSmallImages(), 10);
    EXPECT_EQ(Coin().getLargeImages(), 50);
}

TEST_F(Coins, TheDescriptionCountsTheHerosBackpack) {
    auto pile = gold(7);
    // There is no hero yet, so there is no backpack to count and no description.
    EXPECT_FALSE(pile->getDesc());
    auto hero = Player::create();
    // Creating the hero is enough to change the answer. The pile of 7 is not in the backpack, so
    // the total is still 0; later it is 50 + 12 = 62, again without the 7.
    EXPECT_EQ(pile->getDesc(), "There is a total of 0 gold coins in your backpack.");
    ASSERT_TRUE(hero->getItemArray()->addItem(gold(50)));
    ASSERT_TRUE(hero->getItemArray()->addItem(gold(12)));
    // Every pile tells the same total, carried or not.
    EXPECT_EQ(pile->getDesc(), "There is a total of 62 gold coins in your backpack.");
}

TEST_F(Coins, CoinTypesAreThreeBitsAndNothingElse) {
    Coin coin;
    const int before = coin.getProperties();
    // Neither 3 nor -1 is a coin type, and both must leave the properties as they were instead of
    // setting a stray bit.
    coin.setCoinType(3, true);
    coin.setCoinType(-1, true);
    EXPECT_EQ(coin.getProperties(), before);
    coin.setCoinType(1, true);
    EXPECT_TRUE(coin.isSilverCoin());
    // Setting type 1 adds bit 26 and touches no other bit, so a type is not cleared by setting
    // another.
    EXPECT_EQ(coin.getProperties(), before | (1 << 26));
    coin.setCoinType(2, true);
    // Takes silver away again while the copper set just before stays.
    coin.setCoinType(1, false);
    EXPECT_TRUE(coin.isCopperCoin());
    EXPECT_FALSE(coin.isSilverCoin());
    EXPECT_FALSE(coin.isGoldCoin());
}

// Loading lowers a count above 50 and logs it once, but accepts 0, which the setter would raise to
// 1. A pile of 23 must give the same text after being saved, loaded and saved again.
TEST_F(Coins, ALoadedPileStaysInsideItsStackAndSavesTheSameTwice) {
    XMLTree damaged("<coin name=\"Gold Coin\" itemcount=\"999999\" imageindex=\"3\"/>");
    Coin pile(damaged.getRoot());
    EXPECT_EQ(pile.getItemCount(), 50);
    EXPECT_EQ(pile.getImageIndex(), 3);
    EXPECT_EQ(logLines("holds 999999 pieces, kept at 50").size(), 1U);

    // The shipped template's empty pile loads as it is.
    XMLTree empty("<coin name=\"Gold Coin\" itemcount=\"0\"/>");
    EXPECT_EQ(Coin(empty.getRoot()).getItemCount(), 0);

    auto first = gold(23)->toXMLTree()->toString();
    XMLTree again(first);
    Coin loaded(again.getRoot());
    EXPECT_EQ(loaded.getItemCount(), 23);
    EXPECT_EQ(loaded.toXMLTree()->toString(), first);
}

class Tools : public GameTest {};

// The sub type is kept within 0 to 15, so 99 becomes 15 and -2 becomes 0. Soul names cover 1 to
// 10; 0, 11 and 15 fall back to the gem's own name.
TEST_F(Tools, BlackSoulGemsAreNamedByTheirSoul) {
    struct Case {
        int set;
        int stored;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, "Black Soul Gem"},      {1, 1, "Soul Gem of Agony"}, {4, 4, "Soul Gem of Greed"},
        {10, 10, "Soul Gem of Wrath"}, {11, 11, "Black Soul Gem"},  {99, 15, "Black Soul Gem"},
        {-2, 0, "Black Soul Gem"},
    };
    auto gem = tool("Black Soul Gem");
    // The sub type lives inside the properties, so the remaining bits are noted first and must
    // survive every change of soul.
    const int others = gem->getProperties() & ~Tool::SUB_TYPE_MASK;
    for (const auto& c : cases) {
        gem->setSubType(c.set);
        EXPECT_EQ(gem->getSubType(), c.stored) << c.set;
        EXPECT_EQ(gem->getName(), c.name) << c.set;
        EXPECT_EQ(gem->getProperties() & ~Tool::SUB_TYPE_MASK, others);
    }
    // Only the black gem is named by its sub type.
    auto plain = tool("Soul Gem");
    plain->setSubType(4);
    EXPECT_EQ(plain->getName(), "Soul Gem");
}

// One draw is spread evenly over ten souls starting at 1: 0.35 times 10 is 3.5, cut to 3, plus 1
// gives 4, the soul of Greed. Draws of 0.0 and 0.999 reach the first and the last soul.
TEST_F(Tools, ARandomSoulTakesOneDrawAndOnlyForTheBlackGem) {
    auto gem = tool("Black Soul Gem");
    {
        // Each script lives in its own block, so it is gone before the next one is made.
        ScriptedRandom script{0.0};
        gem->setRandomSoulType();
    }
    EXPECT_EQ(gem->getSubType(), Tool::SOUL_OF_AGONY);
    {
        ScriptedRandom script{0.999};
        gem->setRandomSoulType();
    }
    EXPECT_EQ(gem->getSubType(), Tool::SOUL_OF_WRATH);
    {
        ScriptedRandom script{0.35};
        gem->setRandomSoulType();
    }
    EXPECT_EQ(gem->getName(), "Soul Gem of Greed");

    // No draw is taken for any other tool: an empty script fails on a draw.
    ScriptedRandom none{};
    auto plain = tool("Soul Gem");
    plain->setRandomSoulType();
    EXPECT_EQ(plain->getSubType(), 0);
    tool("Crown")->setRandomSoulType();
}

TEST_F(Tools, TheSubTypeTravelsInThePropertiesAndToolsStayIdentified) {
    auto gem = tool("Black Soul Gem");
    gem->setSubType(Tool::SOUL_OF_THIRST);
    const auto text = gem->toXMLTree()->toString();
    XMLTree tree(text);
    auto loaded = Item::createSubClass(tree.getRoot());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getName(), "Soul Gem of Thirst");
    EXPECT_TRUE(loaded->isIdentified());
    // A loaded tool is a new item with its own ID, even though the rest came from the saved text.
    EXPECT_NE(loaded->getID(), gem->getID());

    // With no bits set in the saved properties, the tool must still come out identified.
    XMLTree unmarked("<tool name=\"Crown\" properties=\"0\"/>");
    Tool crown(unmarked.getRoot());
    EXPECT_TRUE(crown.isIdentified());
    EXPECT_EQ(crown.getViewableRowCount(), 0);
    EXPECT_FALSE(crown.getViewableRow(0));
    EXPECT_EQ(crown.onEntry(), "You see a crown here.");
}

} // namespace
} // namespace quarn
