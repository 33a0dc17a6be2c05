#pragma once

#include "equipment/Item.h"

namespace quarn {

// An item of the weapon kind.
class Weapon : public Item {
public:
    using Item::Item;
};

} // namespace quarn
