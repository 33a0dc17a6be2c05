/*
 * Tests a dispatcher that queues events and delivers them on its own thread once they are due. A
 * recorder stores what arrives and lets the test thread wait for a number of deliveries. Tests of
 * order and due times use a manual clock, where events become due only when the test advances it;
 * tests of the idle sleep measure real time. The later tests cover interruption, failing
 * listeners, destruction from within a delivery, and the static lock held during deliveries.
 */
#include "util/EventDispatcher.h"

#include "platform/Clock.h"
#include "platform/Thread.h"
#include "util/SocketEvent.h"
#include "util/TimerEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quarn {
namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;
using Labels = std::vector<std::string>;

// Records the events it receives: a socket event by its data, a timer event as "t" + ticks.
class Recorder : public TimerListener, public SocketListener {
public:
    // Runs on the dispatcher's thread after each recorded event. Nothing guards this member, so
    // set it before adding the first event.
    std::function<void(const std::string&)> onEvent;

    void handleSocketEvent(const SocketEvent& event) override { record(event.getData().value()); }
    void handleTimerEvent(const TimerEvent& event) override {
        record("t" + std::to_string(event.getTicks()));
    }

    // The condition is checked before sleeping, so deliveries made before the call count as well.
    // It asks for at least count events and returns false on timeout; tests compare seen()
    // afterwards to rule out extra ones.
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout = 3s) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return seen_.size() >= count; });
    }
    // Returns a copy, so the caller can compare it while the dispatcher's thread goes on
    // recording.
    Labels seen() {
        std::lock_guard<std::mutex> guard(mutex_);
        return seen_;
    }
    Steady::time_point lastAt() {
        std::lock_guard<std::mutex> guard(mutex_);
        return lastAt_;
    }

private:
    // The lock is released before onEvent is called, because the mutex is not recursive and a
    // callback that used seen() would otherwise block forever. A waiting test may therefore wake
    // before onEvent has finished.
    void record(const std::string& label) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            seen_.push_back(label);
            lastAt_ = Steady::now();
        }
        changed_.notify_all();
        if (onEvent) {
            onEvent(label);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    Labels seen_;
    Steady::time_point lastAt_;
};

std::shared_ptr<SocketEvent> socketEvent(const std::shared_ptr<SocketListener>& target,
                                         const std::string& label) {
    return std::make_shared<SocketEvent>(SocketEvent::DATA_RECEIVED, nullptr, target, label,
                                         "localhost", 1);
}

// A timer event labelled "t" + label, due delay milliseconds from now.
std::shared_ptr<TimerEvent> timedEvent(const std::shared_ptr<TimerListener>& target, int delay,
                                       int label) {
    // The label travels as the tick count, which the recorder turns back into text: label 2
    // arrives as "t2".
    return std::make_shared<TimerEvent>(TimerEvent::TIMER_TICKED, nullptr, target, delay, label);
}

TEST(EventDispatcherTest, EventsDueTogetherArriveInTheOrderOfAdding) {
    ManualClock clock;
    auto recorder = std::make_shared<Recorder>();
    EventDispatcher dispatcher;
    // All three share one due time because the clock stands still, leaving the order of adding as
    // the only thing that can rank them.
    for (int label : {1, 2, 3}) {
        dispatcher.addEvent(timedEvent(recorder, 50, label));
    }
    // Real time passes but the manual clock does not, giving the dispatcher a chance to deliver
    // too early if it ignored due times.
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(recorder->seen().empty());
    clock.advance(50);
    ASSERT_TRUE(recorder->waitFor(3));
    EXPECT_EQ(recorder->seen(), (Labels{"t1", "t2", "t3"}));
}

TEST(EventDispatcherTest, AnEventNotYetDueDoesNotHoldBackLaterOnes) {
    ManualClock clock;
    auto recorder = std::make_shared<Recorder>();
    EventDispatcher dispatcher;
    dispatcher.addEvent(timedEvent(recorder, 100, 1));
    // This event stands behind one that is not yet due and must still be delivered at once.
    dispatcher.addEvent(socketEvent(recorder, "now"));
    ASSERT_TRUE(recorder->waitFor(1));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(recorder->seen(), Labels{"now"});
    // Tests the exact limit: at 99 ms the event must still wait, and one more millisecond makes it
    // due.
    clock.advance(99);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(recorder->seen(), Labels{"now"});
    clock.advance(1);
    ASSERT_TRUE(recorder->waitFor(2));
    EXPECT_EQ(recorder->seen(), (Labels{"now", "t1"}));
}

