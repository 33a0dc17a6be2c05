#pragma once

#include "creatures/Creature.h"
#include "creatures/Familiar.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Armour;
class Ring;
class Weapon;

// The animals of the dungeon, the hero's dog among them. A beast may belong to an owner.
class Beast : public Creature, public Familiar {
public:
    // The alias of the hero's dog, and the name that makes one.
    static constexpr const char* PLAYER_DOG_NAME = "Woof";

    // The natural gear the account's heirlooms give the hero's dog: one shared object each for
    // the whole run, never dropped.
    static const std::shared_ptr<Armour>& HARDENED_SKIN();
    static const std::shared_ptr<Ring>& RARE_BREED_RING();
    static const std::shared_ptr<Ring>& EPIC_BREED_RING();
    static std::shared_ptr<Armour> createHardenedSkin();
    static std::shared_ptr<Ring> createRareEpicBreedRing();

    // The rest of the dog's natural gear, shared in the same way: a bite with an enchant of
    // might, and two fur coats that also ward off the elements.
    static const std::shared_ptr<Weapon>& SHARPENED_FANGS();
    static const std::shared_ptr<Armour>& WINTER_FUR_COAT();
    static const std::shared_ptr<Armour>& ARCTIC_FUR_COAT();
    static std::shared_ptr<Weapon> createSharpenedFangs();
    static std::shared_ptr<Armour> createWinterFurCoat();
    static std::shared_ptr<Armour> createArcticFurCoat();

    // A random beast of the beast list at a random level.
    Beast();
    // The beast of that row; "Woof" makes the hero's dog of the row "Dog", known, with the
    // heirlooms' gear and full health.
    explicit Beast(const std::string& listedName);
    Beast(const Beast& other) = default;
    explicit Beast(const std::shared_ptr<XMLNode>& node);

    std::shared_ptr<Creature> duplicate() const override;

    // The common element with "owner" after it when the beast has one.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    std::optional<std::string> getOwner() const override { return owner; }
    void setOwner(const std::optional<std::string>& id) override;

    // The hero's dog cannot be snared while the account owns the heirloom against traps.
    bool isImmuneToSnare() const override;
    // A winged beast flies over what catches walkers.
    bool isLevitated() const override;

    bool isBat() const { return isNamedWith("bat"); }
    bool isDog() const { return isNamedWith("dog"); }
    bool isRat() const { return isNamedWith("rat"); }
    bool isSnail() const { return isNamedWith("snail"); }
    bool isSnake() const { return isNamedWith("snake"); }
    bool isSpider() const { return isNamedWith("spider"); }
    bool isWhelp() const { return isNamedWith("whelp"); }
    bool isWolf() const { return isNamedWith("wolf"); }

    int getCreatureListIndex() const override { return BEASTS; }
    std::optional<std::string> getTilesetImagePath() override {
        return Creature::getTilesetImagePath(BEASTS);
    }
    std::optional<std::string> getMoveSoundPath() override {
        return Creature::getMoveSoundPath(BEASTS);
    }

    // The heirlooms' gear for the hero's dog, then full health; nothing for another beast.
    void fitDogHeirlooms();

private:
    std::optional<std::string> owner;
};

} // namespace quarn
