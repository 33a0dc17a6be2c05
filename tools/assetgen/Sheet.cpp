/*
 * Holds a cairo image surface and lets two ways of drawing share it: direct access to
 * premultiplied ARGB32 words, and cairo contexts. Each switch between the two needs a flush or a
 * dirty mark, so context() marks the surface before cairo draws and the context's deleter flushes
 * it afterwards. Colours go in and come out straight; only the stored words are multiplied by
 * alpha.
 */
#include "Sheet.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <utility>

namespace quarn {

namespace {

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

} // namespace

// Sizes below 1 become 1 in the surface and in the stored size alike, so the bounds checks agree
// with the memory.
Sheet::Sheet(int width, int height)
    : surface_(
          cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1))),
      width_(std::max(width, 1)), height_(std::max(height, 1)) {}

Sheet::Sheet(Sheet&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), width_(other.width_),
      height_(other.height_) {}

Sheet& Sheet::operator=(Sheet&& other) noexcept {
    // Without this check, self-assignment would destroy the surface it is about to keep.
    if (this != &other) {
        if (surface_ != nullptr) {
            cairo_surface_destroy(surface_);
        }
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

Sheet::~Sheet() {
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
}

std::uint32_t Sheet::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    cairo_surface_flush(surface_);
    const auto* row = cairo_image_surface_get_data(surface_) +
                      static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    const std::uint32_t a = p >> 24;
    if (a == 0) {
        return 0;
    }
    // Undoes the multiplication by alpha, rounded to nearest: alpha 128 with a stored 64 gives
    // (16320 + 64) / 128 = 128.
    auto unpremultiply = [a](std::uint32_t c) {
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
    };
    return (a << 24) | (unpremultiply((p >> 16) & 0xff) << 16) |
           (unpremultiply((p >> 8) & 0xff) << 8) | unpremultiply(p & 0xff);
}

void Sheet::blend(int x, int y, const Rgba& colour, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const double alpha = clamp01(colour.a * coverage);
    if (alpha <= 0.0) {
        return;
    }
    auto* row = cairo_image_surface_get_data(surface_) +
                static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    auto& p = reinterpret_cast<std::uint32_t*>(row)[x];
    const double inv = 1.0 - alpha;
    auto channel = [&](int shift, double value) {
        const double below = ((p >> shift) & 0xff) / 255.0;
        return static_cast<std::uint32_t>(std::lround(clamp01(value * alpha + below * inv) * 255));
    };
    const std::uint32_t a = channel(24, 1.0);
    const std::uint32_t r = channel(16, clamp01(colour.r));
    const std::uint32_t g = channel(8, clamp01(colour.g));
    const std::uint32_t b = channel(0, clamp01(colour.b));
    // Premultiplied ARGB32 allows no colour channel above alpha, so each is capped at the new
    // alpha.
    p = (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
    cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
}

void Sheet::CairoDeleter::operator()(cairo_t* context) const {
    // The target is fetched first because the context may be gone after the destroy; the sheet
    // must outlive its contexts.
    cairo_surface_t* target = cairo_get_target(context);
    cairo_destroy(context);
    cairo_surface_flush(target);
}

Sheet::Context Sheet::context() {
    cairo_surface_mark_dirty(surface_);
    Context context(cairo_create(surface_));
    cairo_set_antialias(context.get(), CAIRO_ANTIALIAS_BEST);
    return context;
}

void Sheet::copyFrom(const Sheet& source, int sx, int sy, int w, int h, int x, int y) {
    Context cr = context();
    cairo_rectangle(cr.get(), x, y, w, h);
    cairo_clip(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    // Shifts the source so that its (sx, sy) lands on (x, y): sx 10 and x 50 give an offset of 40.
    cairo_set_source_surface(cr.get(), source.surface_, x - sx, y - sy);
    cairo_paint(cr.get());
}

bool Sheet::savePng(const std::string& file) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

void Sheet::setSource(cairo_t* context, const Rgba& colour) {
    cairo_set_source_rgba(context, colour.r, colour.g, colour.b, colour.a);
}

} // namespace quarn
