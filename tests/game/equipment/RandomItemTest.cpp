/*
 * Pins down how items are drawn from the weighted lists, given a random quality, sold by merchants
 * and enchanted. Most tests feed a ScriptedRandom with the exact draws an operation takes, in
 * order: the list where one is chosen, then the row, the quality, the item's own values and last
 * the enchanting. That order is part of what is tested, so an added, dropped or moved draw shifts
 * all later ones and makes tests fail. Helpers turn a row name or an enchant bit into the draw
 * that picks it, which keeps most tests free of the weights in the item lists.
 */
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/ItemList.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Shield.h"
#include "equipment/Tool.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Wands.h"
#include "logic/Damage.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::Draw;
using test::GameTest;
using test::ScriptedRandom;

// The draw with which the weighted walk of a list picks the first row of that name.
double rowDraw(int kind, const std::string& name) {
    const auto& rows = Item::getItemLists()[static_cast<std::size_t>(kind)]->getData()->getRoot();
    int sum = 0;
    int start = -1;
    for (const auto& row : rows->children()) {
        if (start < 0 && row->getAttribute("name") == name) {
            start = sum;
        }
        sum += row->getIntAttribute("probability");
    }
    EXPECT_GE(start, 0) << name;
    return (start + 0.5) / sum;
}

// The draw that picks enchant bit b.
double bitDraw(int b) {
    return (b + 0.5) / 30;
}

// Draws that leave a new item plain.
constexpr double PLAIN = 0.99;

// Builds the item straight from its row without rolling anything, so a test can then script the
// rolls it wants to look at.
Item::Ptr fromList(int kind, const std::string& name) {
    auto row = Item::getItemLists()[static_cast<std::size_t>(kind)]
                   ->getData()
                   ->getRoot()
                   ->findChildByAttribute("name", name);
    return Item::createSubClass(row);
}

class RandomItems : public GameTest {};

