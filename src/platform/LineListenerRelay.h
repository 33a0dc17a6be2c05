#pragma once

#include "platform/LineListener.h"

#include <mutex>

namespace quarn {

// Hands line notifications on to an owner that may be destroyed before the line is. The owner
// registers the relay with its line and calls detach() in its destructor; detach waits for a
// delivery in progress, so the owner is never called once it is gone. A delivery may detach
// (the owner may be destroyed from inside its own notification).
class LineListenerRelay : public LineListener {
public:
    explicit LineListenerRelay(LineListener* owner) : owner_(owner) {}
    void detach();
    void update(const LineEvent& event) override;

private:
    std::recursive_mutex mutex_;
    LineListener* owner_;
};

} // namespace quarn
