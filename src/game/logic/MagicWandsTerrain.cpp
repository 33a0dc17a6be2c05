// The wands that change the level or move creatures rather than hurt them: a falling boulder,
// spider webs, digging and spiked pits, and the shift that teleports or swaps the zapper.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Boulder.h"
#include "dungeons/Crushable.h"
#include "dungeons/Tile.h"
#include "dungeons/Trap.h"
#include "equipment/Wand.h"
#include "gfx/Sequencer.h"
#include "knowledge/Wands.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/Magic.h"
#include "logic/MagicSupport.h"
#include "util/Debugger.h"

#include <memory>
#include <mutex>
#include <string>

namespace quarn {

using actions::isHero;
using actions::tell;
using actions::text;
using magic::recordZapDeath;
using magic::showWandEffect;

namespace {

using CreaturePtr = std::shared_ptr<Creature>;

// Does nothing when no game animation exists, so the wands below change the level the same way
// with or without a display.
void showTileExplosion(int x, int y, int imageIndex) {
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showTileExplosion(x, y, imageIndex);
    }
}

// A null tile answers false, because the cast of a null pointer gives null. Callers can therefore
// pass the result of getTile unchecked.
bool isSpikedPit(const std::shared_ptr<Tile>& tile) {
    const auto trap = std::dynamic_pointer_cast<Trap>(tile);
    return trap && trap->getSubType() == Trap::SPIKED_PIT;
}

// A trap everyone sees, laid beneath whatever else stands on the cell.
std::shared_ptr<Trap> layVisibleTrap(const std::shared_ptr<Area>& area, int kind, int x, int y) {
    auto trap = std::make_shared<Trap>(kind);
    trap->setHidden(false);
    area->addTile(trap, x, y, true);
    return trap;
}

// Rock inside the border turns into floor blocked by the boulder it broke into.
void digRock(const std::shared_ptr<Area>& area, const CreaturePtr& caster,
             const std::shared_ptr<Wand>& wand, int x, int y) {
    // The outermost ring of cells is refused so that the level keeps its border. With a total
    // width of 40, x may run from 1 to 38.
    const bool inside =
        x > 0 && y > 0 && x < area->getTotalWidth() - 1 && y < area->getTotalHeight() - 1;
    if (!inside) {
        Magic::printWandHasNoEffect(area, caster, wand, x, y);
        return;
    }
    // The wall's own picture, taken before the cell changes.
    showTileExplosion(x, y, area->getWallTile(x, y) + (x % 2) * 64 + (y % 2) * 128);
    // The order matters: the cell must be floor before walls and shadows are rebuilt, so that both
    // follow the new layout, and the boulder goes onto the finished floor last.
    area->setFloor(x, y, true);
    area->createWalls();
    area->createShadows();
    area->addTile(std::make_shared<Boulder>(), x, y);
    tell(caster, std::string("The wall crumbles and breaks into a boulder."));
}

// The floor under the top tile gives way into a spiked pit; a boulder only crumbles.
void openPit(const std::shared_ptr<Area>& area, const CreaturePtr& caster,
             const std::shared_ptr<Wand>& wand, int x, int y) {
    const auto top = area->getTile(x, y);
    // A spiked pit on top ends the zap before anything is removed, so zapping the same cell twice
    // does not dig a second pit.
    if (isSpikedPit(top)) {
        Magic::printWandHasNoEffect(area, caster, wand, x, y);
        return;
    }
    // The tile leaves the area first, but the shared pointer held here keeps it alive, so its name
    // and picture can still be used for the messages below.
    if (top) {
        area->removeTile(top);
        // A boulder uses up the whole zap: no pit opens, corpses stay and nobody falls. Another
        // zap at the cell then meets whatever lay beneath the boulder.
        if (std::dynamic_pointer_cast<Boulder>(top)) {
            tell(caster, text(top->getTheName(true)) + " crumbles to dust.");
            showTileExplosion(x, y, top->getImageIndex());
            return;
        }
    }
    // A hidden tile is not named. The caster gets the plain floor message instead, as if nothing
    // had been there.
    tell(caster, top && !top->isHidden()
                     ? text(top->getTheName(true)) + " collapses into a spiked pit."
                     : std::string("The floor collapses into a spiked pit."));
    // Each pass fetches one corpse and removes it until none is left. If a removal fails, the loop
    // must stop, since the same corpse could be fetched again without end.
    while (const auto corpse = area->getDeadCreature(x, y)) {
        if (!area->removeCreature(corpse)) {
            break;
        }
    }
    // The pit has to be in place before the victim is handled, because the tile entry below acts
    // on what lies in the cell.
    const auto pit = layVisibleTrap(area, Trap::SPIKED_PIT, x, y);
    showTileExplosion(x, y, pit->getImageIndex());
    const auto victim = area->getCreature(x, y);
    // An empty cell or a levitating creature leaves just the open pit, with no fall and no death
    // to record.
    if (!victim || victim->isLevitated()) {
        return;
    }
    tell(caster, isHero(victim)
                     ? std::string("You fall down into the spiked pit.")
                     : text(victim->getTheName(true)) + " falls down into the spiked pit.");
    // The creature has not moved, so entering the tile is triggered by hand to make the new pit
    // act on it. The death check follows, as the fall's outcome is not known earlier.
    Actions::handleTileEntry(area, victim, x, y);
    recordZapDeath(caster, victim, *wand, "fall");
}

// Sets the location first, so that whatever the tile does on entry finds the creature already
// standing there. Used where one creature moves alone; a swap has to place both creatures before
// either entry.
void moveTo(const std::shared_ptr<Area>& area, const CreaturePtr& creature, int x, int y) {
    creature->setLocation(x, y);
    Actions::handleTileEntry(area, creature, x, y);
}

} // namespace

