#pragma once

#include "platform/AudioFormat.h"
#include "platform/AudioSource.h"
#include "platform/RateConverter.h"

#include <SDL_audio.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {

// An output line for streamed PCM: the writer fills its buffer, the mixer plays it once the line
// is started. write() blocks until the line has taken every byte; drain() waits until all
// written audio has played. stop() of a started line (and close() of one) sends a Stop
// notification on the audio event thread.
class PcmLine : public AudioSource {
public:
    // Made by AudioDevice::getLine.
    explicit PcmLine(std::shared_ptr<AudioMixer> mixer);
    ~PcmLine() override;

    // A buffer size of 0 or less leaves the size to the line (a quarter of a second). Throws
    // std::runtime_error for a format the line cannot play (not linear PCM, or a sample size
    // other than 8, 16 or 32 bits) or when the line is open already.
    void open(const AudioFormat& format, int bufferBytes = 0);
    void start();
    void stop();
    // Discards what was written and not yet played.
    void flush();
    // Returns once everything written has played, or at once when the line is not started,
    // is closed, its device is gone or the calling thread is interrupted.
    void drain();
    // Writes whole frames; blocks until the line has taken them all. Returns the bytes taken,
    // fewer when the line is flushed, stopped and flushed, closed or the thread is interrupted.
    int write(const std::uint8_t* data, int length);
    void close();

    AudioFormat getFormat() const;
    int getBufferSize() const;
    // Frames (of the line's format) taken by write since the line was opened.
    long long getFramesWritten() const;

protected:
    void mixLocked(std::int32_t* accumulator, int frames) override;

private:
    std::size_t bufferedLocked() const;
    void feedLocked(std::size_t needBytes);
    // Fills scratch_ with up to frames mixer frames through the rate converter; returns bytes.
    std::size_t convertLocked(std::size_t frames);
    void releaseStreamLocked();

    AudioFormat format_;
    SDL_AudioStream* stream_ = nullptr;
    std::vector<std::uint8_t> ring_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
    std::vector<std::uint8_t> scratch_;
    // Present while the line's rate differs from the mixer's.
    std::unique_ptr<RateConverter> converter_;
    std::vector<std::uint8_t> converted_;
    bool draining_ = false;
    unsigned long flushes_ = 0;
    long long framesWritten_ = 0;
};

} // namespace quarn
