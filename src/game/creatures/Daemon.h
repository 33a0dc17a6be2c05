#pragma once

#include "creatures/Creature.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

// The daemons, who count the infernals and the hostile whelps as their own.
class Daemon : public Creature {
public:
    // A random daemon of the daemon list at a random level, with random looks.
    Daemon();
    // The daemon of that row.
    explicit Daemon(const std::string& listedName);
    Daemon(const Daemon& other) = default;
    explicit Daemon(const std::shared_ptr<XMLNode>& node);

    std::shared_ptr<Creature> duplicate() const override;

    bool isFriendlyTowards(const std::shared_ptr<Creature>& other) const override;
    bool isHostileTowards(const std::shared_ptr<Creature>& other) const override;

    int getCreatureListIndex() const override { return DAEMONS; }
    std::optional<std::string> getTilesetImagePath() override {
        return Creature::getTilesetImagePath(DAEMONS);
    }
    std::optional<std::string> getMoveSoundPath() override {
        return Creature::getMoveSoundPath(DAEMONS);
    }

private:
    // The kind's own test of friendship, after the common rule.
    bool isKin(const std::shared_ptr<Creature>& other) const;
};

} // namespace quarn
