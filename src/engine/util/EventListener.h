#pragma once

namespace quarn {

// The marker every target of an Event is. Listener interfaces derive from it virtually, so one
// object may listen to several kinds of events.
class EventListener {
public:
    virtual ~EventListener() = default;
};

} // namespace quarn
