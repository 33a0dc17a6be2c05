#pragma once

#include "dungeons/Location.h"

#include <memory>
#include <optional>

namespace quarn {

class Amulet;
class Area;
class Arrow;
class Creature;
class Damage;
class Item;
class ItemArray;
class Player;
class Result;
class Scroll;
class Snareable;
class Tile;
class Wand;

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
    // harms ethereals. False for no tile, a tile that is no snare, a trap that is not armed,
    // and no creature.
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
    // The refusal told when a worn item that is magically bound to its slot would leave it; a
    // sale is a way off the body too and is refused with the same line.
    static constexpr const char* BOUND_UNEQUIP_LINE =
        "You can't unequip that, it's magically bound to you!";
    // Whether the item is worn by the creature and magically bound to its slot.
    static bool isBoundAndWorn(const Creature& creature, const std::shared_ptr<Item>& item);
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
    // A purchase from a merchant's stock into the hero's pack cell (x, y), which must be free
    // for it: false, with nothing changed, when the hero's gold does not reach the price; else
    // the gold goes (counted as spent, with the coins' sound) and the item, identified and no
    // longer for sale, leaves the stock for the pack.
    static bool payAndTakeItem(const std::shared_ptr<Player>& hero,
                               const std::shared_ptr<ItemArray>& stock,
                               const std::shared_ptr<Item>& item, int price, int x, int y);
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
    // necromancer turn on it. True when the item that came off was destroyed on the way (a
    // blessed ring of Familiar torn apart by its weak familiar): it exists no more.
    static bool checkItemEffects(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& creature,
                                 const std::shared_ptr<Item>& oldItem,
                                 const std::shared_ptr<Item>& newItem);
    static void checkAndRemoveMageArmour(const std::shared_ptr<Creature>& creature,
                                         const std::shared_ptr<Item>& oldItem,
                                         const std::shared_ptr<Item>& newItem);
    static void checkAndUpdateArcaneSpells(const std::shared_ptr<Creature>& creature,
                                           const std::shared_ptr<Item>& oldItem,
                                           const std::shared_ptr<Item>& newItem);
    // True when the old ring was destroyed.
    static bool checkRingOfFamiliar(const std::shared_ptr<Area>& area,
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

    // ---- melee
    // A melee attack with the talent bit (0 for none) on the creature at (x, y): the blows the
    // talent allows with the main and off hand, a shield bash, or a sweep over the creatures
    // around. True when a turn was used; false for no level or attacker or an empty cell.
    static bool attackAt(const std::shared_ptr<Area>& area,
                         const std::shared_ptr<Creature>& attacker, int x, int y, int talent);
    // Whether the attacker can bring itself to attack: not while charmed by the victim, nor
    // when its charming poison or the fear of it wins. False for none.
    static bool canAttackCheck(const std::shared_ptr<Creature>& attacker,
                               const std::shared_ptr<Creature>& victim);
    // The off-hand item; for an empty-handed hero of the Pandamonium heritage the bare fist
    // (the bare-hand shield for a shield bash).
    static std::shared_ptr<Item> getOffhandItem(const std::shared_ptr<Creature>& creature,
                                                int talent);

    // ---- harm without a wielded weapon (traps, snares, map features)
    // The damage rolled once against the victim's resistances (its helmets' for a critical
    // hit); an ethereal victim takes nothing physical. None for no victim or damage.
    static std::shared_ptr<Result> getRandomDamage(const std::shared_ptr<Creature>& victim,
                                                   const std::shared_ptr<Damage>& damage,
                                                   bool critical = false);

    // ---- death
    // Turns a dead creature into a corpse, or takes it off the level (an illusion, a cultist,
    // one that sinks in water), settling its familiars, friends, soul, items and story. A
    // creature already marked deadened is left alone.
    static void die(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature);

    // ---- stepping
    static constexpr int MAX_ATTACK_RADIUS = 2;
    static constexpr int MAX_SHOOT_RADIUS = 8;
    static constexpr int MAX_THROW_RADIUS = 5;
    static constexpr int MAX_CAST_RADIUS = 8;
    static constexpr int MAX_LOOK_RADIUS = 8;
    // Jump directions.
    static constexpr int NORTH = 0;
    static constexpr int SOUTH = 1;
    static constexpr int EAST = 2;
    static constexpr int WEST = 3;

    // Changed only under the scene lock. True while the step after a successful push is made.
    static bool finishPush;
    // The hero was warned about a visible trap: the next step onto one goes ahead.
    static bool trapWarningShown;
    // Coin flips in a row that landed on tails.
    static int tailsThrown;
    static const char* const REST_STRINGS[7];

    // One step by (dx, dy): walks, swaps with a friend, bumps into the hidden, attacks, warns of
    // a visible trap, breaks, pushes or kicks. A confused creature's direction is drawn anew
    // when `randomise` is set. True when the turn was used.
    static bool move(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                     int dx, int dy, int talent, bool randomise = true);
    // The straight-line distance, truncated.
    static int getDistance(int x0, int y0, int x1, int y1);
    // The deflection of the creature on the cell; 0 for none.
    static int getDeflectModifier(const std::shared_ptr<Area>& area, int x, int y);

    // ---- snares, cell entry, jumps and charges
    // One attempt to leave the snare: true while the creature stays held (the turn is used).
    static bool breaksFreeFromSnare(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& creature,
                                    const std::shared_ptr<Tile>& snare);
    // A spider (or, rarely, a Mamalob) may drop next to a creature that fared badly in a web.
    static void checkSpiderWeb(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& creature,
                               const std::shared_ptr<Tile>& snare);
    // Whether a hidden tile exists for the creature: it can find it, and a snare of it springs.
    static bool canBeFound(const std::shared_ptr<Creature>& creature,
                           const std::shared_ptr<Tile>& tile);
    // The creature lands on its cell when its levitation ends.
    static void handleLevitationEnded(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& creature);
    // The free searches after a step or a rest: Keen Eye and a worn Ring of Searching.
    static void handleFreeActions(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& creature);
    // A jump of two cells towards NORTH .. WEST; false (no turn) over a blocked or occupied cell.
    static bool jumpAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                       int direction, bool announce = true);
    // Starts a heroic charge at the creature on (x, y), two or three cells away.
    static bool chargeAt(const std::shared_ptr<Area>& area,
                         const std::shared_ptr<Creature>& creature, int x, int y,
                         bool announce = true);
    // The view's charge animation has ended: the charger arrives on (x, y) and attacks.
    static void finishCharge(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& creature, int x, int y,
                             const std::shared_ptr<Creature>& target);