// Drops a boulder on the cell if it is passable or its top tile can be crushed, and otherwise
// reports no effect. The death check is made for the hero alone.
void Magic::handleWandOfCrushing(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    // Taken after the null checks and held until the method returns by whichever path, so the
    // level change and its messages form one scene.
    std::lock_guard scene(Sequencer::sceneLock());
    const auto top = area->getTile(x, y);
    // The cast gives null for a missing tile as well as for one that is not Crushable. A blocked
    // cell without a tile is therefore refused.
    if (!area->isPassable(x, y) && !dynamic_cast<Crushable*>(top.get())) {
        printWandHasNoEffect(area, caster, wand, x, y);
        return;
    }
    Boulder::dropBoulder(area, x, y);
    // Checked after the drop, since the boulder must have done its harm before a death can be
    // recorded.
    const auto& hero = Singletons::player;
    if (hero && hero->isAt(x, y)) {
        recordZapDeath(caster, hero, *wand, "crush");
    }
}

void Magic::handleWandOfEntrapment(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    // A web needs a cell with no wall and no feature but blood.
    magic::spreadCloud(area, caster, wand, x, y, Wands::ENTRAPMENT, [&](int cx, int cy) {
        // The answer tells spreadCloud whether this cell took a web. A bare cell has a null top
        // tile and qualifies.
        const auto top = area->getTile(cx, cy);
        if (area->isWall(cx, cy) || (top && !std::dynamic_pointer_cast<Blood>(top))) {
            return false;
        }
        layVisibleTrap(area, Trap::SPIDER_WEB, cx, cy);
        return true;
    });
}

// Chooses by what the cell is now: a wall is dug into floor with a boulder, anything else is
// opened into a pit. Zapping one inner wall cell repeatedly therefore goes from wall to boulder,
// then to cleared floor, then to a pit.
void Magic::handleWandOfExcavation(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& caster,
                                   const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    // The last battle's first phase keeps its ground.
    if (Singletons::player && Singletons::player->isFinalPhaseOne()) {
        printWandHasNoEffect(area, caster, wand, x, y);
        return;
    }
    if (area->isWall(x, y)) {
        digRock(area, caster, wand, x, y);
    } else {
        openPit(area, caster, wand, x, y);
    }
}

void Magic::handleWandOfShifting(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& caster,
                                 const std::shared_ptr<Wand>& wand, int x, int y) {
    if (!area || !caster || !wand) {
        return;
    }
    std::lock_guard scene(Sequencer::sceneLock());
    // Shown before the cases are told apart, so the effect appears at the aimed cell even when
    // nobody ends up moving.
    showWandEffect(Wands::SHIFTING, x, y);
    // Aiming at the caster's own cell means a random teleport. Handling it first also ensures that
    // the swap below never pairs the caster with itself.
    if (caster->isAt(x, y)) {
        const auto free = area->getRandomLocation();
        // Without a free location the caster stays put, and the failure goes to the debug log
        // instead of the player.
        if (!free) {
            Debugger::println("Magic.handleWandOfShifting failed to relocate " + caster->toString(),
                              Debugger::ERROR);
            return;
        }
        tell(caster, std::string("Poof, you have been dislocated."));
        moveTo(area, caster, free->x, free->y);
        showWandEffect(wand->getEffect(), free->x, free->y);
        return;
    }
    if (const auto target = area->getCreature(x, y)) {
        // The caster's old cell is saved because setLocation overwrites it and the target still
        // needs it. With the caster at 3, 4 and the target at 7, 4, the caster ends at 7, 4 and
        // the target at 3, 4.
        const int x0 = caster->getX();
        const int y0 = caster->getY();
        printWandHits(caster, target, wand);
        tell(caster, "You switch places with " + text(target->getTheName(false)) + ".");
        showWandEffect(wand->getEffect(), x0, y0);
        // Both stand in their new cells before either cell acts on its newcomer.
        caster->setLocation(x, y);
        target->setLocation(x0, y0);
        Actions::handleTileEntry(area, caster, x, y);
        Actions::handleTileEntry(area, target, x0, y0);
        return;
    }
    // Reached only for a cell without a creature. The hit is reported before the passability test,
    // so a blocked cell gets this report and then the one for no effect.
    printWandHits(area, caster, wand, x, y);
    if (!area->isPassable(x, y)) {
        printWandHasNoEffect(area, caster, wand, x, y);
        return;
    }
    if (isHero(caster)) {
        tell(caster, std::string("You shift to a new location."));
        // A remembered target would now be seen from the wrong place.
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->clearCursor();
        }
    }
    moveTo(area, caster, x, y);
}

} // namespace quarn
