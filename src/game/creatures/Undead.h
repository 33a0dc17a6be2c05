#pragma once

#include "creatures/Creature.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Human;

// The risen dead: skeletons, ghosts, the undead raised from fallen humans and the ghosts of
// the nine oath-bound heroes.
class Undead : public Creature {
public:
    // A random undead of the undead list at a random level, with random looks.
    Undead();
    // The undead of that row; the first names of the oath-bound heroes give their ghosts.
    explicit Undead(const std::string& listedName);
    // Raised from a dead human: a ghost of a unique character, else a mage, an archer or a
    // warrior after what the human was; nothing of its gear comes along.
    explicit Undead(const Human& dead);
    Undead(const Undead& other) = default;
    explicit Undead(const std::shared_ptr<XMLNode>& node);

    std::shared_ptr<Creature> duplicate() const override;

    // The row an undead raised from that human is built from.
    static std::string getRaisedClass(const Human& dead);
    // Whether the name is one of the nine oath-bound heroes'.
    static bool isOathBoundHero(const std::string& listedName);

    bool isFriendlyTowards(const std::shared_ptr<Creature>& other) const override;
    bool isHostileTowards(const std::shared_ptr<Creature>& other) const override;
    // A hostile undead holds its post while the hero is in the second final phase.
    bool isSentry() const override;

    // The dead show their remains: "the ghastly skull" of a ghost, else "the pile of bones".
    std::optional<std::string> getTheName(bool capitalise) const override;
    std::optional<std::string> getPrefixedName(bool capitalise) const override;

    int getCreatureListIndex() const override { return UNDEADS; }
    std::optional<std::string> getTilesetImagePath() override {
        return Creature::getTilesetImagePath(UNDEADS);
    }
    std::optional<std::string> getMoveSoundPath() override {
        return Creature::getMoveSoundPath(UNDEADS);
    }

private:
    bool isKin(const std::shared_ptr<Creature>& other) const;
};

} // namespace quarn
