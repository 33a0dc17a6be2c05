/*
 * Starts real threads and checks that an interrupt ends their sleeps and waits, that a reported
 * interrupt is cleared, and that no notification goes missing. Workers pass results back through
 * atomics or through variables guarded by a mutex, and the tests join a worker before judging its
 * final result. The last test swaps the program's time source for a manual one and back.
 */
#include "platform/Thread.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

namespace quarn {
namespace {

using namespace std::chrono_literals;

TEST(ThreadTest, InterruptCutsASleepShortAndIsCleared) {
    Thread t;
    // -1 means the sleep has not returned yet, 1 that it ran its full time and 0 that it was cut
    // short.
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
    // Two seconds leaves room for a slow machine yet stays well below the ten-second sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s);
    EXPECT_EQ(outcome, 0);
    EXPECT_FALSE(pendingAfter);
    EXPECT_FALSE(t.isAlive());
}

TEST(ThreadTest, TheLongestSleepLastsUntilInterrupted) {
    // A "forever" sleep must not wrap round to a deadline in the past.
    Thread t;
    std::atomic<int> outcome{-1};
    ASSERT_TRUE(
        t.start([&] { outcome = Thread::sleep(std::numeric_limits<long>::max()) ? 1 : 0; }));
    std::this_thread::sleep_for(30ms);
    // Still -1 after 30 ms: a deadline that overflowed would have ended the sleep at once.
    EXPECT_EQ(outcome, -1);
    t.interrupt();
    t.join();
    EXPECT_EQ(outcome, 0);
}

TEST(ThreadTest, PendingRequestFailsTheNextSleepAtOnce) {
    Thread::current()->interrupt();
    EXPECT_FALSE(Thread::sleep(10'000));
    // This sleep succeeds only if the failed one used up the request; a leftover would also
    // disturb later tests on this same thread.
    EXPECT_TRUE(Thread::sleep(1));
}

TEST(ThreadTest, WaitOnAForeignConditionReportsEachEnding) {
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock<std::mutex> lock(m);
    auto deadline = std::chrono::steady_clock::now() + 15ms;
    WaitResult first;
    // A wake-up without a notification may be reported as Notified, so the wait is repeated with
    // the same deadline.
    while ((first = Thread::wait(cv, lock, deadline)) == WaitResult::Notified) {
    }
    EXPECT_EQ(first, WaitResult::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now(), deadline);

    std::shared_ptr<ThreadState> waiter;
    std::atomic<int> result{-1};
    Thread t;
    std::atomic<bool> ready{false};
    // The worker blocks on m until the test unlocks it below.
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
    // ready is set before the wait begins, so the interrupt may come first and must then stay
    // pending until the wait sees it.
    t.interrupt();
    t.join();
    EXPECT_EQ(result, static_cast<int>(WaitResult::Interrupted));
}

TEST(ThreadTest, NoNotificationIsLostBetweenPollSlices) {
    // A waiter that loops on its condition must see every change made under the lock, even
    // when the change lands exactly as a poll slice ends.
    std::mutex m;
    std::condition_variable cv;
    int produced = 0;
    int consumed = 0;
    constexpr int kRounds = 400;
    Thread consumer;
    consumer.start([&] {
        std::unique_lock<std::mutex> lock(m);
        while (consumed < kRounds) {
            while (produced == consumed) {
                // The condition is tested again under the lock whatever the wait returned, so a
                // lost notification costs 2 s but does not hang the test.
                Thread::wait(cv, lock, std::chrono::steady_clock::now() + 2s);
            }
            consumed = produced;
        }
    });
    int slowRounds = 0;
    // The delay grows by 37 microseconds a round: round 140 waits 5180, and round 141 wraps to 17,
    // so the second sweep falls between the moments of the first.
    for (int i = 0; i < kRounds; ++i) {
        // Sweep the moment of the notification across the consumer's poll slice.
        std::this_thread::sleep_for(std::chrono::microseconds(i * 37 % 5200));
        {
            std::lock_guard<std::mutex> guard(m);
            ++produced;
        }
        cv.notify_one();
        // A lost notification leaves the consumer asleep until its 2 s deadline.
        auto sent = std::chrono::steady_clock::now();
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(m);
                if (consumed == produced) {
                    break;
                }
            }
            // The limit lies between ordinary scheduling delay and the consumer's 2 s deadline, so
            // a lost notification shows up as a slow round.
            if (std::chrono::steady_clock::now() - sent > 300ms) {
                ++slowRounds;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50 + i % 11 * 90));
        }
    }
    // After the join consumed can be read without the lock.
    consumer.join();
    EXPECT_EQ(slowRounds, 0);
    EXPECT_EQ(consumed, kRounds);
}

TEST(ClockTest, ManualClockReplacesAndRestoresTheSource) {
    {
        // The scope matters: destroying the manual clock is what restores the real source checked
        // after it.
        ManualClock clock(5000);
        EXPECT_EQ(Clock::millis(), 5000);
        clock.advance(333);
        EXPECT_EQ(Clock::millis(), 5333);
    }
    EXPECT_GT(Clock::millis(), 1'600'000'000'000);
}

} // namespace
} // namespace quarn
