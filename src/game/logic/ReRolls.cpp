#include "logic/ReRolls.h"

#include "creatures/Creature.h"
#include "knowledge/Talents.h"

namespace quarn {

namespace {

constexpr int CURSE_OF_SLOTH = 21;
constexpr int DEADLY_POISON = 27;
constexpr int ENERGISED = 51;
constexpr int VITALISED = 68;

} // namespace

// The worn rings, the conduit weapons and the shields join with the equipment.
bool ReRolls::rerollFailedMeleeToHitRolls(const Creature*) {
    return false;
}
bool ReRolls::rerollSuccessfulMeleeToHitRolls(const Creature*) {
    return false;
}
bool ReRolls::rerollFailedRangedToHitRolls(const Creature*) {
    return false;
}
bool ReRolls::rerollSuccessfulRangedToHitRolls(const Creature*) {
    return false;
}
bool ReRolls::rerollFailedSpellToHitRolls(const Creature*, int) {
    return false;
}
bool ReRolls::rerollSuccessfulSpellToHitRolls(const Creature*, int) {
    return false;
}

bool ReRolls::rerollFailedHealthRegenRolls(const Creature* c) {
    return c && c->isAffectedBy(VITALISED);
}

bool ReRolls::rerollSuccessfulHealthRegenRolls(const Creature* c) {
    return c && c->isAffectedBy(DEADLY_POISON);
}

bool ReRolls::rerollFailedEnergyRegenRolls(const Creature* c) {
    return c && c->isAffectedBy(ENERGISED);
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

bool ReRolls::rerollFailedSearchChecks(const Creature* c) {
    return c && c->isTalentKnown(Talents::KEEN_EYE);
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

bool ReRolls::rerollSuccessfulSnareChecks(const Creature* c) {
    return c && c->isBeast();
}

} // namespace quarn
