/*
 * Drives an inventory window with synthetic mouse events and key steps, then checks what it
 * reports, which mode it reads as and where the items end up. The fixture gives a 7 by 7 window
 * the item array of a fresh hero and attaches a log whose hook runs while an event is being
 * delivered. That hook matters because some modes last only for the delivery and are gone when the
 * mouse call returns. Game view, town and loot tip are reached through shared singletons, so a
 * test that needs its own view or town installs it there before acting.
 */
#include "game/animations/ItemWindowFixture.h"

#include "animations/InventoryAnimation.h"
#include "animations/InventoryHost.h"
#include "animations/LootTipAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Player.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "gfx/MouseCursor.h"

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

using E = MouseInterfaceEvent;
using Inv = InventoryAnimation;

// A dungeon view that only records the switches asked of it and applies them to the window
// under test.
class HostView : public FakeGameAnimation {
public:
    // Records before applying, so a request still counts when no window is attached.
    void toggleInventory(int m) override {
        requested.push_back(m);
        if (window) {
            window->setMode(m);
        }
    }
    // Answers from the window itself, so the view cannot disagree with the window under test;
    // without a window the mode is 0.
    int getInventoryMode() const override { return window ? window->getMode() : 0; }
    void clearMouseCursors() override {}
    void handleKeyEvent(KeyEvent& event) override { keys.push_back(event.getKeyCode()); }
    std::vector<int> requested;
    std::vector<int> keys;
    // Borrowed, not owned: the fixture's shared pointer keeps the window alive. A test that only
    // looks at the keys leaves it null, and a requested switch is then recorded but changes
    // nothing.
    InventoryAnimation* window = nullptr;
};

// The town as far as a middle click reaches it.
class KeyedTown : public TownAnimation {
public:
    KeyedTown() : TownAnimation(960, 600) {}
    using TownAnimation::handleKeyEvent;
    // An override alone would hide other overloads of this name in the base class, hence the using
    // line above it.
    void handleKeyEvent(KeyEvent& event) override { keys.push_back(event.getKeyCode()); }
    std::vector<int> keys;
};

class Inventory : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        hero = Player::create();
        gear = hero->getEquipment();
        inv = std::make_shared<InventoryAnimation>(7, 7);
        // The window works on the hero's own items, so whatever a test puts into the hero's item
        // array can be clicked in the grid without a further call.
        inv->setItemArray(hero->getItemArray());
        inv->setMode(Inv::EQUIP_ITEM);
        inv->addMouseInterfaceListener(&log);
        // Runs at the moment of delivery, and its result is kept as readDuring. Reading the mode
        // after the click instead would miss a mode that is held only for the event.
        log.during = [this] { return inv->getMode(); };
        Singletons::lootTips = std::make_shared<LootTipAnimation>(900, 500, 4);
        show(inv);
    }
    // The middle of a slot, in window coordinates.
    int slotX(int s) const { return 16 + inv->getSlot(s).x + inv->getSlot(s).w / 2; }
    // Slot rectangles are relative to an area that begins 16 px from the left and 36 px from the
    // top of the window, so both offsets are needed to get window coordinates.
    int slotY(int s) const { return 36 + inv->getSlot(s).y + inv->getSlot(s).h / 2; }
    void hoverSlot(int s) { mouse(MouseEvent::MOUSE_MOVED, slotX(s), slotY(s)); }
    std::shared_ptr<Weapon> weapon(const std::string& name, int w = 2, int h = 3) {
        return item<Weapon>(name, w, h);
    }
    // Drags the item in slot s by its middle so that the picture's top-left cell lands 2 px
    // into grid cell (tx, ty).
    void unequipTo(int s, int tx, int ty) {
        hoverSlot(s);
        const int hx = inv->getSlot(s).w / 2;
        const int hy = inv->getSlot(s).h / 2;
        // Cells repeat every 33 px. For column 5 the picture's left edge is meant to land at gridX
        // + 1 + 165 + 2; hx is added because the pointer holds the item half a slot in from that
        // edge.
        const int x = inv->getGridX() + 1 + tx * 33 + hx + 2;
        const int y = inv->getGridY() + 1 + ty * 33 + hy + 2;
        dragTo(slotX(s), slotY(s), x, y);
    }

    std::shared_ptr<Player> hero;
    std::shared_ptr<Equipment> gear;
    std::shared_ptr<InventoryAnimation> inv;
    ReportLog log;
};

