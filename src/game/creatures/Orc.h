#pragma once

#include "creatures/Creature.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

// The orcs, who keep wolves, spiders and the lobs as their allies.
class Orc : public Creature {
public:
    // A random orc of the orc list at a random level, with random looks.
    Orc();
    // The orc of that row; an "Orc boss" may carry enchanted weapons.
    explicit Orc(const std::string& listedName);
    Orc(const Orc& other) = default;
    explicit Orc(const std::shared_ptr<XMLNode>& node);

    std::shared_ptr<Creature> duplicate() const override;

    bool isFriendlyTowards(const std::shared_ptr<Creature>& other) const override;
    bool isHostileTowards(const std::shared_ptr<Creature>& other) const override;

    int getCreatureListIndex() const override { return ORCS; }
    std::optional<std::string> getTilesetImagePath() override {
        return Creature::getTilesetImagePath(ORCS);
    }
    std::optional<std::string> getMoveSoundPath() override {
        return Creature::getMoveSoundPath(ORCS);
    }

private:
    // The kind's own test of friendship, after the common rule.
    bool isKin(const std::shared_ptr<Creature>& other) const;
};

} // namespace quarn
