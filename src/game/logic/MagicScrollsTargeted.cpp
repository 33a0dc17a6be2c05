// The scrolls read at a cell of the level: blessing and dispel on a place or a creature, the
// raising of the dead, dislocation, invisibility, levitation, polymorph, summoning and
// teleport.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Dialogue.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Boulder.h"
#include "dungeons/Location.h"
#include "dungeons/Tile.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "logic/MagicSupport.h"
#include "logic/Target.h"
#include "util/Debugger.h"

#include <memory>
#include <string>

namespace quarn {

using actions::isHero;
using actions::say;
using actions::text;
using magic::showScrollEffect;

namespace {

// Replaces the scroll's mastery when a blessed summoning scroll is read, whatever that mastery is.
constexpr int BLESSED_POWER = 5;
const char* const FOLLOWER_DIALOGUE = "data/dialogues/follower.xml";
// Compared with a creature's name in two places: the raising of the dead, where his amulet slot is
// changed, and polymorph, where his friend may appear.
const char* const TRICKSTER = "Ryan the Trickster";
const char* const TRICKSTER_FRIEND = "Ken'nih";

void clearCursor() {
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->clearCursor();
    }
}

// A lasting status effect of the scroll's strength on the creature, its source the reader.
bool addStatus(const std::shared_ptr<Creature>& creature, const std::shared_ptr<Creature>& reader,
               const Scroll& scroll, int kind) {
    // The result tells whether the effect was taken. Handlers that act on the target read false as
    // a refusal and print the no-effect line.
    return creature->getEffects()->addStatusEffect(
        kind, magic::scrollDuration(scroll), magic::masteryAtLeastOne(scroll), reader->getID());
}

// Same duration, strength and source as addStatus. It serves the extra gift of a blessed scroll,
// and its callers ignore the result, so a refused gift does not stop the main effect.
bool addMagic(const std::shared_ptr<Creature>& creature, const std::shared_ptr<Creature>& reader,
              const Scroll& scroll, int kind) {
    return creature->getEffects()->addMagicEffect(
        kind, magic::scrollDuration(scroll), magic::masteryAtLeastOne(scroll), reader->getID());
}

// The creature an aimed scroll lands on, once its effect shows on the cell; none, after the
// no-effect line for the place, when the cell is empty, and none at all when one of the objects
// is missing.
std::shared_ptr<Creature> landOnCreature(const std::shared_ptr<Area>& area,
                                         const std::shared_ptr<Creature>& reader,
                                         const std::shared_ptr<Scroll>& scroll, int x, int y) {
    if (!area || !reader || !scroll) {
        return nullptr;
    }
    showScrollEffect(scroll, x, y);
    auto target = area->getCreature(x, y);
    if (!target) {
        Magic::printScrollHasNoEffect(area, reader, scroll, x, y);
    }
    return target;
}

// The hero sees the creature, which is somebody else.
bool heroWatches(const Area& area, const std::shared_ptr<Creature>& creature) {
    return !isHero(creature) && actions::heroSees(area, creature->getX(), creature->getY());
}

// A new friend takes the reader's side and follows it.
void joinReader(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& reader,
                const std::shared_ptr<Creature>& follower) {
    // The lists are copied before addFriend, so a new follower is not handed itself as one of the
    // reader's friends.
    reader->copyFriendsToFriend(area, follower);
    reader->copyEnemiesToFriend(area, follower);
    reader->addFriend(follower);
    follower->setTarget(std::make_shared<Target>(reader));
    clearCursor();
}

// Blessing and Dispel on a cell: the effects they lift from a creature and the features they
// break.
struct Cleansing {
    // Returns the next effect to lift, or null when none is left. It is called again after each
    // removal.
    std::shared_ptr<Effect> (Effects::*find)() const;
    bool (Tile::*breaks)() const;
};

// Shared by both scrolls, with the Cleansing pair deciding what counts. A creature on the cell
// takes the whole effect, even when it has nothing to lift, so the tile beneath it is not touched
// in that reading.
void cleanse(const Cleansing& cleansing, const std::shared_ptr<Area>& area,
             const std::shared_ptr<Creature>& reader, const std::shared_ptr<Scroll>& scroll, int x,
             int y) {
    showScrollEffect(scroll, x, y);
    if (const auto target = area->getCreature(x, y)) {
        const auto& effects = target->getEffects();
        // A first look without removing anything, so that the choice between the no-effect line
        // and the hit line is made before the list changes.
        if (!((*effects).*cleansing.find)()) {
            Magic::printScrollHasNoEffect(reader, target, scroll);
            return;
        }
        Magic::printScrollHits(reader, target, scroll);
        // The list is searched afresh each round since a removal changes it. With three effects,
        // two of them matching, the count goes 3, 2, 1 and the next search returns null. If a
        // removal leaves the count at 3, the loop stops there.
        while (const auto effect = ((*effects).*cleansing.find)()) {
            const int before = effects->getEffectCount();
            effects->removeEffect(effect);
            if (effects->getEffectCount() >= before) {
                break; // not removable: no endless loop on a damaged list
            }
        }
        return;
    }
    const auto tile = area->getTile(x, y);
    if (tile && ((*tile).*cleansing.breaks)()) {
        // The message and the experience are taken from the tile before it leaves the area.
        Magic::printTileIsDestroyedBy(reader, tile, scroll);
        reader->gainExperience(tile->getBreakExperience());
        area->removeTile(tile);
        return;
    }
    Magic::printScrollHasNoEffect(area, reader, scroll, x, y);
}

} // namespace

