/*
 * Turns mouse events on the item grid into selections, item drags and rearrangements. A press
 * remembers the item under the pointer and, where dragging is enabled, puts its picture on the
 * surface's cursor with the item attached. The release then decides between a selection, a drop
 * within this grid and a drop brought from another window. The dragged item is read back from the
 * surface's cursor, which lets windows share one drag, and drop cells are computed from that
 * cursor, so a left release clears it last. Inside the grid, a drop goes through an ordered list
 * of rules.
 */
#include "animations/ItemArrayAnimation.h"

#include "animations/GameAnimation.h"
#include "animations/HudPointer.h"
#include "animations/TownAnimation.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Stackable.h"
#include "gfx/MouseCursor.h"
#include "gfx/Sequencer.h"

#include <algorithm>
#include <cstdlib>

namespace quarn {

Location ItemArrayAnimation::getPointerCell(int mx, int my) const {
    const int gx = getGridX();
    const int gy = getGridY();
    if (mx < gx || mx >= gx + hrzTiles * cellWidth() + 1 || my < gy ||
        my >= gy + vrtTiles * cellHeight() + 1) {
        return {-1, -1};
    }
    // The closing grid line belongs to the last cell.
    return {std::min((mx - gx) / cellWidth(), hrzTiles - 1),
            std::min((my - gy) / cellHeight(), vrtTiles - 1)};
}

// Probes one point of the picture instead of its corner, so an item snaps to the nearer cell. For
// one cell the point is the middle; for a width of 2 it is a quarter in, and for a height of 3 a
// sixth in, which is the middle of the first column or row. With cells 30 wide and w = 2, the
// probe lies 59 / 4 = 14 right of ix, so ix = 15 gives 29 and column 0, while ix = 16 gives 30 and
// column 1.
Location ItemArrayAnimation::getDropCell(int ix, int iy, int w, int h) {
    const int right = ix + w * cellWidth() - 1;
    const int bottom = iy + h * cellHeight() - 1;
    const int px = ix + (right - ix) / (w == 2 ? 4 : 2);
    const int py = iy + (bottom - iy) / (h == 3 ? 6 : h == 2 ? 4 : 2);
    // Division truncates toward zero: a probe less than a cell left of or above the grid
    // still lands in column or row 0.
    return {px / cellWidth(), py / cellHeight()};
}

// Gives no cell unless the surface's cursor carries an item. The cell may lie outside the grid or
// leave too little room for the item, so callers must check the bounds themselves.
std::optional<Location> ItemArrayAnimation::dragDropCell(int ox, int oy, Location* probe) const {
    const auto& dragCursor = gfx ? gfx->getMouseCursor() : nullptr;
    const auto item = draggedItem();
    if (!dragCursor || !item) {
        return std::nullopt;
    }
    // Subtracting the hot spot goes from the pointer to the picture's top-left corner; the window
    // and grid origins then make it relative to the grid, as getDropCell expects.
    const int ix =
        dragCursor->getX() - getAbsoluteX() - dragCursor->getHotSpotX() - getGridX() - ox;
    const int iy =
        dragCursor->getY() - getAbsoluteY() - dragCursor->getHotSpotY() - getGridY() - oy;
    if (probe) {
        const int right = ix + item->getWidth() * cellWidth() - 1;
        const int bottom = iy + item->getHeight() * cellHeight() - 1;
        const int h = item->getHeight();
        *probe = {ix + (right - ix) / (item->getWidth() == 2 ? 4 : 2),
                  iy + (bottom - iy) / (h == 3   ? 6
                                        : h == 2 ? 4
                                                 : 2)};
    }
    return getDropCell(ix, iy, item->getWidth(), item->getHeight());
}

std::shared_ptr<Item> ItemArrayAnimation::draggedItem() {
    if (!gfx) {
        return nullptr;
    }
    const auto& shown = gfx->getMouseCursor();
    if (!shown || shown == gfx->getDefaultCursor()) {
        return nullptr;
    }
    // The pointer form of any_cast yields null for a cursor that carries something other than an
    // item, where the value form would throw.
    if (const auto* item = std::any_cast<std::shared_ptr<Item>>(&shown->getDragObject())) {
        return *item;
    }
    return nullptr;
}

bool ItemArrayAnimation::isDragCursorShown() const {
    return mousePressItem && draggedItem() == mousePressItem;
}

std::shared_ptr<MouseCursor> ItemArrayAnimation::getCursor() {
    if (!gfx) {
        return nullptr;
    }
    const auto& shown = gfx->getMouseCursor();
    return shown && shown != gfx->getDefaultCursor() ? shown : nullptr;
}

// The hot spot is the pointer's offset within the item's picture, so the picture stays under the
// pointer where it was grabbed. On failure mousePressItem stays set: a plain click still selects
// the item, but a later drop is refused because isDragCursorShown finds no matching cursor.
bool ItemArrayAnimation::startDrag(const std::shared_ptr<Item>& item, int hx, int hy) {
    const Picture p = pictureOf(*item);
    if (!p.image || !gfx) {
        setCursor(nullptr);
        return false;
    }
    auto dragCursor = std::make_shared<MouseCursor>(p.image, hx, hy, p.frames, 1);
    dragCursor->setImageIndex(p.frame);
    // The attached item is what draggedItem returns, in this window and in whichever window
    // receives the release.
    dragCursor->setDragObject(item);
    // The pointer may carry the picture onto a widget that shows a cursor of its own (the chat
    // line, a button, a gauge): there the drag ends as it does over the HUD, and the item is
    // back in its cell, not left hidden there with its picture gone.
    dragCursor->setDragLostHandler([window = weak_from_this()] {
        HudPointer::clearViewCursors();
        if (const auto self = std::dynamic_pointer_cast<ItemArrayAnimation>(window.lock())) {
            self->clearMouseCursor();
        }
    });
    gfx->setMouseCursor(dragCursor);
    setCursor(dragCursor);
    repaint = true;
    return true;
}

void ItemArrayAnimation::clearMouseCursor() {
    if (gfx) {
        gfx->setMouseCursor(nullptr);
    }
    mousePressItem = nullptr;
    selectItem = false;
    setCursor(nullptr);
    repaint = true;
}

void ItemArrayAnimation::fire(int id, const std::shared_ptr<Item>& item) {
    MouseInterfaceEvent event(id, item, shared_from_this(), nullptr);
    processMouseInterfaceEvent(event);
}

void ItemArrayAnimation::fireDrop(const std::shared_ptr<Item>& item) {
    MouseInterfaceEvent event(MouseInterfaceEvent::ITEM_D_N_D, item, nullptr, shared_from_this());
    processMouseInterfaceEvent(event);
}

void ItemArrayAnimation::handleMiddleButtonPressed(MouseEvent& event) {
    KeyEvent escape(KeyEvent::KEY_PRESSED, event.getWhen(), event.getModifiers(),
                    KeyEvent::VK_ESCAPE, KeyEvent::CHAR_UNDEFINED);
    if (const auto& view = Singletons::gameAnimation; view && view->isVisible()) {
        view->handleKeyEvent(escape);
    } else if (const auto& town = Singletons::townAnimation; town && town->isVisible()) {
        town->handleKeyEvent(escape);
    }
}

void ItemArrayAnimation::handleMouseEvent(MouseEvent& event) {
    // A listener may drop this window from the scene while an event is delivered.
    const auto keep = shared_from_this();
    handleGridMouseEvent(event);
}

void ItemArrayAnimation::handleGridMouseEvent(MouseEvent& event) {
    // Outside the grid this is (-1, -1), which setCursorLocation ignores, so leaving the grid
    // keeps the cell cursor where it was.
    const Location cell = getPointerCell(event.getX(), event.getY());
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() == MouseEvent::BUTTON1) {
            mousePressItem = getItem(cell.x, cell.y);
            // Stays true until the first MOUSE_DRAGGED event, which is how the release tells a
            // click from a drag even though the drag cursor appears at the press.
            selectItem = true;
            if (mousePressItem && dragEnabled) {
                const Location at = cellOf(*mousePressItem);
                startDrag(mousePressItem, event.getX() - getGridX() - at.x * cellWidth(),
                          event.getY() - getGridY() - at.y * cellHeight());
            }
        } else if (event.getButton() == MouseEvent::BUTTON3 && rightEnabled && !mousePressItem) {
            if (const auto item = getItem(cell.x, cell.y)) {
                fire(event.isShiftDown() ? MouseInterfaceEvent::ITEM_SELECTED_2
                                         : MouseInterfaceEvent::ITEM_SELECTED_1,
                     item);
            }
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() == MouseEvent::BUTTON2) {
            handleMiddleButtonPressed(event);
        } else if (event.getButton() == MouseEvent::BUTTON1) {
            // Works on a copy, since a listener called below may clear mousePressItem and the item
            // must outlive that.
            if (const auto pressed = mousePressItem) {
                if (selectItem || (!dragEnabled && getItem(cell.x, cell.y) == pressed)) {
                    fire(event.isShiftDown() ? MouseInterfaceEvent::ITEM_SELECTED_2
                                             : MouseInterfaceEvent::ITEM_SELECTED_1,
                         pressed);
                } else if (dragEnabled && isDragCursorShown()) {
                    if (const auto drop = dragDropCell(0, 0)) {
                        dropInside(pressed, *drop);
                    }
                }
            } else if (const auto item = draggedItem()) {
                // No press of this window is pending, so a carried item was picked up elsewhere.
                // The listener can ask for the drop cell during delivery, and the reset keeps a
                // stale cell from being read later.
                dndLocation = dragDropCell(0, 0);
                fireDrop(item);
                dndLocation.reset();
            }
            // Runs for every left release, whether or not a rule accepted the drop; an item that
            // was not moved simply shows in its old cell again.
            clearMouseCursor();
        }
        break;
    case MouseEvent::MOUSE_WHEEL:
        handleMiddleButtonPressed(event);
        break;
    case MouseEvent::MOUSE_MOVED:
        setCursorLocation(cell.x, cell.y);
        break;
    case MouseEvent::MOUSE_DRAGGED:
        if (!dragEnabled) {
            mousePressItem = nullptr;
        }
        selectItem = false;
        break;
    default:
        break;
    }
}

