// What follows a change of worn items: mage armour, amulet spells, familiars and necromancy.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Effects.h"
#include "creatures/Familiar.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"

namespace quarn {

namespace {

using actions::say;

// Passed as the last argument of both the SPELL_FORGOTTEN and SPELL_LEARNED events, so the two
// name the same school.
constexpr int ARCANE_SCHOOL = 3;

// The effect is tested as a bit mask, so an amulet with several effects still matches. A null item
// is allowed: the cast then gives null and the answer is false.
bool hasAmuletEffect(const std::shared_ptr<Item>& item, int effect) {
    const auto* amulet = dynamic_cast<const Amulet*>(item.get());
    return amulet && (amulet->getEffect() & effect) != 0;
}

// Gives the ring itself rather than a yes or no, because the callers go on to read and set its
// owner. Null, a non-ring and a ring without the FAMILIAR bit all come back as null.
std::shared_ptr<Ring> familiarRing(const std::shared_ptr<Item>& item) {
    auto ring = std::dynamic_pointer_cast<Ring>(item);
    return ring && (ring->getEffect() & Rings::FAMILIAR) != 0 ? ring : nullptr;
}

// A spell-casting amulet's spell, in lower case; none for any other item.
std::optional<std::string> arcaneSpellOf(const std::shared_ptr<Item>& item) {
    const auto* amulet = dynamic_cast<const Amulet*>(item.get());
    if (!amulet || !Amulets::isArcaneItem(amulet->getEffect())) {
        return std::nullopt;
    }
    return Amulets::getLowerCaseSpellName(amulet->getEffect());
}

// A blessed ring may break when its familiar went weak: the lower its health, the likelier.
bool breaksByImbalance(const Creature& familiar) {
    // With a maximum of 40 the limits are 10, 20 and 30. Health 8 breaks the ring on a roll of 3
    // or less, health 15 on 2 or less, health 25 on a 1, and from 30 upwards it holds whatever the
    // roll.
    const int health = familiar.getHealth();
    const int most = familiar.getMaxHealth();
    const int roll = Dice::roll(std::string("D6"));
    return (health < most / 4 && roll <= 3) || (health < 2 * most / 4 && roll <= 2) ||
           (health < 3 * most / 4 && roll <= 1);
}

// True when the blessed ring broke as its familiar went.
bool dismissFamiliar(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                     const std::shared_ptr<Ring>& ring) {
    // The ring's owner is the familiar's ID, written by summonFamiliar. If no such creature is in
    // this area, nothing vanishes and the ring cannot break.
    const auto& owned = ring->getOwner();
    auto familiar = owned ? area->getCreature(owned) : nullptr;
    if (!familiar) {
        return false;
    }
    // The ties are cut while the familiar is still in the area. The local pointer keeps it alive
    // after its removal, so its name and health can still be read below.
    familiar->removeAllFriends(area);
    familiar->removeAllEnemies(area);
    area->removeCreature(familiar);
    if (creature->isHero()) {
        say(familiar->getName().value_or("") + " vanishes into thin air.");
    }
    ring->setOwner(std::nullopt);
    if (!ring->isBlessed() || !breaksByImbalance(*familiar)) {
        return false;
    }
    // By now the caller has put a taken-off ring in the pack or removed it altogether, so this
    // takes it from wherever the creature still has it.
    creature->removeItem(ring);
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showSpellEffect(Spells::DISPEL_MAGIC, creature->getX(),
                                                   creature->getY(), false);
    }
    if (creature->isHero()) {
        say(ring->getTheName(true).value_or("") + " is destroyed by magical imbalance.");
    }
    return true;
}

// Ties ring, familiar and creature together by ID, so that dismissFamiliar can later find the
// familiar through the ring. Without a free cell or a proper Familiar it gives up before changing
// anything.
void summonFamiliar(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                    const std::shared_ptr<Ring>& ring) {
    // A cell beside the creature is preferred; failing that, one elsewhere in the area will do.
    auto cell = area->getRandomAdjacentLocation(creature->getX(), creature->getY());
    if (!cell) {
        cell = area->getRandomLocation();
    }
    if (!cell) {
        return;
    }
    auto familiar =
        Creature::createNamedCreature(std::string(ring->isBlessed() ? "Drake" : "Whelp"));
    auto* pet = dynamic_cast<Familiar*>(familiar.get());
    if (!pet) {
        return;
    }
    ring->setOwner(familiar->getID());
    pet->setOwner(creature->getID());
    // Friends and enemies are copied before the familiar joins the creature's friends, so it is
    // not yet in the list it is given.
    creature->copyFriendsToFriend(area, familiar);
    creature->copyEnemiesToFriend(area, familiar);
    creature->addFriend(familiar);
    area->addCreature(familiar, cell->x, cell->y);
    if (creature->isHero()) {
        familiar->setHostile(false);
        say(familiar->getPrefixedName(true).value_or("") + " appears out of thin air.");
    }
}

} // namespace