void Magic::handleBlessingScroll(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& reader,
                                 const std::shared_ptr<Scroll>& scroll, int x, int y) {
    if (!area || !reader || !scroll) {
        return;
    }
    // Built once and only read afterwards, so the calls share it. This overload takes an area and
    // a cell, while the one for pack items takes an item.
    static const Cleansing curses{&Effects::findCurseEffect, &Tile::isDecursable};
    cleanse(curses, area, reader, scroll, x, y);
}

void Magic::handleDispelScroll(const std::shared_ptr<Area>& area,
                               const std::shared_ptr<Creature>& reader,
                               const std::shared_ptr<Scroll>& scroll, int x, int y) {
    if (!area || !reader || !scroll) {
        return;
    }
    static const Cleansing magic{&Effects::findMagicEffect, &Tile::isDispellable};
    cleanse(magic, area, reader, scroll, x, y);
}

// Raises a dead human on an otherwise unoccupied cell. A blessed scroll brings back a living
// person who follows the reader, a plain one makes an undead follower, and a cursed one makes an
// undead enemy.
void Magic::handleAnimationScroll(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& reader,
                                  const std::shared_ptr<Scroll>& scroll, int x, int y) {
    if (!area || !reader || !scroll) {
        return;
    }
    showScrollEffect(scroll, x, y);
    // Living and dead are looked up separately. Somebody standing over a body blocks the raising,
    // so two creatures do not end up on the cell.
    if (const auto target = area->getCreature(x, y)) {
        printScrollHasNoEffect(reader, target, scroll);
        return;
    }
    const auto dead = area->getDeadCreature(x, y);
    if (!dead) {
        printScrollHasNoEffect(area, reader, scroll, x, y);
        return;
    }
    // Points into the object held by dead, which keeps it valid after the body is removed from the
    // area; the Undead is built from it after that.
    const auto* human = dynamic_cast<const Human*>(dead.get());
    if (!human) {
        printScrollHasNoEffect(reader, dead, scroll);
        return;
    }
    if (scroll->isBlessed()) {
        area->removeCreature(dead);
        // Clears whatever lies on the cell, not just what belonged to the body.
        area->removeAllItems(x, y);
        // The risen person is a new creature built from the body's unmodified name; the old object
        // is not put back into the area.
        const auto made = Creature::createNamedCreature(dead->getUnmodifiedName());
        const auto risen = std::dynamic_pointer_cast<Human>(made);
        if (!risen) {
            // The body and what lay with it are gone all the same.
            printScrollHasNoEffect(reader, dead, scroll);
            return;
        }
        area->addCreature(risen, x, y);
        printResurrectCreature(area, reader, risen);
        risen->setAllItemsStatic();
        risen->setFaceCover(false);
        risen->setHostile(false);
        auto talk = std::make_shared<Dialogue>(std::string(FOLLOWER_DIALOGUE));
        // A unique character keeps its own name in the dialogue and others get a random one that
        // fits their sex. The random name is wrapped in an optional so that both branches of the
        // conditional have the same type.
        talk->setAlias(risen->isUniqueCharacter()
                           ? risen->getName()
                           : std::optional<std::string>(Human::getRandomName(risen->isFemale())));
        if (risen->getName() == std::optional<std::string>(TRICKSTER)) {
            risen->setEquippedItem(Equipment::AMULET, nullptr);
        }
        risen->setDialogue(talk);
        risen->setKnown(true);
        joinReader(area, reader, risen);
        return;
    }
    // The body leaves the cell before the undead is added to it, so the two do not share it.
    area->removeCreature(dead);
    auto undead = std::make_shared<Undead>(*human);
    undead->setHostile(false);
    printAnimateCreature(area, reader, dead, undead);
    area->addCreature(undead, x, y);
    // The undead's hostile flag is already off in both cases. What makes it a foe here is its
    // entry on the reader's enemy list, and it is not told to follow.
    if (scroll->isCursed()) {
        reader->addEnemy(undead);
    } else {
        joinReader(area, reader, undead);
    }
}

