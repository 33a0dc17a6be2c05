#pragma once

#include "dungeons/Location.h"
#include "xml/Extensible.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quarn {

class Item;
class XMLNode;
class XMLTree;

// A grid of items without a cell matrix: an ordered list in which every item covers the
// rectangle of its position and size. Backpacks and merchant stock place items by their stored
// position; windows that show somebody else's items place them by the temporary one. Every
// operation runs under the grid's own lock, taken inside the scene lock.
class ItemArray : public Extensible {
public:
    // 7 x 7, stored positions.
    ItemArray();
    ItemArray(int width, int height);
    ItemArray(int width, int height, bool useTemp);
    // 0 x 0 with stored positions, then the element read into it.
    explicit ItemArray(const std::shared_ptr<XMLNode>& node);
    ItemArray(const ItemArray&) = delete;
    ItemArray& operator=(const ItemArray&) = delete;

    // "itemarray" with "width", "height" and "usetemp", then each item's element in list order.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    // The size and flag where given, then every item the children make appended at its saved
    // cell (no vacancy test; the list is not emptied first). Whatever the element's own name.
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isUsingTempLocations() const { return useTemp_; }

    int getItemCount() const;
    // The item at that list position; none outside the list.
    std::shared_ptr<Item> getItem(int index) const;
    // The first item in list order whose rectangle covers the cell; none for a free cell.
    std::shared_ptr<Item> getItem(int x, int y) const;
    // Its list index; -1 for a free cell.
    int getItemIndex(int x, int y) const;
    // The item's cell in this grid: temporary or stored position by the grid's mode; -1 for
    // none.
    int getItemX(const std::shared_ptr<Item>& item) const;
    int getItemY(const std::shared_ptr<Item>& item) const;

    // True when the rectangle lies inside the grid and no item covers any of its cells.
    bool isVacantLocation(int x, int y, int width, int height) const;
    // The first free cell for the item's size in the grid's scan order; none when it fits
    // nowhere.
    std::optional<Location> getVacantLocation(const std::shared_ptr<Item>& item) const;
    // The same search in which the cells of the ignored object count as free: the item coming
    // back from a slot may take the cells of the one about to leave for it.
    std::optional<Location>
    getVacantLocationIgnoringItem(const std::shared_ptr<Item>& item,
                                  const std::shared_ptr<Item>& ignored) const;
    bool isVacantLocationIgnoringItem(int x, int y, int width, int height,
                                      const std::shared_ptr<Item>& ignored) const;
    // Column by column only for a 7 x 7 grid while the profile's vertical-sort option is on; a
    // grid without a profile scans row by row.
    bool isVerticalSort() const;

    // With auto-placement the item goes to the first free cell (its temporary position in a
    // grid that uses them, else its stored one); without, it must fit where it is stored. None
    // and the shared natural weapons are refused; the grid does not check for an item it
    // already holds.
    bool addItem(const std::shared_ptr<Item>& item, bool autoPlace);
    bool addItem(const std::shared_ptr<Item>& item);
    // Keeps the selection index.
    void removeAllItems();
    // Takes out the entry at that position; none outside the list. The selection stays inside
    // the list.
    std::shared_ptr<Item> removeItem(int index);
    // Takes out the first entry that is this very object.
    bool removeItem(const std::shared_ptr<Item>& item);
    // Marks every listed item STATIC, so none is dropped when its carrier dies.
    void setAllItemsStatic();
    // The coins of every gold pile; no other item counts.
    int getCombinedGoldCoins() const;
    int getItemIndex() const { return itemIndex_; }

    // ---- sorting
    // The first free cell for the item's size from the bottom row up (column by column from
    // the left while vertical sorting is on); none when it fits nowhere.
    std::optional<Location> getVacantBottomLocation(const std::shared_ptr<Item>& item) const;
    // Takes every item out and places it again, size class by size class (the tallest and
    // widest first), packed from the top-left corner; on a three-row grid holding a two-wide
    // item the one-row classes fill the bottom row first. An item of no size class comes last.
    // True when every item found a place; those that did not are appended to the misfits when
    // given, and otherwise stay out of the grid.
    bool sortItems(std::vector<std::shared_ptr<Item>>* misfits = nullptr);

private:
    // One pass of the sort: the pool's items of exactly that size, in pool order.
    bool addItemsWithSize(std::vector<std::shared_ptr<Item>>& pool, int w, int h, bool bottomFirst,
                          std::vector<std::shared_ptr<Item>>* misfits);
    // The items left in the pool, wherever they fit.
    bool addRemainingItems(std::vector<std::shared_ptr<Item>>& pool,
                           std::vector<std::shared_ptr<Item>>* misfits);
    bool placeFound(const std::shared_ptr<Item>& item, const std::optional<Location>& cell,
                    std::vector<std::shared_ptr<Item>>* misfits);
    void keepSelectionInside();

    int width_;
    int height_;
    std::vector<std::shared_ptr<Item>> items_;
    int itemIndex_ = 0;
    bool useTemp_;
    mutable std::recursive_mutex lock_;
};

} // namespace quarn
