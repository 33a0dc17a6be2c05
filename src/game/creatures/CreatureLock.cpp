#include "creatures/CreatureLock.h"

#include "animations/CombatLogAnimation.h"
#include "defines/Singletons.h"
#include "util/Debugger.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace quarn {

namespace {

// What this thread holds, kept in plain values: thread storage with a destructor is torn down at
// exit before the program's own objects, whose destructors may still take creature locks.
// The creature lock scopes of this thread (re-entries counted).
thread_local int depth = 0;
// The lock of the outermost scope, and how many scopes inside it hold a different one.
thread_local const std::recursive_mutex* firstHeld = nullptr;
thread_local int othersHeld = 0;
// The `later` work queued while a creature lock is held; owned here, made when first needed and
// handed over (so none is left) when the outermost scope ends.
using Queue = std::vector<std::function<void()>>;
thread_local Queue* pending = nullptr;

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
         << ") is taken while this thread holds another creature's (first "
         << static_cast<const void*>(firstHeld) << "): a thread holds one creature lock at a time.";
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

} // namespace

CreatureLock::CreatureLock(std::recursive_mutex& mutex)
    : lock_(mutex, std::defer_lock), exceptionsAtStart_(std::uncaught_exceptions()) {
    if (depth > 0 && (othersHeld > 0 || firstHeld != &mutex)) {
        // Told before the lock is taken: taking it may be what never returns.
        const auto handler = nestingHandler.load();
        (handler ? handler : reportByDefault)(describeNesting(mutex));
    }
    lock_.lock();
    if (depth == 0) {
        firstHeld = &mutex;
    } else if (firstHeld != &mutex) {
        ++othersHeld;
    }
    ++depth;
}

CreatureLock::~CreatureLock() {
    --depth;
    if (depth > 0 && firstHeld != lock_.mutex()) {
        --othersHeld;
    }
    lock_.unlock();
    if (depth > 0) {
        return;
    }
    firstHeld = nullptr;
    const std::unique_ptr<Queue> work(std::exchange(pending, nullptr));
    if (!work) {
        return;
    }
    if (std::uncaught_exceptions() > exceptionsAtStart_) {
        // Left by an exception: the change that queued the work did not finish.
        logQuietly("CreatureLock: an exception left a creature change; " +
                   std::to_string(work->size()) + " deferred work item(s) were dropped.");
        return;
    }
    // Work that takes a creature lock of its own runs what it queues at that lock's release;
    // work that only hands on more work has it run at once, since no lock is held now.
    for (const auto& item : *work) {
        runGuarded(item);
    }
}

void CreatureLock::later(std::function<void()> work) {
    if (!work) {
        return;
    }
    if (depth == 0) {
        runGuarded(work);
        return;
    }
    if (!pending) {
        pending = std::make_unique<Queue>().release();
    }
    pending->push_back(std::move(work));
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

CreatureLock::NestingHandler CreatureLock::setNestingHandler(NestingHandler handler) {
    return nestingHandler.exchange(handler);
}

} // namespace quarn
