/*
 * Checks the rules by which a grid gives cells to items: first fit row by row or column by column,
 * placing at the stored cell, and what counts as vacant. Most rules sit in a table of small
 * checks, each run on a fresh 7 x 7 grid after the sort direction has been set. Separate tests
 * cover temporary cells, searches that ignore one item, removal, and operations over the whole
 * list. A grid places by either the stored or the temporary cell of an item, and adding an item
 * writes to the item itself, so the tests look at both sides.
 */
#include "equipment/ItemArray.h"
#include "equipment/Coin.h"
#include "equipment/Shield.h"
#include "equipment/Tool.h"
#include "equipment/Weapon.h"
#include "support/game/GameTest.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

using test::GameTest;

std::shared_ptr<Item> piece(int width, int height) {
    auto item = std::make_shared<Tool>();
    item->setSize(width, height);
    return item;
}

// Sets the stored cell, which counts when the item is added with `false`; without that argument
// the grid looks for a cell itself.
std::shared_ptr<Item> pieceAt(int width, int height, int x, int y) {
    auto item = piece(width, height);
    item->setLocation(x, y);
    return item;
}

class ItemArrayPlacement : public GameTest {};

TEST_F(ItemArrayPlacement, FirstFitScanOrderAndVacancy) {
    struct Case {
        const char* what;
        bool verticalSort;
        std::function<void(ItemArray&)> check;
    };
    const Case cases[] = {
        {"row by row the second 2x3 goes beside the first", false,
         [](ItemArray& grid) {
             ASSERT_TRUE(grid.addItem(piece(2, 3)));
             auto second = piece(2, 3);
             ASSERT_TRUE(grid.addItem(second));
             EXPECT_EQ(second->getX(), 2);
             EXPECT_EQ(second->getY(), 0);
         }},
        {"column by column it goes below", true,
         [](ItemArray& grid) {
             ASSERT_TRUE(grid.addItem(piece(2, 3)));
             auto second = piece(2, 3);
             ASSERT_TRUE(grid.addItem(second));
             EXPECT_EQ(second->getX(), 0);
             EXPECT_EQ(second->getY(), 3);
         }},
        {"a 2x2 passes a 1x1 at the corner", false,
         [](ItemArray& grid) {
             ASSERT_TRUE(grid.addItem(piece(1, 1)));
             auto big = piece(2, 2);
             ASSERT_TRUE(grid.addItem(big));
             EXPECT_EQ(big->getX(), 1);
             EXPECT_EQ(big->getY(), 0);
         }},
        {"vacancy at the grid's edge", false,
         [](ItemArray& grid) {
             // Two columns from x = 6 would end at 8, past the width of 7.
             EXPECT_FALSE(grid.isVacantLocation(6, 6, 2, 1));
             EXPECT_TRUE(grid.isVacantLocation(6, 6, 1, 1));
             EXPECT_FALSE(grid.isVacantLocation(-1, 0, 1, 1));
             // A block of size 0 x 0 covers no cell, so it counts as vacant anywhere inside the
             // grid.
             EXPECT_TRUE(grid.isVacantLocation(3, 3, 0, 0));
             ASSERT_TRUE(grid.addItem(pieceAt(1, 1, 6, 6), false));
             EXPECT_FALSE(grid.isVacantLocation(6, 6, 1, 1));
             EXPECT_FALSE(grid.isVacantLocation(5, 5, 2, 2));
         }},
        {"covering item and its index", false,
         [](ItemArray& grid) {
             auto tall = piece(2, 3);
             ASSERT_TRUE(grid.addItem(tall));
             // The 2 x 3 piece covers columns 0 and 1 in rows 0 to 2, so (1,2) is its last cell,
             // while (2,0) and (1,3) lie just outside.
             EXPECT_EQ(grid.getItem(1, 2), tall);
             EXPECT_EQ(grid.getItemIndex(1, 2), 0);
             EXPECT_FALSE(grid.getItem(2, 0));
             EXPECT_EQ(grid.getItemIndex(2, 0), -1);
             EXPECT_EQ(grid.getItemIndex(1, 3), -1);
         }},
        {"stored position must be free and inside", false,
         [](ItemArray& grid) {
             EXPECT_FALSE(grid.addItem(nullptr));
             auto outside = piece(1, 1);
             // The position is read from an element, as a damaged save would bring it in.
             outside->fromXMLNode(XMLTree("<tool x=\"-1\" y=\"0\"/>").getRoot());
             EXPECT_FALSE(grid.addItem(outside, false));
             auto placed = pieceAt(2, 2, 3, 3);
             ASSERT_TRUE(grid.addItem(placed, false));
             // Placing by the stored cell also copies it to the temporary one.
             EXPECT_EQ(placed->getTempX(), 3);
             EXPECT_EQ(placed->getTempY(), 3);
             EXPECT_FALSE(grid.addItem(pieceAt(1, 1, 4, 4), false));
             EXPECT_EQ(grid.getItemCount(), 1);
         }},
        {"damaged sizes and cells neither fit nor overflow", false,
         [](ItemArray& grid) {
             auto broken = piece(1, 1);
             // The unreadable width becomes the lowest int, and taking anything from that value
             // would overflow.
             broken->fromXMLNode(XMLTree("<tool width=\"x\" height=\"-2\"/>").getRoot());
             EXPECT_EQ(broken->getWidth(), -2147483648);
             EXPECT_FALSE(grid.addItem(broken));
             auto far = piece(1, 1);
             // Here x + width goes past the largest int. A wrapped, negative sum would look as if
             // it lay inside the grid, so the edge test must not add the two as plain ints.
             far->fromXMLNode(XMLTree("<tool x=\"2147483647\" width=\"2\"/>").getRoot());
             EXPECT_FALSE(grid.addItem(far, false));
             EXPECT_FALSE(grid.isVacantLocation(2147483647, 0, 2, 1));
             ASSERT_TRUE(grid.addItem(piece(1, 1)));
             EXPECT_FALSE(grid.getItem(2147483647, 0));
         }},
        {"shared natural weapons stay out, their copies may enter", false,
         [](ItemArray& grid) {
             // These calls hand out one shared object for the whole game. Placing it would write a
             // cell into that object, so the grid refuses it and its x stays 0; a fresh fist or a
             // duplicate has its own cell and may enter.
             EXPECT_FALSE(grid.addItem(Weapon::FIST()));
             EXPECT_FALSE(grid.addItem(Weapon::FEROCIOUS_BITE()));
             EXPECT_FALSE(grid.addItem(Shield::FIST()));
             EXPECT_EQ(Weapon::FIST()->getX(), 0);
             EXPECT_TRUE(grid.addItem(Weapon::createFist()));
             EXPECT_TRUE(grid.addItem(Weapon::FEROCIOUS_BITE()->duplicate()));
             EXPECT_EQ(grid.getItemCount(), 2);
         }},
        {"too wide never fits", false,
         [](ItemArray& grid) {
             ItemArray narrow(2, 7);
             EXPECT_FALSE(narrow.getVacantLocation(piece(3, 1)));
             EXPECT_FALSE(narrow.addItem(piece(3, 1)));
             EXPECT_FALSE(grid.getVacantLocation(nullptr));
         }},
        {"full grid refuses and keeps its items", false,
         [](ItemArray& grid) {
             // 49 pieces of one cell fill 7 x 7 exactly, the last one at index 48 in cell (6,6).
             // After emptying, a 7 x 7 piece fits, so no cell stays taken.
             for (int i = 0; i < 49; ++i) {
                 ASSERT_TRUE(grid.addItem(piece(1, 1)));
             }
             EXPECT_FALSE(grid.addItem(piece(1, 1)));
             EXPECT_EQ(grid.getItemCount(), 49);
             EXPECT_EQ(grid.getItem(48)->getX(), 6);
             EXPECT_EQ(grid.getItem(48)->getY(), 6);
             grid.removeAllItems();
             EXPECT_EQ(grid.getItemCount(), 0);
             EXPECT_FALSE(grid.getItem(0));
             EXPECT_TRUE(grid.addItem(piece(7, 7)));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set on every pass, as the setting would otherwise carry over from the case before.
        keyConfig->setVerticalSort(c.verticalSort);
        ItemArray grid;
        EXPECT_EQ(grid.isVerticalSort(), c.verticalSort);
        c.check(grid);
    }
}

TEST_F(ItemArrayPlacement, OnlyTheSevenBySevenBackpackSortsVertically) {
    keyConfig->setVerticalSort(true);
    ItemArray shop(14, 3);
    EXPECT_FALSE(shop.isVerticalSort());
    ASSERT_TRUE(shop.addItem(piece(2, 3)));
    auto second = piece(2, 3);
    ASSERT_TRUE(shop.addItem(second));
    // Row order puts the second piece beside the first at x = 2, although the setting asks for
    // columns; the grid's size decides first.
    EXPECT_EQ(second->getX(), 2);
    EXPECT_TRUE(ItemArray().isVerticalSort());

    // Without a key configuration a grid falls back to row order.
    Singletons::keyConfig.reset();
    EXPECT_FALSE(ItemArray().isVerticalSort());
}

TEST_F(ItemArrayPlacement, TemporaryPositionsLeaveTheStoredOneAlone) {
    ItemArray loot(12, 3, true);
    ASSERT_TRUE(loot.addItem(piece(1, 1)));
    auto found = pieceAt(2, 2, 5, 5);
    ASSERT_TRUE(loot.addItem(found));
    EXPECT_EQ(found->getX(), 5);
    EXPECT_EQ(found->getY(), 5);
    // The 1 x 1 piece holds (0,0), so first fit gives (1,0). That goes into the temporary cell,
    // and the stored (5,5) stays, though it lies outside a grid of height 3.
    EXPECT_EQ(found->getTempX(), 1);
    EXPECT_EQ(found->getTempY(), 0);
    EXPECT_EQ(loot.getItemX(found), 1);
    EXPECT_EQ(loot.getItem(2, 1), found);
    EXPECT_EQ(loot.getItemX(nullptr), -1);

    // The same item in a backpack is placed by its stored cell.
    ItemArray pack;
    ASSERT_TRUE(pack.addItem(found, false));
    EXPECT_EQ(pack.getItem(6, 6), found);
    // Joining the backpack overwrites the temporary cell that the loot grid had set, since an item
    // has just one.
    EXPECT_EQ(found->getTempX(), 5);
}

TEST_F(ItemArrayPlacement, IgnoredItemFreesItsCellsForTheSearch) {
    ItemArray grid(2, 2);
    auto shield = pieceAt(2, 2, 0, 0);
    ASSERT_TRUE(grid.addItem(shield, false));
    auto sword = piece(1, 2);
    EXPECT_FALSE(grid.getVacantLocation(sword));
    // The shield fills the whole 2 x 2 grid, so the sword fits only once the shield's cells count
    // as free. With null as the ignored item the search is the ordinary one.
    EXPECT_EQ(grid.getVacantLocationIgnoringItem(sword, shield), Location(0, 0));
    EXPECT_FALSE(grid.getVacantLocationIgnoringItem(sword, nullptr));
    EXPECT_FALSE(grid.getVacantLocationIgnoringItem(nullptr, shield));
    // An equal item is not the ignored one: only the very object frees its cells.
    auto twin = pieceAt(2, 2, 0, 0);
    EXPECT_FALSE(grid.getVacantLocationIgnoringItem(sword, twin));
    EXPECT_FALSE(grid.getVacantLocationIgnoringItem(piece(3, 1), shield));

    ItemArray mixed(3, 2);
    auto left = pieceAt(1, 2, 0, 0);
    auto right = pieceAt(2, 2, 1, 0);
    ASSERT_TRUE(mixed.addItem(left, false));
    ASSERT_TRUE(mixed.addItem(right, false));
    // Ignoring the right piece frees columns 1 and 2. A piece of width 2 fits there, but one of
    // width 3 would also need column 0, which the left piece still holds.
    EXPECT_EQ(mixed.getVacantLocationIgnoringItem(piece(2, 1), right), Location(1, 0));
    EXPECT_FALSE(mixed.getVacantLocationIgnoringItem(piece(3, 1), right));
    EXPECT_TRUE(mixed.isVacantLocationIgnoringItem(1, 1, 2, 1, right));
    EXPECT_FALSE(mixed.isVacantLocationIgnoringItem(0, 1, 2, 1, right));
}

TEST_F(ItemArrayPlacement, RemovalKeepsTheSelectionInsideTheList) {
    ItemArray grid;
    auto a = piece(1, 1);
    auto b = piece(1, 1);
    auto c = piece(1, 1);
    for (const auto& item : {a, b, c}) {
        ASSERT_TRUE(grid.addItem(item));
    }
    // By index, removal returns the item, or null for an index outside the list; by object, it
    // returns whether the item was listed.
    EXPECT_EQ(grid.removeItem(5), nullptr);
    EXPECT_EQ(grid.removeItem(-1), nullptr);
    EXPECT_EQ(grid.getItemCount(), 3);
    EXPECT_EQ(grid.removeItem(1), b);
    EXPECT_EQ(grid.getItem(1), c);
    // Already taken out by index above, so there is nothing left to remove.
    EXPECT_FALSE(grid.removeItem(b));
    EXPECT_FALSE(grid.removeItem(std::shared_ptr<Item>()));
    EXPECT_TRUE(grid.removeItem(c));
    EXPECT_EQ(grid.getItemIndex(), 0);
    EXPECT_TRUE(grid.removeItem(a));
    EXPECT_EQ(grid.getItemCount(), 0);
    EXPECT_EQ(grid.getItemIndex(), 0);
    // The freed cells take new items again.
    EXPECT_TRUE(grid.addItem(a));
    EXPECT_EQ(grid.getItem(0, 0), a);
}

TEST_F(ItemArrayPlacement, StaticMarksAndGoldCountEveryListedItem) {
    ItemArray grid;
    auto gold = [](int count) {
        auto coins = std::make_shared<Coin>();
        coins->setSize(1, 1);
        // This mark alone makes a coin count as gold; the silver stack below goes without it, so
        // the sum is 25 + 50 = 75 and leaves out its 40.
        coins->setProperty(Coin::GOLD_COIN, true);
        coins->setItemCount(count);
        return coins;
    };
    EXPECT_EQ(grid.getCombinedGoldCoins(), 0);
    auto tool = piece(1, 1);
    auto silver = std::make_shared<Coin>();
    silver->setSize(1, 1);
    silver->setItemCount(40);
    for (const std::shared_ptr<Item>& item :
         {std::shared_ptr<Item>(gold(25)), tool, std::shared_ptr<Item>(silver),
          std::shared_ptr<Item>(gold(50))}) {
        ASSERT_TRUE(grid.addItem(item));
    }
    EXPECT_EQ(grid.getCombinedGoldCoins(), 75);
    grid.setAllItemsStatic();
    for (int i = 0; i < grid.getItemCount(); ++i) {
        EXPECT_TRUE(grid.getItem(i)->isStatic());
    }
}

} // namespace
} // namespace quarn
