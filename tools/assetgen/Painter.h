#pragma once

#include "Rgba.h"

#include <initializer_list>
#include <utility>

typedef struct _cairo cairo_t;

namespace quarn {

// The small cairo painters the picture generators share.
class Painter {
public:
    using Point = std::pair<double, double>;

    // Whether a picture is drawn for the large tile set (48 pixels and up) or the small one.
    static bool highTiles(int tileSize) { return tileSize >= 48; }

    // Fills a rectangle with a straight top-to-bottom gradient between two colours.
    static void verticalGradient(cairo_t* cr, double x, double y, double w, double h,
                                 const Rgba& top, const Rgba& bottom);

    // Appends a closed path through the points (at least one) to the current path.
    static void polygonPath(cairo_t* cr, std::initializer_list<Point> points);
};

} // namespace quarn
