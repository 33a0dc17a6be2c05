#pragma once

namespace quarn {

// A trainer tile: while the hero has an unspent talent choice, a successful use registers it
// in the registry's trainer slot.
class Trainer {
public:
    virtual ~Trainer() = default;
};

} // namespace quarn
