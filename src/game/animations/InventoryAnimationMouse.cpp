/*
 * Routes mouse events on the hero's inventory window to the backpack grid or the equipment panel
 * and turns clicks and drops into fired events. handleMouseEvent first lets the pointer entering
 * or leaving switch between buying and selling, then picks the area by height. On the panel a
 * press stores mousePressItem and sets selectItem, a drag clears selectItem, and the release reads
 * both to tell a click from a drop. While unequip is set, events over the grid still go to the
 * panel code, so an equipped item can be released there.
 */
#include "animations/InventoryAnimation.h"

#include "animations/GameAnimation.h"
#include "animations/InventoryHost.h"
#include "animations/TownAnimation.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "gfx/MouseCursor.h"
#include "gfx/Sequencer.h"

namespace quarn {

namespace {

InventoryHost* dungeonHost() {
    return dynamic_cast<InventoryHost*>(Singletons::gameAnimation.get());
}

InventoryHost* townHost() {
    return Singletons::townAnimation.get();
}

bool isMainHand(int slot) {
    return slot == Equipment::PRI_MH || slot == Equipment::SEC_MH;
}

bool isOffHand(int slot) {
    return slot == Equipment::PRI_OH || slot == Equipment::SEC_OH;
}

// The last part is a range test over 14 to 17, so it relies on TOWN_SELL to TOWN_ENCHANT staying
// adjacent; a new mode numbered between them would accept drops on slots too.
bool equipDropMode(int mode) {
    return mode == InventoryAnimation::EQUIP_ITEM || mode == InventoryAnimation::TOWN_EQUIP ||
           (mode >= InventoryAnimation::TOWN_SELL && mode <= InventoryAnimation::TOWN_ENCHANT);
}

// The gesture a grid item dropped on a slot asks for; 0 for a pairing that means nothing.
int equipGesture(const Item& item, int slot) {
    if (dynamic_cast<const Weapon*>(&item)) {
        return isMainHand(slot)  ? MouseInterfaceEvent::ITEM_SELECTED_1
               : isOffHand(slot) ? MouseInterfaceEvent::ITEM_SELECTED_2
                                 : 0;
    }
    if (dynamic_cast<const Shield*>(&item) || dynamic_cast<const Arrow*>(&item)) {
        return isOffHand(slot) ? MouseInterfaceEvent::ITEM_SELECTED_2 : 0;
    }
    if (const auto* armour = dynamic_cast<const Armour*>(&item)) {
        // A helmet dropped on the ARMOUR slot yields 0, and dropOnSlot then fires nothing.
        const bool fits = (armour->isHelmet() && slot == Equipment::HELMET) ||
                          (!armour->isHelmet() && slot == Equipment::ARMOUR);
        return fits ? MouseInterfaceEvent::ITEM_SELECTED_1 : 0;
    }
    if (dynamic_cast<const Amulet*>(&item)) {
        return slot == Equipment::AMULET ? MouseInterfaceEvent::ITEM_SELECTED_1 : 0;
    }
    if (dynamic_cast<const Ring*>(&item)) {
        return slot == Equipment::RING_1   ? MouseInterfaceEvent::ITEM_SELECTED_1
               : slot == Equipment::RING_2 ? MouseInterfaceEvent::ITEM_SELECTED_2
                                           : 0;
    }
    return 0;
}

} // namespace

// The event carries just the id and the item, so the field itself is changed for listeners that
// read the mode. For a drop in TOWN_SELL (14) it holds TOWN_EQUIP (10) while the event runs and
// goes back to 14 afterwards.
void InventoryAnimation::fireAs(int reads, int id, const std::shared_ptr<Item>& item) {
    const int stored = mode;
    mode = reads;
    fire(id, item);
    // A listener that switched the mode meanwhile keeps its choice.
    if (mode == reads) {
        mode = stored;
    }
}

void InventoryAnimation::switchBuySell(MouseEvent& event, bool& handled) {
    handled = false;
    const bool entered = event.getID() == MouseEvent::MOUSE_ENTERED;
    const bool exited = event.getID() == MouseEvent::MOUSE_EXITED;
    if ((!entered && !exited) || getCursor()) {
        return;
    }
    InventoryHost* host = nullptr;
    int next = 0;
    if (entered && mode == BUY_ITEM) {
        host = dungeonHost();
        next = SELL_ITEM;
    } else if (entered && mode == TOWN_BUY) {
        host = townHost();
        next = TOWN_SELL;
    } else if (exited && mode == SELL_ITEM) {
        host = dungeonHost();
        next = BUY_ITEM;
    } else if (exited && mode == TOWN_SELL) {
        host = townHost();
        next = TOWN_BUY;
    } else {
        return;
    }
    // Set even when host is null: the crossing counts as consumed once it matches one of the four
    // cases.
    handled = true;
    if (host) {
        host->toggleInventory(next);
    }
}

void InventoryAnimation::handleMouseEvent(MouseEvent& event) {
    // Holds the window for the length of the call, since a host toggling its inventory or a
    // listener may drop its own reference while members are still in use.
    const auto keep = shared_from_this();
    bool handled = false;
    switchBuySell(event, handled);
    if (handled) {
        return;
    }
    // Without the unequip test, an equipped item released over the grid would reach
    // handleGridMouseEvent instead of releaseOnPanel, and dropEquipped would not run.
    if (event.getY() >= getGridY() && !unequip) {
        selectGrid();
        if (event.getButton() == MouseEvent::BUTTON3 &&
            (event.getID() == MouseEvent::MOUSE_PRESSED ||
             event.getID() == MouseEvent::MOUSE_RELEASED)) {
            if (event.getID() == MouseEvent::MOUSE_PRESSED &&
                (mode == EQUIP_ITEM || mode == UNEQUIP_ITEM)) {
                // The listener, reading the mode, throws what was picked.
                const int stored = mode;
                mode = THROW_ITEM;
                handleGridMouseEvent(event);
                if (mode == THROW_ITEM) {
                    mode = stored;
                }
                return;
            }
            if (mode == DROP_ITEM || mode == THROW_ITEM || mode == SELL_ITEM ||
                mode >= TOWN_EQUIP) {
                return;
            }
        }
        handleGridMouseEvent(event);
        return;
    }
    handlePanelMouseEvent(event);
}

void InventoryAnimation::handlePanelMouseEvent(MouseEvent& event) {
    refreshTitle();
    switch (event.getID()) {
    case MouseEvent::MOUSE_MOVED: {
        setCursorVisible(false);
        const int slot = getSlotAt(event.getX(), event.getY());
        if (slot >= 0) {
            selectSlot(slot);
            showInTip(slotItem(slot));
        }
        break;
    }
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() == MouseEvent::BUTTON1) {
            pressOnPanel(event);
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() == MouseEvent::BUTTON1) {
            releaseOnPanel(event);
        } else if (event.getButton() == MouseEvent::BUTTON2) {
            handleMiddleButtonPressed(event);
        }
        break;
    case MouseEvent::MOUSE_WHEEL:
        handleMiddleButtonPressed(event);
        break;
    case MouseEvent::MOUSE_DRAGGED:
        // With dragging off, forgetting the item keeps the later release from treating it as
        // clicked or dropped.
        if (!isDragEnabled()) {
            mousePressItem = nullptr;
        }
        selectItem = false;
        break;
    default:
        break;
    }
}

