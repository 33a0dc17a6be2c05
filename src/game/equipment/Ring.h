#pragma once

#include "equipment/Item.h"

namespace quarn {

// An item of the ring kind.
class Ring : public Item {
public:
    using Item::Item;
};

} // namespace quarn
