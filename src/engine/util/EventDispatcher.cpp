#include "util/EventDispatcher.h"

#include "platform/Clock.h"
#include "util/Debugger.h"
#include "util/Semaphore.h"
#include "util/SocketEvent.h"
#include "util/TimerEvent.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>

namespace quarn {

namespace {

constexpr long kSleepStep = 10;

std::atomic<std::recursive_mutex*> deliveryLock{nullptr};

// Hands the event to its target while the dispatcher runs; failures of a listener are logged
// and go no further. The delivery lock is only tried while the dispatcher runs: whoever stops
// it may hold that lock while it waits for this thread to end, and the event is then dropped.
void deliver(const Event& event, const std::atomic<bool>& running) {
    auto target = event.getTarget();
    if (!target) {
        return;
    }
    std::unique_lock<std::recursive_mutex> scene;
    if (auto* lock = deliveryLock.load()) {
        scene = std::unique_lock<std::recursive_mutex>(*lock, std::defer_lock);
        if (!Thread::lockWhile(scene, running) || !running.load()) {
            return;
        }
    }
    try {
        if (const auto* timerEvent = dynamic_cast<const TimerEvent*>(&event)) {
            if (auto* listener = dynamic_cast<TimerListener*>(target.get())) {
                listener->handleTimerEvent(*timerEvent);
            }
        } else if (const auto* socketEvent = dynamic_cast<const SocketEvent*>(&event)) {
            if (auto* listener = dynamic_cast<SocketListener*>(target.get())) {
                listener->handleSocketEvent(*socketEvent);
            }
        }
    } catch (const std::exception& error) {
        Debugger::println(std::string("EventDispatcher.run: a listener failed: ") + error.what(),
                          Debugger::ERROR);
    } catch (...) {
        Debugger::println("EventDispatcher.run: a listener failed", Debugger::ERROR);
    }
}

} // namespace

struct EventDispatcher::Core {
    std::atomic<bool> running{true};
    // Taken around every append and every read-and-remove, as the queue's interruptible lock.
    Semaphore lock{1};
    // Guards the deque itself (also for the count read at the start of a pass).
    std::mutex queueMutex;
    std::deque<std::shared_ptr<Event>> events;

    std::size_t count() {
        std::lock_guard<std::mutex> guard(queueMutex);
        return events.size();
    }

    // Removes and returns the event at the position when it is due at now; nullptr otherwise.
    std::shared_ptr<Event> takeIfDue(std::size_t position, std::int64_t now) {
        std::lock_guard<std::mutex> guard(queueMutex);
        if (position >= events.size() || !events[position]->getWhen(now)) {
            return nullptr;
        }
        auto event = std::move(events[position]);
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(position));
        return event;
    }
};

EventDispatcher::EventDispatcher() : core_(std::make_shared<Core>()) {
    thread_.start([core = core_] { run(core); }, "EventDispatcher");
}

EventDispatcher::~EventDispatcher() {
    interrupt();
    if (thread_.isCurrent()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

void EventDispatcher::addEvent(std::shared_ptr<Event> event) {
    if (!event || !core_->running.load()) {
        return;
    }
    if (core_->lock.acquire() != Semaphore::Outcome::Acquired) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(core_->queueMutex);
        // Checked again under the queue's mutex: the stopping thread empties the queue after
        // clearing the flag, so nothing can be left behind in it.
        if (core_->running.load()) {
            core_->events.push_back(std::move(event));
        }
    }
    core_->lock.release();
}

void EventDispatcher::interrupt() {
    core_->running.store(false);
    thread_.interrupt();
}

bool EventDispatcher::isRunning() const {
    return core_->running.load();
}

void EventDispatcher::setDeliveryLock(std::recursive_mutex* lock) {
    deliveryLock.store(lock);
}

void EventDispatcher::run(const std::shared_ptr<Core>& core) {
    Debugger::println("EventDispatcher thread started.", Debugger::DEBUG);
    long idleSleep = 0;
    while (core->running.load()) {
        std::size_t delivered = 0;
        const std::size_t queued = core->count();
        // One moment for the whole pass: were the clock read per event, a pass that began just
        // before several events fell due together would deliver the later ones first.
        const std::int64_t now = Clock::millis();
        for (std::size_t i = 0; i < queued && core->running.load(); ++i) {
            if (core->lock.acquire() != Semaphore::Outcome::Acquired) {
                continue; // an interruption request skips this position for this pass
            }
            auto event = core->takeIfDue(i - delivered, now);
            core->lock.release();
            if (event) {
                ++delivered;
                deliver(*event, core->running);
            }
        }
        if (delivered > 0) {
            idleSleep = 0;
            continue;
        }
        if (idleSleep < MAX_SLEEP_TIME) {
            idleSleep += kSleepStep;
        }
        if (!Thread::sleep(idleSleep)) {
            core->running.store(false);
        }
    }
    core->running.store(false);
    {
        // Undelivered events go with the thread; this also lets go of their sources and targets.
        std::lock_guard<std::mutex> guard(core->queueMutex);
        core->events.clear();
    }
    Debugger::println("EventDispatcher thread stopped.", Debugger::DEBUG);
}

} // namespace quarn
