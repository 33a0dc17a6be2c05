// Using the cell next to a creature (map features, talking, loot, digging), resting, searching
// and looking at a cell.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Boulder.h"
#include "dungeons/Browsable.h"
#include "dungeons/FeatureContext.h"
#include "dungeons/Lootable.h"
#include "dungeons/Snareable.h"
#include "dungeons/Tile.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"
#include "dungeons/Triggerable.h"
#include "dungeons/Usable.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Combat.h"
#include "logic/Dice.h"
#include "logic/Hunger.h"
#include "logic/Magic.h"
#include "util/Random.h"

#include <algorithm>

namespace quarn {

using actions::isHero;
using actions::say;
using actions::tell;
using actions::tellOutcome;
using actions::text;

namespace {

// Awarded once per find in search(), and only for a deliberate search; a free one gives no
// experience. A hidden creature earns it only when it is no friend of the searcher and one side is
// hostile to the other.
constexpr int SEARCH_EXPERIENCE = 10;
// Base difficulty of the strength check for breaking boulders and walls. digWall adds 0 to 3 to it
// depending on the digger's strength, digBoulder uses it as it is.
constexpr int DIG_DIFFICULTY = 12;
constexpr int CURSE_DURATION = 180;

// Refusal for the hero, line and sound together. Other creatures fail silently, so callers need no
// hero test of their own.
void cantUse(const std::shared_ptr<Creature>& creature, const std::string& line) {
    if (isHero(creature)) {
        say(line);
        SoundDefines::playCantUseSound();
    }
}

// A tile already taken off (a wire that both vanishes and crushes) bursts only once.
void removeWithBurst(const std::shared_ptr<Area>& area, const std::shared_ptr<Tile>& tile) {
    if (area->removeTile(tile)) {
        actions::explode(tile, tile->getX(), tile->getY());
    }
}

// Returns the main hand weapon if it can dig, otherwise null. An empty hand or an item that is not
// a weapon makes the cast yield null, so callers have a single null check for all these cases.
std::shared_ptr<Weapon> digger(const Creature& creature) {
    auto weapon = std::dynamic_pointer_cast<Weapon>(creature.getMainHandItem());
    return weapon && weapon->isDigger() ? weapon : nullptr;
}

// A polymorphed hero can only eat the corpse on the cell.
bool eatCorpse(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature, int tx,
               int ty) {
    if (!isHero(creature)) {
        return false;
    }
    const auto corpse = area->getDeadCreature(tx, ty);
    if (!corpse) {
        cantUse(creature, "You can't use your surroundings while polymorphed.");
        return false;
    }
    // The corpse leaves the area before its name is used in the message below; the local shared
    // pointer keeps the object alive until then.
    area->removeCreature(corpse);
    area->addTile(std::make_shared<Blood>(), tx, ty);
    // The view may be absent, so each effect in this file that goes through it is guarded and the
    // rules run the same without it.
    if (const auto& view = Singletons::gameAnimation) {
        view->showBloodSpatter(tx, ty);
        view->showCombatText("$2Nom", tx, ty, 1000);
    }
    say("You eat " + text(corpse->getTheName(false)) + ".");
    // Hunger and thirst are both set outright to the satiated level, whatever they were before, so
    // one corpse is enough.
    creature->setHungerLevel(Hunger::SATIATED);
    creature->setThirstLevel(Hunger::SATIATED);
    SoundDefines::playMoveSound(creature);
    SoundDefines::playGulpSound(creature);
    // This one corpse lays the whole range from FIRST_CURSE to LAST_CURSE on the eater, both ends
    // included. The first curse gets 1 as its third argument and the others 0. The comparison is
    // with an optional, so a corpse without a name never matches.
    if (corpse->getUnmodifiedName() == std::optional<std::string>("Ken'nih")) {
        for (int curse = Effects::FIRST_CURSE; curse <= Effects::LAST_CURSE; ++curse) {
            creature->getEffects()->addCurseEffect(
                curse, CURSE_DURATION, curse == Effects::FIRST_CURSE ? 1 : 0, std::nullopt);
        }
    }
    return true;
}

// Dialogue opens only between the hero and a creature that has something to say and is neither
// enemy nor hostile. In all other cases the user is told of the lack of interest. The result is
// false either way, even when a dialogue was opened.
bool talkTo(const std::shared_ptr<Creature>& user, const std::shared_ptr<Creature>& other) {
    if (isHero(user) && other->getDialogue() && !other->isEnemy(user) &&
        !other->isHostileTowards(user)) {
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showDialogue(other);
        }
        // Dropping the target happens even without a view, so a creature that was spoken to stops
        // pursuing whatever it had picked.
        other->setTarget(nullptr);
    } else {
        tell(user, text(other->getTheName(true)) + " is not interested in what you have to say.");
    }
    return false;
}

// The cursed flag is written only when the result is true; on false it keeps the caller's value,
// which is why useTile initialises it first.
bool wearsSevenKeys(const Creature& creature, bool& cursed) {
    const auto amulet =
        std::dynamic_pointer_cast<Amulet>(creature.getEquippedItem(Equipment::AMULET));
    if (!amulet || amulet->getEffect() != Amulets::SEVEN_KEYS) {
        return false;
    }
    cursed = amulet->isCursed();
    return true;
}

// Takes at most one item per call, so a tile with three items needs three uses. The count is read
// again afterwards, and a tile that is now empty, or was empty from the start, is removed if it
// asks for that.
void lootOne(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& user,
             const std::shared_ptr<Tile>& tile, Lootable& loot) {
    if (loot.getLootableItemCount() > 0) {
        if (auto item = loot.getLootableItem()) {
            // Identification comes before the item is stored, so the sound and the "no room" line
            // already deal with the identified item.
            if (isHero(user) && user->isInsightful()) {
                Magic::identifyItem(user, item);
            }
            const auto& pack = user->getItemArray();
            if (pack && pack->addItem(item)) {
                if (isHero(user)) {
                    SoundDefines::playLootItemSound(item);
                }
            } else {
                if (isHero(user)) {
                    say("You don't have room for " + text(item->getPrefixedName(false)) + ".");
                    SoundDefines::playLootItemSound(item);
                }
                // Without a pack, or with a full one, the item has already been taken from the
                // tile, so it must be put down at the user's own cell or it would be lost.
                Actions::checkWaterAndAddItem(area, item, user->getX(), user->getY(), user);
            }
        }
    }
    if (loot.getLootableItemCount() <= 0 && loot.removeTileAfterLooting()) {
        removeWithBurst(area, tile);
    }
}

// Runs in a fixed order: removal, the check for an earlier firing, boulder, alarm, remaining
// trigger actions, and last the triggered mark. A tile that has already fired can still be removed
// by a use, but gives no experience and sets nothing off again.
void fireOnUse(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& user,
               const std::shared_ptr<Tile>& tile, Triggerable& trigger, int tx, int ty) {
    const int action = trigger.getTriggerAction();
    // The action value is a set of bits, so one trigger can combine removal, crushing and alarm.
    // Removal does not end the method: the caller's shared pointer keeps the tile usable for the
    // steps below.
    if ((action & Triggerable::REMOVE_ON_USE) != 0) {
        if (tile->isTriggerable() && !tile->isTriggered()) {
            user->gainExperience(tile->getDisarmExperience());
        }
        removeWithBurst(area, tile);
    }
    if (tile->isTriggerable() && tile->isTriggered()) {
        return;
    }
    if ((action & Triggerable::CRUSH_ON_USE) != 0) {
        Boulder::dropBoulder(area, tx, ty);
    }
    if ((action & Triggerable::ALARM_ON_USE) != 0) {
        Actions::handleAlarmTrigger(area, user);
    }
    Actions::handleTriggerActions(area, user, tile);
    tile->setTriggered(true);
}

// One agility check decides between critical failure, failure and success. Success then goes to
// the first thing that fits: browse, loot or fire the tile, unlock it, open or close it, or disarm
// it.
bool useTile(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& user,
             const std::shared_ptr<Tile>& tile, Usable& usable, int dx, int dy) {
    const int tx = tile->getX();
    const int ty = tile->getY();
    const int difficulty = usable.getUseDifficulty(user);
    int result = Dice::agilityCheck(*user, difficulty);
    bool cursed = false;
    // The amulet replaces the roll made above, but only on a locked tile whose difficulty is not
    // IMPOSSIBLE, so it cannot get past locks that nobody can open. A cursed amulet turns the same
    // use into a critical failure.
    if (difficulty != Dice::IMPOSSIBLE && tile->isLockable() && tile->isLocked() &&
        wearsSevenKeys(*user, cursed)) {
        result = cursed ? Dice::CRITICAL_FAILURE : Dice::CRITICAL_SUCCESS;
    }
    if (Dice::isCriticalFailure(result)) {
        tellOutcome(user, [&] { return usable.onUseCriticalFailure(); });
        // Botching a snare or trigger makes the user blunder onto it: the step goes in the
        // direction of the use and its result is returned. The use damage below is for the other
        // tiles.
        if (dynamic_cast<Snareable*>(tile.get()) || dynamic_cast<Trigger*>(tile.get())) {
            return Actions::move(area, user, dx, dy, 0);
        }
        actions::harm(area, user, usable.getUseDamage());
        actions::recordCauseOfDeath(user, usable.onUseCauseOfDeath());
        return true;
    }
    if (!Dice::isSuccess(result)) {
        tellOutcome(user, [&] { return usable.onUseFailure(); });
        return true;
    }
    tellOutcome(user, [&] { return usable.onUseSuccess(); });
    auto* box = dynamic_cast<Browsable*>(tile.get());
    auto* loot = dynamic_cast<Lootable*>(tile.get());
    auto* trigger = dynamic_cast<Triggerable*>(tile.get());
    // Contents can be reached only when the tile is neither locked nor trapped, with an exception
    // for trap masters. A locked or trapped container falls through to the unlocking and disarming
    // below, and its contents need a further use.
    if ((box || loot || trigger) && !tile->isLocked() &&
        (!tile->isTrapped() || Actions::trapMasterCanLoot(user, tile))) {
        // The hero gets the loot view and picks there, so nothing is taken here and the result is
        // false. Other creatures skip this and take an item directly through lootOne.
        if (box && isHero(user)) {
            if (Singletons::gameAnimation) {
                Singletons::gameAnimation->showLootAnimation(tx, ty);
            }
            return false;
        }
        if (loot) {
            lootOne(area, user, tile, *loot);
        }
        if (trigger) {
            fireOnUse(area, user, tile, *trigger, tx, ty);
        }
        return true;
    }
    if (tile->isClosable() || tile->isLocked()) {
        // Unlocking and opening are separate uses. A locked door first loses its lock and gives
        // experience while its closed state stays as it was; the next success flips that state.
        if (tile->isLockable() && tile->isLocked()) {
            tile->setLocked(false);
            user->gainExperience(tile->getUnlockExperience());
        } else {
            tile->setClosed(!tile->isClosed());
        }
    } else if (tile->isTrapable() && tile->isTrapped()) {
        // Experience for disarming depends on canBeFound, the same test search() applies before it
        // rolls for a hidden tile. The trap is removed in either case.
        if (Actions::canBeFound(user, tile)) {
            user->gainExperience(tile->getDisarmExperience());
        }
        removeWithBurst(area, tile);
    }
    return true;
}

// Returns true in all cases, also when the digger lacks a tool, strength or energy. Those refusals
// come before the energy is spent and before the weapon is worn.
bool digBoulder(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& user,
                const std::shared_ptr<Tile>& boulder) {
    const auto weapon = digger(*user);
    if (!weapon) {
        cantUse(user, "You can't seem to figure out a way to use " +
                          text(boulder->getTheName(false)) + ".");
        return true;
    }
    if (user->getStrengthModifier() < 0 || user->getEnergy() <= 0) {
        // Exhaustion wins when both reasons apply: the strength line is chosen only while energy
        // is left.
        tell(user,
             user->getEnergy() > 0
                 ? "You are not strong enough to break " + text(boulder->getTheName(false)) + "."
                 : "You are too tired to dig " + text(boulder->getTheName(false)) + " right now.");
        return true;
    }
    user->adjustEnergy(-1);
    if (Dice::isSuccess(Dice::strengthCheck(*user, DIG_DIFFICULTY))) {
        tell(user, "You dig " + text(boulder->getPrefixedName(false)) + " until it breaks apart.");
        removeWithBurst(area, boulder);
        // A successful dig wears the weapon twice, here and once more after the branch; a failed
        // one wears it once. digWall does the same.
        Combat::handleDamageToWeapon(user, weapon, false);
        SoundDefines::playMoveBoulderSound();
    } else {
        tell(user, "You dig " + text(boulder->getPrefixedName(false)) +
                       " for a while but it stays intact.");
    }
    Combat::handleDamageToWeapon(user, weapon, false);
    SoundDefines::playDigWallSound(user);
    return true;
}

bool digWall(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& user, int tx,
             int ty) {
    // The outermost ring of cells counts as granite, so digging cannot open the edge of the level.
    // With a total width of 50, x must lie from 1 to 48.
    const bool inside =
        tx >= 1 && ty >= 1 && tx <= area->getTotalWidth() - 2 && ty <= area->getTotalHeight() - 2;
    if (!area->isWall(tx, ty)) {
        return false;
    }
    if (!inside || area->isGranite(tx, ty)) {
        tell(user, "You admire the unbreakable granite wall.");
        // For the hero this returns true, for other creatures false, unlike the refusals below,
        // which return true for both.
        return isHero(user);
    }
    const auto weapon = digger(*user);
    if (!weapon) {
        tell(user, "You admire the almost unbreakable wall.");
        return true;
    }
    // Half the strength modifier, capped at 3, raises the difficulty: a modifier of 5 gives 2 and
    // a check against 14, while 9 is capped to 3 and gives 15. Division rounds toward zero, so -1
    // still passes as 0 and -2 is the first value refused.
    const int k = std::min(user->getStrengthModifier() / 2, 3);
    if (k < 0 || user->getEnergy() <= 0) {
        tell(user, user->getEnergy() > 0 ? "You are not strong enough to break the wall."
                                         : "You are too tired to dig the wall right now.");
        return true;
    }
    user->adjustEnergy(-1);
    if (Dice::isSuccess(Dice::strengthCheck(*user, DIG_DIFFICULTY + k))) {
        if (Singletons::gameAnimation) {
            // The wall image has to be read before setFloor changes the cell. The offset depends
            // on whether the coordinates are odd: at x 3, y 5 both apply and add 192, at x 2, y 5
            // only 128.
            const int image =
                area->getWallTile(tx, ty) + (tx % 2 != 0 ? 64 : 0) + (ty % 2 != 0 ? 128 : 0);
            Singletons::gameAnimation->showTileExplosion(tx, ty, image);
        }
        // Walls, overlay and shadows are built again after the cell has become floor, so that they
        // match the new opening. The boulder is dropped after that, onto a cell that is already
        // floor.
        area->setFloor(tx, ty, true);
        area->createWalls();
        area->createOverlay();
        area->createShadows();
        Boulder::dropBoulder(area, tx, ty);
        tell(user, "You dig a wall until it breaks into a boulder.");
        Combat::handleDamageToWeapon(user, weapon, false);
    } else {
        tell(user, "You dig a wall for a while but it stays intact.");
    }
    Combat::handleDamageToWeapon(user, weapon, false);
    SoundDefines::playDigWallSound(user);
    return true;
}

} // namespace

