/*
 * Keeps the registered states in a list and moves between them by calling their hooks, sending the
 * listener an event after each hook. A change exits the old state, enters the new one and ends
 * with STATE_CHANGED. The current state is held apart from the list, so taking it off the list
 * leaves it current.
 */
#include "util/StateMachine.h"

#include "util/Debugger.h"

#include <algorithm>

namespace quarn {

namespace {
std::string nameOf(const State* state) {
    return state ? state->getName() : "null";
}

void log(const std::string& line) {
    Debugger::println(line, Debugger::FLOOD);
}
} // namespace

void StateMachine::addState(State* state) {
    // Names are unique in the list, so findState has at most one match; adding the same state
    // twice is also ignored.
    if (!state || state->getName().empty() || findState(state->getName())) {
        return;
    }
    states_.push_back(state);
}

State* StateMachine::findState(const std::string& name) const {
    const auto found = std::find_if(states_.begin(), states_.end(),
                                    [&](const State* state) { return state->getName() == name; });
    return found == states_.end() ? nullptr : *found;
}

bool StateMachine::isRegistered(const State* state) const {
    return std::find(states_.begin(), states_.end(), state) != states_.end();
}

void StateMachine::exit(State* leaving, State* next) {
    log("State exiting: " + nameOf(leaving));
    leaving->handleStateExit(next);
    log("State exited: " + nameOf(leaving));
    processStateEvent(StateEvent(StateEvent::STATE_EXITED, leaving, next));
}

void StateMachine::enter(State* entering, State* previous) {
    log("State entering: " + nameOf(entering));
    entering->handleStateEntry(previous);
    log("State entered: " + nameOf(entering));
    processStateEvent(StateEvent(StateEvent::STATE_ENTERED, entering, previous));
}

void StateMachine::setState(State* state) {
    // The pointer decides here, not the name: a removed state is refused until it is added again.
    if (!state || !isRegistered(state)) {
        return;
    }
    // Re-entry passes the state as its own neighbour and sends no STATE_CHANGED.
    if (state == state_) {
        exit(state, state);
        enter(state, state);
        return;
    }
    State* old = state_;
    // Set before the hooks run, so getState called inside handleStateExit already returns the new
    // state.
    state_ = state;
    // The first transition to a has nothing to leave: it sends STATE_ENTERED (a, null), then
    // STATE_CHANGED (null, a).
    if (old) {
        exit(old, state);
    }
    enter(state, old);
    processStateEvent(StateEvent(StateEvent::STATE_CHANGED, old, state));
    log("State changed from " + nameOf(old) + " to " + nameOf(state));
}

void StateMachine::setStateByName(const std::string& name) {
    if (State* state = findState(name)) {
        setState(state);
    }
}

State* StateMachine::removeState(int index) {
    if (index < 0 || index >= getStateCount()) {
        return nullptr;
    }
    State* state = states_[static_cast<std::size_t>(index)];
    // Later states move down: removing index 0 of a, b, c puts b at 0.
    states_.erase(states_.begin() + index);
    return state;
}

bool StateMachine::removeState(State* state) {
    const auto found = std::find(states_.begin(), states_.end(), state);
    if (!state || found == states_.end()) {
        return false;
    }
    states_.erase(found);
    return true;
}

void StateMachine::processStateEvent(const StateEvent& event) {
    if (stateListener_) {
        stateListener_->handleStateEvent(event);
    }
}

} // namespace quarn