TEST_F(RandomItems, QualityDrawsAtTheirEdges) {
    struct Case {
        double draw;
        bool blessed;
        bool cursed;
        bool damaged;
    };
    const Case cases[] = {
        {0.0499, true, false, false}, {0.05, false, true, false},   {0.0999, false, true, false},
        {0.10, false, false, true},   {0.7499, false, false, true}, {0.75, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        // A new sword for each case, because a mark from the previous draw would still be on the
        // old one.
        auto sword = fromList(Item::WEAPON, "Sword");
        ASSERT_TRUE(sword);
        ScriptedRandom script{c.draw};
        Item::setRandomQuality(sword);
        EXPECT_EQ(sword->isBlessed(), c.blessed);
        EXPECT_EQ(sword->isCursed(), c.cursed);
        EXPECT_EQ(sword->isDamaged(), c.damaged);
    }
}

// Each kind takes its own number of draws. Arrows and coins skip the quality draw and roll just
// their count; the others roll quality first and then what is special to them.
TEST_F(RandomItems, StacksAreNeverMarkedAndKindsRollTheirOwnValues) {
    auto arrows = std::dynamic_pointer_cast<Arrow>(fromList(Item::ARROW, "Arrow"));
    {
        ScriptedRandom script{0.999};
        Item::setRandomQuality(arrows);
    }
    EXPECT_EQ(arrows->getItemCount(), 12);
    EXPECT_EQ(arrows->getProperties() & (Item::BLESSED + Item::CURSED + Item::DAMAGED), 0);

    auto coins = std::dynamic_pointer_cast<Coin>(fromList(Item::COIN, "Gold Coin"));
    {
        // The count is the sum of four dice: 1 + 2 + 6 + 1 = 10.
        ScriptedRandom script{D6.shows(1), D6.shows(2), D6.shows(6), D6.shows(1)};
        Item::setRandomQuality(coins);
    }
    EXPECT_EQ(coins->getItemCount(), 10);
    EXPECT_EQ(coins->getProperties() & (Item::BLESSED + Item::CURSED + Item::DAMAGED), 0);

    auto wand = std::dynamic_pointer_cast<Wand>(fromList(Item::WAND, "Wand of Shifting"));
    {
        // Quality, then mastery, then charges: 0.85 is the lower edge of mastery 3, and 0.999
        // gives six charges.
        ScriptedRandom script{PLAIN, 0.85, 0.999};
        Item::setRandomQuality(wand);
    }
    EXPECT_EQ(wand->getMastery(), 3);
    EXPECT_EQ(wand->getCharges(), 6);

    auto potion = std::dynamic_pointer_cast<Potion>(fromList(Item::POTION, "Potion of Healing"));
    {
        ScriptedRandom script{PLAIN, 0.95};
        Item::setRandomQuality(potion);
    }
    EXPECT_EQ(potion->getPotency(), 5);

    // One use of one stays; an infectious food is infected below 0.1, blessed or not.
    auto meat = std::dynamic_pointer_cast<Food>(fromList(Item::FOOD, "Meat"));
    {
        // The first draw blesses the meat and the second infects it. No third draw is scripted,
        // because food with a single use has no count to roll.
        ScriptedRandom script{0.01, 0.0999};
        Item::setRandomQuality(meat);
    }
    EXPECT_TRUE(meat->isBlessed());
    EXPECT_TRUE(meat->isInfected());
    EXPECT_EQ(meat->getUseCount(), 1);
    auto egg = std::dynamic_pointer_cast<Food>(fromList(Item::FOOD, "Egg"));
    {
        // 0.1 is the first value that no longer infects, just above the 0.0999 used for the meat.
        ScriptedRandom script{PLAIN, 0.1};
        Item::setRandomQuality(egg);
    }
    EXPECT_FALSE(egg->isInfected());
    auto ration = std::dynamic_pointer_cast<Food>(fromList(Item::FOOD, "Food Ration"));
    {
        // The ration has no infection draw, so the second value goes to its uses: 0.5 gives 4.
        ScriptedRandom script{PLAIN, 0.5};
        Item::setRandomQuality(ration);
    }
    EXPECT_EQ(ration->getUseCount(), 4);
    // An empty pointer has to be accepted quietly; the test passes if the call returns.
    Item::setRandomQuality(nullptr);
}

TEST_F(RandomItems, MasteryAndPotencyLadder) {
    struct Case {
        double draw;
        int level;
    };
    // Each pair holds the lowest and the highest tested draw of one level. Level 0 takes half of
    // all draws, level 1 a quarter, level 2 a tenth, and levels 3 to 5 a twentieth each.
    const Case cases[] = {{0.0, 0},  {0.4999, 0}, {0.5, 1}, {0.7499, 1}, {0.75, 2}, {0.8499, 2},
                          {0.85, 3}, {0.8999, 3}, {0.9, 4}, {0.9499, 4}, {0.95, 5}, {0.9999, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        auto potion = std::make_shared<Potion>();
        auto wand = std::make_shared<Wand>();
        auto scroll = std::make_shared<Scroll>();
        scroll->setEffect(Scrolls::LIGHT);
        // The same draw three times, once for each item, so all three kinds must climb the same
        // ladder.
        ScriptedRandom script{c.draw, c.draw, c.draw};
        Item::setRandomPotency(potion);
        Item::setRandomMastery(wand);
        Item::setRandomMastery(scroll);
        EXPECT_EQ(potion->getPotency(), c.level);
        EXPECT_EQ(wand->getMastery(), c.level);
        EXPECT_EQ(scroll->getMastery(), c.level);
    }
    Item::setRandomPotency(nullptr);
    // A bare nullptr would not say whether a scroll or a wand is meant, so these empty pointers
    // carry their type.
    Item::setRandomMastery(std::shared_ptr<Scroll>());
    Item::setRandomMastery(std::shared_ptr<Wand>());
}

// The lists are written out here, so the weights are known whatever the item data holds. A missing
// weight counts as 0, which leaves a total of 15: units 0 to 9 belong to First and 10 to 14 to
// Third.
TEST_F(RandomItems, RowWeightsDecideTheDrawAndZeroNeverWins) {
    auto tree = std::make_shared<XMLTree>("<list name=\"Test list\" probability=\"1\">\n"
                                          "  <tool name=\"First\" probability=\"10\"/>\n"
                                          "  <tool name=\"Never\" probability=\"0\"/>\n"
                                          "  <tool name=\"Unweighted\"/>\n"
                                          "  <tool name=\"Third\" probability=\"5\"/>\n"
                                          "</list>\n");
    auto list = std::make_shared<ItemList>(Item::TOOL, tree);
    struct Case {
        int r;
        const char* name;
    };
    const Case cases[] = {{0, "First"}, {9, "First"}, {10, "Third"}, {14, "Third"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        // The second draw is for the quality of the item that was picked.
        ScriptedRandom script{(c.r + 0.5) / 15, PLAIN};
        auto item = Item::createRandomItem(list);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getName(), c.name);
    }
    auto empty = std::make_shared<ItemList>(
        Item::TOOL, std::make_shared<XMLTree>("<list name=\"Tool list\" probability=\"0\">\n"
                                              "  <tool name=\"Crown\" probability=\"0\"/>\n"
                                              "</list>\n"));
    {
        // With a total weight of 0 no row can win, so the result is empty whatever is drawn.
        ScriptedRandom script{0.5};
        EXPECT_FALSE(Item::createRandomItem(empty));
    }
    // Weights near the integer limit add up without overflowing.
    auto heavy = std::make_shared<ItemList>(
        Item::TOOL, std::make_shared<XMLTree>("<list name=\"Tool list\" probability=\"1\">\n"
                                              "  <tool name=\"A\" probability=\"2147483647\"/>\n"
                                              "  <tool name=\"B\" probability=\"2147483647\"/>\n"
                                              "</list>\n"));
    {
        // The total is 4294967294, beyond a 32-bit int. Three quarters of it is about 3221225470,
        // past the 2147483647 of A, so B must come out.
        ScriptedRandom script{0.75, PLAIN};
        auto item = Item::createRandomItem(heavy);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getName(), "B");
    }
    EXPECT_FALSE(Item::createRandomItem(std::shared_ptr<ItemList>()));
    // With thirteen lists the valid indexes are 0 to 12, so 13 and -1 lie just outside on either
    // side.
    EXPECT_FALSE(Item::createRandomItem(13));
    EXPECT_FALSE(Item::createRandomItem(-1));
    // The tool list is never drawn from, neither by index nor across the lists.
    ScriptedRandom tools{0.3};
    EXPECT_FALSE(Item::createRandomItem(Item::TOOL));
}

// With true as the second argument createItem gives a single piece and no draw is scripted;
// without it the stack size is rolled, here 4 x 4 = 16 coins. Names must match in case.
TEST_F(RandomItems, ByNameTheFirstRowAndSingleStacks) {
    auto pile = std::dynamic_pointer_cast<Coin>(Item::createItem("Gold Coin", true));
    ASSERT_TRUE(pile);
    EXPECT_EQ(pile->getItemCount(), 1);
    EXPECT_FALSE(Item::createItem("gold coin", true));
    EXPECT_FALSE(Item::createItem("Gold coin"));
    {
        ScriptedRandom script{D6.shows(4), D6.shows(4), D6.shows(4), D6.shows(4)};
        auto found = std::dynamic_pointer_cast<Coin>(Item::createItem("Gold Coin"));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->getItemCount(), 16);
    }
    auto buckler = std::dynamic_pointer_cast<Shield>(Item::createItem("Buckler", true));
    ASSERT_TRUE(buckler);
    EXPECT_EQ(buckler->getStoredBaseCost(), 25);
    EXPECT_EQ(buckler->getDamage()->getExpression(), "D3");
    // Tools are never drawn at random, but they can still be made by name.
    for (const char* tool : {"Soul Gem", "Black Soul Gem", "Bear Trap", "Magic Trap", "Crown"}) {
        EXPECT_TRUE(std::dynamic_pointer_cast<Tool>(Item::createItem(tool, true))) << tool;
    }
    auto first = Item::createItem("Dagger", true);
    auto second = Item::createItem("Dagger", true);
    // Two items of the same row are separate things, so each gets an ID of its own.
    EXPECT_NE(first->getID(), second->getID());
}