// Lets a trap master treat a trapped tile as if it were not trapped. Bear traps need the plain
// skill, magic traps the arcane one as well, and other kinds are refused. A null tile or one that
// is not a trap gives false.
bool Actions::trapMasterCanLoot(const std::shared_ptr<Creature>& creature,
                                const std::shared_ptr<Tile>& tile) {
    const auto* trap = dynamic_cast<const Trap*>(tile.get());
    if (!trap || !FeatureContext::isTrapMaster(creature)) {
        return false;
    }
    return trap->getSubType() == Trap::BEAR_TRAP ||
           (trap->getSubType() == Trap::MAGIC_TRAP && FeatureContext::isArcaneTrapMaster(creature));
}

bool Actions::use(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                  int dx, int dy) {
    if (!area || !creature || (dx == 0 && dy == 0)) {
        return false;
    }
    // Confusion is tested before polymorph, so a confused creature stumbles in the chosen
    // direction whatever its shape.
    if (creature->isConfused()) {
        return move(area, creature, dx, dy, 0);
    }
    const int tx = creature->getX() + dx;
    const int ty = creature->getY() + dy;
    if (creature->isPolymorphed()) {
        return eatCorpse(area, creature, tx, ty);
    }
    const auto tile = area->getTile(tx, ty);
    auto* usable = dynamic_cast<Usable*>(tile.get());
    // A visible, unbroken snare, container or trigger takes precedence over a creature or items on
    // the same cell. For other tiles, such as a plain door, whoever stands there is spoken to
    // first and items come next.
    const bool tileFirst =
        tile && tile->isVisible() && usable && !tile->isBroken() &&
        (dynamic_cast<Snareable*>(tile.get()) || dynamic_cast<Lootable*>(tile.get()) ||
         dynamic_cast<Triggerable*>(tile.get()));
    if (!tileFirst) {
        const auto other = area->getCreature(tx, ty);
        // An invisible creature is passed over without a word, so the use carries on with the
        // items or the tile and does not give it away.
        if (other && !other->isInvisible()) {
            return talkTo(creature, other);
        }
        if (area->getItemCountAt(tx, ty) > 0) {
            if (isHero(creature) && Singletons::gameAnimation) {
                Singletons::gameAnimation->showLootAnimation(tx, ty);
            }
            return false;
        }
    }
    // A hidden tile without an image is handled as if there were no tile, so using it does not
    // betray it. digWall returns false if the cell is not a wall.
    if (!tile || (tile->isHidden() && tile->getImageIndex() == -1)) {
        return digWall(area, creature, tx, ty);
    }
    if (usable) {
        return useTile(area, creature, tile, *usable, dx, dy);
    }
    if (dynamic_cast<Boulder*>(tile.get())) {
        return digBoulder(area, creature, tile);
    }
    return false;
}

