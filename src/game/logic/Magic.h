#pragma once

#include <memory>

namespace quarn {

class Creature;
class Item;

// What magic does to creatures, places and items. Only class operations.
class Magic {
public:
    Magic() = delete;

    // Adds one enchant the item lacks, chosen with equal chance, dropping a random old one when
    // the item already holds as many as it may (1, or 2 when blessed; three times that for a
    // ring of outcasts, whose marks stay; six times for a ring of Orlun). A weapon that is
    // thrown and not melee never holds the thrown-mask enchants. Clears the hero's enchanting
    // mark. False, with nothing changed, for null, an item that takes no enchants, or one that
    // already holds every enchant it may.
    static bool applyRandomEnchant(const std::shared_ptr<Item>& item);

    // Marks the item identified. The hero also learns the item's kind and every enchant it
    // carries, with one "You gain knowledge about ..." line for each that was new. Nothing for
    // a missing creature or item.
    static void identifyItem(const std::shared_ptr<Creature>& creature,
                             const std::shared_ptr<Item>& item);
};

} // namespace quarn
