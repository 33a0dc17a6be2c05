// The draconic spells that have landed, other than the orbs: the four enchantments of a
// creature, the mirror image, the lifting of curses and the remote use of map features.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Illusion.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Boulder.h"
#include "dungeons/Lootable.h"
#include "dungeons/Tile.h"
#include "dungeons/Trap.h"
#include "dungeons/Triggerable.h"
#include "dungeons/Usable.h"
#include "equipment/Item.h"
#include "gfx/Sequencer.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "util/Debugger.h"

#include <mutex>
#include <string>

namespace quarn {

using actions::isHero;
using actions::text;

namespace {

// Remove Curse unmakes a cursed tile or item against 10, lifts an item's curse against 8 and a
// creature's newest curse against 7 + that curse's power.
constexpr int DECURSE_DIFFICULTY = 10;
constexpr int UNCURSE_DIFFICULTY = 8;
constexpr int CURSE_DIFFICULTY = 7;

// 2D6 plus the power against the difficulty; a critical success needs no roll.
bool rollAgainst(int difficulty, int powerLevel, int result) {
    return result == Dice::CRITICAL_SUCCESS || Dice::roll("2D6") + powerLevel >= difficulty;
}

// (D6 + power) x 10 turns: how long most of the school's effects last.
int longDuration(int powerLevel) {
    return (Dice::roll("D6") + powerLevel) * 10;
}

// The cell form of the hit line and the no-effect line: the spell found nothing to act on.
void missesEverything(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                      int spell, int result, int x, int y) {
    Magic::printSpellHits(area, caster, spell, result, x, y);
    Magic::printSpellHasNoEffect(area, caster, spell, x, y);
}

// The creature form of both lines: there is a creature, but the spell cannot act on it.
void passesOver(const std::shared_ptr<Creature>& caster, const std::shared_ptr<Creature>& target,
                int spell, int result) {
    Magic::printSpellHits(caster, target, spell, result);
    Magic::printSpellHasNoEffect(caster, target, spell);
}

// One enchantment of the school on the creature of the cell, with no roll and no refusal: a new
// effect gains its line, a held one is prolonged and says it was refreshed. The duration is
// rolled only once there is a creature to take it.
void enchantCreature(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                     int spell, int kind, int powerLevel, int result, int x, int y,
                     int (*duration)(int)) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const auto target = area->getCreature(x, y);
    if (!target || !target->getEffects()) {
        missesEverything(area, caster, spell, result, x, y);
        return;
    }
    Magic::printSpellHits(caster, target, spell, result);
    if (target->getEffects()->addMagicEffect(kind, duration(powerLevel), powerLevel,
                                             caster->getID())) {
        Magic::printCreatureHasGainedEffect(caster, target, spell);
    } else {
        Magic::printEffectHasRefreshed(caster, target, spell);
    }
}

// A tile taken off the level bursts into the picture it showed.
void removeWithBurst(const std::shared_ptr<Area>& area, const std::shared_ptr<Tile>& tile) {
    const int image = tile->getImageIndex();
    if (area->removeTile(tile) && Singletons::gameAnimation) {
        Singletons::gameAnimation->showTileExplosion(tile->getX(), tile->getY(), image);
    }
}

// A trigger used from afar: a wire that vanishes on use pays its disarm experience once; one
// not yet sprung drops its boulder, raises its alarm and works its target, then counts as
// sprung. A hero left without health by what it set off has killed itself with the spell.
void springFromAfar(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& caster,
                    const std::shared_ptr<Tile>& tile, Triggerable& trigger) {
    const int action = trigger.getTriggerAction();
    if ((action & Triggerable::REMOVE_ON_USE) != 0) {
        if (tile->isTriggerable() && !tile->isTriggered()) {
            caster->gainExperience(tile->getDisarmExperience());
        }
        removeWithBurst(area, tile);
    }
    if (tile->isTriggerable() && tile->isTriggered()) {
        return;
    }
    if ((action & Triggerable::CRUSH_ON_USE) != 0) {
        Boulder::dropBoulder(area, tile->getX(), tile->getY());
    }
    if ((action & Triggerable::ALARM_ON_USE) != 0) {
        Actions::handleAlarmTrigger(area, caster);
    }
    Actions::handleTriggerActions(area, caster, tile);
    if (isHero(caster) && caster->getHealth() <= 0 && Singletons::keyConfig) {
        Singletons::keyConfig->setChallenge(RewardDefines::THE_GLOOMY, true);
    }
    tile->setTriggered(true);
}

} // namespace

void Magic::handleAmplifyMagic(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                               int x, int y) {
    enchantCreature(area, caster, Spells::AMPLIFY_MAGIC, Effects::AMPLIFY_MAGIC, powerLevel, result,
                    x, y, &longDuration);
}

void Magic::handleEnlargeOrb(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                             int x, int y) {
    // It serves one orb, so it lasts turns, not tens of turns.
    enchantCreature(area, caster, Spells::ENLARGE_ORB, Effects::ENLARGE_ORB, powerLevel, result, x,
                    y, [](int power) { return Dice::roll("2D6") + power; });
}

void Magic::handleIllumination(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                               int x, int y) {
    enchantCreature(area, caster, Spells::ILLUMINATION, Effects::ILLUMINATION, powerLevel, result,
                    x, y, &longDuration);
}

void Magic::handleMageArmour(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                             int x, int y) {
    enchantCreature(area, caster, Spells::MAGE_ARMOUR, Effects::MAGE_ARMOUR, powerLevel, result, x,
                    y, &longDuration);
}

