/*
 * Sets the name before registering, because addState checks it for emptiness and duplicates.
 */
#include "util/State.h"

#include "util/StateMachine.h"

namespace quarn {

State::State(StateMachine& stateMachine, std::string name)
    : stateMachine_(stateMachine), name_(std::move(name)) {
    stateMachine_.addState(this);
}

} // namespace quarn