    // ---- map features, resting and searching
    // Uses the cell at (dx, dy) from the creature; true when the turn was used.
    static bool use(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                    int dx, int dy);
    // Rests one turn (re-arms a slowed weapon first); `announce` lets another creature's re-arm
    // line be written.
    static bool rest(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                     bool announce = true);
    // One search around the creature; a free one is silent unless it finds something. True when
    // something was found.
    static bool search(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                       bool free);
    // The creature, a trap master, may take the trap as a kit.
    static bool trapMasterCanLoot(const std::shared_ptr<Creature>& creature,
                                  const std::shared_ptr<Tile>& tile);
    // Writes what the hero sees on (x, y).
    static void lookAt(const std::shared_ptr<Area>& area, int x, int y);

    // ---- triggers, alarms and the end of a turn
    // Applies the trigger's closed, locked, trapped and hidden bits to the tile on its target
    // cell (and calls the ambush of a shutting tripwire).
    static void handleTriggerActions(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& creature,
                                     const std::shared_ptr<Tile>& trigger);
    // The creatures that hear the alarm turn on the one that set it off.
    static void handleAlarmTrigger(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& creature);
    // Every spawning tile of the level takes its turn.
    static void handleEndOfTurn(const std::shared_ptr<Area>& area);

    // ---- using items
    // Drinks, eats, reads, handles a soul gem, sets a trap kit or flips a coin. True when the
    // item was used up and left the pack.
    static bool useItem(const std::shared_ptr<Area>& area,
                        const std::shared_ptr<Creature>& creature,
                        const std::shared_ptr<Item>& item);

