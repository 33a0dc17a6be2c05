/*
 * Decodes a sound file into 16-bit stereo at the mixer's rate and adds it to the mixer's
 * accumulator from a movable position. Decoding fills local values first; they become the clip's
 * state under the mixer's lock, which also covers later changes of state and position. Opening
 * comes before starting, since start does nothing on a closed clip. Transitions between these
 * states queue their notifications while the lock is still held.
 */
#include "platform/Clip.h"

#include "platform/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace quarn {

namespace {

AudioFormat formatOf(const SDL_AudioSpec& wav) {
    AudioFormat format;
    format.sampleRate = wav.freq;
    format.channels = wav.channels;
    format.sampleBits = SDL_AUDIO_BITSIZE(wav.format);
    format.bigEndian = SDL_AUDIO_ISBIGENDIAN(wav.format) != 0;
    // Float is tested first because SDL's float formats carry the signed bit too and would
    // otherwise come out as PcmSigned.
    if (SDL_AUDIO_ISFLOAT(wav.format)) {
        format.encoding = AudioFormat::Encoding::PcmFloat;
    } else if (SDL_AUDIO_ISSIGNED(wav.format)) {
        format.encoding = AudioFormat::Encoding::PcmSigned;
    } else {
        format.encoding = AudioFormat::Encoding::PcmUnsigned;
    }
    return format;
}

// The file with every chunk that claims more bytes than follow it cut to the bytes that do:
// the decoder allocates what a chunk's header claims before it reads, so a damaged header
// must not have it ask for gigabytes that the file does not hold.
std::vector<std::uint8_t> withChunksInBounds(const std::vector<std::uint8_t>& file) {
    std::vector<std::uint8_t> bytes = file;
    // The decoder also takes a file that begins with "WAVE" and no RIFF header before it.
    std::size_t at = 0;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        at = 12;
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "WAVE", 4) == 0) {
        at = 4;
    } else {
        return bytes;
    }
    // Each turn needs a whole 8-byte header (id and size), which also keeps the subtraction for
    // left from wrapping; a shorter tail stays as it is.
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = static_cast<std::uint32_t>(bytes[at + 4]) |
                             (static_cast<std::uint32_t>(bytes[at + 5]) << 8) |
                             (static_cast<std::uint32_t>(bytes[at + 6]) << 16) |
                             (static_cast<std::uint32_t>(bytes[at + 7]) << 24);
        const std::size_t left = bytes.size() - (at + 8);
        // A chunk claiming 1000 bytes with 100 left gets the size 100, written back in
        // little-endian order as it was read.
        if (size > left) {
            size = static_cast<std::uint32_t>(left);
            for (int i = 0; i < 4; ++i) {
                bytes[at + 4 + std::size_t(i)] = static_cast<std::uint8_t>(size >> (8 * i));
            }
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14. After a cut
        // chunk this reaches the end, so the loop finishes.
        at += 8 + std::size_t(size) + (size & 1);
    }
    return bytes;
}

// Decodes the file and converts it to the mixer's 16-bit stereo at its rate.
std::vector<std::int16_t> decode(const std::vector<std::uint8_t>& soundFile, AudioFormat& format,
                                 long long& frames) {
    // The upper bound keeps the casts of the size to int below from overflowing.
    if (soundFile.empty() || soundFile.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::runtime_error("Clip.open: no sound data");
    }
    // Has to outlive the load: SDL reads from this memory directly and takes no copy.
    const std::vector<std::uint8_t> file = withChunksInBounds(soundFile);
    SDL_RWops* ops = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close ops itself, on failure as well, so no path here frees it.
    if (ops == nullptr || SDL_LoadWAV_RW(ops, 1, &wav, &buffer, &length) == nullptr) {
        throw std::runtime_error(std::string("Clip.open: could not get audio input stream: ") +
                                 SDL_GetError());
    }
    format = formatOf(wav);
    int frameSize = format.frameSize();
    frames = frameSize > 0 ? length / frameSize : 0;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS,
                          AudioMixer::CHANNELS, AudioMixer::SAMPLE_RATE) < 0) {
        SDL_FreeWAV(buffer);
        throw std::runtime_error(std::string("Clip.open: unsupported format: ") + SDL_GetError());
    }
    if (length == 0) {
        // An empty data chunk: an empty clip, with nothing to copy or convert.
        SDL_FreeWAV(buffer);
        return {};
    }
    // SDL converts in place, and the data may grow on the way by up to len_mult times, so the
    // buffer is sized for that and not just for length.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * cvt.len_mult);
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        throw std::runtime_error(std::string("Clip.open: conversion failed: ") + SDL_GetError());
    }
    // len_cvt is only filled in by a conversion; data already in the mixer's format keeps its own
    // length.
    int converted = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(converted) / sizeof(std::int16_t));
    if (!samples.empty()) {
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    }
    // Drops an incomplete last frame, so that sizes and positions counted in whole frames cover
    // every sample.
    samples.resize(samples.size() - samples.size() % AudioMixer::CHANNELS);
    return samples;
}

} // namespace

Clip::Clip(std::shared_ptr<AudioMixer> mixer) : AudioSource(std::move(mixer)) {}

