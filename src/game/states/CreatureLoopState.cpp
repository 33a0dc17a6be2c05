/*
 * Plays the creatures' part of a turn in steps, one for each call of proceed. In SLEEP, collect
 * lists the creatures and starts their turns; in READY, runCreatures lets them act from index
 * onwards; in WAIT, proceed does nothing until animationEnded restores READY. The list and index
 * outlive a call, so a pass resumes where an animation interrupted it. endLoop closes the turn and
 * changes to the input state, and the exit handler returns to SLEEP for the next collection.
 */
#include "states/CreatureLoopState.h"

#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "logic/AI.h"
#include "logic/Actions.h"
#include "logic/Decision.h"
#include "states/WaitForInputState.h"
#include "util/StateMachine.h"

namespace quarn {

CreatureLoopState::CreatureLoopState(StateMachine& stateMachine) : State(stateMachine, NAME) {}

void CreatureLoopState::handleStateEntry(State*) {}

void CreatureLoopState::handleStateExit(State*) {
    // Left at READY, the next entry would find index at the end of the old list and end the loop
    // with no creature acting.
    state = SLEEP;
}

void CreatureLoopState::animationEnded() {
    // A report outside WAIT is ignored, so a stray one cannot wake SLEEP and skip collect.
    if (state == WAIT) {
        state = READY;
    }
}

bool CreatureLoopState::observeDecideAct(const std::shared_ptr<Area>& area,
                                         const std::shared_ptr<Creature>& creature) {
    auto decisions = AI::observe(area, creature);
    if (decisions) {
        const int chosen = AI::decide(area, creature, *decisions);
        // No decisions, or a choice outside the list such as -1, falls through to resting.
        if (chosen >= 0 && chosen < static_cast<int>(decisions->size())) {
            return AI::act(area, creature, (*decisions)[chosen]);
        }
    }
    Actions::rest(area, creature);
    return false;
}

void CreatureLoopState::proceed() {
    auto hero = Singletons::player;
    auto area = hero ? hero->getArea() : nullptr;
    if (!area) {
        return;
    }
    if (state == SLEEP) {
        collect(area);
    } else if (state == READY) {
        runCreatures(area);
    }
}

void CreatureLoopState::collect(const std::shared_ptr<Area>& area) {
    creatures.clear();
    index = 0;
    const auto hero = Singletons::player;
    bool secondVisit = false;
    // The position advances inside the body, since some passes must stay put. A hero, a
    // double-acting A and a plain B give the list A, A, B.
    for (int i = 0; i < area->getCreatureCount();) {
        auto creature = area->getCreature(i);
        if (!creature || creature == hero || creature->isDeadened()) {
            ++i;
            continue;
        }
        if (creature->isDead()) {
            Actions::die(area, creature);
            // A creature the death took off the list leaves its position to the next one,
            // which must be looked at too.
            if (i < area->getCreatureCount() && area->getCreature(i) == creature) {
                ++i;
            }
            continue;
        }
        creatures.push_back(creature);
        creature->startTurn();
        // A creature that acts twice is listed twice: its position is visited once more, and
        // the second start of its turn ends the double turn.
        if (creature->canActTwice() && !secondVisit) {
            secondVisit = true;
        } else {
            secondVisit = false;
            ++i;
        }
    }
    if (creatures.empty()) {
        endLoop(area);
    } else {
        state = READY;
    }
}

void CreatureLoopState::runCreatures(const std::shared_ptr<Area>& area) {
    if (index >= static_cast<int>(creatures.size())) {
        endLoop(area);
        return;
    }
    // Fixed before the loop, and a repeated go uses up a round. With three creatures left and the
    // first quick moving, this call plays first, first, second; the third waits for the next
    // proceed.
    const int rounds = static_cast<int>(creatures.size()) - index;
    for (int round = 0; round < rounds && index < static_cast<int>(creatures.size()); ++round) {
        auto creature = creatures[index];
        bool animated = false;
        // A creature may have died since it was collected; it then gets no turn but still goes
        // through die below.
        if (!creature->isDead()) {
            if (!creature->missNextTurn()) {
                animated = observeDecideAct(area, creature);
            }
            creature->finishTurn(area);
        }
        if (creature->isDead()) {
            Actions::die(area, creature);
        }
        // Quick moving is traded for quick shooting and index stays, so the same creature comes up
        // once more.
        if (creature->isQuickMoving()) {
            creature->setQuickMoving(false);
            creature->setQuickShooting(true);
        } else {
            ++index;
        }
        // Tested after index is settled, so the loop resumes with the right creature.
        if (animated) {
            state = WAIT;
            return;
        }
    }
    area->createShadows();
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->repaintAll(false);
    }
}

void CreatureLoopState::endLoop(const std::shared_ptr<Area>& area) {
    Actions::handleEndOfTurn(area);
    getStateMachine().setStateByName(WaitForInputState::NAME);
}

} // namespace quarn
