/*
 * Exercises a plain grid window for items: how pixels become cells, how key steps cross large
 * items, and what a drag does when it is dropped. Most tests place items in a 12 by 3 window, send
 * mouse events through the shared fixture and then compare the reports in the log with the items'
 * cells. Dragging is enabled from the start, but whether a drop really moves an item is a separate
 * switch that a test sets when it needs it. Pixel figures assume 32 px tiles, which give cells 33
 * px apart.
 */
#include "game/animations/ItemWindowFixture.h"

#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/LootTipAnimation.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "gfx/MouseCursor.h"
#include "gfx/animations/LayerAnimation.h"

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

using E = MouseInterfaceEvent;

class ItemGrid : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        loot = std::make_shared<ItemArrayAnimation>(12, 3, false, "Loot item:");
        loot->setDragEnabled(true);
        loot->addMouseInterfaceListener(&log);
        show(loot);
    }
    // Drags the item from the cell it sits in (pressed 10 px into its top-left cell) to a cell.
    void drag(const std::shared_ptr<Item>& what, int tx, int ty) {
        // The start is read from the item at the time of the call, so a drag also works after an
        // earlier one moved it. Press and release are equally deep in their cells, which puts the
        // picture exactly on the target cell.
        dragTo(cellX(*loot, what->getTempX()), cellY(*loot, what->getTempY()), cellX(*loot, tx),
               cellY(*loot, ty));
    }
    Location at(const std::shared_ptr<Item>& i) const { return {i->getTempX(), i->getTempY()}; }

    std::shared_ptr<ItemArrayAnimation> loot;
    ReportLog log;
};

TEST_F(ItemGrid, WindowSizesFollowTheCellsAndTheTileSize) {
    struct Case {
        int tile, hrzOffset, vrtOffset, cols, rows, width, height;
    };
    // At tile size 32 a column adds 33 px and the frame 33: 12 * 33 + 33 = 429. Heights add 53,
    // and the vertical offset counts in cells: (6 + 7) * 33 + 53 = 482. At 48 the step is 49, with
    // 43 and 73 for the frame.
    const Case cases[] = {
        {32, 0, 0, 12, 3, 429, 152}, {32, 0, 0, 14, 3, 495, 152}, {32, 0, 6, 7, 7, 264, 482},
        {48, 0, 0, 12, 3, 631, 220}, {48, 0, 0, 14, 3, 729, 220}, {48, 0, 6, 7, 7, 386, 710},
    };
    for (const Case& c : cases) {
        // The tile size is global, so it has to be set before the window is built with it.
        ImageDefines::setTileSize(c.tile);
        ItemArrayAnimation w(c.hrzOffset, c.vrtOffset, c.cols, c.rows, false);
        EXPECT_EQ(w.getWidth(), c.width) << c.tile << " " << c.cols;
        EXPECT_EQ(w.getHeight(), c.height) << c.tile << " " << c.cols;
    }
    ImageDefines::setTileSize(48);
    // The same height as the 7 by 7 grid with a vertical offset of 6 in the table: the inventory
    // keeps six cells' height above its grid.
    EXPECT_EQ(InventoryAnimation(7, 7).getHeight(), 710);
}

TEST_F(ItemGrid, DropCellIsTheCentreOfThePicturesTopLeftCell) {
    // The picture's top-left corner relative to the grid origin, for every size of the game.
    struct Case {
        int ix, iy;
        int x, y;
    };
    // The rows agree with (offset + 16) / 33 truncated towards zero. 82 + 16 = 98 gives 2, while
    // 83 + 16 = 99 gives 3. Truncation also explains the left side: -30 + 16 = -14 gives 0, and
    // only -50 + 16 = -34 gives -1.
    const Case cases[] = {
        {0, 0, 0, 0},           {2 * 33 + 5, 33 + 3, 2, 1},
        {2 * 33 + 16, 0, 2, 0}, {2 * 33 + 17, 0, 3, 0}, // the probe crosses into the next cell
        {-16, -16, 0, 0}, // less than a cell left of and above the grid still gives 0
        {-30, -30, 0, 0},       {-50, 5, -1, 0},
    };
    // The item's size is varied to show that it has no influence; only the top-left cell of the
    // picture decides.
    for (int w = 1; w <= 2; ++w) {
        for (int h = 1; h <= 3; ++h) {
            for (const Case& c : cases) {
                EXPECT_EQ(ItemArrayAnimation::getDropCell(c.ix, c.iy, w, h), Location(c.x, c.y))
                    << w << "x" << h << " at " << c.ix << "," << c.iy;
            }
        }
    }
}

