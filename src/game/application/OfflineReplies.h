#pragma once

#include "platform/Thread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quarn {

// The courier of an offline session's replies: hands each delivery on (a delivery queues one
// event for the session's dispatcher) in the order the requests were made, none sooner than the
// pause its request asked for. A pause runs on the courier's own thread, so a request never
// waits for it, and a reply after a paused one waits its turn instead of overtaking it. Once
// stopped, nothing more is handed on.
class OfflineReplies {
public:
    using Delivery = std::function<void()>;

    OfflineReplies() = default;
    // Stops.
    ~OfflineReplies();
    OfflineReplies(const OfflineReplies&) = delete;
    OfflineReplies& operator=(const OfflineReplies&) = delete;

    // Hands the delivery on `pause` milliseconds from now at the earliest and after every one
    // handed in before it: at once, on the calling thread, when nothing is waiting. Dropped once
    // stopped.
    void post(Delivery delivery, long pause = 0);
    // Drops whatever still waits; when it returns no delivery runs any more, and none will.
    // Waits at most for a delivery under way, never for a pause.
    void stop();

private:
    struct Waiting {
        std::chrono::steady_clock::time_point due;
        Delivery delivery;
    };
    void run();

    // Held around every delivery too, so that stop() cannot return while one is running.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Waiting> waiting_;
    bool stopped_ = false;
    bool running_ = false; // the courier's thread takes the waiting deliveries
    Thread courier_;
};

} // namespace quarn
