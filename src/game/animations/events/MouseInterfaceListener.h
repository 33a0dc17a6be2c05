#pragma once

#include "animations/events/MouseInterfaceEvent.h"

namespace quarn {

// The view that owns a game window and decides what the window's gestures mean.
class MouseInterfaceListener {
public:
    virtual ~MouseInterfaceListener() = default;
    virtual void handleMouseInterfaceEvent(MouseInterfaceEvent& event) = 0;
};

} // namespace quarn
