#pragma once

#include "creatures/Creature.h"

#include <memory>

namespace quarn {

// The king of the final battle.
class King : public Creature {
public:
    // Makes the king and registers it, as loading a save does.
    static std::shared_ptr<King> create();

    std::shared_ptr<Creature> duplicate() const override { return std::make_shared<King>(*this); }

    std::optional<std::string> getMoveSoundPath() override { return std::nullopt; }
};

} // namespace quarn
