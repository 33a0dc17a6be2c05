#include "util/Semaphore.h"

#include "platform/Thread.h"

#include <algorithm>
#include <chrono>

namespace quarn {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Thread::wait polls for the interruption request in short slices and goes on waiting after a
// slice on its own; a notification that arrives while it re-arms is not seen. Waiting one short
// slice at a time and looking at the permits after each keeps such a wake-up from being lost.
constexpr auto kRecheck = std::chrono::milliseconds(5);

WaitResult waitOneSlice(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                        SteadyClock::time_point deadline) {
    return Thread::wait(cv, lock, std::min(deadline, SteadyClock::now() + kRecheck));
}

} // namespace

Semaphore::Outcome Semaphore::acquire() {
    if (Thread::interrupted()) {
        return Outcome::Interrupted;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    while (permits_ <= 0) {
        if (waitOneSlice(waiters_, lock, SteadyClock::time_point::max()) ==
            WaitResult::Interrupted) {
            // The wake-up may have been meant for this thread: pass it on.
            waiters_.notify_one();
            return Outcome::Interrupted;
        }
    }
    --permits_;
    return Outcome::Acquired;
}

Semaphore::Outcome Semaphore::attempt(long milliseconds) {
    if (Thread::interrupted()) {
        return Outcome::Interrupted;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (permits_ > 0) {
        --permits_;
        return Outcome::Acquired;
    }
    if (milliseconds <= 0) {
        return Outcome::TimedOut;
    }
    const auto deadline = Thread::deadlineAfter(milliseconds);
    for (;;) {
        if (waitOneSlice(waiters_, lock, deadline) == WaitResult::Interrupted) {
            waiters_.notify_one();
            return Outcome::Interrupted;
        }
        if (permits_ > 0) {
            --permits_;
            return Outcome::Acquired;
        }
        if (SteadyClock::now() >= deadline) {
            return Outcome::TimedOut;
        }
    }
}

void Semaphore::release() {
    std::lock_guard<std::mutex> guard(mutex_);
    ++permits_;
    waiters_.notify_one();
}

int Semaphore::availablePermits() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return permits_;
}

} // namespace quarn
