#pragma once

#include "util/EventListener.h"

#include <cstdint>
#include <memory>

namespace quarn {

// An asynchronous event: a kind number (the subclass defines the numbers), the object that raised
// it, the listener that is to receive it and its due time in wall-clock milliseconds. Events do
// not change after creation.
//
// An event refers to its source and target without keeping them alive (the dispatcher's queue
// would otherwise tie timers, sockets and their owners into cycles): a target that is gone by
// the time the event comes due counts as no target, and the event is dropped.
class Event {
public:
    static constexpr int UNKNOWN_EVENT = 0;

    // Due delay milliseconds after now (Clock::millis()).
    Event(int id, const std::shared_ptr<void>& source, const std::shared_ptr<EventListener>& target,
          std::int64_t delay);
    virtual ~Event() = default;

    int getID() const { return id_; }
    // The source while it lives; nullptr for none.
    std::shared_ptr<void> getSource() const { return source_.lock(); }
    // The target while it lives; nullptr for none.
    std::shared_ptr<EventListener> getTarget() const { return target_.lock(); }
    // True when now (milliseconds) is at or past the due time.
    bool getWhen(std::int64_t now) const { return now >= when_; }

protected:
    // Whether the event was created with a source (which may have ended since).
    bool hasSource() const { return hasSource_; }

private:
    int id_;
    std::int64_t when_;
    std::weak_ptr<void> source_;
    std::weak_ptr<EventListener> target_;
    bool hasSource_;
};

} // namespace quarn