// Moves the creature on the cell to a random location and returns whether anything was moved. A
// blessed scroll also makes the target drop gold, and a cursed one spreads to the creatures seen
// from the target's cell. The teleport scroll uses this method to clear its destination.
bool Magic::handleDislocationScroll(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& reader,
                                    const std::shared_ptr<Scroll>& scroll, int x, int y) {
    if (!area || !reader || !scroll) {
        return false;
    }
    const auto target = area->getCreature(x, y);
    if (!target) {
        printScrollHasNoEffect(area, reader, scroll, x, y);
        return false;
    }
    // Reading a blessed scroll on oneself costs no gold.
    const bool stealsGold = scroll->isBlessed() && target != reader;
    if (scroll->isCursed()) {
        // Used up by this reading: the inner calls act as plain ones and recurse no further.
        scroll->setCursed(false);
        bool moved = false;
        magic::forEachLivingCreatureSeenFrom(
            *area, x, y, target, [&](const std::shared_ptr<Creature>& other) {
                // The call must stand to the left of the || operator. With moved first, the short
                // circuit would skip the remaining creatures once one had been relocated. If the
                // first call returns true and the second false, moved still ends as true. The
                // target is passed on as the reader of these inner calls.
                moved =
                    handleDislocationScroll(area, target, scroll, other->getX(), other->getY()) ||
                    moved;
            });
        if (!moved) {
            printScrollHasNoEffect(reader, scroll);
        }
        return moved;
    }
    // Picked before any effect is shown or gold taken, so when no location is found the target
    // keeps both its place and its belongings.
    const auto destination = area->getRandomLocation();
    if (!destination) {
        Debugger::println("Magic.handleDislocationScroll failed to relocate " + target->toString(),
                          Debugger::ERROR);
        return false;
    }
    showScrollEffect(scroll, x, y);
    showScrollEffect(scroll, destination->x, destination->y);
    const auto& pack = target->getItemArray();
    // A single coin is named "Gold Coin", a pile "Gold Coins": both are taken.
    if (stealsGold && pack && pack->contains(std::string("Gold Coin"))) {
        if (const auto gold = pack->getRandomItem(std::string("Gold Coin"))) {
            // The gold is laid on the cell only once it has left the pack, so it cannot exist in
            // both. It falls where the target stood, as the move comes later.
            if (target->removeItem(gold)) {
                area->addItem(gold, x, y);
            }
        }
    }
    // The hero reads the first line when moving somebody else and the second when moved, whoever
    // read the scroll. Dislocations that involve the hero on neither side print nothing here.
    if (isHero(reader) && !isHero(target)) {
        say("Poof, " + text(target->getTheName(false)) + " has been dislocated.");
    } else if (isHero(target)) {
        say(std::string("Poof, you have been dislocated."));
    }
    // The location is set first, so that tile entry is handled for a creature already standing on
    // the new cell.
    target->setLocation(destination->x, destination->y);
    Actions::handleTileEntry(area, target, destination->x, destination->y);
    return true;
}