// Thirteen lists of the given weights; the tool list holds a crown and the food list bread,
// each row drawable, every other list is empty.
std::vector<std::shared_ptr<ItemList>> weightedLists(int toolWeight, int foodWeight) {
    std::vector<std::shared_ptr<ItemList>> lists;
    // The lists are added in the order of their kinds, so a list's position equals its kind, just
    // as the tests expect of the real ones.
    for (int kind = 0; kind < Item::ITEM_TYPES; ++kind) {
        int weight = 0;
        std::string rows;
        if (kind == Item::TOOL) {
            weight = toolWeight;
            rows = "  <tool name=\"Crown\" probability=\"1\"/>\n";
        } else if (kind == Item::FOOD) {
            weight = foodWeight;
            rows = "  <food name=\"Bread\" probability=\"1\" maxusecount=\"1\"/>\n";
        }
        lists.push_back(std::make_shared<ItemList>(
            kind,
            std::make_shared<XMLTree>("<list name=\"List\" probability=\"" +
                                      std::to_string(weight) + "\">\n" + rows + "</list>\n")));
    }
    return lists;
}

// Three draws make an item here: one for the list, one for the row, one for the quality. A draw in
// the tools' share is passed on to the food list, even when food has no weight of its own.
TEST_F(RandomItems, TheToolShareFallsThroughToFoodWhateverFoodWeighs) {
    {
        // Only the tools weigh anything: the draw lands in their share and food takes it.
        ScriptedRandom script{0.5, 0.0, PLAIN};
        auto item = Item::createRandomItemFrom(weightedLists(5, 0));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getName(), "Bread");
    }
    {
        // The weights add up to 8, and 0.999 x 8 is about 7.99. That lies past the tools' 5 and so
        // in food's own share, which must give bread as well.
        ScriptedRandom script{0.999, 0.0, PLAIN};
        auto item = Item::createRandomItemFrom(weightedLists(5, 3));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getName(), "Bread");
    }
    {
        // Nothing weighs anything: no item, and no row is drawn.
        ScriptedRandom script{0.5};
        EXPECT_FALSE(Item::createRandomItemFrom(weightedLists(0, 0)));
    }
    {
        // A tool share with no list behind it gives nothing.
        auto lists = weightedLists(5, 0);
        // Food comes after the tools, so cutting the vector here leaves the tools' share with
        // nothing to fall through to.
        lists.resize(Item::TOOL + 1);
        ScriptedRandom script{0.5};
        EXPECT_FALSE(Item::createRandomItemFrom(lists));
    }
    // With the shipped weights every draw gives an item, never a tool.
    for (int i = 0; i < 200; ++i) {
        auto item = Item::createRandomItem();
        ASSERT_TRUE(item);
        EXPECT_FALSE(std::dynamic_pointer_cast<Tool>(item));
    }
}

