/*
 * Keeps a list of listeners and hands events to them; the mutex guards the list alone and is not
 * held while a handler runs.
 */
#include "sfx/SoundListeners.h"

#include <algorithm>

namespace quarn {

void SoundListeners::add(const std::shared_ptr<SoundListener>& listener) {
    if (!listener) {
        return;
    }
    std::lock_guard lock(mutex_);
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void SoundListeners::remove(const std::shared_ptr<SoundListener>& listener) {
    if (!listener) {
        return;
    }
    std::lock_guard lock(mutex_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void SoundListeners::process(const SoundEvent& event) {
    std::vector<std::shared_ptr<SoundListener>> snapshot;
    {
        // Copying the shared pointers lets handlers call add or remove without a deadlock and
        // keeps a listener alive until the walk ends.
        std::lock_guard lock(mutex_);
        snapshot = listeners_;
    }
    for (const auto& listener : snapshot) {
        listener->handleSoundEvent(event);
    }
}

} // namespace quarn
