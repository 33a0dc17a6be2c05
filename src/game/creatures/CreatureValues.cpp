// The values a creature's rules read without storing them, worked out on every call from the
// base values, the level and (for the hero) the account's heritages.
#include "creatures/Creature.h"

#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace quarn {

namespace {

// Within the 32-bit range whatever the stored values.
int clampToInt(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

} // namespace

int Creature::getHungerModifier() const {
    const int h = getHungerLevel();
    const int t = getThirstLevel();
    if (h == 0 || h == 7 || t == 0 || t == 7) {
        return -2;
    }
    if (h == 1 || h == 6 || t == 1 || t == 6) {
        return -1;
    }
    return 0;
}

int Creature::getModifiedStrength() const {
    return clampToInt(std::int64_t(getStrength()) + getHungerModifier());
}

int Creature::getModifiedAgility() const {
    return clampToInt(std::int64_t(getAgility()) + getHungerModifier());
}

int Creature::getModifiedStamina() const {
    return clampToInt(std::int64_t(getStamina()) + getHungerModifier());
}

int Creature::getModifiedCharisma() const {
    return clampToInt(std::int64_t(getCharisma()) + getHungerModifier());
}

int Creature::getHealthMultiplier() const {
    return 0;
}

int Creature::getMaxHealth() const {
    const std::int64_t stamina = getStamina();
    const std::int64_t own = Ability::modifierOf(getStamina());
    const std::int64_t levelWeight = getBaseHealthMultiplier();
    std::int64_t result = stamina;
    if (own > 0) {
        result += own * levelWeight;
    }
    result += levelWeight * getHealthMultiplier();
    result += getStaminaModifier() - own;
    return clampToInt(result);
}

int Creature::getEnergyModifier() const {
    return 0;
}

int Creature::getMaxEnergy() const {
    const int own = Ability::modifierOf(getStamina());
    const std::int64_t result =
        std::int64_t(MIN_ENERGY) + (own > 0 ? own : 0) + getEnergyModifier();
    return clampToInt(std::min<std::int64_t>(result, MAX_ENERGY));
}

int Creature::heritageBonus(int heritage) const {
    return isHero() && Singletons::keyConfig && Singletons::keyConfig->getHeritage(heritage) ? 1
                                                                                             : 0;
}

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

int Creature::getTalentChoices() const {
    return experience.getTalentChoices() + (isTalentKnown(Talents::SEVENTH_TALENT) ? 1 : 0);
}

int Creature::getNumberOfKnownTalents() const {
    const int known = knownTalents.getKnown();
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

int Creature::getCriticalSuccessModifier() const {
    return std::clamp(0, 0, 5);
}

int Creature::getCriticalFailureModifier() const {
    return std::clamp(0, 0, 5);
}

int Creature::getHealthRegenModifier() const {
    return getStaminaModifier();
}

int Creature::getEnergyRegenModifier() const {
    return getStaminaModifier();
}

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

} // namespace quarn