// Handles one thing per call, in order: a slowed weapon, a snare on the cell, missing energy,
// missing health. Health is therefore regained only at full energy and outside a snare.
bool Actions::rest(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                   bool announce) {
    if (!area || !creature) {
        return false;
    }
    const bool hero = isHero(creature);
    // Rearming takes up the whole rest: the method returns here without regaining anything and
    // without handleFreeActions.
    if (auto weapon = std::dynamic_pointer_cast<Weapon>(creature->getMainHandItem());
        weapon && weapon->isSlowed()) {
        if (hero) {
            say("You rearm " + text(weapon->getPrefixedName(false)) + ".");
            SoundDefines::playRearmWeaponSound();
        } else if (announce && actions::nearHero(creature->getX(), creature->getY(), 6)) {
            say(text(creature->getName()) + " rearms " + text(weapon->getPrefixedName(false)) +
                ".");
        }
        weapon->setSlowed(false);
        creature->processCreatureEvent(
            CreatureEvent(CreatureEvent::EQUIPMENT_CHANGED, creature.get(), 0));
        return true;
    }
    const auto tile = area->getTile(creature->getX(), creature->getY());
    // A snare is asked for its line only when the hero rests in it (see tellOutcome).
    const auto restSuccess = [&](const auto& line) {
        if (hero) {
            SoundDefines::playRestSuccessSound();
            say(line());
        }
    };
    const auto restFailure = [&](const auto& line) {
        if (hero) {
            SoundDefines::playRestFailureSound();
            say(line());
        }
    };
    // Wraps a fixed line in a callable, so that the two lambdas above accept it in the same form
    // as a line asked from a snare.
    const auto plain = [](const char* line) {
        return [line] { return std::optional<std::string>(line); };
    };
    const bool tired = creature->getEnergy() < creature->getMaxEnergy();
    if (auto* snare = dynamic_cast<Snareable*>(tile.get())) {
        const bool water = snare->requiresSwimCheck();
        // Water puts the fire out before the roll, so this works however the rest turns out.
        if (water && creature->isAffectedBy(Effects::ON_FIRE)) {
            creature->removeStatusEffect(Effects::ON_FIRE);
            tell(creature, Effects::getRemoveString(*creature, Effects::ON_FIRE));
        }
        const int result = Dice::energyRegenCheck(*creature, Dice::MEDIUM);
        // A trap master who can handle this tile is spared the harm, and the same roll is then
        // judged by the branches below.
        if (Dice::isCriticalFailure(result) && !trapMasterCanLoot(creature, tile)) {
            actions::harm(area, creature, snare->getSnareDamage());
            actions::recordCauseOfDeath(creature, snare->onRestCauseOfDeath());
            restFailure([&] { return snare->onRestCriticalFailure(); });
            checkSpiderWeb(area, creature, tile);
        } else if (tired && (!water || Dice::isSuccess(result))) {
            creature->adjustEnergy(1);
            restSuccess([&] { return snare->onRestSuccess(); });
        } else if (water && Dice::isFailure(result)) {
            restFailure(plain("You rest but don't feel any better."));
        } else {
            restFailure([&] { return snare->onRestFailure(); });
        }
    } else if (tired) {
        if (Dice::isSuccess(Dice::energyRegenCheck(*creature, Dice::NORMAL))) {
            creature->adjustEnergy(1);
            restSuccess(plain("You rest and feel a bit more energetic."));
        } else {
            restFailure(plain("You rest but don't feel any better."));
        }
    } else {
        // IMPOSSIBLE doubles as the mark for "no check made". Full health and a check that cannot
        // succeed both end in the idle line below, while a real failure has already printed its
        // own.
        int result = Dice::IMPOSSIBLE;
        if (creature->getHealth() < creature->getMaxHealth()) {
            result = Dice::healthRegenCheck(*creature);
            if (Dice::isSuccess(result)) {
                creature->adjustHealth(1);
                restSuccess(plain("You rest and feel a bit more healthy."));
            } else if (result != Dice::IMPOSSIBLE) {
                restFailure(plain("You rest but don't feel any better."));
            }
        }
        if (result == Dice::IMPOSSIBLE && hero) {
            SoundDefines::playSniffSnortSound();
            // The cast cuts off the fraction, so 0.5 gives index 3. REST_STRINGS must hold at
            // least seven entries, and the index stays within 0 to 6 as long as uniform() is below
            // 1.
            say(std::string(REST_STRINGS[static_cast<int>(Random::uniform() * 7)]));
        }
    }
    handleFreeActions(area, creature);
    return true;
}

