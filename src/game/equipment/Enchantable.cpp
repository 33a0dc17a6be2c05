/*
 * Answers the attribute, luck and light bonuses from the item's enchant word, one bit per getter.
 * The word is read afresh on each call through getEnchant, so a replaced word counts at once. A
 * word with the strength and luck bits gives 1 for each and 0 elsewhere.
 */
#include "equipment/Enchantable.h"

#include "knowledge/Enchants.h"

namespace quarn {

int Enchantable::getStrength() const {
    return enchantBonus(Enchants::MARK_OF_STRENGTH);
}

int Enchantable::getAgility() const {
    return enchantBonus(Enchants::MARK_OF_AGILITY);
}

int Enchantable::getStamina() const {
    return enchantBonus(Enchants::MARK_OF_STAMINA);
}

int Enchantable::getCharisma() const {
    return enchantBonus(Enchants::MARK_OF_CHARISMA);
}

int Enchantable::getHealthMultiplier() const {
    return enchantBonus(Enchants::SYMBOL_OF_LIFE);
}

int Enchantable::getEnergyModifier() const {
    return enchantBonus(Enchants::SYMBOL_OF_VIGOR);
}

int Enchantable::getLuckModifier() const {
    return enchantBonus(Enchants::SYMBOL_OF_LUCK);
}

int Enchantable::getLightRadius() const {
    return enchantBonus(Enchants::SYMBOL_OF_LIGHT);
}

} // namespace quarn
