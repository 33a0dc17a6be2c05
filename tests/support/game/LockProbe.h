#pragma once

#include "creatures/CreatureEvent.h"

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

namespace quarn::test {

// Asks a second thread, at the moment of the call, whether a lock is free: what a render or
// event thread would find if it took the lock then. The calling thread holding it (however
// often) makes the answer false; a thread that had to wait is kept until the lock is let go.
class LockProbe {
public:
    LockProbe() = default;
    LockProbe(const LockProbe&) = delete;
    LockProbe& operator=(const LockProbe&) = delete;
    ~LockProbe() {
        for (auto& waiting : pending) {
            waiting.wait();
        }
    }

    // A lock the test can reach.
    bool isFree(std::recursive_mutex& lock) {
        return std::async(std::launch::async,
                          [&lock] {
                              if (!lock.try_lock()) {
                                  return false;
                              }
                              lock.unlock();
                              return true;
                          })
            .get();
    }

    // A lock only reachable through the object's own calls: `take` makes one of them on the
    // second thread, and the lock is free when that call ends within the bound.
    bool isFree(std::function<void()> take) {
        auto call = std::async(std::launch::async, std::move(take));
        if (call.wait_for(std::chrono::seconds(2)) == std::future_status::ready) {
            return true;
        }
        pending.push_back(std::move(call));
        return false;
    }

private:
    std::vector<std::future<void>> pending;
};

// Runs the work on each notice of one kind.
class OnCreatureEvent : public CreatureListener {
public:
    OnCreatureEvent(int eventId, std::function<void()> work) : id(eventId), run(std::move(work)) {}
    void handleCreatureEvent(const CreatureEvent& event) override {
        if (event.getID() == id) {
            run();
        }
    }

private:
    int id;
    std::function<void()> run;
};

} // namespace quarn::test
