// The five elemental orbs: one explosion of an element over a square of cells, told once and
// varied by a table of what each element asks, puts on and breaks.

#include "creatures/Creature.h"
#include "creatures/Monster.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Tile.h"
#include "gfx/Sequencer.h"
#include "knowledge/Spells.h"
#include "logic/ActionsRules.h"
#include "logic/Dice.h"
#include "logic/Magic.h"

#include <memory>
#include <mutex>

namespace quarn {

namespace {

using CreaturePtr = std::shared_ptr<Creature>;

// What sets one orb apart from the others.
struct Element {
    int spell;
    int (Creature::*resistance)(bool head) const;
    bool (Creature::*vulnerable)() const;
    void (*rider)(const CreaturePtr& source, const CreaturePtr& target, int powerLevel);
    bool (Tile::*breaks)() const;
    const char* damageType;
    const char* spellName;
    // The frozen orb counts the frost a drake takes towards freezing it to death.
    bool countsFrost;
};

const Element ELECTRIC = {Spells::ELECTRIC_ORB,
                          &Creature::getModifiedShockResistance,
                          &Creature::isVulnerableToShock,
                          &Magic::applyShockedEffect,
                          &Tile::isShockable,
                          "shock",
                          "electric orb",
                          false};
const Element FLAMING = {Spells::FLAMING_ORB,
                         &Creature::getModifiedFireResistance,
                         &Creature::isVulnerableToFire,
                         &Magic::applyOnFireEffect,
                         &Tile::isBurnable,
                         "fire",
                         "flaming orb",
                         false};
const Element FROZEN = {Spells::FROZEN_ORB,
                        &Creature::getModifiedFrostResistance,
                        &Creature::isVulnerableToFrost,
                        &Magic::applyChilledEffect,
                        &Tile::isFreezable,
                        "frost",
                        "frozen orb",
                        true};
const Element VENOMOUS = {Spells::VENOMOUS_ORB,
                          &Creature::getModifiedPoisonResistance,
                          &Creature::isVulnerableToPoison,
                          &Magic::applyPoisonEffect,
                          &Tile::isPoisonable,
                          "poison",
                          "venomous orb",
                          false};
const Element VIRULENT = {Spells::VIRULENT_ORB,
                          &Creature::getModifiedDiseaseResistance,
                          &Creature::isVulnerableToDisease,
                          &Magic::applyDiseaseEffect,
                          &Tile::isInfectable,
                          "disease",
                          "virulent orb",
                          false};

std::shared_ptr<Monster> asDrake(const CreaturePtr& creature) {
    auto monster = std::dynamic_pointer_cast<Monster>(creature);
    return monster && monster->isDrake() ? monster : nullptr;
}

// One creature caught in the orb: damage less resistance, part of it perhaps turned back on
// the caster, then the element's status effect on whoever was hurt and still stands.
void strike(const Element& element, const CreaturePtr& caster, const CreaturePtr& victim,
            int powerLevel, bool critical, bool centreBonus) {
    int damage = Magic::getOrbDamage(caster, powerLevel);
    if (centreBonus) {
        damage += Dice::roll("D6") + powerLevel;
    }
    // A critical orb strikes the head: the helmet counts instead of the body armour.
    const int resistance = ((*victim).*element.resistance)(critical);
    damage -= resistance;
    if (damage <= 0) {
        return;
    }
    const int reflected = Magic::getReflectedDamage(victim, damage);
    if (reflected > 0) {
        caster->adjustHealth(-reflected, caster->getID());
        actions::recordCauseOfDeath(caster, Magic::getDamageSpellCauseOfDeath(caster, caster,
                                                                              element.damageType,
                                                                              element.spellName));
        damage -= reflected;
    }
    const auto drake = element.countsFrost ? asDrake(victim) : nullptr;
    if (drake) {
        drake->addFrostDamage(damage);
    }
    if (damage > 0) {
        victim->adjustHealth(-damage, caster->getID());
    }
    if (victim->getHealth() <= 0) {
        actions::recordCauseOfDeath(victim, Magic::getDamageSpellCauseOfDeath(caster, victim,
                                                                              element.damageType,
                                                                              element.spellName));
        if (drake && !actions::isHero(victim) && actions::isHero(caster) &&
            drake->isFrozenToDeath() && Singletons::keyConfig) {
            Singletons::keyConfig->setChallenge(RewardDefines::FROSTY_TOUCH, true);
        }
        return;
    }
    // The dice are rolled only when the result does not pass by itself, the weakness asked
    // only when the dice fail.
    const bool rider = critical || Dice::roll("2D6") + powerLevel >= Dice::HARD + resistance ||
                       ((*victim).*element.vulnerable)();
    if (!rider) {
        return;
    }
    if (damage > 0) {
        element.rider(caster, victim, powerLevel);
    }
    if (reflected > 0) {
        element.rider(caster, caster, powerLevel);
    }
}

// A breakable tile on a cell without a living creature.
void breakTile(const Element& element, const std::shared_ptr<Area>& area, const CreaturePtr& caster,
               int cx, int cy, int powerLevel, bool critical, bool enlarged, bool centre) {
    const auto tile = area->getTile(cx, cy);
    if (!tile || !((*tile).*element.breaks)()) {
        return;
    }
    const int threshold = enlarged ? Dice::MEDIUM : Dice::HARD;
    if (!critical && Dice::roll("2D6") + powerLevel < threshold) {
        return;
    }
    if (centre) {
        Magic::printTileIsDestroyedBy(caster, tile, element.spell);
    }
    caster->gainExperience(tile->getBreakExperience());
    area->removeTile(tile);
}

void explode(const Element& element, const std::shared_ptr<Area>& area, const CreaturePtr& caster,
             int powerLevel, int result, int x, int y, bool hitLine) {
    if (!area || !caster) {
        return;
    }
    // The wand rules call the orbs directly, from whichever thread applies the wand.
    std::lock_guard scene(Sequencer::sceneLock());
    // Taken first: an Enlarge Orb effect is spent even when the orb then hits nothing.
    const int radius = Magic::removeEnlargeOrb(caster);
    if (hitLine) {
        if (const auto target = area->getCreature(x, y)) {
            Magic::printSpellHits(caster, target, element.spell, result);
        } else {
            Magic::printSpellHits(area, caster, element.spell, result, x, y);
        }
    }
    const bool critical = result == Dice::CRITICAL_SUCCESS;
    // No walls and no line of sight: every cell of the square counts, and a boss is hit once
    // for each of its cells while it lives. The loop goes on when the caster has fallen.
    for (int cy = y - radius; cy <= y + radius; ++cy) {
        for (int cx = x - radius; cx <= x + radius; ++cx) {
            const bool centre = cx == x && cy == y;
            if (const auto victim = area->getCreature(cx, cy)) {
                strike(element, caster, victim, powerLevel, critical, radius == 1 && centre);
            } else {
                breakTile(element, area, caster, cx, cy, powerLevel, critical, radius == 1, centre);
            }
        }
    }
}

} // namespace

void Magic::handleElectricOrb(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    handleElectricOrb(area, caster, powerLevel, result, x, y, true);
}

void Magic::handleElectricOrb(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y, bool hitLine) {
    explode(ELECTRIC, area, caster, powerLevel, result, x, y, hitLine);
}

void Magic::handleFlamingOrb(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                             int x, int y) {
    handleFlamingOrb(area, caster, powerLevel, result, x, y, true);
}

void Magic::handleFlamingOrb(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                             int x, int y, bool hitLine) {
    explode(FLAMING, area, caster, powerLevel, result, x, y, hitLine);
}

void Magic::handleFrozenOrb(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                            int x, int y) {
    handleFrozenOrb(area, caster, powerLevel, result, x, y, true);
}

void Magic::handleFrozenOrb(const std::shared_ptr<Area>& area,
                            const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                            int x, int y, bool hitLine) {
    explode(FROZEN, area, caster, powerLevel, result, x, y, hitLine);
}

void Magic::handleVenomousOrb(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    handleVenomousOrb(area, caster, powerLevel, result, x, y, true);
}

void Magic::handleVenomousOrb(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y, bool hitLine) {
    explode(VENOMOUS, area, caster, powerLevel, result, x, y, hitLine);
}

void Magic::handleVirulentOrb(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    handleVirulentOrb(area, caster, powerLevel, result, x, y, true);
}

void Magic::handleVirulentOrb(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y, bool hitLine) {
    explode(VIRULENT, area, caster, powerLevel, result, x, y, hitLine);
}

} // namespace quarn
