#pragma once

#include "equipment/Item.h"

namespace quarn {

// An item of the tool kind.
class Tool : public Item {
public:
    using Item::Item;
};

} // namespace quarn
