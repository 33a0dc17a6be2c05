#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarn {

// Converts a stream of 16-bit stereo frames from one rate to another by linear interpolation
// between neighbouring input frames. Every input frame is accounted for: once the input is
// finished, the output has covered its whole span, so n input frames give n × to / from output
// frames (rounded up), however the input was cut into pieces.
class RateConverter {
public:
    static constexpr int CHANNELS = 2;

    RateConverter(int fromRate, int toRate);

    // Appends interleaved frames; taking input again after finish() goes on from where the
    // output stands.
    void put(const std::int16_t* frames, std::size_t count);
    // No more input for now: the last frame may be given out without a right-hand neighbour.
    void finish();
    // Writes up to maxFrames output frames; returns how many.
    std::size_t get(std::int16_t* out, std::size_t maxFrames);
    // Output frames get() can give now.
    std::size_t available() const;
    // Whether the input held can still give output (now or after finish()).
    bool holdsFrames() const;
    // Drops all input held and starts anew.
    void clear();

private:
    std::size_t heldFrames() const { return samples_.size() / CHANNELS; }
    void dropUsedFrames();

    const std::int64_t from_;
    const std::int64_t to_;
    std::vector<std::int16_t> samples_;
    // The next output frame's place in the input held, in 1/to_ of an input frame.
    std::int64_t position_ = 0;
    bool finished_ = false;
};

} // namespace quarn
