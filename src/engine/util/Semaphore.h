#pragma once

#include <condition_variable>
#include <mutex>

namespace quarn {

// A counting lock with blocking, timed and interruptible acquisition. Interruption is the calling
// thread's interruption request (platform/Thread.h): a request pending on entry fails at once and
// is cleared; one arriving while waiting ends the wait and is cleared. Not fair: a release wakes
// one waiter, with no promise which.
class Semaphore {
public:
    enum class Outcome {
        Acquired,    // a permit was taken
        TimedOut,    // attempt only: the time-out passed first
        Interrupted, // the interruption request ended the operation; no permit was taken
    };

    explicit Semaphore(int permits = 1) : permits_(permits) {}
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Takes one permit, waiting as long as needed.
    [[nodiscard]] Outcome acquire();
    // Takes one permit if one becomes free within the time-out.
    [[nodiscard]] Outcome attempt(long milliseconds);
    // Returns one permit and wakes one waiting thread.
    void release();
    // The free permits now (may be 0 or below).
    int availablePermits() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable waiters_;
    int permits_;
};

} // namespace quarn