// Notes the real time of every clock reading made on another thread than the test's: with one
// event queued that never comes due, the dispatcher reads the clock exactly once per pass.
class PassRecorder {
public:
    // The constructing thread's readings are left out, such as those made while building events.
    // The source always returns the same time, so an event with a delay never comes due. It also
    // captures this, so the object must outlive any use of the clock source; the test declares it
    // before the dispatcher, which is therefore destroyed first.
    PassRecorder() : testThread_(std::this_thread::get_id()) {
        Clock::setSource([this] {
            if (std::this_thread::get_id() != testThread_) {
                std::lock_guard<std::mutex> guard(mutex_);
                passes_.push_back(Steady::now());
            }
            return std::int64_t{5'000'000};
        });
    }
    // Takes the source away before the object it points to is gone.
    ~PassRecorder() { Clock::reset(); }
    PassRecorder(const PassRecorder&) = delete;
    PassRecorder& operator=(const PassRecorder&) = delete;

    // The passes after the given time, once there are at least count of them.
    std::vector<Steady::time_point> passesAfter(Steady::time_point since, std::size_t count) {
        // After ten seconds the passes found so far are returned even if they are too few, so
        // callers must check the size before indexing.
        const auto give_up = Steady::now() + 10s;
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                std::vector<Steady::time_point> later;
                std::copy_if(passes_.begin(), passes_.end(), std::back_inserter(later),
                             [&](auto t) { return t > since; });
                if (later.size() >= count || Steady::now() > give_up) {
                    return later;
                }
            }
            // Sleeps outside the guarded scope, so the dispatcher can record its passes between
            // two looks.
            std::this_thread::sleep_for(5ms);
        }
    }

private:
    std::thread::id testThread_;
    std::mutex mutex_;
    std::vector<Steady::time_point> passes_;
};

// Rounds down to whole milliseconds: 19.9 ms gives 19. The lower limits in the test are one below
// the nominal sleep for this reason.
long gapMs(Steady::time_point from, Steady::time_point to) {
    return static_cast<long>(
               std::chrono::duration_cast<std::chrono::microseconds>(to - from).count()) /
           1000;
}

TEST(EventDispatcherTest, IdleSleepGrowsByTenMillisecondsUpToAHundredAndRestartsAfterADelivery) {
    PassRecorder recorder;
    auto listener = std::make_shared<Recorder>();
    EventDispatcher dispatcher;
    dispatcher.addEvent(timedEvent(listener, 1'000'000, 0)); // never due: one reading per pass
    dispatcher.addEvent(socketEvent(listener, "first"));
    ASSERT_TRUE(listener->waitFor(1));

    // After a delivery the next pass follows at once, then the sleeps grow: 10, 20 ... 100, 100.
    constexpr std::size_t kGaps = 20;
    // Twenty gaps need twenty-one passes. Counting starts at the latest delivery, where the idle
    // sleep begins anew.
    auto passes = recorder.passesAfter(listener->lastAt(), kGaps + 1);
    ASSERT_GE(passes.size(), kGaps + 1);
    for (std::size_t k = 1; k <= kGaps; ++k) {
        // Gap 3 should last 30 ms, and gaps from the tenth on 100 ms. Only a lower limit is
        // checked for each gap, since a busy machine may wake the thread late.
        const long expected = std::min<long>(10 * static_cast<long>(k), 100);
        EXPECT_GE(gapMs(passes[k - 1], passes[k]), expected - 1) << "gap " << k;
    }
    // Takes the shortest of gaps 16 to 20, so one late wake-up does no harm. Without the limit of
    // 100 ms even gap 16 would last 160 ms and exceed the 150 allowed.
    long plateau = 1'000;
    for (std::size_t k = 16; k <= kGaps; ++k) {
        plateau = std::min(plateau, gapMs(passes[k - 1], passes[k]));
    }
    EXPECT_LT(plateau, 150) << "the idle sleep must stop growing at 100 ms";

    // A delivery after the long idle period brings the passes back to back.
    dispatcher.addEvent(socketEvent(listener, "second"));
    ASSERT_TRUE(listener->waitFor(2));
    passes = recorder.passesAfter(listener->lastAt(), 3);
    ASSERT_GE(passes.size(), 3U);
    // The three passes should be about 10 and 20 ms apart again. The upper limit of 60 ms on the
    // first gap tells a restarted sleep from one still at 100 ms.
    EXPECT_LT(gapMs(listener->lastAt(), passes[0]), 10);
    EXPECT_GE(gapMs(passes[0], passes[1]), 9);
    EXPECT_LT(gapMs(passes[0], passes[1]), 60);
    EXPECT_GE(gapMs(passes[1], passes[2]), 19);
}

