// The values a creature's rules read without storing them, worked out on every call from the
// base values, the level and (for the hero) the account's heritages.
#include "creatures/Creature.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/Effects.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Rings.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace quarn {

namespace {

// Within the 32-bit range whatever the stored values.
int clampToInt(std::int64_t value) {
    // The callers here add int values in 64 bits first and narrow the result through this
    // function, so a sum beyond the int range stops at the nearest limit instead of wrapping.
    // 2147483647 + 5 comes out as 2147483647, not as a large negative number.
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

} // namespace

// Hunger and thirst share one penalty, and the worse of the two decides it; they don't add up.
// Hunger 1 with thirst 6 costs 1, hunger 1 with thirst 7 costs 2. Both ends of each scale count
// against the creature, so 0 is as bad as 7, and the levels 2 to 5 cost nothing.
int Creature::getHungerModifier() const {
    const int h = getHungerLevel();
    const int t = getThirstLevel();
    // The outermost levels have to be tested before the next ones: with the tests swapped, hunger
    // 0 and thirst 1 would stop at -1 instead of -2.
    if (h == 0 || h == 7 || t == 0 || t == 7) {
        return -2;
    }
    if (h == 1 || h == 6 || t == 1 || t == 6) {
        return -1;
    }
    return 0;
}

// The cast on the first operand makes the whole chain add in 64 bits, since the sum is evaluated
// from left to right. Base value, equipment, effects and the hunger penalty each count once: 12 +
// 2 - 1 - 2 gives 11. Agility, stamina and charisma follow the same pattern.
int Creature::getModifiedStrength() const {
    return clampToInt(std::int64_t(getStrength()) + equipment->getStrength() +
                      effects->getStrength() + getHungerModifier());
}

int Creature::getModifiedAgility() const {
    return clampToInt(std::int64_t(getAgility()) + equipment->getAgility() + effects->getAgility() +
                      getHungerModifier());
}

int Creature::getModifiedStamina() const {
    return clampToInt(std::int64_t(getStamina()) + equipment->getStamina() + effects->getStamina() +
                      getHungerModifier());
}

int Creature::getModifiedCharisma() const {
    return clampToInt(std::int64_t(getCharisma()) + equipment->getCharisma() +
                      effects->getCharisma() + getHungerModifier());
}

int Creature::getHealthMultiplier() const {
    return clampToInt(std::int64_t(equipment->getHealthMultiplier()) +
                      effects->getHealthMultiplier());
}

// Adds base stamina, the level weight once per point of a positive base modifier, the level weight
// once per health multiplier, and the gap between getStaminaModifier() and the base modifier. If
// stamina is 14, its modifier 2, the weight 3, the multiplier 1 and getStaminaModifier() 3, the
// result is 14 + 6 + 3 + 1 = 24. Nothing holds the result above zero, so strongly negative
// multipliers can push it below.
int Creature::getMaxHealth() const {
    const std::int64_t stamina = getStamina();
    const std::int64_t own = Ability::modifierOf(getStamina());
    const std::int64_t levelWeight = getBaseHealthMultiplier();
    std::int64_t result = stamina;
    // Only a positive modifier grows with the level weight. A negative one would otherwise take
    // more health from a creature the higher its weight is.
    if (own > 0) {
        result += own * levelWeight;
    }
    result += levelWeight * getHealthMultiplier();
    // Only the difference is added, and it isn't multiplied by the level weight: a
    // getStaminaModifier() one point above the base modifier is worth one point of health,
    // whatever the weight.
    result += getStaminaModifier() - own;
    return clampToInt(result);
}

int Creature::getEnergyModifier() const {
    return clampToInt(std::int64_t(equipment->getEnergyModifier()) + effects->getEnergyModifier());
}

int Creature::getMaxEnergy() const {
    const int own = Ability::modifierOf(getStamina());
    // MIN_ENERGY is the starting amount and not a floor: a negative energy modifier can bring the
    // result below it. Only MAX_ENERGY is enforced, after everything has been added. A negative
    // base stamina modifier counts as 0.
    const std::int64_t result =
        std::int64_t(MIN_ENERGY) + (own > 0 ? own : 0) + getEnergyModifier();
    return clampToInt(std::min<std::int64_t>(result, MAX_ENERGY));
}

// Worth one point, and only for the hero. The chain tests keyConfig before using it, so with no
// configuration loaded the bonus is 0 rather than a null access.
int Creature::heritageBonus(int heritage) const {
    return isHero() && Singletons::keyConfig && Singletons::keyConfig->getHeritage(heritage) ? 1
                                                                                             : 0;
}

// This is the creature's own resistance without gear or effects. getModifiedPhysicalResistance()
// builds on it, so the heritage point must not be added there a second time. The other five kinds
// are split in the same way.
int Creature::getPhysicalResistance() const {
    return clampToInt(std::int64_t(getBasePhysicalResistance()) +
                      heritageBonus(RewardDefines::HEROES_OF_ZORAZARI));
}

int Creature::getDiseaseResistance() const {
    return clampToInt(std::int64_t(getBaseDiseaseResistance()) +
                      heritageBonus(RewardDefines::DISEASE_RESISTANT));
}

int Creature::getPoisonResistance() const {
    return clampToInt(std::int64_t(getBasePoisonResistance()) +
                      heritageBonus(RewardDefines::POISON_RESISTANT));
}

int Creature::getFireResistance() const {
    return clampToInt(std::int64_t(getBaseFireResistance()) +
                      heritageBonus(RewardDefines::FIRE_RESISTANT));
}

int Creature::getFrostResistance() const {
    return clampToInt(std::int64_t(getBaseFrostResistance()) +
                      heritageBonus(RewardDefines::FROST_RESISTANT));
}

int Creature::getShockResistance() const {
    return clampToInt(std::int64_t(getBaseShockResistance()) +
                      heritageBonus(RewardDefines::SHOCK_RESISTANT));
}

int Creature::getAbilityScore() const {
    std::int64_t sum = 0;
    for (const Ability& a : abilities) {
        sum += a.getValue();
    }
    return clampToInt(sum);
}

int Creature::getResistanceScore() const {
    std::int64_t sum = 0;
    for (const Resistance& r : resistances) {
        sum += r.getValue();
    }
    return clampToInt(sum);
}

// Knowing SEVENTH_TALENT raises the allowance by one, while getNumberOfKnownTalents() leaves that
// talent out of its count. The two belong together: with three talents known, one of them the
// seventh, the count is 2 and the allowance is one higher than the experience gives.
int Creature::getTalentChoices() const {
    return experience.getTalentChoices() + (isTalentKnown(Talents::SEVENTH_TALENT) ? 1 : 0);
}

int Creature::getNumberOfKnownTalents() const {
    const int known = knownTalents.getKnown();
    // Known talents are bits of one int, and the number of set bits is the number of talents.
    // std::popcount accepts only unsigned types, hence the cast, which keeps the bits as they are.
    int count = std::popcount(static_cast<unsigned>(known));
    // The seventh talent only grants a choice.
    if ((known & Talents::SEVENTH_TALENT) > 0) {
        count = std::max(0, count - 1);
    }
    return count;
}

int Creature::getNumberOfKnownSpells() const {
    return std::popcount(static_cast<unsigned>(knownSpells.getKnown()));
}

// Held between 0 and 5, so penalties from equipment or effects can cancel a bonus but never turn
// it negative: 2 - 4 gives 0, and 4 + 3 gives 5.
int Creature::getCriticalSuccessModifier() const {
    return int(std::clamp<std::int64_t>(std::int64_t(equipment->getCriticalSuccessModifier()) +
                                            effects->getCriticalSuccessModifier(),
                                        0, 5));
}

// turnToStone() adds this to 2 as the highest 2D6 roll that still lets the stone form act, so the
// range 0 to 5 keeps that threshold between 2 and 7. A change of the limits here changes those
// odds as well.
int Creature::getCriticalFailureModifier() const {
    return int(std::clamp<std::int64_t>(std::int64_t(equipment->getCriticalFailureModifier()) +
                                            effects->getCriticalFailureModifier(),
                                        0, 5));
}

int Creature::getHealthRegenModifier() const {
    return clampToInt(std::int64_t(getStaminaModifier()) + effects->getHealthRegenModifier());
}

int Creature::getEnergyRegenModifier() const {
    return clampToInt(std::int64_t(getStaminaModifier()) + effects->getEnergyRegenModifier());
}

// The head flag matters to the equipment part alone; the creature's own resistance and the effects
// are the same for either value. Own 2, equipment 2 and effects -1 make 3.
int Creature::getModifiedPhysicalResistance(bool head) const {
    return clampToInt(std::int64_t(getPhysicalResistance()) +
                      equipment->getPhysicalResistance(head) + effects->getPhysicalResistance());
}

int Creature::getModifiedDiseaseResistance(bool head) const {
    return clampToInt(std::int64_t(getDiseaseResistance()) + equipment->getDiseaseResistance(head) +
                      effects->getDiseaseResistance());
}

int Creature::getModifiedPoisonResistance(bool head) const {
    return clampToInt(std::int64_t(getPoisonResistance()) + equipment->getPoisonResistance(head) +
                      effects->getPoisonResistance());
}

int Creature::getModifiedFireResistance(bool head) const {
    return clampToInt(std::int64_t(getFireResistance()) + equipment->getFireResistance(head) +
                      effects->getFireResistance());
}

int Creature::getModifiedFrostResistance(bool head) const {
    return clampToInt(std::int64_t(getFrostResistance()) + equipment->getFrostResistance(head) +
                      effects->getFrostResistance());
}

int Creature::getModifiedShockResistance(bool head) const {
    return clampToInt(std::int64_t(getShockResistance()) + equipment->getShockResistance(head) +
                      effects->getShockResistance());
}

// Written out instead of using std::clamp, whose behaviour is undefined when the lower bound
// exceeds the upper one. Here such bounds still give a defined answer: with low 3 and high 1, a
// value of 2 returns 3 and a value of 4 returns 1.
int Creature::blockWithin(int value) const {
    const int low = equipment->getMinBlockModifier();
    const int high = equipment->getMaxBlockModifier();
    // The lower bound is tested first.
    return value < low ? low : (value > high ? high : value);
}

// A creature that can't block gets 0, not the equipment's minimum. Otherwise strength and effects
// are fitted into the equipment's range: 1 + 3 within 1 to 2 gives 2.
int Creature::getBlockModifier() const {
    if (!canBlock()) {
        return 0;
    }
    return blockWithin(
        clampToInt(std::int64_t(getStrengthModifier()) + effects->getBlockModifier()));
}

// The equipment caps the bonus, and a negative sum counts as 0: with a cap of 2, a sum of 4 gives
// 2 and a sum of -1 gives 0.
int Creature::getDodgeModifier() const {
    if (!canDodge()) {
        return 0;
    }
    const int v = clampToInt(std::int64_t(getAgilityModifier()) + effects->getDodgeModifier());
    const int high = equipment->getMaxDodgeModifier();
    return v > high ? high : std::max(v, 0);
}

// The order of steps decides the result: halve agility, add effects, double for the ring, then
// cap. Agility modifier 3 without DUAL_WIELD becomes 1, an effect of 1 makes it 2, DEFLECTION
// makes it 4, and a cap of 3 leaves 3.
int Creature::getParryModifier() const {
    if (!canParry()) {
        return 0;
    }
    std::int64_t a = getAgilityModifier();
    if (!isTalentKnown(Talents::DUAL_WIELD)) {
        // Integer division drops the fraction towards zero, so 3 becomes 1 and -3 becomes -1. Only
        // the agility share is halved; effects count in full.
        a /= 2;
    }
    std::int64_t sum = a + effects->getParryModifier();
    if (equipment->isEquipped(Rings::getName(Rings::DEFLECTION))) {
        sum *= 2;
    }
    const int v = clampToInt(sum);
    const int high = equipment->getMaxParryModifier();
    return v > high ? high : std::max(v, 0);
}

// Invisibility is tested first and gives 5 with or without a shield. After that a shield is
// required, and an empty off hand fails the cast and gives 0. Unlike getBlockModifier(), this
// doesn't ask canBlock().
int Creature::getDeflectModifier() const {
    if (isInvisible()) {
        return 5;
    }
    if (!std::dynamic_pointer_cast<Shield>(getOffhandItem())) {
        return 0;
    }
    if (isTalentKnown(Talents::SHIELD_BASH)) {
        return blockWithin(
            clampToInt(std::int64_t(getStrengthModifier()) + effects->getBlockModifier()));
    }
    // Without SHIELD_BASH a shield deflects with the equipment's minimum block only; strength and
    // effects play no part.
    return equipment->getMinBlockModifier();
}

int Creature::getMeleeHitModifier() const {
    return effects->getMeleeHitModifier();
}
int Creature::getRangedHitModifier() const {
    return effects->getRangedHitModifier();
}
int Creature::getSpellHitModifier() const {
    return effects->getSpellHitModifier();
}
int Creature::getWeightModifier() const {
    return equipment->getWeightModifier();
}

// While polymorphed, the bite stands in for whatever is held, in both hands. The equipment itself
// isn't changed, so the held items are returned again once the state ends. Code that reads
// equipment directly, as getAttackRadius() does, bypasses this substitution.
std::shared_ptr<Item> Creature::getMainHandItem() const {
    if (isPolymorphed()) {
        return Weapon::INFECTIOUS_BITE();
    }
    return equipment->getMainHandItem();
}

std::shared_ptr<Item> Creature::getOffhandItem() const {
    if (isPolymorphed()) {
        return Weapon::INFECTIOUS_BITE();
    }
    return equipment->getOffhandItem();
}

int Creature::getCastRadius() const {
    const bool far = isChanneling() || isTalentKnown(Talents::FOCUSED_CAST) ||
                     isAffectedBy(Effects::DIVINE_REACH);
    return far ? 8 : 1;
}

int Creature::getSearchRadius() const {
    return clampToInt(std::int64_t(equipment->getSearchRadius()) + effects->getSearchRadius() +
                      (isTalentKnown(Talents::KEEN_EYE) ? 2 : 1));
}

// Returns the reach in cells, with 0 meaning no attack at range. The explain flag doesn't alter
// the result; it only adds a sound and a message when there is no weapon or no fitting missile. A
// plain melee weapon returns 0 without a message.
int Creature::getAttackRadius(bool explain) const {
    auto weapon = std::dynamic_pointer_cast<Weapon>(equipment->getMainHandItem());
    if (!weapon) {
        if (explain) {
            explainNoReach("You can't attack at range without a ranged weapon.");
        }
        return 0;
    }
    if (weapon->isRanged()) {
        // Bolts are Arrow objects too, so the cast alone isn't enough and arrowsMatch() must
        // confirm that the missile fits this weapon. An empty off hand yields null and falls
        // through to the explanation.
        auto missiles = std::dynamic_pointer_cast<Arrow>(equipment->getOffhandItem());
        if (missiles && weapon->arrowsMatch(missiles)) {
            return 8;
        }
        if (explain) {
            explainNoReach(weapon->usesBolts()
                               ? "You need to equip bolts to shoot with that weapon."
                               : "You need to equip arrows to shoot with that weapon.");
        }
        return 0;
    }
    if (weapon->isPolearm()) {
        return 2;
    }
    return weapon->isThrown() ? 5 : 0;
}

// The sound doesn't depend on the combat log: without a log the player still hears the refusal and
// only the text is dropped.
void Creature::explainNoReach(const char* line) {
    SoundDefines::playCantUseSound();
    if (Singletons::combatLog) {
        Singletons::combatLog->println(std::string(line));
    }
}

// The first matching property wins, so a creature carrying several sizes is judged by the earliest
// test. With none of the four it counts as medium, 0.
int Creature::getSizeModifier() const {
    if (hasProperty(TINY)) {
        return -2;
    }
    if (hasProperty(SMALL)) {
        return -1;
    }
    if (hasProperty(LARGE)) {
        return 1;
    }
    if (hasProperty(HUGE)) {
        return 2;
    }
    return 0;
}

// ---- immunities and vulnerabilities

bool Creature::isImmuneToFire() const {
    return equipment->isImmuneToFire();
}

bool Creature::isImmuneToFrost() const {
    return equipment->isImmuneToFrost();
}

bool Creature::isImmuneToShock() const {
    return equipment->isImmuneToShock();
}

bool Creature::isImmuneToCurse() const {
    return equipment->isImmuneToCurse();
}

bool Creature::isImmuneToBlind() const {
    return equipment->isImmuneToBlind();
}

bool Creature::isImmuneToDeafen() const {
    return equipment->isImmuneToDeafen();
}

bool Creature::isImmuneToEnergyDrain() const {
    return equipment->isImmuneToEnergyDrain();
}

bool Creature::isImmuneToParalysis() const {
    return equipment->isImmuneToParalysis();
}

bool Creature::isImmuneToSilence() const {
    return equipment->isImmuneToSilence();
}

bool Creature::isImmuneToSleep() const {
    return equipment->isImmuneToSleep();
}

bool Creature::isImmuneToSlow() const {
    return equipment->isImmuneToSlow();
}

// Being undead is enough by itself, whatever is worn. Disease and health drain follow the same
// rule.
bool Creature::isImmuneToPoison() const {
    return isUndead() || equipment->isImmuneToPoison();
}

bool Creature::isImmuneToDisease() const {
    return isUndead() || equipment->isImmuneToDisease();
}

bool Creature::isImmuneToHealthDrain() const {
    return isUndead() || equipment->isImmuneToHealthDrain();
}

bool Creature::isImmuneToCharm() const {
    return isDaemon() || isUndead() || equipment->isImmuneToCharm();
}

bool Creature::isImmuneToConfusion() const {
    return isImmobile() || equipment->isImmuneToConfusion();
}

// Besides daemons, undead and monsters, a creature already in one of the listed states can't be
// frightened. The immunity therefore comes and goes with those states and must be asked anew each
// time.
bool Creature::isImmuneToFear() const {
    return isDaemon() || isUndead() || isMonster() || isConfused() || isBlinded() || isCharmed() ||
           isEnvious() || isFrenzied() || isGreedy() || isLustful() || isReckless() ||
           equipment->isImmuneToFear();
}

// turnToStone() relies on this: a paralysed wearer who is immune isn't killed but goes on to the
// paralysis branch, where isImmuneToParalysis() decides.
bool Creature::isImmuneToInstantDeath() const {
    return isHuge() || equipment->isImmuneToInstantDeath();
}

bool Creature::isImmuneToKnockBack() const {
    return isHuge() || equipment->isImmuneToKnockBack();
}

bool Creature::isImmuneToPolymorph() const {
    return isHuge() || equipment->isImmuneToPolymorph();
}

// A creature that is already stunned counts as immune, so a caller that asks here first won't stun
// it again until the present stun has ended.
bool Creature::isImmuneToStun() const {
    return isStunned() || equipment->isImmuneToStun();
}

bool Creature::isImmuneToSnare() const {
    return isStrider() || equipment->isImmuneToSnare();
}

bool Creature::isVulnerableToPhysical() const {
    return equipment->isVulnerableToPhysical();
}

bool Creature::isVulnerableToMagical() const {
    return equipment->isVulnerableToMagical();
}

bool Creature::isVulnerableToFire() const {
    return equipment->isVulnerableToFire();
}

bool Creature::isVulnerableToFrost() const {
    return equipment->isVulnerableToFrost();
}

bool Creature::isVulnerableToShock() const {
    return equipment->isVulnerableToShock();
}

bool Creature::isVulnerableToPoison() const {
    return equipment->isVulnerableToPoison();
}

bool Creature::isVulnerableToDisease() const {
    return equipment->isVulnerableToDisease();
}

// A creature without an item array has no coins to count, and 0 is returned instead of following a
// null pointer.
int Creature::getCombinedGoldCoins() const {
    return itemArray ? itemArray->getCombinedGoldCoins() : 0;
}

} // namespace quarn
