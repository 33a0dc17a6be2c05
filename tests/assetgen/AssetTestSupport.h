#pragma once

#include "Sheet.h"

#include <algorithm>
#include <cairo.h>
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

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A decoded PNG file with straight ARGB pixel access.
class Png {
public:
    static std::optional<Png> load(const std::filesystem::path& file) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return std::nullopt;
        }
        Png png;
        png.width_ = cairo_image_surface_get_width(s);
        png.height_ = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        png.pixels_.resize(static_cast<std::size_t>(png.width_) * png.height_);
        for (int y = 0; y < png.height_; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < png.width_; ++x) {
                png.pixels_[static_cast<std::size_t>(y) * png.width_ + x] = row[x];
            }
        }
        cairo_surface_destroy(s);
        return png;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    // Premultiplied ARGB as cairo holds it; alpha in the top byte.
    std::uint32_t pixel(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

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

inline double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace quarn::test
