// Gold as an amount: the gold coin piles of a grid, paid in and paid out.

#include "equipment/Coin.h"
#include "equipment/ItemArray.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quarn {

namespace {

constexpr int PILE_SIZE = 50;
const char* const GOLD_COIN_ROW = "Gold Coin";

} // namespace

std::shared_ptr<Coin> ItemArray::makeGoldPile(int coins) {
    auto pile = std::dynamic_pointer_cast<Coin>(Item::createItem(GOLD_COIN_ROW));
    if (pile) {
        pile->setItemCount(coins);
    }
    return pile;
}

bool ItemArray::hasVacantCells(std::int64_t needed) const {
    // Areas rather than a walk over the cells: a damaged save may give a grid of any size. The
    // pieces' own rectangles, cut to the grid, are taken from its area; pieces that overlap are
    // counted twice, so a damaged grid can only be judged fuller than it is, never emptier.
    std::int64_t vacant = std::int64_t{width_} * height_;
    for (const auto& item : items_) {
        if (!item || item->getWidth() <= 0 || item->getHeight() <= 0) {
            continue;
        }
        const std::int64_t left = std::max<std::int64_t>(getItemX(item), 0);
        const std::int64_t top = std::max<std::int64_t>(getItemY(item), 0);
        const std::int64_t right =
            std::min<std::int64_t>(std::int64_t{getItemX(item)} + item->getWidth(), width_);
        const std::int64_t bottom =
            std::min<std::int64_t>(std::int64_t{getItemY(item)} + item->getHeight(), height_);
        if (left < right && top < bottom) {
            vacant -= (right - left) * (bottom - top);
        }
    }
    return vacant >= needed;
}

bool ItemArray::addGoldCoins(int amount) {
    if (amount <= 0) {
        return false;
    }
    std::lock_guard guard(lock_);
    const int full = amount / PILE_SIZE;
    const int rest = amount % PILE_SIZE;
    const std::int64_t free = std::int64_t{getMaxSpace()} - getUsedSpace();
    // The remainder asks for a cell of its own even when it will merge into a pile.
    const std::int64_t needed = std::int64_t{full} + (rest > 0 ? 1 : 0);
    if (free < needed) {
        return false;
    }
    // A damaged save may list pieces that the count of free cells misjudges: the piles must
    // find real cells, or nothing is added.
    if (!hasVacantCells(needed)) {
        return false;
    }
    // Every pile is made before any goes in, so that an item list without gold adds nothing.
    std::vector<std::shared_ptr<Coin>> piles;
    for (int i = 0; i < (rest > 0 ? 1 : 0) + full; ++i) {
        auto pile = makeGoldPile(rest > 0 && i == 0 ? rest : PILE_SIZE);
        if (!pile) {
            return false;
        }
        piles.push_back(pile);
    }
    bool added = false;
    for (std::size_t i = 0; i < piles.size(); ++i) {
        // The remainder first joins a pile already here; what is left of it lies on its own.
        if (rest > 0 && i == 0) {
            const int before = piles[i]->getItemCount();
            if (stackItem(piles[i])) {
                added = true;
                continue;
            }
            added = piles[i]->getItemCount() < before;
        }
        added = addItem(piles[i]) || added;
    }
    return added;
}

bool ItemArray::removeGoldCoins(int amount) {
    if (amount < 0) {
        return false;
    }
    std::lock_guard guard(lock_);
    if (getCombinedGoldCoins() < amount) {
        return false;
    }
    int owed = amount;
    for (int i = static_cast<int>(items_.size()) - 1; i >= 0 && owed > 0; --i) {
        auto coin = std::dynamic_pointer_cast<Coin>(items_[static_cast<std::size_t>(i)]);
        if (!coin || !coin->isGoldCoin()) {
            continue;
        }
        if (coin->getItemCount() > owed) {
            coin->setItemCount(coin->getItemCount() - owed);
            return true;
        }
        owed -= coin->getItemCount();
        removeItem(i);
    }
    return true;
}

} // namespace quarn
