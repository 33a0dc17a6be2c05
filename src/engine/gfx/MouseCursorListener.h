/*
 * Lets an object be told of cursor changes through one callback.
 */
#pragma once

#include "gfx/MouseCursorEvent.h"

namespace quarn {

class MouseCursorListener {
public:
    virtual ~MouseCursorListener() = default;
    virtual void handleMouseCursorEvent(MouseCursorEvent& event) = 0;
};

} // namespace quarn