// Goes through all the lists, using the first row of each as a sample of its kind. Everything is
// copied except the ID, which must be new, and the temporary grid position, which starts again at
// 0, 0.
TEST_F(RandomItems, CopiesKeepTheRecordUnderANewIdAndStartAtTheGridCorner) {
    for (const auto& list : Item::getItemLists()) {
        auto item = Item::createSubClass(list->getData()->getRoot()->getChild());
        ASSERT_TRUE(item);
        SCOPED_TRACE(item->getType());
        item->setLocation(3, 4);
        item->setTempLocation(5, 6);
        // Changes the item after it was built, so a copy made afresh from the list row would be
        // caught by the comparison of the properties.
        item->setProperty(Item::DAMAGED, true);
        auto copy = item->duplicate();
        ASSERT_TRUE(copy);
        EXPECT_NE(copy->getID(), item->getID());
        EXPECT_TRUE(copy->getID());
        EXPECT_EQ(copy->getType(), item->getType());
        EXPECT_EQ(copy->getStoredName(), item->getStoredName());
        EXPECT_EQ(copy->getStoredDesc(), item->getStoredDesc());
        EXPECT_EQ(copy->getX(), 3);
        EXPECT_EQ(copy->getY(), 4);
        EXPECT_EQ(copy->getTempX(), 0);
        EXPECT_EQ(copy->getTempY(), 0);
        EXPECT_EQ(copy->getWidth(), item->getWidth());
        EXPECT_EQ(copy->getHeight(), item->getHeight());
        EXPECT_EQ(copy->getStoredBaseCost(), item->getStoredBaseCost());
        EXPECT_EQ(copy->getProperties(), item->getProperties());
        EXPECT_EQ(copy->getProbability(), item->getProbability());
        EXPECT_EQ(copy->getLargeImagePath(), item->getLargeImagePath());
        EXPECT_EQ(copy->getSmallImagePath(), item->getSmallImagePath());
    }
}

