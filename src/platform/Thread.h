#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace quarn {

// The per-thread interruption request the engine's blocking waits honour. C++ threads have no
// such request of their own, so every thread gets one lazily (also threads we did not start).
class ThreadState {
public:
    // Raises the request and wakes the thread if it sleeps in Thread::sleep.
    void interrupt();
    bool isInterrupted() const { return requested_.load(); }
    // Clears the request and tells whether it was raised.
    bool testAndClear() { return requested_.exchange(false); }

private:
    friend class Thread;
    std::atomic<bool> requested_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
};

// How a wait through Thread::wait ended.
enum class WaitResult { Notified, TimedOut, Interrupted };

// A joinable thread whose body can be asked to stop through the interruption request.
class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Joins a still running body; the owner interrupts first when it wants the body to stop.
    ~Thread();

    // Starts the body on a new thread; false when this object already runs one.
    bool start(std::function<void()> body, std::string name = {});
    void interrupt();
    void join();
    // Leaves the body running on its own; the object can start again afterwards.
    void detach();
    bool isAlive() const { return alive_ && alive_->load(); }
    bool isCurrent() const;
    bool joinable() const { return thread_.joinable(); }
    const std::string& name() const { return name_; }

    // The calling thread's interruption state (created on first use).
    static std::shared_ptr<ThreadState> current();
    // Clears the calling thread's request and tells whether it was raised.
    static bool interrupted();
    // Tells whether the calling thread's request is raised, without clearing it.
    static bool isInterrupted();
    // Sleeps; true when the whole time passed, false when an interruption request cut it short
    // or was pending (the request is then cleared).
    static bool sleep(long milliseconds);
    static void yield() { std::this_thread::yield(); }
    // The moment the given time from now; time_point::max() when that lies beyond what the
    // clock can hold, so that a "forever" time-out never wraps round into the past.
    static std::chrono::steady_clock::time_point deadlineAfter(long milliseconds);

    // Waits on a foreign condition variable for at most a few milliseconds: until notified, the
    // deadline passes or the calling thread is interrupted (the request is then cleared). The
    // lock must be held; it is held again on return. Notified means "look again": it is also
    // given for spurious wake-ups and for the end of a short poll slice, so callers loop on their
    // condition and never lose a notification.
    static WaitResult wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                           std::chrono::steady_clock::time_point deadline);
    static WaitResult wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock);

    // Takes the (deferred) lock for a thread whose owner may hold that lock while it stops the
    // thread and waits for its end: tries until the lock is had, giving up (false) as soon as
    // `wanted` is false, instead of blocking where the owner could never release it.
    static bool lockWhile(std::unique_lock<std::recursive_mutex>& lock,
                          const std::atomic<bool>& wanted);

private:
    std::thread thread_;
    std::shared_ptr<ThreadState> state_;
    std::shared_ptr<std::atomic<bool>> alive_;
    std::string name_;
};

} // namespace quarn
