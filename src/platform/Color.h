/*
 * Stores a colour as four bytes and converts it to and from one packed 32-bit value; a round trip
 * through both conversions changes nothing.
 */
#pragma once

#include <cstdint>

namespace quarn {

// A colour with straight (not premultiplied) alpha, each channel 0..255.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color() = default;
    constexpr Color(int red, int green, int blue, int alpha = 255)
        : r(clamp(red)), g(clamp(green)), b(clamp(blue)), a(clamp(alpha)) {}

    // From a packed 0xAARRGGBB value.
    static constexpr Color fromArgb(std::uint32_t argb) {
        return Color(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF),
                     int(argb >> 24));
    }
    constexpr std::uint32_t argb() const {
        return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) |
               std::uint32_t(b);
    }

    constexpr bool operator==(const Color&) const = default;

private:
    // Limits the int before narrowing it: 300 becomes 255 and -5 becomes 0, where a bare cast
    // would wrap them to 44 and 251.
    static constexpr std::uint8_t clamp(int v) {
        return std::uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
};

} // namespace quarn