TEST_F(RandomItems, EveryListedItemIsLaidAtTheHerosFeet) {
    auto level = std::make_shared<Area>(8, 8);
    auto hero = Player::create();
    hero->setLocation(2, 3);
    // With either the area or the player missing nothing may be laid, which the count of 0
    // confirms before the real call.
    Item::createAllItems(nullptr, hero);
    Item::createAllItems(level, nullptr);
    EXPECT_EQ(level->getItemCount(), 0);

    Item::createAllItems(level, hero);
    // A multiset, because names may repeat across the rows and the crown at the end has to be
    // counted, not just found.
    std::multiset<std::string> laid;
    for (const auto& item : level->getItems(2, 3)) {
        laid.insert(item->getStoredName().value_or("?"));
    }
    // The hero's square holds as many items as the whole area, so nothing was laid anywhere else.
    EXPECT_EQ(int(laid.size()), level->getItemCount());
    for (const auto& list : Item::getItemLists()) {
        for (const auto& row : list->getData()->getRoot()->children()) {
            EXPECT_TRUE(laid.count(row->getAttribute("name").value_or("")))
                << row->getAttribute("name").value_or("");
        }
    }
    EXPECT_EQ(laid.count("Crown"), 1U);
}

class MerchantItems : public GameTest {};

// The argument picks the kind: 3 gives rings, 4 potions, 9 arrows. A harmful item is thrown back
// and a new row drawn, up to five times, after which the shop offers nothing. Each rejected item
// has already used up its quality draw, and a potion its potency draw too.
TEST_F(MerchantItems, ShopRollsPickListsAndDiscardHarmfulItems) {
    {
        ScriptedRandom script{rowDraw(Item::ARROW, "Bolt"), 0.0};
        auto bolts = std::dynamic_pointer_cast<Arrow>(Item::createMerchantItem(9));
        ASSERT_TRUE(bolts);
        // Even the lowest draw gives a full dozen here, and the stock comes out ready for sale,
        // both tradable and identified.
        EXPECT_EQ(bolts->getItemCount(), 12);
        EXPECT_TRUE(bolts->isTradable());
        EXPECT_TRUE(bolts->isIdentified());
    }
    {
        // Grease and thirst are thrown back after two draws each. Haste is kept and goes on to the
        // enchanting: the 2 on the die means one enchant and no blessing, and 0.0 picks the first
        // enchant bit.
        ScriptedRandom script{rowDraw(Item::RING, "Ring of Grease"),
                              PLAIN,
                              rowDraw(Item::RING, "Ring of Thirst"),
                              PLAIN,
                              rowDraw(Item::RING, "Ring of Haste"),
                              PLAIN,
                              D6.shows(2),
                              0.0};
        auto ring = std::dynamic_pointer_cast<Ring>(Item::createMerchantItem(3));
        ASSERT_TRUE(ring);
        EXPECT_EQ(ring->getEffect(), Rings::HASTE);
        EXPECT_EQ(ring->getEnchant(), Enchants::MARK_OF_AGILITY);
        EXPECT_FALSE(ring->isBlessed());
    }
    {
        ScriptedRandom script{};
        // Five harmful rings in a row use up all the tries, so no item comes back.
        for (int i = 0; i < 5; ++i) {
            script.add({rowDraw(Item::RING, "Ring of Hunger"), PLAIN});
        }
        EXPECT_FALSE(Item::createMerchantItem(3));
    }
    {
        ScriptedRandom script{};
        for (const char* potion : {"Potion of Death", "Potion of Rotting", "Potion of Sleeping",
                                   "Potion of Blindness", "Potion of Weakness"}) {
            script.add({rowDraw(Item::POTION, potion), PLAIN, 0.0});
        }
        EXPECT_FALSE(Item::createMerchantItem(4, false));
    }
    {
        ScriptedRandom script{rowDraw(Item::POTION, "Potion of Swiftness"), PLAIN, 0.0};
        auto potion = std::dynamic_pointer_cast<Potion>(Item::createMerchantItem(4));
        ASSERT_TRUE(potion);
        EXPECT_EQ(potion->getEffect(), Potions::SWIFTNESS);
    }
    // 1 and 13 stand for no kind, so there is nothing to sell and no draws are scripted.
    EXPECT_FALSE(Item::createMerchantItem(1));
    EXPECT_FALSE(Item::createMerchantItem(13));
}

