/*
 * Builds the log text of a sound event: toString joins the name that idName gives for the id with
 * the source's own text, or with "null" when there is no source.
 */
#include "sfx/SoundEvent.h"

#include "sfx/SoundSource.h"

namespace quarn {

std::string SoundEvent::idName(int id) {
    switch (id) {
    case SOUND_STARTED:
        return "SOUND_STARTED";
    case SOUND_STOPPED:
        return "SOUND_STOPPED";
    case SOUND_LOOPED:
        return "SOUND_LOOPED";
    case SOUND_ENDED:
        return "SOUND_ENDED";
    default:
        return "UNKNOWN_EVENT";
    }
}

std::string SoundEvent::toString() const {
    return "SoundEvent (id=" + idName(id_) +
           ", src=" + (source_ != nullptr ? source_->toString() : std::string("null")) + ")";
}

} // namespace quarn
