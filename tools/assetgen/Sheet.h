#pragma once

#include "Rgba.h"

#include <cstdint>
#include <memory>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace quarn {

// A translucent ARGB32 picture the generators draw into: straight pixel access for the
// shaded shapes and a cairo context for paths and text. Owns its cairo surface.
class Sheet {
public:
    Sheet(int width, int height);
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    Sheet(Sheet&& other) noexcept;
    Sheet& operator=(Sheet&& other) noexcept;
    ~Sheet();

    int width() const { return width_; }
    int height() const { return height_; }

    // Straight 0xAARRGGBB of a pixel; 0 outside the sheet.
    std::uint32_t pixel(int x, int y) const;
    // Composites a straight colour over the pixel with the given coverage (0..1).
    void blend(int x, int y, const Rgba& colour, double coverage = 1.0);

    // A cairo context on the sheet; pixel writes made through blend are flushed first and
    // the caller's drawing is visible to pixel() once the context is released.
    struct CairoDeleter {
        void operator()(cairo_t* context) const;
    };
    using Context = std::unique_ptr<cairo_t, CairoDeleter>;
    Context context();

    // Copies a rectangle of another sheet to (x, y) of this one, replacing the pixels.
    void copyFrom(const Sheet& source, int sx, int sy, int w, int h, int x, int y);

    // Writes the sheet as PNG; false on failure.
    bool savePng(const std::string& file) const;

    cairo_surface_t* surface() const { return surface_; }

    // Sets a context's source to a straight colour.
    static void setSource(cairo_t* context, const Rgba& colour);

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace quarn