// Call this after the change of items has been made, since the spell check looks at what is worn
// now. A plain equip passes a null oldItem, a plain removal a null newItem, and a swap passes
// both. The result is true only when the old ring broke, which tells dropItem not to lay it on the
// floor.
bool Actions::checkItemEffects(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& creature,
                               const std::shared_ptr<Item>& oldItem,
                               const std::shared_ptr<Item>& newItem) {
    if (!creature) {
        return false;
    }
    checkAndRemoveMageArmour(creature, oldItem, newItem);
    checkAndUpdateArcaneSpells(creature, oldItem, newItem);
    const bool destroyed = checkRingOfFamiliar(area, creature, oldItem, newItem);
    checkAmuletOfNecromancy(area, creature, oldItem, newItem);
    return destroyed;
}

// The kind of item does not matter: a ring put on ends the spell just as body armour does. Only a
// call with neither item leaves it in place.
void Actions::checkAndRemoveMageArmour(const std::shared_ptr<Creature>& creature,
                                       const std::shared_ptr<Item>& oldItem,
                                       const std::shared_ptr<Item>& newItem) {
    if (!creature || (!oldItem && !newItem) || !creature->isAffectedBy(Effects::MAGE_ARMOUR)) {
        return;
    }
    if (creature->isHero()) {
        say(Effects::getRemoveString(*creature, Effects::MAGE_ARMOUR));
    }
    creature->removeStatusEffect(Effects::MAGE_ARMOUR);
}

// Only the hero is told of spells and sent these events; other creatures return at once.
void Actions::checkAndUpdateArcaneSpells(const std::shared_ptr<Creature>& creature,
                                         const std::shared_ptr<Item>& oldItem,
                                         const std::shared_ptr<Item>& newItem) {
    if (!creature || !creature->isHero()) {
        return;
    }
    const auto forgotten = arcaneSpellOf(oldItem);
    // Reads the slot as it is after the change. When another amulet has taken its place the slot
    // is filled, and this line and event are left out.
    if (forgotten && !creature->getEquippedItem(Equipment::AMULET)) {
        say("You forget how to cast " + *forgotten + ".");
        creature->processCreatureEvent(
            CreatureEvent(CreatureEvent::SPELL_FORGOTTEN, creature.get(), ARCANE_SCHOOL));
    }
    const auto learnt = arcaneSpellOf(newItem);
    if (learnt) {
        say("You learn how to cast " + *learnt + ".");
        creature->processCreatureEvent(
            CreatureEvent(CreatureEvent::SPELL_LEARNED, creature.get(), ARCANE_SCHOOL));
    }
    // A hotkey left on the amulet's spell would cast something the hero no longer has.
    if (forgotten && !learnt) {
        if (auto hero = std::dynamic_pointer_cast<Player>(creature)) {
            hero->checkAndResetHotkeys(false);
        }
    }
}

// The old ring is dealt with before the new one, so in a swap between two such rings the first
// familiar has gone before the second is summoned. The result speaks of the old ring only.
bool Actions::checkRingOfFamiliar(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& creature,
                                  const std::shared_ptr<Item>& oldItem,
                                  const std::shared_ptr<Item>& newItem) {
    if (!area || !creature) {
        return false;
    }
    bool destroyed = false;
    if (auto ring = familiarRing(oldItem)) {
        destroyed = dismissFamiliar(area, creature, ring);
    }
    if (auto ring = familiarRing(newItem)) {
        summonFamiliar(area, creature, ring);
    }
    return destroyed;
}

// Acts only when the effect is really lost: swapping one necromancy amulet for another leaves the
// undead friendly.
void Actions::checkAmuletOfNecromancy(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& creature,
                                      const std::shared_ptr<Item>& oldItem,
                                      const std::shared_ptr<Item>& newItem) {
    if (!area || !creature || !hasAmuletEffect(oldItem, Amulets::NECROMANCY) ||
        hasAmuletEffect(newItem, Amulets::NECROMANCY)) {
        return;
    }
    // Counts down because removeFriend shortens the list, and going upwards would skip the entry
    // that moves into the gap. Friends who are not in this area come back null and stay friends.
    for (int i = creature->getFriendCount() - 1; i >= 0; --i) {
        auto other = area->getCreature(creature->getFriend(i));
        if (other && dynamic_cast<const Undead*>(other.get())) {
            creature->removeFriend(other);
            creature->addEnemy(other);
        }
    }
}

} // namespace quarn
