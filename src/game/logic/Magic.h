#pragma once

#include <memory>
#include <string>

namespace quarn {

class Amulet;
class Area;
class Creature;
class Effect;
class Item;
class Scroll;
class Tile;
class Wand;

// What magic does to creatures, places and items. Only class operations; never instantiated and
// keeping no state between effects but the two per-cast wand flags.
//
// The definitions are split by family: Magic.cpp (values), MagicCasting.cpp (to-hit and
// miscast), MagicSpellHit.cpp (the dispatchers), MagicLines.cpp (the log lines),
// MagicOrbs.cpp, MagicCelestial.cpp, MagicDraconic.cpp, MagicInfernal.cpp (the spells),
// MagicIdentify.cpp and MagicItems.cpp (identification, enchanting, transmuting),
// MagicWands.cpp and MagicWandsTerrain.cpp (the wands), MagicAmulets.cpp (the amulet spells),
// MagicScrolls.cpp, MagicScrollsTargeted.cpp and MagicScrollsItems.cpp (the scrolls).
//
// Every entry point that applies a landed spell takes Sequencer::sceneLock(), whichever thread
// calls it; the handlers take no lock of their own beyond the per-object setters.
//
// Spell handlers on a cell take (level, caster, power level, result, x, y): the power level
// before the result, the reverse of handleSpellHit. Handlers on an item take (caster, item,
// power level, result). All do nothing for a null level, caster or item.
class Magic {
public:
    Magic() = delete;

    // ---- how an effect is aimed (answered per entry by the knowledge tables)
    static constexpr int MAP_TILES_ONLY = 1;
    static constexpr int AUTO_SELF_CAST = 2;
    static constexpr int AUTO_ITEM_CAST = 3;
    static constexpr int ANY_TARGET_TYPE = 4;

    // ---- per-cast flags, set only by the wand rules around an orb and cleared after it.
    // `amplified`: the orb rolls an extra D6 and never consumes Enlarge Orb.
    // `enlarged`: the orb covers the 3 x 3 square without consuming Enlarge Orb.
    static inline bool amplified = false;
    static inline bool enlarged = false;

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

    // ---- landing of spells
    // Applies the spell that has reached (x, y), first showing its particle effect when asked.
    // Nothing for no level, no caster, a negative power level or a result that is neither a
    // success nor a failure (16); a value that is not one spell is logged and ignored.
    static void handleSpellHit(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int spell, int result,
                               int powerLevel, int x, int y, bool showEffect);
    // The handler the landing calls for one spell bit, in its short form; none for a value that
    // is not exactly one of the thirty spells.
    using SpellHandler = void (*)(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&,
                                  int, int, int, int);
    static SpellHandler getSpellHandler(int spell);
    // Applies Dispel Magic, Remove Curse or Release Soul cast on an item the caster carries;
    // any other spell is ignored silently.
    static void handleSpellHitOnItem(const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Item>& item, int spell, int result,
                                     int powerLevel);
    // The magic of a scroll, amulet or wand that has reached (x, y). Nothing for no level, no
    // caster or no item; an effect without a handler is logged and ignored.
    static void handleScrollHit(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Scroll>& scroll, int x, int y);
    // The amulet's spell at (x, y), or on an item of the caster's pack: the cooldown restarts,
    // a cursed amulet miscasts instead, and a hero's amulet may then wear down a step. The item
    // form needs no level, but without one the amulet does not wear.
    static void handleAmuletHit(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Amulet>& amulet, int x, int y);
    static void handleAmuletHitOnItem(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& caster,
                                      const std::shared_ptr<Amulet>& amulet,
                                      const std::shared_ptr<Item>& item);
    // A wand then teaches the hero its kind (when its value names one) and spends one charge,
    // also when the effect came to nothing or was unknown.
    static void handleWandHit(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster,
                              const std::shared_ptr<Wand>& wand, int x, int y);

