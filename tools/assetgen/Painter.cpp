/*
 * Builds on plain cairo calls to fill a shaded rectangle and to trace polygons that the caller
 * then paints.
 */
#include "Painter.h"

#include <cairo.h>

namespace quarn {

void Painter::verticalGradient(cairo_t* cr, double x, double y, double w, double h, const Rgba& top,
                               const Rgba& bottom) {
    // Both ends share the same x, so the colour changes with y alone, over exactly the rectangle's
    // height.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(shade, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(shade, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

void Painter::polygonPath(cairo_t* cr, std::initializer_list<Point> points) {
    bool first = true;
    for (const Point& p : points) {
        // Moving first keeps the polygon from being joined to a path already begun.
        if (first) {
            cairo_move_to(cr, p.first, p.second);
            first = false;
        } else {
            cairo_line_to(cr, p.first, p.second);
        }
    }
    cairo_close_path(cr);
}

} // namespace quarn
