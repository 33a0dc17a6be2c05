/*
 * Turns the delay into an absolute due time at construction and records whether a source was
 * given.
 */
#include "util/Event.h"

#include "platform/Clock.h"

namespace quarn {

Event::Event(int id, const std::shared_ptr<void>& source,
             const std::shared_ptr<EventListener>& target, std::int64_t delay)
    : id_(id), when_(Clock::millis() + delay), source_(source), target_(target),
      hasSource_(source != nullptr) {}

} // namespace quarn
