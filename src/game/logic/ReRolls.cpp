/*
 * Answers whether a roll should be made again, from the creature's worn rings, held items, active
 * effects, known talents or kind. The methods only read the creature and keep no state, so they
 * can be asked in any order. The failed and the successful question for a roll are independent,
 * and both can be true for one creature. Several questions are false for everyone, which leaves
 * those rolls as they fell.
 */
#include "logic/ReRolls.h"

#include "creatures/Creature.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Rings.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"

namespace quarn {

namespace {

// Effect ids handed to isAffectedBy by the regeneration questions below.
constexpr int CURSE_OF_SLOTH = 21;
constexpr int DEADLY_POISON = 27;
constexpr int ENERGISED = 51;
constexpr int VITALISED = 68;

// A ring counts when a worn item's identified name holds the ring's title.
bool wearsRing(const Creature* c, int ring) {
    return c && c->isEquipped(Rings::getName(ring));
}

// An empty hand or an item that is no weapon answers false, because the cast then gives null.
bool isConduit(const std::shared_ptr<Item>& item) {
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    return weapon && weapon->isConduit();
}

} // namespace

bool ReRolls::rerollFailedMeleeToHitRolls(const Creature* c) {
    return wearsRing(c, Rings::BRUTALITY);
}

bool ReRolls::rerollSuccessfulMeleeToHitRolls(const Creature*) {
    return false;
}

bool ReRolls::rerollFailedRangedToHitRolls(const Creature* c) {
    return wearsRing(c, Rings::ACCURACY);
}

// Together with the ring of accuracy this can hold at the same time as the failed case, when both
// rings are worn.
bool ReRolls::rerollSuccessfulRangedToHitRolls(const Creature* c) {
    return wearsRing(c, Rings::GREASE);
}

// One conduit in either hand is enough. The spell is not looked at, so the answer is the same for
// all spells.
bool ReRolls::rerollFailedSpellToHitRolls(const Creature* c, int) {
    return c && (isConduit(c->getMainHandItem()) || isConduit(c->getOffhandItem()));
}

// A shield in the off hand makes successes roll again, unless the spell has at least one bit of
// CELESTIAL_MASK. A spell value of 0 has none of them, so the shield counts against it.
bool ReRolls::rerollSuccessfulSpellToHitRolls(const Creature* c, int spell) {
    return c && dynamic_cast<const Shield*>(c->getOffhandItem().get()) &&
           (spell & Spells::CELESTIAL_MASK) == 0;
}

bool ReRolls::rerollFailedHealthRegenRolls(const Creature* c) {
    return c && c->isAffectedBy(VITALISED);
}

bool ReRolls::rerollSuccessfulHealthRegenRolls(const Creature* c) {
    return c && c->isAffectedBy(DEADLY_POISON);
}

// Either source is enough, and having both changes nothing, since the answer is just yes or no.
bool ReRolls::rerollFailedEnergyRegenRolls(const Creature* c) {
    return c && (c->isAffectedBy(ENERGISED) || wearsRing(c, Rings::REGENERATION));
}

bool ReRolls::rerollSuccessfulEnergyRegenRolls(const Creature* c) {
    return c && c->isAffectedBy(CURSE_OF_SLOTH);
}

bool ReRolls::rerollFailedMentalChecks(const Creature* c) {
    return c && c->isTalentKnown(Talents::STRONG_WILL);
}

bool ReRolls::rerollSuccessfulMentalChecks(const Creature*) {
    return false;
}

// The talent and the ring are alternatives and do not add up to a second reroll here.
bool ReRolls::rerollFailedSearchChecks(const Creature* c) {
    return c && (c->isTalentKnown(Talents::KEEN_EYE) || wearsRing(c, Rings::SEARCHING));
}

bool ReRolls::rerollSuccessfulSearchChecks(const Creature*) {
    return false;
}

bool ReRolls::rerollFailedReflexChecks(const Creature* c) {
    return c && c->isTalentKnown(Talents::SIXTH_SENSE);
}

bool ReRolls::rerollSuccessfulReflexChecks(const Creature*) {
    return false;
}
bool ReRolls::rerollFailedIntimidateChecks(const Creature*) {
    return false;
}
bool ReRolls::rerollSuccessfulIntimidateChecks(const Creature*) {
    return false;
}
bool ReRolls::rerollFailedPersuadeChecks(const Creature*) {
    return false;
}
bool ReRolls::rerollSuccessfulPersuadeChecks(const Creature*) {
    return false;
}
bool ReRolls::rerollFailedSnareChecks(const Creature*) {
    return false;
}

// The only one of the snare, persuade and intimidate questions that looks at the creature: beasts
// must repeat a success, others keep it.
bool ReRolls::rerollSuccessfulSnareChecks(const Creature* c) {
    return c && c->isBeast();
}

} // namespace quarn
