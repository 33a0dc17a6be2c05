#pragma once

#include "equipment/Item.h"

namespace quarn {

// An item of the amulet kind.
class Amulet : public Item {
public:
    using Item::Item;
};

} // namespace quarn
