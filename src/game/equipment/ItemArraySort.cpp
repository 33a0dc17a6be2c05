// Sorting an inventory grid: every item is taken out and placed again by size class.

#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Stackable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace quarn {

namespace {

struct SizeClass {
    int width;
    int height;
    // The one-row classes fill the bottom row first on a three-row grid (see sortItems).
    bool mayGoBottomFirst;
};

// Runs from tall to flat, with the wider class first at each height. Items of equal height are
// placed one after another, which suits a fill by rows.
constexpr std::array<SizeClass, 6> ROW_ORDER = {
    {{2, 3, false}, {1, 3, false}, {2, 2, false}, {1, 2, false}, {2, 1, true}, {1, 1, true}}};
// Runs from wide to narrow, with the taller class first at each width, the counterpart for a fill
// by columns.
constexpr std::array<SizeClass, 6> COLUMN_ORDER = {
    {{2, 3, false}, {2, 2, false}, {2, 1, true}, {1, 3, false}, {1, 2, false}, {1, 1, true}}};

constexpr int BOTTOM_FIRST_HEIGHT = 3;

} // namespace

// Searches from the bottom edge upward. In vertical sort it finishes a column before moving right;
// otherwise it takes the leftmost free place of the lowest row that has one.
std::optional<Location>
ItemArray::getVacantBottomLocation(const std::shared_ptr<Item>& item) const {
    if (!item) {
        return std::nullopt;
    }
    std::lock_guard guard(lock_);
    const int w = item->getWidth();
    const int h = item->getHeight();
    // Rejects sizes that cannot fit before the start positions are worked out from width_ - w and
    // height_ - h.
    if (w < 0 || h < 0 || w > width_ || h > height_) {
        return std::nullopt;
    }
    if (isVerticalSort()) {
        for (int x = 0; x <= width_ - w; ++x) {
            for (int y = height_ - h; y >= 0; --y) {
                if (isVacantLocation(x, y, w, h)) {
                    return Location(x, y);
                }
            }
        }
        return std::nullopt;
    }
    // A one-row item on a three-row grid starts at row 2. The loop has no step of its own: it ends
    // because nextCandidateRow hands back a row further up, or a negative number when there is
    // none.
    for (std::int64_t y = std::int64_t{height_} - h; y >= 0;) {
        const int row = static_cast<int>(y);
        if (const auto x = firstFreeColumn(row, w, h, nullptr)) {
            return Location(*x, row);
        }
        y = nextCandidateRow(row, h, nullptr, true);
    }
    return std::nullopt;
}

// Returns true when every item found a cell. The swap empties items_, and placeFound fills it
// again one by one, so during the passes the list holds just the items handled so far.
bool ItemArray::sortItems(std::vector<std::shared_ptr<Item>>* misfits) {
    std::lock_guard guard(lock_);
    std::vector<std::shared_ptr<Item>> pool;
    pool.swap(items_);
    const bool twoWide = std::any_of(
        pool.begin(), pool.end(), [](const auto& item) { return item && item->getWidth() == 2; });
    // Both conditions are needed: a three-row grid with a 2x3 item sends the 2x1 and 1x1 classes
    // to the bottom first, while a four-row grid, or one with narrow items only, does not.
    const bool bottomFirst = height_ == BOTTOM_FIRST_HEIGHT && twoWide;
    const auto& order = isVerticalSort() ? COLUMN_ORDER : ROW_ORDER;
    bool allPlaced = true;
    for (const auto& size : order) {
        // The call stands left of && so that it runs even after a failed pass. The other way
        // round, one misfit would skip the remaining size classes.
        allPlaced = addItemsWithSize(pool, size.width, size.height,
                                     bottomFirst && size.mayGoBottomFirst, misfits) &&
                    allPlaced;
    }
    // An item of another size belongs to no pass; shops would silently drop it otherwise.
    allPlaced = addRemainingItems(pool, misfits) && allPlaced;
    return allPlaced;
}

bool ItemArray::addItemsWithSize(std::vector<std::shared_ptr<Item>>& pool, int w, int h,
                                 bool bottomFirst, std::vector<std::shared_ptr<Item>>* misfits) {
    std::vector<std::shared_ptr<Item>> taken;
    // The stable partition keeps items of one size in their previous order and leaves the rest,
    // null entries included, in the pool.
    auto kept = std::stable_partition(pool.begin(), pool.end(), [w, h](const auto& item) {
        return !(item && item->getWidth() == w && item->getHeight() == h);
    });
    taken.assign(kept, pool.end());
    pool.erase(kept, pool.end());
    bool allPlaced = true;
    for (const auto& item : taken) {
        const auto cell = bottomFirst ? getVacantBottomLocation(item) : getVacantLocation(item);
        // The items have already left the pool here. With the operands swapped, those after the
        // first misfit would be neither placed nor handed back.
        allPlaced = placeFound(item, cell, misfits) && allPlaced;
    }
    return allPlaced;
}

// Takes what no size class claimed, such as a 3x3 item. Null entries are dropped when the pool is
// cleared.
bool ItemArray::addRemainingItems(std::vector<std::shared_ptr<Item>>& pool,
                                  std::vector<std::shared_ptr<Item>>* misfits) {
    bool allPlaced = true;
    for (const auto& item : pool) {
        if (item) {
            allPlaced = placeFound(item, getVacantLocation(item), misfits) && allPlaced;
        }
    }
    pool.clear();
    return allPlaced;
}

bool ItemArray::placeFound(const std::shared_ptr<Item>& item, const std::optional<Location>& cell,
                           std::vector<std::shared_ptr<Item>>* misfits) {
    if (!cell) {
        // Handed back when the caller takes misfits; otherwise it stays listed where it lay,
        // since a shop or a loot window would lose it for good.
        if (misfits) {
            misfits->push_back(item);
        } else {
            items_.push_back(item);
        }
        return false;
    }
    // In temporary mode the stored location is not written here, just the temporary one.
    if (useTemp_) {
        item->setTempLocation(cell->x, cell->y);
    } else {
        item->setLocation(cell->x, cell->y);
    }
    items_.push_back(item);
    return true;
}

// True means the whole count was merged and the item now stands at 0; the item itself is not
// removed here. False can still follow a partial merge. For example, 8 pieces meet a pile of 17
// out of 20: 3 move over and 5 remain for the next pile.
bool ItemArray::stackItem(const std::shared_ptr<Item>& item) {
    auto* stack = dynamic_cast<Stackable*>(item.get());
    if (!stack || !item->getLargeImagePath()) {
        return false;
    }
    std::lock_guard guard(lock_);
    const auto& look = *item->getLargeImagePath();
    for (const auto& listed : items_) {
        auto* pile = dynamic_cast<Stackable*>(listed.get());
        // An equal large image is what makes two stacks the same kind. The item is skipped when it
        // is listed itself, or it would be merged into its own pile and then set to 0.
        if (!pile || listed == item || listed->getLargeImagePath() != look) {
            continue;
        }
        const int room = pile->getStackSize() - pile->getItemCount();
        if (stack->getItemCount() <= room) {
            pile->setItemCount(pile->getItemCount() + stack->getItemCount());
            stack->setItemCount(0);
            return true;
        }
        if (room > 0) {
            stack->setItemCount(stack->getItemCount() - room);
            pile->setItemCount(pile->getStackSize());
        }
    }
    return false;
}

} // namespace quarn
