/*
 * Adds up, halves and prints the damage channels of a hit. The sum and the halving cover different
 * sets: three channels that cost no health are left out of the sum but are still halved. A new
 * channel has to be added by hand to each list it belongs in.
 */
#include "logic/Result.h"

#include "equipment/Weapon.h"

namespace quarn {

namespace {

std::string flag(bool on) {
    return on ? "true" : "false";
}

} // namespace

// With 5 physical, 3 fire and 4 energy drain damage the sum is 8, because energy drain is not
// health.
int Result::getCombinedDamage() const {
    return physicalDamage + magicalDamage + diseaseDamage + poisonDamage + fireDamage +
           frostDamage + shockDamage + healthDrainDamage;
}

// The flag is cleared but not tested here, so the caller must check it first. A second call would
// halve the amounts again.
void Result::applyPartialReflection() {
    partially = false;
    // Integer division drops the remainder: 7 becomes 3, and 1 becomes 0.
    for (int* channel : {&physicalDamage, &magicalDamage, &diseaseDamage, &poisonDamage,
                         &fireDamage, &frostDamage, &shockDamage, &energyDrainDamage,
                         &healthDrainDamage, &knockBackDamage, &corrosionDamage}) {
        *channel /= 2;
    }
}

std::string Result::toString() const {
    // Both a missing weapon and a weapon without a text end up as "null" in the output.
    const auto weaponText = weapon ? weapon->toString() : std::nullopt;
    return "Result (critical=" + flag(critical) + ", reflected=" + flag(reflected) +
           ", partially=" + flag(partially) + ", killingBlow=" + flag(killingBlow) +
           ", physicalDamage=" + std::to_string(physicalDamage) +
           ", magicalDamage=" + std::to_string(magicalDamage) +
           ", diseaseDamage=" + std::to_string(diseaseDamage) +
           ", poisonDamage=" + std::to_string(poisonDamage) +
           ", fireDamage=" + std::to_string(fireDamage) +
           ", frostDamage=" + std::to_string(frostDamage) +
           ", shockDamage=" + std::to_string(shockDamage) +
           ", energyDrainDamage=" + std::to_string(energyDrainDamage) +
           ", healthDrainDamage=" + std::to_string(healthDrainDamage) +
           ", knockBackDamage=" + std::to_string(knockBackDamage) +
           ", corrosionDamage=" + std::to_string(corrosionDamage) +
           ", challenge=" + std::to_string(challenge) + ", weapon=" + weaponText.value_or("null") +
           ")";
}

} // namespace quarn
