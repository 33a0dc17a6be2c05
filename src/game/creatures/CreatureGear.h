#pragma once

#include <memory>
#include <string>

namespace quarn {

class Creature;
class Item;

// The gear the named characters of the creature kinds are given on top of their list rows.
// Items come from the item lists by exact name; a name the lists do not hold is skipped with
// everything that would have been done to it.
class CreatureGear {
public:
    CreatureGear() = delete;

    // A ring or amulet of that name fitted into the slot (displacing what was there), blessed,
    // STATIC and cursed as asked.
    static void fitJewel(Creature& wearer, int slot, const std::string& name, bool blessed,
                         bool isStatic, bool cursed);
    // A STATIC potion of healing of potency 5, a water flask and a food ration, full.
    static void packSupplies(Creature& carrier);
    // Into the backpack; nothing for none.
    static void pack(Creature& carrier, const std::shared_ptr<Item>& item);
    // The poison word at that potency on a weapon; nothing for another item.
    static void poison(const std::shared_ptr<Item>& item, int word, int potency);
};

} // namespace quarn
