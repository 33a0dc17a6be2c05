/*
 * Plays PCM that a writer thread pushes, by adding it to the mixer's accumulator. Bytes go from
 * write() into a ring, then in feedLocked() to an SDL stream that makes 16-bit samples of them,
 * through a rate converter when the rates differ, and with gain into the sum in mixLocked(). The
 * mixer's mutex guards this state, and methods ending in Locked expect it to be held. Blocked
 * writers and drainers wait on the mixer's condition variable and check the state again after each
 * wake-up. Before open() and after close(), write() takes nothing and start() does nothing.
 */
#include "platform/PcmLine.h"

#include "platform/AudioMixer.h"
#include "platform/Thread.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quarn {

namespace {

constexpr std::size_t MIXER_FRAME_BYTES = AudioMixer::CHANNELS * sizeof(std::int16_t);
// Both the most bytes handed to SDL in one put and the amount convertLocked() asks for per round.
constexpr std::size_t FEED_BYTES = 4096;

// Gives 0 for a format without an SDL counterpart, such as unsigned 32-bit or 24-bit PCM, which
// open() turns into an exception. None of the constants returned here is 0, so the two cannot be
// confused.
SDL_AudioFormat sdlFormatOf(const AudioFormat& format) {
    bool isSigned = format.encoding == AudioFormat::Encoding::PcmSigned;
    switch (format.sampleBits) {
    case 8:
        return isSigned ? AUDIO_S8 : AUDIO_U8;
    case 16:
        if (isSigned) {
            return format.bigEndian ? AUDIO_S16MSB : AUDIO_S16LSB;
        }
        return format.bigEndian ? AUDIO_U16MSB : AUDIO_U16LSB;
    case 32:
        if (isSigned) {
            return format.bigEndian ? AUDIO_S32MSB : AUDIO_S32LSB;
        }
        break;
    default:
        break;
    }
    return 0;
}

} // namespace

PcmLine::PcmLine(std::shared_ptr<AudioMixer> mixer) : AudioSource(std::move(mixer)) {}

PcmLine::~PcmLine() {
    // The lock keeps the stream from being freed while a mix reads it. Unlike close(), this path
    // posts no events.
    std::lock_guard lock(mixer_->lock());
    releaseStreamLocked();
}

void PcmLine::open(const AudioFormat& format, int bufferBytes) {
    SDL_AudioFormat sdlFormat = format.isPcm() ? sdlFormatOf(format) : 0;
    if (sdlFormat == 0 || format.channels < 1 || format.channels > 8 || format.sampleRate < 1000 ||
        format.sampleRate > 384000) {
        throw std::runtime_error("PcmLine.open: line with format " + format.toString() +
                                 " not supported.");
    }
    std::lock_guard lock(mixer_->lock());
    if (open_) {
        throw std::runtime_error("PcmLine.open: the line is already open");
    }
    // SDL converts the sample format and the channels at the line's own rate; a line at another
    // rate than the mixer's goes through our converter, which keeps every frame (SDL's
    // resampler dropped a few frames here and there, and whole blocks at low rates).
    stream_ = SDL_NewAudioStream(sdlFormat, static_cast<Uint8>(format.channels), format.sampleRate,
                                 AUDIO_S16SYS, AudioMixer::CHANNELS, format.sampleRate);
    if (stream_ == nullptr) {
        throw std::runtime_error(std::string("PcmLine.open: ") + SDL_GetError());
    }
    converter_.reset();
    if (format.sampleRate != AudioMixer::SAMPLE_RATE) {
        converter_ = std::make_unique<RateConverter>(format.sampleRate, AudioMixer::SAMPLE_RATE);
    }
    format_ = format;
    std::size_t frameSize = static_cast<std::size_t>(format.frameSize());
    std::size_t size = bufferBytes > 0
                           ? static_cast<std::size_t>(bufferBytes)
                           : static_cast<std::size_t>(format.sampleRate / 4) * frameSize;
    // Rounds down to whole frames, but to at least one: with 4-byte frames 1001 becomes 1000, and
    // 3 becomes 4. The ring therefore wraps only between frames, and its size is not zero as a
    // divisor while the line is open.
    size = std::max(size - size % frameSize, frameSize);
    ring_.assign(size, 0);
    head_ = 0;
    size_ = 0;
    framesWritten_ = 0;
    open_ = true;
    attachLocked();
    postLocked(LineEvent::Type::Open, 0);
}

