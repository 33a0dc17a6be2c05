// What items are worth: the shop price and the town's repair, enchanting and identification
// fees. Kinds whose worth depends on their own fields override getBaseCost in their files.
#include "equipment/Item.h"

#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/Armour.h"
#include "equipment/Coin.h"
#include "equipment/Enchantable.h"
#include "equipment/Shield.h"
#include "equipment/Stackable.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quarn {

namespace {

// What a shop pays per charisma modifier, from -5 up to 5 (and above).
constexpr std::array<double, 11> CHARISMA_FACTORS = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
                                                     1.2, 1.4, 1.6, 1.8, 2.0};

double charismaFactor(int modifier) {
    const int index = std::clamp(modifier, -5, 5) + 5;
    return CHARISMA_FACTORS[static_cast<std::size_t>(index)];
}

// Costs come from list files and saves: a damaged value must not overflow the sums.
int clampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

int truncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

int Item::getBaseCost() const {
    if (const auto* stack = dynamic_cast<const Stackable*>(this)) {
        return clampToInt(static_cast<std::int64_t>(stack->getItemCount()) * baseCost_);
    }
    return baseCost_;
}

int Item::getTradeCost() const {
    if (dynamic_cast<const Coin*>(this)) {
        return 0;
    }
    double factor = 1.0;
    if (!isTradable()) {
        // The hero's own item: what a shop pays for it.
        factor *= 0.3;
        if (const auto hero = Singletons::player) {
            factor *= charismaFactor(hero->getCharismaModifier());
        }
    }
    if (!isIdentified()) {
        factor *= 0.5;
    }
    if (const auto* enchantable = dynamic_cast<const Enchantable*>(this)) {
        for (int i = Enchants::getEnchantCount(enchantable->getEnchant()); i > 0; --i) {
            factor *= 1.6;
        }
    }
    if (isBlessed()) {
        factor *= 1.5;
    } else if (isCursed()) {
        factor *= 0.5;
    }
    if (isDamaged()) {
        factor *= 0.5;
    }
    return truncateToInt(getBaseCost() * factor);
}

int Item::getRepairCost() const {
    const std::int64_t base = getBaseCost();
    if (isBroken()) {
        return static_cast<int>(base);
    }
    if (!isDamaged()) {
        return 0;
    }
    if (dynamic_cast<const Weapon*>(this)) {
        return static_cast<int>(base / 2);
    }
    if (dynamic_cast<const Armour*>(this)) {
        return static_cast<int>(2 * base / 5);
    }
    if (dynamic_cast<const Shield*>(this)) {
        return static_cast<int>(3 * base / 5);
    }
    return 0;
}

int Item::getEnchantCost() const {
    if (!dynamic_cast<const Enchantable*>(this)) {
        return 0;
    }
    const auto* armour = dynamic_cast<const Armour*>(this);
    if (armour && armour->isShirt()) {
        const auto hero = Singletons::player;
        if (!hero || !hero->isShirtEnchantable()) {
            return 0;
        }
    }
    const auto profile = Singletons::keyConfig;
    return profile && profile->getHeritage(RewardDefines::ENCHANT_KNOWLEDGE) ? 80 : 100;
}

int Item::getIdentifyCost() const {
    return !isIdentified() && !dynamic_cast<const Stackable*>(this) ? 20 : 0;
}

} // namespace quarn
