/*
 * Places items on a grid, finds free cells for them and looks them up by cell, index or identity.
 * No map of occupied cells is kept: vacancy tests end in findBlocker, which compares rectangles
 * with the list. An automatic add asks getVacantLocation for a cell, writes that cell into the
 * item and then appends it. The cell lives in the item and not in the list, so relocating a listed
 * item from outside changes what is free here. Methods call one another while they hold the lock,
 * which works only because the mutex is recursive.
 */
#include "equipment/ItemArray.h"

#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "equipment/Coin.h"
#include "equipment/Item.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"

#include <algorithm>
#include <cstdint>

namespace quarn {

namespace {

// Both the side of the default grid and the size isVerticalSort tests for, so a change here also
// changes which grids can be scanned by column.
constexpr int BACKPACK_SIZE = 7;

} // namespace

ItemArray::ItemArray() : ItemArray(BACKPACK_SIZE, BACKPACK_SIZE, false) {}

ItemArray::ItemArray(int width, int height) : ItemArray(width, height, false) {}

ItemArray::ItemArray(int width, int height, bool useTemp)
    : width_(width), height_(height), useTemp_(useTemp) {}

ItemArray::ItemArray(bool useTemp) : ItemArray(BACKPACK_SIZE, BACKPACK_SIZE, useTemp) {}

// The size and flag start as placeholders because they must be read under the other grid's lock,
// which is first held in the body. The new grid's own lock is not needed, as no other thread can
// know the object yet.
ItemArray::ItemArray(const ItemArray& other) : width_(0), height_(0), useTemp_(false) {
    std::lock_guard guard(other.lock_);
    width_ = other.width_;
    height_ = other.height_;
    useTemp_ = other.useTemp_;
    items_.reserve(other.items_.size());
    for (const auto& item : other.items_) {
        auto copy = item->duplicate();
        copy->setTempLocation(0, 0);
        items_.push_back(copy);
    }
}

int ItemArray::getUsedSpace() const {
    std::lock_guard guard(lock_);
    // Wide and cut at the integer range: a damaged save may give any size.
    std::int64_t used = 0;
    for (const auto& item : items_) {
        // Each item's share is cut first, so that no number of huge items overflows the sum.
        used += std::clamp<std::int64_t>(std::int64_t{item->getWidth()} * item->getHeight(),
                                         INT32_MIN, INT32_MAX);
    }
    // Areas are added per item, so overlapping items count twice: a 2 x 3 item and a 1 x 1 item
    // give 7 wherever they lie.
    return static_cast<int>(std::clamp<std::int64_t>(used, INT32_MIN, INT32_MAX));
}

int ItemArray::getMaxSpace() const {
    std::lock_guard guard(lock_);
    // One factor is widened before multiplying, since an int product could overflow: 100000 x
    // 100000 is 10000000000 here and comes back as 2147483647.
    const std::int64_t cells = std::int64_t{width_} * height_;
    return static_cast<int>(std::clamp<std::int64_t>(cells, INT32_MIN, INT32_MAX));
}

std::shared_ptr<Item> ItemArray::setItem(const std::shared_ptr<Item>& item, int x, int y) {
    if (!item) {
        return nullptr;
    }
    std::lock_guard guard(lock_);
    // The test and the append share one lock hold, so no other thread can take the block in
    // between. On refusal the item's position is left untouched.
    if (!isVacantLocation(x, y, item->getWidth(), item->getHeight())) {
        return item;
    }
    if (useTemp_) {
        item->setTempLocation(x, y);
    } else {
        item->setLocation(x, y);
    }
    items_.push_back(item);
    return nullptr;
}

int ItemArray::getItemIndex() const {
    std::lock_guard guard(lock_);
    return itemIndex_;
}

void ItemArray::setItemIndex(int index) {
    std::lock_guard guard(lock_);
    itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : 0;
}

void ItemArray::setItemIndex(const std::shared_ptr<Item>& item) {
    if (!item) {
        return;
    }
    std::lock_guard guard(lock_);
    // Compares pointers, so an equal-looking duplicate does not match.
    auto found = std::find(items_.begin(), items_.end(), item);
    if (found != items_.end()) {
        itemIndex_ = static_cast<int>(found - items_.begin());
    }
}

int ItemArray::getItemCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(items_.size());
}

