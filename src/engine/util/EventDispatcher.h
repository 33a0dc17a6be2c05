#pragma once

#include "platform/Thread.h"
#include "util/Event.h"

#include <memory>
#include <mutex>

namespace quarn {

// A thread of its own that holds a queue of events and hands each one to its target once it is
// due: a TimerEvent to TimerListener::handleTimerEvent, a SocketEvent to
// SocketListener::handleSocketEvent; anything else, and events whose target is gone, vanish.
//
// Each pass walks the queue once in the order of adding and delivers every event that is due; a
// pass that delivers nothing is followed by an idle sleep that grows by 10 ms up to
// MAX_SLEEP_TIME, a pass that delivers something by the next pass at once. The dispatcher runs
// from creation until interrupt() (or an interruption of its idle sleep); it then delivers
// nothing more, drops events added later and cannot be restarted.
class EventDispatcher {
public:
    static constexpr long MAX_SLEEP_TIME = 100;

    // Starts the dispatcher thread.
    EventDispatcher();
    // Stops the thread and waits for it, unless called on the dispatcher thread itself (a
    // listener dropping the last reference), which then ends after the current delivery. The
    // caller may hold the delivery lock: a stopped dispatcher no longer waits for it.
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Appends the event to the queue. Dropped without notice when the dispatcher has stopped, or
    // when the calling thread's interruption request ends the wait for the queue lock.
    void addEvent(std::shared_ptr<Event> event);
    // Stops the dispatcher: no further deliveries, and an idle sleep is cut short.
    void interrupt();
    bool isRunning() const;

    // A lock held around every delivery of every dispatcher (the scene lock, so that listeners
    // may change the scene graph); none by default. Set once at start-up.
    static void setDeliveryLock(std::recursive_mutex* lock);

private:
    struct Core;
    static void run(const std::shared_ptr<Core>& core);

    std::shared_ptr<Core> core_;
    Thread thread_;
};

} // namespace quarn
