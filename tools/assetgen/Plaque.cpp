/*
 * Shades plaques pixel by pixel from their geometry and leaves plain polygons to cairo. For each
 * pixel, paint takes several sample points; shadeAt finds how deep a point lies inside the outline
 * through roundedRectDistance and picks rim, bevel or face from that depth. The samples are
 * averaged into one colour and a coverage, which are blended into the sheet over the shadow drawn
 * before.
 */
#include "Plaque.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace quarn {

namespace {

using Box = Plaque::Box;
using Bevel = Plaque::Bevel;

// Signed distance from a point to a rounded rectangle (negative inside) and the outward
// direction of the nearest edge.
struct Distance {
    double d;
    double nx;
    double ny;
};

Distance roundedRectDistance(double px, double py, const Box& box, double radius) {
    const double hx = box.w / 2.0;
    const double hy = box.h / 2.0;
    const double cx = box.x + hx;
    const double cy = box.y + hy;
    // A radius beyond half the shorter side is cut down, giving rounded ends instead of
    // overlapping corners.
    const double r = std::min({radius, hx, hy});
    const double dx = px - cx;
    const double dy = py - cy;
    // qx and qy tell how far the point lies beyond the inner box left when the corner radius is
    // taken off each side. In a 20 by 10 box at the origin with radius 4, the point 19, 9 gives 3
    // and 3, so its distance is 4.24 - 4 = 0.24, just outside.
    const double qx = std::abs(dx) - (hx - r);
    const double qy = std::abs(dy) - (hy - r);
    const double sx = dx < 0 ? -1.0 : 1.0;
    const double sy = dy < 0 ? -1.0 : 1.0;
    if (qx > 0 && qy > 0) {
        const double len = std::hypot(qx, qy);
        return {len - r, sx * qx / len, sy * qy / len};
    }
    // Along the sides the nearer edge wins. The centre of that same box gives -6 and -1, so the
    // distance is -5, half the height.
    if (qx > qy) {
        return {qx - r, sx, 0.0};
    }
    return {qy - r, 0.0, sy};
}

// A smooth value in -1..1 for a pixel row, the same for every column: wood grain.
double grainAt(double y, unsigned seed) {
    // Repeatable noise for a whole number, in -1..1. The arithmetic is unsigned so that it may
    // wrap, also for negative rows.
    auto hash = [seed](int i) {
        std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + seed * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<double>((h ^ (h >> 16)) & 0xffff) / 32767.5 - 1.0;
    };
    const double s = y / 1.7;
    const int i = static_cast<int>(std::floor(s));
    const double t = s - i;
    // Eases between neighbouring noise values with no slope at either end, so the stripes show no
    // kinks.
    const double smooth = t * t * (3 - 2 * t);
    const double fine = hash(i) + (hash(i + 1) - hash(i)) * smooth;
    // The weights add up to 1, which keeps the sum in -1..1.
    return 0.7 * fine + 0.3 * std::sin(y * 0.9 + seed);
}

// Points toward the light and has length 1, so its product with an edge direction stays in -1..1:
// a top edge gets 0.8, a left edge 0.6, a bottom edge -0.8.
constexpr double LIGHT_X = -0.6;
constexpr double LIGHT_Y = -0.8;
constexpr int SAMPLES = 3;

// Sums colours weighted by their alpha. Dividing by the summed alpha afterwards gives the mean
// colour, so points outside the shape don't darken its edge.
struct Accumulator {
    double r = 0, g = 0, b = 0, a = 0;
    void add(const Rgba& c, double weight) {
        const double alpha = c.a * weight;
        r += c.r * alpha;
        g += c.g * alpha;
        b += c.b * alpha;
        a += alpha;
    }
};

Rgba shadeAt(double px, double py, const Box& shape, double radius, const Bevel& bevel,
             bool& inside) {
    const Distance dist = roundedRectDistance(px, py, shape, radius);
    const double depth = -dist.d;
    inside = depth >= 0.0;
    if (!inside) {
        return {};
    }
    const double lit = dist.nx * LIGHT_X + dist.ny * LIGHT_Y;
    // A rim width of 0 never enters this branch, so the division below is never by zero; the bevel
    // test further down works the same way.
    if (depth < bevel.rimWidth) {
        // The rim is rounded: lit on its outer half toward the light, dark on the far side.
        const double across = depth / bevel.rimWidth;
        const double curve = 1.0 - 2.0 * std::abs(across - 0.5);
        // On a top edge the factor starts at 1.2, peaks at 1.24 in mid-rim and ends at 0.92.
        return bevel.rim.scaled(0.92 + 0.35 * lit * (1.0 - across) + 0.18 * curve);
    }
    const double t = bevel.upright ? std::clamp((px - shape.x) / std::max(shape.w, 1.0), 0.0, 1.0)
                                   : std::clamp((py - shape.y) / std::max(shape.h, 1.0), 0.0, 1.0);
    Rgba face = bevel.faceTop.mixed(bevel.faceBottom, t);
    if (bevel.grain > 0.0) {
        face = face.scaled(1.0 + bevel.grain * grainAt(py, bevel.grainSeed));
    }
    const double inner = depth - bevel.rimWidth;
    if (inner < bevel.bevelWidth) {
        // On a raised top edge the face is brightened by 1.4 beside the rim, easing to 1.2;
        // sunken, it goes from 0.6 to 0.8.
        const double slope = bevel.sunken ? -lit : lit;
        // The bevel's slope faces outward on a raised face and inward on a sunken one.
        return face.scaled(1.0 + 0.5 * slope * (1.0 - 0.5 * inner / bevel.bevelWidth));
    }
    if (bevel.sunken) {
        // A sunken face lies in the shadow of its upper rim. The shadow is measured from the
        // top edge, not along the outline, so the face stays the same along a straight side.
        const double edge = bevel.upright ? px - shape.x : py - shape.y;
        const double below = edge - bevel.rimWidth - bevel.bevelWidth;
        // The shadow fades out over four pixels: two pixels in, the factor is 0.9.
        const double shade = std::clamp(below / 4.0, 0.0, 1.0);
        return face.scaled(0.8 + 0.2 * shade);
    }
    return face;
}

} // namespace