void Clip::open(const std::vector<std::uint8_t>& soundFile) {
    AudioFormat format;
    long long frames = 0;
    // Done before locking so that a long decode does not hold up the mixer; if it throws, the clip
    // is unchanged.
    std::vector<std::int16_t> samples = decode(soundFile, format, frames);
    std::lock_guard lock(mixer_->lock());
    if (open_) {
        throw std::runtime_error("Clip.open: the clip is already open");
    }
    format_ = format;
    sourceFrames_ = frames;
    samples_ = std::move(samples);
    position_ = 0;
    open_ = true;
    attachLocked();
    postLocked(LineEvent::Type::Open, 0);
}

void Clip::start() {
    std::lock_guard lock(mixer_->lock());
    if (!open_ || active_) {
        return;
    }
    // A position set to the very end starts over from frame 0 instead of stopping at once.
    if (position_ * AudioMixer::CHANNELS >= samples_.size()) {
        position_ = 0;
    }
    active_ = true;
    postLocked(LineEvent::Type::Start, framePositionLocked());
}

void Clip::stop() {
    std::lock_guard lock(mixer_->lock());
    if (!active_) {
        return;
    }
    active_ = false;
    postLocked(LineEvent::Type::Stop, framePositionLocked());
}

void Clip::close() {
    std::lock_guard lock(mixer_->lock());
    if (!open_) {
        return;
    }
    // Stop is posted ahead of Close and before the position is reset, so it still carries the
    // frame where playback ended.
    if (active_) {
        active_ = false;
        postLocked(LineEvent::Type::Stop, framePositionLocked());
    }
    open_ = false;
    samples_.clear();
    // clear() alone would keep the capacity, and with it the memory of the whole sound.
    samples_.shrink_to_fit();
    position_ = 0;
    postLocked(LineEvent::Type::Close, 0);
}

long long Clip::getFrameLength() const {
    std::lock_guard lock(mixer_->lock());
    return sourceFrames_;
}

// Positions are kept in mixer frames and shown in the file's own frames and time.
long long Clip::framePositionLocked() const {
    // Multiplied before dividing to keep precision: mixer frame 1000 of a file at half the mixer's
    // rate is file frame 500. Fractions are cut off.
    return static_cast<long long>(position_) * format_.sampleRate / AudioMixer::SAMPLE_RATE;
}

long long Clip::getFramePosition() const {
    std::lock_guard lock(mixer_->lock());
    return framePositionLocked();
}

void Clip::setFramePosition(long long frame) {
    std::lock_guard lock(mixer_->lock());
    // Clamped first so that the rate conversion cannot overflow; the result is clamped anyway.
    constexpr long long limit = std::numeric_limits<long long>::max() / AudioMixer::SAMPLE_RATE;
    long long mixerFrame = format_.sampleRate > 0 ? std::clamp(frame, -limit, limit) *
                                                        AudioMixer::SAMPLE_RATE / format_.sampleRate
                                                  : 0;
    long long total = static_cast<long long>(samples_.size() / AudioMixer::CHANNELS);
    // The end itself is a valid position. Staying within 0..total is what keeps the subtraction in
    // mixLocked from wrapping.
    position_ = static_cast<std::size_t>(std::clamp(mixerFrame, 0LL, total));
}

long long Clip::getMicrosecondLength() const {
    std::lock_guard lock(mixer_->lock());
    // For example, 22050 frames at 44100 Hz give 500000 microseconds.
    return format_.sampleRate > 0 ? sourceFrames_ * 1000000LL / format_.sampleRate : 0;
}

long long Clip::getMicrosecondPosition() const {
    std::lock_guard lock(mixer_->lock());
    return static_cast<long long>(position_) * 1000000LL / AudioMixer::SAMPLE_RATE;
}

void Clip::setMicrosecondPosition(long long microseconds) {
    int rate = 0;
    {
        // Held only for this read, because setFramePosition takes the same lock itself.
        std::lock_guard lock(mixer_->lock());
        rate = format_.sampleRate;
    }
    // Bounds the product with the rate; max(rate, 1) avoids dividing by zero when no rate is set.
    // At 44100 Hz, 500000 microseconds become frame 22050.
    const long long limit = std::numeric_limits<long long>::max() / std::max(rate, 1);
    setFramePosition(std::clamp(microseconds, -limit, limit) * rate / 1000000LL);
}

void Clip::mixLocked(std::int32_t* accumulator, int frames) {
    std::size_t total = samples_.size() / AudioMixer::CHANNELS;
    std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(frames), total - position_);
    const std::int16_t* from = samples_.data() + position_ * AudioMixer::CHANNELS;
    for (std::size_t i = 0; i < count * AudioMixer::CHANNELS; ++i) {
        // Added rather than assigned, since the accumulator is shared between sources; its 32 bits
        // leave room for sums beyond the 16-bit range.
        accumulator[i] += static_cast<std::int32_t>(static_cast<float>(from[i]) * gainFactor_);
    }
    position_ += count;
    // Also true at once for an empty clip, which therefore stops at its first mix.
    if (position_ >= total) {
        // Played to its end: stopped and rewound, like a clip that is ready to play again.
        position_ = 0;
        active_ = false;
        postLocked(LineEvent::Type::Stop, 0);
    }
}

} // namespace quarn
