// Snares and breaking free, what a cell does to the creature that enters it, spider webs,
// lashers, landing, free searches, jumps and the heroic charge.

#include "animations/GameAnimation.h"
#include "animations/MoveAnimation.h"
#include "creatures/Beast.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Monster.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Boulder.h"
#include "dungeons/FeatureContext.h"
#include "dungeons/Snareable.h"
#include "dungeons/Spawnable.h"
#include "dungeons/Tile.h"
#include "dungeons/Trap.h"
#include "dungeons/Triggerable.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/Weapon.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Combat.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "util/Random.h"

#include <cstdlib>

namespace quarn {

using actions::isHero;
using actions::say;
using actions::tell;
using actions::tellOutcome;
using actions::text;

namespace {

// Null when no move animation is set or it is of another type. The callers then skip the animation
// and the rules still run.
std::shared_ptr<MoveAnimation> moveAnimation() {
    return std::dynamic_pointer_cast<MoveAnimation>(Singletons::getMoveAnimation());
}

void setMove(const std::shared_ptr<Creature>& mover, int x0, int y0, int x1, int y1) {
    if (auto anim = moveAnimation()) {
        anim->setData(mover, nullptr, x0, y0, x1, y1);
    }
}

// A line about another creature, written when the caller announces it.
void announceOther(const std::shared_ptr<Creature>& creature, bool announce,
                   const std::string& line) {
    if (announce && !isHero(creature)) {
        say(line);
    }
}

} // namespace

// True means the creature is still held and cannot leave; false means it may go. A tile that
// cannot snare also gives false. Fatigue, failure and critical failure all return true.
bool Actions::breaksFreeFromSnare(const std::shared_ptr<Area>& area,
                                  const std::shared_ptr<Creature>& creature,
                                  const std::shared_ptr<Tile>& snare) {
    auto* trap = dynamic_cast<Snareable*>(snare.get());
    if (!area || !creature || !trap) {
        return false;
    }
    int difficulty = trap->getSnareDifficulty(creature);
    // With no energy left the attempt fails without a roll, unless the snare lets go
    // automatically.
    if (creature->getEnergy() <= 0 && difficulty != Dice::AUTOMATIC) {
        tellOutcome(creature, [&] { return trap->onMoveOutFatigue(); });
        return true;
    }
    // A real attempt costs one energy. The weight modifier counts only for climbing and swimming:
    // at a modifier of 2 the difficulty rises by 2. An automatic release is neither charged nor
    // made harder.
    if (difficulty > Dice::AUTOMATIC) {
        if (trap->requiresClimbCheck() || trap->requiresSwimCheck()) {
            difficulty += creature->getWeightModifier();
        }
        creature->adjustEnergy(-1);
    }
    const bool cue = difficulty != Dice::AUTOMATIC;
    const int result = Dice::snareCheck(*creature, difficulty);
    // This case comes first because it does more than a plain failure: the snare hurts the
    // creature, and a web may call down a spider.
    if (Dice::isCriticalFailure(result)) {
        actions::harm(area, creature, trap->getSnareDamage());
        tellOutcome(creature, [&] { return trap->onMoveOutCriticalFailure(); });
        actions::recordCauseOfDeath(creature, trap->onMoveOutCauseOfDeath());
        checkSpiderWeb(area, creature, snare);
        if (cue) {
            SoundDefines::playPushSound(creature);
        }
        return true;
    }
    tellOutcome(creature, [&] {
        return Dice::isFailure(result) ? trap->onMoveOutFailure() : trap->onMoveOutSuccess();
    });
    if (cue) {
        SoundDefines::playPushSound(creature);
    }
    return Dice::isFailure(result);
}

// Called with whatever snare was just failed critically; anything but a spider web is ignored.
void Actions::checkSpiderWeb(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Creature>& creature,
                             const std::shared_ptr<Tile>& snare) {
    auto* web = dynamic_cast<Trap*>(snare.get());
    if (!area || !creature || !web || web->getSubType() != Trap::SPIDER_WEB) {
        return;
    }
    // A neighbouring cell is preferred, then one anywhere on the level. If neither is found, no
    // spider comes.
    auto cell = area->getRandomAdjacentLocation(creature->getX(), creature->getY());
    if (!cell) {
        cell = area->getRandomLocation();
    }
    if (!cell) {
        return;
    }
    const int roll = Dice::roll("2D6");
    SoundDefines::playSpawnSpiderSound();
    std::shared_ptr<Creature> spider;
    // The lowest 2D6 roll is 2. With a modifier of 0 only a double one brings Mamalob, a chance of
    // 1 in 36; with a modifier of 1 a roll of 3 does too, making it 3 in 36.
    if (roll - creature->getCriticalFailureModifier() <= 2) {
        spider = std::make_shared<Monster>("Mamalob");
    } else {
        spider = std::make_shared<Beast>("Spider");
    }
    creature->addEnemy(spider);
    area->addCreature(spider, cell->x, cell->y);
    tell(creature, text(spider->getPrefixedName(true)) + " descends down from the ceiling.");
}

// The tile is tested in turn as a snare, a trigger and a spawner, and it may be more than one of
// them. Walking is not the only way in: jumps, landing, teleports and being pushed aside by a
// lasher also end here.
void Actions::handleTileEntry(const std::shared_ptr<Area>& area,
                              const std::shared_ptr<Creature>& creature, int x, int y) {
    if (!area || !creature) {
        return;
    }
    // This copy of the pointer keeps the tile usable below, even after REMOVE_ON_ENTRY has taken
    // it off the level.
    const auto tile = area->getTile(x, y);
    if (!tile) {
        return;
    }
    if (actions::nearHero(x, y, SoundDefines::NOTICE_RADIUS)) {
        tile->playEntrySound(creature);
    }
    if (canSnare(tile, creature)) {
        revealHiddenCreature(creature);
        // When this is false the snare is passed without effect: it is not uncovered, does no
        // damage and puts out no fire.
        if (canBeFound(creature, tile)) {
            // A cast to a reference throws if the tile is not Snareable, so canSnare must accept
            // only tiles that are.
            auto& snare = dynamic_cast<Snareable&>(*tile);
            tile->setHidden(false);
            const bool water = snare.requiresSwimCheck();
            if (water && creature->isAffectedBy(Effects::ON_FIRE)) {
                creature->removeStatusEffect(Effects::ON_FIRE);
                tell(creature, Effects::getRemoveString(*creature, Effects::ON_FIRE));
            }
            const auto damage = snare.getSnareDamage();
            // Water does no damage on entry. Its snare damage comes into play later, when
            // breaksFreeFromSnare meets a critical failure.
            if (damage && !water) {
                actions::harm(area, creature, damage);
                if (damage->teleports()) {
                    if (auto cell = area->getRandomLocation()) {
                        creature->setLocation(cell->x, cell->y);
                        tell(creature, "You feel that you have been dislocated.");
                        // The new cell is entered like any other, so a second teleporting trap
                        // there moves the creature again. When no cell is found the creature stays
                        // where it is.
                        handleTileEntry(area, creature, cell->x, cell->y);
                    } else {
                        tell(creature, "You feel that the universe just farted.");
                    }
                }
            }
            actions::recordCauseOfDeath(creature, snare.onMoveOutCauseOfDeath());
        }
    }
    // A levitating creature sets off no trigger. It meets the trigger when it comes down, because
    // handleLevitationEnded enters the same cell again.
    if (auto* trigger = dynamic_cast<Triggerable*>(tile.get());
        trigger && !creature->isLevitated()) {
        tile->setHidden(false);
        revealHiddenCreature(creature);
        const int action = trigger->getTriggerAction();
        // The explosion is shown only when the tile was really removed.
        if ((action & Triggerable::REMOVE_ON_ENTRY) != 0 && area->removeTile(tile)) {
            actions::explode(tile, x, y);
        }
        // A triggerable tile that has already gone off does nothing more. For a tile that is not
        // triggerable the triggered mark has no weight here, so its actions run on each entry.
        if (!(tile->isTriggerable() && tile->isTriggered())) {
            if ((action & Triggerable::CRUSH_ON_ENTRY) != 0) {
                Boulder::dropBoulder(area, x, y);
            }
            if ((action & Triggerable::ALARM_ON_ENTRY) != 0) {
                handleAlarmTrigger(area, creature);
            }
            handleTriggerActions(area, creature, tile);
            tile->setTriggered(true);
        }
    }
    // Levitation is not tested here, so a spawner reacts to flying creatures as well.
    if (auto* spawner = dynamic_cast<Spawnable*>(tile.get())) {
        spawner->handleTileEntry();
    }
}

// Decides whether a hidable snare works on this creature. Masters of the matching trap kind get
// false: bear traps for the trap master, magic traps for the arcane one. Tiles that cannot be
// hidden give false for everyone.
bool Actions::canBeFound(const std::shared_ptr<Creature>& creature,
                         const std::shared_ptr<Tile>& tile) {
    if (!tile || !tile->isHidable()) {
        return false;
    }
    if (const auto* trap = dynamic_cast<const Trap*>(tile.get())) {
        if (trap->getSubType() == Trap::BEAR_TRAP && FeatureContext::isTrapMaster(creature)) {
            return false;
        }
        if (trap->getSubType() == Trap::MAGIC_TRAP &&
            FeatureContext::isArcaneTrapMaster(creature)) {
            return false;
        }
    }
    return true;
}

void Actions::handleLevitationEnded(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return;
    }
    if (auto tile = area->getTile(creature->getX(), creature->getY())) {
        tell(creature, "You land on " + text(tile->getPrefixedName(false)) + ".");
    }
    // Entering the cell again lets the traps and triggers that the creature floated over take
    // effect now.
    handleTileEntry(area, creature, creature->getX(), creature->getY());
}

