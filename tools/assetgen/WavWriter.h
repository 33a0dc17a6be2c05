#pragma once

#include <cstdint>
#include <vector>

namespace quarn {

// Writes sound effects as RIFF WAVE files of 16-bit mono PCM.
class WavWriter {
public:
    static std::vector<std::uint8_t> encode(const std::vector<std::int16_t>& samples, int rate);
};

} // namespace quarn
