#pragma once

#include <memory>

namespace quarn {

class Item;

// A map feature that hands out items one at a time when used or broken.
class Lootable {
public:
    virtual ~Lootable() = default;

    // Hands one item over and lowers the count; none when there is nothing. Every item handed
    // over lowers the count, so that a loop that loots until the count is 0 ends.
    virtual std::shared_ptr<Item> getLootableItem() = 0;
    // How many items can still be taken now.
    virtual int getLootableItemCount() = 0;
    // Whether a use that takes the last item also removes the tile.
    virtual bool removeTileAfterLooting() = 0;

protected:
    Lootable() = default;
    Lootable(const Lootable&) = default;
    Lootable& operator=(const Lootable&) = default;
};

} // namespace quarn