// The padded armour is passed over nine times, at two draws a time. The tenth armour is sold
// whatever it is, so only that one goes on to the die and the enchant draw.
TEST_F(MerchantItems, AShopWithoutHelmetsSellsTheLastArmourAfterTenDraws) {
    ScriptedRandom script{};
    for (int i = 0; i < 9; ++i) {
        script.add({rowDraw(Item::ARMOUR, "Padded Armour"), PLAIN});
    }
    // 0.5 lies in the damaged band, yet the armour is sold undamaged: a shop does not keep that
    // mark. The die then shows 1, and 0.0 picks the enchant.
    script.add({rowDraw(Item::ARMOUR, "Chain Armour"), 0.5, D6.shows(1), 0.0});
    auto armour = std::dynamic_pointer_cast<Armour>(Item::createMerchantItem(5));
    ASSERT_TRUE(armour);
    EXPECT_EQ(armour->getStoredName(), "Chain Armour");
    EXPECT_FALSE(armour->isDamaged());
    EXPECT_TRUE(armour->isTradable());
}

// Up to 3 the die gives one enchant, 4 and 5 add a blessing, and 6 gives a blessing and two
// enchants. The blessing lets the shield hold both, so the second does not push out the first.
TEST_F(MerchantItems, TheEnchantLadderOfTheSixSidedDie) {
    struct Case {
        int face;
        std::vector<Draw> enchantDraws;
        bool blessed;
        int enchant;
    };
    const Case cases[] = {
        {1, {0.0}, false, Enchants::MARK_OF_AGILITY},
        {3, {0.0}, false, Enchants::MARK_OF_AGILITY},
        {4, {0.0}, true, Enchants::MARK_OF_AGILITY},
        {5, {0.0}, true, Enchants::MARK_OF_AGILITY},
        {6, {0.0, 4.5 / 30}, true, Enchants::MARK_OF_AGILITY + Enchants::SEAL_OF_BLINDING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        // 0.07 lies in the cursed band, so each case also shows that a shop removes the curse.
        std::vector<Draw> draws = {rowDraw(Item::SHIELD, "Target"), 0.07, D6.shows(c.face)};
        draws.insert(draws.end(), c.enchantDraws.begin(), c.enchantDraws.end());
        ScriptedRandom script(draws);
        auto shield = std::dynamic_pointer_cast<Shield>(Item::createMerchantItem(8));
        ASSERT_TRUE(shield);
        EXPECT_FALSE(shield->isCursed());
        EXPECT_EQ(shield->isBlessed(), c.blessed);
        EXPECT_EQ(shield->getEnchant(), c.enchant);
    }
    // Without enchanting a blessing from the quality roll stays.
    ScriptedRandom script{rowDraw(Item::SHIELD, "Target"), 0.01};
    auto plain = std::dynamic_pointer_cast<Shield>(Item::createMerchantItem(8, false));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->isBlessed());
    EXPECT_EQ(plain->getEnchant(), 0);
}

