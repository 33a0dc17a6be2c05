#pragma once

#include "equipment/Item.h"

namespace quarn {

// An item of the arrow kind.
class Arrow : public Item {
public:
    using Item::Item;
};

} // namespace quarn
