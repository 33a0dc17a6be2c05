#pragma once

#include <memory>

namespace quarn {

class Creature;

// Items that are used up a piece at a time (potions, food, tomes).
class Consumable {
public:
    virtual ~Consumable() = default;

    // One use by the creature; true when the item is now used up and its carrier must let go
    // of it, false when it stays (or nothing happened).
    virtual bool consume(const std::shared_ptr<Creature>& c) = 0;

protected:
    Consumable() = default;
    Consumable(const Consumable&) = default;
    Consumable& operator=(const Consumable&) = default;
};

} // namespace quarn
