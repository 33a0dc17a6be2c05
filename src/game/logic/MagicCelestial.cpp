// The celestial spells that have landed: curing, dispelling, blessing, healing and turning
// the undead. The dispatchers, scrolls and amulets call these handlers from the render or the
// input thread; each takes the (recursive) scene lock itself.

#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Tile.h"
#include "equipment/Item.h"
#include "gfx/Sequencer.h"
#include "knowledge/Spells.h"
#include "logic/ActionsRules.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "util/Debugger.h"

#include <memory>
#include <mutex>

namespace quarn {

namespace {

using CreaturePtr = std::shared_ptr<Creature>;
using AreaPtr = std::shared_ptr<Area>;
using EffectFinder = std::shared_ptr<Effect> (Effects::*)() const;

// 2D6 plus the power against the difficulty; a critical success needs no roll.
bool rollAgainst(int difficulty, int powerLevel, int result) {
    // A total equal to the difficulty succeeds. Against 9 with a power of 3, a throw of 6 is
    // enough. The critical success is tested first, so no dice are thrown for it.
    return result == Dice::CRITICAL_SUCCESS || Dice::roll("2D6") + powerLevel >= difficulty;
}

// For a spell that found no creature on its cell: it reports where the spell landed and then that
// nothing came of it.
void missCell(const AreaPtr& area, const CreaturePtr& caster, int spell, int result, int x, int y) {
    Magic::printSpellHits(area, caster, spell, result, x, y);
    Magic::printSpellHasNoEffect(area, caster, spell, x, y);
}

// The newest effect of the family goes when the roll beats 7 + its power; only that one.
void cure(const CreaturePtr& caster, const CreaturePtr& target, int spell, int powerLevel,
          int result, EffectFinder find) {
    Magic::printSpellHits(caster, target, spell, result);
    const auto& effects = target->getEffects();
    // The finder is a pointer to a member of Effects, which lets one routine serve disease, poison
    // and magic. The returned pointer is kept in a local copy, so the effect outlives its removal
    // from the list.
    const auto effect = effects ? ((*effects).*find)() : nullptr;
    if (effect && rollAgainst(Dice::NORMAL + effect->getPowerLevel(), powerLevel, result)) {
        Magic::printCreatureHasLostEffect(caster, target, effect);
        effects->removeEffect(effect);
    } else {
        Magic::printSpellHasNoEffect(caster, target, spell);
    }
}

// Shared body of the two cure spells, which differ only in spell number and finder. Arguments are
// checked before the lock is taken, and the lock then covers both the lookup of the target and the
// change to it.
void cureAt(const AreaPtr& area, const CreaturePtr& caster, int spell, int powerLevel, int result,
            int x, int y, EffectFinder find) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    if (const auto target = area->getCreature(x, y)) {
        cure(caster, target, spell, powerLevel, result, find);
    } else {
        missCell(area, caster, spell, result, x, y);
    }
}

// A blessing on friend and foe alike, with no roll; a second one prolongs the first.
void bless(const AreaPtr& area, const CreaturePtr& caster, int spell, int kind, int powerLevel,
           int result, int x, int y, bool tenfold) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const auto target = area->getCreature(x, y);
    if (!target) {
        missCell(area, caster, spell, result, x, y);
        return;
    }
    Magic::printSpellHits(caster, target, spell, result);
    // Undead are refused only for this one kind; the other blessings take hold on them as on
    // anyone else. The hit line has already been written by then, so the player reads both.
    if (kind == Effects::RENEWING_TOUCH && target->isUndead()) {
        Magic::printSpellHasNoEffect(caster, target, spell);
        return;
    }
    // A D6 of 4 with a power of 3 gives 7 turns, or 70 when tenfold is set. Power adds to the
    // duration before the multiplication, so each point is worth ten turns in the long form.
    const int turns = Dice::roll("D6") + powerLevel;
    const auto& effects = target->getEffects();
    if (!effects) {
        return;
    }
    // True means the effect is new on the target, false that it was already there; the two cases
    // differ only in the line written.
    if (effects->addMagicEffect(kind, tenfold ? turns * 10 : turns, powerLevel, caster->getID())) {
        Magic::printCreatureHasGainedEffect(caster, target, spell);
    } else {
        Magic::printEffectHasRefreshed(caster, target, spell);
    }
}

} // namespace