// Uses the same die as the merchants, but the quality rolled at the start has the last word. A
// curse returns, a blessing of the item's own stays, and one that came only from the die is taken
// away again, though both enchants of a six remain.
TEST_F(MerchantItems, EnchantedItemsKeepTheirQualityAndGainEnchants) {
    struct Case {
        const char* what;
        int roll;
        std::vector<Draw> draws;
        const char* name;
        bool blessed;
        bool cursed;
        int enchant;
    };
    const double sword = rowDraw(Item::WEAPON, "Sword");
    const double rock = rowDraw(Item::WEAPON, "Rock");
    const double hatchet = rowDraw(Item::WEAPON, "Hatchet");
    const double padded = rowDraw(Item::ARMOUR, "Padded Armour");
    const double target = rowDraw(Item::SHIELD, "Target");
    const double knife = rowDraw(Item::WEAPON, "Throwing Knife");
    const Case cases[] = {
        {"thrown weapons are drawn again",
         8,
         {rock, PLAIN, hatchet, PLAIN, sword, PLAIN, D6.shows(1), bitDraw(0)},
         "Sword",
         false,
         false,
         Enchants::MARK_OF_AGILITY},
        {"a curse comes back and the blessing goes",
         7,
         {padded, 0.07, D6.shows(6), bitDraw(0), bitDraw(4)},
         "Padded Armour",
         false,
         true,
         Enchants::MARK_OF_AGILITY + Enchants::SEAL_OF_BLINDING},
        {"a blessing of its own stays",
         5,
         {target, 0.01, D6.shows(4), bitDraw(2)},
         "Target",
         true,
         false,
         Enchants::MARK_OF_STAMINA},
        {"the die's blessing does not",
         9,
         {target, PLAIN, D6.shows(5), bitDraw(2)},
         "Target",
         false,
         false,
         Enchants::MARK_OF_STAMINA},
        {"a six leaves a plain item unblessed with both enchants",
         10,
         {padded, PLAIN, D6.shows(6), bitDraw(0), bitDraw(2)},
         "Padded Armour",
         false,
         false,
         Enchants::MARK_OF_AGILITY + Enchants::MARK_OF_STAMINA},
        {"a six never yields a thrown weapon",
         6,
         {knife, PLAIN, sword, 0.3, D6.shows(2), bitDraw(0)},
         "Sword",
         false,
         false,
         Enchants::MARK_OF_AGILITY},
        {"a ring",
         3,
         {rowDraw(Item::RING, "Ring of Haste"), PLAIN, D6.shows(1), bitDraw(0)},
         "Ring of Haste",
         false,
         false,
         Enchants::MARK_OF_AGILITY},
        {"an amulet",
         12,
         {rowDraw(Item::AMULET, "Amulet of Abjuration"), PLAIN, D6.shows(1), bitDraw(0)},
         "Amulet of Abjuration",
         false,
         false,
         Enchants::MARK_OF_AGILITY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRandom script(c.draws);
        auto item = Item::createEnchantedItem(c.roll);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getStoredName(), c.name);
        EXPECT_EQ(item->isBlessed(), c.blessed);
        EXPECT_EQ(item->isCursed(), c.cursed);
        // Casting to a reference throws if the item cannot carry enchants, so a wrong kind fails
        // the test instead of being skipped.
        EXPECT_EQ(dynamic_cast<Enchantable&>(*item).getEnchant(), c.enchant);
    }
    {
        ScriptedRandom script{rowDraw(Item::ARMOUR, "Padded Armour"), PLAIN, D6.shows(1),
                              bitDraw(0)};
        EXPECT_TRUE(std::dynamic_pointer_cast<Armour>(Item::createEnchantedItem(7)));
    }
    // None of these rolls stands for a kind, so the scripts are empty and the result must be too.
    for (int roll : {-1, 0, 1, 13, 100}) {
        ScriptedRandom script{};
        EXPECT_FALSE(Item::createEnchantedItem(roll)) << roll;
    }
}

// The limit on the draws is what ends the search when nothing in the list will do. One hundred
// rocks at two draws each have to be used up exactly, and giving up leaves a single line in the
// log.
TEST_F(MerchantItems, AWeaponListOfThrownWeaponsGivesUpAfterAHundredDraws) {
    ScriptedRandom script{};
    for (int i = 0; i < 100; ++i) {
        script.add({rowDraw(Item::WEAPON, "Rock"), PLAIN});
    }
    EXPECT_FALSE(Item::createEnchantedItem(8));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(logLines("Item.createEnchantedItem").size(), 1U);
}

class RandomEnchant : public GameTest {};

// Sets the three things that decide how many enchants a ring can hold: its effect, the enchants it
// already has and its blessing.
std::shared_ptr<Ring> ring(int effect, int enchant, bool blessed) {
    auto r = std::make_shared<Ring>();
    r->setEffect(effect);
    r->setEnchant(enchant);
    r->setProperty(Item::BLESSED, blessed);
    return r;
}

