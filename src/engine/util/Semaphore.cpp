#include "util/Semaphore.h"

#include "platform/Thread.h"

#include <chrono>

namespace quarn {

namespace {

using SteadyClock = std::chrono::steady_clock;

} // namespace

Semaphore::Outcome Semaphore::acquire() {
    if (Thread::interrupted()) {
        return Outcome::Interrupted;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    while (permits_ <= 0) {
        // Thread::wait hands back every short poll slice, so the permits are looked at again
        // often enough that no release is missed.
        if (Thread::wait(waiters_, lock) == WaitResult::Interrupted) {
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
        if (Thread::wait(waiters_, lock, deadline) == WaitResult::Interrupted) {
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