void InventoryAnimation::pressOnPanel(MouseEvent& event) {
    const int px = event.getX();
    const int py = event.getY();
    const int slot = getSlotAt(px, py);
    mousePressItem = slotItem(slot);
    selectItem = true;
    if (mousePressItem) {
        if (selectedSlot >= 0 && !mousePressItem->isStatic()) {
            // Set before startDrag and taken back when dragging is off or does not start; left
            // set, it would keep sending grid events to the panel.
            unequip = true;
            if (!isDragEnabled()) {
                unequip = false;
                return;
            }
            const Slot& r = coords[std::size_t(selectedSlot)];
            int hx = px - r.x - getWindowMargin();
            int hy = py - r.y - getCombinedHeight();
            // The picture is drawn centred in its slot; keep it under the pointer.
            const int w = mousePressItem->getWidth();
            const int h = mousePressItem->getHeight();
            // Each correction is half the free space between picture and slot. In a slot 60 wide
            // with 2 columns, a picture of 1 cell starts at (60 - 30) / 2 = 15, which is r.w / 4;
            // in 3 rows of 90 in all, a picture 2 cells high starts at (90 - 60) / 2 = 15, which
            // is r.h / 6.
            if (w == 1 && r.cols == 2) {
                hx -= r.w / 4;
            }
            if (h == 1 && r.rows == 3) {
                hy -= r.h / 3;
            } else if (h == 1 && r.rows == 2) {
                hy -= r.h / 4;
            } else if (h == 2 && r.rows == 3) {
                hy -= r.h / 6;
            }
            if (selectedSlot == Equipment::ARMOUR) {
                hy -= (coords[Equipment::ARMOUR].h - coords[Equipment::PRI_MH].h) / 2;
            }
            if (!startDrag(mousePressItem, hx, hy)) {
                unequip = false;
            }
        }
        return;
    }
    const bool second = secondarySet();
    // Reached when no item was pressed. Box 2 asks for the set that is not active, while boxes 3
    // and 4 each ask for a fixed set.
    if (sets[2].contains(px, py)) {
        fire(second ? MouseInterfaceEvent::SET_SELECTED_1 : MouseInterfaceEvent::SET_SELECTED_2,
             nullptr);
    } else if (sets[3].contains(px, py)) {
        fire(MouseInterfaceEvent::SET_SELECTED_1, nullptr);
    } else if (sets[4].contains(px, py)) {
        fire(MouseInterfaceEvent::SET_SELECTED_2, nullptr);
    }
}