void PcmLine::start() {
    std::lock_guard lock(mixer_->lock());
    if (!open_ || active_) {
        return;
    }
    active_ = true;
    // The position sent is the count of frames written so far, not of frames heard.
    postLocked(LineEvent::Type::Start, framesWritten_);
}

// Keeps the buffered audio, so a later start() can go on from it. A drain() in progress returns,
// but a write() waiting for room stays blocked.
void PcmLine::stop() {
    {
        std::lock_guard lock(mixer_->lock());
        if (!active_) {
            return;
        }
        active_ = false;
        postLocked(LineEvent::Type::Stop, framesWritten_);
    }
    mixer_->changed().notify_all();
}

void PcmLine::flush() {
    {
        std::lock_guard lock(mixer_->lock());
        head_ = 0;
        size_ = 0;
        // Ends a write() in progress, which compares this count with the one it began with.
        // Otherwise it would take the emptied ring as room and add the rest of the discarded
        // audio.
        ++flushes_;
        if (stream_ != nullptr) {
            SDL_AudioStreamClear(stream_);
        }
        if (converter_) {
            converter_->clear();
        }
    }
    mixer_->changed().notify_all();
}

void PcmLine::drain() {
    std::unique_lock lock(mixer_->lock());
    // Lets feedLocked() flush the stream and convertLocked() finish the converter. Without it the
    // converter would hold back its last frame for want of a neighbour, and holdsFrames() would
    // keep this loop waiting.
    draining_ = true;
    while (open_ && active_ && !mixer_->isDetachedLocked() &&
           (size_ > 0 || SDL_AudioStreamAvailable(stream_) > 0 ||
            (converter_ && converter_->holdsFrames()))) {
        if (Thread::wait(mixer_->changed(), lock) == WaitResult::Interrupted) {
            break;
        }
    }
    draining_ = false;
}

// Ignores whether the line is started: once the ring is full on a stopped line, the call waits
// until playback makes room, or a flush, a close or an interruption ends it.
int PcmLine::write(const std::uint8_t* data, int length) {
    std::unique_lock lock(mixer_->lock());
    if (!open_ || data == nullptr || length <= 0) {
        return 0;
    }
    std::size_t frameSize = static_cast<std::size_t>(format_.frameSize());
    // A trailing partial frame is not taken: 10 bytes with 4-byte frames write 8 and return 8.
    std::size_t total =
        static_cast<std::size_t>(length) - static_cast<std::size_t>(length) % frameSize;
    unsigned long flushMark = flushes_;
    std::size_t done = 0;
    while (done < total) {
        // Must be checked after each wait, because close() empties the ring, which would look like
        // a lack of room and keep the writer waiting.
        if (!open_ || flushes_ != flushMark || mixer_->isDetachedLocked()) {
            break;
        }
        std::size_t room = ring_.size() - size_;
        room -= room % frameSize;
        if (room == 0) {
            if (Thread::wait(mixer_->changed(), lock) == WaitResult::Interrupted) {
                break;
            }
            continue;
        }
        std::size_t count = std::min(room, total - done);
        // Copies in two pieces when the free space wraps. In a 16-byte ring with head_ 8 and size_
        // 4, 12 bytes go as 4 at offset 12 and then 8 at offset 0.
        for (std::size_t i = 0; i < count;) {
            std::size_t at = (head_ + size_) % ring_.size();
            std::size_t piece = std::min(count - i, ring_.size() - at);
            std::memcpy(ring_.data() + at, data + done + i, piece);
            size_ += piece;
            i += piece;
        }
        done += count;
        framesWritten_ += static_cast<long long>(count / frameSize);
        mixer_->countLineFrames(static_cast<long long>(count / frameSize));
    }
    return static_cast<int>(done);
}

// Drops audio not yet played, so drain() has to come first if the end is to be heard. The format
// and the frame count stay readable afterwards, while the buffer size becomes 0.
void PcmLine::close() {
    {
        std::lock_guard lock(mixer_->lock());
        if (!open_) {
            return;
        }
        if (active_) {
            active_ = false;
            postLocked(LineEvent::Type::Stop, framesWritten_);
        }
        open_ = false;
        releaseStreamLocked();
        postLocked(LineEvent::Type::Close, framesWritten_);
    }
    mixer_->changed().notify_all();
}

