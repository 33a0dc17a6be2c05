#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace quarn {

// Holds one creature's re-entrant lock for a scope. A thread holds one creature's lock at a
// time: work that leaves the creature (log lines, sound cues, profile rewards that save at once,
// and changes of a second creature such as a killer's experience or a friend's heal) is handed
// to `later` and runs on this thread once the outermost creature lock of the thread is released.
// So no creature lock is ever taken inside another's, nor the profile's inside a creature's.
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

private:
    std::unique_lock<std::recursive_mutex> lock_;
};

} // namespace quarn
