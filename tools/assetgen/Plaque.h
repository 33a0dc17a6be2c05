#pragma once

#include "Sheet.h"

namespace quarn {

// Paints the bevelled shapes of the interface sheets: rounded plaques lit from the top left,
// and filled outlines for arrows and marks.
class Plaque {
public:
    // How a bevelled plaque is shaded: a lit rim, a sloping bevel inside it and a face with a
    // vertical gradient and optional horizontal grain. Light falls from the top left.
    struct Bevel {
        Rgba rim;
        double rimWidth = 2.0;
        Rgba faceTop;
        Rgba faceBottom;
        double bevelWidth = 2.0;
        bool sunken = false;    // the face lies below the rim instead of above it
        double grain = 0.0;     // strength of the horizontal grain stripes, 0 for none
        double shadow = 0.0;    // alpha of the drop shadow below and right, 0 for none
        unsigned grainSeed = 1; // which grain pattern
        bool upright = false;   // gradient and shadow run left to right, for pieces tiled downward
    };

    // An axis-aligned rectangle in sheet pixels (real-valued so shapes can sit between pixels).
    struct Box {
        double x = 0.0;
        double y = 0.0;
        double w = 0.0;
        double h = 0.0;
    };

    // Paints a rounded, bevelled plaque into the sheet, clipped to the clip box. Every row of a
    // plaque's straight middle part depends on y only, so a middle column cut from it tiles
    // side by side without seams (and a straight side tiles downward likewise).
    static void paint(Sheet& sheet, const Box& shape, double radius, const Bevel& bevel,
                      const Box& clip);

    // Fills a closed path given by its points with a colour and a darker outline, antialiased.
    static void fillPolygon(Sheet& sheet, const double* xy, int points, const Rgba& fill,
                            const Rgba& outline, double outlineWidth);
};

} // namespace quarn
