/*
 * Carries out a turn that has already been decided: act() switches on the decision's action and
 * hands its relative cell to the matching AI or Actions method. Where the handler reports a
 * result, it is passed straight back; for a step through move(), true means that an animation was
 * started. Actions that depend on an item fall back to a rest when there is nothing to use, so
 * that the turn still goes somewhere.
 */
#include "creatures/Creature.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "logic/AI.h"
#include "logic/Actions.h"
#include "logic/Decision.h"
#include "logic/Dice.h"

#include <string>

namespace quarn {

namespace {

// Handed to move() as the talent. Being non-zero, it also keeps move() from choosing an attack
// talent itself.
constexpr int kSilentMove = 2048;

// Lets a case rest and report "no animation" in one return statement.
bool restOnly(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    Actions::rest(area, creature);
    return false;
}

// A creature that cannot rest now and then searches instead.
bool restOrSearch(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (AI::canRest(creature)) {
        return restOnly(area, creature);
    }
    // A 5 or 6 searches, which is two rolls in six; on 1 to 4 the creature rests even though
    // canRest() refused.
    if (Dice::roll(std::string("D6")) >= 5) {
        Actions::search(area, creature, false);
        return false;
    }
    return restOnly(area, creature);
}

} // namespace

// With any argument missing, nothing is done at all, not even a rest.
bool AI::act(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
             const std::shared_ptr<Decision>& decision) {
    if (!area || !creature || !decision) {
        return false;
    }
    // Offsets from the creature's own cell, not map coordinates; MOVE adds them to its position
    // below.
    const int dx = decision->getRelativeX();
    const int dy = decision->getRelativeY();
    switch (decision->getAction()) {
    case Decision::CONFUSED:
        return beConfused(area, creature);
    case Decision::AFRAID:
        return beAfraid(area, creature);
    case Decision::CHARMED:
        return beCharmed(area, creature);
    case Decision::ENVIOUS:
        return beEnvious(area, creature);
    case Decision::FRENZIED:
        return beFrenzied(area, creature);
    case Decision::RECKLESS:
        return beReckless(area, creature);
    case Decision::GREEDY:
        return beGreedy(area, creature);
    case Decision::LUSTFUL:
        return beLustful(area, creature);
    case Decision::MOVE: {
        // A friend in the way turns the step into a rest. move() makes no such check and would go
        // on to pick an attack talent for the occupied cell.
        auto there = area->getCreature(creature->getX() + dx, creature->getY() + dy);
        if (there && there->isFriend(creature)) {
            return restOnly(area, creature);
        }
        return move(area, creature, dx, dy, 0);
    }
    case Decision::JUMP:
        return jumpAt(area, creature, dx, dy);
    case Decision::SNEAK:
        return move(area, creature, dx, dy, kSilentMove);
    case Decision::CHARGE:
        return chargeAt(area, creature, dx, dy);
    case Decision::FLEE:
        // The offset is the direction to run in, not the place of the threat. Traps are ruled out
        // here, whereas beAfraid() allows them.
        return moveAwayFrom(area, creature, dx, dy, false);
    case Decision::CAST:
        return castAt(area, creature, dx, dy);
    case Decision::HEAL:
        return healAt(area, creature, dx, dy);
    case Decision::BUFF:
        return buffAt(area, creature, dx, dy);
    case Decision::SHOOT:
        return shootAt(area, creature, dx, dy);
    case Decision::THROW:
        // Nothing left to throw spends the turn without an action.
        return throwAt(area, creature, dx, dy,
                       creature->getItemArray() ? creature->getItemArray()->getRandomThrownWeapon()
                                                : nullptr);
    case Decision::BLINK:
        return blinkAt(area, creature, dx, dy);
    case Decision::EQUIP:
        if (!equipItem(area, creature)) {
            Actions::rest(area, creature);
        }
        return false;
    case Decision::REARM:
        // canEquipArrows() is asked first, and a refusal from either call ends in a rest.
        if (!(canEquipArrows(creature) && equipArrows(area, creature))) {
            Actions::rest(area, creature);
        }
        return false;
    case Decision::SWAP:
        // Swapping costs the whole turn, as the rest follows in any case.
        if (creature->getEquipment()) {
            creature->getEquipment()->toggleWeaponSet();
        }
        return restOnly(area, creature);
    case Decision::LOOT:
        if (!lootItem(area, creature)) {
            Actions::rest(area, creature);
        }
        return false;
    case Decision::EAT:
        if (!eatFood(area, creature)) {
            Actions::rest(area, creature);
        }
        return false;
    case Decision::ZAP: {
        // The wand may have run dry since the observation.
        auto wand = creature->getItemArray()
                        ? std::dynamic_pointer_cast<Wand>(
                              creature->getItemArray()->getFirstItemByType("wand"))
                        : nullptr;
        // The pointer is null without an item array, without a matching item, or if the item found
        // is not a Wand.
        if (!wand || wand->getCharges() <= 0) {
            return restOnly(area, creature);
        }
        return zapWandAt(area, creature, dx, dy, wand);
    }
    case Decision::READ: {
        auto scroll = creature->getItemArray()
                          ? std::dynamic_pointer_cast<Scroll>(
                                creature->getItemArray()->getFirstItemByType("scroll"))
                          : nullptr;
        if (!scroll) {
            return restOnly(area, creature);
        }
        return castScrollAt(area, creature, dx, dy, scroll);
    }
    case Decision::DRINK:
        if (!drinkPotion(area, creature)) {
            Actions::rest(area, creature);
        }
        return false;
    case Decision::CRUSH:
        // The result can be dropped because crushTarget() returns false on every path.
        crushTarget(area, creature, dx, dy);
        return false;
    default:
        // Reached by actions that have no case of their own.
        return restOrSearch(area, creature);
    }
}

} // namespace quarn
