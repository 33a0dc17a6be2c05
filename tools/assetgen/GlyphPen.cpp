/*
 * Builds and paints simple cairo shapes on the caller's context, keeping no state of its own.
 * polygon and star only lay down a path, which a following fillAndOutline paints and clears. The
 * other shapes paint at once and leave the current path empty.
 */
#include "GlyphPen.h"

#include <cmath>

namespace quarn {

void GlyphPen::setColour(cairo_t* c, const Rgba& colour) {
    Sheet::setSource(c, colour);
}

void GlyphPen::fillEllipse(cairo_t* c, double x, double y, double rx, double ry,
                           const Rgba& colour) {
    // The path survives cairo_restore, so the unit circle stays an rx by ry ellipse while the
    // caller's matrix comes back.
    cairo_save(c);
    cairo_translate(c, x, y);
    cairo_scale(c, rx, ry);
    cairo_arc(c, 0, 0, 1, 0, 2 * PI);
    cairo_restore(c);
    setColour(c, colour);
    cairo_fill(c);
}

void GlyphPen::strokeLine(cairo_t* c, double x0, double y0, double x1, double y1, double width,
                          const Rgba& colour) {
    cairo_move_to(c, x0, y0);
    cairo_line_to(c, x1, y1);
    cairo_set_line_width(c, width);
    setColour(c, colour);
    cairo_stroke(c);
}

void GlyphPen::polygon(cairo_t* c, const std::vector<double>& xy) {
    // Needs at least one point, as the first pair is read unchecked.
    cairo_move_to(c, xy[0], xy[1]);
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
        cairo_line_to(c, xy[i], xy[i + 1]);
    }
    cairo_close_path(c);
}

void GlyphPen::fillAndOutline(cairo_t* c, const Rgba& fill, const Rgba& outline, double width) {
    setColour(c, fill);
    cairo_fill_preserve(c);
    cairo_set_line_width(c, width);
    setColour(c, outline);
    cairo_stroke(c);
}

void GlyphPen::box(cairo_t* c, double x, double y, double w, double h, const Rgba& fill,
                   const Rgba& outline, double width) {
    cairo_rectangle(c, x, y, w, h);
    fillAndOutline(c, fill, outline, width);
}

void GlyphPen::star(cairo_t* c, double x, double y, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        // Steps of 36 degrees from straight up: i = 0 is the top tip, i = 1 the notch at -54
        // degrees.
        const double a = -PI / 2 + i * PI / 5;
        if (i == 0) {
            cairo_move_to(c, x + r * std::cos(a), y + r * std::sin(a));
        } else {
            cairo_line_to(c, x + r * std::cos(a), y + r * std::sin(a));
        }
    }
    cairo_close_path(c);
}

} // namespace quarn