    // ---- shooting and throwing
    // Each returns true when the turn was used; the flight is left in the view's records for
    // the caller to start, and lands later through Combat. `log` lets the launch line of a
    // shooter other than the hero be written.
    //
    // Shoots the quiver's missile from the wielded bow at (x, y): one, or with Multi Shot one
    // at the aimed creature and more at those around it.
    static bool shootAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& shooter,
                        int x, int y, int talent, bool log = true);
    // One missile off the stack; a static stack or an illusion's gives a copy and keeps its
    // count. None for no shooter or an empty stack.
    static std::shared_ptr<Arrow> removeArrow(const std::shared_ptr<Creature>& shooter,
                                              const std::shared_ptr<Arrow>& stack);
    // Throws the item (from the pack or the body) at (x, y).
    static bool throwAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& thrower,
                        int x, int y, const std::shared_ptr<Item>& item, int talent,
                        bool log = true);
    // The aimed cell can be reached by a missile or a spell from the creature's cell: a line
    // either way, or a tolerant line onto a cell that blocks.
    static bool inLineOfFire(const Area& area, const Creature& from, int x, int y);

    // ---- casting and zapping at a cell
    // Each returns true when the caster's turn was used; the flight is left in the view's cast
    // record and takes effect when it lands. `print` lets the line of a caster other than the
    // hero be written.
    //
    // A spell rolls its to-hit (and is paid for) here: a miss drifts one cell, a critical
    // failure miscasts.
    static bool castSpellAt(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& caster, int x, int y, int spell,
                            bool print = true);
    // ---- magic that needs no flight and takes effect at once
    // Each refuses (telling only the hero) before anything is paid, and then uses no turn; a
    // cast that has been paid for, or that miscast, uses the turn.
    //
    // The spell lands on the caster's own cell with the result rolled here (a failure too:
    // nothing drifts). `print` governs only a caster other than the hero.
    static bool selfCast(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                         int spell, bool print = true);
    // Dispel Magic, Remove Curse or Release Soul on an item of the caster's pack.
    static bool selfCastOnItem(const std::shared_ptr<Creature>& caster,
                               const std::shared_ptr<Item>& item, int spell);
    // The scroll acts on its reader's cell, then leaves the reader's pack; the kinds that act
    // on an item are refused.
    static bool selfCastScroll(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& reader,
                               const std::shared_ptr<Scroll>& scroll);
    // The amulet's spell on its wearer's cell; the cooldown is the caller's to test.
    static bool selfCastAmulet(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& wearer,
                               const std::shared_ptr<Amulet>& amulet);
    // The scroll is read, and gone, at launch.
    static bool castScrollAt(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& caster,
                             const std::shared_ptr<Scroll>& scroll, int x, int y,
                             bool print = true);
    static bool castAmuletAt(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& caster,
                             const std::shared_ptr<Amulet>& amulet, int x, int y,
                             bool print = true);
    // A wand without charges is refused; a cursed one zaps its user.
    static bool zapWandAt(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& caster,
                          const std::shared_ptr<Wand>& wand, int x, int y, bool print = true);
    // Sends the caster's friends against the creature on (x, y), after the caster, apart, or
    // to the cell.
    static bool focusAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                        int x, int y);
    // The caster's bonus to a spell's to-hit: charisma or stamina with its effects' bonus, no
    // more than its headgear and armour allow (at least 2 for a celestial spell).
    static int getSpellHitModifier(const std::shared_ptr<Creature>& caster, int spell);
};

} // namespace quarn
