#pragma once

#include "sfx/SoundEvent.h"
#include "sfx/SoundListener.h"

#include <memory>
#include <mutex>
#include <vector>

namespace quarn {

// The listener list every effect and stream keeps: no duplicates, no empty entries, events
// handed to a snapshot taken before the walk, in registration order, on the calling thread.
class SoundListeners {
public:
    void add(const std::shared_ptr<SoundListener>& listener);
    void remove(const std::shared_ptr<SoundListener>& listener);
    void process(const SoundEvent& event);

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<SoundListener>> listeners_;
};

} // namespace quarn
