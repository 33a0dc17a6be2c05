/*
 * Builds the event's text form, with "null" for an absent cursor and UNKNOWN_EVENT for an id other
 * than CURSOR_CHANGED.
 */
#include "gfx/MouseCursorEvent.h"

#include "gfx/MouseCursor.h"

namespace quarn {

std::string MouseCursorEvent::toString() const {
    auto text = [](const std::shared_ptr<MouseCursor>& c) {
        return c ? c->toString() : std::string("null");
    };
    return std::string("MouseCursorEvent (id=") +
           (id_ == CURSOR_CHANGED ? "CURSOR_CHANGED" : "UNKNOWN_EVENT") +
           ", oldCursor=" + text(oldCursor_) + ", newCursor=" + text(newCursor_) + ")";
}

} // namespace quarn
