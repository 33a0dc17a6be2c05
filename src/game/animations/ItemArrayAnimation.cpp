/*
 * Shows a grid of item cells in a window and keeps a cursor cell in it. Lookups and changes pass
 * through to an ItemArray, which holds the items; this class adds the cursor, the loot tip that
 * follows it and the drawing. Changes made here set the repaint flag, and update() rebuilds one
 * cached picture when the flag is set or the size differs, then copies that picture to the screen.
 * Code that alters the ItemArray directly does not raise the flag, so the cached picture stays as
 * it was until something else does.
 */
#include "animations/ItemArrayAnimation.h"

#include "animations/LootTipAnimation.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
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

namespace {

// The absolute value makes an offset to either side widen the window; the last 1 is the grid's
// closing line. With 10 cells of 31, no offset and a margin of 16 this gives 310 + 32 + 1 = 343.
int windowWidth(int hrzOffset, int hrzTiles) {
    return (std::abs(hrzOffset) + hrzTiles) * ItemArrayAnimation::cellWidth() +
           2 * ItemArrayAnimation::getWindowMargin() + 1;
}

int windowHeight(int vrtOffset, int vrtTiles) {
    return (std::abs(vrtOffset) + vrtTiles) * ItemArrayAnimation::cellHeight() +
           2 * ItemArrayAnimation::getWindowMargin() + 1 + ItemArrayAnimation::getTitleHeight();
}

} // namespace

ItemArrayAnimation::ItemArrayAnimation(int hrzTiles_, int vrtTiles_, bool flag,
                                       std::optional<std::string> text)
    : ItemArrayAnimation(0, 0, hrzTiles_, vrtTiles_, flag, std::move(text)) {}

ItemArrayAnimation::ItemArrayAnimation(int hrzOffset_, int vrtOffset_, int hrzTiles_, int vrtTiles_,
                                       bool /*flag*/, std::optional<std::string> text)
    : WindowAnimation(ImageDefines::getDefaultWindowPath(), 0, 0,
                      windowWidth(hrzOffset_, hrzTiles_), windowHeight(vrtOffset_, vrtTiles_),
                      "ItemArrayAnimation"),
      items(std::make_shared<ItemArray>(hrzTiles_, vrtTiles_, true)), hrzOffset(hrzOffset_),
      vrtOffset(vrtOffset_), hrzTiles(hrzTiles_), vrtTiles(vrtTiles_) {
    // The frame sheet may raise a tiny window's size; the grid decides it.
    WindowAnimation::setBounds(0, 0, windowWidth(hrzOffset, hrzTiles),
                               windowHeight(vrtOffset, vrtTiles));
    setClickable(true);
    const int margin = getWindowMargin();
    title = std::make_shared<LabelAnimation>(margin, 3 * margin / 4, hrzTiles * cellWidth() + 1,
                                             getTitleHeight());
    title->setFont(FontDefines::getDefaultLabelFont());
    title->setText(std::move(text));
    title->setVisible(true);
    addChild(title);
}

ItemArrayAnimation::~ItemArrayAnimation() = default;

int ItemArrayAnimation::getWindowMargin() {
    return ImageDefines::isHighResolution() ? 21 : 16;
}

int ItemArrayAnimation::getTitleHeight() {
    return ImageDefines::isHighResolution() ? 30 : 20;
}

int ItemArrayAnimation::getCombinedHeight() {
    return getWindowMargin() + getTitleHeight();
}

// One pixel more than the tile, for the line that neighbouring cells share.
int ItemArrayAnimation::cellWidth() {
    return ImageDefines::TILE_WIDTH + 1;
}

int ItemArrayAnimation::cellHeight() {
    return ImageDefines::TILE_HEIGHT + 1;
}

// A positive offset pushes the grid right and leaves free cells before it. A negative one leaves
// the grid at the margin, and the cells windowWidth adds for it end up on the right.
int ItemArrayAnimation::getGridX() const {
    return getWindowMargin() + (hrzOffset > 0 ? hrzOffset * cellWidth() : 0);
}

