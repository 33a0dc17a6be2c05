/*
 * Makes items by name and puts them on a creature or into its backpack. Each step tests for a null
 * or differently typed item, so a failed lookup passes through without effect.
 */
#include "creatures/CreatureGear.h"

#include "creatures/Creature.h"
#include "equipment/Equipment.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Weapon.h"

namespace quarn {

namespace {

constexpr int SUPPLY_POTENCY = 5;

// Only Food has its uses raised to the maximum; another kind of item is returned as made, and null
// stays null for pack() to drop.
std::shared_ptr<Item> fullSupply(const std::string& name) {
    auto item = Item::createItem(name, true);
    if (auto food = std::dynamic_pointer_cast<Food>(item)) {
        food->setUseCount(food->getMaxUseCount());
    }
    return item;
}

} // namespace

void CreatureGear::fitJewel(Creature& wearer, int slot, const std::string& name, bool blessed,
                            bool isStatic, bool cursed) {
    // Looked up before the slot is touched, so an unknown name leaves the wearer's present jewel
    // in place.
    auto item = Item::createItem(name, true);
    if (!item) {
        return;
    }
    // The flags are set before the item is fitted, so the equipment receives it in its final
    // state.
    item->setBlessed(blessed);
    item->setStatic(isStatic);
    item->setCursed(cursed);
    wearer.getEquipment()->setItem(slot, item);
}

void CreatureGear::packSupplies(Creature& carrier) {
    auto potion = Item::createItem("Potion of Healing", true);
    if (auto healing = std::dynamic_pointer_cast<Potion>(potion)) {
        healing->setPotency(SUPPLY_POTENCY);
        healing->setStatic(true);
    }
    pack(carrier, potion);
    pack(carrier, fullSupply("Water Flask"));
    pack(carrier, fullSupply("Food Ration"));
}

void CreatureGear::pack(Creature& carrier, const std::shared_ptr<Item>& item) {
    // A carrier without a backpack is passed over just like a null item.
    if (item && carrier.getItemArray()) {
        carrier.getItemArray()->addItem(item, true);
    }
}

void CreatureGear::poison(const std::shared_ptr<Item>& item, int word, int potency) {
    if (auto weapon = std::dynamic_pointer_cast<Weapon>(item)) {
        weapon->setPoison(word, potency);
    }
}

} // namespace quarn
