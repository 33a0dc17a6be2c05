/*
 * Renders a state event as text by mapping its id to a constant's name and its two states to their
 * names.
 */
#include "util/StateEvent.h"

#include "util/State.h"

namespace quarn {

namespace {
const char* kindName(int id) {
    switch (id) {
    case StateEvent::STATE_CHANGED:
        return "STATE_CHANGED";
    case StateEvent::STATE_ENTERED:
        return "STATE_ENTERED";
    case StateEvent::STATE_EXITED:
        return "STATE_EXITED";
    default:
        return "UNKNOWN_EVENT";
    }
}

// Either state may be absent, as the old one is in the first change.
std::string nameOf(const State* state) {
    return state ? state->getName() : "null";
}
} // namespace

std::string StateEvent::toString() const {
    return std::string("StateEvent (id=") + kindName(id_) + ", source=" + nameOf(source_) +
           ", opposite=" + nameOf(opposite_) + ")\n";
}

} // namespace quarn