int ItemArrayAnimation::getGridY() const {
    return getCombinedHeight() + (vrtOffset > 0 ? vrtOffset * cellHeight() : 0);
}

void ItemArrayAnimation::setCursorVisible(bool b) {
    if (cursorVisible != b) {
        cursorVisible = b;
        repaint = true;
    }
}

void ItemArrayAnimation::setTitle(std::optional<std::string> text) {
    title->setText(std::move(text));
}

// Ignoring null keeps items non-null, which the queries and changes below rely on, as they use it
// without a check.
void ItemArrayAnimation::setItemArray(std::shared_ptr<ItemArray> grid) {
    if (grid) {
        items = std::move(grid);
        repaint = true;
    }
}

// ---- queries ----

int ItemArrayAnimation::getItemCount() const {
    return items->getItemCount();
}

std::shared_ptr<Item> ItemArrayAnimation::getItem(int index) const {
    return items->getItem(index);
}

std::shared_ptr<Item> ItemArrayAnimation::getItem(int x, int y) const {
    return items->getItem(x, y);
}

int ItemArrayAnimation::getItemIndex(int x, int y) const {
    return items->getItemIndex(x, y);
}

int ItemArrayAnimation::getItemIndex() const {
    return items->getItemIndex(cursor.x, cursor.y);
}

std::shared_ptr<Item> ItemArrayAnimation::getItem() const {
    return items->getItem(cursor.x, cursor.y);
}

std::optional<Location>
ItemArrayAnimation::getVacantLocation(const std::shared_ptr<Item>& item) const {
    return items->getVacantLocation(item);
}

bool ItemArrayAnimation::isVacantLocation(int x, int y, int w, int h) const {
    return items->isVacantLocation(x, y, w, h);
}

std::optional<Location>
ItemArrayAnimation::getVacantLocationIgnoringItem(const std::shared_ptr<Item>& item,
                                                  const std::shared_ptr<Item>& ignored) const {
    return items->getVacantLocationIgnoringItem(item, ignored);
}

bool ItemArrayAnimation::isVacantLocationIgnoringItem(int x, int y, int w, int h,
                                                      const std::shared_ptr<Item>& ignored) const {
    return items->isVacantLocationIgnoringItem(x, y, w, h, ignored);
}

bool ItemArrayAnimation::contains(const std::shared_ptr<Item>& item) const {
    return items->contains(item);
}

// ---- changes ----

bool ItemArrayAnimation::addItem(const std::shared_ptr<Item>& item) {
    // Raised whatever the call returns; an add that changes nothing costs one extra rebuild.
    repaint = true;
    return items->addItem(item);
}

void ItemArrayAnimation::addItem(const std::shared_ptr<Item>& item, bool autoPlace) {
    repaint = true;
    items->addItem(item, autoPlace);
}

std::shared_ptr<Item> ItemArrayAnimation::setItem(const std::shared_ptr<Item>& item, int x, int y) {
    repaint = true;
    return items->setItem(item, x, y);
}

void ItemArrayAnimation::removeAllItems() {
    repaint = true;
    items->removeAllItems();
}

bool ItemArrayAnimation::sortItems() {
    repaint = true;
    return items->sortItems();
}

bool ItemArrayAnimation::sortItems(std::vector<std::shared_ptr<Item>>& misfits) {
    repaint = true;
    return items->sortItems(&misfits);
}

bool ItemArrayAnimation::stackItem(const std::shared_ptr<Item>& item) {
    repaint = true;
    return items->stackItem(item);
}

std::shared_ptr<Item> ItemArrayAnimation::removeItem(int index) {
    auto removed = items->removeItem(index);
    repaint = true;
    // The removed item may be the one under the cursor; without this the tip would go on showing
    // it.
    refreshLootTip();
    return removed;
}

bool ItemArrayAnimation::removeItem(const std::shared_ptr<Item>& item) {
    const bool removed = items->removeItem(item);
    repaint = true;
    refreshLootTip();
    return removed;
}

// ---- cursor ----