std::shared_ptr<Item> ItemArray::getItem(int index) const {
    std::lock_guard guard(lock_);
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return nullptr;
    }
    return items_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Item> ItemArray::getItem(int x, int y) const {
    std::lock_guard guard(lock_);
    // The lock stays held from this lookup to the element access, so the index cannot go stale.
    const int index = getItemIndex(x, y);
    return index < 0 ? nullptr : items_[static_cast<std::size_t>(index)];
}

int ItemArray::getItemIndex(int x, int y) const {
    std::lock_guard guard(lock_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        // Wide sums: a damaged element may hold any number.
        const std::int64_t left = getItemX(item);
        const std::int64_t top = getItemY(item);
        // The right and bottom edges are exclusive: an item at (2, 3) that is 2 wide and 1 high
        // covers (2, 3) and (3, 3) but not (4, 3). An item of width or height 0 covers no cell.
        if (left <= x && x < left + item->getWidth() && top <= y && y < top + item->getHeight()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ItemArray::getItemX(const std::shared_ptr<Item>& item) const {
    if (!item) {
        return -1;
    }
    return useTemp_ ? item->getTempX() : item->getX();
}

int ItemArray::getItemY(const std::shared_ptr<Item>& item) const {
    if (!item) {
        return -1;
    }
    return useTemp_ ? item->getTempY() : item->getY();
}

bool ItemArray::isVacantLocation(int x, int y, int width, int height) const {
    return isVacantLocationIgnoringItem(x, y, width, height, nullptr);
}

bool ItemArray::isVacantLocationIgnoringItem(int x, int y, int width, int height,
                                             const std::shared_ptr<Item>& ignored) const {
    std::lock_guard guard(lock_);
    // The far edges are summed in 64 bits so that a huge size cannot wrap round and pass. In a
    // grid 7 wide, a 2-wide block fits at x = 5 (5 + 2 = 7) but not at x = 6.
    if (x < 0 || y < 0 || std::int64_t{x} + width > width_ || std::int64_t{y} + height > height_) {
        return false;
    }
    return !findBlocker(x, y, width, height, ignored);
}

// Takes no lock and does not check the grid's bounds; the callers do both.
std::shared_ptr<Item> ItemArray::findBlocker(int x, int y, int width, int height,
                                             const std::shared_ptr<Item>& ignored) const {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Rectangles against the list rather than cell by cell: a damaged save may give a grid
    // and items of any size, and a walk over their cells would never end.
    const std::int64_t right = std::int64_t{x} + width;
    const std::int64_t bottom = std::int64_t{y} + height;
    for (const auto& item : items_) {
        if (!item || item == ignored || item->getWidth() <= 0 || item->getHeight() <= 0) {
            continue;
        }
        const std::int64_t left = getItemX(item);
        const std::int64_t top = getItemY(item);
        // Two spans overlap when each starts before the other ends. Touching edges do not count:
        // an item at column 2 with width 2 ends at 4, so a block starting at column 4 is clear of
        // it.
        if (left < right && x < left + item->getWidth() && top < bottom &&
            y < top + item->getHeight()) {
            return item;
        }
    }
    return nullptr;
}

std::int64_t ItemArray::nextCandidateRow(int y, int h, const std::shared_ptr<Item>& ignored,
                                         bool upward) const {
    // Called when no column of the rows [y, y + h) is free. Every item crossing those rows
    // keeps crossing the rows searched next until the first of them ends (going down) or
    // begins (going up), so every row before that is blocked too and is skipped.
    std::int64_t next = upward ? INT64_MIN : INT64_MAX;
    const std::int64_t end = std::int64_t{y} + h;
    for (const auto& item : items_) {
        if (!item || item == ignored || item->getWidth() <= 0 || item->getHeight() <= 0) {
            continue;
        }
        const std::int64_t top = getItemY(item);
        const std::int64_t bottom = top + item->getHeight();
        if (top < end && y < bottom) {
            // Going down with y = 0 and h = 2, crossing items that end at rows 1 and 3 give 1, the
            // earliest end. Going up from y = 5 with h = 2, a crossing item whose top is 4 gives
            // 2, where rows 2 and 3 just clear it.
            next = upward ? std::max(next, top - h) : std::min(next, bottom);
        }
    }
    // The result always differs from y by at least one row, so a search cannot stall. If no item
    // crosses the rows, the extreme start value remains, which ends a downward search.
    return upward ? std::min<std::int64_t>(next, std::int64_t{y} - 1)
                  : std::max<std::int64_t>(next, std::int64_t{y} + 1);
}

int ItemArray::nextCandidateColumn(int x, int y, int width, int height,
                                   const std::shared_ptr<Item>& ignored) const {
    // No candidate left of the blocker's right edge can be free on this row: jumping there
    // keeps a search over a wide grid read from a damaged save from walking every cell.
    const auto blocker = findBlocker(x, y, width, height, ignored);
    if (!blocker) {
        return x;
    }
    // With x = 0, width 2 and a blocker on columns 1 to 3, the result is 4. The blocker is the
    // first in list order, not the one reaching furthest right, so the caller may need several
    // jumps to pass a cluster.
    const std::int64_t right = std::int64_t{getItemX(blocker)} + blocker->getWidth();
    return right > x + 1 ? static_cast<int>(std::min<std::int64_t>(right, INT32_MAX)) : x + 1;
}

bool ItemArray::isVerticalSort() const {
    std::lock_guard guard(lock_);
    const auto& profile = Singletons::keyConfig;
    return profile && profile->isVerticalSort() && width_ == BACKPACK_SIZE &&
           height_ == BACKPACK_SIZE;
}

std::optional<Location> ItemArray::getVacantLocation(const std::shared_ptr<Item>& item) const {
    return getVacantLocationIgnoringItem(item, nullptr);
}

std::optional<Location>
ItemArray::getVacantLocationIgnoringItem(const std::shared_ptr<Item>& item,
                                         const std::shared_ptr<Item>& ignored) const {
    if (!item) {
        return std::nullopt;
    }
    std::lock_guard guard(lock_);
    const int w = item->getWidth();
    const int h = item->getHeight();
    // A damaged element can give any size; a negative one fits nowhere.
    if (w < 0 || h < 0 || w > width_ || h > height_) {
        return std::nullopt;
    }
    if (isVerticalSort()) {
        // Trying each cell in turn is affordable here, because isVerticalSort holds only for the 7
        // x 7 grid: at most 49 positions are tested.
        for (int x = 0; x <= width_ - w; ++x) {
            for (int y = 0; y <= height_ - h; ++y) {
                if (isVacantLocationIgnoringItem(x, y, w, h, ignored)) {
                    return Location(x, y);
                }
            }
        }
        return std::nullopt;
    }
    // The row is kept in 64 bits because nextCandidateRow may return a value beyond the int range;
    // the loop condition rejects it before the cast. With a 7 x 2 item across the top of a 7 x 7
    // grid, a 1 x 1 item fails on row 0, jumps to row 2 and gets (0, 2).
    for (std::int64_t y = 0; y <= std::int64_t{height_} - h;) {
        const int row = static_cast<int>(y);
        if (const auto x = firstFreeColumn(row, w, h, ignored)) {
            return Location(*x, row);
        }
        y = nextCandidateRow(row, h, ignored, false);
    }
    return std::nullopt;
}

// Checks columns only, so the caller must pass a row where y + h stays within the height. In a
// 7-wide grid with blockers on columns 0 to 2 and 3 to 4, a 2-wide block tries 0, 3 and then 5,
// which is the last column that fits.
std::optional<int> ItemArray::firstFreeColumn(int y, int w, int h,
                                              const std::shared_ptr<Item>& ignored) const {
    for (std::int64_t x = 0; x <= std::int64_t{width_} - w;) {
        const int column = static_cast<int>(x);
        const int next = nextCandidateColumn(column, y, w, h, ignored);
        // An unchanged column is the signal for a free block; a blocked one always comes back
        // larger.
        if (next == column) {
            return column;
        }
        x = next;
    }
    return std::nullopt;
}

std::shared_ptr<Item> ItemArray::removeItem(int index) {
    std::lock_guard guard(lock_);
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return nullptr;
    }
    auto item = items_[static_cast<std::size_t>(index)];
    // Later entries move down by one, so a loop that removes by index has to run from the end, as
    // removeGoldCoins does.
    items_.erase(items_.begin() + index);
    keepSelectionInside();
    return item;
}

bool ItemArray::removeItem(const std::shared_ptr<Item>& item) {
    if (!item) {
        return false;
    }
    std::lock_guard guard(lock_);
    auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end()) {
        return false;
    }
    items_.erase(found);
    keepSelectionInside();
    return true;
}

// Call with the lock held, after the erase. Only an index past the end is corrected: with entry 2
// of three selected, a removal leaves two entries and selects 1. An index still in range stays as
// it is and may then name a different item.
void ItemArray::keepSelectionInside() {
    const int count = static_cast<int>(items_.size());
    if (itemIndex_ >= count) {
        itemIndex_ = count > 0 ? count - 1 : 0;
    }
}

void ItemArray::setAllItemsStatic() {
    std::lock_guard guard(lock_);
    for (const auto& item : items_) {
        item->setStatic(true);
    }
}

int ItemArray::getCombinedGoldCoins() const {
    std::lock_guard guard(lock_);
    // A wide sum, cut at the integer range: piles read from a damaged save may hold anything.
    std::int64_t total = 0;
    for (const auto& item : items_) {
        // The cast gives null for anything that is not a coin, which leaves it out of the sum.
        // removeGoldCoins relies on this total to refuse an amount before it touches a pile.
        auto coin = std::dynamic_pointer_cast<Coin>(item);
        if (coin && coin->getProperty(Coin::GOLD_COIN)) {
            total += coin->getItemCount();
        }
    }
    return static_cast<int>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

bool ItemArray::addItem(const std::shared_ptr<Item>& item) {
    return addItem(item, true);
}

bool ItemArray::addItem(const std::shared_ptr<Item>& item, bool autoPlace) {
    // The shared natural weapons and the shield's fist belong to every holder at once: placing
    // one would move it for all of them.
    if (!item || Weapon::isSharedNaturalWeapon(item) || item == Shield::FIST()) {
        return false;
    }
    std::lock_guard guard(lock_);
    if (!autoPlace) {
        if (!isVacantLocation(item->getX(), item->getY(), item->getWidth(), item->getHeight())) {
            return false;
        }
        // The vacancy test above used the stored position, so the temporary one is set to match:
        // getItemX and getItemY then report the tested cell in either mode.
        item->setTempLocation(item->getX(), item->getY());
        items_.push_back(item);
        return true;
    }
    // Searching, positioning and appending happen under one lock hold, so the cell found is still
    // free when the item is listed.
    const auto cell = getVacantLocation(item);
    if (!cell) {
        return false;
    }
    if (useTemp_) {
        item->setTempLocation(cell->x, cell->y);
    } else {
        item->setLocation(cell->x, cell->y);
    }
    items_.push_back(item);
    return true;
}

void ItemArray::removeAllItems() {
    std::lock_guard guard(lock_);
    // The selection index may now lie past the end; getItem(int) answers null for it until
    // setItemIndex(int) resets it.
    items_.clear();
}

} // namespace quarn