TEST_F(ItemGrid, PointerCellsAndCursorStayInsideTheGrid) {
    EXPECT_EQ(loot->getPointerCell(loot->getGridX(), loot->getGridY()), Location(0, 0));
    // The closing grid line belongs to the last cell.
    EXPECT_EQ(loot->getPointerCell(loot->getGridX() + 12 * 33, loot->getGridY() + 3 * 33),
              Location(11, 2));
    // One axis outside is enough to make both -1, although the row alone would be valid.
    EXPECT_EQ(loot->getPointerCell(loot->getGridX() - 1, loot->getGridY()), Location(-1, -1));

    mouse(MouseEvent::MOUSE_MOVED, cellX(*loot, 4), cellY(*loot, 2));
    EXPECT_EQ(Location(loot->getCursorX(), loot->getCursorY()), Location(4, 2));
    mouse(MouseEvent::MOUSE_MOVED, 2, 2); // the frame, outside the grid
    EXPECT_EQ(Location(loot->getCursorX(), loot->getCursorY()), Location(4, 2));
    // Already in the last row, so this step has no effect. The next one shows that the axes are
    // limited separately: the column goes on to 5 while the row stays at 2.
    loot->moveCursor(0, 1);
    loot->moveCursor(1, 1);
    EXPECT_EQ(Location(loot->getCursorX(), loot->getCursorY()), Location(5, 2));
    // The invalid column is dropped and the valid row is still taken.
    loot->setCursorLocation(-3, 1);
    EXPECT_EQ(Location(loot->getCursorX(), loot->getCursorY()), Location(5, 1));
}

// The mail covers columns 1 and 2 and rows 0 to 2. A step has to leave the whole item, otherwise
// the cursor would crawl through its cells, and it looks along all the rows the item covers for a
// neighbour.
TEST_F(ItemGrid, KeyStepsLeaveAnItemFromItsFarEdge) {
    auto armour = item<Armour>("mail", 2, 3);
    auto potion = item<Potion>("potion", 1, 1);
    loot->setItem(armour, 1, 0);
    loot->setItem(potion, 3, 2);
    loot->setCursorLocation(2, 1); // on the armour
    loot->moveCursor(1, 0);        // tries (3,0), (3,1), (3,2): the potion
    EXPECT_EQ(Location(loot->getCursorX(), loot->getCursorY()), Location(3, 2));
    loot->moveCursor(-1, 0); // back onto the armour, the cell beside the potion
    EXPECT_EQ(Location(loot->getCursorX(), loot->getCursorY()), Location(2, 2));
    loot->moveCursor(-1, 0); // left of the armour's column 1: nothing there, (0, 0)
    EXPECT_EQ(Location(loot->getCursorX(), loot->getCursorY()), Location(0, 0));
}

TEST_F(ItemGrid, ASingleCellDroppedOnItselfIsSortedAndStays) {
    auto potion = item<Potion>("potion", 1, 1);
    loot->setItem(potion, 2, 1);
    loot->setMoveOnDrag(true);
    drag(potion, 2, 1);
    // A drop that changes nothing is still reported, so a listener cannot take the event as proof
    // that the item moved.
    ASSERT_EQ(log.ids(), std::vector<int>{E::ITEMS_SORTED});
    EXPECT_EQ(log.reports[0].item, potion);
    EXPECT_EQ(at(potion), Location(2, 1));
    // The pressed item has to be forgotten at the end of a drag, or the next press would start
    // with a stale one.
    EXPECT_FALSE(loot->getMousePressItem());
}