// A listener tells a right pick from a left one by the mode it reads, so the window has to switch
// to THROW_ITEM before reporting and go back to EQUIP_ITEM afterwards.
TEST_F(Inventory, ARightClickInEquipModeReadsAsThrowDuringTheEvent) {
    auto potion = item<Potion>("potion", 1, 1);
    hero->getItemArray()->setItem(potion, 2, 3);
    click(cellX(*inv, 2), cellY(*inv, 3), MouseEvent::BUTTON3);
    ASSERT_EQ(log.ids(), std::vector<int>{E::ITEM_SELECTED_1});
    EXPECT_EQ(log.reports[0].readDuring, Inv::THROW_ITEM);
    EXPECT_EQ(log.reports[0].item, potion);
    EXPECT_EQ(inv->getMode(), Inv::EQUIP_ITEM);

    // A view that closes the window while it handles the pick keeps the window closed.
    log.during = [this] {
        const int read = inv->getMode();
        inv->setMode(Inv::UNDEFINED);
        return read;
    };
    // Going back to EQUIP_ITEM must not overwrite a mode the listener has set meanwhile, otherwise
    // the window closed here would open again.
    click(cellX(*inv, 2), cellY(*inv, 3), MouseEvent::BUTTON3);
    EXPECT_EQ(log.reports.back().readDuring, Inv::THROW_ITEM);
    EXPECT_EQ(inv->getMode(), Inv::UNDEFINED);
}

TEST_F(Inventory, RightClicksAreIgnoredInDropThrowSellAndTownModes) {
    auto potion = item<Potion>("potion", 1, 1);
    hero->getItemArray()->setItem(potion, 0, 0);
    for (int mode = 0; mode < Inv::MODES; ++mode) {
        log.reports.clear();
        inv->setMode(mode);
        click(cellX(*inv, 0), cellY(*inv, 0), MouseEvent::BUTTON3);
        // Compared in both directions: the listed modes must stay silent and the remaining ones
        // must report. The last term relies on the town modes being numbered after all others.
        const bool ignored = mode == Inv::DROP_ITEM || mode == Inv::THROW_ITEM ||
                             mode == Inv::SELL_ITEM || mode >= Inv::TOWN_EQUIP;
        EXPECT_EQ(log.reports.empty(), ignored) << "mode " << mode;
    }
}

TEST_F(Inventory, ModesSetTitleAndDragging) {
    struct Case {
        int mode;
        const char* title;
        bool drag;
    };
    // BUY_ITEM and SELL_ITEM carry the same title and differ only in dragging, so the title alone
    // does not tell which one is active.
    const Case cases[] = {
        {Inv::EQUIP_ITEM, "Equip/use item:", true},  {Inv::DROP_ITEM, "Drop item:", false},
        {Inv::BUY_ITEM, "Sell item:", false},        {Inv::SELL_ITEM, "Sell item:", true},
        {Inv::DEADLY_THROW, "Deadly throw:", false}, {Inv::TOWN_EQUIP, "Equip item:", true},
        {Inv::TOWN_DISCARD, "Discard item:", false}, {Inv::TOWN_ENCHANT, "Enchant item:", true}};
    for (const Case& c : cases) {
        inv->setMode(c.mode);
        EXPECT_EQ(inv->getTitle(), c.title) << c.mode;
        EXPECT_EQ(inv->isDragEnabled(), c.drag) << c.mode;
    }
    // Numbers outside the range of modes are refused and leave the mode alone. The expected
    // TOWN_ENCHANT is simply the last row of the table, so a row added after it changes this check
    // too.
    inv->setMode(18);
    inv->setMode(-1);
    EXPECT_EQ(inv->getMode(), Inv::TOWN_ENCHANT);
    // Equipping turns into unequipping as soon as the pointer is over an equipment slot; no click
    // is needed.
    inv->setMode(Inv::TOWN_EQUIP);
    hoverSlot(Equipment::HELMET);
    EXPECT_EQ(inv->getMode(), Inv::TOWN_UNEQUIP);
    EXPECT_EQ(inv->getTitle(), "Unequip item:");
}

TEST_F(Inventory, AnEquippedItemDraggedIntoTheGridIsTakenOffToThatCell) {
    auto sword = weapon("sword");
    gear->setItem(Equipment::PRI_MH, sword);
    // The 2 by 3 sword dropped at (5, 2) covers columns 5 and 6 and rows 2 to 4, the rightmost
    // place where it still fits in seven columns.
    unequipTo(Equipment::PRI_MH, 5, 2);
    ASSERT_EQ(log.ids(), std::vector<int>{E::ITEM_REMOVED});
    EXPECT_EQ(sword->getLocation(), Location(5, 2));
    // The selection passes from the slot to the grid: no slot stays selected, the grid cursor
    // shows again and the unequip state is cleared for the next drag.
    EXPECT_EQ(inv->getSelectedSlot(), -1);
    EXPECT_TRUE(inv->isCursorVisible());
    EXPECT_FALSE(inv->isUnequipping());
}

