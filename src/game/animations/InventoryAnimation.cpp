/*
 * Runs the hero's inventory window: the item grid of ItemArrayAnimation joined with a panel of
 * equipment slots. The selection is in one place at a time: selectedSlot names a slot, or is -1
 * while the grid's cursor has it, and selectSlot and selectGrid keep the two in step. Title,
 * reported mode and current item all follow from that. Hero and gear are fetched from Singletons
 * on each use, and update compares a signature of the gear to learn when the window must be
 * painted again.
 */
#include "animations/InventoryAnimation.h"

#include "animations/LootTipAnimation.h"
#include "creatures/Player.h"
#include "defines/ColorDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"

#include <functional>

namespace quarn {

namespace {

using Slot = InventoryAnimation::Slot;
using Box = InventoryAnimation::Box;

// Indexed by slot number and counted from the panel picture's corner. Rows 0 and 2 are equal, as
// are 1 and 3, because both weapon sets use the same two places; getSlotAt and paintContent pick
// the active set.
constexpr std::array<Slot, 9> NORMAL_COORDS{{{12, 50, 65, 98, 2, 3},
                                             {154, 50, 65, 98, 2, 3},
                                             {12, 50, 65, 98, 2, 3},
                                             {154, 50, 65, 98, 2, 3},
                                             {83, 12, 65, 65, 2, 2},
                                             {83, 83, 65, 103, 2, 3},
                                             {154, 12, 32, 32, 1, 1},
                                             {45, 154, 32, 32, 1, 1},
                                             {154, 154, 32, 32, 1, 1}}};
constexpr std::array<Slot, 9> HIGH_COORDS{{{18, 74, 97, 146, 2, 3},
                                           {228, 74, 97, 146, 2, 3},
                                           {18, 74, 97, 146, 2, 3},
                                           {228, 74, 97, 146, 2, 3},
                                           {123, 18, 97, 97, 2, 2},
                                           {123, 123, 97, 153, 2, 3},
                                           {228, 18, 48, 48, 1, 1},
                                           {67, 228, 48, 48, 1, 1},
                                           {228, 228, 48, 48, 1, 1}}};
// Rows 0 and 1 hold the indicator's target; the sources follow in SOURCES.
constexpr std::array<Box, 5> NORMAL_SETS{
    {{77, 77, 94, 86}, {77, 77, 94, 86}, {27, 53, 76, 85}, {77, 77, 84, 85}, {85, 77, 93, 85}}};
constexpr std::array<Box, 5> HIGH_SETS{{{110, 111, 137, 125},
                                        {110, 111, 137, 125},
                                        {40, 109, 111, 125},
                                        {112, 113, 124, 125},
                                        {126, 113, 138, 125}}};
// Both corners of a box belong to it: x 0 to 17 is 18 pixels wide, the same as the target's 77 to
// 94, which is why paintContent adds 1 to each difference.
constexpr std::array<Box, 2> NORMAL_SOURCES{{{0, 0, 17, 9}, {0, 9, 17, 18}}};
constexpr std::array<Box, 2> HIGH_SOURCES{{{0, 0, 27, 14}, {0, 14, 27, 28}}};

// Expects the stored mode, not the one getMode reports, and tells equipping from unequipping by
// the slot flag. A mode without a title gives null, and refreshTitle then leaves the old title
// standing.
const char* titleFor(int mode, bool slotSelected) {
    switch (mode) {
    case InventoryAnimation::EQUIP_ITEM:
    case InventoryAnimation::UNEQUIP_ITEM:
        return slotSelected ? "Unequip item:" : "Equip/use item:";
    case InventoryAnimation::DROP_ITEM:
        return "Drop item:";
    case InventoryAnimation::THROW_ITEM:
        return "Throw item:";
    case InventoryAnimation::BUY_ITEM:
    case InventoryAnimation::SELL_ITEM:
    case InventoryAnimation::TOWN_BUY:
    case InventoryAnimation::TOWN_SELL:
        return "Sell item:";
    case InventoryAnimation::IDENTIFY_ITEM:
    case InventoryAnimation::TOWN_IDENTIFY:
        return "Identify item:";
    case InventoryAnimation::DEADLY_THROW:
        return "Deadly throw:";
    case InventoryAnimation::SELECT_ITEM:
        return "Select item:";
    case InventoryAnimation::TOWN_EQUIP:
    case InventoryAnimation::TOWN_UNEQUIP:
        return slotSelected ? "Unequip item:" : "Equip item:";
    case InventoryAnimation::TOWN_DISCARD:
        return "Discard item:";
    case InventoryAnimation::TOWN_REPAIR:
        return "Repair item:";
    case InventoryAnimation::TOWN_ENCHANT:
        return "Enchant item:";
    default:
        return nullptr;
    }
}

bool dragMode(int mode) {
    switch (mode) {
    case InventoryAnimation::EQUIP_ITEM:
    case InventoryAnimation::UNEQUIP_ITEM:
    case InventoryAnimation::SELL_ITEM:
    case InventoryAnimation::TOWN_EQUIP:
    case InventoryAnimation::TOWN_UNEQUIP:
    case InventoryAnimation::TOWN_SELL:
    case InventoryAnimation::TOWN_REPAIR:
    case InventoryAnimation::TOWN_IDENTIFY:
    case InventoryAnimation::TOWN_ENCHANT:
        return true;
    default:
        return false;
    }
}

} // namespace

InventoryAnimation::InventoryAnimation(int cols, int rows)
    : ItemArrayAnimation(0, 6, cols, rows, false) {
    setName("InventoryAnimation");
    image = ImageDefines::loadImage(PANEL_IMAGE);
    weapon = ImageDefines::loadImage(WEAPON_IMAGE);
    setRightEnabled(true);
    setMoveOnDrag(true);
    const bool high = ImageDefines::isHighResolution();
    coords = high ? HIGH_COORDS : NORMAL_COORDS;
    sets = high ? HIGH_SETS : NORMAL_SETS;
    hint = std::make_shared<ImageAnimation>(*ImageDefines::getImagePath(HINT_IMAGE),
                                            getWindowMargin(), getHeight() - 3);
    hint->setVisible(true);
    addChild(hint);
}

std::shared_ptr<Player> InventoryAnimation::hero() {
    return Singletons::player;
}

std::shared_ptr<Equipment> InventoryAnimation::equipment() {
    const auto player = hero();
    return player ? player->getEquipment() : nullptr;
}

bool InventoryAnimation::secondarySet() {
    const auto gear = equipment();
    return gear && gear->isSecondaryWeaponSet();
}

std::shared_ptr<Item> InventoryAnimation::slotItem(int slot) {
    const auto gear = equipment();
    if (!gear || slot < 0 || slot >= Equipment::SLOTS) {
        return nullptr;
    }
    auto item = gear->getItem(slot);
    // The shirt stands in for missing armour, so getItem and the tip find it and the selected slot
    // counts as filled. The item loop in paintContent and contains() ask the gear directly and do
    // not see it.
    if (!item && slot == Equipment::ARMOUR) {
        if (const auto player = hero()) {
            return player->getShirt();
        }
    }
    return item;
}

void InventoryAnimation::setMode(int m) {
    if (m < 0 || m >= MODES) {
        return;
    }
    mode = m;
    setDragEnabled(dragMode(m));
    refreshTitle();
}

// The stored mode stays as set; only the answer depends on the selection. With EQUIP_ITEM stored
// and a slot selected the caller gets UNEQUIP_ITEM, and EQUIP_ITEM again once the grid is
// selected.
int InventoryAnimation::getMode() const {
    if (selectedSlot >= 0) {
        if (mode == EQUIP_ITEM) {
            return UNEQUIP_ITEM;
        }
        if (mode == TOWN_EQUIP) {
            return TOWN_UNEQUIP;
        }
    }
    return mode;
}

void InventoryAnimation::refreshTitle() {
    if (const char* text = titleFor(mode, selectedSlot >= 0)) {
        setTitle(std::string(text));
    }
}

std::shared_ptr<Item> InventoryAnimation::getItem() const {
    if (selectedSlot >= 0) {
        return slotItem(selectedSlot);
    }
    return ItemArrayAnimation::getItem();
}

// Worn items are compared by identity, so an equal but separate item does not match. The loop
// covers both weapon sets, including the one not in use.
bool InventoryAnimation::contains(const std::shared_ptr<Item>& item) const {
    if (!item) {
        return false;
    }
    if (const auto gear = equipment()) {
        for (int s = 0; s < Equipment::SLOTS; ++s) {
            if (gear->getItem(s) == item) {
                return true;
            }
        }
    }
    const auto player = hero();
    return player && player->getItemArray() && player->getItemArray()->contains(item);
}

void InventoryAnimation::clearMouseCursor() {
    ItemArrayAnimation::clearMouseCursor();
    // Lets paintContent draw the pressed item in its slot again.
    unequip = false;
}

// A null item is handed on too, but does not make the tip visible.
void InventoryAnimation::showInTip(const std::shared_ptr<Item>& item) {
    if (const auto& tip = Singletons::lootTips) {
        tip->setItem(item);
        if (item) {
            tip->setVisible(true);
        }
    }
}

void InventoryAnimation::selectSlot(int slot) {
    // Compared before the fields change, for afterwards the old selection is lost. A visible grid
    // cursor also calls for a repaint, since it is about to be hidden.
    if (selectedSlot != slot || isCursorVisible()) {
        setRepaint();
    }
    selectedSlot = slot;
    setCursorVisible(false);
    refreshTitle();
}

void InventoryAnimation::selectGrid() {
    if (selectedSlot >= 0) {
        setRepaint();
    }
    selectedSlot = -1;
    setCursorVisible(true);
    refreshTitle();
}

// Each slot answers one pixel beyond its rectangle on every side: one with x 83 and width 65
// covers 83 to 147 and answers from 82 to 148, plus the margin. A hand place matches its primary
// row first, as the secondary row is equal and comes later; adding 2 then gives the secondary slot
// when that set is in use.
int InventoryAnimation::getSlotAt(int px, int py) const {
    const int margin = getWindowMargin();
    const int top = getCombinedHeight();
    for (int s = 0; s < Equipment::SLOTS; ++s) {
        const Slot& r = coords[std::size_t(s)];
        const int x1 = margin + r.x - 1;
        const int y1 = top + r.y - 1;
        if (px >= x1 && px <= x1 + r.w + 1 && py >= y1 && py <= y1 + r.h + 1) {
            if ((s == Equipment::PRI_MH || s == Equipment::PRI_OH) && secondarySet()) {
                return s + 2;
            }
            return s;
        }
    }
    return -1;
}

// ---- keys ----

namespace {

// A step's target: a slot, a grid cell, or nothing.
struct Step {
    // At most one of the two is set; both at -1 mean that the step leads nowhere.
    int slot = -1;
    int cellX = -1;
};

// The neighbour table for the slots, where dy -1 is up. main and off are the hands of the set in
// use, so that a step from helmet, armour, amulet or ring never selects a hidden weapon.
Step slotStep(int from, int dx, int dy, int main, int off) {
    const auto is = [dx, dy](int x, int y) { return dx == x && dy == y; };
    switch (from) {
    case Equipment::PRI_MH:
    case Equipment::SEC_MH:
        if (is(1, -1)) {
            return {Equipment::HELMET};
        }
        if (is(1, 0) || is(1, 1)) {
            return {Equipment::ARMOUR};
        }
        if (is(0, 1) || is(-1, 1)) {
            return {Equipment::RING_1};
        }
        break;
    case Equipment::PRI_OH:
    case Equipment::SEC_OH:
        if (is(-1, -1)) {
            return {Equipment::HELMET};
        }
        if (is(-1, 0) || is(-1, 1)) {
            return {Equipment::ARMOUR};
        }
        if (is(0, -1) || is(1, -1)) {
            return {Equipment::AMULET};
        }
        if (is(0, 1) || is(1, 1)) {
            return {Equipment::RING_2};
        }
        break;
    case Equipment::HELMET:
        if (is(1, 0) || is(1, -1)) {
            return {Equipment::AMULET};
        }
        if (is(-1, 1)) {
            return {main};
        }
        if (is(0, 1)) {
            return {Equipment::ARMOUR};
        }
        if (is(1, 1)) {
            return {off};
        }
        break;
    case Equipment::ARMOUR:
        if (is(0, -1)) {
            return {Equipment::HELMET};
        }
        if (is(-1, 0) || is(-1, -1)) {
            return {main};
        }
        if (is(1, 0) || is(1, -1)) {
            return {off};
        }
        if (is(-1, 1)) {
            return {Equipment::RING_1};
        }
        if (is(1, 1)) {
            return {Equipment::RING_2};
        }
        if (is(0, 1)) {
            return {-1, 3};
        }
        break;
    case Equipment::AMULET:
        if (dx == -1) {
            return {Equipment::HELMET};
        }
        if (is(0, 1) || is(1, 1)) {
            return {off};
        }
        break;
    case Equipment::RING_1:
        if (is(1, 0) || is(1, -1)) {
            return {Equipment::ARMOUR};
        }
        if (is(0, -1) || is(-1, -1)) {
            return {main};
        }
        // Any downward step enters the grid's top row: dx of -1, 0 or 1 leads to cell 0, 1 or 2,
        // and from the other ring to 4, 5 or 6.
        if (dy == 1) {
            return {-1, 1 + dx};
        }
        break;
    case Equipment::RING_2:
        if (is(-1, 0) || is(-1, -1)) {
            return {Equipment::ARMOUR};
        }
        if (is(0, -1) || is(1, -1)) {
            return {off};
        }
        if (dy == 1) {
            return {-1, 5 + dx};
        }
        break;
    default:
        break;
    }
    return {};
}

} // namespace

// Returns true while the selection remains on a slot, even if it did not move, and false once it
// has passed to the grid. moveCursor refreshes the tip from the slot only on true.
bool InventoryAnimation::stepFromSlot(int dx, int dy) {
    const bool second = secondarySet();
    const Step step = slotStep(selectedSlot, dx, dy, second ? Equipment::SEC_MH : Equipment::PRI_MH,
                               second ? Equipment::SEC_OH : Equipment::PRI_OH);
    if (step.cellX >= 0) {
        selectGrid();
        setCursorLocation(step.cellX, 0);
        return false;
    }
    if (step.slot >= 0) {
        selectSlot(step.slot);
    }
    return true;
}

void InventoryAnimation::moveCursor(int dx, int dy) {
    if (selectedSlot >= 0) {
        if (stepFromSlot(dx, dy)) {
            showInTip(slotItem(selectedSlot));
        }
        return;
    }
    if (dy < 0) {
        const auto item = ItemArrayAnimation::getItem();
        // An item that starts in the top row counts as a whole: with the cursor on its third row,
        // a step up leaves for the slots instead of staying within the item.
        const bool topRow = cursor.y == 0 || (item && cellOf(*item).y == 0);
        if (topRow) {
            const int c = cursor.x + dx;
            // Roughly the way back from slotStep: columns 0 and 1 lead to the first ring, 2 to 4
            // to the armour, the rest to the second ring. From column 4 a step up and right gives
            // 5, the second ring.
            selectSlot(c < 2 ? Equipment::RING_1 : c < 5 ? Equipment::ARMOUR : Equipment::RING_2);
            showInTip(slotItem(selectedSlot));
            return;
        }
    }
    ItemArrayAnimation::moveCursor(dx, dy);
}

// ---- drawing ----

std::size_t InventoryAnimation::equipmentSignature() const {
    const auto gear = equipment();
    if (!gear) {
        return 0;
    }
    // The start value differs by weapon set, so switching sets changes the signature although the
    // worn items stay the same.
    std::size_t sig = gear->isSecondaryWeaponSet() ? 1 : 2;
    for (int s = 0; s < Equipment::SLOTS; ++s) {
        const auto item = gear->getItem(s);
        // Multiplying before each addition makes the order count, so two items trading slots
        // change the result. The properties are mixed in because an item can change while its
        // address does not. Overflow merely wraps, as the type is unsigned.
        sig = sig * 31 + std::hash<const Item*>()(item.get());
        if (item) {
            sig = sig * 31 + std::size_t(item->getProperties());
        }
    }
    return sig;
}

void InventoryAnimation::update(Graphics& g) {
    const std::size_t sig = equipmentSignature();
    // Marked ahead of the base class's update, so that the mark is already there when it runs.
    if (sig != lastSignature) {
        lastSignature = sig;
        setRepaint();
    }
    ItemArrayAnimation::update(g);
}

void InventoryAnimation::paintContent(Graphics& g) {
    ItemArrayAnimation::paintContent(g);
    const int margin = getWindowMargin();
    const int top = getCombinedHeight();
    if (image) {
        g.drawImage(*image, margin, top);
    }
    const auto gear = equipment();
    if (!gear) {
        return;
    }
    const bool second = gear->isSecondaryWeaponSet();
    if (weapon) {
        // The target box is used as it stands, without the margin and top that are added to the
        // slots.
        const Box& to = sets[second ? 1 : 0];
        const Box& from =
            (ImageDefines::isHighResolution() ? HIGH_SOURCES : NORMAL_SOURCES)[second ? 1 : 0];
        g.drawImage(*weapon, to.x1, to.y1, to.x2 - to.x1 + 1, to.y2 - to.y1 + 1, from.x1, from.y1,
                    from.x2 - from.x1 + 1, from.y2 - from.y1 + 1);
    }
    // Painted before the items, so that the coloured fill lies behind the picture. Its corner, one
    // pixel up and left of the slot, is the one getSlotAt tests.
    if (selectedSlot >= 0) {
        const Slot& r = coords[std::size_t(selectedSlot)];
        const bool filled = slotItem(selectedSlot) != nullptr;
        drawTileGrid(g, margin + r.x - 1, top + r.y - 1, 1, 1, r.w, r.h,
                     filled ? ColorDefines::GREEN_FILL_COLOR : ColorDefines::RED_FILL_COLOR,
                     filled ? ColorDefines::GREEN_GRID_COLOR : ColorDefines::RED_GRID_COLOR,
                     filled ? ColorDefines::GREEN_EDGE_COLOR : ColorDefines::RED_EDGE_COLOR);
    }
    const int hands = second ? Equipment::SEC_MH : Equipment::PRI_MH;
    // Only the hands of the set in use are drawn; the other set has the same rectangles and would
    // be painted over them.
    for (int s : {hands, hands + 1, 4, 5, 6, 7, 8}) {
        const auto item = gear->getItem(s);
        if (!item || (unequip && item == mousePressItem)) {
            continue;
        }
        const Picture p = pictureOf(*item);
        if (!p.image) {
            continue;
        }
        const Slot& r = coords[std::size_t(s)];
        // The picture is a strip of equal frames, so p.frames must be at least 1. A strip 96
        // pixels wide with 3 frames gives fw 32; frame 2 is read from x 64 and stands (65 - 32) /
        // 2 = 16 pixels into a slot 65 wide.
        const int fw = p.image->getWidth() / p.frames;
        const int fh = p.image->getHeight();
        g.drawImage(*p.image, margin + r.x + (r.w - fw) / 2, top + r.y + (r.h - fh) / 2, fw, fh,
                    p.frame * fw, 0, fw, fh);
    }
}

} // namespace quarn