// Draws come in a fixed order: an enchant bit, again if that one cannot be used, then one more to
// choose which old enchant goes if the item is full. An item holds one enchant, or two when
// blessed; with all four of the lowest bits set a ring holds six, or twelve when blessed.
TEST_F(RandomEnchant, CapacityDecidesWhetherAnOldEnchantGoes) {
    struct Case {
        const char* what;
        std::shared_ptr<Item> item;
        std::vector<Draw> draws;
        int expected;
    };
    // These items need attributes or marks that the ring helper cannot give, so they are built
    // before the table. Each one is changed by its case and used only once.
    auto dagger = std::make_shared<Weapon>();
    dagger->setAttributes(Weapon::MELEE + Weapon::THROWN);
    dagger->setEnchant(Enchants::MARK_OF_AGILITY);
    auto knife = std::make_shared<Weapon>();
    knife->setAttributes(Weapon::THROWN);
    knife->setEnchant(Enchants::MARK_OF_AGILITY);
    auto armour = std::make_shared<Armour>();
    armour->setEnchant(2 + Enchants::PLAYER_ENCHANTED);
    const Case cases[] = {
        {"capacity 1 drops the old one", ring(Rings::HASTE, 2, false), {bitDraw(0), 0.5}, 1},
        {"blessed holds two", ring(Rings::HASTE, 2, true), {bitDraw(0)}, 3},
        {"a drawn enchant it holds is drawn again",
         ring(Rings::HASTE, 32, false),
         {bitDraw(5), bitDraw(0), 0.0},
         1},
        {"outcasts keep their marks",
         ring(Rings::OUTCASTS, 1 + 16 + 32, false),
         {bitDraw(29), 0.9},
         1 + 16 + 536870912},
        {"outcasts with only marks drop nothing",
         ring(Rings::OUTCASTS, 1 + 2 + 4, false),
         {bitDraw(29)},
         1 + 2 + 4 + 536870912},
        {"orlun holds six", ring(Rings::HASTE, 15 + 16, false), {bitDraw(5)}, 15 + 16 + 32},
        {"orlun blessed holds twelve",
         ring(Rings::HASTE, 15 + 16 + 32 + 64 + 128, true),
         {bitDraw(8)},
         15 + 16 + 32 + 64 + 128 + 256},
        {"orlun at six drops one",
         ring(Rings::HASTE, 15 + 16 + 32, false),
         {bitDraw(8), 0.0},
         14 + 16 + 32 + 256},
        {"thrown-only weapons skip the thrown-mask enchants",
         knife,
         {bitDraw(0), bitDraw(24), bitDraw(4)},
         Enchants::SEAL_OF_BLINDING},
        {"a thrown melee weapon takes any", dagger, {bitDraw(2), 0.0}, Enchants::MARK_OF_STAMINA},
        {"the hero's mark is cleared", armour, {bitDraw(3), 0.0}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRandom script(c.draws);
        EXPECT_TRUE(Magic::applyRandomEnchant(c.item));
        EXPECT_EQ(dynamic_cast<Enchantable&>(*c.item).getEnchant(), c.expected);
    }
}

TEST_F(RandomEnchant, NothingToDrawOrNothingEnchantableChangesNothing) {
    // All 30 enchant bits set, so there is nothing left to add.
    constexpr int ALL = (1 << 30) - 1;
    auto full = ring(Rings::HASTE, ALL, false);
    EXPECT_FALSE(Magic::applyRandomEnchant(full));
    EXPECT_EQ(full->getEnchant(), ALL);
    auto knife = std::make_shared<Weapon>();
    knife->setAttributes(Weapon::THROWN);
    // The knife holds everything a thrown-only weapon can take; what is missing is under the mask.
    // Drawing until a usable one turns up could never end here, so the call must notice it and
    // return false.
    knife->setEnchant(ALL & ~Enchants::THROWN_MASK);
    EXPECT_FALSE(Magic::applyRandomEnchant(knife));
    EXPECT_EQ(knife->getEnchant(), ALL & ~Enchants::THROWN_MASK);
    EXPECT_FALSE(Magic::applyRandomEnchant(nullptr));
    EXPECT_FALSE(Magic::applyRandomEnchant(std::make_shared<Potion>()));
}

TEST_F(RandomEnchant, TheRingOfOrlunCompletesMyPreciousOnce) {
    // Three of the four marks the ring needs are there: 1 + 2 + 4. Bit 3 adds the 8 that completes
    // it.
    auto outcasts = ring(Rings::OUTCASTS, 1 + 2 + 4, true);
    {
        ScriptedRandom script{bitDraw(3)};
        ASSERT_TRUE(Magic::applyRandomEnchant(outcasts));
    }
    EXPECT_TRUE(outcasts->isRingOfOrlun());
    EXPECT_TRUE(keyConfig->getChallenges() & RewardDefines::MY_PRECIOUS);

    // Clears the challenge, so that the next enchant would show if it were awarded a second time.
    // The ring is already complete by then, and only the step that completes it counts.
    keyConfig->setChallenges(0);
    {
        ScriptedRandom script{bitDraw(20)};
        ASSERT_TRUE(Magic::applyRandomEnchant(outcasts));
    }
    EXPECT_EQ(keyConfig->getChallenges() & RewardDefines::MY_PRECIOUS, 0);
}

} // namespace
} // namespace quarn