TEST_F(ItemGrid, MovesToAFreePlaceOnlyWhenMovingOnDrag) {
    for (bool move : {false, true}) {
        log.reports.clear();
        loot->removeAllItems();
        auto potion = item<Potion>("potion", 1, 1);
        loot->setItem(potion, 0, 0);
        loot->setMoveOnDrag(move);
        // Report and cursor are the same in both rounds; only the item's cell depends on the
        // switch.
        drag(potion, 5, 2);
        EXPECT_EQ(log.ids(), std::vector<int>{E::ITEMS_SORTED});
        EXPECT_EQ(at(potion), move ? Location(5, 2) : Location(0, 0));
        EXPECT_EQ(Location(loot->getCursorX(), loot->getCursorY()), Location(5, 2));
    }
}

TEST_F(ItemGrid, ArrowStacksMergeWhateverMoveOnDrag) {
    struct Case {
        int dragged, target;
        int draggedAfter, targetAfter;
        bool draggedRemoved;
    };
    // A stack holds up to 12. From 10 onto 8, four move over and 6 stay behind; from 4 onto 8, all
    // four fit, and the emptied stack leaves the grid.
    const Case cases[] = {{10, 8, 6, 12, false}, {4, 8, 0, 12, true}};
    for (bool move : {false, true}) {
        for (const Case& c : cases) {
            log.reports.clear();
            loot->removeAllItems();
            loot->setMoveOnDrag(move);
            auto from = item<Arrow>("arrows", 1, 1, Arrow::LARGE_IMAGES);
            auto into = item<Arrow>("arrows", 1, 1, Arrow::LARGE_IMAGES);
            from->setItemCount(c.dragged);
            into->setItemCount(c.target);
            loot->setItem(from, 0, 0);
            loot->setItem(into, 4, 1);
            drag(from, 4, 1);
            ASSERT_EQ(log.ids(), std::vector<int>{E::ITEMS_SORTED}) << c.dragged << " " << move;
            // The report names the stack that received the arrows, not the one that was dragged.
            EXPECT_EQ(log.reports[0].item, into);
            EXPECT_EQ(from->getItemCount(), c.draggedAfter);
            EXPECT_EQ(into->getItemCount(), c.targetAfter);
            EXPECT_EQ(loot->contains(from), !c.draggedRemoved);
            EXPECT_EQ(at(from), Location(0, 0)) << "a merge never moves the dragged stack";
        }
    }
}

// At (6, 0) the mail covers columns 6 and 7 and rows 0 to 2, so both small items are under it.
// They keep their distance from its corner: the ring at (7, 2) is 1 right and 2 down, hence (1,
// 2).
TEST_F(ItemGrid, ABigItemSwapsPlacesWithTheSmallOnesUnderIt) {
    loot->setMoveOnDrag(true);
    auto armour = item<Armour>("mail", 2, 3);
    auto upper = item<Potion>("potion", 1, 1);
    auto lower = item<Ring>("ring", 1, 1);
    loot->setItem(armour, 0, 0);
    loot->setItem(upper, 6, 0);
    loot->setItem(lower, 7, 2);
    drag(armour, 6, 0);
    EXPECT_EQ(log.ids(), std::vector<int>{E::ITEMS_SORTED});
    EXPECT_EQ(at(armour), Location(6, 0));
    // Same arrangement, moved into the armour's old place.
    EXPECT_EQ(at(upper), Location(0, 0));
    EXPECT_EQ(at(lower), Location(1, 2));
}