TEST_F(Inventory, ATwoWideWeaponDroppedAtTheLastColumnStaysEquipped) {
    auto sword = weapon("sword");
    gear->setItem(Equipment::PRI_MH, sword);
    // From column 6 a width of 2 would need column 7, but the last one is 6.
    unequipTo(Equipment::PRI_MH, 6, 2);
    EXPECT_TRUE(log.reports.empty());
    EXPECT_EQ(gear->getItem(Equipment::PRI_MH), sword);
    // Nor onto a taken place.
    hero->getItemArray()->setItem(item<Potion>("potion", 1, 1), 1, 3);
    // At (0, 2) the sword would cover columns 0 and 1 and rows 2 to 4, which includes the potion
    // at (1, 3).
    unequipTo(Equipment::PRI_MH, 0, 2);
    EXPECT_TRUE(log.reports.empty());
}

TEST_F(Inventory, TheOffHandDraggedOntoTheMainHandSwapsTheHands) {
    auto dagger = weapon("dagger");
    auto sword = weapon("sword");
    gear->setItem(Equipment::PRI_MH, sword);
    gear->setItem(Equipment::PRI_OH, dagger);
    hoverSlot(Equipment::PRI_OH);
    dragTo(slotX(Equipment::PRI_OH), slotY(Equipment::PRI_OH), slotX(Equipment::PRI_MH),
           slotY(Equipment::PRI_MH));
    // One report stands for the whole exchange. The gear is already swapped when the drag ends,
    // though the hook in SetUp only reads the mode, and a single sound is expected rather than one
    // per hand.
    EXPECT_EQ(log.ids(), std::vector<int>{E::ITEMS_SWAPPED});
    EXPECT_EQ(gear->getItem(Equipment::PRI_MH), dagger);
    EXPECT_EQ(gear->getItem(Equipment::PRI_OH), sword);
    const auto cues = output->take();
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_NE(cues[0].find("sounds/actions/equipItem"), std::string::npos);

    // A ring onto its own slot changes nothing.
    log.reports.clear();
    auto ring = item<Ring>("ring", 1, 1);
    gear->setItem(Equipment::RING_1, ring);
    hoverSlot(Equipment::RING_1);
    // Three pixels to the side is still inside the same slot, so the pointer really moves while
    // the target stays the source.
    dragTo(slotX(Equipment::RING_1), slotY(Equipment::RING_1), slotX(Equipment::RING_1) + 3,
           slotY(Equipment::RING_1));
    EXPECT_TRUE(log.reports.empty());
    EXPECT_EQ(gear->getItem(Equipment::RING_1), ring);
}

TEST_F(Inventory, AGridItemDroppedOnASlotAsksToEquipOnlyWhereItFits) {
    auto ring = item<Ring>("ring", 1, 1);
    hero->getItemArray()->setItem(ring, 0, 0);
    // Taken once and used for all three drags: a drop on a slot only asks for the item to be
    // equipped, so the ring is still in cell (0, 0) afterwards.
    const int px = cellX(*inv, 0);
    const int py = cellY(*inv, 0);
    // The picture's centre lies 6 px right of and below the pointer (pressed 10 px in).
    dragTo(px, py, slotX(Equipment::HELMET) - 6, slotY(Equipment::HELMET) - 6);
    EXPECT_TRUE(log.reports.empty());
    // A refused drop still selects the slot under it, while the tip goes on showing the dragged
    // ring.
    EXPECT_EQ(inv->getSelectedSlot(), Equipment::HELMET);
    EXPECT_EQ(Singletons::lootTips->getItem(), ring);

    dragTo(px, py, slotX(Equipment::RING_2) - 6, slotY(Equipment::RING_2) - 6);
    // The id carries the ring slot asked for: RING_2 gives ITEM_SELECTED_2, and RING_1 further
    // down gives ITEM_SELECTED_1.
    ASSERT_EQ(log.ids(), std::vector<int>{E::ITEM_SELECTED_2});
    EXPECT_EQ(log.reports[0].item, ring);
    EXPECT_EQ(inv->getSelectedSlot(), Equipment::RING_2);

    // In the town's service modes the drop reads as equipping while it is delivered.
    log.reports.clear();
    inv->setMode(Inv::TOWN_REPAIR);
    dragTo(px, py, slotX(Equipment::RING_1) - 6, slotY(Equipment::RING_1) - 6);
    ASSERT_EQ(log.ids(), std::vector<int>{E::ITEM_SELECTED_1});
    EXPECT_EQ(log.reports[0].readDuring, Inv::TOWN_EQUIP);
    EXPECT_EQ(inv->getMode(), Inv::TOWN_REPAIR);
}