// The talent and the ring count separately, so a creature with both gets two searches.
void Actions::handleFreeActions(const std::shared_ptr<Area>& area,
                                const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return;
    }
    if (creature->isTalentKnown(Talents::KEEN_EYE)) {
        search(area, creature, true);
    }
    for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
        const auto item = creature->getEquippedItem(slot);
        if (item &&
            text(item->getIdentifiedName()).find("Ring of Searching") != std::string::npos) {
            search(area, creature, true);
            // One ring is enough: a second one adds no further search.
            break;
        }
    }
}

// False means the jump was refused and cost nothing. True means energy was spent, even when the
// jump went wrong.
bool Actions::jumpAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                     int direction, bool announce) {
    if (!area || !creature) {
        return false;
    }
    int dx = 0;
    int dy = 0;
    switch (direction) {
    case NORTH:
        // y grows towards the south, so north is -1.
        dy = -1;
        break;
    case SOUTH:
        dy = 1;
        break;
    case EAST:
        dx = 1;
        break;
    case WEST:
        dx = -1;
        break;
    default:
        return false;
    }
    const int x = creature->getX();
    const int y = creature->getY();
    const int mx = x + dx;
    const int my = y + dy;
    // A jump always covers two cells: from (5, 5) to the east, the middle is (6, 5) and the
    // landing (7, 5).
    const int lx = x + 2 * dx;
    const int ly = y + 2 * dy;
    // The middle cell must be free too, because a plain failure ends there. With both cells
    // checked here, no outcome below puts the jumper on top of another creature.
    if (!area->isPassable(mx, my) || area->getCreature(mx, my) || !area->isPassable(lx, ly) ||
        area->getCreature(lx, ly)) {
        return false;
    }
    const int weight = creature->getWeightModifier();
    const int strength = creature->getStrengthModifier();
    // Weight counts only where it exceeds strength. Weight 3 against strength 2 adds 1 to the
    // difficulty; strength 3 against weight 1 adds 0, so surplus strength gives no bonus.
    const int k = strength < weight ? weight - strength : 0;
    const int result = Dice::agilityCheck(*creature, Dice::NORMAL + k);
    const std::string over = text(area->onHit(mx, my));
    const std::string name = text(creature->getName());
    if (Dice::isSuccess(result)) {
        const std::string onto = text(area->onHit(lx, ly));
        tell(creature, "You jump over " + over + " and land on " + onto + ".");
        announceOther(creature, announce,
                      name + " jumps over " + over + " and lands on " + onto + ".");
        setMove(creature, x, y, lx, ly);
        creature->setLocation(lx, ly);
    } else {
        // The flight is shown to the middle cell, where a plain failure ends it.
        setMove(creature, x, y, mx, my);
        if (Dice::isCriticalFailure(result)) {
            // A critical failure still clears the middle cell and ends on the far one, at the
            // price of D3 health.
            creature->setLocation(lx, ly);
            tell(creature, "You jump over " + over + " but you land face first on the floor.");
            announceOther(creature, announce,
                          name + " jumps over " + over + " but lands face first on the floor.");
            creature->adjustHealth(-Dice::roll("D3"));
            actions::recordCauseOfDeath(
                creature, text(Singletons::getPronounString(0, true)) +
                              " died of a cracked skull after jumping face first on the floor.");
        } else {
            creature->setLocation(mx, my);
            tell(creature, "You try to jump over " + over + " but you land right on top of it.");
            announceOther(creature, announce,
                          name + " tries to jump " + over + " but lands right on top of it.");
        }
    }
    creature->adjustEnergy(-1);
    revealHiddenCreature(creature);
    // The creature's present position is used because it depends on the outcome. A trap in the
    // middle cell is thus met after a plain failure, but not after a clean jump.
    handleTileEntry(area, creature, creature->getX(), creature->getY());
    SoundDefines::playMoveSound(creature);
    SoundDefines::playPushSound(creature);
    return true;
}