std::optional<std::pair<int, int>> InventoryAnimation::dragCentre() const {
    const auto& shown = gfx ? gfx->getMouseCursor() : nullptr;
    if (!shown || !isDragCursorShown()) {
        return std::nullopt;
    }
    // Position minus hot spot is the picture's corner on the screen. With the pointer at 400, a
    // hot spot of 10, the window at 300 and a picture 60 wide, x is 400 - 10 - 300 + 30 = 120.
    return std::make_pair(
        shown->getX() - shown->getHotSpotX() - getAbsoluteX() + shown->getWidth() / 2,
        shown->getY() - shown->getHotSpotY() - getAbsoluteY() + shown->getHeight() / 2);
}

void InventoryAnimation::releaseOnPanel(MouseEvent& /*event*/) {
    // A copy, because the events fired below may change mousePressItem while the item is still
    // needed.
    const auto pressed = mousePressItem;
    if (!pressed) {
        if (const auto item = draggedItem()) {
            dndLocation.reset();
            fireDrop(item);
        }
        clearMouseCursor();
        return;
    }
    if (selectItem) {
        fire(MouseInterfaceEvent::ITEM_SELECTED_1, pressed);
    } else if (equipDropMode(mode)) {
        if (selectedSlot < 0) {
            dropOnSlot(pressed);
        } else {
            dropEquipped(pressed);
        }
    }
    clearMouseCursor();
}

void InventoryAnimation::dropOnSlot(const std::shared_ptr<Item>& item) {
    const auto centre = dragCentre();
    const int slot = centre ? getSlotAt(centre->first, centre->second) : -1;
    if (slot < 0) {
        return;
    }
    // Fired before selectSlot: with a slot selected, getMode reads EQUIP_ITEM as UNEQUIP_ITEM and
    // TOWN_EQUIP as TOWN_UNEQUIP, so listeners would see the opposite request.
    if (const int gesture = equipGesture(*item, slot)) {
        fireAs(mode >= TOWN_SELL ? TOWN_EQUIP : mode, gesture, item);
    }
    selectSlot(slot);
    showInTip(item);
}

void InventoryAnimation::dropEquipped(const std::shared_ptr<Item>& item) {
    Location probe;
    const auto drop = dragDropCell(1, 1, &probe);
    if (!drop) {
        return;
    }
    // Non-negative probe coordinates are taken as a drop over the grid. This branch ends the
    // method even when the item does not fit there, and nothing is fired in that case.
    if (probe.x >= 0 && probe.y >= 0) {
        const int w = item->getWidth();
        const int h = item->getHeight();
        // The whole item has to lie in the grid: with 10 columns, an item 2 wide fits at x 8 (8 +
        // 2 = 10) but not at 9.
        const bool inside =
            drop->x >= 0 && drop->y >= 0 && drop->x + w <= hrzTiles && drop->y + h <= vrtTiles;
        if (inside && isVacantLocation(drop->x, drop->y, w, h)) {
            // The target cell is stored before the event so that listeners can read it from the
            // item.
            item->setLocation(drop->x, drop->y);
            fire(MouseInterfaceEvent::ITEM_REMOVED, item);
            setCursorLocation(drop->x, drop->y);
            selectGrid();
        }
        return;
    }
    const auto centre = dragCentre();
    const int slot = centre ? getSlotAt(centre->first, centre->second) : -1;
    if (slot < 0) {
        return;
    }
    selectSlot(slot);
    const auto gear = equipment();
    if (!gear) {
        return;
    }
    const bool second = gear->isSecondaryWeaponSet();
    const auto mainHand = gear->getItem(second ? Equipment::SEC_MH : Equipment::PRI_MH);
    const auto offHand = gear->getItem(second ? Equipment::SEC_OH : Equipment::PRI_OH);
    // Tests the dragged item and where it came from, by identity: a weapon from the active set's
    // other hand here, a ring from the other ring slot below. What the target slot holds plays no
    // part, and an item dropped back on its own slot matches neither.
    const bool handSwap =
        dynamic_cast<const Weapon*>(item.get()) &&
        ((isMainHand(slot) && item == offHand) || (isOffHand(slot) && item == mainHand));
    const bool ringSwap =
        dynamic_cast<const Ring*>(item.get()) &&
        ((slot == Equipment::RING_1 && item == gear->getItem(Equipment::RING_2)) ||
         (slot == Equipment::RING_2 && item == gear->getItem(Equipment::RING_1)));
    if (!handSwap && !ringSwap) {
        return;
    }
    if (handSwap) {
        gear->swapWeapons();
    } else {
        gear->swapRings();
    }
    setRepaint();
    fire(MouseInterfaceEvent::ITEMS_SWAPPED, nullptr);
    SoundDefines::playEquipItemSound(hero());
}

} // namespace quarn
