#pragma once

#include "equipment/Item.h"

namespace quarn {

// An item of the potion kind.
class Potion : public Item {
public:
    using Item::Item;
};

} // namespace quarn