// ---- drops inside the grid ----

void ItemArrayAnimation::moveItem(const std::shared_ptr<Item>& item, int x, int y) {
    if (items->isUsingTempLocations()) {
        item->setTempLocation(x, y);
    } else {
        item->setLocation(x, y);
    }
}

// Lists each item once, row by row from the top left, so an item covering six of the cells appears
// a single time and front() is the one met first. Cells outside the grid are skipped, which allows
// rectangles that hang over the edge.
std::vector<std::shared_ptr<Item>>
ItemArrayAnimation::itemsCovering(int x, int y, int w, int h,
                                  const std::shared_ptr<Item>& except) const {
    std::vector<std::shared_ptr<Item>> found;
    for (int cy = y; cy < y + h; ++cy) {
        for (int cx = x; cx < x + w; ++cx) {
            if (cx < 0 || cy < 0 || cx >= hrzTiles || cy >= vrtTiles) {
                continue;
            }
            auto item = getItem(cx, cy);
            if (item && item != except &&
                std::find(found.begin(), found.end(), item) == found.end()) {
                found.push_back(std::move(item));
            }
        }
    }
    return found;
}

namespace {

// How far a list of items reaches along one axis from a start, as the shift rules measure it.
template <typename Pos, typename Size>
int span(const std::vector<std::shared_ptr<Item>>& list, int start, Pos pos, Size size) {
    int m = start;
    int result = 0;
    for (const auto& item : list) {
        m = std::min(m, pos(*item));
        result = std::max(result, pos(*item) - m + size(*item));
    }
    return result;
}

} // namespace

