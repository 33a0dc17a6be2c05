/*
 * Checks a counting semaphore whose waits can end by a permit, by a time-out or by a request to
 * interrupt the thread. Extra threads do the waiting or the releasing, short sleeps give them time
 * to reach that point, and joins come before their final results are judged. Where an outcome
 * crosses threads as an integer, -1 means not yet set. Time bounds tell a prompt wake-up from one
 * that merely ran into its time-out.
 */
#include "util/Semaphore.h"

#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

namespace quarn {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Outcome = Semaphore::Outcome;

TEST(SemaphoreTest, OnePermitLetsOneThroughAndBlocksTheNextUntilARelease) {
    Semaphore semaphore;
    ASSERT_EQ(semaphore.acquire(), Outcome::Acquired);
    std::atomic<bool> through{false};
    Thread second;
    second.start([&] { through = semaphore.acquire() == Outcome::Acquired; });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(through.load());
    semaphore.release();
    second.join();
    EXPECT_TRUE(through.load());
    EXPECT_EQ(semaphore.availablePermits(), 0);
}

TEST(SemaphoreTest, ReleasesAddPermitsBeyondTheStartingCount) {
    Semaphore one;
    one.release();
    one.release();
    EXPECT_EQ(one.availablePermits(), 3);

    Semaphore none(0);
    EXPECT_EQ(none.attempt(0), Outcome::TimedOut);
    // Counts up from below zero: the first release brings -1 to 0, which is still no permit, and
    // the second brings it to 1.
    Semaphore owing(-1);
    owing.release();
    EXPECT_EQ(owing.attempt(0), Outcome::TimedOut);
    owing.release();
    EXPECT_EQ(owing.attempt(0), Outcome::Acquired);
}

TEST(SemaphoreTest, AttemptTakesAPermitFreedWithinTheTimeOut) {
    Semaphore semaphore(0);
    Thread releaser;
    releaser.start([&] {
        Thread::sleep(30);
        semaphore.release();
    });
    const auto begin = Clock::now();
    EXPECT_EQ(semaphore.attempt(5000), Outcome::Acquired);
    // Well below the 5000 ms time-out, so a pass means the release at about 30 ms woke the waiter.
    EXPECT_LT(Clock::now() - begin, 2s);
    releaser.join();
}

TEST(SemaphoreTest, AttemptWithTheLongestTimeOutWaitsForThePermit) {
    // A "forever" time-out must not wrap round to a deadline in the past.
    Semaphore semaphore(0);
    Thread releaser;
    releaser.start([&] {
        Thread::sleep(30);
        semaphore.release();
    });
    EXPECT_EQ(semaphore.attempt(std::numeric_limits<long>::max()), Outcome::Acquired);
    releaser.join();
}

TEST(SemaphoreTest, AttemptTimesOutOnTimeDespiteWakeUpsWithoutAPermit) {
    Semaphore semaphore(0);
    // A waiter that is interrupted passes a wake-up on without freeing a permit.
    Thread other;
    std::atomic<int> otherOutcome{-1};
    other.start([&] { otherOutcome = static_cast<int>(semaphore.acquire()); });
    Thread interrupter;
    interrupter.start([&] {
        Thread::sleep(20);
        other.interrupt();
    });
    const auto begin = Clock::now();
    EXPECT_EQ(semaphore.attempt(80), Outcome::TimedOut);
    const auto took = Clock::now() - begin;
    // The interrupt at about 20 ms may wake this waiter too; it has to go on waiting and report
    // the time-out no earlier than 80 ms.
    EXPECT_GE(took, 80ms);
    EXPECT_LT(took, 500ms);
    interrupter.join();
    other.join();
    EXPECT_EQ(otherOutcome, static_cast<int>(Outcome::Interrupted));
}

TEST(SemaphoreTest, APendingRequestFailsAtOnceAndIsCleared) {
    Semaphore semaphore(1);
    // The thread interrupts itself before waiting. A permit is free, yet the pending request wins
    // and the permit stays.
    Thread::current()->interrupt();
    EXPECT_EQ(semaphore.acquire(), Outcome::Interrupted);
    EXPECT_FALSE(Thread::isInterrupted());
    Thread::current()->interrupt();
    EXPECT_EQ(semaphore.attempt(1000), Outcome::Interrupted);
    EXPECT_FALSE(Thread::isInterrupted());
    EXPECT_EQ(semaphore.availablePermits(), 1); // nothing was taken
    EXPECT_EQ(semaphore.acquire(), Outcome::Acquired);
}

TEST(SemaphoreTest, InterruptionEndsAWaitWithoutTakingAPermit) {
    Semaphore semaphore(0);
    for (bool timed : {false, true}) {
        std::atomic<int> outcome{-1};
        // Set inside the waiter, because isInterrupted is asked without a thread object and so
        // concerns the calling thread. Starting at true makes a missing write show up as a
        // failure.
        std::atomic<bool> pendingAfter{true};
        Thread waiter;
        waiter.start([&] {
            outcome = static_cast<int>(timed ? semaphore.attempt(10'000) : semaphore.acquire());
            pendingAfter = Thread::isInterrupted();
        });
        std::this_thread::sleep_for(30ms);
        const auto begin = Clock::now();
        waiter.interrupt();
        waiter.join();
        EXPECT_LT(Clock::now() - begin, 1s);
        EXPECT_EQ(outcome, static_cast<int>(Outcome::Interrupted)) << "timed " << timed;
        EXPECT_FALSE(pendingAfter.load());
    }
    EXPECT_EQ(semaphore.availablePermits(), 0);
}

TEST(SemaphoreTest, APermitReachesTheOtherWaiterWhenTheWokenOneIsInterrupted) {
    // Interrupt one waiter and release at the same moment: whichever of the two waiters the
    // release wakes, the permit must reach the other one promptly, not at its time-out.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        Semaphore semaphore(0);
        std::atomic<int> firstOutcome{-1};
        std::atomic<int> secondOutcome{-1};
        // Holds the clock's raw tick count, which fits an atomic integer; the check at the end of
        // the round turns it back into a time point.
        std::atomic<long long> secondGotItAt{0};
        Thread first;
        Thread second;
        first.start([&] { firstOutcome = static_cast<int>(semaphore.acquire()); });
        std::this_thread::sleep_for(10ms);
        second.start([&] {
            secondOutcome = static_cast<int>(semaphore.attempt(3000));
            secondGotItAt = Clock::now().time_since_epoch().count();
        });
        // By the end of this sleep both threads should be waiting, so the interrupt and the
        // release meet two blocked waiters.
        std::this_thread::sleep_for(20ms);
        first.interrupt();
        semaphore.release();
        const auto releasedAt = Clock::now();
        first.join();
        second.join();
        // The interrupt is sent before the release, so the first waiter has to give way even if
        // the release was what woke it.
        EXPECT_EQ(firstOutcome, static_cast<int>(Outcome::Interrupted));
        ASSERT_EQ(secondOutcome, static_cast<int>(Outcome::Acquired));
        EXPECT_LT(Clock::time_point(Clock::duration(secondGotItAt.load())) - releasedAt, 1s);
    }
}

} // namespace
} // namespace quarn
