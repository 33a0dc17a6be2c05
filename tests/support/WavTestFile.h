#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::test {

// Builds the bytes of a RIFF WAVE file: a fmt chunk with the given format tag (1 = linear PCM,
// 7 = mu-law) and a data chunk holding the samples as given.
inline std::vector<std::uint8_t> wavBytes(const std::vector<std::uint8_t>& data, int sampleRate,
                                          int channels, int bits, int formatTag = 1) {
    std::vector<std::uint8_t> out;
    auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    int blockAlign = channels * ((bits + 7) / 8);
    text("RIFF");
    u32(static_cast<std::uint32_t>(36 + data.size()));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(static_cast<std::uint16_t>(formatTag));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate * blockAlign));
    u16(static_cast<std::uint16_t>(blockAlign));
    u16(static_cast<std::uint16_t>(bits));
    text("data");
    u32(static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A 16-bit stereo WAV at 44100 Hz whose every sample holds the same value: easy to recognise in
// the mix, whatever the gain.
inline std::vector<std::uint8_t> constantWav(int frames, std::int16_t value) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < frames * 2; ++i) {
        data.push_back(static_cast<std::uint8_t>(value & 0xff));
        data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
    }
    return wavBytes(data, 44100, 2, 16);
}

} // namespace quarn::test