// Two stacks count as the same kind when their large image paths are equal. A full target returns
// false, so the drop goes on to the exchange rules. Merging changes the counts even when
// moveOnDrag_ is off.
bool ItemArrayAnimation::tryStackMerge(const std::shared_ptr<Item>& dragged,
                                       const std::shared_ptr<Item>& other, Location drop) {
    auto* from = dynamic_cast<Stackable*>(dragged.get());
    auto* into = dynamic_cast<Stackable*>(other.get());
    const auto& a = dragged->getLargeImagePath();
    const auto& b = other->getLargeImagePath();
    if (!from || !into || !a || !b || *a != *b || into->getItemCount() >= into->getStackSize()) {
        return false;
    }
    const int size = into->getStackSize();
    // With a stack size of 20, dropping 5 on 8 makes 13 and removes the emptied stack; dropping 15
    // on 8 fills the target to 20 and leaves 3 in the dragged stack, which keeps its cell.
    if (from->getItemCount() + into->getItemCount() <= size) {
        into->setItemCount(from->getItemCount() + into->getItemCount());
        from->setItemCount(0);
        fire(MouseInterfaceEvent::ITEMS_SORTED, other);
        items->removeItem(dragged);
    } else {
        const int room = size - into->getItemCount();
        from->setItemCount(from->getItemCount() - room);
        into->setItemCount(size);
        fire(MouseInterfaceEvent::ITEMS_SORTED, other);
    }
    repaint = true;
    setCursorLocation(drop.x, drop.y);
    return true;
}

