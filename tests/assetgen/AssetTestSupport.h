/*
 * Helpers shared by the asset tests: the built game folder, whole-file reads and colour
 * arithmetic. luminance() turns a colour into one number and contrast() compares two such numbers.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace quarn::test {

// The game folder the build filled.
inline std::filesystem::path clientDir() {
    return QUARN_CLIENT_DIR;
}

// A file that cannot be opened gives an empty result, not an error.
inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline int alphaOf(std::uint32_t argb) {
    return static_cast<int>(argb >> 24);
}

// Relative luminance of an sRGB colour given as 0xRRGGBB components (the WCAG formula).
inline double luminance(int r, int g, int b) {
    auto lin = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// Takes luminances in either order. The 0.05 keeps the divisor above zero: white on black gives
// 1.05 / 0.05 = 21, equal values give 1.
inline double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace quarn::test