void Magic::handleInvisibilityScroll(const std::shared_ptr<Area>& area,
                                     const std::shared_ptr<Creature>& reader,
                                     const std::shared_ptr<Scroll>& scroll, int x, int y) {
    const auto target = landOnCreature(area, reader, scroll, x, y);
    if (!target) {
        return;
    }
    if (scroll->isCursed()) {
        // The reader suffers instead.
        if (!reader->isImmuneToBlind()) {
            addStatus(reader, reader, *scroll, Effects::BLINDED);
        } else if (!reader->isImmuneToPolymorph()) {
            addStatus(reader, reader, *scroll, Effects::POLYMORPHED);
        } else {
            Boulder::dropBoulder(area, reader->getX(), reader->getY());
        }
        return;
    }
    const auto& hero = Singletons::player;
    const auto& king = Singletons::king;
    // While the king lives in this phase, the hero's scroll ends here without giving any effect.
    // The cursed branch has already returned by then, and other readers are not stopped.
    if (hero && hero->isFinalPhaseThree() && isHero(reader) && king && !king->isDead()) {
        say("$1" + text(king->getTheName(true)) + " yells: Your trickery is useless here!");
        return;
    }
    // Given before invisibility is tried, so the target can gain the armour even if it refuses to
    // turn invisible.
    if (scroll->isBlessed()) {
        addMagic(target, reader, *scroll, Effects::MAGE_ARMOUR);
    }
    // Named while it can still be seen.
    const std::string name = text(target->getTheName(true));
    if (addStatus(target, reader, *scroll, Effects::INVISIBLE)) {
        if (heroWatches(*area, target)) {
            say(name + " turns invisible.");
        }
    } else {
        printScrollHasNoEffect(reader, target, scroll);
    }
}

// Lifts the creature on the cell. A cursed scroll instead drops a boulder on the reader, not on
// the target, and a blessed one also lifts the living creatures seen from that cell.
void Magic::handleLevitationScroll(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& reader,
                                   const std::shared_ptr<Scroll>& scroll, int x, int y) {
    const auto target = landOnCreature(area, reader, scroll, x, y);
    if (!target) {
        return;
    }
    if (scroll->isCursed()) {
        Boulder::dropBoulder(area, reader->getX(), reader->getY());
        return;
    }
    if (scroll->isBlessed()) {
        // Used up by this reading: the inner calls act as plain ones and recurse no further.
        scroll->setBlessed(false);
        magic::forEachLivingCreatureSeenFrom(
            *area, x, y, target, [&](const std::shared_ptr<Creature>& other) {
                // Each inner call keeps the same reader, unlike the cursed dislocation, and runs
                // all of the checks for its own creature. The original target is handled after the
                // loop by the code below, with the scroll no longer blessed.
                handleLevitationScroll(area, reader, scroll, other->getX(), other->getY());
            });
    }
    if (addStatus(target, reader, *scroll, Effects::LEVITATED)) {
        if (heroWatches(*area, target)) {
            say(text(target->getTheName(true)) + " starts to levitate.");
        }
    } else {
        printScrollHasNoEffect(reader, target, scroll);
    }
}

void Magic::handlePolymorphScroll(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& reader,
                                  const std::shared_ptr<Scroll>& scroll, int x, int y) {
    const auto target = landOnCreature(area, reader, scroll, x, y);
    if (!target) {
        return;
    }
    if (scroll->isCursed()) {
        // The reverse of the invisibility scroll's order: polymorph first, then blindness. A
        // reader immune to both escapes with the no-effect line, and no boulder falls.
        if (!reader->isImmuneToPolymorph()) {
            addStatus(reader, reader, *scroll, Effects::POLYMORPHED);
        } else if (!reader->isImmuneToBlind()) {
            addStatus(reader, reader, *scroll, Effects::BLINDED);
        } else {
            printScrollHasNoEffect(reader, scroll);
        }
        return;
    }
    // Comes before the immunity test, so a target immune to polymorph can still receive the light.
    if (scroll->isBlessed()) {
        addMagic(target, reader, *scroll, Effects::ILLUMINATION);
    }
    // Immunity is tested first, so addStatus is not called on an immune target. A refusal by
    // addStatus ends in the same line.
    if (target->isImmuneToPolymorph() ||
        !addStatus(target, reader, *scroll, Effects::POLYMORPHED)) {
        printScrollHasNoEffect(reader, target, scroll);
        return;
    }
    if (heroWatches(*area, target)) {
        say(text(target->getTheName(true)) + " is polymorphed.");
    }
    // Only when he polymorphs the hero. His friend is placed at a random location, and not if a
    // creature of that name is already in the area, so repeated readings do not bring a second one
    // while the first is there.
    if (reader->getName() == std::optional<std::string>(TRICKSTER) && isHero(target)) {
        const auto cell = area->getRandomLocation();
        if (cell && !area->containsNamedCreature(TRICKSTER_FRIEND)) {
            if (const auto friendOfHis = Creature::createNamedCreature(TRICKSTER_FRIEND)) {
                area->addCreature(friendOfHis, cell->x, cell->y);
            }
        }
    }
}