void Magic::handleMirrorImage(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::MIRROR_IMAGE;
    if (const auto target = area->getCreature(x, y)) {
        passesOver(caster, target, spell, result);
        return;
    }
    if (!area->isPassable(x, y)) {
        missesEverything(area, caster, spell, result, x, y);
        return;
    }
    printSpellHits(area, caster, spell, result, x, y);
    auto image = std::make_shared<Illusion>(*caster);
    if (isHero(caster)) {
        image->setHostile(false);
    }
    if (powerLevel > 0) {
        const int extra = Dice::roll(std::to_string(powerLevel) + "D3");
        if (extra > 1) {
            const int most = image->getMaxHealth();
            image->adjustHealth(extra < most ? extra - 1 : most);
        }
    }
    // Its end, run out or dispelled, is the end of the illusion.
    image->getEffects()->addMagicEffect(Effects::MIRROR_IMAGE, longDuration(powerLevel), powerLevel,
                                        caster->getID());
    caster->copyFriendsToFriend(area, image);
    caster->copyEnemiesToFriend(area, image);
    caster->addFriend(image);
    area->addCreature(image, x, y);
    Actions::handleTileEntry(area, image, x, y);
}

void Magic::handleRemoveCurse(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int powerLevel, int result,
                              int x, int y) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::REMOVE_CURSE;
    if (const auto target = area->getCreature(x, y)) {
        printSpellHits(caster, target, spell, result);
        // Only the newest curse goes, however many there are.
        const auto curse = target->getEffects() ? target->getEffects()->findCurseEffect() : nullptr;
        if (curse && rollAgainst(CURSE_DIFFICULTY + curse->getPowerLevel(), powerLevel, result)) {
            printCreatureHasLostEffect(caster, target, curse);
            target->getEffects()->removeEffect(curse);
        } else {
            printSpellHasNoEffect(caster, target, spell);
        }
        return;
    }
    printSpellHits(area, caster, spell, result, x, y);
    const auto tile = area->getTile(x, y);
    if (tile && tile->isDecursable() && rollAgainst(DECURSE_DIFFICULTY, powerLevel, result)) {
        printTileIsDestroyedBy(caster, tile, spell);
        caster->gainExperience(tile->getBreakExperience());
        area->removeTile(tile);
        return;
    }
    printSpellHasNoEffect(area, caster, spell, x, y);
}

void Magic::handleRemoveCurse(const std::shared_ptr<Creature>& caster,
                              const std::shared_ptr<Item>& item, int powerLevel, int result) {
    if (!caster || !item) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::REMOVE_CURSE;
    if (item->isDecursable() && rollAgainst(DECURSE_DIFFICULTY, powerLevel, result)) {
        // The holder lets go of it; an item no longer held is left alone.
        if (caster->removeItem(item)) {
            printItemIsDestroyedBy(caster, item, spell);
        } else {
            Debugger::println("Magic.handleRemoveCurse failed to remove " + text(item->toString()) +
                                  " from " + caster->toString(),
                              Debugger::ERROR);
        }
        return;
    }
    if (item->isCursed() && rollAgainst(UNCURSE_DIFFICULTY, powerLevel, result)) {
        item->setCursed(false);
        item->setIdentified(true);
        printItemIsNoLongerCursed(caster, item);
        return;
    }
    printSpellHasNoEffect(caster, item, spell);
}

void Magic::handleTelekinesis(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& caster, int /*powerLevel*/,
                              int result, int x, int y) {
    if (!area || !caster) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    const int spell = Spells::TELEKINESIS;
    if (const auto target = area->getCreature(x, y)) {
        passesOver(caster, target, spell, result);
        return;
    }
    const auto tile = area->getTile(x, y);
    auto* usable = dynamic_cast<Usable*>(tile.get());
    // A hidden tile that still shows its picture (a trap shown to a trap master) counts as found.
    if (!usable || (tile->isHidden() && tile->getImageIndex() == -1)) {
        missesEverything(area, caster, spell, result, x, y);
        return;
    }
    printSpellHits(area, caster, spell, result, x, y);
    const bool hero = isHero(caster);
    if (usable->getUseDifficulty(caster) == Dice::IMPOSSIBLE) {
        if (hero) {
            actions::say(usable->onUseFailure());
        }
        return;
    }
    if (!tile->isLocked() && !tile->isTrapped() && dynamic_cast<Lootable*>(tile.get())) {
        printSpellHasNoEffect(area, caster, spell, x, y);
        return;
    }
    // The remote use itself, with the tile's own sound and change; a trap is disarmed below.
    if (hero && !dynamic_cast<Trap*>(tile.get())) {
        actions::say(usable->onUseSuccess());
    }
    if (auto* trigger = dynamic_cast<Triggerable*>(tile.get());
        trigger && !tile->isLocked() && !tile->isTrapped()) {
        springFromAfar(area, caster, tile, *trigger);
        return;
    }
    if (tile->isClosable() || tile->isLocked()) {
        if (tile->isLockable() && tile->isLocked()) {
            caster->gainExperience(tile->getUnlockExperience());
            tile->setLocked(false);
        } else {
            tile->setClosed(!tile->isClosed());
        }
        return;
    }
    if (tile->isTrapable() && tile->isTrapped()) {
        if (Actions::canBeFound(caster, tile)) {
            if (hero) {
                actions::say("You disarm " + text(tile->getTheName(false)) + ".");
            }
            caster->gainExperience(tile->getDisarmExperience());
        }
        removeWithBurst(area, tile);
    }
}

} // namespace quarn
