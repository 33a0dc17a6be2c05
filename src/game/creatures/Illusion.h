#pragma once

#include "creatures/Creature.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

// A conjured likeness of a creature: its looks, abilities, knowledge and what it holds and
// wears, but no resistances, no sound, and no mirror images of its own.
class Illusion : public Creature {
public:
    // The one evil genie of the run, named "Genie", with its dialogue.
    static const std::shared_ptr<Illusion>& EVIL_GENIE();

    // The likeness of the source: 1 health until the magic that made it gives more.
    explicit Illusion(Creature& source);
    Illusion(const Illusion& other) = default;
    explicit Illusion(const std::shared_ptr<XMLNode>& node);

    std::shared_ptr<Creature> duplicate() const override;

    // The common element with "tileset" after it.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    bool isFriendlyTowards(const std::shared_ptr<Creature>& other) const override;
    bool isHostileTowards(const std::shared_ptr<Creature>& other) const override;
    bool isImmuneToPolymorph() const override { return true; }
    bool isSpellKnown(int bit) const override;

    int getKillExperience() const override { return isMonster() ? 10 : 5; }
    int getBaseAbilityScore() const override { return 28; }
    std::optional<std::string> getTilesetImagePath() override { return tileset; }
    std::optional<std::string> getMoveSoundPath() override { return std::nullopt; }

    int getPhysicalResistance() const override { return 0; }
    int getDiseaseResistance() const override { return 0; }
    int getPoisonResistance() const override { return 0; }
    int getFireResistance() const override { return 0; }
    int getFrostResistance() const override { return 0; }
    int getShockResistance() const override { return 0; }
    int getModifiedPhysicalResistance(bool) const override { return 0; }
    int getModifiedDiseaseResistance(bool) const override { return 0; }
    int getModifiedPoisonResistance(bool) const override { return 0; }
    int getModifiedFireResistance(bool) const override { return 0; }
    int getModifiedFrostResistance(bool) const override { return 0; }
    int getModifiedShockResistance(bool) const override { return 0; }

private:
    explicit Illusion(const std::string& listedName);

    std::optional<std::string> tileset;
};

} // namespace quarn
