#include "platform/RateConverter.h"

#include <algorithm>

namespace quarn {

RateConverter::RateConverter(int fromRate, int toRate)
    : from_(std::max(fromRate, 1)), to_(std::max(toRate, 1)) {}

void RateConverter::put(const std::int16_t* frames, std::size_t count) {
    samples_.insert(samples_.end(), frames, frames + count * CHANNELS);
    finished_ = false;
}

void RateConverter::finish() {
    finished_ = true;
}

std::size_t RateConverter::available() const {
    const auto held = static_cast<std::int64_t>(heldFrames());
    // Output frame k lies at position_ + k × from_; it needs the frame after it unless the
    // input is finished, in which case it needs only the frame it starts in.
    const std::int64_t end = finished_ ? held * to_ : (held - 1) * to_;
    if (end <= position_) {
        return 0;
    }
    return static_cast<std::size_t>((end - position_ + from_ - 1) / from_);
}

bool RateConverter::holdsFrames() const {
    return position_ < static_cast<std::int64_t>(heldFrames()) * to_;
}

std::size_t RateConverter::get(std::int16_t* out, std::size_t maxFrames) {
    const std::size_t count = std::min(maxFrames, available());
    const std::size_t held = heldFrames();
    for (std::size_t k = 0; k < count; ++k) {
        const auto index = static_cast<std::size_t>(position_ / to_);
        const std::int64_t fraction = position_ % to_;
        const std::size_t next = std::min(index + 1, held - 1);
        for (int c = 0; c < CHANNELS; ++c) {
            const std::int64_t a = samples_[index * CHANNELS + c];
            const std::int64_t b = samples_[next * CHANNELS + c];
            out[k * CHANNELS + c] = static_cast<std::int16_t>(a + (b - a) * fraction / to_);
        }
        position_ += from_;
    }
    dropUsedFrames();
    return count;
}

void RateConverter::clear() {
    samples_.clear();
    position_ = 0;
    finished_ = false;
}

void RateConverter::dropUsedFrames() {
    // Input frames wholly before the next output frame are no longer needed.
    const auto used = std::min(static_cast<std::size_t>(position_ / to_), heldFrames());
    if (used == 0) {
        return;
    }
    samples_.erase(samples_.begin(),
                   samples_.begin() + static_cast<std::ptrdiff_t>(used * CHANNELS));
    position_ -= static_cast<std::int64_t>(used) * to_;
}

} // namespace quarn
