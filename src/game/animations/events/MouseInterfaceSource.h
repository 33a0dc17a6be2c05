#pragma once

#include "animations/events/MouseInterfaceListener.h"

#include <vector>

namespace quarn {

// The listener list every game window that reports gestures keeps: the windows derive from it
// so that each offers the same three operations. The listeners are not owned.
class MouseInterfaceSource {
public:
    virtual ~MouseInterfaceSource() = default;

    // Appends the listener unless it is registered already; none is ignored.
    void addMouseInterfaceListener(MouseInterfaceListener* listener);
    // None, or a listener that was never added, changes nothing.
    void removeMouseInterfaceListener(MouseInterfaceListener* listener);
    // Every listener in the order they were added, synchronously. A listener may add or remove
    // listeners while it runs: the pass goes over the list as it stood when the event came.
    void processMouseInterfaceEvent(MouseInterfaceEvent& event);

    const std::vector<MouseInterfaceListener*>& getMouseInterfaceListeners() const {
        return listeners_;
    }

private:
    std::vector<MouseInterfaceListener*> listeners_;
};

} // namespace quarn
