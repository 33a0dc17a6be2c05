/*
 * Runs real timers against a live event dispatcher and checks the started, ticked and stopped
 * events they deliver. A fixture usually wires dispatcher, recorder and timer together; the test
 * starts the timer, blocks until the recorder has enough events, and then compares a copy of the
 * record. Timing is real, so elapsed times are mostly checked as lower bounds, and a sleep of
 * several intervals shows that no further event arrives.
 */
#include "util/Timer.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quarn {
namespace {

using namespace std::chrono_literals;

// Equality looks at id and ticks alone, so expected rows can leave out the time and the running
// flag, which vary or are checked separately.
struct Seen {
    int id;
    int ticks;
    std::int64_t at = 0;
    bool running = false;
    bool operator==(const Seen& other) const { return id == other.id && ticks == other.ticks; }
};

// Lets a failed comparison print readable pairs such as (1, 3).
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "(" << seen.id << ", " << seen.ticks << ")";
}

constexpr int STARTED = TimerEvent::TIMER_STARTED;
constexpr int TICKED = TimerEvent::TIMER_TICKED;
constexpr int STOPPED = TimerEvent::TIMER_STOPPED;

// Records what a timer hands on, with the wall-clock time and the timer's running flag.
class TimerRecorder : public TimerListener {
public:
    // Filled in after construction, because the timer needs its listener first. While it is null,
    // events are recorded as not running.
    std::shared_ptr<Timer> timer;
    // Set it before the timer starts: it is read without the lock.
    std::function<void(const TimerEvent&)> onEvent;

    void handleTimerEvent(const TimerEvent& event) override {
        {
            // The inner block releases the lock before waiters are woken and the callback runs, so
            // a callback may call seen() without deadlocking on the mutex.
            std::lock_guard<std::mutex> guard(mutex_);
            seen_.push_back(
                {event.getID(), event.getTicks(), Clock::millis(), timer && timer->isRunning()});
        }
        changed_.notify_all();
        if (onEvent) {
            onEvent(event);
        }
    }
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout = 3s) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate looks at what is already recorded, so events that came before the call
        // count too. The result is false if the timeout passes first.
        return changed_.wait_for(lock, timeout, [&] { return seen_.size() >= count; });
    }
    // Waits until an event of the kind has been handed on.
    bool waitForKind(int id, std::chrono::milliseconds timeout = 3s) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            return std::any_of(seen_.begin(), seen_.end(),
                               [id](const Seen& each) { return each.id == id; });
        });
    }
    std::vector<Seen> seen() {
        // Returns a copy made under the lock, so a test can walk it while more events come in.
        std::lock_guard<std::mutex> guard(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Seen> seen_;
};

struct TimerFixture {
    std::shared_ptr<EventDispatcher> dispatcher = std::make_shared<EventDispatcher>();
    std::shared_ptr<TimerRecorder> listener = std::make_shared<TimerRecorder>();
    std::shared_ptr<Timer> timer;

    explicit TimerFixture(int interval) {
        timer = std::make_shared<Timer>(dispatcher, listener, interval);
        listener->timer = timer;
    }
    // The recorder holds a shared pointer to the timer that was given the recorder as listener;
    // the reset undoes that link before the dispatcher is interrupted. A timer may still be
    // running at this point.
    ~TimerFixture() {
        listener->timer.reset();
        dispatcher->interrupt();
    }
};

TEST(TimerTest, ACountedRunStartsTicksDownAndStops) {
    const struct {
        int count;
        std::vector<Seen> expected;
    } cases[] = {
        {1, {{STARTED, 1}, {STOPPED, 0}}},
        {3, {{STARTED, 3}, {TICKED, 2}, {TICKED, 1}, {STOPPED, 0}}},
    };
    constexpr int kInterval = 25;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TimerFixture f(kInterval);
        EXPECT_FALSE(f.timer->isRunning());
        const std::int64_t begin = Clock::millis();
        // A count of 1 goes through start() without an argument, which pins the default.
        if (c.count == 1) {
            f.timer->start();
        } else {
            f.timer->start(c.count);
        }
        ASSERT_TRUE(f.listener->waitFor(c.expected.size()));
        // Leaves room for a surplus event, which the exact comparison below would then catch.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * kInterval));
        const auto seen = f.listener->seen();
        ASSERT_EQ(seen, c.expected);
        for (std::size_t k = 0; k < seen.size(); ++k) {
            // Event k cannot come before k intervals have passed: with a count of 3 the stop, at
            // index 3, is at least 75 ms after the beginning. There is no upper bound, since a
            // busy machine may deliver late.
            EXPECT_GE(seen[k].at, begin + static_cast<std::int64_t>(k) * kInterval) << k;
            // The flag is already false when the stop event is handled, and true for the events
            // before it.
            EXPECT_EQ(seen[k].running, k + 1 < seen.size()) << k;
        }
        EXPECT_FALSE(f.timer->isRunning());
        EXPECT_EQ(f.timer->getTicks(), 0);
    }
}

