#pragma once

#include "equipment/Item.h"

namespace quarn {

// An item of the scroll kind.
class Scroll : public Item {
public:
    using Item::Item;
};

} // namespace quarn