    // ---- elemental orbs; the short form writes the orb's own hit line
    static void handleElectricOrb(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleElectricOrb(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y, bool hitLine);
    static void handleFlamingOrb(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster, int powerLevel,
                                 int result, int x, int y);
    static void handleFlamingOrb(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster, int powerLevel,
                                 int result, int x, int y, bool hitLine);
    static void handleFrozenOrb(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                                int x, int y);
    static void handleFrozenOrb(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                                int x, int y, bool hitLine);
    static void handleVenomousOrb(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleVenomousOrb(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y, bool hitLine);
    static void handleVirulentOrb(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleVirulentOrb(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y, bool hitLine);

    // ---- celestial spells
    static void handleCureDisease(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleCurePoison(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster, int powerLevel,
                                 int result, int x, int y);
    static void handleDispelMagic(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleDispelMagic(const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Item>& item, int powerLevel, int result);
    static void handleDivineGrace(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleDivineMight(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleDivineReach(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleHealingTouch(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster, int powerLevel,
                                   int result, int x, int y);
    static void handleHealingWave(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleRenewingTouch(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster, int powerLevel,
                                    int result, int x, int y);
    // The spell form: announce, and the target's level counts.
    static void handleTurnUndead(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster, int powerLevel,
                                 int result, int x, int y);
    static void handleTurnUndead(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster, int powerLevel,
                                 int result, int x, int y, bool announce);
    static void handleTurnUndead(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster, int powerLevel,
                                 int result, int x, int y, bool announce, bool ignoreLevel);

    // ---- draconic spells (the three orbs above belong to the school as well)
    static void handleAmplifyMagic(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster, int powerLevel,
                                   int result, int x, int y);
    static void handleEnlargeOrb(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster, int powerLevel,
                                 int result, int x, int y);
    static void handleIllumination(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster, int powerLevel,
                                   int result, int x, int y);
    static void handleMageArmour(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster, int powerLevel,
                                 int result, int x, int y);
    static void handleMirrorImage(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleRemoveCurse(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleRemoveCurse(const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Item>& item, int powerLevel, int result);
    static void handleTelekinesis(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);

    // ---- infernal spells
    // The spell form: announce, and the target's level counts.
    static void handleBanishDaemon(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster, int powerLevel,
                                   int result, int x, int y);
    static void handleBanishDaemon(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster, int powerLevel,
                                   int result, int x, int y, bool announce);
    static void handleBanishDaemon(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster, int powerLevel,
                                   int result, int x, int y, bool announce, bool ignoreLevel);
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
    static void handleCaptureSoul(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleDemonicVisage(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster, int powerLevel,
                                    int result, int x, int y);
    // The spell form announces.
    static void handleEnslaveDaemon(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster, int powerLevel,
                                    int result, int x, int y);
    static void handleEnslaveDaemon(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster, int powerLevel,
                                    int result, int x, int y, bool announce);
    static void handlePlaneShift(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster, int powerLevel,
                                 int result, int x, int y);
    static void handleReleaseSoul(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster, int powerLevel,
                                  int result, int x, int y);
    static void handleReleaseSoul(const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Item>& item, int powerLevel, int result);
    // The spell form announces and calls a random daemon; `infernal` calls the "Infernal".
    static void handleSummonDaemon(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster, int powerLevel,
                                   int result, int x, int y);
    static void handleSummonDaemon(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster, int powerLevel,
                                   int result, int x, int y, bool announce);
    static void handleSummonDaemon(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster, int powerLevel,
                                   int result, int x, int y, bool announce, bool infernal);

    // ---- values shared by the effects
    // D6 (+ D6 amplified or under Amplify Magic) + the power level (power-level D3 with Focused
    // Cast) + a D3 per Symbol of Power weapon in the active set; 0 for an illusion.
    static int getOrbDamage(const std::shared_ptr<Creature>& caster, int powerLevel);
    // As the orb damage on a base of 2D6, never amplified.
    static int getSoulDamage(const std::shared_ptr<Creature>& caster, int powerLevel);
    // As the orb damage on a base of the given dice, never amplified.
    static int getHealValue(const std::shared_ptr<Creature>& caster, int powerLevel,
                            const std::string& dice);
    // What the target's amulet of reflection turns back of the damage: all on a D6 of 6, half
    // on 5, a second D6 when the worn amulet is blessed; 0 without the amulet.
    static int getReflectedDamage(const std::shared_ptr<Creature>& target, int damage);
    // The orb's radius: 1 when enlarged by a wand or by the caster's Enlarge Orb effect, which
    // one orb uses up; else 0.
    static int removeEnlargeOrb(const std::shared_ptr<Creature>& caster);

    // ---- the riders of elemental damage; nothing on a dead or immune target
    static void applyOnFireEffect(const std::shared_ptr<Creature>& source,
                                  const std::shared_ptr<Creature>& target, int powerLevel);
    static void applyChilledEffect(const std::shared_ptr<Creature>& source,
                                   const std::shared_ptr<Creature>& target, int powerLevel);
    static void applyShockedEffect(const std::shared_ptr<Creature>& source,
                                   const std::shared_ptr<Creature>& target, int powerLevel);
    static void applyPoisonEffect(const std::shared_ptr<Creature>& source,
                                  const std::shared_ptr<Creature>& target, int powerLevel);
    static void applyDiseaseEffect(const std::shared_ptr<Creature>& source,
                                   const std::shared_ptr<Creature>& target, int powerLevel);

    // ---- the hero's cause of death; the texts always speak of the current hero
    static std::string getDamageSpellCauseOfDeath(const std::shared_ptr<Creature>& caster,
                                                  const std::shared_ptr<Creature>& victim,
                                                  const std::string& damageType,
                                                  const std::string& spellName);
    static std::string getInstantDeathCauseOfDeath(const std::shared_ptr<Creature>& caster,
                                                   const std::shared_ptr<Creature>& victim,
                                                   const std::string& spellName);

    // ---- log lines, written when the caster is the hero unless noted; nothing for a null
    // argument. Hit lines of spells, amulets and scrolls are not written when the target is the
    // caster itself.
    static void printSpellHits(const std::shared_ptr<Creature>& caster,
                               const std::shared_ptr<Creature>& target, int spell, int result);
    static void printSpellHits(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int spell, int result,
                               int x, int y);
    static void printAmuletHits(const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Creature>& target,
                                const std::shared_ptr<Amulet>& amulet);
    static void printAmuletHits(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Amulet>& amulet, int x, int y);
    static void printScrollHits(const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Creature>& target,
                                const std::shared_ptr<Scroll>& scroll);
    static void printScrollHits(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Scroll>& scroll, int x, int y);
    static void printWandHits(const std::shared_ptr<Creature>& caster,
                              const std::shared_ptr<Creature>& target,
                              const std::shared_ptr<Wand>& wand);
    static void printWandHits(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster,
                              const std::shared_ptr<Wand>& wand, int x, int y);
    static void printSpellHasNoEffect(const std::shared_ptr<Creature>& caster,
                                      const std::shared_ptr<Creature>& target, int spell);
    static void printSpellHasNoEffect(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& caster, int spell, int x,
                                      int y);
    static void printSpellHasNoEffect(const std::shared_ptr<Creature>& caster,
                                      const std::shared_ptr<Item>& item, int spell);
    static void printAmuletHasNoEffect(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Creature>& target,
                                       const std::shared_ptr<Amulet>& amulet);
    static void printAmuletHasNoEffect(const std::shared_ptr<Area>& area,
                                       const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Amulet>& amulet, int x, int y);
    static void printAmuletHasNoEffect(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Item>& item,
                                       const std::shared_ptr<Amulet>& amulet);
    static void printScrollHasNoEffect(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Scroll>& scroll);
    static void printScrollHasNoEffect(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Creature>& target,
                                       const std::shared_ptr<Scroll>& scroll);
    static void printScrollHasNoEffect(const std::shared_ptr<Area>& area,
                                       const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Scroll>& scroll, int x, int y);
    static void printScrollHasNoEffect(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Item>& item,
                                       const std::shared_ptr<Scroll>& scroll);
    static void printWandHasNoEffect(const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Wand>& wand);
    static void printWandHasNoEffect(const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Creature>& target,
                                     const std::shared_ptr<Wand>& wand);
    static void printWandHasNoEffect(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Wand>& wand, int x, int y);
    static void printWandHasNoEffect(const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Item>& item,
                                     const std::shared_ptr<Wand>& wand);
    static void printItemIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Item>& item, int spell);
    static void printItemIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Item>& item,
                                       const std::shared_ptr<Scroll>& scroll);
    static void printItemIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Item>& item,
                                       const std::shared_ptr<Wand>& wand);
    static void printTileIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Tile>& tile, int spell);
    static void printTileIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Tile>& tile,
                                       const std::shared_ptr<Scroll>& scroll);
    static void printTileIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Tile>& tile,
                                       const std::shared_ptr<Amulet>& amulet);
    static void printTileIsDestroyedBy(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Tile>& tile,
                                       const std::shared_ptr<Wand>& wand);
    // Written when the target is the hero, or else when the caster is.
    static void printCreatureHasGainedEffect(const std::shared_ptr<Creature>& caster,
                                             const std::shared_ptr<Creature>& target, int spell);
    static void printCreatureHasLostEffect(const std::shared_ptr<Creature>& caster,
                                           const std::shared_ptr<Creature>& target,
                                           const std::shared_ptr<Effect>& effect);
    // Written when the target is the hero, or else when the caster is.
    static void printEffectHasRefreshed(const std::shared_ptr<Creature>& caster,
                                        const std::shared_ptr<Creature>& target, int spell);
    static void printCreatureIsAffectedBy(const std::shared_ptr<Creature>& caster,
                                          const std::shared_ptr<Creature>& target, int spell);
    // The three appearance lines are also written when the hero sees the creature.
    static void printConjureCreature(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Creature>& conjured);
    static void printAnimateCreature(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Creature>& dead,
                                     const std::shared_ptr<Creature>& risen);
    static void printResurrectCreature(const std::shared_ptr<Area>& area,
                                       const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Creature>& creature);
    static void printItemIsNoLongerBlessed(const std::shared_ptr<Creature>& caster,
                                           const std::shared_ptr<Item>& item);
    static void printItemIsNoLongerCursed(const std::shared_ptr<Creature>& caster,
                                          const std::shared_ptr<Item>& item);
    static void printShinesAndRepairsItself(const std::shared_ptr<Creature>& caster,
                                            const std::shared_ptr<Item>& item);
    static void printRadiatesDivineLight(const std::shared_ptr<Creature>& caster,
                                         const std::shared_ptr<Item>& item);

    // ---- item magic
    // Marks the item identified. The hero also learns the item's kind and every enchant it
    // carries, with one "You gain knowledge about ..." line for each that was new. Nothing for
    // a missing creature or item.
    static void identifyItem(const std::shared_ptr<Creature>& creature,
                             const std::shared_ptr<Item>& item);
    // Adds one enchant the item lacks, chosen with equal chance, dropping a random old one when
    // the item already holds as many as it may (1, or 2 when blessed; three times that for a
    // ring of outcasts, whose marks stay; six times for a ring of Orlun). A weapon that is
    // thrown and not melee never holds the thrown-mask enchants. `byHero`: the hero's own magic
    // enchants it, so an enchanted item may resist, the hero learns the enchant and the word is
    // marked; otherwise the mark is cleared. False, with nothing changed, for null, an item that
    // takes no enchants, or one that already holds every enchant it may.
    static bool applyRandomEnchant(const std::shared_ptr<Item>& item);
    static bool applyRandomEnchant(const std::shared_ptr<Item>& item, bool byHero);
    // A creature's magic enchants the item: "... glows blue for a moment." for the hero; one
    // more try when `retry`; a failure shatters the item out of the creature's hands.
    static void enchantItem(const std::shared_ptr<Creature>& creature,
                            const std::shared_ptr<Item>& item);
    static void enchantItem(const std::shared_ptr<Creature>& creature,
                            const std::shared_ptr<Item>& item, bool retry);
    // Turns a carried item into gold worth a quarter of its base cost (twice that `doubled`),
    // laid down and picked up in piles of at most 50. An item not carried costs the hero D3
    // health instead.
    static void transmuteItem(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& creature,
                              const std::shared_ptr<Item>& item);
    static void transmuteItem(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& creature,
                              const std::shared_ptr<Item>& item, bool doubled);

private:
    // ---- wand effects: what a zapped wand does where its bolt lands (MagicWands.cpp, the four
    // that change the level or move creatures in MagicWandsTerrain.cpp). Each handler takes
    // (level, caster, wand, x, y), does nothing for a null level, caster or wand, and leaves
    // the charge and the hero's knowledge to handleWandHit.
    using WandHandler = void (*)(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&,
                                 const std::shared_ptr<Wand>&, int, int);
    // The handler of one dispatched wand bit; none for Channeling, Wishing or a value that is
    // not exactly one of the twenty.
    static WandHandler getWandHandler(int effect);
    static void handleWandOfBlizzard(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfBurning(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster,
                                    const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfChilling(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfCorruption(const std::shared_ptr<Area>& area,
                                       const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfCrippling(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& caster,
                                      const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfCrushing(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfEntrapment(const std::shared_ptr<Area>& area,
                                       const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfExcavation(const std::shared_ptr<Area>& area,
                                       const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfFreezing(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfInfection(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& caster,
                                      const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfInferno(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster,
                                    const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfKnocking(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfMaelstrom(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& caster,
                                      const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfMelting(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster,
                                    const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfPollution(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& caster,
                                      const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfShifting(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfShocking(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& caster,
                                     const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfTempest(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster,
                                    const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfWonders(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster,
                                    const std::shared_ptr<Wand>& wand, int x, int y);
    static void handleWandOfZapping(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster,
                                    const std::shared_ptr<Wand>& wand, int x, int y);
    // Freezing, Melting and Zapping, told once: the element's damage, the death roll, the rider.
    static void zapInstantDeath(int effect, const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster,
                                const std::shared_ptr<Wand>& wand, int x, int y);
    // The target dies on 2D6 + value reaching 8 + its size modifier, unless immune.
    static void handleWandInstantDeath(const std::shared_ptr<Creature>& caster,
                                       const std::shared_ptr<Creature>& target,
                                       const std::shared_ptr<Wand>& wand, int value);
    // The hero's cause of death by a wand: the damage word of `effect` (the kind that did the
    // damage, which for a Wand of Wonders is the one it drew), or the instant death, named
    // after the wand in hand.
    static std::string getWandCauseOfDeath(const std::shared_ptr<Creature>& caster,
                                           const std::shared_ptr<Wand>& wand, int effect);
    static std::string getWandCauseOfDeath(const std::shared_ptr<Creature>& caster,
                                           const std::shared_ptr<Wand>& wand, int effect,
                                           bool instant);
    // ---- the amulet spells (MagicAmulets.cpp), reached only through the two entry points
    // On 2D6 minus the critical failure modifier of 2 or less: blessed loses its shine, plain
    // is stained, stained shatters out of the slot. Only the hero's amulets wear.
    static void handleAmuletBreak(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Amulet>& amulet);
    static void handleDivineShield(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Amulet>& amulet, int x, int y);
    static void handleConjureDaemon(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster,
                                    const std::shared_ptr<Amulet>& amulet, int x, int y);
    static void handleElementalOrb(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Amulet>& amulet, int x, int y);
    static void handleCloneCreature(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster,
                                    const std::shared_ptr<Amulet>& amulet, int x, int y);
    static void handleAnimateDead(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Amulet>& amulet, int x, int y);
    static void handleIdentifyItem(const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Amulet>& amulet,
                                   const std::shared_ptr<Item>& item);
    static void handleEnchantItem(const std::shared_ptr<Creature>& caster,
                                  const std::shared_ptr<Amulet>& amulet,
                                  const std::shared_ptr<Item>& item);
    static void handleTransmuteItem(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& caster,
                                    const std::shared_ptr<Amulet>& amulet,
                                    const std::shared_ptr<Item>& item);

public:
    // ---- scroll magic
    // A scroll read on an item of the reader's pack: the cast line, the scroll's particle
    // effect on the reader, the item form of Blessing, Dispel, Enchanting, Identify or
    // Recharging. Nothing for no reader, scroll or item; the hero learns the kind afterwards,
    // as with the cell form.
    static void handleScrollHitOnItem(const std::shared_ptr<Creature>& reader,
                                      const std::shared_ptr<Scroll>& scroll,
                                      const std::shared_ptr<Item>& item);

private:
    // ---- scroll effects. The level-wide ones act on the whole level or the reader and ignore
    // the cell; the aimed ones act at (x, y), where the reader's own cell means the reader.
    // Each does nothing when one of its objects is missing.
    static void handleAggravationScroll(const std::shared_ptr<Area>& area,
                                        const std::shared_ptr<Creature>& reader,
                                        const std::shared_ptr<Scroll>& scroll);
    static void handleAmnesiaScroll(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& reader,
                                    const std::shared_ptr<Scroll>& scroll);
    static void handleBanishmentScroll(const std::shared_ptr<Area>& area,
                                       const std::shared_ptr<Creature>& reader,
                                       const std::shared_ptr<Scroll>& scroll);
    static void handleDarknessScroll(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& reader,
                                     const std::shared_ptr<Scroll>& scroll);
    static void handleDetectionScroll(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& reader,
                                      const std::shared_ptr<Scroll>& scroll);
    static void handleKnowledgeScroll(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& reader,
                                      const std::shared_ptr<Scroll>& scroll);
    static void handleLightScroll(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& reader,
                                  const std::shared_ptr<Scroll>& scroll);
    static void handleTurningScroll(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& reader,
                                    const std::shared_ptr<Scroll>& scroll);

    static void handleAnimationScroll(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& reader,
                                      const std::shared_ptr<Scroll>& scroll, int x, int y);
    static void handleBlessingScroll(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& reader,
                                     const std::shared_ptr<Scroll>& scroll, int x, int y);
    static void handleDispelScroll(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& reader,
                                   const std::shared_ptr<Scroll>& scroll, int x, int y);
    // True when the target was moved (a cursed scroll: when anybody was).
    static bool handleDislocationScroll(const std::shared_ptr<Area>& area,
                                        const std::shared_ptr<Creature>& reader,
                                        const std::shared_ptr<Scroll>& scroll, int x, int y);
    static void handleInvisibilityScroll(const std::shared_ptr<Area>& area,
                                         const std::shared_ptr<Creature>& reader,
                                         const std::shared_ptr<Scroll>& scroll, int x, int y);
    static void handleLevitationScroll(const std::shared_ptr<Area>& area,
                                       const std::shared_ptr<Creature>& reader,
                                       const std::shared_ptr<Scroll>& scroll, int x, int y);
    static void handlePolymorphScroll(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& reader,
                                      const std::shared_ptr<Scroll>& scroll, int x, int y);
    static void handleSummoningScroll(const std::shared_ptr<Area>& area,
                                      const std::shared_ptr<Creature>& reader,
                                      const std::shared_ptr<Scroll>& scroll, int x, int y);
    static void handleTeleportScroll(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& reader,
                                     const std::shared_ptr<Scroll>& scroll, int x, int y);

    static void handleBlessingScroll(const std::shared_ptr<Creature>& reader,
                                     const std::shared_ptr<Scroll>& scroll,
                                     const std::shared_ptr<Item>& item);
    static void handleDispelScroll(const std::shared_ptr<Creature>& reader,
                                   const std::shared_ptr<Scroll>& scroll,
                                   const std::shared_ptr<Item>& item);
    static void handleEnchantingScroll(const std::shared_ptr<Creature>& reader,
                                       const std::shared_ptr<Scroll>& scroll,
                                       const std::shared_ptr<Item>& item);
    static void handleIdentifyScroll(const std::shared_ptr<Creature>& reader,
                                     const std::shared_ptr<Scroll>& scroll,
                                     const std::shared_ptr<Item>& item);
    static void handleRechargingScroll(const std::shared_ptr<Creature>& reader,
                                       const std::shared_ptr<Scroll>& scroll,
                                       const std::shared_ptr<Item>& item);
    // The hero learns the kind of a scroll just read, when its effect is one kind.
    static void learnScroll(const std::shared_ptr<Creature>& reader,
                            const std::shared_ptr<Scroll>& scroll);
};

} // namespace quarn
