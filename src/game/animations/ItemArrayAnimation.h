#pragma once

#include "animations/events/MouseInterfaceSource.h"
#include "dungeons/Location.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "platform/Color.h"
#include "platform/Image.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Item;
class ItemArray;
class MouseCursor;

// The window that shows an item grid as a framed panel of cells under a title line: every
// item's picture at its cells, a cell cursor for the keyboard, the hovered item in the loot
// tip, and the player's gestures (pick, rearrange by dragging, drop from another window) as
// gesture events. It changes nothing beyond the arrangement of its own grid.
//
// The content is drawn into a picture of the window's size that is redrawn only when the
// repaint mark is set: by the window's own handling, and by owners after changes it cannot see.
class ItemArrayAnimation : public WindowAnimation, public MouseInterfaceSource {
public:
    // The boolean argument has no effect.
    ItemArrayAnimation(int hrzTiles, int vrtTiles, bool flag,
                       std::optional<std::string> title = std::nullopt);
    ItemArrayAnimation(int hrzOffset, int vrtOffset, int hrzTiles, int vrtTiles, bool flag,
                       std::optional<std::string> title = std::nullopt);
    ~ItemArrayAnimation() override;

    // ---- geometry (tile size plus one grid line per cell) ----
    static int getWindowMargin();
    static int getTitleHeight();
    static int getCombinedHeight();
    static int cellWidth();
    static int cellHeight();
    int getGridX() const;
    int getGridY() const;
    int getHrzTiles() const { return hrzTiles; }
    int getVrtTiles() const { return vrtTiles; }

    // ---- configuration ----
    void setRightEnabled(bool b) { rightEnabled = b; }
    void setDragEnabled(bool b) { dragEnabled = b; }
    void setMoveOnDrag(bool b) { moveOnDrag_ = b; }
    void setCursorVisible(bool b);
    bool isRightEnabled() const { return rightEnabled; }
    bool isDragEnabled() const { return dragEnabled; }
    bool moveOnDrag() const { return moveOnDrag_; }
    bool isCursorVisible() const { return cursorVisible; }
    void setTitle(std::optional<std::string> text);
    std::optional<std::string> getTitle() const { return title->getText(); }
    const std::shared_ptr<LabelAnimation>& getTitleLabel() const { return title; }
    // None is ignored. The grid set here stays its owner's.
    void setItemArray(std::shared_ptr<ItemArray> grid);
    const std::shared_ptr<ItemArray>& getItemArray() const { return items; }

    // ---- queries answered by the grid ----
    int getItemCount() const;
    std::shared_ptr<Item> getItem(int index) const;
    std::shared_ptr<Item> getItem(int x, int y) const;
    int getItemIndex(int x, int y) const;
    int getItemIndex() const;
    // The item under the cursor; none when its cell is empty.
    virtual std::shared_ptr<Item> getItem() const;
    std::optional<Location> getVacantLocation(const std::shared_ptr<Item>& item) const;
    bool isVacantLocation(int x, int y, int w, int h) const;
    std::optional<Location>
    getVacantLocationIgnoringItem(const std::shared_ptr<Item>& item,
                                  const std::shared_ptr<Item>& ignored) const;
    bool isVacantLocationIgnoringItem(int x, int y, int w, int h,
                                      const std::shared_ptr<Item>& ignored) const;
    virtual bool contains(const std::shared_ptr<Item>& item) const;
    int getCursorX() const { return cursor.x; }
    int getCursorY() const { return cursor.y; }
    // A cell only while an ITEM_D_N_D event of this window is being delivered.
    const std::optional<Location>& getDragAndDropLocation() const { return dndLocation; }

    // ---- changes forwarded to the grid ----
    bool addItem(const std::shared_ptr<Item>& item);
    void addItem(const std::shared_ptr<Item>& item, bool autoPlace);
    std::shared_ptr<Item> setItem(const std::shared_ptr<Item>& item, int x, int y);
    void removeAllItems();
    bool sortItems();
    bool sortItems(std::vector<std::shared_ptr<Item>>& misfits);
    bool stackItem(const std::shared_ptr<Item>& item);
    std::shared_ptr<Item> removeItem(int index);
    bool removeItem(const std::shared_ptr<Item>& item);

