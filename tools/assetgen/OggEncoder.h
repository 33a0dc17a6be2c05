#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarn {

// Encodes interleaved float samples as an Ogg Vorbis stream with libvorbisenc. The three
// header packets go on pages of their own before any audio: the first page holds only the
// identification header and the second the comment and setup headers, both well inside the
// first 8192 bytes, as the game's music reader expects.
class OggEncoder {
public:
    // Quality -0.1 .. 1; comments are "NAME=value" texts. Empty on failure.
    static std::vector<std::uint8_t> encode(const std::vector<float>& interleaved, int channels,
                                            int rate, double quality,
                                            const std::vector<std::string>& comments);
};

} // namespace quarn
