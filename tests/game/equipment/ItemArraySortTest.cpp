/*
 * Checks how a grid repacks its items and how it searches for a free place from the top or from
 * the bottom row. Named pieces are added in a known order, the grid is sorted, and its list is
 * flattened into names and cells to compare with the expected layout. Taller or wider pieces are
 * placed before the small ones, so both the cells and the list order may change. The last test
 * uses grids far too large to visit cell by cell.
 */
#include "equipment/ItemArray.h"
#include "equipment/Tool.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quarn {
namespace {

using test::GameTest;

std::shared_ptr<Item> piece(int width, int height, const std::string& name) {
    auto item = std::make_shared<Tool>();
    item->setSize(width, height);
    item->setName(name);
    return item;
}

struct Placed {
    std::string name;
    int x;
    int y;
    bool operator==(const Placed&) const = default;
};

// Keeps the grid's list order, so comparing two layouts checks the order after sorting as well as
// the cells. Cells are asked of the grid, not of the item.
std::vector<Placed> layout(const ItemArray& grid) {
    std::vector<Placed> placed;
    for (int i = 0; i < grid.getItemCount(); ++i) {
        const auto item = grid.getItem(i);
        placed.push_back(
            {item->getStoredName().value_or(""), grid.getItemX(item), grid.getItemY(item)});
    }
    return placed;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Placed; a failed comparison then prints entries such as b@(0,2).
void PrintTo(const Placed& p, std::ostream* out) {
    *out << p.name << "@(" << p.x << "," << p.y << ")";
}

class ItemArraySort : public GameTest {};

TEST_F(ItemArraySort, ItemsArePackedClassByClassFromTheTopLeft) {
    struct Case {
        const char* what;
        int width;
        int height;
        bool vertical;
        std::vector<std::pair<int, int>> sizes; // named a, b, c, ... in list order
        std::vector<Placed> expected;
    };
    // In the first case the 2 x 2 piece takes rows 0 and 1, so the small ones go to row 2. In the
    // third, seven pieces of width 2 fill the 14 cells of the bottom row and the eighth starts row
    // 1. The 3 x 1 piece belongs to no size class, so the 1 x 1 listed after it is placed first.
    const Case cases[] = {
        {"a shop with a two-wide item fills the bottom row with the small ones",
         12,
         3,
         false,
         {{1, 1}, {2, 2}, {1, 1}},
         {{"b", 0, 0}, {"a", 0, 2}, {"c", 1, 2}}},
        {"without a two-wide item they go to the top row",
         12,
         3,
         false,
         {{1, 1}, {1, 2}, {1, 1}},
         {{"b", 0, 0}, {"a", 1, 0}, {"c", 2, 0}}},
        {"two-by-one items along the bottom row, then the middle",
         14,
         3,
         false,
         {{2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}},
         {{"a", 0, 2},
          {"b", 2, 2},
          {"c", 4, 2},
          {"d", 6, 2},
          {"e", 8, 2},
          {"f", 10, 2},
          {"g", 12, 2},
          {"h", 0, 1}}},
        {"row order: tall before wide", 7, 7, false, {{1, 1}, {2, 3}}, {{"b", 0, 0}, {"a", 2, 0}}},
        {"column order in the backpack", 7, 7, true, {{1, 1}, {2, 3}}, {{"b", 0, 0}, {"a", 0, 3}}},
        {"an item of no size class keeps its place in a last pass",
         12,
         3,
         false,
         {{3, 1}, {1, 1}},
         {{"b", 0, 0}, {"a", 1, 0}}},
        {"an empty grid stays empty", 12, 3, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keyConfig->setVerticalSort(c.vertical);
        ItemArray grid(c.width, c.height);
        char name = 'a';
        for (const auto& [w, h] : c.sizes) {
            ASSERT_TRUE(grid.addItem(piece(w, h, std::string(1, name++))));
        }
        EXPECT_TRUE(grid.sortItems());
        EXPECT_EQ(layout(grid), c.expected);
        // Sorting what is sorted changes nothing.
        EXPECT_TRUE(grid.sortItems());
        EXPECT_EQ(layout(grid), c.expected);
    }
}

TEST_F(ItemArraySort, ItemsThatNoLongerFitAreHandedBack) {
    std::vector<std::shared_ptr<Item>> misfits;
    ItemArray tight(1, 2);
    auto first = piece(1, 1, "first");
    auto second = piece(1, 1, "second");
    ASSERT_TRUE(tight.addItem(first));
    ASSERT_TRUE(tight.addItem(second));
    // Growing a piece after it was placed is what makes the sort fail: the grid has one column of
    // two cells, and this piece now needs both.
    second->setSize(1, 2);
    EXPECT_FALSE(tight.sortItems(&misfits));
    ASSERT_EQ(misfits.size(), 1u);
    EXPECT_EQ(misfits[0], first) << "the taller class went first and took the column";
    EXPECT_EQ(tight.getItemCount(), 1);
    EXPECT_EQ(tight.getItem(0), second);

    misfits.clear();
    ItemArray lost(1, 1);
    auto grown = piece(1, 1, "grown");
    ASSERT_TRUE(lost.addItem(grown));
    // Now taller than the whole grid, so no order of packing could place it. The sort answers
    // false, but the piece is neither dropped nor moved off row 0.
    grown->setSize(1, 2);
    EXPECT_FALSE(lost.sortItems());
    ASSERT_EQ(lost.getItemCount(), 1) << "without a misfit list it stays in the grid";
    EXPECT_EQ(lost.getItem(0), grown);
    EXPECT_EQ(grown->getY(), 0);
}

// The row found is the grid's height less the piece's height: 3 - 1 = 2 and 3 - 2 = 1. A piece of
// height 4 finds nothing. With column order in the 7 x 7 grid the search still begins in the
// lowest row.
TEST_F(ItemArraySort, TheBottomSearchStartsInTheLowestRow) {
    ItemArray shop(12, 3);
    EXPECT_EQ(shop.getVacantBottomLocation(piece(1, 1, "a")), Location(0, 2));
    EXPECT_EQ(shop.getVacantBottomLocation(piece(2, 2, "b")), Location(0, 1));
    EXPECT_FALSE(shop.getVacantBottomLocation(piece(1, 4, "c")));
    EXPECT_FALSE(shop.getVacantBottomLocation(nullptr));
    keyConfig->setVerticalSort(true);
    ItemArray backpack(7, 7);
    EXPECT_EQ(backpack.getVacantBottomLocation(piece(1, 1, "d")), Location(0, 6));
}

TEST_F(ItemArraySort, SearchesSkipWholeItemsAndRowsNotCells) {
    // A damaged save may give a grid and items of any size; searching them cell by cell or row
    // by row would not end. The skips must still find the first free place of each search.
    ItemArray banded(4, 10);
    // The pieces cover column 0 in rows 0 to 2, column 2 in rows 1 to 5 and column 3 in rows 8 and
    // 9. Only rows 6 and 7 are free across the full width, so a 4 x 1 piece lands on 6 from the
    // top and on 7 from the bottom, and a 4 x 2 piece on 6 both ways.
    ASSERT_TRUE(banded.setItem(piece(1, 3, "a"), 0, 0) == nullptr);
    ASSERT_TRUE(banded.setItem(piece(1, 5, "b"), 2, 1) == nullptr);
    ASSERT_TRUE(banded.setItem(piece(1, 2, "c"), 3, 8) == nullptr);
    EXPECT_EQ(banded.getVacantLocation(piece(4, 1, "row")), Location(0, 6));
    EXPECT_EQ(banded.getVacantBottomLocation(piece(4, 1, "row")), Location(0, 7));
    EXPECT_EQ(banded.getVacantLocation(piece(4, 2, "rows")), Location(0, 6));
    EXPECT_EQ(banded.getVacantBottomLocation(piece(4, 2, "rows")), Location(0, 6));
    EXPECT_EQ(banded.getVacantLocation(piece(2, 2, "pair")), Location(0, 3));
    EXPECT_FALSE(banded.getVacantLocation(piece(4, 5, "block")));
    EXPECT_FALSE(banded.getVacantBottomLocation(piece(4, 5, "block")));

    constexpr int TALL = 2000000000;
    ItemArray column(3, TALL);
    // With column 0 filled from top to bottom, a piece of width 3 fails in two billion rows, while
    // a piece of width 2 fits at column 1 in the first and in the last row.
    ASSERT_TRUE(column.setItem(piece(1, TALL, "pole"), 0, 0) == nullptr);
    EXPECT_FALSE(column.getVacantLocation(piece(3, 1, "plank")));
    EXPECT_FALSE(column.getVacantBottomLocation(piece(3, 1, "plank")));
    EXPECT_EQ(column.getVacantLocation(piece(2, 1, "box")), Location(1, 0));
    EXPECT_EQ(column.getVacantBottomLocation(piece(2, 1, "box")), Location(1, TALL - 1));
    EXPECT_FALSE(column.isVacantLocation(0, TALL / 2, 1, 1));

    constexpr int WIDE = 100000;
    // The area is ten billion cells, more than a 32-bit int can hold, so neither the searches nor
    // the sort may rely on such a count.
    ItemArray field(WIDE, WIDE);
    auto slab = piece(WIDE, WIDE, "slab");
    EXPECT_EQ(field.getVacantLocation(slab), Location(0, 0));
    ASSERT_TRUE(field.addItem(slab));
    EXPECT_FALSE(field.isVacantLocation(0, 0, WIDE, WIDE));
    EXPECT_FALSE(field.getVacantLocation(piece(1, 1, "grain")));
    EXPECT_TRUE(field.sortItems());
    EXPECT_EQ(field.getItem(0, 0), slab);
}

} // namespace
} // namespace quarn