AudioFormat PcmLine::getFormat() const {
    std::lock_guard lock(mixer_->lock());
    return format_;
}

int PcmLine::getBufferSize() const {
    std::lock_guard lock(mixer_->lock());
    return static_cast<int>(ring_.size());
}

long long PcmLine::getFramesWritten() const {
    std::lock_guard lock(mixer_->lock());
    return framesWritten_;
}

std::size_t PcmLine::bufferedLocked() const {
    return size_;
}

// needBytes counts converted output at the line's own rate, not bytes of the ring.
void PcmLine::feedLocked(std::size_t needBytes) {
    std::size_t frameSize = static_cast<std::size_t>(format_.frameSize());
    while (static_cast<std::size_t>(SDL_AudioStreamAvailable(stream_)) < needBytes && size_ > 0) {
        // A put needs contiguous bytes, so a chunk ends at the ring's physical end. It also holds
        // whole frames: with 6-byte frames the limit is 4092, not 4096.
        std::size_t chunk =
            std::min({size_, FEED_BYTES - FEED_BYTES % frameSize, ring_.size() - head_});
        if (SDL_AudioStreamPut(stream_, ring_.data() + head_, static_cast<int>(chunk)) < 0) {
            break;
        }
        head_ = (head_ + chunk) % ring_.size();
        size_ -= chunk;
    }
    if (size_ == 0 && draining_ &&
        static_cast<std::size_t>(SDL_AudioStreamAvailable(stream_)) < needBytes) {
        // The end of what was written: let the converter hand out what it still holds.
        SDL_AudioStreamFlush(stream_);
    }
}

std::size_t PcmLine::convertLocked(std::size_t frames) {
    while (converter_->available() < frames) {
        feedLocked(FEED_BYTES);
        const int ready = SDL_AudioStreamAvailable(stream_);
        if (ready <= 0) {
            break;
        }
        converted_.resize(static_cast<std::size_t>(ready));
        const int got = SDL_AudioStreamGet(stream_, converted_.data(), ready);
        if (got <= 0) {
            break;
        }
        converter_->put(reinterpret_cast<const std::int16_t*>(converted_.data()),
                        static_cast<std::size_t>(got) / MIXER_FRAME_BYTES);
    }
    // Comes after the last put(), which would clear the finished mark, and before get(), so the
    // tail can leave in this call. For 100 frames going from 22050 to 44100 Hz, 198 are available
    // before finish() and 200 after.
    if (draining_ && size_ == 0 && SDL_AudioStreamAvailable(stream_) == 0) {
        converter_->finish();
    }
    return converter_->get(reinterpret_cast<std::int16_t*>(scratch_.data()), frames) *
           MIXER_FRAME_BYTES;
}

void PcmLine::mixLocked(std::int32_t* accumulator, int frames) {
    if (stream_ == nullptr) {
        return;
    }
    std::size_t need = static_cast<std::size_t>(frames) * MIXER_FRAME_BYTES;
    // Sized before convertLocked() runs, since that writes straight into it.
    scratch_.resize(need);
    int got = 0;
    if (converter_) {
        got = static_cast<int>(convertLocked(static_cast<std::size_t>(frames)));
    } else {
        feedLocked(need);
        got = SDL_AudioStreamGet(stream_, scratch_.data(), static_cast<int>(need));
    }
    if (got <= 0) {
        return;
    }
    std::size_t samples = static_cast<std::size_t>(got) / sizeof(std::int16_t);
    const auto* from = reinterpret_cast<const std::int16_t*>(scratch_.data());
    // Adds instead of assigning, to keep what is already in the sum. If fewer samples are ready
    // than asked for, the rest of the accumulator stays untouched.
    for (std::size_t i = 0; i < samples; ++i) {
        accumulator[i] += static_cast<std::int32_t>(static_cast<float>(from[i]) * gainFactor_);
    }
}

void PcmLine::releaseStreamLocked() {
    if (stream_ != nullptr) {
        SDL_FreeAudioStream(stream_);
        // Makes mixLocked() return early and lets the destructor run after close() without a
        // second free.
        stream_ = nullptr;
    }
    converter_.reset();
    ring_.clear();
    head_ = 0;
    size_ = 0;
}

} // namespace quarn
