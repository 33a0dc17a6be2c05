#pragma once

#include "sfx/SoundListener.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace quarn::test {

// Keeps the ids of the sound events it receives, so a test can wait for them.
class SoundEventRecorder : public SoundListener {
public:
    void handleSoundEvent(const SoundEvent& event) override {
        std::lock_guard lock(mutex_);
        ids_.push_back(event.getID());
        changed_.notify_all();
    }
    std::vector<int> ids() {
        std::lock_guard lock(mutex_);
        return ids_;
    }
    // Waits until the last event received is `id` (or the time runs out) and returns all ids.
    std::vector<int> waitForLast(int id,
                                 std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return !ids_.empty() && ids_.back() == id; });
        return ids_;
    }
    // Waits until `id` was received `times` times (or the time runs out) and returns all ids.
    std::vector<int> waitForCount(int id, std::size_t times,
                                  std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return countLocked(id) >= times; });
        return ids_;
    }
    std::size_t count(int id) {
        std::lock_guard lock(mutex_);
        return countLocked(id);
    }

private:
    std::size_t countLocked(int id) const {
        std::size_t n = 0;
        for (int each : ids_) {
            n += each == id ? 1 : 0;
        }
        return n;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> ids_;
};

} // namespace quarn::test
