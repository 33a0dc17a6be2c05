/*
 * Parses a RIFF WAVE header and then hands out the sample bytes undecoded. Construction walks the
 * chunks up to the first data chunk and leaves the stream at its first sample byte, so read() can
 * simply go on from there. The header also sets the byte budget that read() counts down, or leaves
 * it at -1 to read until the stream ends. Problems in the header surface as exceptions from the
 * constructor, so a constructed reader has a format.
 */
#include "platform/SoundFileReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace quarn {

namespace {

constexpr std::uint16_t TAG_PCM = 1;
constexpr std::uint16_t TAG_FLOAT = 3;
constexpr std::uint16_t TAG_ALAW = 6;
constexpr std::uint16_t TAG_ULAW = 7;
constexpr std::uint16_t TAG_EXTENSIBLE = 0xFFFE;
constexpr std::uint32_t UNKNOWN_SIZE = 0xFFFFFFFFu;
// A format chunk is small; anything larger is refused rather than read.
constexpr std::uint32_t MAX_FORMAT_CHUNK = 1024;

std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Little-endian: the bytes 44 AC 00 00 in hex give 44100. The casts come before the shifts because
// a byte is promoted to signed int, where a shift by 24 could reach the sign bit.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

[[noreturn]] void refuse(const std::string& why) {
    throw std::runtime_error("SoundFileReader: could not get audio input stream: " + why);
}

AudioFormat::Encoding encodingOf(std::uint16_t tag, int bits) {
    switch (tag) {
    case TAG_PCM:
        // WAVE stores 8-bit PCM unsigned and wider samples signed.
        return bits == 8 ? AudioFormat::Encoding::PcmUnsigned : AudioFormat::Encoding::PcmSigned;
    case TAG_FLOAT:
        return AudioFormat::Encoding::PcmFloat;
    case TAG_ALAW:
        return AudioFormat::Encoding::ALaw;
    case TAG_ULAW:
        return AudioFormat::Encoding::ULaw;
    default:
        return AudioFormat::Encoding::Other;
    }
}

} // namespace

SoundFileReader::SoundFileReader(std::unique_ptr<std::istream> in) : in_(std::move(in)) {
    if (!in_ || !*in_) {
        refuse("no input");
    }
    readHeader();
}

std::unique_ptr<SoundFileReader> SoundFileReader::open(const std::string& path) {
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*in) {
        throw std::runtime_error(path + " (No such file or directory)");
    }
    return std::make_unique<SoundFileReader>(std::move(in));
}

void SoundFileReader::readHeader() {
    std::array<std::uint8_t, 12> riff{};
    // The RIFF size in bytes 4 to 7 is not checked.
    if (!in_->read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        refuse("not a RIFF WAVE file");
    }
    bool haveFormat = false;
    for (;;) {
        std::array<std::uint8_t, 8> chunk{};
        if (!in_->read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
            refuse("no data chunk");
        }
        std::uint32_t size = u32(chunk.data() + 4);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
            if (size < 16 || size > MAX_FORMAT_CHUNK) {
                refuse("damaged format chunk");
            }
            std::array<std::uint8_t, MAX_FORMAT_CHUNK + 1> fmt{};
            // Chunks are padded to an even length, so an odd size has one more byte to consume
            // before the next chunk header.
            if (!in_->read(reinterpret_cast<char*>(fmt.data()), size + (size & 1))) {
                refuse("damaged format chunk");
            }
            std::uint16_t tag = u16(fmt.data());
            int channels = u16(fmt.data() + 2);
            auto rate = u32(fmt.data() + 4);
            int blockAlign = u16(fmt.data() + 12);
            int bits = u16(fmt.data() + 14);
            // An extensible tag in a chunk too short for the sub-format stays as it is and maps to
            // Other.
            if (tag == TAG_EXTENSIBLE && size >= 40) {
                tag = u16(fmt.data() + 24); // the sub-format's first two bytes
            }
            const auto encoding = encodingOf(tag, bits);
            // A compressed encoding packs its samples in blocks of its own size; only a
            // sample-per-slot encoding must align to whole samples.
            const bool aligned = encoding == AudioFormat::Encoding::Other ||
                                 blockAlign == channels * ((bits + 7) / 8);
            // Sample sizes round up to whole bytes for the alignment test: stereo 12-bit samples
            // take 2 bytes each, so blockAlign must be 4. The rate limit also makes the cast to
            // int below lossless.
            if (channels < 1 || channels > 64 || rate < 1 || rate > 1000000 || bits < 1 ||
                bits > 64 || !aligned) {
                refuse("damaged format chunk");
            }
            format_.encoding = encoding;
            format_.channels = channels;
            format_.sampleRate = static_cast<int>(rate);
            format_.sampleBits = bits;
            format_.bigEndian = false;
            haveFormat = true;
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            if (!haveFormat) {
                refuse("data before the format chunk");
            }
            // An unknown size leaves both counters at -1. Otherwise the frame count rounds down:
            // 10 bytes of 4-byte frames are 2 frames.
            if (size != UNKNOWN_SIZE) {
                remaining_ = size;
                frameLength_ = size / format_.frameSize();
            }
            return;
        } else if (!in_->ignore(static_cast<std::streamsize>(size) + (size & 1))) {
            // Reaching the end of the stream while skipping sets only eofbit, so a truncated chunk
            // is reported by the next header read as a missing data chunk.
            refuse("damaged chunk");
        }
    }
}

int SoundFileReader::read(std::uint8_t* buffer, int length) {
    if (!in_) {
        throw std::runtime_error("SoundFileReader: the stream is closed");
    }
    int frameSize = format_.frameSize();
    long long wanted = length - length % frameSize;
    if (remaining_ >= 0) {
        // With 10 bytes left and 4-byte frames, one read can take 8. The 2 left over make no
        // frame, so the next call returns -1.
        wanted = std::min(wanted, remaining_ - remaining_ % frameSize);
    }
    if (wanted <= 0) {
        return remaining_ == 0 || remaining_ < frameSize || in_->eof() ? -1 : 0;
    }
    in_->read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(wanted));
    // Only badbit counts as a failure. A short read sets eofbit and failbit, and gcount() then
    // tells how much arrived before the end.
    if (in_->bad()) {
        throw std::runtime_error("SoundFileReader: read failed");
    }
    long long got = in_->gcount();
    got -= got % frameSize; // a partial frame at the end is dropped
    if (remaining_ >= 0) {
        remaining_ -= got;
    }
    if (got == 0) {
        return -1;
    }
    return static_cast<int>(got);
}

void SoundFileReader::close() {
    // A later read() throws, while the format and the frame length stay readable.
    in_.reset();
}

} // namespace quarn
