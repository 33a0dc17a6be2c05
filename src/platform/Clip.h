#pragma once

#include "platform/AudioFormat.h"
#include "platform/AudioSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {

// A sound held whole in memory, played from its position to its end on one voice. A clip that
// plays to its end stops by itself and rewinds to frame 0; stop() keeps the position. Every stop
// of a playing clip sends one Stop notification.
class Clip : public AudioSource {
public:
    // Made by AudioDevice::getClip.
    explicit Clip(std::shared_ptr<AudioMixer> mixer);

    // Decodes a sound file (WAV of any encoding SDL reads) into the mixer's format. Throws
    // std::runtime_error when the bytes are no sound file or the clip is already open.
    void open(const std::vector<std::uint8_t>& soundFile);
    // Plays from the current position; a clip that plays already goes on.
    void start();
    void stop();
    void close();

    const AudioFormat& getFormat() const { return format_; }
    // In frames of the sound file.
    long long getFrameLength() const;
    long long getFramePosition() const;
    void setFramePosition(long long frame);
    long long getMicrosecondLength() const;
    long long getMicrosecondPosition() const;
    void setMicrosecondPosition(long long microseconds);

protected:
    void mixLocked(std::int32_t* accumulator, int frames) override;

private:
    long long framePositionLocked() const;

    AudioFormat format_;
    long long sourceFrames_ = 0;
    std::vector<std::int16_t> samples_; // interleaved stereo at the mixer's rate
    std::size_t position_ = 0;          // in mixer frames
};

} // namespace quarn