TEST(TimerTest, ANegativeCountTicksUntilStoppedAndNothingFollowsTheStop) {
    constexpr int kInterval = 20;
    TimerFixture f(kInterval);
    const std::int64_t begin = Clock::millis();
    f.timer->start(-1);
    ASSERT_TRUE(f.listener->waitFor(4));
    f.timer->stop();
    ASSERT_TRUE(f.listener->waitForKind(STOPPED));
    std::this_thread::sleep_for(std::chrono::milliseconds(6 * kInterval)); // nothing may follow
    const auto seen = f.listener->seen();
    // Four events were waited for and the stop makes five; further ticks may slip in before the
    // stop takes effect, so this is a minimum.
    ASSERT_GE(seen.size(), 5U);
    EXPECT_EQ(seen.front(), (Seen{STARTED, -1}));
    EXPECT_GE(seen[1].at, begin + kInterval); // the first tick comes one interval after the start
    for (std::size_t k = 1; k + 1 < seen.size(); ++k) {
        EXPECT_EQ(seen[k], (Seen{TICKED, -1})) << k;
    }
    EXPECT_EQ(seen.back(), (Seen{STOPPED, -1}));
    EXPECT_FALSE(f.timer->isRunning());
}

TEST(TimerTest, ACountOfZeroRunsOnThroughAStop) {
    constexpr int kInterval = 15;
    TimerFixture f(kInterval);
    f.timer->start(0);
    ASSERT_TRUE(f.listener->waitFor(3));
    f.timer->stop();
    // Six events in all, so the run has to continue after the stop call made at about the third.
    ASSERT_TRUE(f.listener->waitFor(6));
    for (const auto& seen : f.listener->seen()) {
        EXPECT_NE(seen.id, STOPPED);
        EXPECT_EQ(seen.ticks, 0);
    }
    EXPECT_TRUE(f.timer->isRunning());
}

TEST(TimerTest, StopIsIgnoredWhenTheLastStopIsAlreadyQueued) {
    constexpr int kInterval = 40;
    TimerFixture f(kInterval);
    f.timer->start(2);
    ASSERT_TRUE(f.listener->waitFor(2)); // started, then the tick with ticks 1
    // The count drops to 0 when the final event is queued, one interval before it is delivered.
    // Polling each millisecond catches that 40 ms window, so the stop() below meets a stop that is
    // already on its way and must not add a second one.
    for (int i = 0; i < 200 && f.timer->getTicks() != 0; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(f.timer->getTicks(), 0);
    f.timer->stop();
    ASSERT_TRUE(f.listener->waitFor(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * kInterval));
    EXPECT_EQ(f.listener->seen(), (std::vector<Seen>{{STARTED, 2}, {TICKED, 1}, {STOPPED, 0}}));
}

TEST(TimerTest, StartIsIgnoredWhileRunning) {
    constexpr int kInterval = 20;
    TimerFixture f(kInterval);
    f.timer->start(-1);
    ASSERT_TRUE(f.listener->waitFor(1));
    f.timer->start(5);
    // The second start changes neither the count nor the sequence: a restart would show up as
    // another started event among the ticks.
    EXPECT_EQ(f.timer->getTicks(), -1);
    ASSERT_TRUE(f.listener->waitFor(4));
    const auto seen = f.listener->seen();
    for (std::size_t k = 1; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k], (Seen{TICKED, -1})) << k;
    }
}

TEST(TimerTest, ANewIntervalAppliesFromTheNextEventOn) {
    TimerFixture f(30);
    f.listener->onEvent = [&](const TimerEvent& event) {
        if (event.getID() == TICKED && event.getTicks() == 2) {
            f.timer->setInterval(100); // the tick with ticks 2 was queued with the old interval
        }
    };
    // Yields four events with ticks 3, 2, 1 and 0. The gap before the first tick must lie between
    // 30 and 100 ms, which shows the old interval; the two later gaps must reach 100.
    f.timer->start(3);
    ASSERT_TRUE(f.listener->waitFor(4));
    const auto seen = f.listener->seen();
    EXPECT_EQ(seen[1], (Seen{TICKED, 2}));
    EXPECT_GE(seen[1].at - seen[0].at, 30);
    EXPECT_LT(seen[1].at - seen[0].at, 100);
    EXPECT_GE(seen[2].at - seen[1].at, 100);
    EXPECT_GE(seen[3].at - seen[2].at, 100);
    EXPECT_EQ(f.timer->getInterval(), 100);
}

TEST(TimerTest, ATimerWithoutAListenerRunsAndStops) {
    auto dispatcher = std::make_shared<EventDispatcher>();
    auto timer = std::make_shared<Timer>(dispatcher, nullptr, 10);
    EXPECT_EQ(timer->getInterval(), 10);
    EXPECT_EQ(Timer(dispatcher, nullptr).getInterval(), 1000);
    timer->start(2);
    bool sawRunning = false;
    for (int i = 0; i < 1000; ++i) {
        // With no listener there are no events to wait for, so the flag is polled. Remembering
        // that it was once true keeps the loop from ending before the run has begun.
        sawRunning = sawRunning || timer->isRunning();
        if (sawRunning && !timer->isRunning()) {
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(timer->isRunning());
    dispatcher->interrupt();
}

TEST(TimerTest, ATimerNotHeldBySharedPointerPostsNothing) {
    auto dispatcher = std::make_shared<EventDispatcher>();
    // Built on the stack, so no shared pointer owns it, unlike the other timers started here.
    Timer timer(dispatcher, nullptr, 10);
    timer.start(2);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(timer.isRunning());
    dispatcher->interrupt();
}

} // namespace
} // namespace quarn
