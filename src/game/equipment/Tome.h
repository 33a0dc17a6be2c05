#pragma once

#include "equipment/Item.h"

namespace quarn {

// An item of the tome kind.
class Tome : public Item {
public:
    using Item::Item;
};

} // namespace quarn
