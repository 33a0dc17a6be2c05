/*
 * Carries one cursor change to the listeners: an id and the cursors before and after, fixed at
 * construction and readable through getters.
 */
#pragma once

#include <memory>
#include <string>

namespace quarn {

class MouseCursor;

// Announces a change of the cursor the surface shows.
class MouseCursorEvent {
public:
    static constexpr int UNKNOWN_EVENT = 0;
    static constexpr int CURSOR_CHANGED = 1;

    MouseCursorEvent(int id, std::shared_ptr<MouseCursor> oldCursor,
                     std::shared_ptr<MouseCursor> newCursor)
        : id_(id), oldCursor_(std::move(oldCursor)), newCursor_(std::move(newCursor)) {}

    int getID() const { return id_; }
    const std::shared_ptr<MouseCursor>& getOldCursor() const { return oldCursor_; }
    const std::shared_ptr<MouseCursor>& getNewCursor() const { return newCursor_; }
    // "MouseCursorEvent (id=CURSOR_CHANGED, oldCursor=..., newCursor=...)"
    std::string toString() const;

private:
    int id_;
    // Shared ownership keeps both cursors alive as long as the event; either is null when no
    // cursor was or is shown.
    std::shared_ptr<MouseCursor> oldCursor_;
    std::shared_ptr<MouseCursor> newCursor_;
};

} // namespace quarn
