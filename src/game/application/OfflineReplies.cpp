/*
 * Runs a reply at once on the posting thread or queues it for a courier thread, which post()
 * starts when needed and which ends when the queue runs empty. A delivery must not call post(),
 * since mutex_ is held around it.
 */
#include "application/OfflineReplies.h"

namespace quarn {

OfflineReplies::~OfflineReplies() {
    stop();
}

void OfflineReplies::post(Delivery delivery, long pause) {
    std::unique_lock lock(mutex_);
    if (stopped_ || !delivery) {
        return;
    }
    if (pause <= 0 && waiting_.empty()) {
        delivery();
        return;
    }
    waiting_.push_back(
        {std::chrono::steady_clock::now() + std::chrono::milliseconds(pause), std::move(delivery)});
    if (!running_) {
        // Joined under the lock without deadlock: running_ is false, so the courier needs the
        // mutex no more.
        if (courier_.joinable()) {
            courier_.join(); // an earlier courier that found nothing more to do, at its end
        }
        running_ = true;
        courier_.start([this] { run(); }, "offline replies");
    }
    wake_.notify_all();
}

void OfflineReplies::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        waiting_.clear();
    }
    wake_.notify_all();
    if (courier_.joinable() && !courier_.isCurrent()) {
        courier_.join();
    }
}

void OfflineReplies::run() {
    std::unique_lock lock(mutex_);
    while (!stopped_ && !waiting_.empty()) {
        // Copied, because the wait lets go of the lock and stop() may clear the queue meanwhile.
        const auto due = waiting_.front().due;
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        Delivery delivery = std::move(waiting_.front().delivery);
        waiting_.pop_front();
        delivery();
    }
    running_ = false;
}

} // namespace quarn
