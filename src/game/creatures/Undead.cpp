/*
 * Builds undead creatures from the undead list, at random, by row name or from a dead human, or
 * reads them from a saved element. The building constructors set name, level and looks before
 * initEverything applies the list data. The rest decides whom an undead sides with, when it stands
 * guard and what its remains are called.
 */
#include "creatures/Undead.h"

#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"

#include <algorithm>
#include <iterator>

namespace quarn {

namespace {

constexpr const char* OATH_BOUND_HEROES[] = {"Dodada", "Didud",  "Davod", "Rivod", "Rereve",
                                             "Zerez",  "Zuduro", "Doruz", "Dideve"};
constexpr int GHOST_ARMOUR_TURNS = 6000;
constexpr int GHOST_ARMOUR_POWER = 4;

} // namespace

Undead::Undead() : Creature(std::string("undead")) {
    setName(std::string("Undead"));
    setRandomLevel();
    drawRandomLooks();
    initEverything(getCreatureListData(UNDEADS));
}

Undead::Undead(const std::string& listedName) : Creature(std::string("undead")) {
    setName(std::string("Undead"));
    setRandomLevel();
    drawRandomLooks();
    initEverything(getCreatureListData(UNDEADS), listedName);
    // Comes after initEverything, so the new name and the effect are put on a finished creature.
    // "Dodada" becomes "Ghost of Dodada".
    if (isOathBoundHero(listedName)) {
        becomeKnownAs("Ghost of " + listedName);
        getEffects()->addMagicEffect(Effects::MAGE_ARMOUR, GHOST_ARMOUR_TURNS, GHOST_ARMOUR_POWER,
                                     std::nullopt);
    }
}

Undead::Undead(const Human& dead) : Creature(std::string("undead")) {
    setName(std::string("Undead"));
    setRandomLevel();
    drawRandomLooks();
    initEverything(getCreatureListData(UNDEADS), getRaisedClass(dead));
    setAllItemsStatic();
}

Undead::Undead(const std::shared_ptr<XMLNode>& node) : Creature(std::string("undead")) {
    // Draws no level or looks, since the state comes from the element.
    fromXMLNode(node);
}

std::shared_ptr<Creature> Undead::duplicate() const {
    return std::make_shared<Undead>(*this);
}

// The order decides: a unique character gives a ghost whatever else it was. A mage needs both
// caster and ranged, so a caster that is not ranged is raised as a warrior.
std::string Undead::getRaisedClass(const Human& dead) {
    if (dead.isUniqueCharacter()) {
        return "Ghost";
    }
    if (dead.isCaster() && dead.isRanged()) {
        return "Undead mage";
    }
    return dead.isRanged() ? "Undead archer" : "Undead warrior";
}

bool Undead::isOathBoundHero(const std::string& listedName) {
    return std::any_of(std::begin(OATH_BOUND_HEROES), std::end(OATH_BOUND_HEROES),
                       [&listedName](const char* hero) { return listedName == hero; });
}

// Kin are other undead, by class, and bats, wolves and wraiths, by name. A null creature is no
// kin.
bool Undead::isKin(const std::shared_ptr<Creature>& other) const {
    return other && (dynamic_cast<const Undead*>(other.get()) || other->isNamedWith("bat") ||
                     other->isNamedWith("wolf") || other->isNamedWith("wraith"));
}

bool Undead::isFriendlyTowards(const std::shared_ptr<Creature>& other) const {
    return Creature::isFriendlyTowards(other) || isKin(other);
}

bool Undead::isHostileTowards(const std::shared_ptr<Creature>& other) const {
    // A hostile verdict of the base class stands even against kin. Otherwise hostility is the
    // default, lifted only for those spared and for kin.
    if (Creature::isHostileTowards(other)) {
        return true;
    }
    return !sparesFromHostility(other) && !isKin(other);
}

bool Undead::isSentry() const {
    const auto hero = Singletons::player;
    return isHostile() && hero && hero->isFinalPhaseTwo();
}

std::optional<std::string> Undead::getTheName(bool capitalise) const {
    if (!isDead()) {
        return Creature::getTheName(capitalise);
    }
    // The name still tells a ghost from the others after death.
    const char* remains = isNamedWith("ghost") ? "ghastly skull" : "pile of bones";
    return std::string(capitalise ? "The " : "the ") + remains;
}

std::optional<std::string> Undead::getPrefixedName(bool capitalise) const {
    if (!isDead()) {
        return Creature::getPrefixedName(capitalise);
    }
    const char* remains = isNamedWith("ghost") ? "ghastly skull" : "pile of bones";
    return std::string(capitalise ? "A " : "a ") + remains;
}

} // namespace quarn
