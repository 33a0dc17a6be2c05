#pragma once

namespace quarn {

class StateEvent;

// Receives a StateMachine's events, synchronously inside the transition.
class StateListener {
public:
    virtual ~StateListener() = default;
    virtual void handleStateEvent(const StateEvent& event) = 0;
};

} // namespace quarn