// Stops at the first find and returns true, so two hidden things in reach take two searches. A
// free search makes no search sound, gives no experience, does not count towards the statistic and
// says nothing when it finds nothing.
bool Actions::search(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                     bool free) {
    if (!area || !creature) {
        return false;
    }
    if (!free) {
        SoundDefines::playSearchSound(creature);
        revealHiddenCreature(creature);
    }
    // A negative radius is raised to 0, which leaves the searcher's own cell. Without this the
    // square would have its corners swapped.
    const int r = std::max(creature->getSearchRadius(), 0);
    const int cx = creature->getX();
    const int cy = creature->getY();
    // A search follows every step of a hero with Keen Eye: the square is looked at in one walk
    // over the level's lists rather than one per cell.
    const auto square = area->getSquareContents(cx - r, cy - r, cx + r, cy + r);
    // The iterator moves in step with x and y, so getSquareContents must deliver one entry per
    // cell, row by row, including cells beyond the level's edge. A radius of 2 needs exactly 25
    // entries.
    auto cell = square.begin();
    for (int y = cy - r; y <= cy + r; ++y) {
        for (int x = cx - r; x <= cx + r; ++x, ++cell) {
            const auto& other = cell->creature;
            // The dice come last in both conditions, so a roll is made only where something hidden
            // could be found. A creature on a cell is tried before the tile there.
            if (other && other != creature && other->isHidden() &&
                Dice::isSuccess(Dice::searchCheck(*creature, Dice::HARD))) {
                other->setHidden(false);
                other->redrawImage();
                tell(creature, "You notice something skulking in the shadows.");
                if (isHero(other)) {
                    say(text(creature->getName()) + " notices you skulking in the shadows.");
                }
                if (!free && !creature->isFriend(other) &&
                    (other->isHostileTowards(creature) || other->isEnemy(creature))) {
                    creature->gainExperience(SEARCH_EXPERIENCE);
                }
                SoundDefines::playIdentifySound(creature);
                return true;
            }
            const auto& tile = cell->tile;
            if (tile && tile->isHidden() && canBeFound(creature, tile) &&
                Dice::isSuccess(Dice::searchCheck(*creature, Dice::HARD))) {
                tile->setHidden(false);
                const std::string found = text(tile->getPrefixedName(false));
                if (free) {
                    tell(creature, "You notice something and find " + found + " nearby.");
                } else {
                    tell(creature, "You search your surroundings and find " + found + ".");
                    const auto* trap = dynamic_cast<const Trap*>(tile.get());
                    if (isHero(creature) && trap && trap->getSubType() == Trap::MAGIC_TRAP) {
                        Singletons::player->incStatistic(Statistics::TRAPS_FOUND);
                    }
                    creature->gainExperience(SEARCH_EXPERIENCE);
                }
                SoundDefines::playIdentifySound(creature);
                return true;
            }
        }
    }
    if (!free) {
        tell(creature, "You search your surroundings.");
    }
    return false;
}