// Prepares the charge: it checks the target, sets up the animation and takes the energy. The
// charger is not moved here; finishCharge does that and strikes the blows. As with jumpAt, true
// means energy was spent.
bool Actions::chargeAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
                       int x, int y, bool announce) {
    if (!area || !creature) {
        return false;
    }
    const auto target = area->getCreature(x, y);
    // Returns false for every creature, but only the hero gets the line and the sound.
    const auto refuse = [&creature](const char* line) {
        if (isHero(creature)) {
            say(std::string(line));
            SoundDefines::playCantUseSound();
        }
        return false;
    };
    if (!target) {
        return refuse("You can't charge there.");
    }
    const int cx = creature->getX();
    const int cy = creature->getY();
    // Diagonal neighbours count as adjacent, and so does the charger's own cell.
    if (std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1) {
        return refuse("You can't charge adjacent targets.");
    }
    // The target is made an enemy before canAttackCheck is asked, and remains one even if the
    // charge is refused further down.
    if (target != creature && !creature->isEnemy(target)) {
        creature->addEnemy(target);
    }
    if (!canAttackCheck(creature, target)) {
        if (auto anim = moveAnimation()) {
            // Empty data replaces whatever the animation held, so no earlier move is shown for an
            // attack that did not happen. The attempt still costs one energy.
            anim->setData(nullptr, nullptr, 0, 0, 0, 0);
        }
        creature->adjustEnergy(-1);
        revealHiddenCreature(creature);
        return true;
    }
    const auto path = area->getShortestPath(cx, cy, x, y);
    // Apart from limiting the range, this guarantees that the indexes used below exist.
    if (path.size() != 3 && path.size() != 4) {
        return refuse("You can't charge there.");
    }
    // The charger ends on the cell before the target.
    const Location first = path[0];
    const Location middle = path[1];
    // The stop is the last cell but one of the path: path[2] of four, path[1] of three. In the
    // shorter case middle and stop are the same cell.
    const Location stop = path.size() == 4 ? path[2] : path[1];
    if (auto anim = moveAnimation()) {
        anim->setData(creature, target, first.x, first.y, middle.x, middle.y, stop.x, stop.y);
    }
    creature->adjustEnergy(-1);
    tell(creature, "You charge at " + text(target->getPrefixedName(false)) + ".");
    announceOther(creature, announce,
                  text(creature->getName()) + " charges at " +
                      text(target->getPrefixedName(false)) + ".");
    SoundDefines::playChargeSound(creature);
    SoundDefines::playMoveSound(creature);
    revealHiddenCreature(creature);
    return true;
}