TEST(EventDispatcherTest, AnEventAddedAfterALongIdlePeriodArrivesWithinAboutAHundredMs) {
    auto listener = std::make_shared<Recorder>();
    EventDispatcher dispatcher;
    // The growing sleeps add up to 10 + 20 + ... + 100 = 550 ms, so after 700 ms the dispatcher is
    // at its longest one.
    std::this_thread::sleep_for(700ms); // long enough to reach the longest idle sleep
    const auto added = Steady::now();
    dispatcher.addEvent(socketEvent(listener, "late"));
    ASSERT_TRUE(listener->waitFor(1));
    // The event may have to wait out one full sleep of 100 ms; the rest is allowance for
    // scheduling.
    EXPECT_LT(listener->lastAt() - added, 200ms);
}

TEST(EventDispatcherTest, InterruptStopsDeliveryAndDropsQueuedAndLaterEvents) {
    ManualClock clock;
    auto listener = std::make_shared<Recorder>();
    // Held by pointer so that the test can choose the moment of destruction and time it.
    auto dispatcher = std::make_unique<EventDispatcher>();
    EXPECT_TRUE(dispatcher->isRunning());
    dispatcher->addEvent(timedEvent(listener, 50, 1));
    std::this_thread::sleep_for(20ms);
    dispatcher->interrupt();
    EXPECT_FALSE(dispatcher->isRunning());
    clock.advance(50);
    dispatcher->addEvent(socketEvent(listener, "after"));
    // Longer than the longest idle sleep, so a thread that was still delivering would have made
    // another pass by now.
    std::this_thread::sleep_for(150ms);
    EXPECT_TRUE(listener->seen().empty());
    const auto begin = Steady::now();
    dispatcher.reset();
    EXPECT_LT(Steady::now() - begin, 1s);
    // Only the test's own reference may remain: the dropped events must not keep the listener
    // alive.
    EXPECT_EQ(listener.use_count(), 1);
}

TEST(EventDispatcherTest, InterruptFromAListenerEndsThePassThere) {
    ManualClock clock;
    auto listener = std::make_shared<Recorder>();
    EventDispatcher dispatcher;
    // The interrupt comes from the dispatcher's own thread, in the middle of a pass. All three
    // events are due at the same moment, so the other two show whether the pass really ends there.
    listener->onEvent = [&](const std::string& label) {
        if (label == "t1") {
            dispatcher.interrupt();
        }
    };
    for (int label : {1, 2, 3}) {
        dispatcher.addEvent(timedEvent(listener, 10, label));
    }
    clock.advance(10);
    ASSERT_TRUE(listener->waitFor(1));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(listener->seen(), Labels{"t1"});
}

