#pragma once

#include "util/EventListener.h"

namespace quarn {

class TimerEvent;

// Receives a Timer's events on the dispatcher thread.
class TimerListener : public virtual EventListener {
public:
    virtual void handleTimerEvent(const TimerEvent& event) = 0;
};

} // namespace quarn
