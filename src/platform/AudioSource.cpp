/*
 * Holds what the mixer's sources share: gain, open and active state, and listeners. Playback state
 * is guarded by the mixer's lock, the listener list by its own mutex. An event goes from
 * postLocked into the mixer's queue and comes back through deliver on the thread that runs the
 * queue.
 */
#include "platform/AudioSource.h"

#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace quarn {

AudioSource::AudioSource(std::shared_ptr<AudioMixer> mixer) : mixer_(std::move(mixer)) {}

void AudioSource::addLineListener(const std::shared_ptr<LineListener>& listener) {
    if (!listener) {
        return;
    }
    std::lock_guard lock(listenersMutex_);
    // A listener added twice is still told once per event.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void AudioSource::removeLineListener(const std::shared_ptr<LineListener>& listener) {
    std::lock_guard lock(listenersMutex_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void AudioSource::setMasterGain(float decibels) {
    // NaN is tested by itself because it compares false with both limits. A refused value throws
    // before the lock, leaving the gain unchanged.
    if (std::isnan(decibels) || decibels < MIN_GAIN) {
        throw std::invalid_argument("Requested value " + std::to_string(decibels) +
                                    " smaller than minimum value " + std::to_string(MIN_GAIN) +
                                    ".");
    }
    if (decibels > MAX_GAIN) {
        throw std::invalid_argument("Requested value " + std::to_string(decibels) +
                                    " exceeds allowable maximum value " + std::to_string(MAX_GAIN) +
                                    ".");
    }
    std::lock_guard lock(mixer_->lock());
    gainDecibels_ = decibels;
    // Decibels become an amplitude factor: 0 dB gives 1, -20 dB gives 0.1.
    gainFactor_ = static_cast<float>(std::pow(10.0, decibels / 20.0));
}

float AudioSource::getMasterGain() const {
    std::lock_guard lock(mixer_->lock());
    return gainDecibels_;
}

bool AudioSource::isOpen() const {
    // The mutex is not recursive, so these getters must not be called with the mixer's lock held.
    std::lock_guard lock(mixer_->lock());
    return open_;
}

bool AudioSource::isActive() const {
    std::lock_guard lock(mixer_->lock());
    return active_;
}

void AudioSource::postLocked(LineEvent::Type type, long long framePosition) {
    // The queued reference keeps this source alive until delivery. shared_from_this needs an
    // owning shared_ptr, so this cannot be used during construction.
    mixer_->post(shared_from_this(), LineEvent{type, framePosition});
}

void AudioSource::attachLocked() {
    mixer_->attachLocked(shared_from_this());
}

void AudioSource::deliver(const LineEvent& event) {
    std::vector<std::shared_ptr<LineListener>> listeners;
    {
        std::lock_guard lock(listenersMutex_);
        // Listeners are called from a copy, so update may add or remove listeners without blocking
        // on the mutex. One removed during a delivery can still get that event.
        listeners = listeners_;
    }
    for (const auto& listener : listeners) {
        listener->update(event);
    }
}

} // namespace quarn
