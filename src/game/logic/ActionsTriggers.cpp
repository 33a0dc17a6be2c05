// Levers and tripwires acting on their target tiles, the ambush of the tripwire that shuts the
// hero in, alarms, and the end of a full game turn.

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Spawnable.h"
#include "dungeons/Tile.h"
#include "dungeons/Triggerable.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "logic/ActionsRules.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"
#include "util/Debugger.h"

#include <array>

namespace quarn {

namespace {

// Translates the action bits of a trigger into changes of the one tile it targets.
// handleTriggerActions treats the closed, locked, trapped and hidden groups independently, asking
// groupPresent whether a group is concerned and applyGroup for the new value. A trigger that
// closes its target and is removed on use also leads to callAmbush, which depends on the gate
// being shut already. Alarms and the end of the turn work without a target, by walking through the
// creatures or tiles of the area.
constexpr std::array<const char*, 6> AMBUSHERS = {"Orc miner",  "Orc miner", "Orc grunt",
                                                  "Orc archer", "Dire wolf", "Dire wolf"};

// Of the set, unset and toggle bits of one group only the first present counts.
bool applyGroup(int action, int set, int unset, int toggle, bool current) {
    // Set beats unset, and unset beats toggle: with unset and toggle both present the result is
    // false, whatever the current value. Toggle alone turns true into false and false into true.
    if ((action & set) != 0) {
        return true;
    }
    if ((action & unset) != 0) {
        return false;
    }
    if ((action & toggle) != 0) {
        return !current;
    }
    return current;
}

// Lets the caller leave the setter alone when a trigger has no bit in a group.
bool groupPresent(int action, int set, int unset, int toggle) {
    return (action & (set | unset | toggle)) != 0;
}

// Orcs and wolves close in on a hero the gate has cut off from the way up.
void callAmbush(const std::shared_ptr<Area>& area) {
    const auto& hero = Singletons::player;
    const auto exit = area->getEntranceUp();
    if (!hero || !exit) {
        return;
    }
    const int hx = hero->getX();
    const int hy = hero->getY();
    // Any path that is found means the hero can still get out, and the ambush is called off.
    if (!area->getShortestPath(hx, hy, exit->x, exit->y, true, true, true).empty()) {
        return;
    }
    // Gives 4 to 6, which fits the six entries of the table. They are taken from the front, so a 4
    // brings two miners, a grunt and an archer but no wolves.
    const int count = Dice::roll("3+D3");
    for (int i = 0; i < count && i < int(AMBUSHERS.size()); ++i) {
        auto ambusher = Creature::createNamedCreature(std::string(AMBUSHERS[std::size_t(i)]));
        // A creature that cannot be created, or for which no cell is found, still uses up its turn
        // of the loop, so fewer may arrive than were rolled.
        if (!ambusher) {
            continue;
        }
        const auto cell = area->getRandomLocation(hx, hy, 6);
        if (!cell) {
            continue;
        }
        area->addCreature(ambusher, cell->x, cell->y);
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showSpellEffect(Spells::SUMMON_DAEMON, cell->x, cell->y,
                                                       false);
        }
    }
    actions::say(std::string("$1Orc miner says: Wrok wrok..."));
}

} // namespace

void Actions::handleTriggerActions(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Creature>& creature,
                                   const std::shared_ptr<Tile>& trigger) {
    // The cast yields null for a null trigger as well as for a tile of another kind, so the check
    // below covers both.
    auto* source = dynamic_cast<Triggerable*>(trigger.get());
    if (!area || !creature || !source) {
        return;
    }
    const auto cell = source->getTriggerTarget();
    if (!cell) {
        return;
    }
    const auto target = area->getTile(cell->x, cell->y);
    if (!target) {
        return;
    }
    const int a = source->getTriggerAction();
    using T = Triggerable;
    if (groupPresent(a, T::SET_CLOSED, T::UNSET_CLOSED, T::TOGGLE_CLOSED)) {
        target->setImpassable(applyGroup(a, T::SET_CLOSED, T::UNSET_CLOSED, T::TOGGLE_CLOSED,
                                         target->isImpassable()));
    }
    // Has to follow the change of the closed state above: callAmbush searches for a path to the
    // exit, and with the gate still open it would find one and do nothing.
    if ((a & T::SET_CLOSED) != 0 && (a & T::REMOVE_ON_USE) != 0) {
        callAmbush(area);
    }
    if (groupPresent(a, T::SET_LOCKED, T::UNSET_LOCKED, T::TOGGLE_LOCKED)) {
        target->setLocked(
            applyGroup(a, T::SET_LOCKED, T::UNSET_LOCKED, T::TOGGLE_LOCKED, target->isLocked()));
    }
    if (groupPresent(a, T::SET_TRAPPED, T::UNSET_TRAPPED, T::TOGGLE_TRAPPED)) {
        target->setTrapped(applyGroup(a, T::SET_TRAPPED, T::UNSET_TRAPPED, T::TOGGLE_TRAPPED,
                                      target->isTrapped()));
    }
    if (groupPresent(a, T::SET_HIDDEN, T::UNSET_HIDDEN, T::TOGGLE_HIDDEN)) {
        target->setHidden(
            applyGroup(a, T::SET_HIDDEN, T::UNSET_HIDDEN, T::TOGGLE_HIDDEN, target->isHidden()));
    }
}

// Turns against the creature only those listeners that are already hostile towards it and are not
// its friends; the dead and the deafened are left out.
void Actions::handleAlarmTrigger(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return;
    }
    for (int i = 0; i < area->getCreatureCount(); ++i) {
        const auto listener = area->getCreature(i);
        if (!listener || listener->isDeafened()) {
            continue;
        }
        // The hero hears the bells only when somebody else set them off, and in that case is not
        // given a new enemy by the branch below.
        if (!actions::isHero(creature) && actions::isHero(listener)) {
            actions::say(std::string("You hear alarm bells in the distance."));
        } else if (listener != creature && !listener->isDead() && !listener->isFriend(creature) &&
                   listener->isHostileTowards(creature)) {
            listener->addEnemy(creature);
        }
    }
}

void Actions::handleEndOfTurn(const std::shared_ptr<Area>& area) {
    Debugger::println("------------------------------------------------------------",
                      Debugger::DEBUG);
    Debugger::println("Actions.handleEndOfTurn", Debugger::DEBUG);
    Debugger::println("------------------------------------------------------------",
                      Debugger::DEBUG);
    if (!area) {
        return;
    }
    // Read once before the loop, so tiles that a spawner adds during its own turn do not lengthen
    // the walk.
    const int count = area->getTileCount();
    for (int i = 0; i < count; ++i) {
        const auto tile = area->getTile(i);
        if (auto* spawner = dynamic_cast<Spawnable*>(tile.get())) {
            spawner->handleEndOfTurn();
        }
    }
}

} // namespace quarn
