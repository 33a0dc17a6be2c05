#include "creatures/CreatureLock.h"

#include "animations/CombatLogAnimation.h"
#include "defines/Singletons.h"

#include <utility>
#include <vector>

namespace quarn {

namespace {

thread_local int depth = 0;
thread_local std::vector<std::function<void()>> pending;

// Runs the queued work; work that queues more (a line that changes a creature) runs too.
void runPending() {
    while (!pending.empty()) {
        auto batch = std::exchange(pending, {});
        for (auto& work : batch) {
            work();
        }
    }
}

} // namespace

CreatureLock::CreatureLock(std::recursive_mutex& mutex) : lock_(mutex) {
    ++depth;
}

CreatureLock::~CreatureLock() {
    --depth;
    lock_.unlock();
    if (depth == 0) {
        runPending();
    }
}

void CreatureLock::later(std::function<void()> work) {
    if (!work) {
        return;
    }
    if (depth == 0) {
        work();
        return;
    }
    pending.push_back(std::move(work));
}

void CreatureLock::println(const std::string& line) {
    later([line] {
        if (Singletons::combatLog) {
            Singletons::combatLog->println(line);
        }
    });
}

bool CreatureLock::held() {
    return depth > 0;
}

} // namespace quarn
