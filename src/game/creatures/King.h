#pragma once

#include "creatures/Creature.h"

#include <memory>

namespace quarn {

// The king of the final battle.
class King : public Creature {
public:
    King();
    King(const King& other) = default;
    // Loaded from a saved creature element; create(node) also makes it the current king.
    explicit King(const std::shared_ptr<XMLNode>& node);

    // Makes the king and registers it, as loading a save does.
    static std::shared_ptr<King> create();
    // The king of a saved element, registered as the current king: loading the hero's levels
    // brings back the king that stood on them.
    static std::shared_ptr<King> create(const std::shared_ptr<XMLNode>& node);

    std::shared_ptr<Creature> duplicate() const override { return std::make_shared<King>(*this); }

    int getKillExperience() const override { return 20; }
    int getBaseAbilityScore() const override { return 28; }
    std::optional<std::string> getTilesetImagePath() override {
        return std::string("creatures/humans.png");
    }
    std::optional<std::string> getMoveSoundPath() override { return std::nullopt; }
};

} // namespace quarn
