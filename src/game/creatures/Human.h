#pragma once

#include "creatures/Creature.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

// The people of the dungeon: merchants, guards, casters, bandits and the unique characters
// whose fixed gear and names the human list's rows start from.
class Human : public Creature {
public:
    static constexpr int NAMES = 90;
    static const std::array<const char*, NAMES> MALE_NAMES;
    static const std::array<const char*, NAMES> FEMALE_NAMES;
    // The shown names of the nine unique characters.
    static const std::array<const char*, 9> UNIQUE_CHARACTERS;

    // A random human of the human list at a random level, with random looks.
    Human();
    // The human of that row, then what the name calls for (see applyNamedTreatment).
    explicit Human(const std::string& listedName);
    Human(const Human& other) = default;
    // Loaded from a saved creature element.
    explicit Human(const std::shared_ptr<XMLNode>& node);

    std::shared_ptr<Creature> duplicate() const override;

    // One first name of the table of that sex, drawn from the uniform source.
    static std::string getRandomName(bool female);

    // The shown name is one of the nine unique characters'.
    bool isUniqueCharacter() const;

    bool isFriendlyTowards(const std::shared_ptr<Creature>& other) const override;
    bool isHostileTowards(const std::shared_ptr<Creature>& other) const override;
    // Merchants and the casters and henchmen always hold their post; guards and sentries while
    // the hero is in the first final phase.
    bool isSentry() const override;

    int getCreatureListIndex() const override { return HUMANS; }
    std::optional<std::string> getTilesetImagePath() override {
        return Creature::getTilesetImagePath(HUMANS);
    }
    std::optional<std::string> getMoveSoundPath() override {
        return Creature::getMoveSoundPath(HUMANS);
    }

    // What a name calls for once its row is applied: the guards' and casters' ring and
    // enchants, the unique characters' gear, supplies and aliases, Blackhand's poison and
    // Ken'nih's body. Then, but for Ken'nih, full health and energy.
    void applyNamedTreatment(const std::string& listedName);

private:
    void fitGuardGear(bool commander);
    void fitUniqueGear(const std::string& listedName);
    void poisonBlackhandsBlades();
};

} // namespace quarn
