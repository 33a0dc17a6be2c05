/*
 * Decides at the start of a turn whether the hero's action is forced. proceed checks first what
 * holds the hero, then its moods, then a running search series, and sends the matching request to
 * ProcessInputState; otherwise it becomes READY for the player. Leaving the state sets it back to
 * SLEEP, so the checks run anew on each return.
 */
#include "states/WaitForInputState.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "logic/AI.h"
#include "logic/ActionsSupport.h"
#include "states/ProcessInputState.h"

namespace quarn {

WaitForInputState::WaitForInputState(StateMachine& stateMachine) : State(stateMachine, NAME) {}

void WaitForInputState::handleStateEntry(State*) {
    // A key pressed during the creature loop skipped its animations for that loop only.
    AI::skipAllAnimations = false;
}

void WaitForInputState::handleStateExit(State*) {
    state = SLEEP;
}

void WaitForInputState::proceed() {
    if (state != SLEEP) {
        return;
    }
    auto hero = Singletons::player;
    auto* process = dynamic_cast<ProcessInputState*>(getNextState());
    if (!hero || !process) {
        return;
    }
    // Held heroes lose the turn before any mood could move them.
    const char* missed = nullptr;
    // A hero with no health left is not forced to act; READY also keeps these checks from
    // repeating every frame.
    if (hero->getHealth() <= 0) {
        state = READY;
        return;
    }
    if (hero->isAsleep()) {
        missed = "You are asleep and miss your turn.";
    } else if (hero->isParalysed()) {
        missed = "You are paralysed and miss your turn.";
    } else if (hero->isStunned()) {
        missed = "You are stunned and miss your turn.";
    } else if (hero->missNextTurn()) {
        missed = "You feel slow and miss your turn.";
    }
    if (missed) {
        actions::say(std::string(missed));
        process->skip();
    } else if (hero->isAfraid()) {
        process->beAfraid();
    } else if (hero->isCharmed()) {
        process->beCharmed();
    } else if (hero->isEnvious()) {
        process->beEnvious();
    } else if (hero->isFrenzied()) {
        process->beFrenzied();
    } else if (hero->isReckless()) {
        process->beReckless();
    } else if (hero->isGreedy()) {
        process->beGreedy();
    } else if (hero->isLustful()) {
        process->beLustful();
    } else if (process->getSearches() > 0) {
        // If an enemy interrupts the series, search clears the count and sends nothing; state
        // stays SLEEP, and the next proceed can go on to READY.
        process->search();
    } else {
        state = READY;
    }
}

} // namespace quarn
