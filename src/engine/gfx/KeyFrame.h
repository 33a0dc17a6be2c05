#pragma once

#include <cstdint>

namespace quarn {

// One timed segment of a keyframe animation; the kinds add their start and stop values.
class KeyFrame {
public:
    // A duration of 0 or less is stored as 0.
    explicit KeyFrame(std::int64_t time) : time_(time > 0 ? time : 0) {}
    virtual ~KeyFrame() = default;
    KeyFrame(const KeyFrame&) = default;
    KeyFrame& operator=(const KeyFrame&) = default;

    std::int64_t getTime() const { return time_; }

private:
    std::int64_t time_;
};

} // namespace quarn
