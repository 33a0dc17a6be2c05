#pragma once

#include "ScenarioRunner.h"

#include "states/CreatureLoopState.h"
#include "states/ProcessInputState.h"
#include "states/WaitForInputState.h"
#include "util/StateMachine.h"

namespace quarn::scenario {

// The turn loop as the dungeon view builds it: the three states linked as a ring on one
// machine, the process state knowing the wait state as its previous one.
struct ScenarioRunner::TurnStates {
    TurnStates() : wait(machine), process(machine), loop(machine) {
        wait.setNextState(&process);
        process.setPrevState(&wait);
        process.setNextState(&loop);
        loop.setNextState(&wait);
    }
    ~TurnStates() { machine.removeAllStates(); }
    TurnStates(const TurnStates&) = delete;
    TurnStates& operator=(const TurnStates&) = delete;

    bool waitsForInput() const {
        return machine.getState() == &wait && wait.getState() == WaitForInputState::READY;
    }

    StateMachine machine;
    WaitForInputState wait;
    ProcessInputState process;
    CreatureLoopState loop;
    // Frames the animation under way has still to play.
    int animationFrames = 0;
    // What the run went through, for its summary.
    long frames = 0;
    long animations = 0;
};

} // namespace quarn::scenario
