/*
 * Sends arrows, bolts and thrown items on their way, but does not resolve the hit itself. Shooting
 * and throwing both test sight and line of fire, roll once, wake the target's enmity and let the
 * attack check veto the launch. Then the missile leaves its owner, a failed roll moves it to a
 * neighbouring cell, and the outcome is stored in a flight record shared through the singletons.
 * Those records carry the roll and the final cell onward, so they must be cleared or filled on
 * each path that reports an attack made.
 */
#include "animations/ShootAnimation.h"
#include "animations/ThrowAnimation.h"
#include "creatures/Creature.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Illusion.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "equipment/Arrow.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Weapon.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Combat.h"
#include "logic/Dice.h"
#include "util/Random.h"

#include <string>
#include <vector>

namespace quarn {

namespace {

std::string text(const std::optional<std::string>& s) {
    return s.value_or("");
}

void refuse(const std::shared_ptr<Creature>& actor, const std::string& line) {
    if (actor->isHero()) {
        actions::say(line);
        SoundDefines::playCantUseSound();
    }
}

std::shared_ptr<ShootAnimation> shootRecord(int index) {
    // Null when the slot is empty or holds another kind of animation; the writer below then does
    // nothing.
    return std::dynamic_pointer_cast<ShootAnimation>(Singletons::getShootAnimation(index));
}

void setShootRecord(int index, const std::shared_ptr<Creature>& shooter,
                    const std::shared_ptr<Arrow>& arrow, int x, int y, int result, int talent) {
    // Passing a null shooter and arrow is how a slot is cleared.
    if (auto record = shootRecord(index)) {
        record->setData(shooter, arrow, x, y, result, talent);
    }
}

void setThrowRecord(const std::shared_ptr<Creature>& thrower, const std::shared_ptr<Item>& item,
                    int x, int y, int result, int talent) {
    if (auto record = std::dynamic_pointer_cast<ThrowAnimation>(Singletons::getThrowAnimation())) {
        record->setData(thrower, item, x, y, result, talent);
    }
}

// Striking from invisibility gives half of it away.
void halveInvisibility(Creature& c) {
    // The division drops the remainder: 5 becomes 2. A duration of 1 is left alone, as halving
    // would make it 0.
    if (auto invisible = c.getEffects()->findEffect(Effects::INVISIBLE);
        invisible && invisible->getDuration() > 1) {
        invisible->setDuration(invisible->getDuration() / 2);
    }
}

// A missed missile comes down on one of the eight cells around the aimed one.
Location deviate(int x, int y) {
    int dx = 0;
    int dy = 0;
    // Each offset is -1, 0 or 1: a random 0.2 gives 0 - 1 = -1, 0.5 gives 1 - 1 = 0 and 0.9 gives
    // 2 - 1 = 1. Both being 0 would be the aimed cell itself, so that pair is drawn again.
    while (dx == 0 && dy == 0) {
        dx = static_cast<int>(3 * Random::uniform()) - 1;
        dy = static_cast<int>(3 * Random::uniform()) - 1;
    }
    return {x + dx, y + dy};
}

int launchModifier(const std::shared_ptr<Area>& area, const Creature& from, int x, int y) {
    // Half the distance plus whatever deflects at the target cell: distance 7 with a deflection of
    // 1 gives 4.
    return Actions::getDistance(from.getX(), from.getY(), x, y) / 2 +
           Actions::getDeflectModifier(area, x, y);
}

void announceEquipment(Creature& c) {
    c.processCreatureEvent(CreatureEvent(CreatureEvent::EQUIPMENT_CHANGED, &c, 0));
}

// Wears the bow on a fumble, moves a miss off the aimed cell, sounds the launch and fills the
// flight record.
void launchMissile(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& shooter,
                   const std::shared_ptr<Weapon>& weapon, const std::shared_ptr<Arrow>& missile,
                   int index, Location cell, int result, int talent) {
    // The cell is a copy, so moving it affects this missile only. In a volley all missiles share
    // one roll, yet each miss is scattered on its own.
    if (Dice::isFailure(result)) {
        if (result == Dice::CRITICAL_FAILURE) {
            Combat::handleDamageToWeapon(shooter, weapon, false);
        }
        cell = deviate(cell.x, cell.y);
    }
    // The sound follows the final cell, not the roll: a miss that comes down on another creature
    // still sounds like a hit.
    if (area->getCreature(cell.x, cell.y)) {
        SoundDefines::playRangedHitSound(shooter, cell);
    } else {
        SoundDefines::playRangedMissSound(shooter, cell);
    }
    setShootRecord(index, shooter, missile, cell.x, cell.y, result, talent);
}

} // namespace

bool Actions::inLineOfFire(const Area& area, const Creature& from, int x, int y) {
    const int fx = from.getX();
    const int fy = from.getY();
    // Sight is traced in both directions and either one suffices, so a line that fails one way can
    // still succeed the other. A cell that cannot be entered gets a third try in another mode.
    return area.lineOfSight(fx, fy, x, y, 1) || area.lineOfSight(x, y, fx, fy, 1) ||
           (!area.isPassable(x, y) && area.lineOfSight(fx, fy, x, y, 2));
}

// Splits a single missile off a stack and returns it, or null if there is none to give. A stack of
// 5 drops to 4 and yields a missile with count 1; the last one also takes the empty stack from the
// shooter.
std::shared_ptr<Arrow> Actions::removeArrow(const std::shared_ptr<Creature>& shooter,
                                            const std::shared_ptr<Arrow>& stack) {
    if (!shooter || !stack) {
        return nullptr;
    }
    // Illusions and static stacks shoot without using anything up, so their count is neither
    // tested nor lowered, and the missile is marked static as well.
    const bool keepsCount = std::dynamic_pointer_cast<Illusion>(shooter) || stack->isStatic();
    if (!keepsCount && stack->getItemCount() < 1) {
        return nullptr;
    }
    // The copy is made before the count is touched, so a failed copy costs no ammunition.
    auto missile = std::dynamic_pointer_cast<Arrow>(stack->duplicate());
    if (!missile) {
        return nullptr;
    }
    missile->setItemCount(1);
    missile->setShot(true);
    if (keepsCount) {
        missile->setStatic(true);
        return missile;
    }
    missile->setStatic(false);
    stack->setItemCount(stack->getItemCount() - 1);
    if (stack->getItemCount() == 0) {
        shooter->removeItem(stack);
    }
    return missile;
}

// False means that nothing was launched; true covers a launch and also an attack vetoed by charm
// or fear. Ammunition is taken only after the veto.
bool Actions::shootAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& shooter,
                      int x, int y, int talent, bool log) {
    if (!area || !shooter) {
        return false;
    }
    // Only the hero is bound by what it can see; other creatures still face the line-of-fire test.
    if (shooter->isHero() && area->getShadowTile(x, y) == 1) {
        refuse(shooter, "You can't shoot where you can't see.");
        return false;
    }
    // All six slots are emptied first, so that a smaller volley or a later refusal leaves no
    // missile of an earlier one behind.
    for (int i = 0; i < 6; ++i) {
        setShootRecord(i, nullptr, nullptr, 0, 0, 0, 0);
    }
    auto weapon = std::dynamic_pointer_cast<Weapon>(shooter->getMainHandItem());
    auto quiver = std::dynamic_pointer_cast<Arrow>(shooter->getOffhandItem());
    if (!weapon || !quiver || weapon->isSlowed()) {
        return false;
    }
    // A single shot from a quiver with nothing left to send is refused before anything is
    // rolled or changed.
    const bool keepsCount = quiver->isStatic() || std::dynamic_pointer_cast<Illusion>(shooter);
    // A multi shot is exempt because its later missiles may come from the pack.
    if (talent != Talents::MULTI_SHOT && !keepsCount && quiver->getItemCount() < 1) {
        return false;
    }
    if (!inLineOfFire(*area, *shooter, x, y)) {
        refuse(shooter, "You can't shoot there.");
        return false;
    }
    auto target = area->getCreature(x, y);
    // Refused before the roll, so that a refusal leaves the shooter's hiding as it was.
    if (target == shooter) {
        refuse(shooter, "You can't shoot at yourself.");
        return false;
    }
    // One roll serves the whole attack, a volley included, and is made against the aimed cell
    // before any scattering.
    const int result =
        Combat::rangedToHitCheck(shooter, launchModifier(area, *shooter, x, y), talent);
    halveInvisibility(*shooter);
    // The cell's own description is the fallback for the message; a creature standing there
    // replaces it further down.
    std::string aimedAt = text(area->onHit(x, y));
    if (target) {
        if (!shooter->isEnemy(target)) {
            shooter->addEnemy(target);
        }
        if (!canAttackCheck(shooter, target)) {
            // The veto is recorded as a failure with no shooter and no arrow. It still costs a
            // point of energy if a talent was used.
            setShootRecord(0, nullptr, nullptr, 0, 0, Dice::FAILURE, talent);
            if (talent != 0) {
                shooter->adjustEnergy(-1);
            }
            revealHiddenCreature(shooter);
            return true;
        }
        aimedAt = text(target->getPrefixedName(false));
    }

    if (talent == Talents::MULTI_SHOT) {
        auto cells =
            Combat::getMultiShotLocations(area, shooter, x, y, shooter->getAgilityModifier());
        if (!cells || cells->empty()) {
            refuse(shooter, "You can't shoot multi shot there.");
            return false;
        }
        std::vector<std::shared_ptr<Arrow>> missiles;
        for (std::size_t i = 0; i < cells->size(); ++i) {
            std::shared_ptr<Arrow> source = quiver;
            // The first missile comes from the quiver, and later ones prefer a stack in the pack
            // of the same kind, bolts or arrows. The pack is asked anew each time, since taking
            // the last missile removes its stack.
            if (i > 0 && shooter->getItemArray()) {
                auto& pack = *shooter->getItemArray();
                auto spare = std::dynamic_pointer_cast<Arrow>(
                    quiver->isBolt() ? pack.getFirstBolts() : pack.getFirstArrows());
                if (spare) {
                    source = spare;
                }
            }
            // A null keeps the list in step with the cells. With 2 arrows in the quiver, no spares
            // and 4 cells, the entries are two missiles and two nulls.
            missiles.push_back(source == quiver && quiver->getItemCount() < 1 && !quiver->isStatic()
                                   ? nullptr
                                   : removeArrow(shooter, source));
        }
        // Stops at the first null, so in that example only the first two cells are shot at.
        for (std::size_t i = 0; i < cells->size() && missiles[i]; ++i) {
            launchMissile(area, shooter, weapon, missiles[i], int(i), (*cells)[i], result, talent);
        }
        if (shooter->isHero()) {
            actions::say("You shoot a multi shot at " + aimedAt + ".");
        } else if (log) {
            actions::say(text(shooter->getName()) + " shoots a multi shot at " + aimedAt + ".");
        }
        revealHiddenCreature(shooter);
        announceEquipment(*shooter);
        shooter->adjustEnergy(-1);
        return true;
    }

    auto missile = removeArrow(shooter, quiver);
    if (!missile) {
        return false;
    }
    launchMissile(area, shooter, weapon, missile, 0, Location(x, y), result, talent);
    // The name comes from the split-off missile, whose count is 1, not from the stack.
    const std::string name = text(missile->getPrefixedName(false));
    if (shooter->isHero()) {
        actions::say("You shoot " + name + " at " + aimedAt + ".");
    } else if (log) {
        actions::say(text(shooter->getName()) + " shoots " + name + " at " + aimedAt + ".");
    }
    if (talent != 0) {
        shooter->adjustEnergy(-1);
    }
    revealHiddenCreature(shooter);
    // A slow weapon is blocked by its own shot: the slowed flag makes the test near the top refuse
    // the next one until something clears it.
    if (weapon->isSlow()) {
        weapon->setSlowed(true);
    }
    announceEquipment(*shooter);
    return true;
}