void ItemArrayAnimation::refreshLootTip() {
    const auto& tip = Singletons::lootTips;
    if (!tip) {
        return;
    }
    // A virtual call, so a subclass decides what the tip shows; InventoryAnimation answers with
    // the item of its selected slot.
    if (auto item = getItem()) {
        tip->setItem(item);
        tip->setVisible(true);
    } else {
        tip->setItem(nullptr);
    }
}

// The axes are checked separately: in a grid 10 wide and 4 high, a move to (10, 3) keeps the old
// column and still takes row 3. The tip is refreshed even if the cursor stays put, which
// setVisible relies on.
void ItemArrayAnimation::setCursorLocation(int x, int y) {
    const Location before = cursor;
    if (x >= 0 && x < hrzTiles) {
        cursor.x = x;
    }
    if (y >= 0 && y < vrtTiles) {
        cursor.y = y;
    }
    if (cursor != before) {
        repaint = true;
    }
    refreshLootTip();
}

// Steps off the whole item rather than off the cell the cursor is in. From an item 2 wide and 3
// high at (4, 1), one step right gives column 4 + 1 + 1 = 6; rows 1 to 3 of that column are
// searched and the first item met takes the cursor, or else it lands on (6, 1). A step left adds
// no width and gives column 3.
void ItemArrayAnimation::moveCursor(int dx, int dy) {
    const auto item = getItem();
    if (!item) {
        setCursorLocation(cursor.x + dx, cursor.y + dy);
        return;
    }
    const Location at = cellOf(*item);
    int nx = at.x + dx + (dx > 0 ? item->getWidth() - 1 : 0);
    int ny = at.y + dy + (dy > 0 ? item->getHeight() - 1 : 0);
    if (dx != 0 && dy != 0) {
        setCursorLocation(nx, ny);
        return;
    }
    if (dx != 0) {
        for (int i = 0; i < item->getHeight(); ++i) {
            if (getItem(nx, ny + i)) {
                setCursorLocation(nx, ny + i);
                return;
            }
        }
    } else if (dy != 0) {
        for (int i = 0; i < item->getWidth(); ++i) {
            if (getItem(nx + i, ny)) {
                setCursorLocation(nx + i, ny);
                return;
            }
        }
    }
    setCursorLocation(nx, ny);
}

void ItemArrayAnimation::setVisible(bool b) {
    WindowAnimation::setVisible(b);
    if (b) {
        setCursorLocation(cursor.x, cursor.y);
    }
}

// An item carries two positions, and the array says which one is in use. Drawing and cursor moves
// take it from here so that they agree on where an item lies.
Location ItemArrayAnimation::cellOf(const Item& item) const {
    return items->isUsingTempLocations() ? Location(item.getTempX(), item.getTempY())
                                         : Location(item.getX(), item.getY());
}

// ---- drawing ----

ItemArrayAnimation::Picture ItemArrayAnimation::pictureOf(const Item& item) {
    Picture p;
    p.image = item.getLargeImage();
    if (const auto* stack = dynamic_cast<const Stackable*>(&item);
        stack && stack->getLargeImages() > 0) {
        p.frames = stack->getLargeImages();
        // The frame follows the stack size and stops at the last one: with 5 frames, 1 item gives
        // frame 0, 3 give 2 and 20 give 4; a count of 0 is raised to frame 0.
        p.frame = std::max(0, std::min(stack->getItemCount() - 1, p.frames - 1));
    } else if (item.isDamagable()) {
        p.frames = 2;
        p.frame = item.isDamaged() ? 1 : 0;
    }
    return p;
}