TEST(EventDispatcherTest, AddingFromAnInterruptedThreadDropsTheEventAndClearsTheRequest) {
    auto listener = std::make_shared<Recorder>();
    EventDispatcher dispatcher;
    // Sets the interrupt request of the test's own thread, not the dispatcher's. The next addEvent
    // uses it up by dropping its event, so the one after that is accepted normally.
    Thread::current()->interrupt();
    dispatcher.addEvent(socketEvent(listener, "dropped"));
    EXPECT_FALSE(Thread::isInterrupted());
    dispatcher.addEvent(socketEvent(listener, "kept"));
    ASSERT_TRUE(listener->waitFor(1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(listener->seen(), Labels{"kept"});
}

// An event class the dispatcher does not know.
class OtherEvent : public Event {
public:
    // Derives straight from Event, so neither the timer nor the socket handler fits it, although
    // its target is a live listener.
    explicit OtherEvent(const std::shared_ptr<EventListener>& target)
        : Event(7, nullptr, target, 0) {}
};

TEST(EventDispatcherTest, UndeliverableEventsVanishAndFailingListenersDoNotStopIt) {
    auto listener = std::make_shared<Recorder>();
    EventDispatcher dispatcher;
    // Adds an event during a delivery and then throws. The addition must neither block nor be
    // lost, and the exception must not end the dispatcher's thread.
    listener->onEvent = [&](const std::string& label) {
        if (label == "throws") {
            dispatcher.addEvent(socketEvent(listener, "posted by a listener"));
            throw std::runtime_error("listener failure");
        }
    };
    auto gone = std::make_shared<Recorder>();
    auto toGone = socketEvent(gone, "never");
    // Releases the test's last reference to this target before its event is even queued.
    gone.reset();
    dispatcher.addEvent(nullptr);
    dispatcher.addEvent(socketEvent(nullptr, "no target"));
    dispatcher.addEvent(toGone);
    dispatcher.addEvent(std::make_shared<OtherEvent>(listener));
    dispatcher.addEvent(socketEvent(listener, "throws"));
    dispatcher.addEvent(socketEvent(listener, "next"));
    ASSERT_TRUE(listener->waitFor(3));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(listener->seen(), (Labels{"throws", "next", "posted by a listener"}));
}

TEST(EventDispatcherTest, AListenerMayDropTheLastReferenceToItsDispatcher) {
    auto listener = std::make_shared<Recorder>();
    auto dispatcher = std::make_shared<EventDispatcher>();
    std::weak_ptr<EventDispatcher> watch = dispatcher;
    // This becomes the one lasting owner, so resetting it inside the listener can run the
    // destructor on the dispatcher's own thread, and a thread cannot join itself.
    std::shared_ptr<EventDispatcher> held = dispatcher;
    dispatcher.reset();
    std::atomic<bool> dropped{false};
    listener->onEvent = [&](const std::string&) {
        held.reset();
        dropped = true;
    };
    watch.lock()->addEvent(socketEvent(listener, "bye"));
    // Waits up to 600 * 5 ms = 3 s. The flag is atomic because the listener sets it on another
    // thread.
    for (int i = 0; i < 600 && !dropped; ++i) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(dropped.load());
    EXPECT_TRUE(watch.expired());
    std::this_thread::sleep_for(50ms); // let the detached thread finish
}

TEST(EventDispatcherTest, DeliveriesHoldTheDeliveryLock) {
    std::recursive_mutex scene;
    // The lock is static and applies to all dispatchers. It has to be set back to null before this
    // local mutex is destroyed, or a later delivery would use a dead mutex.
    EventDispatcher::setDeliveryLock(&scene);
    auto listener = std::make_shared<Recorder>();
    {
        EventDispatcher dispatcher;
        // Taken before the event is added, so the delivery cannot slip through before the lock is
        // held.
        std::unique_lock<std::recursive_mutex> held(scene);
        dispatcher.addEvent(socketEvent(listener, "waits"));
        EXPECT_FALSE(listener->waitFor(1, 60ms));
        held.unlock();
        EXPECT_TRUE(listener->waitFor(1));
    }
    EventDispatcher::setDeliveryLock(nullptr);
}

// The connection is dropped by code that holds the scene lock (a log-out) while replies are
// still arriving and the dispatcher waits for that lock to hand the next one over.
TEST(EventDispatcherTest, DroppingADispatcherUnderItsDeliveryLockReturnsAndDeliversNoMore) {
    std::recursive_mutex scene;
    EventDispatcher::setDeliveryLock(&scene);
    auto listener = std::make_shared<Recorder>();
    auto dispatcher = std::make_unique<EventDispatcher>();
    dispatcher->addEvent(socketEvent(listener, "first"));
    ASSERT_TRUE(listener->waitFor(1));

    std::promise<void> finished;
    // A thread's join has no time limit, but a future can be waited on for a limited time, which
    // lets the test report a deadlock instead of hanging.
    auto dropped = finished.get_future();
    std::thread loggingOut([&] {
        std::unique_lock<std::recursive_mutex> held(scene);
        std::atomic<bool> arriving{true};
        // The events are added from a separate thread that never takes the scene lock, so the
        // queue keeps filling while the dispatcher waits for it.
        std::thread replies([&] {
            for (int i = 0; arriving; ++i) {
                dispatcher->addEvent(socketEvent(listener, "reply " + std::to_string(i)));
                std::this_thread::sleep_for(1ms);
            }
        });
        // Long enough for the dispatcher to take a reply and wait for the lock with it.
        std::this_thread::sleep_for(60ms);
        arriving = false;
        // This thread uses the dispatcher pointer, so it must have ended before the pointer is
        // reset.
        replies.join();
        // The heart of the test: the scene lock is still held here. A destructor that waited for a
        // thread blocked on that lock would never return.
        dispatcher.reset();
        held.unlock();
        finished.set_value();
    });
    if (dropped.wait_for(2s) != std::future_status::ready) {
        std::fprintf(stderr, "deadlocked: dropping the dispatcher waited for the held lock\n");
        std::fflush(stderr);
        // Ends the process at once. Returning from the test would destroy a std::thread that is
        // still joinable, which calls std::terminate, and joining it would hang.
        std::_Exit(1);
    }
    loggingOut.join();
    EXPECT_EQ(listener->seen(), Labels{"first"}) << "nothing is delivered once it is dropped";
    // This also covers the reply the dispatcher had already taken from the queue when it was
    // dropped.
    EXPECT_EQ(listener.use_count(), 1) << "the queued replies went with the dispatcher";
    EventDispatcher::setDeliveryLock(nullptr);
}

} // namespace
} // namespace quarn