void ItemArrayAnimation::dropInside(const std::shared_ptr<Item>& item, Location drop) {
    const int w = item->getWidth();
    const int h = item->getHeight();
    const Location old = cellOf(*item);
    const int tx = drop.x;
    const int ty = drop.y;
    const bool inside = tx >= 0 && ty >= 0 && tx + w <= hrzTiles && ty + h <= vrtTiles;
    // Listeners are told even when moveOnDrag_ is off and nothing was moved. The cell cursor is
    // set last, so the loot tip reflects the arrangement after the listeners ran.
    const auto finish = [&](const std::shared_ptr<Item>& reported) {
        repaint = true;
        fire(MouseInterfaceEvent::ITEMS_SORTED, reported);
        setCursorLocation(tx, ty);
    };
    // 1. A free place.
    if (inside && isVacantLocationIgnoringItem(tx, ty, w, h, item)) {
        if (moveOnDrag_) {
            moveItem(item, tx, ty);
        }
        finish(item);
        return;
    }
    // 2. The first other item on the rectangle decides what follows.
    const auto covering = itemsCovering(tx, ty, w, h, item);
    // Reached when the rectangle hangs over the edge and touches no other item: nothing moves and
    // no event is sent.
    if (covering.empty()) {
        return;
    }
    // 3. Stacks of the same kind merge.
    if (tryStackMerge(item, covering.front(), drop)) {
        return;
    }
    // 4. Everything under the rectangle trades places with the dragged item.
    const bool awayFromOld = std::abs(tx - old.x) >= w || std::abs(ty - old.y) >= h;
    if (inside && awayFromOld) {
        const auto whollyInside = [&](const std::shared_ptr<Item>& other) {
            const Location at = cellOf(*other);
            return at.x >= tx && at.y >= ty && at.x + other->getWidth() <= tx + w &&
                   at.y + other->getHeight() <= ty + h;
        };
        // An item sticking out of the target could also stick out of the vacated rectangle and hit
        // a neighbour, so one such item rules out the exchange.
        if (std::all_of(covering.begin(), covering.end(), whollyInside)) {
            if (moveOnDrag_) {
                for (const auto& other : covering) {
                    const Location at = cellOf(*other);
                    // Keeps each item's offset within the rectangle. Dragging a 2x2 item from (0,
                    // 0) to (4, 1) sends an item at (5, 2) to (1, 1).
                    moveItem(other, at.x + old.x - tx, at.y + old.y - ty);
                }
                moveItem(item, tx, ty);
            }
            finish(item);
            return;
        }
    }
    const auto xOf = [this](const Item& i) { return cellOf(i).x; };
    const auto yOf = [this](const Item& i) { return cellOf(i).y; };
    const auto widthOf = [](const Item& i) { return i.getWidth(); };
    const auto heightOf = [](const Item& i) { return i.getHeight(); };
    // 5. A sideways shift by one cell.
    if (std::abs(tx - old.x) == 1 && ty == old.y) {
        // The displaced items must be one column wide, because a one-cell shift frees a single
        // column.
        if (span(covering, hrzTiles, xOf, widthOf) == 1 && span(covering, ty, yOf, heightOf) <= h) {
            if (moveOnDrag_) {
                for (const auto& other : covering) {
                    const Location at = cellOf(*other);
                    // Sends the neighbour to the freed column. For w = 2 and old.x = 3, a shift
                    // right moves column 5 to 3, and a shift left moves column 2 to 4.
                    moveItem(other, at.x > old.x ? old.x : at.x + w, at.y);
                }
                moveItem(item, tx, ty);
            }
            finish(item);
        }
        return;
    }
    // 6. A vertical shift by one cell.
    if (tx == old.x && std::abs(ty - old.y) == 1) {
        if (span(covering, tx, xOf, widthOf) <= w && span(covering, vrtTiles, yOf, heightOf) == 1) {
            if (moveOnDrag_) {
                for (const auto& other : covering) {
                    const Location at = cellOf(*other);
                    // The same exchange by rows: for h = 3 and old.y = 1, a shift down moves row 4
                    // to 1, and a shift up moves row 0 to 3.
                    moveItem(other, at.x, at.y > old.y ? old.y : at.y + h);
                }
                moveItem(item, tx, ty);
            }
            finish(item);
        }
    }
}

} // namespace quarn