// Here the old and new places overlap, so keeping the arrangement is impossible: the potion would
// go to (1, 0), which the wide item now covers. It takes the cell that became free instead, (0,
// 0).
TEST_F(ItemGrid, ShiftsByOneCellSidewaysAndDown) {
    loot->setMoveOnDrag(true);
    auto wide = item<Armour>("wide", 2, 1);
    auto beside = item<Potion>("potion", 1, 1);
    loot->setItem(wide, 0, 0);
    loot->setItem(beside, 2, 0);
    drag(wide, 1, 0);
    EXPECT_EQ(log.ids(), std::vector<int>{E::ITEMS_SORTED});
    EXPECT_EQ(at(wide), Location(1, 0));
    EXPECT_EQ(at(beside), Location(0, 0));

    log.reports.clear();
    auto tall = item<Armour>("tall", 1, 2);
    auto below = item<Ring>("ring", 1, 1);
    loot->setItem(tall, 5, 0);
    loot->setItem(below, 5, 2);
    // The same downwards: the tall item then covers rows 1 and 2, and the ring goes to row 0, the
    // only cell given up.
    drag(tall, 5, 1);
    EXPECT_EQ(log.ids(), std::vector<int>{E::ITEMS_SORTED});
    EXPECT_EQ(at(tall), Location(5, 1));
    EXPECT_EQ(at(below), Location(5, 0));
}

TEST_F(ItemGrid, ADropStickingOutOfTheGridDoesNothing) {
    loot->setMoveOnDrag(true);
    auto armour = item<Armour>("mail", 2, 3);
    loot->setItem(armour, 0, 0);
    // A width of 2 from column 11 would need column 12, but the last one is 11. The drop is
    // refused as a whole and not pushed back to column 10.
    drag(armour, 11, 0);
    EXPECT_TRUE(log.reports.empty());
    EXPECT_EQ(at(armour), Location(0, 0));
    // The drag ended all the same: the surface shows its default cursor again.
    EXPECT_FALSE(loot->getCursor());
}

TEST_F(ItemGrid, WithoutDraggingAPressAndReleaseIsAPickAndDraggingOffCancelsIt) {
    loot->setDragEnabled(false);
    auto potion = item<Potion>("potion", 1, 1);
    loot->setItem(potion, 3, 1);
    click(cellX(*loot, 3), cellY(*loot, 1));
    // Shift turns the same left click into the second kind of pick.
    click(cellX(*loot, 3), cellY(*loot, 1), MouseEvent::BUTTON1, InputEvent::SHIFT_DOWN_MASK);
    EXPECT_EQ(log.ids(), (std::vector<int>{E::ITEM_SELECTED_1, E::ITEM_SELECTED_2}));
    log.reports.clear();
    // The release is over another cell than the press, so no pick is reported.
    dragTo(cellX(*loot, 3), cellY(*loot, 1), cellX(*loot, 6), cellY(*loot, 1));
    EXPECT_TRUE(log.reports.empty());
    // Right presses pick only where enabled.
    click(cellX(*loot, 3), cellY(*loot, 1), MouseEvent::BUTTON3);
    EXPECT_TRUE(log.reports.empty());
    loot->setRightEnabled(true);
    click(cellX(*loot, 3), cellY(*loot, 1), MouseEvent::BUTTON3);
    EXPECT_EQ(log.ids(), std::vector<int>{E::ITEM_SELECTED_1});
}

