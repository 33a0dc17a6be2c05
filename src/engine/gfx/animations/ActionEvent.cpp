/*
 * Formats an action event as text.
 */
#include "gfx/animations/ActionEvent.h"

namespace quarn {

std::string ActionEvent::toString() const {
    // A command text "null" prints the same as none.
    return "ActionEvent (id=" + std::to_string(id_) + ", command=" + command_.value_or("null") +
           ")";
}

} // namespace quarn
