#pragma once

#include <memory>

namespace quarn {

class Amulet;
class Area;
class Creature;
class Item;
class Scroll;
class Wand;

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

    // ---- landing of spells
    // Applies the spell that has reached (x, y), first showing its particle effect when asked.
    // Nothing for no level, no caster or a negative power level; a spell without a handler is
    // logged and ignored.
    static void handleSpellHit(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int spell, int result,
                               int powerLevel, int x, int y, bool showEffect);
    // The magic of a scroll, amulet or wand that has reached (x, y). Nothing for no level, no
    // caster or no item; an effect without a handler is logged and ignored.
    static void handleScrollHit(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Scroll>& scroll, int x, int y);
    static void handleAmuletHit(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Amulet>& amulet, int x, int y);
    static void handleWandHit(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster,
                              const std::shared_ptr<Wand>& wand, int x, int y);
    // Bestow Curse on the creature of the cell: the curses of the sin soul gems the caster
    // carries, or one at random; the Curse of Agony when the creature resists the roll.
    static void handleBestowCurse(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    // The curse goes on the target for (D6 + power) x 10 turns, the Curse of Agony at full
    // power, every other one at half.
    static void applyCurseEffect(const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Creature>& target, int curse,
                                 int powerLevel);

    // ---- spell lines, written when the caster is the hero
    static void printSpellHits(const std::shared_ptr<Creature>& caster,
                               const std::shared_ptr<Creature>& target, int spell, int result);
    static void printSpellHits(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int spell, int result,
                               int x, int y);
    static void printSpellHasNoEffect(const std::shared_ptr<Creature>& caster,
                                      const std::shared_ptr<Creature>& target, int spell);
    static void printSpellHasNoEffect(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& caster, int spell, int x,
                                      int y);

    // ---- launching spells
    // The to-hit roll of a spell against 7 + `difficultyModifier`, paid for here: a channelled
    // item gives its fixed result (12 cursed, 3 blessed, else 1) and is spent; a silenced
    // caster without Silent Cast gets 16; otherwise 1 energy, or D3 health when none is left
    // (16 when that kills). A conduit weapon rolls a failure again, a shield forces a second
    // roll of a success for any but a celestial spell. 16 for no caster.
    static int spellToHitCheck(const std::shared_ptr<Creature>& caster, int modifier,
                               int difficultyModifier, int spell);
    // A spell gone wrong: its blast on the caster and one of six misfortunes on a D6.
    static void handleMiscast(const std::shared_ptr<Creature>& caster);
};

} // namespace quarn
