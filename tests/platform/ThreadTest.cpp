#include "platform/Thread.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quarn {
namespace {

using namespace std::chrono_literals;

TEST(ThreadTest, InterruptCutsASleepShortAndIsCleared) {
    Thread t;
    std::atomic<int> outcome{-1};
    std::atomic<bool> pendingAfter{true};
    ASSERT_TRUE(t.start([&] {
        outcome = Thread::sleep(10'000) ? 1 : 0;
        pendingAfter = Thread::isInterrupted();
    }));
    std::this_thread::sleep_for(20ms);
    auto begin = std::chrono::steady_clock::now();
    t.interrupt();
    t.join();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s);
    EXPECT_EQ(outcome, 0);
    EXPECT_FALSE(pendingAfter);
    EXPECT_FALSE(t.isAlive());
}

TEST(ThreadTest, PendingRequestFailsTheNextSleepAtOnce) {
    Thread::current()->interrupt();
    EXPECT_FALSE(Thread::sleep(10'000));
    EXPECT_TRUE(Thread::sleep(1));
}

TEST(ThreadTest, WaitOnAForeignConditionReportsEachEnding) {
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock<std::mutex> lock(m);
    EXPECT_EQ(Thread::wait(cv, lock, std::chrono::steady_clock::now() + 15ms),
              WaitResult::TimedOut);

    std::shared_ptr<ThreadState> waiter;
    std::atomic<int> result{-1};
    Thread t;
    std::atomic<bool> ready{false};
    t.start([&] {
        std::unique_lock<std::mutex> inner(m);
        waiter = Thread::current();
        ready = true;
        WaitResult r;
        do {
            r = Thread::wait(cv, inner);
        } while (r == WaitResult::Notified);
        result = static_cast<int>(r);
    });
    lock.unlock();
    while (!ready) {
        std::this_thread::sleep_for(1ms);
    }
    t.interrupt();
    t.join();
    EXPECT_EQ(result, static_cast<int>(WaitResult::Interrupted));
}

TEST(ClockTest, ManualClockReplacesAndRestoresTheSource) {
    {
        ManualClock clock(5000);
        EXPECT_EQ(Clock::millis(), 5000);
        clock.advance(333);
        EXPECT_EQ(Clock::millis(), 5333);
    }
    EXPECT_GT(Clock::millis(), 1'600'000'000'000);
}

} // namespace
} // namespace quarn
