#pragma once

#include "sfx/SoundEvent.h"

namespace quarn {

// Receives the play notifications of effects and music streams, on the thread that fires them.
class SoundListener {
public:
    virtual ~SoundListener() = default;
    virtual void handleSoundEvent(const SoundEvent& event) = 0;
};

} // namespace quarn
