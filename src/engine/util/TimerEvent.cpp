/*
 * Carries a timer's interval and tick count through the dispatcher and renders them as text for
 * display.
 */
#include "util/TimerEvent.h"

namespace quarn {

namespace {
const char* kindName(int id) {
    switch (id) {
    case TimerEvent::TIMER_STARTED:
        return "TIMER_STARTED";
    case TimerEvent::TIMER_STOPPED:
        return "TIMER_STOPPED";
    case TimerEvent::TIMER_TICKED:
        return "TIMER_TICKED";
    default:
        return "UNKNOWN_EVENT";
    }
}
} // namespace

// The interval goes to the base class and is also kept here, where getInterval and toString read
// it.
TimerEvent::TimerEvent(int id, const std::shared_ptr<void>& source,
                       const std::shared_ptr<TimerListener>& target, int interval, int ticks)
    : Event(id, source, target, interval), interval_(interval), ticks_(ticks) {}

std::string TimerEvent::toString() const {
    return std::string("TimerEvent (id=") + kindName(getID()) +
           ", interval=" + std::to_string(interval_) + ", ticks=" + std::to_string(ticks_) + ")";
}

} // namespace quarn
