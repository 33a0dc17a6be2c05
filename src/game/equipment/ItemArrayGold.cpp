// Gold as an amount: the gold coin piles of a grid, paid in and paid out.

#include "equipment/Coin.h"
#include "equipment/ItemArray.h"

#include <cstdint>

namespace quarn {

namespace {

constexpr int PILE_SIZE = 50;
const char* const GOLD_COIN_ROW = "Gold Coin";

} // namespace

void ItemArray::addGoldPile(int coins) {
    auto pile = std::dynamic_pointer_cast<Coin>(Item::createItem(GOLD_COIN_ROW));
    if (!pile) {
        return;
    }
    pile->setItemCount(coins);
    if (stackItem(pile)) {
        return;
    }
    addItem(pile);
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
    if (free < std::int64_t{full} + (rest > 0 ? 1 : 0)) {
        return false;
    }
    if (rest > 0) {
        addGoldPile(rest);
    }
    for (int i = 0; i < full; ++i) {
        auto pile = std::dynamic_pointer_cast<Coin>(Item::createItem(GOLD_COIN_ROW));
        if (!pile) {
            return false;
        }
        pile->setItemCount(PILE_SIZE);
        addItem(pile);
    }
    return true;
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