void Plaque::paint(Sheet& sheet, const Box& shape, double radius, const Bevel& bevel,
                   const Box& clip) {
    // The margin of 3 leaves room for the shadow, which reaches 2.25 pixels below the shape: 1.5
    // of offset and 0.75 of soft edge. Limits outside the sheet or the clip box are cut back, and
    // an empty range paints nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::max(shape.x - 3, clip.x))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::max(shape.y - 3, clip.y))));
    const int x1 =
        std::min(sheet.width(),
                 static_cast<int>(std::ceil(std::min(shape.x + shape.w + 3, clip.x + clip.w))));
    const int y1 =
        std::min(sheet.height(),
                 static_cast<int>(std::ceil(std::min(shape.y + shape.h + 3, clip.y + clip.h))));
    const double weight = 1.0 / (SAMPLES * SAMPLES);
    if (bevel.shadow > 0.0) {
        const Box offset{shape.x + 1.0, shape.y + 1.5, shape.w, shape.h};
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Distance d = roundedRectDistance(x + 0.5, y + 0.5, offset, radius);
                // Full from 0.75 pixels inside the edge, half on the edge itself and none from
                // 0.75 outside.
                const double coverage = std::clamp(0.5 - d.d / 1.5, 0.0, 1.0);
                sheet.blend(x, y, Rgba{0, 0, 0, bevel.shadow}, coverage);
            }
        }
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Accumulator acc;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    bool inside = false;
                    const Rgba c = shadeAt(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES,
                                           shape, radius, bevel, inside);
                    if (inside) {
                        acc.add(c, weight);
                    }
                }
            }
            if (acc.a > 0.0) {
                // With opaque colours, acc.a is the covered share of the pixel: 4 of 9 points
                // inside give about 0.44.
                sheet.blend(x, y, Rgba{acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, 1.0}, acc.a);
            }
        }
    }
}

// xy holds x and y in turn, two values for each point, and must have at least one point, as the
// first is read without a check.
void Plaque::fillPolygon(Sheet& sheet, const double* xy, int points, const Rgba& fill,
                         const Rgba& outline, double outlineWidth) {
    Sheet::Context cr = sheet.context();
    cairo_move_to(cr.get(), xy[0], xy[1]);
    for (int i = 1; i < points; ++i) {
        cairo_line_to(cr.get(), xy[2 * static_cast<std::ptrdiff_t>(i)],
                      xy[2 * static_cast<std::ptrdiff_t>(i) + 1]);
    }
    cairo_close_path(cr.get());
    Sheet::setSource(cr.get(), fill);
    if (outlineWidth > 0.0) {
        // Keeps the path for the stroke, which a plain fill would clear. The stroke is centred on
        // the path, so half its width lies over the fill.
        cairo_fill_preserve(cr.get());
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr.get(), outlineWidth);
        Sheet::setSource(cr.get(), outline);
        cairo_stroke(cr.get());
    } else {
        cairo_fill(cr.get());
    }
}

} // namespace quarn
