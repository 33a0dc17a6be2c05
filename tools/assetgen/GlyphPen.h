#pragma once

#include "Rgba.h"
#include "Sheet.h"

#include <cairo.h>
#include <vector>

namespace quarn {

// The small cairo strokes the tile-sheet glyphs are drawn with, in the unit coordinates of one
// frame of a sheet of 16-frame rows.
class GlyphPen {
public:
    static constexpr int COLUMNS = 16;
    static constexpr double PI = 3.14159265358979323846;

    // Runs the drawing in frame i of the sheet with unit coordinates, clipped to the frame.
    template <typename Draw>
    static void paintFrame(Sheet& sheet, int frame, int tile, Draw&& draw) {
        Sheet::Context context = sheet.context();
        cairo_t* c = context.get();
        cairo_translate(c, (frame % COLUMNS) * tile, (frame / COLUMNS) * tile);
        cairo_scale(c, tile, tile);
        cairo_rectangle(c, 0, 0, 1, 1);
        cairo_clip(c);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        draw(c);
    }

    static void setColour(cairo_t* c, const Rgba& colour);
    static void fillEllipse(cairo_t* c, double x, double y, double rx, double ry,
                            const Rgba& colour);
    static void strokeLine(cairo_t* c, double x0, double y0, double x1, double y1, double width,
                           const Rgba& colour);
    // A closed path through the points (x0, y0, x1, y1, ...).
    static void polygon(cairo_t* c, const std::vector<double>& xy);
    // Fills the current path and strokes its outline.
    static void fillAndOutline(cairo_t* c, const Rgba& fill, const Rgba& outline, double width);
    // A filled and outlined rectangle.
    static void box(cairo_t* c, double x, double y, double w, double h, const Rgba& fill,
                    const Rgba& outline, double width);
    // A five-pointed star centred on (x, y).
    static void star(cairo_t* c, double x, double y, double outer, double inner);
};

} // namespace quarn
