#pragma once

#include "dungeons/Location.h"

#include <memory>
#include <optional>

namespace quarn {

class Area;
class Creature;
class Item;
class Snareable;
class Tile;

// The few actions of the turn rules that map features call back.
class Actions {
public:
    Actions() = delete;

    // Makes a "Lasher" (a draw below 0.5) or a "Slicer" and places it on the cell, stunned for
    // a turn, with its lines for the hero (naming the consumer it swallows, if any); the
    // creature that stood there is pushed to a free neighbouring cell or killed. Nothing for
    // no level.
    static void spawnLasher(const std::shared_ptr<Area>& level,
                            const std::shared_ptr<Creature>& consumer, int x, int y);

    // What the tile on (x, y) does to the creature that has just come onto it: the entry cue
    // near the hero, snares, trigger actions and spawning tiles.
    static void handleTileEntry(const std::shared_ptr<Area>& level,
                                const std::shared_ptr<Creature>& creature, int x, int y);
    // ---- snares
    // True when the tile is a snare that can catch the creature: the creature is not immune to
    // snares, not levitating unless the snare catches floaters, and not ethereal unless it
    // harms ethereals. False for no tile, a tile that is no snare and no creature.
    static bool canSnare(const std::shared_ptr<Tile>& tile,
                         const std::shared_ptr<Creature>& creature);
    // The same question asked by the snare itself.
    static bool canSnare(Snareable& snare, const Creature& creature);
    // True when the tile under the creature can snare it and would hold it: a snare whose
    // difficulty for it is 2 lets it walk off freely. False for no level or no creature.
    static bool isSnared(const std::shared_ptr<Area>& area,
                         const std::shared_ptr<Creature>& creature);
    // A hidden creature becomes visible (and is drawn again); the hero is told. Nothing for one
    // that is not hidden or for none.
    static void revealHiddenCreature(const std::shared_ptr<Creature>& creature);

    // ---- items: equipping, dropping and looting
    // Each returns true when the action used the actor's turn. The print flag governs only the
    // lines about creatures other than the hero, who is always told.
    //
    // Puts a pack item on (a weapon into the offhand, a ring onto the second ring slot when
    // `offHand`); missiles top up a worn quiver of the same look. What the slot held goes back
    // into the pack, or everything stays as it was when it finds no room.
    static bool equipItem(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& creature,
                          const std::shared_ptr<Item>& item, bool offHand, bool print = true);
    // Takes a worn item off into the first free pack place, or at its own position when
    // `keepPlace` (the window has put it there already).
    static bool unequipItem(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& creature,
                            const std::shared_ptr<Item>& item, bool keepPlace = false,
                            bool print = true);
    // Out of the pack or off the body onto the creature's cell; without a level it is gone.
    static bool dropItem(const std::shared_ptr<Area>& area,
                         const std::shared_ptr<Creature>& creature,
                         const std::shared_ptr<Item>& item, bool print = true);
    // Picks the item up from the floor, or from the container on `container` when given:
    // stacks top up the worn quiver and the pack's piles first, the rest takes the first free
    // pack place.
    static bool lootItem(const std::shared_ptr<Area>& area,
                         const std::shared_ptr<Creature>& creature,
                         const std::shared_ptr<Item>& item,
                         const std::optional<Location>& container = std::nullopt,
                         bool print = true);
    // Picks the item up into the pack cell (x, y), which must be free for it; no stacking.
    static bool dragAndLootItem(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& creature,
                                const std::shared_ptr<Item>& item,
                                const std::optional<Location>& container, int x, int y,
                                bool print = true);
    // Dragging loot straight onto the body is not an action: always false.
    static bool dragAndLootItem(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& creature,
                                const std::shared_ptr<Item>& item,
                                const std::optional<Location>& container, int slot,
                                bool print = true);
    static void printEquipItem(const std::shared_ptr<Creature>& creature,
                               const std::shared_ptr<Item>& item, bool print);
    static void printUnequipItem(const std::shared_ptr<Creature>& creature,
                                 const std::shared_ptr<Item>& item, bool print);
    static void printDropItem(const std::shared_ptr<Creature>& creature,
                              const std::shared_ptr<Item>& item, bool print);
    // What follows a change of worn items (either may be none): mage armour ends, amulet
    // spells are forgotten and learnt, familiars vanish and appear, undead friends of a
    // necromancer turn on it.
    static void checkItemEffects(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& creature,
                                 const std::shared_ptr<Item>& oldItem,
                                 const std::shared_ptr<Item>& newItem);
    static void checkAndRemoveMageArmour(const std::shared_ptr<Creature>& creature,
                                         const std::shared_ptr<Item>& oldItem,
                                         const std::shared_ptr<Item>& newItem);
    static void checkAndUpdateArcaneSpells(const std::shared_ptr<Creature>& creature,
                                           const std::shared_ptr<Item>& oldItem,
                                           const std::shared_ptr<Item>& newItem);
    static void checkRingOfFamiliar(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& creature,
                                    const std::shared_ptr<Item>& oldItem,
                                    const std::shared_ptr<Item>& newItem);
    static void checkAmuletOfNecromancy(const std::shared_ptr<Area>& area,
                                        const std::shared_ptr<Creature>& creature,
                                        const std::shared_ptr<Item>& oldItem,
                                        const std::shared_ptr<Item>& newItem);
    // Lays the item on the cell, topping up stacks there; water swallows it (with a line when
    // the hero sees the cell) and a static item is laid nowhere.
    static void checkWaterAndAddItem(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Item>& item, int x, int y,
                                     const std::shared_ptr<Creature>& dropper = nullptr);

    // ---- death
    // Turns a dead creature into a corpse, or takes it off the level (an illusion, a cultist,
    // one that sinks in water), settling its familiars, friends, soul, items and story. A
    // creature already marked deadened is left alone.
    static void die(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature);
};

} // namespace quarn
