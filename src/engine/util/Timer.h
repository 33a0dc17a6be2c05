#pragma once

#include "util/EventDispatcher.h"
#include "util/TimerEvent.h"
#include "util/TimerListener.h"

#include <atomic>
#include <memory>

namespace quarn {

// Timed events on a dispatcher, passed to a listener. A run started with start(n), n >= 1, gives
// TIMER_STARTED (ticks n) at once, TIMER_TICKED with ticks n-1 ... 1 one interval apart and
// TIMER_STOPPED (ticks 0) n intervals after the start. A negative count ticks with that count
// without end until stop(); a count of 0 ticks until the dispatcher stops (stop() has no effect).
//
// The timer is the target of its own events, so it must be held by a std::shared_ptr
// (std::make_shared). It refers to its listener without keeping it alive: the listener is
// normally the owner of the timer. start, stop and setInterval may be called from any thread;
// running and ticks change on the dispatcher thread when the events are delivered.
class Timer : public TimerListener, public std::enable_shared_from_this<Timer> {
public:
    static constexpr int DEFAULT_INTERVAL = 1000;

    Timer(std::shared_ptr<EventDispatcher> dispatcher,
          const std::shared_ptr<TimerListener>& listener, int interval = DEFAULT_INTERVAL);

    bool isRunning() const { return running_.load(); }
    int getInterval() const { return interval_.load(); }
    int getTicks() const { return ticks_.load(); }
    // Events already queued keep their due times; later events use the new interval.
    void setInterval(int milliseconds) { interval_.store(milliseconds); }

    void start() { start(1); }
    // Sets the ticks and queues TIMER_STARTED, due at once; ignored while running.
    void start(int count);
    // Queues TIMER_STOPPED with the current ticks, due at once, when running and ticks is not 0.
    void stop();

    // The timer's reaction to its own events, on the dispatcher thread.
    void handleTimerEvent(const TimerEvent& event) override;

private:
    void post(int id, int interval, int ticks);

    std::shared_ptr<EventDispatcher> dispatcher_;
    std::weak_ptr<TimerListener> listener_;
    std::atomic<int> interval_;
    std::atomic<int> ticks_{0};
    std::atomic<bool> running_{false};
};

} // namespace quarn
