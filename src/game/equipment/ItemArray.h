#pragma once

#include "dungeons/Location.h"
#include "xml/Extensible.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Coin;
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
    // 7 x 7 with the given flag.
    explicit ItemArray(bool useTemp);
    // 0 x 0 with stored positions, then the element read into it.
    explicit ItemArray(const std::shared_ptr<XMLNode>& node);
    // The same size and flag, listing a duplicate of every item in the same order (fresh ids,
    // temporary positions 0, 0); the selection starts at 0.
    ItemArray(const ItemArray& other);
    ItemArray& operator=(const ItemArray&) = delete;

    // "itemarray" with "width", "height" and "usetemp", then each item's element in list order.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    // The size and flag where given, then every item the children make appended at its saved
    // cell (no vacancy test; the list is not emptied first). Whatever the element's own name.
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;
    // The element's text.
    std::string toString() const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isUsingTempLocations() const { return useTemp_; }
    bool useTempLocation() const { return useTemp_; }
    // The cells the listed items cover, and all cells of the grid.
    int getUsedSpace() const;
    int getMaxSpace() const;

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
    // Places the item with its top-left cell at (x, y) when that block is free and appends it;
    // none when it was placed, the item itself when it was not (so a hand holding it keeps it).
    std::shared_ptr<Item> setItem(const std::shared_ptr<Item>& item, int x, int y);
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
    int getItemIndex() const;
    // An index outside the list selects 0.
    void setItemIndex(int index);
    // Selects the first entry that is this very object; an unlisted item changes nothing.
    void setItemIndex(const std::shared_ptr<Item>& item);

    // ---- gold: the gold coin piles of the grid taken as an amount
    // Pays the amount in as piles of 50 and one remainder, which tops up the piles already
    // there first. Nothing is added, and false comes back, for an amount of 0 or less or when
    // the free cells cannot hold a pile for each part, the remainder included.
    bool addGoldCoins(int amount);
    // Takes the amount from the last gold piles of the list first. False, with nothing taken,
    // for a negative amount or more than the grid holds.
    bool removeGoldCoins(int amount);

    // ---- sorting
    // The first free cell for the item's size from the bottom row up (column by column from
    // the left while vertical sorting is on); none when it fits nowhere.
    std::optional<Location> getVacantBottomLocation(const std::shared_ptr<Item>& item) const;
    // Takes every item out and places it again, size class by size class (the tallest and
    // widest first), packed from the top-left corner; on a three-row grid holding a two-wide
    // item the one-row classes fill the bottom row first. An item of no size class comes last.
    // True when every item found a place; those that did not are appended to the misfits when
    // given, and otherwise stay listed at their old cells, last.
    bool sortItems(std::vector<std::shared_ptr<Item>>* misfits = nullptr);
    // Merges an unlisted stackable item into the piles of the same large picture, in list
    // order, filling each. True when the whole count went in; false otherwise, and then the
    // item keeps what did not fit. Anything but a stackable item with a picture changes
    // nothing.
    bool stackItem(const std::shared_ptr<Item>& item);

    // ---- queries: the first item of the list that passes, one drawn at random among all
    // that pass, or whether one does
    bool contains(const std::shared_ptr<Item>& item) const;
    // The display name holds the text (case-sensitive).
    bool contains(const std::string& name) const;
    std::shared_ptr<Item> getFirstItem(const std::string& name) const;
    std::shared_ptr<Item> getRandomItem(const std::string& name) const;
    // The type word equals the text ("potion", "weapon", ...).
    std::shared_ptr<Item> getFirstItemByType(const std::string& type) const;
    std::shared_ptr<Item> getRandomItem() const;
    bool containsMeleeWeapons() const;
    std::shared_ptr<Item> getFirstMeleeWeapon() const;
    bool containsSmallMeleeWeapons() const;
    std::shared_ptr<Item> getFirstSmallMeleeWeapon() const;
    bool containsMediumMeleeWeapons() const;
    std::shared_ptr<Item> getFirstMediumMeleeWeapon() const;
    bool containsLargeMeleeWeapons() const;
    std::shared_ptr<Item> getFirstLargeMeleeWeapon() const;
    // Only a ranged weapon whose missiles lie in this grid too.
    bool containsRangedWeapons() const;
    std::shared_ptr<Item> getFirstRangedWeapon() const;
    bool containsThrownWeapons() const;
    std::shared_ptr<Item> getFirstThrownWeapon() const;
    std::shared_ptr<Item> getRandomThrownWeapon() const;
    bool containsArmours() const;
    std::shared_ptr<Item> getFirstArmour() const;
    bool containsHelmets() const;
    std::shared_ptr<Item> getFirstHelmet() const;
    bool containsShields() const;
    std::shared_ptr<Item> getFirstShield() const;
    bool containsArrows() const;
    std::shared_ptr<Item> getFirstArrows() const;
    bool containsBolts() const;
    std::shared_ptr<Item> getFirstBolts() const;
    bool containsAmulets() const;
    // With the flag, only an amulet without a cursed effect.
    std::shared_ptr<Item> getFirstAmulet(bool uncursed) const;
    bool containsRings() const;
    std::shared_ptr<Item> getFirstRing(bool uncursed) const;
    bool containsScrolls() const;
    bool containsPotions() const;
    bool containsWands() const;
    bool containsHungerRegenFood() const;
    std::shared_ptr<Item> getFirstHungerRegenFood() const;
    std::shared_ptr<Item> getRandomHungerRegenFood() const;
    bool containsThirstRegenFood() const;
    std::shared_ptr<Item> getFirstThirstRegenFood() const;
    std::shared_ptr<Item> getRandomThirstRegenFood() const;

private:
    template <typename Test>
    std::shared_ptr<Item> firstWith(Test test) const;
    template <typename Test>
    std::shared_ptr<Item> randomWith(Test test) const;
    // The first item in list order covering a cell of the block (the ignored one aside).
    std::shared_ptr<Item> findBlocker(int x, int y, int width, int height,
                                      const std::shared_ptr<Item>& ignored) const;
    // x when the block at (x, y) is free (inside the grid), else the next column worth trying.
    int nextCandidateColumn(int x, int y, int width, int height,
                            const std::shared_ptr<Item>& ignored) const;
    // The next row worth trying after a row with no free column, downward or upward.
    std::int64_t nextCandidateRow(int y, int h, const std::shared_ptr<Item>& ignored,
                                  bool upward) const;
    // The leftmost free top-left column on the row for the size; none when the row has none.
    std::optional<int> firstFreeColumn(int y, int w, int h,
                                       const std::shared_ptr<Item>& ignored) const;
    // A new gold pile of that many coins; none when the item list has no gold row.
    static std::shared_ptr<Coin> makeGoldPile(int coins);
    // Whether at least that many cells are covered by no listed item (overlapping pieces count
    // twice, so a damaged grid is judged fuller, never emptier).
    bool hasVacantCells(std::int64_t needed) const;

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