// Here x and y are the cell where the charger comes to rest, not the target's. The move comes
// before the blows, so they are struck from beside the target.
void Actions::finishCharge(const std::shared_ptr<Area>& area,
                           const std::shared_ptr<Creature>& creature, int x, int y,
                           const std::shared_ptr<Creature>& target) {
    if (!area || !creature || !target) {
        return;
    }
    creature->setLocation(x, y);
    const auto weapon = std::dynamic_pointer_cast<Weapon>(creature->getMainHandItem());
    // Without a weapon in the main hand there is a single blow with the fist, and the offhand is
    // not used.
    if (!weapon) {
        Combat::handleMeleeAttack(area, creature, target, Weapon::FIST(), Talents::HEROIC_CHARGE,
                                  false);
        return;
    }
    Combat::handleMeleeAttack(area, creature, target, weapon, Talents::HEROIC_CHARGE, false);
    const auto offhand = std::dynamic_pointer_cast<Weapon>(creature->getOffhandItem());
    // The offhand follows only a one-handed weapon and only while the target still lives. It is
    // passed 0 for the talent, so HEROIC_CHARGE goes with the main hand alone.
    if (!weapon->isTwoHanded() && !target->isDead() && offhand) {
        Combat::handleMeleeAttack(area, creature, target, offhand, 0, true);
    }
}