// The area of set 2 works as a toggle: it asks for whichever set is not in use. The click only
// reports, so the test has to change the set in the gear itself before the second click.
TEST_F(Inventory, TheSetSwitchChoosesTheOtherSet) {
    const auto& area = inv->getSet(2);
    click((area.x1 + area.x2) / 2, area.y1 + 1);
    gear->setSecondaryWeaponSet();
    click((area.x1 + area.x2) / 2, area.y1 + 1);
    const auto& one = inv->getSet(3);
    // The exact corner is clicked to show that the area's edges belong to it.
    click(one.x1, one.y1);
    EXPECT_EQ(log.ids(),
              (std::vector<int>{E::SET_SELECTED_2, E::SET_SELECTED_1, E::SET_SELECTED_1}));
}

TEST_F(Inventory, KeyStepsBetweenSlotsAndGrid) {
    struct Case {
        int from, dx, dy;
        int slot;        // -1: into the grid
        Location cell{}; // the grid cell reached
    };
    const int MH = Equipment::PRI_MH, OH = Equipment::PRI_OH;
    // A row whose slot equals its start, such as main hand by (-1, 0), means that nothing lies
    // that way and the selection stays. Rows with -1 leave downwards into the top row of the grid,
    // in a column that depends on slot and direction: slot 7 gives column 0 to the left and 2 to
    // the right.
    const Case cases[] = {
        {MH, 1, -1, 4},        {MH, 1, 1, 5},         {MH, -1, 1, 7},  {MH, -1, 0, MH},
        {OH, -1, -1, 4},       {OH, -1, 1, 5},        {OH, 1, -1, 6},  {OH, 1, 1, 8},
        {4, 1, -1, 6},         {4, -1, 1, MH},        {4, 0, 1, 5},    {4, 1, 1, OH},
        {5, 0, -1, 4},         {5, -1, -1, MH},       {5, 1, 0, OH},   {5, -1, 1, 7},
        {5, 1, 1, 8},          {5, 0, 1, -1, {3, 0}}, {6, -1, 1, 4},   {6, 1, 1, OH},
        {6, 1, 0, 6},          {7, 1, -1, 5},         {7, -1, -1, MH}, {7, -1, 1, -1, {0, 0}},
        {7, 1, 1, -1, {2, 0}}, {8, -1, 0, 5},         {8, 1, -1, OH},  {8, 0, 1, -1, {5, 0}},
    };
    for (const Case& c : cases) {
        // Hovering sets the start anew, so a row does not depend on where the previous one ended.
        hoverSlot(c.from);
        ASSERT_EQ(inv->getSelectedSlot(), c.from);
        inv->moveCursor(c.dx, c.dy);
        EXPECT_EQ(inv->getSelectedSlot(), c.slot) << c.from << " by " << c.dx << "," << c.dy;
        if (c.slot < 0) {
            EXPECT_EQ(Location(inv->getCursorX(), inv->getCursorY()), c.cell) << c.from;
            EXPECT_TRUE(inv->isCursorVisible());
        }
    }
    // With the secondary set active, "main" and "off" are slots 2 and 3.
    gear->setSecondaryWeaponSet();
    hoverSlot(Equipment::HELMET);
    inv->moveCursor(-1, 1);
    EXPECT_EQ(inv->getSelectedSlot(), Equipment::SEC_MH);
    // From the grid's top row upward: by the column stepped to.
    const std::pair<int, int> ups[] = {{1, 7}, {2, 5}, {4, 5}, {5, 8}};
    for (const auto& [column, slot] : ups) {
        // None of the columns tried is 0, so parking the cursor at (0, 0) makes the mouse move a
        // real change of cell, which takes the selection back from the slot reached in the
        // previous round.
        inv->setCursorLocation(0, 0);
        mouse(MouseEvent::MOUSE_MOVED, cellX(*inv, column), cellY(*inv, 0));
        inv->moveCursor(0, -1);
        EXPECT_EQ(inv->getSelectedSlot(), slot) << column;
        EXPECT_FALSE(inv->isCursorVisible());
    }
}

