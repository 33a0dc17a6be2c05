#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace quarn {

// Holds one creature's re-entrant lock for a scope; every creature lock is taken through it.
//
// A thread holds at most one creature's lock at a time (taking the same creature's again is
// fine). Taking a second creature's lock while one is held is reported, before the lock is
// taken, to the nesting handler: a build with assertions stops there, the test programs fail the
// running test, an optimised build writes the report to the log once and goes on. So code that
// reaches a second creature lets the first go before it takes the second: it copies what it needs
// under the first lock and changes the other after the scope, or hands the change to `later`.
//
// `later` work (log lines, sound cues, profile rewards that save at once, changes of a second
// creature such as a killer's experience or a friend's heal) runs on this thread once the
// outermost creature lock of the thread is released, outside every creature lock. A work item
// that throws is caught and logged, and the rest still run. When the outermost lock is released
// by an exception passing through, the queued work is dropped with a log line: it belonged to a
// change that did not finish. Work that depends on its creature (a landing, a trap, a cause of
// death) looks at it again when it runs.
class CreatureLock {
public:
    explicit CreatureLock(std::recursive_mutex& mutex);
    ~CreatureLock();
    CreatureLock(const CreatureLock&) = delete;
    CreatureLock& operator=(const CreatureLock&) = delete;

    // Runs the work now when this thread holds no creature lock, else when it lets go of the
    // last one, in the order handed in.
    static void later(std::function<void()> work);
    // Writes the line to the combat log as `later` work, so that the log keeps the order in
    // which things happened, whoever held which lock.
    static void println(const std::string& line);
    // Whether this thread holds at least one creature lock.
    static bool held();

    // Told of every creature lock taken while another creature's is held, with a description;
    // it runs on the offending thread before that lock is taken.
    using NestingHandler = void (*)(const std::string& report);
    // Installs the handler (none restores the default) and returns the one it replaces.
    static NestingHandler setNestingHandler(NestingHandler handler);

private:
    std::unique_lock<std::recursive_mutex> lock_;
    int exceptionsAtStart_;
};

} // namespace quarn
