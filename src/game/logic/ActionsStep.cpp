// Stepping from cell to cell and what the step runs into: friends to swap with, hidden
// creatures, foes, visible traps, doors to break, boulders to push and walls to kick.

#include "animations/GameAnimation.h"
#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Boulder.h"
#include "dungeons/Breakable.h"
#include "dungeons/Browsable.h"
#include "dungeons/Decal.h"
#include "dungeons/Entrance.h"
#include "dungeons/FeatureContext.h"
#include "dungeons/Lootable.h"
#include "dungeons/Moveable.h"
#include "dungeons/Snareable.h"
#include "dungeons/Spawnable.h"
#include "dungeons/Spawner.h"
#include "dungeons/Tile.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"
#include "dungeons/Triggerable.h"
#include "equipment/Item.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "util/Random.h"

#include <cmath>
#include <utility>

namespace quarn {

using actions::isHero;
using actions::say;
using actions::tell;
using actions::tellOutcome;
using actions::text;

// Resolves one attempted step of a creature by (dx, dy). Actions::move settles direction, snare
// and hiding in that order, packs the result into a Step and passes it to stepIntoCell when the
// target cell is passable, or to stepIntoBlock when it is not. A successful push comes back into
// move, so that the pusher follows the boulder through the same checks. The statics finishPush and
// trapWarningShown outlive a single call and let one pass of this code influence a later one.
bool Actions::finishPush = false;
// Set when a step is refused with a trap warning. The next hero step that reaches warnsOfTrap
// clears it and goes through, which is how the player confirms the move.
bool Actions::trapWarningShown = false;
int Actions::tailsThrown = 0;
const char* const Actions::REST_STRINGS[7] = {"You roll your eyes.",     "You pick your nose.",
                                              "You feel your butt.",     "You suck your thumb.",
                                              "You wiggle your toe.",    "You sniff your armpit.",
                                              "You fart silently, whew."};

namespace {

// A scripted or broken random source must not hang the step.
constexpr int MAX_DIRECTION_DRAWS = 1000;

// area and mover are references to the arguments of move, so a Step must not outlive that call. x
// and y stay at the starting cell even after the mover has been relocated, which keeps tx() and
// ty() pointing at the target: x = 5 with dx = -1 gives 4 before and after setLocation.
struct Step {
    const std::shared_ptr<Area>& area;
    const std::shared_ptr<Creature>& mover;
    int x;
    int y;
    int dx;
    int dy;
    // moveSilently resets this to 0 when hiding fails, and everything later in the step, an attack
    // included, then runs as if no talent had been chosen.
    int talent;
    bool outOfSnare;
    int tx() const { return x + dx; }
    int ty() const { return y + dy; }
};

// Callers need not check who is moving: for anyone but the hero the refusal is silent.
void cantUse(const std::shared_ptr<Creature>& creature, const std::string& line) {
    if (isHero(creature)) {
        say(line);
        SoundDefines::playCantUseSound();
    }
}

// An enemy on the level sees the creature, or the creature sees it.
bool isWatched(const Area& area, const Creature& creature) {
    // A creature that is already hidden or invisible counts as unwatched whatever the sight lines
    // are, so enemies close by do not stop it from trying to stay hidden.
    if (creature.isHidden() || creature.isInvisible()) {
        return false;
    }
    const int x = creature.getX();
    const int y = creature.getY();
    for (int i = 0; i < area.getCreatureCount(); ++i) {
        const auto other = area.getCreature(i);
        // Enmity is asked of the creature that wants to hide, not of the possible onlooker.
        if (!other || other->isDead() || !creature.isEnemy(other)) {
            continue;
        }
        if (area.lineOfSight(x, y, other->getX(), other->getY(), 1) ||
            area.lineOfSight(other->getX(), other->getY(), x, y, 1)) {
            return true;
        }
    }
    return false;
}

// The visible creatures of the 7 by 7 square around the cell, the centre left out.
int countCreaturesAround(const Area& area, int x, int y) {
    const auto around = area.getCreaturesWithin(x, y, 3);
    return around ? int(around->size()) : 0;
}

bool heroStandsOn(int x, int y) {
    return Singletons::player && Singletons::player->isAt(x, y);
}

// Failing here never cancels the step; it only drops the talent, and the mover goes on with a
// plain step. Being watched costs no energy and no roll, while an unwatched attempt costs one
// energy whatever the roll brings.
void moveSilently(Step& step) {
    auto& mover = *step.mover;
    if (isWatched(*step.area, mover)) {
        // Nothing has to be unhidden on this path, because isWatched returns false for a hidden
        // creature.
        tell(step.mover, "You fail to hide due to being watched by someone.");
        step.talent = 0;
        return;
    }
    mover.adjustEnergy(-1);
    // Load and company both make hiding harder: a weight modifier of 1 and three creatures around
    // give NORMAL + 4.
    const int difficulty =
        Dice::NORMAL + mover.getWeightModifier() + countCreaturesAround(*step.area, step.x, step.y);
    if (Dice::isSuccess(Dice::agilityCheck(mover, difficulty))) {
        if (!mover.isHidden()) {
            mover.setHidden(true);
            mover.redrawImage();
            tell(step.mover, "You move silently and hide in plain sight.");
        } else if (step.area->isPassable(step.tx(), step.ty()) &&
                   !step.area->getCreature(step.tx(), step.ty())) {
            tell(step.mover, "You move silently and remain hidden.");
        }
    } else {
        if (mover.isHidden()) {
            mover.setHidden(false);
            mover.redrawImage();
            tell(step.mover, "You fail to move silently and become visible.");
            // Another creature losing its cover is reported only if the hero stands on the cell it
            // is heading for.
            if (!isHero(step.mover) && heroStandsOn(step.tx(), step.ty())) {
                say(text(mover.getName()) + " becomes visible.");
            }
        } else {
            tell(step.mover, "You fail to move silently.");
        }
        step.talent = 0;
    }
}

// Runs before the target cell is examined, so even a step against a wall ends hiding.
// revealHiddenCreature already informs a hero who was hidden; the line here is for a hero who is
// being approached.
void leaveHiding(Step& step) {
    if (!step.mover->isHidden()) {
        return;
    }
    Actions::revealHiddenCreature(step.mover);
    if (!isHero(step.mover) && heroStandsOn(step.tx(), step.ty())) {
        say(text(step.mover->getName()) + " is no longer hidden.");
    }
}

// One of these states is enough to skip the friendliness test in stepIntoCell, so the mover goes
// for friends and acquaintances instead of swapping places or being refused.
bool isInMood(const Creature& c) {
    return c.isBlinded() || c.isConfused() || c.isCharmed() || c.isEnvious() || c.isFrenzied() ||
           c.isLustful();
}

void writeEntryText(const Step& step, int x, int y) {
    if (auto line = step.area->onEntry(x, y)) {
        say(line);
    }
}

// Returns false only when the hero has no energy left, and then nobody has moved.
bool swapPlaces(const Step& step, const std::shared_ptr<Creature>& other) {
    const auto& hero = step.mover;
    if (hero->getEnergy() <= 0) {
        cantUse(hero,
                "You are too tired to swap places with " + text(other->getTheName(false)) + ".");
        return false;
    }
    if (Creature::isPlayerDog(other) && Singletons::keyConfig &&
        !Singletons::keyConfig->getHeirloom(RewardDefines::TRAPS_ARE_BAD)) {
        // Looked up before anyone moves, while the dog still stands on the target cell. The
        // heirloom is written only if it is not yet set.
        const auto* pit = dynamic_cast<const Trap*>(step.area->getTile(step.tx(), step.ty()).get());
        if (pit &&
            (pit->getSubType() == Trap::SPIKED_PIT || pit->getSubType() == Trap::WATER_PIT)) {
            Singletons::keyConfig->setHeirloom(RewardDefines::TRAPS_ARE_BAD, true);
        }
    }
    say("You swap places with " + text(other->getTheName(false)) + ".");
    hero->adjustEnergy(-1);
    SoundDefines::playMoveSound(hero);
    // Both creatures get their new cells before either handleTileEntry call, so that tile effects
    // find the two in their final places. Calling it between the two moves would run it with both
    // on the same cell.
    other->setLocation(step.x, step.y);
    hero->setLocation(step.tx(), step.ty());
    writeEntryText(step, step.tx(), step.ty());
    Actions::handleTileEntry(step.area, other, step.x, step.y);
    Actions::handleTileEntry(step.area, hero, step.tx(), step.ty());
    Actions::handleFreeActions(step.area, hero);
    return true;
}

// The hero is warned once before stepping onto a visible trap or tripwire.
bool warnsOfTrap(const Step& step) {
    if (!isHero(step.mover)) {
        return false;
    }
    // The second attempt consumes the flag before the tile is looked at. Without this the hero
    // could never step onto a known trap on purpose.
    if (Actions::trapWarningShown) {
        Actions::trapWarningShown = false;
        return false;
    }
    const auto tile = step.area->getTile(step.tx(), step.ty());
    // A trap that is not visible gives no warning, which would otherwise betray it.
    if (!tile || !tile->isVisible() ||
        !(dynamic_cast<Trap*>(tile.get()) || dynamic_cast<Trigger*>(tile.get()))) {
        return false;
    }
    // Masters are spared the warning only for the kind they master; a bear trap still stops a hero
    // who is only an arcane trap master.
    if (const auto* trap = dynamic_cast<const Trap*>(tile.get())) {
        if (trap->getSubType() == Trap::BEAR_TRAP && FeatureContext::isTrapMaster(step.mover)) {
            return false;
        }
        if (trap->getSubType() == Trap::MAGIC_TRAP &&
            FeatureContext::isArcaneTrapMaster(step.mover)) {
            return false;
        }
    }
    Actions::trapWarningShown = true;
    say("You choose not to step on " + text(tile->getTheName(false)) + ".");
    return true;
}

// Settles the occupant first, then the trap warning, and only then relocates the mover. An
// occupied cell therefore never triggers or uses up the trap warning.
bool stepIntoCell(Step& step) {
    const auto& area = step.area;
    const auto& mover = step.mover;
    const auto other = area->getCreature(step.tx(), step.ty());
    // Applies only to a clear-minded mover and an occupant that is neither hostile nor an enemy.
    // Such an occupant is still attacked below if it is no friend, not known and not a human with
    // dialogue.
    if (other && !isInMood(*mover) && !other->isHostileTowards(mover) && !other->isEnemy(mover)) {
        if (mover->isFriend(other)) {
            // Only the hero swaps; any other mover stays where it is and reports false.
            return isHero(mover) && swapPlaces(step, other);
        }
        if (other->isKnown()) {
            cantUse(mover, "You can't attack people you know before talking to them.");
            return false;
        }
        if (dynamic_cast<Human*>(other.get()) && other->getDialogue()) {
            cantUse(mover, "You can't attack other people before talking to them.");
            return false;
        }
    }
    if (other) {
        SoundDefines::playMoveSound(mover);
        // Bumping uncovers the hidden occupant and ends the step without a blow. An attack takes
        // another step, which then finds it visible.
        if (other->isHidden()) {
            tell(mover, "You bump into something hidden.");
            if (isHero(other)) {
                say(text(mover->getName()) + " bumps into you.");
            }
            other->setHidden(false);
            other->redrawImage();
            return false;
        }
        return Actions::attackAt(area, mover, step.tx(), step.ty(), step.talent);
    }
    if (warnsOfTrap(step)) {
        return false;
    }
    SoundDefines::playMoveSound(mover);
    mover->setLocation(step.tx(), step.ty());
    // Regaining energy needs a plain step: a talent rules it out, and so does the follow-up step
    // of a push, which would otherwise win back the energy just spent on the boulder.
    if (mover->getEnergy() < mover->getMaxEnergy() && !Actions::finishPush && step.talent == 0 &&
        Dice::isSuccess(Dice::energyRegenCheck(*mover, Dice::HARD))) {
        mover->adjustEnergy(1);
        tell(mover, "You feel a bit more energetic.");
    }
    // Cleared after the regeneration check has read it, so that the next ordinary step may restore
    // energy again.
    Actions::finishPush = false;
    if (isHero(mover)) {
        // The entry text is dropped only when both hold: the hero began the step in a snare, and
        // the new cell has neither a tile nor items.
        const bool bare =
            !area->getTile(step.tx(), step.ty()) && area->getItemCountAt(step.tx(), step.ty()) == 0;
        if (!(step.outOfSnare && bare)) {
            // A cell with nothing to say adds no line: a blank one would only push the lines
            // that matter up and out of the log.
            actions::tell(mover, area->onEntry(step.tx(), step.ty()));
        }
    }
    // Comes after the entry text, so the log describes the cell before anything the tile does to
    // the mover.
    Actions::handleTileEntry(area, mover, step.tx(), step.ty());
    Actions::handleFreeActions(area, mover);
    return true;
}

// A tile already taken off (a wire that both vanishes and crushes) bursts only once.
void removeWithBurst(const std::shared_ptr<Area>& area, const std::shared_ptr<Tile>& tile) {
    // The caller's shared pointer keeps the tile alive after removal, so its coordinates can still
    // be read for the burst.
    if (area->removeTile(tile)) {
        actions::explode(tile, tile->getX(), tile->getY());
    }
}

// Returns true on every path, even when the mover is too tired, and does not move anyone: walking
// through the opened cell takes another step.
bool breakTile(const Step& step, const std::shared_ptr<Tile>& tile, Breakable& breakable) {
    const auto& area = step.area;
    const auto& mover = step.mover;
    const int tx = step.tx();
    const int ty = step.ty();
    if (mover->getEnergy() <= 0) {
        cantUse(mover, "You are too tired to break things right now.");
        return true;
    }
    SoundDefines::playMoveSound(mover);
    mover->adjustEnergy(-1);
    const int result = Dice::strengthCheck(*mover, breakable.getBreakDifficulty());
    auto* spawner = dynamic_cast<Spawnable*>(tile.get());
    // spawnAlways overrides the roll. Even a successful check then harms the mover and releases
    // the spawn, and the tile is not set to broken.
    if (Dice::isCriticalFailure(result) || (spawner && spawner->spawnAlways())) {
        actions::harm(area, mover, breakable.getBreakDamage());
        if (spawner) {
            if (auto spawn = spawner->getSpawn()) {
                // The spawn is stunned before it joins the area, and it takes the breaker as its
                // enemy.
                actions::addStatus(spawn, Effects::STUNNED, 1, 0);
                area->addCreature(spawn, tx, ty);
                spawn->addEnemy(mover);
            }
        }
        if (isHero(mover)) {
            SoundDefines::playKickFailSound();
            say(breakable.onBreakCriticalFailure());
            actions::recordCauseOfDeath(mover, breakable.onBreakCauseOfDeath());
        }
        return true;
    }
    if (Dice::isFailure(result)) {
        if (isHero(mover)) {
            SoundDefines::playKickFailSound();
            say(breakable.onBreakFailure());
        }
        return true;
    }
    // Only a lock that was still closed earns experience here, and it is read before setBroken
    // changes the tile.
    if (tile->isLockable() && tile->isLocked()) {
        mover->gainExperience(tile->getBreakExperience());
    }
    actions::explode(tile, tx, ty);
    tile->setBroken(true);
    tellOutcome(mover, [&] { return breakable.onBreakSuccess(); });
    if (auto* box = dynamic_cast<Browsable*>(tile.get())) {
        // The container is emptied before its items are laid on the ground, so no item is in both
        // places at once.
        const auto contents = std::exchange(box->getItems(), {});
        for (const auto& item : contents) {
            Actions::checkWaterAndAddItem(area, item, tx, ty);
        }
    }
    if (auto* loot = dynamic_cast<Lootable*>(tile.get())) {
        // The loop relies on getLootableItem to lower the count. An empty result is skipped and
        // does not end the loop.
        while (loot->getLootableItemCount() > 0) {
            if (auto item = loot->getLootableItem()) {
                Actions::checkWaterAndAddItem(area, item, tx, ty);
            }
        }
    }
    if (auto* trigger = dynamic_cast<Triggerable*>(tile.get())) {
        const int action = trigger->getTriggerAction();
        // Removal does not depend on whether the trigger has gone off, but the experience does: an
        // already triggered tile gives none.
        if ((action & Triggerable::REMOVE_ON_BREAK) != 0) {
            if (tile->isTriggerable() && !tile->isTriggered()) {
                mover->gainExperience(tile->getBreakExperience());
            }
            removeWithBurst(area, tile);
        }
        // The boulder and the alarm are reserved for a tile that has not been triggered yet. The
        // tile can still be queried after its removal because the shared pointer holds it.
        if (!(tile->isTriggerable() && tile->isTriggered())) {
            if ((action & Triggerable::CRUSH_ON_BREAK) != 0) {
                // Falls on the cell the mover started from, not on the cell of the broken tile.
                Boulder::dropBoulder(area, step.x, step.y);
                removeWithBurst(area, tile);
            }
            if ((action & Triggerable::ALARM_ON_BREAK) != 0) {
                Actions::handleAlarmTrigger(area, mover);
                removeWithBurst(area, tile);
            }
        }
    }
    return true;
}

// The boulder and what it fell into go; the cell is cleared of corpses and items.
void sealCell(const std::shared_ptr<Area>& area, const std::shared_ptr<Tile>& boulder,
              const std::shared_ptr<Tile>& hole, int x, int y) {
    removeWithBurst(area, boulder);
    removeWithBurst(area, hole);
    area->removeAllDeadCreatures(x, y);
    area->removeAllItems(x, y);
}

// The sound is played for any water pit. The rest happens only if the cell up and to the left
// holds a SYMBOL_NW decal, meaning the pit is the centre of a 3 by 3 symbol: a pit at (10, 10)
// looks at (9, 9) and clears 9 to 11 in both directions.
void fillWaterPit(const std::shared_ptr<Area>& area, int nx, int ny) {
    SoundDefines::playWaterPitSound();
    const auto* mark = dynamic_cast<const Decal*>(area->getTile(nx - 1, ny - 1).get());
    if (!mark || mark->getSubType() != Decal::SYMBOL_NW) {
        return;
    }
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showSpellEffect(Spells::FROZEN_ORB, nx, ny, true);
    }
    for (int y = ny - 1; y <= ny + 1; ++y) {
        for (int x = nx - 1; x <= nx + 1; ++x) {
            // A cell may hold several decals. If a removal fails the loop has to stop, since the
            // same decal could be returned again and again.
            while (auto decal = area->getDecalTile(x, y)) {
                if (!area->removeTile(decal)) {
                    break;
                }
            }
        }
    }
    if (auto boss = area->getBoss()) {
        boss->removePowerUp();
    }
}

// A push that fails or is blocked returns true; after a successful one the result is that of the
// follow-up move.
bool pushBoulder(const Step& step, const std::shared_ptr<Tile>& tile, Moveable& boulder) {
    const auto& area = step.area;
    const auto& mover = step.mover;
    // One cell beyond the boulder in the same direction: a mover at x = 4 with dx = 1 pushes the
    // boulder from 5 to 6.
    const int nx = step.tx() + step.dx;
    const int ny = step.ty() + step.dy;
    if (mover->getEnergy() <= 0) {
        cantUse(mover,
                "You are too tired to push " + text(tile->getTheName(false)) + " right now.");
        return true;
    }
    // Energy and roll are spent before the cell behind is examined, so pushing against a blocked
    // cell costs as much as a successful push.
    mover->adjustEnergy(-1);
    const int result = Dice::strengthCheck(*mover, boulder.getPushDifficulty());
    SoundDefines::playPushSound(mover);
    if (Dice::isCriticalFailure(result)) {
        actions::harm(area, mover, boulder.getPushDamage());
        tellOutcome(mover, [&] { return boulder.onPushCriticalFailure(); });
        actions::recordCauseOfDeath(mover, boulder.onPushCauseOfDeath());
        return true;
    }
    if (Dice::isFailure(result)) {
        tellOutcome(mover, [&] { return boulder.onPushFailure(); });
        return true;
    }
    const auto next = area->getTile(nx, ny);
    const auto* exit = dynamic_cast<const Entrance*>(next.get());
    // An entrance leading up counts as blocked, so a boulder can never seal the way up.
    if (!area->isPassable(nx, ny) || area->getCreature(nx, ny) || (exit && exit->goingUp())) {
        tell(mover, "You push " + text(tile->getTheName(false)) +
                        " but something seems to be blocking the way.");
        return true;
    }
    // next was fetched before this line because a later lookup at that cell could find the boulder
    // itself. Moving the boulder first also makes its burst appear where it ends up.
    tile->setLocation(nx, ny);
    tellOutcome(mover, [&] { return boulder.onPushSuccess(); });
    if (auto* snare = dynamic_cast<Snareable*>(next.get())) {
        SoundDefines::playMoveBoulderSound();
        // A snare that has to be climbed out of swallows the boulder and both vanish. Any other
        // snare is crushed, and the boulder stays on the cell.
        if (snare->requiresClimbCheck()) {
            if (snare->requiresSwimCheck()) {
                fillWaterPit(area, nx, ny);
            }
            tell(mover, "The boulder rolls on " + text(next->getPrefixedName(false)) +
                            " and seals it shut.");
            mover->gainExperience(tile->getDisarmExperience());
            sealCell(area, tile, next, nx, ny);
        } else {
            tell(mover,
                 "The boulder rolls on " + text(next->getPrefixedName(false)) + " and breaks it.");
            mover->gainExperience(tile->getBreakExperience());
            removeWithBurst(area, next);
        }
    } else if (dynamic_cast<Triggerable*>(next.get())) {
        SoundDefines::playMoveBoulderSound();
        tell(mover,
             "The boulder rolls on " + text(next->getPrefixedName(false)) + " and breaks it.");
        // A trigger that has not gone off yet still does its work under the boulder, before it is
        // removed.
        if (!(next->isTriggerable() && next->isTriggered())) {
            Actions::handleTriggerActions(area, mover, next);
        }
        mover->gainExperience(tile->getBreakExperience());
        removeWithBurst(area, next);
    } else if (exit) {
        // The challenge is set to false for the player no matter which creature pushed the
        // boulder.
        if (Singletons::player) {
            Singletons::player->setChallenge(Player::AGAINST_THE_ODDS, false);
        }
        SoundDefines::playDropBoulderSound();
        tell(mover, "The boulder rolls on an entrance and seals it shut.");
        sealCell(area, tile, next, nx, ny);
    } else if (dynamic_cast<Spawner*>(next.get())) {
        SoundDefines::playDropBoulderSound();
        tell(mover, "The boulder rolls on a pit and seals it shut.");
        sealCell(area, tile, next, nx, ny);
    }
    // Tells the follow-up step that it belongs to a push. That step runs through snare, hiding and
    // occupant checks afresh, so a silent mover rolls again.
    Actions::finishPush = true;
    return Actions::move(area, mover, step.dx, step.dy, step.talent);
}

bool stepIntoBlock(const Step& step) {
    const auto& area = step.area;
    const auto& mover = step.mover;
    const auto tile = area->getTile(step.tx(), step.ty());
    // A blinded or confused mover neither breaks nor pushes anything; the hero just bumps into it.
    const bool clearHead = !mover->isBlinded() && !mover->isConfused();
    if (tile && clearHead) {
        // Tested before Moveable, so a tile that is both gets broken rather than pushed.
        if (auto* breakable = dynamic_cast<Breakable*>(tile.get())) {
            return breakTile(step, tile, *breakable);
        }
        if (auto* moveable = dynamic_cast<Moveable*>(tile.get())) {
            return pushBoulder(step, tile, *moveable);
        }
    }
    if (!isHero(mover)) {
        return true;
    }
    if (!clearHead) {
        say(std::string("You bump into something solid."));
        return true;
    }
    SoundDefines::playKickFailSound();
    if (tile) {
        const std::string name = text(tile->getTheName(false));
        say(tile->isImpassable()
                ? "You kick " + name + " and remember that right-click uses things."
                : "You kick " + name + ".");
    } else if (area->isWall(step.tx(), step.ty())) {
        say(std::string("You kick the wall and remember that right-click uses things."));
    } else {
        say(std::string("You kick the obstacle and remember that right-click uses things."));
    }
    return true;
}

} // namespace

