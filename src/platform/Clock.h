#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace quarn {

// The one millisecond wall clock of the program. Tests replace its source to make time-driven
// rules deterministic; everything that reads the time goes through here.
class Clock {
public:
    using Source = std::function<std::int64_t()>;

    // Milliseconds since 1970-01-01 UTC (or whatever the installed source counts).
    static std::int64_t millis();
    // Installs a replacement source; an empty function restores the system clock.
    static void setSource(Source source);
    static void reset() { setSource({}); }
};

// A hand-driven clock for tests: installs itself on construction and restores the system
// clock when it goes out of scope.
class ManualClock {
public:
    explicit ManualClock(std::int64_t start = 1'000'000);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advance(std::int64_t milliseconds);
    void set(std::int64_t milliseconds);
    std::int64_t now() const;

private:
    std::shared_ptr<std::atomic<std::int64_t>> now_;
};

} // namespace quarn
