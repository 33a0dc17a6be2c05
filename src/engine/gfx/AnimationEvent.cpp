/*
 * Renders an animation event as text: an id becomes the name of its constant, with UNKNOWN_EVENT
 * for 0 and unlisted numbers, and a missing source prints as null instead of being dereferenced.
 */
#include "gfx/AnimationEvent.h"

#include "gfx/Animation.h"

namespace quarn {

const char* AnimationEvent::idName(int id) {
    switch (id) {
    case ANIMATION_STARTED:
        return "ANIMATION_STARTED";
    case ANIMATION_STOPPED:
        return "ANIMATION_STOPPED";
    case ANIMATION_LOOPED:
        return "ANIMATION_LOOPED";
    case ANIMATION_ENDED:
        return "ANIMATION_ENDED";
    default:
        return "UNKNOWN_EVENT";
    }
}

std::string AnimationEvent::toString() const {
    return std::string("AnimationEvent (id=") + idName(id_) +
           ", source=" + (source_ ? source_->toString() : std::string("null")) + ")";
}

} // namespace quarn