TEST_F(ItemGrid, AnItemFromAnotherWindowArrivesWithItsCellOnlyDuringTheEvent) {
    auto other = std::make_shared<ItemArrayAnimation>(4, 4, false);
    other->setDragEnabled(true);
    // Further right than the 429 px width of the loot window, which leaves room for both side by
    // side.
    other->setLocation(500, 0);
    auto root = std::make_shared<LayerAnimation>(0, 0, 960, 600);
    root->addChild(loot);
    root->addChild(other);
    other->setVisible(true);
    other->setEnabled(true);
    // Replaces the single window shown by SetUp, so that one drag can start in one window and end
    // in the other.
    show(root);
    auto ring = item<Ring>("ring", 1, 1);
    other->setItem(ring, 1, 1);
    // Optional, so that a hook that never ran or found no cell fails the comparison instead of
    // passing with a default cell.
    std::optional<Location> seen;
    log.during = [&] {
        seen = loot->getDragAndDropLocation();
        return 0;
    };
    dragTo(cellX(*other, 1), cellY(*other, 1), cellX(*loot, 7), cellY(*loot, 2));
    // The log listens to the receiving window only, and that is the one that reports the drop.
    ASSERT_EQ(log.ids(), std::vector<int>{E::ITEM_D_N_D});
    EXPECT_EQ(log.reports[0].item, ring);
    EXPECT_TRUE(log.reports[0].hasTarget);
    EXPECT_EQ(seen, Location(7, 2));
    EXPECT_FALSE(loot->getDragAndDropLocation());
    EXPECT_TRUE(other->contains(ring)) << "the listener decides what a drop means";
}

TEST_F(ItemGrid, TheTipFollowsTheCursorAndARemovedItem) {
    Singletons::lootTips = std::make_shared<LootTipAnimation>(800, 500, 4);
    auto potion = item<Potion>("potion", 1, 1);
    loot->setItem(potion, 2, 0);
    loot->setCursorLocation(2, 0);
    EXPECT_EQ(Singletons::lootTips->getItem(), potion);
    EXPECT_TRUE(Singletons::lootTips->isVisible());
    // The cursor does not move here, so the removal itself has to clear the tip; otherwise it
    // would go on showing an item that is gone.
    loot->removeItem(potion);
    EXPECT_FALSE(Singletons::lootTips->getItem());
}

TEST_F(ItemGrid, AnItemWithoutAPictureIsSkippedAndCannotBeDragged) {
    auto drawn = item<Potion>("potion", 1, 1);
    auto bare = std::make_shared<Potion>();
    bare->setSize(1, 1);
    bare->setLargeImagePath(std::string("test/missing.png"));
    loot->setItem(drawn, 0, 0);
    loot->setItem(bare, 1, 0);
    // Hidden so that its marking cannot cause the difference between the two cells compared below.
    loot->setCursorVisible(false);
    auto frame = Image::create(loot->getWidth(), loot->getHeight());
    Graphics g(frame);
    loot->update(g);
    const int y = loot->getGridY() + 5;
    // 38 is 33 + 5, the same spot one cell further on. The two pixels differ because only the
    // first cell has a picture.
    EXPECT_NE(frame->getRGB(loot->getGridX() + 5, y), frame->getRGB(loot->getGridX() + 38, y));
    loot->setMoveOnDrag(true);
    // The target cell is free and moving is switched on, so the missing picture is what keeps this
    // drag from starting.
    drag(bare, 5, 0);
    EXPECT_TRUE(log.reports.empty());
    EXPECT_EQ(at(bare), Location(1, 0));
}

TEST_F(ItemGrid, RepaintsOnlyWhenMarked) {
    auto frame = Image::create(loot->getWidth(), loot->getHeight());
    Graphics g(frame);
    // Drawing clears the mark, which gives the mouse moves below a known start.
    loot->update(g);
    EXPECT_FALSE(loot->isRepaintPending());
    // The cursor begins in cell (0, 0), so this move changes no cell. Marking on mere pointer
    // movement would redraw the window for nothing.
    mouse(MouseEvent::MOUSE_MOVED, cellX(*loot, 0), cellY(*loot, 0)); // the cursor stays
    EXPECT_FALSE(loot->isRepaintPending());
    mouse(MouseEvent::MOUSE_MOVED, cellX(*loot, 1), cellY(*loot, 0));
    EXPECT_TRUE(loot->isRepaintPending());
}

} // namespace
} // namespace quarn::test
