#include "platform/Thread.h"

namespace quarn {

namespace {
// Foreign condition variables cannot be woken by the interrupter, so waits on them look at
// the request at least this often.
constexpr auto kInterruptPoll = std::chrono::milliseconds(5);
// lockWhile yields this many times before it sleeps between tries: the locks it is used on are
// mostly held for one short unit of work.
constexpr int kLockSpins = 64;
constexpr auto kLockPoll = std::chrono::milliseconds(1);

thread_local std::shared_ptr<ThreadState> tlsState;
} // namespace

void ThreadState::interrupt() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        requested_.store(true);
    }
    wake_.notify_all();
}

Thread::~Thread() {
    if (thread_.joinable()) {
        if (isCurrent()) {
            thread_.detach();
        } else {
            thread_.join();
        }
    }
}

bool Thread::start(std::function<void()> body, std::string name) {
    if (thread_.joinable()) {
        return false;
    }
    name_ = std::move(name);
    state_ = std::make_shared<ThreadState>();
    alive_ = std::make_shared<std::atomic<bool>>(true);
    thread_ = std::thread([state = state_, alive = alive_, body = std::move(body)]() {
        tlsState = state;
        try {
            body();
        } catch (...) {
            // A body that throws ends its thread quietly; owners log their own failures.
        }
        alive->store(false);
        tlsState.reset();
    });
    return true;
}

void Thread::interrupt() {
    if (state_) {
        state_->interrupt();
    }
}

void Thread::join() {
    if (thread_.joinable() && !isCurrent()) {
        thread_.join();
    }
}

void Thread::detach() {
    if (thread_.joinable()) {
        thread_.detach();
    }
}

bool Thread::isCurrent() const {
    return thread_.get_id() == std::this_thread::get_id();
}

std::shared_ptr<ThreadState> Thread::current() {
    if (!tlsState) {
        tlsState = std::make_shared<ThreadState>();
    }
    return tlsState;
}

bool Thread::interrupted() {
    return current()->testAndClear();
}

bool Thread::isInterrupted() {
    return current()->isInterrupted();
}

bool Thread::sleep(long milliseconds) {
    auto state = current();
    std::unique_lock<std::mutex> lock(state->mutex_);
    const auto deadline = deadlineAfter(milliseconds);
    while (!state->requested_.load()) {
        if (state->wake_.wait_until(lock, deadline) == std::cv_status::timeout) {
            if (!state->requested_.load()) {
                return true;
            }
            break;
        }
    }
    state->requested_.store(false);
    return false;
}

std::chrono::steady_clock::time_point Thread::deadlineAfter(long milliseconds) {
    using SteadyClock = std::chrono::steady_clock;
    const auto now = SteadyClock::now();
    if (milliseconds <= 0) {
        return now;
    }
    const auto room =
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::time_point::max() - now);
    if (milliseconds >= room.count()) {
        return SteadyClock::time_point::max();
    }
    return now + std::chrono::milliseconds(milliseconds);
}

WaitResult Thread::wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                        std::chrono::steady_clock::time_point deadline) {
    auto state = current();
    if (state->testAndClear()) {
        return WaitResult::Interrupted;
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
        return WaitResult::TimedOut;
    }
    auto slice = deadline - now < kInterruptPoll ? deadline : now + kInterruptPoll;
    cv.wait_until(lock, slice);
    if (state->testAndClear()) {
        return WaitResult::Interrupted;
    }
    // The end of a slice is reported like a wake-up, never waited through here: a notification
    // that arrives while the slice is ending finds nobody waiting, and only the caller's re-check
    // of its condition can see that it came.
    return std::chrono::steady_clock::now() >= deadline ? WaitResult::TimedOut
                                                        : WaitResult::Notified;
}

WaitResult Thread::wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock) {
    return wait(cv, lock, std::chrono::steady_clock::time_point::max());
}

bool Thread::lockWhile(std::unique_lock<std::recursive_mutex>& lock,
                       const std::atomic<bool>& wanted) {
    for (int tries = 0; !lock.try_lock(); ++tries) {
        if (!wanted.load()) {
            return false;
        }
        if (tries < kLockSpins) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(kLockPoll);
        }
    }
    return true;
}

} // namespace quarn
