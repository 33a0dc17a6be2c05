#pragma once

#include "platform/AudioFormat.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace quarn {

// Streams the samples of a sound file (RIFF WAVE of any encoding tag) after reading its format
// from the header. Reads always deliver whole frames.
class SoundFileReader {
public:
    // Reads the header; throws std::runtime_error when the stream holds no sound file this reader
    // understands or the header is damaged.
    explicit SoundFileReader(std::unique_ptr<std::istream> in);
    // The file at the path, as given.
    static std::unique_ptr<SoundFileReader> open(const std::string& path);

    const AudioFormat& getFormat() const { return format_; }
    // Frames in the data chunk; -1 when the header does not tell.
    long long getFrameLength() const { return frameLength_; }
    // Reads up to `length` bytes (whole frames only) into the buffer; -1 at the end of the data.
    // Throws std::runtime_error when the stream fails.
    int read(std::uint8_t* buffer, int length);
    void close();

private:
    void readHeader();

    std::unique_ptr<std::istream> in_;
    AudioFormat format_;
    long long frameLength_ = -1;
    long long remaining_ = -1; // bytes left in the data chunk; -1 reads to the end of the stream
};

} // namespace quarn
