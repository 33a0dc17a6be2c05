/*
 * Runs a countdown as a chain of events: handling one event passes it to the listener and then
 * posts the next to this same timer. At most one follow-up is posted per event, so the chain ends
 * when none is.
 */
#include "util/Timer.h"

#include "util/Debugger.h"

namespace quarn {

Timer::Timer(std::shared_ptr<EventDispatcher> dispatcher,
             const std::shared_ptr<TimerListener>& listener, int interval)
    : dispatcher_(std::move(dispatcher)), listener_(listener), interval_(interval) {}

void Timer::post(int id, int interval, int ticks) {
    // Gives null, where shared_from_this would throw, if no shared_ptr holds the timer.
    auto self = weak_from_this().lock();
    if (!self) {
        Debugger::println("Timer.post: the timer is not held by a shared_ptr", Debugger::ERROR);
        return;
    }
    if (dispatcher_) {
        dispatcher_->addEvent(std::make_shared<TimerEvent>(id, self, self, interval, ticks));
    }
}

void Timer::start(int count) {
    if (running_.load()) {
        return;
    }
    ticks_.store(count);
    post(TimerEvent::TIMER_STARTED, 0, count);
}

void Timer::stop() {
    const int ticks = ticks_.load();
    if (!running_.load() || ticks == 0) {
        return;
    }
    post(TimerEvent::TIMER_STOPPED, 0, ticks);
}

void Timer::handleTimerEvent(const TimerEvent& event) {
    switch (event.getID()) {
    case TimerEvent::TIMER_STARTED:
        running_.store(true);
        [[fallthrough]];
    case TimerEvent::TIMER_TICKED: {
        if (running_.load()) {
            if (auto listener = listener_.lock()) {
                listener->handleTimerEvent(event);
            }
        }
        // A tick still queued when TIMER_STOPPED arrives ends here without a follow-up.
        if (!running_.load()) {
            return;
        }
        // Read after the listener's call, so an interval set there already applies to the next
        // event.
        const int interval = interval_.load();
        const int ticks = ticks_.load();
        // After start(2), the start event lowers ticks to 1 and posts a tick; that tick lowers it
        // to 0 and posts the stop.
        if (ticks > 1) {
            ticks_.store(ticks - 1);
            post(TimerEvent::TIMER_TICKED, interval, ticks - 1);
        } else if (ticks == 1) {
            // With ticks at 0, stop() posts no second TIMER_STOPPED while this one waits.
            ticks_.store(0);
            post(TimerEvent::TIMER_STOPPED, interval, 0);
        } else {
            // A count of 0 or below ticks on unchanged (taking one away would only be put back).
            post(TimerEvent::TIMER_TICKED, interval, ticks);
        }
        break;
    }
    case TimerEvent::TIMER_STOPPED:
        // Cleared before the listener is called, so it can start the timer again from its handler.
        running_.store(false);
        if (auto listener = listener_.lock()) {
            listener->handleTimerEvent(event);
        }
        break;
    default:
        break;
    }
}

} // namespace quarn
