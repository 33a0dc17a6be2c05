/*
 * Passes line events to the owner while holding the recursive mutex that detach() needs to clear
 * it.
 */
#include "platform/LineListenerRelay.h"

namespace quarn {

void LineListenerRelay::detach() {
    std::lock_guard lock(mutex_);
    owner_ = nullptr;
}

void LineListenerRelay::update(const LineEvent& event) {
    std::lock_guard lock(mutex_);
    if (owner_ != nullptr) {
        owner_->update(event);
    }
}

} // namespace quarn