    // ---- cursor ----
    // Each coordinate is taken only inside the grid; then the loot tip shows the item under
    // the cursor (or is cleared).
    void setCursorLocation(int x, int y);
    void setCursorX(int x) { setCursorLocation(x, cursor.y); }
    void setCursorY(int y) { setCursorLocation(cursor.x, y); }
    // One keyboard step; dx and dy are -1, 0 or 1.
    virtual void moveCursor(int dx, int dy);
    void setVisible(bool b) override;

    // ---- mouse ----
    void handleMouseEvent(MouseEvent& event) override;
    void handleKeyEvent(KeyEvent&) override {}
    // Ends any drag: the surface's default cursor comes back and the press is forgotten.
    virtual void clearMouseCursor();
    // The surface's cursor while it is not the default one (an item is dragged), else none.
    std::shared_ptr<MouseCursor> getCursor() override;
    // A middle click or wheel turn acts as Escape on the view that is shown.
    void handleMiddleButtonPressed(MouseEvent& event);
    const std::shared_ptr<Item>& getMousePressItem() const { return mousePressItem; }

    // ---- drawing ----
    void update(Graphics& g) override;
    // Draws state of its own in its frame: drawn in every frame while it is shown.
    bool changesByItself() const override { return true; }
    // The content is drawn again at the next frame.
    void setRepaint() { repaint = true; }
    bool isRepaintPending() const { return repaint; }

    // The grid cell under a window position; (-1, -1) outside the grid.
    Location getPointerCell(int mx, int my) const;
    // Where an item held by the drag cursor lands, from the picture's top-left corner
    // (ix, iy) relative to the grid origin.
    static Location getDropCell(int ix, int iy, int w, int h);

protected:
    // The item's picture and the frame to show: stacks by count, damaged halves by state.
    struct Picture {
        std::shared_ptr<Image> image;
        int frames = 1;
        int frame = 0;
    };
    static Picture pictureOf(const Item& item);
    // The cell the item sits in, by the grid's placement rule.
    Location cellOf(const Item& item) const;
    void drawTileGrid(Graphics& g, int x, int y, int cols, int rows, int cw, int ch, Color fill,
                      Color grid, Color edge) const;
    void drawTileGrid(Graphics& g, int x, int y, int cols, int rows, int cw, int ch) const;
    // Draws the window's content into the repaint picture; subclasses add their own after it.
    virtual void paintContent(Graphics& g);
    // Builds the drag cursor for the item with the hot spot given; false when it failed.
    bool startDrag(const std::shared_ptr<Item>& item, int hx, int hy);
    bool isDragCursorShown() const;
    // The item the surface's non-default cursor carries, if any.
    static std::shared_ptr<Item> draggedItem();
    void fire(int id, const std::shared_ptr<Item>& item);
    void fireDrop(const std::shared_ptr<Item>& item);
    // The tip shows the item under the cursor, or nothing.
    void refreshLootTip();
    // The grid handling of a mouse event, which the inventory runs for the grid area.
    void handleGridMouseEvent(MouseEvent& event);
    // The drop cell of the drag cursor's picture for this window, with the grid origin
    // shifted by (ox, oy); the probe's own coordinates are returned in probe.
    std::optional<Location> dragDropCell(int ox, int oy, Location* probe = nullptr) const;

    std::shared_ptr<ItemArray> items;
    int hrzOffset;
    int vrtOffset;
    int hrzTiles;
    int vrtTiles;
    Location cursor;
    bool cursorVisible = true;
    std::shared_ptr<Item> mousePressItem;
    bool selectItem = false;
    std::optional<Location> dndLocation;
    bool rightEnabled = false;
    bool dragEnabled = false;
    bool moveOnDrag_ = false;
    std::shared_ptr<LabelAnimation> title;

private:
    void dropInside(const std::shared_ptr<Item>& item, Location drop);
    bool tryStackMerge(const std::shared_ptr<Item>& dragged, const std::shared_ptr<Item>& other,
                       Location drop);
    std::vector<std::shared_ptr<Item>> itemsCovering(int x, int y, int w, int h,
                                                     const std::shared_ptr<Item>& except) const;
    void moveItem(const std::shared_ptr<Item>& item, int x, int y);

    bool repaint = true;
    std::shared_ptr<Image> content;
};

} // namespace quarn