void Magic::handleCureDisease(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    cureAt(area, caster, Spells::CURE_DISEASE, powerLevel, result, x, y,
           &Effects::findDiseaseEffect);
}

void Magic::handleCurePoison(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                             int x, int y) {
    cureAt(area, caster, Spells::CURE_POISON, powerLevel, result, x, y, &Effects::findPoisonEffect);
}

// Aimed at a cell, the spell goes for a creature first. Only on a cell without one does it try the
// feature there, so a creature standing on a dispellable tile protects it, even if it carries no
// magic effect.
void Magic::handleDispelMagic(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::DISPEL_MAGIC;
    if (const auto target = area->getCreature(x, y)) {
        cure(caster, target, spell, powerLevel, result, &Effects::findMagicEffect);
        return;
    }
    printSpellHits(area, caster, spell, result, x, y);
    const auto tile = area->getTile(x, y);
    // Features have a fixed difficulty, unlike effects, whose own power raises it.
    if (tile && tile->isDispellable() && rollAgainst(Dice::HARD, powerLevel, result)) {
        printTileIsDestroyedBy(caster, tile, spell);
        caster->gainExperience(tile->getBreakExperience());
        area->removeTile(tile);
    } else {
        printSpellHasNoEffect(area, caster, spell, x, y);
    }
}

// The item form makes up to two attempts: destroying a dispellable item at the hard difficulty,
// then stripping a blessing at the medium one. Each attempt throws its own dice, and the no-effect
// line appears only when neither applies or succeeds.
void Magic::handleDispelMagic(const std::shared_ptr<Creature>& caster,
                              const std::shared_ptr<Item>& item, int powerLevel, int result) {
    if (!caster || !item) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::DISPEL_MAGIC;
    if (item->isDispellable() && rollAgainst(Dice::HARD, powerLevel, result)) {
        // Taken from the pack first so the line never names an item still carried.
        if (caster->removeItem(item)) {
            printItemIsDestroyedBy(caster, item, spell);
        } else {
            Debugger::println("Magic.handleDispelMagic failed to remove " +
                                  actions::text(item->toString()) + " from " + caster->toString(),
                              Debugger::ERROR);
        }
        // Returns even when the item could not be removed, so a won first roll does not lead on to
        // the blessing check.
        return;
    }
    // A dispellable item that withstood the first roll still gets this chance when blessed.
    if (item->isBlessed() && rollAgainst(Dice::MEDIUM, powerLevel, result)) {
        item->setBlessed(false);
        // Losing the blessing also identifies the item, before the line that names it is written.
        item->setIdentified(true);
        printItemIsNoLongerBlessed(caster, item);
        return;
    }
    printSpellHasNoEffect(caster, item, spell);
}

void Magic::handleDivineGrace(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    bless(area, caster, Spells::DIVINE_GRACE, Effects::DIVINE_GRACE, powerLevel, result, x, y,
          true);
}

void Magic::handleDivineMight(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    bless(area, caster, Spells::DIVINE_MIGHT, Effects::DIVINE_MIGHT, powerLevel, result, x, y,
          true);
}

void Magic::handleDivineReach(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    bless(area, caster, Spells::DIVINE_REACH, Effects::DIVINE_REACH, powerLevel, result, x, y,
          true);
}

void Magic::handleRenewingTouch(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                                int x, int y) {
    // It heals every turn it lasts, so it lasts a tenth of the other blessings.
    bless(area, caster, Spells::RENEWING_TOUCH, Effects::RENEWING_TOUCH, powerLevel, result, x, y,
          false);
}

// Healing needs no roll: any creature that is not undead receives it, friend or foe. The dice
// decide only whether a lingering damage effect is removed as well, and a failed roll there brings
// no message.
void Magic::handleHealingTouch(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                               int x, int y) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::HEALING_TOUCH;
    const auto target = area->getCreature(x, y);
    if (!target) {
        missCell(area, caster, spell, result, x, y);
        return;
    }
    printSpellHits(caster, target, spell, result);
    if (target->isUndead()) {
        printSpellHasNoEffect(caster, target, spell);
        return;
    }
    // Healing goes by a D6 here, while the wave, which reaches nine cells, uses a D3 for each
    // creature.
    target->adjustHealth(getHealValue(caster, powerLevel, "D6"));
    const auto& effects = target->getEffects();
    const auto damage = effects ? effects->findDamageEffect() : nullptr;
    // The effect's own removal writes its line ("You feel stronger." ...).
    if (damage && rollAgainst(Dice::NORMAL + damage->getPowerLevel(), powerLevel, result)) {
        effects->removeDamageEffect(damage);
    }
}