// Needs a cell that is free of living creatures and passable; the two refusals print different
// lines, one naming the creature and one the place.
void Magic::handleSummoningScroll(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& reader,
                                  const std::shared_ptr<Scroll>& scroll, int x, int y) {
    if (!area || !reader || !scroll) {
        return;
    }
    showScrollEffect(scroll, x, y);
    if (const auto target = area->getCreature(x, y)) {
        printScrollHasNoEffect(reader, target, scroll);
        return;
    }
    if (!area->isPassable(x, y)) {
        printScrollHasNoEffect(area, reader, scroll, x, y);
        return;
    }
    const bool blessed = scroll->isBlessed();
    // A scroll of mastery 3 summons with power 3, a blessed one with 5. The success grade is fixed
    // at critical, as no dice are rolled here.
    handleSummonDaemon(area, reader, blessed ? BLESSED_POWER : scroll->getMastery(),
                       Dice::CRITICAL_SUCCESS, x, y, false, blessed);
}

// Works in stages: clear the cell of its occupant, let a blessing or curse change what lies there,
// then move the reader. Each stage relies on the one before it, and two of them can end the
// reading early.
void Magic::handleTeleportScroll(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& reader,
                                 const std::shared_ptr<Scroll>& scroll, int x, int y) {
    if (!area || !reader || !scroll) {
        return;
    }
    showScrollEffect(scroll, x, y);
    const auto occupant = area->getCreature(x, y);
    // The same scroll is used to push the occupant away, so its state carries over: a blessed one
    // leaves the occupant's gold on the cell the reader is about to enter, and a cursed one loses
    // its curse in the process.
    if (occupant && occupant != reader) {
        handleDislocationScroll(area, reader, scroll, x, y);
    }
    // Looked up again, because the dislocation can fail to find a location, and a cursed one moves
    // the creatures around the occupant.
    const auto stillThere = area->getCreature(x, y);
    if (stillThere && stillThere != reader) {
        // One living creature per cell: the reader stays where it is.
        return;
    }
    if (scroll->isBlessed()) {
        const auto tile = area->getTile(x, y);
        // A cast of a null tile gives null, so inside this block the tile is known to exist. Other
        // kinds of tile stay in place even for a blessed scroll.
        if (std::dynamic_pointer_cast<Trap>(tile) || std::dynamic_pointer_cast<Trigger>(tile)) {
            // Read before the removal. A hidden trap vanishes as well, but the hero is not told of
            // it.
            const bool seen = !tile->isHidden();
            area->removeTile(tile);
            if (isHero(reader) && seen) {
                say(text(tile->getTheName(true)) + " vanishes before you teleport on it.");
            }
        }
    }
    if (scroll->isCursed()) {
        if (area->getTile(x, y)) {
            // Cleared first, since a cursed dislocation would move the creatures around the reader
            // instead of the reader. The return is needed because the reader has then already been
            // placed elsewhere.
            scroll->setCursed(false);
            handleDislocationScroll(area, reader, scroll, reader->getX(), reader->getY());
            return;
        }
        // With no tile on the cell, the curse puts a visible trap there. The teleport still goes
        // ahead, so the tile entry at the end meets this trap.
        auto trap = std::make_shared<Trap>();
        trap->setHidden(false);
        area->addTile(trap, x, y, true);
        if (isHero(reader)) {
            say(text(trap->getPrefixedName(true)) + " appears before you teleport on it.");
        }
    }
    if (isHero(reader)) {
        say(std::string("You teleport to a new location."));
        clearCursor();
    }
    // The last step for the blessed, plain and trapped cases alike: the reader stands on the cell
    // before its entry is handled.
    reader->setLocation(x, y);
    Actions::handleTileEntry(area, reader, x, y);
}

} // namespace quarn
