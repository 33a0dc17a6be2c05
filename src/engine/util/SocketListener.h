#pragma once

#include "util/EventListener.h"

namespace quarn {

class SocketEvent;

// Receives the results of a message socket on the dispatcher thread.
class SocketListener : public virtual EventListener {
public:
    virtual void handleSocketEvent(const SocketEvent& event) = 0;
};

} // namespace quarn