// Describes the first of these that applies: darkness, the hero, another creature or corpse,
// whatever the area reports for the cell, and finally floor or wall. Nothing is said without an
// area or a hero.
void Actions::lookAt(const std::shared_ptr<Area>& area, int x, int y) {
    const auto& hero = Singletons::player;
    if (!area || !hero) {
        return;
    }
    const bool dark = area->getShadowTile(x, y) == Area::SHADOW_TILE;
    // For a cell out of sight the line comes from its tile or wall alone; creatures there are not
    // mentioned.
    if (!actions::heroSees(*area, x, y)) {
        if (dark) {
            say(std::string("You see darkness."));
        } else if (auto tile = area->getTile(x, y)) {
            say(tile->onLook());
        } else {
            say(std::string(area->isWall(x, y) ? "You see a wall." : "You see an obstacle."));
        }
        return;
    }
    if (dark) {
        say(std::string("You see darkness."));
        return;
    }
    auto creature = area->getCreature(x, y);
    // A corpse is looked up only when no living creature is on the cell.
    if (!creature) {
        creature = area->getDeadCreature(x, y);
    }
    if (creature && !creature->isInvisible()) {
        if (isHero(creature)) {
            if (creature->isPolymorphed()) {
                say(std::string("You see yourself."));
            } else {
                say(std::string(creature->isFemale() ? "You see a woman looking at herself."
                                                     : "You see a man looking at himself."));
            }
            return;
        }
        std::string line = "You see " + text(creature->getPrefixedName(false)) + ". ";
        if (!creature->isDead()) {
            const int h = creature->getHealth();
            const int m = creature->getMaxHealth();
            const std::string who = text(creature->getTheName(true));
            bool badly = true;
            // Whole number division sets the limits. With a maximum of 30 they are 7, 15 and 22:
            // health 6 is almost dead, 7 to 14 badly hurt, 15 to 21 injured, and from 22 on
            // nothing is added.
            if (h < m / 4) {
                line += who + " looks almost dead.";
            } else if (h < 2 * m / 4) {
                line += who + " looks badly hurt.";
            } else {
                badly = false;
                if (h < 3 * m / 4) {
                    line += who + " looks injured.";
                }
            }
            // Looking has a lasting effect here: seeing the player's dog below half health unlocks
            // the heirloom. The check for an existing one avoids setting it again on later looks.
            if (badly && Creature::isPlayerDog(creature) && Singletons::keyConfig &&
                !Singletons::keyConfig->getHeirloom(RewardDefines::FAMILIARIPATHY)) {
                Singletons::keyConfig->setHeirloom(RewardDefines::FAMILIARIPATHY, true);
            }
        }
        say(line);
        return;
    }
    // Reached for an empty cell and also for one with an invisible creature, so the answer does
    // not reveal that anyone is there.
    if (auto line = area->onLook(x, y)) {
        say(line);
        return;
    }
    say(std::string(area->isFloor(x, y) ? "You see a floor." : "You see a wall."));
}

} // namespace quarn
