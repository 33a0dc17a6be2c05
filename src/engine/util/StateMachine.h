#pragma once

#include "util/State.h"
#include "util/StateEvent.h"
#include "util/StateListener.h"

#include <string>
#include <vector>

namespace quarn {

// Named states, the current one, and synchronous transitions: setState exits the old state and
// enters the new one on the caller's thread, at once, logging each step at level FLOOD and
// telling the optional listener. A transition asked for inside a hook or a listener runs nested
// inside the running one, which then finishes its own remaining steps. No locking.
//
// The machine refers to its states and its listener without owning them.
class StateMachine {
public:
    explicit StateMachine(StateListener* stateListener = nullptr) : stateListener_(stateListener) {}
    virtual ~StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // The current state; nullptr before the first transition.
    State* getState() const { return state_; }
    int getStateCount() const { return static_cast<int>(states_.size()); }

    // Registers a state that has a name no registered state has (exact comparison).
    void addState(State* state);
    // The first registered state of that name; nullptr when there is none.
    State* findState(const std::string& name) const;
    // The transition to a registered state (re-entry when it is the current one); anything else
    // changes nothing.
    void setState(State* state);
    void setStateByName(const std::string& name);
    // Removes and returns the state at that position of the registration order; nullptr when
    // there is none. Removing never changes the current state.
    State* removeState(int index);
    // True when the state was registered.
    bool removeState(State* state);
    void removeAllStates() { states_.clear(); }

    // Hands the event to the listener, if one is set.
    virtual void processStateEvent(const StateEvent& event);

private:
    bool isRegistered(const State* state) const;
    void exit(State* leaving, State* next);
    void enter(State* entering, State* previous);

    State* state_ = nullptr;
    std::vector<State*> states_;
    StateListener* stateListener_;
};

} // namespace quarn