// The consumer is named in the message and nothing more; it may be null. Whoever stands on the
// cell is a separate matter, dealt with at the end.
void Actions::spawnLasher(const std::shared_ptr<Area>& level,
                          const std::shared_ptr<Creature>& consumer, int x, int y) {
    if (!level) {
        return;
    }
    // Each kind has an even chance.
    const char* kind = Random::uniform() < 0.5 ? "Lasher" : "Slicer";
    const auto lasher = Creature::createNamedCreature(std::string(kind));
    if (!lasher) {
        return;
    }
    // This must be read before the lasher is added, because afterwards a lookup of the cell could
    // return the lasher itself.
    const auto standing = level->getCreature(x, y);
    level->addCreature(lasher, x, y);
    actions::addStatus(lasher, Effects::STUNNED, 1, 0);
    if (actions::heroSees(*level, x, y)) {
        if (consumer) {
            say(text(lasher->getName()) + " bursts out of the ground and consumes " +
                text(consumer->getTheName(false)) + ".");
        } else {
            say(text(lasher->getName()) + " bursts out of the ground.");
        }
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->repaintAll(true);
        }
        SoundDefines::playMoveSound(lasher);
    }
    if (!standing || standing == lasher) {
        return;
    }
    // The one who stood here is moved to a neighbouring cell and meets whatever lies there, traps
    // included.
    if (auto cell = level->getRandomAdjacentLocation(x, y)) {
        standing->setLocation(cell->x, cell->y);
        tell(standing, text(lasher->getTheName(true)) + " pushes you aside as it comes forth.");
        handleTileEntry(level, standing, cell->x, cell->y);
        return;
    }
    // With no neighbouring cell to go to, the creature is killed outright, with the lasher's ID
    // given as the killer.
    standing->killInstantly(lasher->getID());
    tell(standing,
         text(lasher->getTheName(true)) + " plunges straight through your body as it comes forth.");
    actions::recordCauseOfDeath(standing,
                                text(Singletons::getPronounString(0, true)) +
                                    " died of a full body tentacle penetration of the worst kind.");
}

} // namespace quarn
