#pragma once

#include "equipment/Item.h"

namespace quarn {

// An item of the coin kind.
class Coin : public Item {
public:
    using Item::Item;
};

} // namespace quarn