void ItemArrayAnimation::drawTileGrid(Graphics& g, int x, int y, int cols, int rows, int cw, int ch,
                                      Color fill, Color grid, Color edge) const {
    if (cols <= 0 || rows <= 0) {
        return;
    }
    // Here cw and ch are tile sizes without the line, unlike cellWidth(). Two columns of 30 need 2
    // * 31 + 1 = 63 pixels, with lines at 0, 31 and 62.
    const int w = cols * (cw + 1) + 1;
    const int h = rows * (ch + 1) + 1;
    g.setColor(fill);
    g.fillRect(x, y, w, h);
    g.setColor(grid);
    for (int i = 1; i < cols; ++i) {
        g.fillRect(x + i * (cw + 1), y, 1, h);
    }
    for (int j = 1; j < rows; ++j) {
        g.fillRect(x, y + j * (ch + 1), w, 1);
    }
    g.setColor(edge);
    g.drawRect(x, y, w - 1, h - 1);
}

void ItemArrayAnimation::drawTileGrid(Graphics& g, int x, int y, int cols, int rows, int cw,
                                      int ch) const {
    drawTileGrid(g, x, y, cols, rows, cw, ch, ColorDefines::GRAY_FILL_COLOR,
                 ColorDefines::GRAY_GRID_COLOR, ColorDefines::GRAY_EDGE_COLOR);
}

void ItemArrayAnimation::paintContent(Graphics& g) {
    const int gx = getGridX();
    const int gy = getGridY();
    const int tw = ImageDefines::TILE_WIDTH;
    const int th = ImageDefines::TILE_HEIGHT;
    drawTileGrid(g, gx, gy, hrzTiles, vrtTiles, tw, th);
    // Drawn over the grid and under the items. An item is marked across its whole area, wherever
    // in it the cursor stands; an empty cell is marked alone.
    if (cursorVisible) {
        if (const auto item = getItem()) {
            const Location at = cellOf(*item);
            drawTileGrid(g, gx + at.x * cellWidth(), gy + at.y * cellHeight(), item->getWidth(),
                         item->getHeight(), tw, th, ColorDefines::GREEN_FILL_COLOR,
                         ColorDefines::GREEN_GRID_COLOR, ColorDefines::GREEN_EDGE_COLOR);
        } else {
            drawTileGrid(g, gx + cursor.x * cellWidth(), gy + cursor.y * cellHeight(), 1, 1, tw, th,
                         ColorDefines::RED_FILL_COLOR, ColorDefines::RED_GRID_COLOR,
                         ColorDefines::RED_EDGE_COLOR);
        }
    }
    const int count = items->getItemCount();
    for (int i = 0; i < count; ++i) {
        const auto item = items->getItem(i);
        // With dragging enabled the pressed item is left out of its cell, so it does not appear
        // twice while its picture is on the pointer.
        if (!item || (dragEnabled && item == mousePressItem)) {
            continue;
        }
        const Picture p = pictureOf(*item);
        if (!p.image) {
            continue;
        }
        const Location at = cellOf(*item);
        // The frames lie side by side, so the width is divided by their number, which must not be
        // 0. In an image 150 wide with 5 frames, frame 2 starts at 60.
        const int fw = p.image->getWidth() / p.frames;
        const int fh = p.image->getHeight();
        g.drawImage(*p.image, gx + at.x * cellWidth() + 1, gy + at.y * cellHeight() + 1, fw, fh,
                    p.frame * fw, 0, fw, fh);
    }
}

void ItemArrayAnimation::update(Graphics& g) {
    if (repaint || !content || content->getWidth() != getWidth() ||
        content->getHeight() != getHeight()) {
        // Cleared before painting, so a change flagged while painting runs leads to another
        // rebuild at the next update.
        repaint = false;
        if (!content || content->getWidth() != getWidth() || content->getHeight() != getHeight()) {
            content = Image::create(getWidth(), getHeight());
        }
        // If no picture could be made, the null content alone brings the next update back here to
        // try again.
        if (!content) {
            return;
        }
        // The frame and the content go into one picture, so a frame without changes is a
        // single copy.
        Graphics cg(content);
        // The picture is reused between rebuilds, so without clearing, old pixels would show
        // wherever the new drawing leaves gaps.
        cg.clearRect(0, 0, getWidth(), getHeight());
        WindowAnimation::update(cg);
        paintContent(cg);
    }
    g.drawImage(*content, 0, 0);
}

} // namespace quarn
