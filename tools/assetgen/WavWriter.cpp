/*
 * Builds a 44-byte WAV header and the samples after it in one buffer sized up front, with put and
 * tag advancing a shared write position.
 */
#include "WavWriter.h"

#include <cstddef>

namespace quarn {

std::vector<std::uint8_t> WavWriter::encode(const std::vector<std::int16_t>& samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
    std::size_t at = 0;
    auto put = [&out, &at](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            // Lowest byte first, as RIFF requires: a sample of -2 is stored as FE FF.
            out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    auto tag = [&out, &at](const char* t) {
        for (int i = 0; i < 4; ++i) {
            out[at++] = static_cast<std::uint8_t>(t[i]);
        }
    };
    tag("RIFF");
    // Counts the bytes after this field: 3 samples make 6 data bytes, so 42 of 50 in total.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // linear PCM
    put(1, 2); // mono
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (std::int16_t s : samples) {
        put(static_cast<std::uint16_t>(s), 2);
    }
    return out;
}

} // namespace quarn
