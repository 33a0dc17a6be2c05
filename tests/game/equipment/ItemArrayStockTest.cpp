/*
 * Checks what a grid does with its stock: placing at a given cell, selecting, copying, saving and
 * loading, stacking, paying gold in and out, and finding items by kind. Small builders make plain
 * tools, arrow stacks and gold piles; the tests put them into grids and then compare counts, list
 * order and object identity. Gold depends on two things at once, free cells for new piles and the
 * "Gold Coin" row of the shared item lists from which piles are made. Some grids imitate damaged
 * saves, with huge sizes or negative heights, and must still give an answer quickly.
 */
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Food.h"
#include "equipment/ItemArray.h"
#include "equipment/ItemList.h"
#include "equipment/Ring.h"
#include "equipment/Tool.h"
#include "equipment/Weapon.h"
#include "knowledge/Rings.h"
#include "support/game/GameTest.h"
#include "support/game/ScriptedRandom.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarn {
namespace {

using test::GameTest;
using test::ScriptedRandom;

std::shared_ptr<Item> piece(int width, int height) {
    auto item = std::make_shared<Tool>();
    item->setSize(width, height);
    return item;
}

// The image path is the look by which stacks are matched, so two stacks merge only when built with
// the same one.
std::shared_ptr<Arrow> arrows(int count, const char* image = "arrows/arrow.png") {
    auto stack = std::make_shared<Arrow>();
    stack->setSize(1, 1);
    stack->setArrow(true);
    stack->setLargeImagePath(std::string(image));
    stack->setItemCount(count);
    return stack;
}

// Made from the "Gold Coin" row of the item lists, so it can only be called while that row has its
// usual name.
std::shared_ptr<Coin> goldPile(int count) {
    auto pile = std::dynamic_pointer_cast<Coin>(Item::createItem("Gold Coin"));
    pile->setItemCount(count);
    return pile;
}

// The counts of the gold piles in list order.
std::vector<int> goldPiles(const ItemArray& grid) {
    std::vector<int> counts;
    for (int i = 0; i < grid.getItemCount(); ++i) {
        // Silver is a Coin too, so the cast alone is not enough to pick out gold.
        if (auto coin = std::dynamic_pointer_cast<Coin>(grid.getItem(i));
            coin && coin->isGoldCoin()) {
            counts.push_back(coin->getItemCount());
        }
    }
    return counts;
}

// A grid with `free` free cells: 1 x 1 tools fill the rest of a 7 x 1 row.
ItemArray rowWithFreeCells(int free) {
    // Expects `free` between 0 and 7. The tools are placed by first fit, which leaves the free
    // cells at the right end of the row.
    ItemArray grid(7, 1);
    for (int i = 0; i < 7 - free; ++i) {
        grid.addItem(piece(1, 1));
    }
    return grid;
}

class ItemArrayStock : public GameTest {};

TEST_F(ItemArrayStock, SetItemPlacesOnlyOnAFreeBlockAndHandsARefusedItemBack) {
    ItemArray grid(3, 3);
    auto first = piece(2, 2);
    EXPECT_EQ(grid.setItem(first, 1, 1), nullptr);
    EXPECT_EQ(grid.getItem(2, 2), first);
    // The first piece covers (1,1) to (2,2). The four refusals are, in order, a taken cell, a
    // block past the right edge (2 + 2 > 3), a block past the bottom edge, and a cell left of the
    // grid.
    const struct {
        int w, h, x, y;
    } refused[] = {{1, 1, 2, 2}, {2, 1, 2, 0}, {1, 2, 0, 2}, {1, 1, -1, 0}};
    for (const auto& c : refused) {
        auto item = piece(c.w, c.h);
        EXPECT_EQ(grid.setItem(item, c.x, c.y), item) << c.x << "," << c.y;
    }
    EXPECT_EQ(grid.getItemCount(), 1);
    auto last = piece(1, 3);
    EXPECT_EQ(grid.setItem(last, 0, 0), nullptr);
    EXPECT_EQ(grid.getItem(1), last);
    // A null item also gives null back, so a null result means "nothing was refused", not "an item
    // was placed".
    EXPECT_EQ(grid.setItem(nullptr, 0, 0), nullptr);
    // The 2 x 2 and the 1 x 3 piece use 4 + 3 = 7 of the 9 cells; the refused pieces count for
    // nothing.
    EXPECT_EQ(grid.getUsedSpace(), 7);
    EXPECT_EQ(grid.getMaxSpace(), 9);

    ItemArray window(12, 3, true);
    auto shown = piece(1, 1);
    shown->setLocation(4, 4);
    EXPECT_EQ(window.setItem(shown, 5, 1), nullptr);
    EXPECT_EQ(shown->getX(), 4) << "a window places by the temporary cell";
    EXPECT_EQ(shown->getTempX(), 5);
}

TEST_F(ItemArrayStock, AHugeGridFromADamagedSaveIsSearchedWithoutWalkingEveryCell) {
    // The crown covers rows 0 to 99998 at full width, which leaves just the last row. Searches
    // from the top and from the bottom therefore meet at (0, 99999), and a piece two rows high
    // finds no place unless the crown is ignored.
    ItemArray huge(XMLTree::create(R"(<itemarray width="100000" height="100000">)"
                                   R"(<tool name="Crown" x="0" y="0" width="100000")"
                                   R"( height="99999"/></itemarray>)")
                       ->getRoot());
    ASSERT_EQ(huge.getItemCount(), 1);
    const auto one = piece(1, 1);
    EXPECT_EQ(huge.getVacantLocation(one), Location(0, 99999));
    EXPECT_EQ(huge.getVacantBottomLocation(one), Location(0, 99999));
    EXPECT_FALSE(huge.getVacantLocation(piece(1, 2)));
    EXPECT_EQ(huge.getVacantLocationIgnoringItem(piece(3, 2), huge.getItem(0)), Location(0, 0));
}

TEST_F(ItemArrayStock, SelectionFollowsTheObjectAndFallsBackToZero) {
    ItemArray grid;
    auto a = piece(1, 1);
    auto b = piece(1, 1);
    auto c = piece(1, 1);
    for (const auto& item : {a, b, c}) {
        ASSERT_TRUE(grid.addItem(item));
    }
    grid.setItemIndex(c);
    EXPECT_EQ(grid.getItemIndex(), 2);
    grid.setItemIndex(piece(1, 1));
    EXPECT_EQ(grid.getItemIndex(), 2) << "an unlisted item leaves the selection";
    // Removing the selected last item pulls the index back from 2 to 1, the end of the shorter
    // list.
    EXPECT_TRUE(grid.removeItem(c));
    EXPECT_EQ(grid.getItemIndex(), 1);
    // Past the end of the two items left, so the index becomes 0 instead of being cut to the last
    // one.
    grid.setItemIndex(5);
    EXPECT_EQ(grid.getItemIndex(), 0);
    grid.setItemIndex(1);
    grid.removeAllItems();
    // After emptying, the index may point at no item; it has to be read together with the item
    // count.
    EXPECT_EQ(grid.getItemIndex(), 1) << "emptying leaves the selection";
}

TEST_F(ItemArrayStock, ACopyListsNewItemsAtTheSameCells) {
    ItemArray shop(12, 3, true);
    auto dagger = Item::createItem("Dagger", true);
    // This is the stored cell. The grid places by temporary cells, so adding the dagger gives it
    // the temporary cell (0,0) and leaves (3,1) alone; the copy must carry over both.
    dagger->setLocation(3, 1);
    ASSERT_TRUE(shop.addItem(dagger));
    ASSERT_TRUE(shop.addItem(arrows(7)));
    shop.setItemIndex(1);

    ItemArray copy(shop);
    EXPECT_EQ(copy.getWidth(), 12);
    EXPECT_EQ(copy.getHeight(), 3);
    EXPECT_TRUE(copy.useTempLocation());
    // The selection is not copied: the source has index 1, the copy starts at 0.
    EXPECT_EQ(copy.getItemIndex(), 0);
    ASSERT_EQ(copy.getItemCount(), 2);
    auto copied = copy.getItem(0);
    EXPECT_NE(copied, dagger);
    EXPECT_NE(copied->getID(), dagger->getID());
    EXPECT_EQ(copied->getX(), 3);
    EXPECT_EQ(copied->getTempX(), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<Arrow>(copy.getItem(1))->getItemCount(), 7);
    copied->setLocation(6, 2);
    EXPECT_EQ(dagger->getX(), 3) << "the source item is untouched";
}

TEST_F(ItemArrayStock, TheElementWrittenAgainAfterReadingIsTheSame) {
    ItemArray pack;
    ASSERT_TRUE(pack.addItem(Item::createItem("Dagger", true)));
    ASSERT_TRUE(pack.addItem(goldPile(33)));
    ASSERT_TRUE(pack.addItem(Item::createItem("Buckler", true)));
    ItemArray read(XMLTree::create(pack.toString())->getRoot());
    // A second round of writing and reading shows that nothing drifts when a grid is saved over
    // and over.
    ItemArray again(XMLTree::create(read.toString())->getRoot());
    // Only the ids are new on each reading.
    auto withoutIds = [](const ItemArray& grid) {
        auto tree = grid.toXMLTree();
        for (const auto& child : tree->getRoot()->children()) {
            child->setAttribute("id", "");
        }
        return tree->toString();
    };
    EXPECT_EQ(withoutIds(read), withoutIds(pack));
    EXPECT_EQ(withoutIds(again), withoutIds(pack));
    EXPECT_EQ(read.getCombinedGoldCoins(), 33);
}

TEST_F(ItemArrayStock, DamagedChildrenAreSkippedWithALineAndTheRestLoad) {
    ItemArray grid(XMLTree::create(R"(<itemarray width="7" height="7"><unknown/>)"
                                   R"(<tool name="Crown" x="q" width="-4"/><garbage a="1"/>)"
                                   R"(<food name="Food Ration" x="2" y="3"/></itemarray>)")
                       ->getRoot());
    // The tool with an unreadable x and a negative width is still listed, at index 0. Only the two
    // children of unknown kind are skipped, with one log line for each.
    ASSERT_EQ(grid.getItemCount(), 2);
    EXPECT_EQ(grid.getItem(1)->getX(), 2);
    EXPECT_EQ(logLines("skipped the child").size(), 2U);
}

TEST_F(ItemArrayStock, StackingFillsEveryPileOfTheSameLookInListOrder) {
    struct Case {
        const char* what;
        std::vector<int> piles;
        const char* pileImage;
        int offered;
        bool whole;
        std::vector<int> after;
        int left;
    };
    // An arrow pile holds at most 12. Offering 5 to a pile of 10 moves 2 and leaves 3; a next pile
    // of 4 takes those 3 and becomes 7.
    const Case cases[] = {
        {"5 onto 10 fills it and keeps 3", {10}, "arrows/arrow.png", 5, false, {12}, 3},
        {"then a pile of 4 takes the rest", {10, 4}, "arrows/arrow.png", 5, true, {12, 7}, 0},
        {"a full pile is passed over", {12, 2}, "arrows/arrow.png", 5, true, {12, 7}, 0},
        {"another look never merges", {3}, "arrows/black-arrow.png", 5, false, {3}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemArray grid;
        std::vector<std::shared_ptr<Arrow>> piles;
        for (int count : c.piles) {
            piles.push_back(arrows(count, c.pileImage));
            ASSERT_TRUE(grid.addItem(piles.back()));
        }
        auto offered = arrows(c.offered);
        // False does not mean that nothing happened: in the first case 2 arrows have moved and the
        // offered stack is down to 3. Callers have to go on with what is left in it.
        EXPECT_EQ(grid.stackItem(offered), c.whole);
        for (std::size_t i = 0; i < piles.size(); ++i) {
            EXPECT_EQ(piles[i]->getItemCount(), c.after[i]);
        }
        EXPECT_EQ(offered->getItemCount(), c.left);
        // Stacking only tops up listed piles; the offered stack itself is not entered in the grid,
        // even when some of it is left.
        EXPECT_EQ(grid.getItemCount(), static_cast<int>(c.piles.size()));
    }

    ItemArray coins;
    // 50 is the most a gold pile holds, so the 20 offered below stay whole.
    auto full = goldPile(50);
    ASSERT_TRUE(coins.addItem(full));
    auto twenty = goldPile(20);
    EXPECT_FALSE(coins.stackItem(twenty));
    EXPECT_EQ(twenty->getItemCount(), 20);
    EXPECT_FALSE(coins.stackItem(piece(1, 1))) << "no stack";
    auto blind = arrows(3);
    blind->setLargeImagePath(std::nullopt);
    EXPECT_FALSE(coins.stackItem(blind));
    EXPECT_FALSE(coins.stackItem(nullptr));
}

TEST_F(ItemArrayStock, GoldIsPaidInAsPilesOfFiftyAndARemainder) {
    struct Case {
        const char* what;
        int freeCells;
        int startPile;
        int amount;
        bool added;
        std::vector<int> piles;
    };
    // 120 coins make one pile of 20 and two of 50, with the remainder placed first. Onto a pile of
    // 40, 10 of the 20 fill it to 50 and the other 10 open a new pile. Payment is all or nothing:
    // with 2 free cells no part of the 120 goes in. The largest int would need more than 42
    // million piles.
    const Case cases[] = {
        {"120 into 3 free cells", 3, 0, 120, true, {20, 50, 50}},
        {"120 into 2 free cells", 2, 0, 120, false, {}},
        {"120 onto a pile of 40", 3, 40, 120, true, {50, 10, 50, 50}},
        {"30 onto 10 without a free cell", 0, 10, 30, false, {10}},
        {"100 needs exactly 2 cells", 2, 0, 100, true, {50, 50}},
        {"0 adds nothing", 5, 0, 0, false, {}},
        {"a negative amount adds nothing", 5, 0, -20, false, {}},
        {"the largest amount never fits", 7, 0, 2147483647, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting pile takes a cell of its own, so one more is left open for it; `freeCells`
        // then counts what is free once that pile is in.
        ItemArray grid = rowWithFreeCells(c.freeCells + (c.startPile > 0 ? 1 : 0));
        if (c.startPile > 0) {
            ASSERT_TRUE(grid.addItem(goldPile(c.startPile)));
        }
        const int before = grid.getItemCount();
        EXPECT_EQ(grid.addGoldCoins(c.amount), c.added);
        EXPECT_EQ(goldPiles(grid), c.piles);
        if (!c.added) {
            EXPECT_EQ(grid.getItemCount(), before);
        }
    }
}

TEST_F(ItemArrayStock, GoldThatFindsNoPlaceIsNotReportedAsAdded) {
    // A full row of two cells that also lists a piece of negative height, as a damaged save
    // may: the count of free cells says one is free, yet no pile can be placed.
    auto hiddenTaken = [] {
        ItemArray grid(2, 1);
        EXPECT_TRUE(grid.addItem(piece(1, 1)));
        EXPECT_TRUE(grid.addItem(piece(1, 1)));
        // Its area is 1 x -1 = -1, so the used space comes to 1 + 1 - 1 = 1 of 2 cells and one
        // seems free. With a negative height it covers no taken cell, which is why it can be added
        // at (0,0).
        auto odd = piece(1, -1);
        odd->setLocation(0, 0);
        EXPECT_TRUE(grid.addItem(odd, false));
        return grid;
    };
    struct Case {
        const char* what;
        bool rowMissing;
        int amount;
    };
    const Case cases[] = {
        {"1 coin without a gold row in the item list", true, 1},
        {"49 coins without a gold row", true, 49},
        {"50 coins without a gold row", true, 50},
        {"120 coins without a gold row", true, 120},
        {"1 coin with no cell to place it in", false, 1},
        {"49 coins with no cell to place them in", false, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemArray grid = c.rowMissing ? rowWithFreeCells(5) : hiddenTaken();
        if (!c.rowMissing) {
            ASSERT_GT(grid.getMaxSpace() - grid.getUsedSpace(), 0) << "counted as free";
        }
        // Looks through the item lists for the first row named "Gold Coin"; renaming that row
        // later keeps new gold piles from being made.
        XMLNode::Ptr row;
        for (const auto& list : Item::getItemLists()) {
            if (!row && list->getData() && list->getData()->getRoot()) {
                row = list->getData()->getRoot()->findChildByAttribute("name", "Gold Coin");
            }
        }
        ASSERT_TRUE(row);
        if (c.rowMissing) {
            row->setAttribute("name", std::string("Gold Coin (mislaid)"));
        }
        const int before = grid.getItemCount();
        // Both ways of failing come after the count of free cells has passed, so the answer has to
        // depend on whether a pile was really placed.
        EXPECT_FALSE(grid.addGoldCoins(c.amount));
        EXPECT_EQ(grid.getItemCount(), before);
        EXPECT_EQ(grid.getCombinedGoldCoins(), 0);
        // The item lists outlast the grid of one case. Without the old name the next case would
        // not find the row.
        row->setAttribute("name", std::string("Gold Coin"));
    }
}

TEST_F(ItemArrayStock, GoldInAGridOfAnySizeIsJudgedWithoutAWalkOverItsCells) {
    // A damaged save may give a grid of billions of rows; one tall piece fills its first column.
    ItemArray grid(3, 2000000000);
    auto tall = piece(1, 2000000000);
    tall->setLocation(0, 0);
    ASSERT_TRUE(grid.addItem(tall, false));
    EXPECT_TRUE(grid.addGoldCoins(120));
    EXPECT_EQ(grid.getCombinedGoldCoins(), 120);
    // Filled to the last cell of its other two columns as well, it takes no more.
    ItemArray full(3, 2000000000);
    for (int x = 0; x < 3; ++x) {
        auto column = piece(1, 2000000000);
        column->setLocation(x, 0);
        ASSERT_TRUE(full.addItem(column, false));
    }
    // The three columns leave no cell open, so even a single coin is refused.
    EXPECT_FALSE(full.addGoldCoins(1));
}

TEST_F(ItemArrayStock, GoldIsPaidOutFromTheLastPilesFirst) {
    struct Case {
        int amount;
        bool taken;
        std::vector<int> piles;
    };
    // The grid holds gold piles of 50 and 30, together 80. For 70 the last pile goes first, then
    // 40 of the 50, which leaves 10. 81 is more than there is, so both piles stay untouched.
    // Paying 0 succeeds; a negative amount is refused.
    const Case cases[] = {
        {70, true, {10}},    {80, true, {}},        {81, false, {50, 30}},
        {0, true, {50, 30}}, {-5, false, {50, 30}}, {30, true, {50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        ItemArray grid;
        ASSERT_TRUE(grid.addItem(goldPile(50)));
        // Listed between the two gold piles and without the gold mark, so taking gold from the end
        // has to step over it.
        auto silver = std::make_shared<Coin>();
        silver->setSize(1, 1);
        silver->setItemCount(40);
        ASSERT_TRUE(grid.addItem(silver));
        ASSERT_TRUE(grid.addItem(goldPile(30)));
        EXPECT_EQ(grid.removeGoldCoins(c.amount), c.taken);
        EXPECT_EQ(goldPiles(grid), c.piles);
        EXPECT_EQ(silver->getItemCount(), 40) << "other coins are never spent";
        EXPECT_TRUE(grid.contains(silver));
    }
}

class ItemArrayQueries : public GameTest {};

// Sets exactly one of the small and large marks, which is why a grid of these weapons holds no
// medium one.
std::shared_ptr<Weapon> weapon(bool melee, bool large) {
    auto w = std::make_shared<Weapon>();
    w->setSize(1, 1);
    w->setMelee(melee);
    w->setSmall(!large);
    w->setLarge(large);
    return w;
}

TEST_F(ItemArrayQueries, TheFirstPassingItemInListOrderIsFound) {
    ItemArray grid;
    EXPECT_FALSE(grid.containsMeleeWeapons());
    EXPECT_FALSE(grid.getRandomItem());
    EXPECT_FALSE(grid.getFirstRing(false));
    EXPECT_FALSE(grid.containsHungerRegenFood());

    auto small = weapon(true, false);
    auto large = weapon(true, true);
    auto hunger = std::make_shared<Ring>();
    hunger->setSize(1, 1);
    hunger->setEffect(Rings::HUNGER);
    auto accuracy = std::make_shared<Ring>();
    accuracy->setSize(1, 1);
    accuracy->setEffect(Rings::ACCURACY);
    auto water = std::make_shared<Food>();
    water->setSize(1, 1);
    water->setThirstRegen(2);
    for (const std::shared_ptr<Item>& item :
         {std::shared_ptr<Item>(small), std::shared_ptr<Item>(large), std::shared_ptr<Item>(hunger),
          std::shared_ptr<Item>(accuracy), std::shared_ptr<Item>(water)}) {
        ASSERT_TRUE(grid.addItem(item));
    }
    EXPECT_EQ(grid.getFirstMeleeWeapon(), small);
    EXPECT_EQ(grid.getFirstLargeMeleeWeapon(), large);
    EXPECT_FALSE(grid.containsMediumMeleeWeapons());
    // With true the hunger ring is passed over although it is listed first; with false it is the
    // one found.
    EXPECT_EQ(grid.getFirstRing(true), accuracy);
    EXPECT_EQ(grid.getFirstRing(false), hunger);
    EXPECT_TRUE(grid.containsThirstRegenFood());
    EXPECT_FALSE(grid.containsHungerRegenFood());
    EXPECT_EQ(grid.getFirstItemByType(water->getType()), water);
    // The copy has the same values, but the grid looks for the very object.
    EXPECT_FALSE(grid.contains(std::shared_ptr<Item>(std::make_shared<Food>(*water))))
        << "an equal copy is not the listed object";
    EXPECT_TRUE(grid.contains(std::shared_ptr<Item>(water)));
}

TEST_F(ItemArrayQueries, ARangedWeaponCountsOnlyWithItsMissilesInTheGrid) {
    ItemArray grid;
    auto bow = std::make_shared<Weapon>();
    bow->setSize(1, 1);
    bow->setRanged(true);
    bow->setAttribute(Weapon::USES_ARROWS, true);
    auto bolts = arrows(5);
    // The helper marks its stack as arrows, so that mark must be cleared; otherwise the bow would
    // already have its missiles.
    bolts->setArrow(false);
    bolts->setBolt(true);
    ASSERT_TRUE(grid.addItem(bow));
    ASSERT_TRUE(grid.addItem(bolts));
    EXPECT_FALSE(grid.containsRangedWeapons());
    EXPECT_FALSE(grid.getFirstRangedWeapon());
    EXPECT_EQ(grid.getFirstBolts(), bolts);
    ASSERT_TRUE(grid.addItem(arrows(3)));
    // Nothing about the bow has changed: adding arrows to the same grid is enough to make it
    // count.
    EXPECT_EQ(grid.getFirstRangedWeapon(), bow);
}

TEST_F(ItemArrayQueries, NamesMatchAnywhereAndCaseSensitively) {
    ItemArray grid;
    auto gem = piece(1, 1);
    gem->setName(std::string("Soul Gem of Envy"));
    ASSERT_TRUE(grid.addItem(gem));
    EXPECT_TRUE(grid.contains(std::string("Soul Gem")));
    EXPECT_FALSE(grid.contains(std::string("soul gem")));
    EXPECT_EQ(grid.getFirstItem("Envy"), gem);
    EXPECT_FALSE(grid.getRandomItem("Crown"));
}

TEST_F(ItemArrayQueries, ARandomPickIsUniformOverThePassingItems) {
    ItemArray grid;
    std::vector<std::shared_ptr<Weapon>> thrown;
    for (int i = 0; i < 3; ++i) {
        // Thrown and melee weapons alternate, so the position among the passing items differs from
        // the position in the grid.
        thrown.push_back(weapon(false, false));
        thrown.back()->setThrown(true);
        ASSERT_TRUE(grid.addItem(weapon(true, false)));
        ASSERT_TRUE(grid.addItem(thrown.back()));
    }
    // Three weapons pass, so the draws give 0 x 3 = 0, 0.34 x 3 = 1.02 and 0.99 x 3 = 2.97, that
    // is indexes 0, 1 and 2. Drawn over all six items, 0.34 would point at index 2, a melee
    // weapon.
    ScriptedRandom script{0.0, 0.34, 0.99};
    EXPECT_EQ(grid.getRandomThrownWeapon(), thrown[0]);
    EXPECT_EQ(grid.getRandomThrownWeapon(), thrown[1]);
    EXPECT_EQ(grid.getRandomThrownWeapon(), thrown[2]);
}

} // namespace
} // namespace quarn
