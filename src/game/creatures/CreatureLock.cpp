#include "creatures/CreatureLock.h"

#include "animations/CombatLogAnimation.h"
#include "defines/Singletons.h"
#include "util/Debugger.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <utility>
#include <vector>

namespace quarn {

namespace {

// The creature locks this thread holds, one entry per scope, outermost first.
thread_local std::vector<const std::recursive_mutex*> heldLocks;
thread_local std::vector<std::function<void()>> pending;

void logQuietly(const std::string& line) {
    try {
        Debugger::println(line, Debugger::ERROR);
    } catch (...) {
        // Nothing is left to tell it with.
    }
}

void reportByDefault(const std::string& report) {
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", report.c_str());
    std::abort();
#else
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) {
        logQuietly(report);
    }
#endif
}

std::atomic<CreatureLock::NestingHandler> nestingHandler{nullptr};

std::string describeNesting(const std::recursive_mutex& taking) {
    std::ostringstream text;
    text << "CreatureLock: a creature lock (" << static_cast<const void*>(&taking)
         << ") is taken while this thread holds another creature's (";
    const char* separator = "";
    for (const auto* held : heldLocks) {
        if (held != &taking) {
            text << separator << static_cast<const void*>(held);
            separator = ", ";
        }
    }
    text << "): a thread holds one creature lock at a time.";
    return text.str();
}

void runGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        logQuietly(std::string("CreatureLock: deferred work failed and was left: ") + error.what());
    } catch (...) {
        logQuietly("CreatureLock: deferred work failed and was left.");
    }
}

// Runs the queued work; work that queues more (a line that changes a creature) runs too.
void runPending() {
    while (!pending.empty()) {
        auto batch = std::exchange(pending, {});
        for (const auto& work : batch) {
            runGuarded(work);
        }
    }
}

} // namespace

CreatureLock::CreatureLock(std::recursive_mutex& mutex)
    : lock_(mutex, std::defer_lock), exceptionsAtStart_(std::uncaught_exceptions()) {
    const bool other = std::any_of(heldLocks.begin(), heldLocks.end(),
                                   [&mutex](const auto* held) { return held != &mutex; });
    if (other) {
        // Told before the lock is taken: taking it may be what never returns.
        const auto handler = nestingHandler.load();
        (handler ? handler : reportByDefault)(describeNesting(mutex));
    }
    lock_.lock();
    heldLocks.push_back(&mutex);
}

CreatureLock::~CreatureLock() {
    heldLocks.pop_back();
    lock_.unlock();
    if (!heldLocks.empty()) {
        return;
    }
    if (std::uncaught_exceptions() > exceptionsAtStart_) {
        // Left by an exception: the change that queued the work did not finish.
        const auto dropped = std::exchange(pending, {});
        if (!dropped.empty()) {
            logQuietly("CreatureLock: an exception left a creature change; " +
                       std::to_string(dropped.size()) + " deferred work item(s) were dropped.");
        }
        return;
    }
    runPending();
}

void CreatureLock::later(std::function<void()> work) {
    if (!work) {
        return;
    }
    if (heldLocks.empty()) {
        runGuarded(work);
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
    return !heldLocks.empty();
}

CreatureLock::NestingHandler CreatureLock::setNestingHandler(NestingHandler handler) {
    return nestingHandler.exchange(handler);
}

} // namespace quarn