// Heals the living on the aimed cell and its eight neighbours, the caster included when standing
// there. The opening line refers to the aimed cell alone, and so does the no-effect line, which is
// kept back until the whole block has been searched.
void Magic::handleHealingWave(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::HEALING_WAVE;
    const auto target = area->getCreature(x, y);
    if (target) {
        printSpellHits(caster, target, spell, result);
    } else {
        printSpellHits(area, caster, spell, result, x, y);
    }
    bool healed = false;
    for (int cy = y - 1; cy <= y + 1; ++cy) {
        for (int cx = x - 1; cx <= x + 1; ++cx) {
            const auto creature = area->getCreature(cx, cy);
            if (creature && !creature->isUndead()) {
                // The value is worked out afresh for each creature, not shared out among them.
                creature->adjustHealth(getHealValue(caster, powerLevel, "D3"));
                // Set for any living creature found, even one already at full health, so this
                // marks that the wave reached somebody, not that health was regained.
                healed = true;
            }
        }
    }
    if (healed) {
        return;
    }
    if (target) {
        printSpellHasNoEffect(caster, target, spell);
    } else {
        printSpellHasNoEffect(area, caster, spell, x, y);
    }
}

void Magic::handleTurnUndead(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                             int x, int y) {
    // The short forms fill in the defaults, announcing the hit and letting the target's level
    // count, and all of them end in the longest overload, where the work is done.
    handleTurnUndead(area, caster, powerLevel, result, x, y, true, false);
}

void Magic::handleTurnUndead(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                             int x, int y, bool announce) {
    handleTurnUndead(area, caster, powerLevel, result, x, y, announce, false);
}

// Works in two stages on an undead target: orb damage that needs no roll, then a roll to destroy
// it outright. A caller that has announced the hit itself passes announce as false, which silences
// only the hit lines; the no-effect lines are still written.
void Magic::handleTurnUndead(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                             int x, int y, bool announce, bool ignoreLevel) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::TURN_UNDEAD;
    const auto target = area->getCreature(x, y);
    if (!target) {
        if (announce) {
            printSpellHits(area, caster, spell, result, x, y);
        }
        printSpellHasNoEffect(area, caster, spell, x, y);
        return;
    }
    if (announce) {
        printSpellHits(caster, target, spell, result);
    }
    if (!target->isUndead()) {
        printSpellHasNoEffect(caster, target, spell);
        return;
    }
    // No resistance is taken off here, in contrast to the amulet's elemental orb. The caster is
    // named as the source.
    target->adjustHealth(-getOrbDamage(caster, powerLevel), caster->getID());
    if (actions::isHero(target) && target->getHealth() <= 0) {
        // When the damage alone kills the hero, this cause is recorded and the function ends, so
        // the second stage cannot replace it with the one for instant death.
        actions::recordCauseOfDeath(
            target, getDamageSpellCauseOfDeath(caster, target, "magic", "turn undead"));
        return;
    }
    // A creature other than the hero that the damage has already killed still takes the roll.
    if (target->isImmuneToInstantDeath()) {
        return;
    }
    // A level modifier of 2 raises the hard difficulty by 2, so higher levels resist better unless
    // ignoreLevel leaves them out. A critical success destroys the target whatever the level.
    const int difficulty = Dice::HARD + (ignoreLevel ? 0 : target->getLevelModifier());
    if (!rollAgainst(difficulty, powerLevel, result)) {
        return;
    }
    // The cause is stored before the kill, so it is already in place when the hero dies.
    if (actions::isHero(target)) {
        Singletons::player->setCauseOfDeath(
            getInstantDeathCauseOfDeath(caster, target, "turn undead"));
    }
    target->killInstantly(caster->getID());
}

} // namespace quarn
