#pragma once

#include <string>

namespace quarn {

class StateMachine;

// A named state of a StateMachine; the owner subclasses it. Creating a state registers it with
// its machine at once (a state whose name is empty or already taken stays unregistered). The
// machine only refers to its states: the owner keeps them alive as long as the machine.
class State {
public:
    State(StateMachine& stateMachine, std::string name);
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    const std::string& getName() const { return name_; }
    std::string toString() const { return name_; }
    StateMachine& getStateMachine() const { return stateMachine_; }

    // Links for the owner's own use; the machine never follows them.
    State* getPrevState() const { return prevState_; }
    void setPrevState(State* state) { prevState_ = state; }
    State* getNextState() const { return nextState_; }
    void setNextState(State* state) { nextState_ = state; }

    // One step of the state's work; the owner calls it on the current state.
    virtual void proceed() = 0;
    // The state becomes current; previous is the state left (nullptr for the very first
    // transition, the state itself on re-entry).
    virtual void handleStateEntry(State* previous) = 0;
    // The state stops being current; next is the state to come (the state itself on re-entry).
    virtual void handleStateExit(State* next) = 0;

private:
    StateMachine& stateMachine_;
    std::string name_;
    State* prevState_ = nullptr;
    State* nextState_ = nullptr;
};

} // namespace quarn
