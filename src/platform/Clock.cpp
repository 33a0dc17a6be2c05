/*
 * Gives the time in milliseconds from an installed source, or from the system clock when there is
 * none; ManualClock installs a counter that its owner moves by hand.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace quarn {

namespace {
std::mutex sourceMutex;
std::shared_ptr<Clock::Source> installed;
} // namespace

std::int64_t Clock::millis() {
    std::shared_ptr<Source> source;
    {
        std::lock_guard<std::mutex> guard(sourceMutex);
        // Copied under the lock but called outside it, so a source may itself use Clock, and
        // replacing it meanwhile does not destroy it mid-call.
        source = installed;
    }
    if (source && *source) {
        return (*source)();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::setSource(Source source) {
    std::lock_guard<std::mutex> guard(sourceMutex);
    installed = source ? std::make_shared<Source>(std::move(source)) : nullptr;
}

ManualClock::ManualClock(std::int64_t start)
    : now_(std::make_shared<std::atomic<std::int64_t>>(start)) {
    // Captures the shared counter, not this, so a call still running outlives the ManualClock.
    Clock::setSource([now = now_]() { return now->load(); });
}

ManualClock::~ManualClock() {
    Clock::reset();
}

void ManualClock::advance(std::int64_t milliseconds) {
    *now_ += milliseconds;
}
void ManualClock::set(std::int64_t milliseconds) {
    now_->store(milliseconds);
}
std::int64_t ManualClock::now() const {
    return now_->load();
}

} // namespace quarn
