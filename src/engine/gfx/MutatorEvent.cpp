/*
 * Gives the event a readable form: the id by name, with UNKNOWN_EVENT for ids outside the four
 * known ones, and the source's own text or "null".
 */
#include "gfx/MutatorEvent.h"

#include "gfx/Mutator.h"

namespace quarn {

const char* MutatorEvent::idName(int id) {
    switch (id) {
    case MUTATOR_STARTED:
        return "MUTATOR_STARTED";
    case MUTATOR_STOPPED:
        return "MUTATOR_STOPPED";
    case MUTATOR_LOOPED:
        return "MUTATOR_LOOPED";
    case MUTATOR_ENDED:
        return "MUTATOR_ENDED";
    default:
        return "UNKNOWN_EVENT";
    }
}

std::string MutatorEvent::toString() const {
    return std::string("MutatorEvent (id=") + idName(id_) +
           ", source=" + (source_ ? source_->toString() : std::string("null")) + ")\n";
}

} // namespace quarn
