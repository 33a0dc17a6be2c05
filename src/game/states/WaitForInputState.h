#pragma once

#include "util/State.h"

namespace quarn {

class StateMachine;

// The start of the hero's turn: forces the hero's action while it sleeps, is held, acts out a
// mood or runs a series of searches, or else waits for the player. Its next state is the
// process state, which receives the requests. Driven on the render thread, one `proceed` a
// frame.
class WaitForInputState : public State {
public:
    static constexpr int SLEEP = 0;
    static constexpr int READY = 1;
    static constexpr const char* NAME = "WaitForInputState";

    explicit WaitForInputState(StateMachine& stateMachine);

    void proceed() override;
    void handleStateEntry(State* previous) override;
    void handleStateExit(State* next) override;

    // READY while the player's input is awaited; the view accepts input only then.
    int getState() const { return state; }

private:
    int state = SLEEP;
};

} // namespace quarn
