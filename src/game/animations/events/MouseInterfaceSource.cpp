/*
 * Keeps a duplicate-free list of listener pointers and delivers an event by walking a copy of it
 * while checking the live list before each call.
 */
#include "animations/events/MouseInterfaceSource.h"

#include <algorithm>

namespace quarn {

void MouseInterfaceSource::addMouseInterfaceListener(MouseInterfaceListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

// The list holds bare pointers, so a listener has to be removed before it is destroyed.
void MouseInterfaceSource::removeMouseInterfaceListener(MouseInterfaceListener* listener) {
    if (!listener) {
        return;
    }
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void MouseInterfaceSource::processMouseInterfaceEvent(MouseInterfaceEvent& event) {
    // A listener added during the pass is missing from this copy and isn't called for this event.
    const std::vector<MouseInterfaceListener*> pass = listeners_;
    for (MouseInterfaceListener* listener : pass) {
        // One removed by an earlier listener of this pass is not called any more.
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
            listener->handleMouseInterfaceEvent(event);
        }
    }
}

} // namespace quarn
