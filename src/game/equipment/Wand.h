#pragma once

#include "equipment/Item.h"

namespace quarn {

// An item of the wand kind.
class Wand : public Item {
public:
    using Item::Item;
};

} // namespace quarn
