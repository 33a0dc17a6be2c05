#pragma once

#include "util/Event.h"
#include "util/TimerListener.h"

#include <string>

namespace quarn {

// An event of a Timer, due interval milliseconds after its creation.
class TimerEvent : public Event {
public:
    static constexpr int TIMER_STARTED = 1;
    static constexpr int TIMER_STOPPED = 2;
    static constexpr int TIMER_TICKED = 3;

    TimerEvent(int id, const std::shared_ptr<void>& source,
               const std::shared_ptr<TimerListener>& target, int interval, int ticks);

    int getInterval() const { return interval_; }
    // The timer's tick count when the event was made.
    int getTicks() const { return ticks_; }
    // "TimerEvent (id=TIMER_TICKED, interval=1000, ticks=2)"
    std::string toString() const;

private:
    int interval_;
    int ticks_;
};

} // namespace quarn