TEST_F(Inventory, EmptyBodyArmourShowsTheShirtInTheTip) {
    hero->createShirt(0);
    hoverSlot(Equipment::ARMOUR);
    EXPECT_EQ(inv->getItem(), hero->getShirt());
    EXPECT_EQ(Singletons::lootTips->getItem(), hero->getShirt());
}

// The window asks the game view for the switch, so the view must be in the singleton and must pass
// the mode on. Entering means the hero's goods are meant, leaving goes back to buying.
TEST_F(Inventory, PointerCrossingSwitchesBuyingAndSellingExceptDuringADrag) {
    auto view = std::make_shared<HostView>();
    view->window = inv.get();
    Singletons::gameAnimation = view;
    inv->setMode(Inv::BUY_ITEM);
    auto cross = [this](int id) {
        MouseEvent event(id, 0, 0, 100, 300, 0, false, 0);
        inv->handleMouseEvent(event);
    };
    cross(MouseEvent::MOUSE_ENTERED);
    EXPECT_EQ(inv->getMode(), Inv::SELL_ITEM);
    cross(MouseEvent::MOUSE_EXITED);
    EXPECT_EQ(inv->getMode(), Inv::BUY_ITEM);
    EXPECT_EQ(view->requested, (std::vector<int>{Inv::SELL_ITEM, Inv::BUY_ITEM}));

    auto held = std::make_shared<MouseCursor>(Image::create(8, 8), 0, 0);
    // A drag is recognised by the object carried on the surface's cursor. Without this check,
    // carrying an item into the window would change the mode in the middle of the drag.
    held->setDragObject(std::shared_ptr<Item>(item<Potion>("potion", 1, 1)));
    surface->setMouseCursor(held);
    cross(MouseEvent::MOUSE_ENTERED);
    EXPECT_EQ(inv->getMode(), Inv::BUY_ITEM);
    EXPECT_EQ(view->requested.size(), 2u);
}

TEST_F(Inventory, MissingPanelPicturesAreReportedOnceAndTheRestStillDraws) {
    // No panel sheets below the temporary base path: the window was built all the same.
    const auto reported = logLines("equipmentSlots.png").size();
    EXPECT_GE(reported, 1u);
    EXPECT_GE(logLines("weaponSlots.png").size(), 1u);
    auto frame = Image::create(inv->getWidth(), inv->getHeight());
    Graphics g(frame);
    auto helm = item<Armour>("helm", 2, 2);
    helm->setHelmet(true);
    gear->setItem(Equipment::HELMET, helm);
    inv->update(g);
    inv->setRepaint();
    inv->update(g);
    EXPECT_EQ(logLines("equipmentSlots.png").size(), reported) << "not again at every repaint";
    // The helmet is drawn centred in its slot all the same.
    const auto& slot = inv->getSlot(Equipment::HELMET);
    // The shift leaves the alpha byte, so 255 means that the slot's middle is fully opaque.
    EXPECT_EQ(frame->getRGB(16 + slot.x + slot.w / 2, 36 + slot.y + slot.h / 2) >> 24, 255u);
}

TEST_F(Inventory, AMiddleClickOrWheelActsAsEscapeOnTheViewShown) {
    auto view = std::make_shared<HostView>();
    auto town = std::make_shared<KeyedTown>();
    Singletons::gameAnimation = view;
    Singletons::townAnimation = town;
    view->setVisible(true);
    town->setVisible(true);
    // Both views are visible here and the game view takes the key. The town's list holds exactly
    // one entry after the wheel below, which shows that this click did not reach it as well.
    click(cellX(*inv, 1), cellY(*inv, 1), MouseEvent::BUTTON2);
    EXPECT_EQ(view->keys, std::vector<int>{KeyEvent::VK_ESCAPE});
    view->setVisible(false);
    MouseEvent wheel(MouseEvent::MOUSE_WHEEL, 0, 0, slotX(Equipment::HELMET),
                     slotY(Equipment::HELMET), 0, false, 0, 1);
    inv->handleMouseEvent(wheel);
    EXPECT_EQ(town->keys, std::vector<int>{KeyEvent::VK_ESCAPE});
    EXPECT_EQ(view->keys.size(), 1u);
    // A press of the middle button alone does nothing.
    press(cellX(*inv, 1), cellY(*inv, 1), MouseEvent::BUTTON2);
    EXPECT_EQ(town->keys.size(), 1u);
    // The release is what triggers the escape, so a full click sends one key and not two.
    release(cellX(*inv, 1), cellY(*inv, 1), MouseEvent::BUTTON2);
    EXPECT_EQ(town->keys.size(), 2u);
}

} // namespace
} // namespace quarn::test
