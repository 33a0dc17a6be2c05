/*
 * Creates beasts at random, from a listed name or from XML, and equips the hero's dog with the
 * gear of the account's heirlooms. The constructor for a listed name fits that gear through
 * fitDogHeirlooms(), whereas the heirloom against snares is looked up again at each query. Both
 * ask Singletons::keyConfig, and without one no heirloom counts as owned.
 */
#include "creatures/Beast.h"

#include "creatures/CreatureLock.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

namespace {

bool ownsHeirloom(int heirloom) {
    return Singletons::keyConfig && Singletons::keyConfig->getHeirloom(heirloom);
}

} // namespace

const std::shared_ptr<Armour>& Beast::HARDENED_SKIN() {
    static const std::shared_ptr<Armour> skin = createHardenedSkin();
    return skin;
}

const std::shared_ptr<Ring>& Beast::RARE_BREED_RING() {
    static const std::shared_ptr<Ring> ring = createRareEpicBreedRing();
    return ring;
}

const std::shared_ptr<Ring>& Beast::EPIC_BREED_RING() {
    // An object of its own although built like the rare ring, so that a dog with both heirlooms
    // wears two distinct rings.
    static const std::shared_ptr<Ring> ring = createRareEpicBreedRing();
    return ring;
}

std::shared_ptr<Armour> Beast::createHardenedSkin() {
    auto skin = std::make_shared<Armour>();
    skin->setName(std::string("Hardened Skin"));
    skin->setSize(2, 2);
    skin->setProperties(Item::STATIC + Item::WEARABLE + Armour::ARMOUR);
    skin->setPhysicalResistance(1);
    skin->setChromaticResistance(0);
    skin->setMaxDodgeModifier(5);
    skin->setMaxCastModifier(5);
    skin->setImageIndex(-1);
    return skin;
}

std::shared_ptr<Ring> Beast::createRareEpicBreedRing() {
    auto ring = std::make_shared<Ring>();
    ring->setEffect(Rings::ADORNMENT);
    ring->setName(Rings::getName(Rings::ADORNMENT));
    ring->setProperties(Item::STATIC + Item::WEARABLE);
    ring->setSize(1, 1);
    // A ring of adornment refuses the blessing.
    ring->setBlessed(true);
    ring->setEnchant(Enchants::MARK_OF_AGILITY + Enchants::MARK_OF_STAMINA +
                     Enchants::SYMBOL_OF_LIFE);
    return ring;
}

Beast::Beast() : Creature(std::string("beast")) {
    setName(std::string("Beast"));
    setRandomLevel();
    initEverything(getCreatureListData(BEASTS));
}

Beast::Beast(const std::string& listedName) : Creature(std::string("beast")) {
    setName(std::string("Beast"));
    setRandomLevel();
    const bool dog = listedName == PLAYER_DOG_NAME;
    if (dog) {
        becomeKnownAs(PLAYER_DOG_NAME);
    }
    initEverything(getCreatureListData(BEASTS), dog ? std::string("Dog") : listedName);
    // fitDogHeirlooms() ends by filling the health, which would revive a dog that came out dead.
    if (!isDead()) {
        fitDogHeirlooms();
    }
}

Beast::Beast(const std::shared_ptr<XMLNode>& node) : Creature(std::string("beast")) {
    // Inside a constructor this call reaches Beast's own version, so the owner is read as well. No
    // heirlooms are fitted here.
    fromXMLNode(node);
}

std::shared_ptr<Creature> Beast::duplicate() const {
    return std::make_shared<Beast>(*this);
}

void Beast::fitDogHeirlooms() {
    // Goes by the name, not the species, so a dog called anything else gets neither gear nor
    // health.
    if (getName() != std::optional<std::string>(PLAYER_DOG_NAME)) {
        return;
    }
    if (ownsHeirloom(RewardDefines::HARDENED_SKIN)) {
        setEquippedItem(Equipment::ARMOUR, HARDENED_SKIN());
    }
    if (ownsHeirloom(RewardDefines::RARE_BREED)) {
        setEquippedItem(Equipment::RING_1, RARE_BREED_RING());
    }
    if (ownsHeirloom(RewardDefines::EPIC_BREED)) {
        setEquippedItem(Equipment::RING_2, EPIC_BREED_RING());
    }
    // Comes after the gear, so that anything it adds to the maximum is filled too; it runs even
    // when no heirloom is owned.
    setHealth(getMaxHealth());
}

std::shared_ptr<XMLTree> Beast::toXMLTree() const {
    // Held until the return, so the common part and the owner come from the same moment.
    CreatureLock guard(lock());
    auto tree = Creature::toXMLTree();
    if (owner) {
        tree->getRoot()->addAttribute("owner", owner);
    }
    return tree;
}

void Beast::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    Creature::fromXMLNode(node);
    if (node && node->getAttribute("owner")) {
        setOwner(node->getAttribute("owner"));
    }
}

void Beast::setOwner(const std::optional<std::string>& id) {
    // The text "null" stands for no owner, while an empty string is kept as one.
    owner = id && *id != "null" ? id : std::nullopt;
}

bool Beast::isLevitated() const {
    return Creature::isLevitated() || isWinged();
}

bool Beast::isImmuneToSnare() const {
    // Both tests are needed: a dog under another name, or another beast called Woof, falls through
    // to the common rule.
    const bool playerDog = isDog() && getName() == std::optional<std::string>(PLAYER_DOG_NAME);
    if (playerDog && ownsHeirloom(RewardDefines::TRAPS_ARE_BAD)) {
        return true;
    }
    return Creature::isImmuneToSnare();
}

} // namespace quarn
