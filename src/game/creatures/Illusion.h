#pragma once

#include "creatures/Creature.h"

namespace quarn {

// A conjured likeness of a creature; it makes no sound when it moves.
class Illusion : public Creature {
public:
    std::optional<std::string> getMoveSoundPath() override { return std::nullopt; }
};

} // namespace quarn