// True means that the attempt was carried out, not that the position changed: kicking a wall
// returns true, while a trap warning or bumping into something hidden returns false.
bool Actions::move(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                   int dx, int dy, int talent, bool randomise) {
    if (!area || !creature || (dx == 0 && dy == 0)) {
        return false;
    }
    if (creature->isConfused() && randomise) {
        int draws = 0;
        do {
            // Scales the draw to -1, 0 or 1: 0.2 becomes 0 - 1 = -1, 0.5 becomes 1 - 1 = 0 and 0.9
            // becomes 2 - 1 = 1. A pair of zeros is no step and is drawn again.
            dx = static_cast<int>(3 * Random::uniform()) - 1;
            dy = static_cast<int>(3 * Random::uniform()) - 1;
        } while (dx == 0 && dy == 0 && ++draws < MAX_DIRECTION_DRAWS);
        if (dx == 0 && dy == 0) {
            return false;
        }
    }
    Step step{area, creature, creature->getX(), creature->getY(), dx, dy, talent, false};
    if (isSnared(area, creature)) {
        step.outOfSnare = true;
        // A true result ends the attempt on the spot, before hiding is touched; only false lets
        // the step continue.
        if (breaksFreeFromSnare(area, creature, area->getTile(step.x, step.y))) {
            return true;
        }
    }
    if (step.talent == Talents::SILENT_MOVE) {
        moveSilently(step);
    } else {
        leaveHiding(step);
    }
    if (area->isPassable(step.tx(), step.ty())) {
        return stepIntoCell(step);
    }
    return stepIntoBlock(step);
}

// Straight-line distance with the fraction cut off: a diagonal neighbour at 1.41 counts as 1, and
// an offset of (2, 2) at 2.83 counts as 2.
int Actions::getDistance(int x0, int y0, int x1, int y1) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

int Actions::getDeflectModifier(const std::shared_ptr<Area>& area, int x, int y) {
    if (!area) {
        return 0;
    }
    const auto creature = area->getCreature(x, y);
    return creature ? creature->getDeflectModifier() : 0;
}

} // namespace quarn