bool Actions::throwAt(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& thrower,
                      int x, int y, const std::shared_ptr<Item>& item, int talent, bool log) {
    if (!area || !thrower || !item) {
        return false;
    }
    if (thrower->isHero() && area->getShadowTile(x, y) == 1) {
        refuse(thrower, "You can't throw where you can't see.");
        return false;
    }
    // Must be read before the item is removed, because afterwards it is no longer worn or wielded
    // and the later equipment effects would be missed.
    const bool equipped = thrower->isEquipped(item);
    const std::string name = text(item->getPrefixedName(false));
    if (!inLineOfFire(*area, *thrower, x, y)) {
        refuse(thrower, "You can't throw " + name + " there.");
        return false;
    }
    auto target = area->getCreature(x, y);
    // Refused before the roll, so that a refusal leaves the thrower's hiding as it was.
    if (target == thrower) {
        refuse(thrower, "You can't throw at yourself.");
        return false;
    }
    // The roll needs no weapon, only the thrower and the same distance and deflection modifier as
    // a shot.
    const int result = Combat::thrownToHitCheck(thrower, launchModifier(area, *thrower, x, y));
    halveInvisibility(*thrower);
    std::string aimedAt = text(area->onHit(x, y));
    // From here on the item belongs to nobody, so each path below must put it somewhere: on the
    // ground or in the throw record.
    if (!thrower->removeItem(item)) {
        return false;
    }
    if (target) {
        // Throwing meat to a dog is feeding, not an attack, so it makes no enemy. The match is on
        // the exact names, and the creature must also be a beast.
        const bool treat = target->isBeast() && text(target->getName()) == "Dog" &&
                           text(item->getName()) == "Meat";
        if (!thrower->isEnemy(target) && !treat) {
            thrower->addEnemy(target);
        }
        if (!canAttackCheck(thrower, target)) {
            setThrowRecord(nullptr, nullptr, 0, 0, Dice::FAILURE, talent);
            if (talent != 0) {
                thrower->adjustEnergy(-1);
            }
            // The item has already left the thrower, so a vetoed throw drops it at the thrower's
            // own cell instead of losing it.
            printDropItem(thrower, item, log);
            checkWaterAndAddItem(area, item, thrower->getX(), thrower->getY(), thrower);
            if (equipped) {
                checkItemEffects(area, thrower, item, nullptr);
            }
            revealHiddenCreature(thrower);
            thrower->redrawImage();
            return true;
        }
        aimedAt = text(target->getPrefixedName(false));
    }
    Location cell(x, y);
    if (Dice::isFailure(result)) {
        cell = deviate(x, y);
    }
    // A potion never makes the hit sound, even on an occupied cell; it goes on to the fragile test
    // and, if fragile, is heard to break.
    if (area->getCreature(cell.x, cell.y) && !std::dynamic_pointer_cast<Potion>(item)) {
        SoundDefines::playThrownHitSound(thrower, cell);
    } else if (item->isFragile()) {
        SoundDefines::playThrownBreakSound(thrower, cell);
    } else {
        SoundDefines::playThrownMissSound(thrower, cell);
    }
    setThrowRecord(thrower, item, cell.x, cell.y, result, talent);
    if (thrower->isHero()) {
        actions::say("You throw " + name + " at " + aimedAt + ".");
    } else if (log) {
        actions::say(text(thrower->getName()) + " throws " + name + " at " + aimedAt + ".");
    }
    if (talent != 0) {
        thrower->adjustEnergy(-1);
    }
    revealHiddenCreature(thrower);
    // The thrown item was in use, so its effects on the thrower are checked now that it is gone.
    if (equipped) {
        checkItemEffects(area, thrower, item, nullptr);
    }
    return true;
}

} // namespace quarn
