/*
 * Turns an effect's icon number into the two things shown here: a ground colour and a glyph drawn
 * with cairo. groundOf and glyphOf sort the number through the same ranges, so a change to one
 * usually needs the matching change in the other. paintGlyph maps the unit square onto the upper
 * middle of a badge, asks glyphOf for the shape and hands it to paint. The shapes are built as
 * cairo paths in unit coordinates and finished by inkFill or inkStroke, which lay a dark rim under
 * light ink and use up the path. groundOf only returns its colour, so laying the ground before the
 * glyph is left to the caller.
 */
#include "EffectBadges.h"

#include "GlyphPen.h"
#include "Sheet.h"

#include <cairo.h>
#include <cmath>

namespace quarn {

namespace {

constexpr double PI = GlyphPen::PI;

// INK is the body of the glyphs. EDGE is laid under it as a rim, which keeps a shape legible on
// light and dark grounds alike, and it also draws the inner ring of the coin.
const Rgba INK = Rgba::bytes(250, 248, 240);
const Rgba EDGE = Rgba::bytes(10, 8, 6, 210);

// The pictures paint can draw. Several icons may share one, and None draws nothing. The order
// carries no meaning, since glyphOf picks them by name.
enum class Glyph {
    None,
    Sun,
    Star,
    Horns,
    Moon,
    Drop,
    Germ,
    Exclaim,
    Sleep,
    BlindEye,
    Heart,
    Snowflake,
    Spiral,
    Muffled,
    Bolt,
    Eye,
    Claws,
    Coin,
    Haste,
    SeeingEye,
    Ghost,
    Rise,
    Flame,
    Lock,
    Swap,
    Twice,
    Hush,
    Hourglass,
    Stars,
    Plus,
    Down,
    Arrow,
    Reload,
    Blade,
    Pendant,
    Rank,
};

// Tests the ranges from low to high and returns at the first match. Within ranges such as 1 to 5
// the icons share one glyph, so this picture alone does not tell them apart. A number outside the
// ranges and cases, such as 0, 73 to 79 or 92 to 94, gives None.
Glyph glyphOf(int icon) {
    if (icon >= 1 && icon <= 5) {
        return Glyph::Sun;
    }
    if (icon >= 6 && icon <= 10) {
        return Glyph::Star;
    }
    if (icon >= 11 && icon <= 13) {
        return Glyph::Horns;
    }
    if (icon >= 14 && icon <= 23) {
        return Glyph::Moon;
    }
    if (icon >= 24 && icon <= 34) {
        return Glyph::Drop;
    }
    if (icon >= 35 && icon <= 43) {
        return Glyph::Germ;
    }
    // One entry for each icon from 44 to 68, in icon order: icon 55 reads index 11, Haste. The 25
    // entries must match the bounds tested below, and an entry inserted in the middle would shift
    // the glyphs after it. Heart and Bolt each stand here twice.
    static constexpr Glyph STATES[] = {
        Glyph::Exclaim, Glyph::Sleep,   Glyph::BlindEye,  Glyph::Heart, Glyph::Snowflake,
        Glyph::Spiral,  Glyph::Muffled, Glyph::Bolt,      Glyph::Eye,   Glyph::Claws,
        Glyph::Coin,    Glyph::Haste,   Glyph::SeeingEye, Glyph::Ghost, Glyph::Rise,
        Glyph::Heart,   Glyph::Flame,   Glyph::Lock,      Glyph::Swap,  Glyph::Twice,
        Glyph::Bolt,    Glyph::Hush,    Glyph::Hourglass, Glyph::Stars, Glyph::Plus};
    if (icon >= 44 && icon <= 68) {
        return STATES[icon - 44];
    }
    if (icon >= 69 && icon <= 72) {
        return Glyph::Down;
    }
    if (icon >= 80 && icon <= 91) {
        return Glyph::Arrow;
    }
    switch (icon) {
    case 95:
        return Glyph::Reload;
    case 96:
    case 97:
        return Glyph::Blade;
    case 98:
        return Glyph::Pendant;
    case 99:
        return Glyph::Rank;
    default:
        return Glyph::None;
    }
}

// Fills the current path and clears it. The rim is stroked first, centred on the outline; the fill
// then covers its inner half, so 0.035 of the 0.07 shows outside the shape. The first stroke must
// preserve the path or nothing would be left to fill.
void inkFill(cairo_t* c) {
    Sheet::setSource(c, EDGE);
    cairo_set_line_width(c, 0.07);
    cairo_stroke_preserve(c);
    Sheet::setSource(c, INK);
    cairo_fill(c);
}

// Strokes the current path twice and clears it: a wide dark line, then the ink over its middle,
// leaving 0.035 of rim on either side. Lines gathered in one path merge where they cross, because
// the whole rim is laid before any ink. Lines stroked in a later call show their rim across the
// earlier ones.
void inkStroke(cairo_t* c, double width) {
    Sheet::setSource(c, EDGE);
    cairo_set_line_width(c, width + 0.07);
    cairo_stroke_preserve(c);
    Sheet::setSource(c, INK);
    cairo_set_line_width(c, width);
    cairo_stroke(c);
}

void circle(cairo_t* c, double x, double y, double r) {
    // Starts a fresh sub-path so that no line runs from the previous point to the start of the
    // arc. This lets several circles share one path.
    cairo_new_sub_path(c);
    cairo_arc(c, x, y, r, 0, 2 * PI);
}

// Draws the outline and the pupil in two finished steps and leaves no path behind, so callers can
// add a bar or lashes afterwards.
void eye(cairo_t* c) {
    cairo_move_to(c, 0.12, 0.5);
    cairo_curve_to(c, 0.3, 0.22, 0.7, 0.22, 0.88, 0.5);
    cairo_curve_to(c, 0.7, 0.78, 0.3, 0.78, 0.12, 0.5);
    cairo_close_path(c);
    inkStroke(c, 0.07);
    circle(c, 0.5, 0.5, 0.12);
    inkFill(c);
}

void heart(cairo_t* c) {
    cairo_move_to(c, 0.5, 0.85);
    cairo_curve_to(c, 0.1, 0.55, 0.1, 0.2, 0.32, 0.2);
    cairo_curve_to(c, 0.42, 0.2, 0.48, 0.28, 0.5, 0.36);
    cairo_curve_to(c, 0.52, 0.28, 0.58, 0.2, 0.68, 0.2);
    cairo_curve_to(c, 0.9, 0.2, 0.9, 0.55, 0.5, 0.85);
    cairo_close_path(c);
    inkFill(c);
}

// Three tongues of fire rising from one base, so that it never reads as a drop.
void flame(cairo_t* c) {
    cairo_move_to(c, 0.22, 0.92);
    cairo_curve_to(c, 0.02, 0.7, 0.1, 0.46, 0.2, 0.3);
    cairo_curve_to(c, 0.24, 0.46, 0.3, 0.52, 0.36, 0.54);
    cairo_curve_to(c, 0.32, 0.34, 0.4, 0.18, 0.5, 0.04);
    cairo_curve_to(c, 0.6, 0.18, 0.68, 0.34, 0.64, 0.54);
    cairo_curve_to(c, 0.7, 0.52, 0.76, 0.46, 0.8, 0.3);
    cairo_curve_to(c, 0.9, 0.46, 0.98, 0.7, 0.78, 0.92);
    cairo_close_path(c);
    inkFill(c);
}

void bolt(cairo_t* c) {
    GlyphPen::polygon(c, {0.6, 0.06, 0.22, 0.54, 0.46, 0.54, 0.36, 0.94, 0.8, 0.4, 0.54, 0.4});
    inkFill(c);
}

// Draws a drop around (x, y) at scale s, from 0.4 s above the point to 0.45 s below it. At (0.5,
// 0.5) with s = 1 it reaches from y = 0.1 to 0.95.
void drop(cairo_t* c, double x, double y, double s) {
    cairo_move_to(c, x, y - 0.4 * s);
    cairo_curve_to(c, x + 0.12 * s, y - 0.15 * s, x + 0.3 * s, y, x + 0.3 * s, y + 0.15 * s);
    // With y growing downward, the sweep from 0 to PI passes through the bottom and makes the
    // round belly. It starts exactly where the curve before it ended.
    cairo_arc(c, x, y + 0.15 * s, 0.3 * s, 0, PI);
    cairo_curve_to(c, x - 0.3 * s, y, x - 0.12 * s, y - 0.15 * s, x, y - 0.4 * s);
    cairo_close_path(c);
    inkFill(c);
}

// The tip points along angle, in radians, clockwise on screen, and lies size beyond (x, y); the
// back edge lies 0.6 size behind it. Translation and rotation leave the rim as wide as on other
// shapes.
void arrowHead(cairo_t* c, double x, double y, double angle, double size) {
    cairo_save(c);
    cairo_translate(c, x, y);
    cairo_rotate(c, angle);
    GlyphPen::polygon(c, {size, 0, -size * 0.6, -size * 0.8, -size * 0.6, size * 0.8});
    inkFill(c);
    cairo_restore(c);
}

void chevrons(cairo_t* c, int count, double angle) {
    cairo_save(c);
    cairo_translate(c, 0.5, 0.5);
    cairo_rotate(c, angle);
    for (int i = 0; i < count; ++i) {
        // Centres the row on the middle: two chevrons get x = -0.13 and 0.13, and a single one
        // would get 0.
        const double x = (i - (count - 1) / 2.0) * 0.26;
        cairo_move_to(c, x - 0.1, -0.3);
        cairo_line_to(c, x + 0.12, 0);
        cairo_line_to(c, x - 0.1, 0.3);
    }
    // Cairo's save and restore do not cover the path, and its points were already transformed when
    // they were added. The chevrons therefore stay turned and in place for the stroke below.
    cairo_restore(c);
    inkStroke(c, 0.1);
}

// Expects the unit square and the round caps and joins that paintGlyph sets. Later shapes cover
// earlier ones, so the order of steps within a case matters. Each case must use up its path, or
// the remains would join the next shape drawn.
void paint(cairo_t* c, Glyph glyph) {
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Sun:
        for (int i = 0; i < 8; ++i) {
            const double a = i * PI / 4;
            cairo_move_to(c, 0.5 + 0.26 * std::cos(a), 0.5 + 0.26 * std::sin(a));
            cairo_line_to(c, 0.5 + 0.42 * std::cos(a), 0.5 + 0.42 * std::sin(a));
        }
        inkStroke(c, 0.07);
        circle(c, 0.5, 0.5, 0.18);
        inkFill(c);
        break;
    case Glyph::Star:
        GlyphPen::star(c, 0.5, 0.54, 0.42, 0.17);
        inkFill(c);
        break;
    case Glyph::Horns:
        GlyphPen::polygon(c, {0.26, 0.5, 0.12, 0.08, 0.42, 0.38});
        inkFill(c);
        GlyphPen::polygon(c, {0.74, 0.5, 0.88, 0.08, 0.58, 0.38});
        inkFill(c);
        circle(c, 0.5, 0.6, 0.26);
        inkFill(c);
        break;
    case Glyph::Moon:
        // A crescent turned down: the waning curse.
        cairo_new_sub_path(c);
        cairo_arc(c, 0.5, 0.5, 0.38, 0, 2 * PI);
        cairo_new_sub_path(c);
        cairo_arc_negative(c, 0.64, 0.4, 0.3, 2 * PI, 0);
        inkFill(c);
        break;
    case Glyph::Drop:
        drop(c, 0.5, 0.5, 1.0);
        break;
    case Glyph::Germ:
        // The spikes run from radius 0.2 to 0.36 and are stroked first, so that the body, radius
        // 0.22, and the knobs, which begin at 0.32, cover both their ends.
        for (int i = 0; i < 6; ++i) {
            const double a = i * PI / 3 + PI / 6;
            cairo_move_to(c, 0.5 + 0.2 * std::cos(a), 0.5 + 0.2 * std::sin(a));
            cairo_line_to(c, 0.5 + 0.36 * std::cos(a), 0.5 + 0.36 * std::sin(a));
        }
        inkStroke(c, 0.06);
        for (int i = 0; i < 6; ++i) {
            const double a = i * PI / 3 + PI / 6;
            circle(c, 0.5 + 0.38 * std::cos(a), 0.5 + 0.38 * std::sin(a), 0.06);
        }
        circle(c, 0.5, 0.5, 0.22);
        inkFill(c);
        break;
    case Glyph::Exclaim:
        GlyphPen::polygon(c, {0.4, 0.1, 0.6, 0.1, 0.55, 0.62, 0.45, 0.62});
        inkFill(c);
        circle(c, 0.5, 0.8, 0.08);
        inkFill(c);
        break;
    case Glyph::Sleep:
        GlyphPen::polygon(c, {0.18, 0.2,  0.82, 0.2,  0.82, 0.32, 0.4, 0.7,  0.82, 0.7,
                              0.82, 0.82, 0.18, 0.82, 0.18, 0.7,  0.6, 0.32, 0.18, 0.32});
        inkFill(c);
        break;
    case Glyph::BlindEye:
        eye(c);
        cairo_move_to(c, 0.2, 0.85);
        cairo_line_to(c, 0.8, 0.15);
        inkStroke(c, 0.08);
        break;
    case Glyph::Heart:
        heart(c);
        break;
    case Glyph::Snowflake:
        // Three full diameters, 60 degrees apart and starting upright, give the six arms.
        for (int k = 0; k < 3; ++k) {
            const double a = k * PI / 3 + PI / 2;
            const double dx = std::cos(a), dy = std::sin(a);
            cairo_move_to(c, 0.5 + 0.4 * dx, 0.5 + 0.4 * dy);
            cairo_line_to(c, 0.5 - 0.4 * dx, 0.5 - 0.4 * dy);
            // The sign moves the fork to the opposite arm and also reverses its twigs, so they
            // point outward at both ends.
            for (double end : {1.0, -1.0}) {
                const double bx = 0.5 + end * 0.26 * dx, by = 0.5 + end * 0.26 * dy;
                for (double turn : {0.6, -0.6}) {
                    cairo_move_to(c, bx, by);
                    cairo_line_to(c, bx + 0.12 * std::cos(a + turn) * end,
                                  by + 0.12 * std::sin(a + turn) * end);
                }
            }
        }
        inkStroke(c, 0.06);
        break;
    case Glyph::Spiral:
        cairo_move_to(c, 0.5, 0.5);
        // The radius grows by 0.01 a step to 0.4, while the angle reaches 40 * 0.38 = 15.2
        // radians, a little under two and a half turns.
        for (int i = 1; i <= 40; ++i) {
            const double a = i * 0.38;
            const double r = 0.01 * i;
            cairo_line_to(c, 0.5 + r * std::cos(a), 0.5 + r * std::sin(a));
        }
        inkStroke(c, 0.07);
        break;
    case Glyph::Muffled:
        // Sound waves with a bar through them.
        for (double r : {0.16, 0.3, 0.42}) {
            cairo_new_sub_path(c);
            cairo_arc(c, 0.2, 0.5, r, -0.8, 0.8);
        }
        cairo_move_to(c, 0.18, 0.86);
        cairo_line_to(c, 0.82, 0.14);
        inkStroke(c, 0.07);
        break;
    case Glyph::Bolt:
        bolt(c);
        break;
    case Glyph::Eye:
        eye(c);
        break;
    case Glyph::Claws:
        for (int i = 0; i < 3; ++i) {
            const double x = 0.26 + i * 0.2;
            cairo_move_to(c, x + 0.12, 0.12);
            cairo_curve_to(c, x + 0.08, 0.4, x, 0.6, x - 0.1, 0.88);
        }
        inkStroke(c, 0.08);
        break;
    case Glyph::Coin:
        circle(c, 0.5, 0.5, 0.36);
        inkFill(c);
        // The inner ring is stroked in EDGE alone, since ink on the ink-filled disc would not
        // show.
        circle(c, 0.5, 0.5, 0.22);
        Sheet::setSource(c, EDGE);
        cairo_set_line_width(c, 0.06);
        cairo_stroke(c);
        break;
    case Glyph::Haste:
        chevrons(c, 2, 0);
        break;
    case Glyph::SeeingEye:
        eye(c);
        for (int i = 0; i < 5; ++i) {
            // Minus PI / 2 is straight up. The five lashes fan out from there in steps of 0.45, up
            // to 0.9 radians to either side.
            const double a = -PI / 2 + (i - 2) * 0.45;
            cairo_move_to(c, 0.5 + 0.3 * std::cos(a), 0.52 + 0.3 * std::sin(a));
            cairo_line_to(c, 0.5 + 0.44 * std::cos(a), 0.52 + 0.44 * std::sin(a));
        }
        inkStroke(c, 0.05);
        break;
    case Glyph::Ghost: {
        // A dashed figure: there, but hard to see.
        const double dashes[] = {0.08, 0.07};
        cairo_set_dash(c, dashes, 2, 0);
        circle(c, 0.5, 0.28, 0.15);
        cairo_move_to(c, 0.2, 0.9);
        cairo_curve_to(c, 0.2, 0.5, 0.8, 0.5, 0.8, 0.9);
        inkStroke(c, 0.07);
        // A count of zero turns dashing off again, so the pattern ends with this glyph.
        cairo_set_dash(c, nullptr, 0, 0);
        break;
    }
    case Glyph::Rise:
        // A figure lifted over the ground line.
        circle(c, 0.5, 0.16, 0.1);
        inkFill(c);
        GlyphPen::polygon(c, {0.36, 0.3, 0.64, 0.3, 0.6, 0.62, 0.4, 0.62});
        inkFill(c);
        cairo_move_to(c, 0.14, 0.88);
        cairo_line_to(c, 0.86, 0.88);
        cairo_move_to(c, 0.3, 0.74);
        cairo_line_to(c, 0.7, 0.74);
        inkStroke(c, 0.05);
        break;
    case Glyph::Flame:
        flame(c);
        break;
    case Glyph::Lock:
        cairo_new_sub_path(c);
        // The sweep from PI to 2 PI passes over the top and makes the shackle's bow. Its two legs
        // end at y = 0.48, just inside the body that is filled over them from 0.46.
        cairo_arc(c, 0.5, 0.38, 0.18, PI, 2 * PI);
        cairo_line_to(c, 0.68, 0.48);
        cairo_move_to(c, 0.32, 0.48);
        cairo_line_to(c, 0.32, 0.38);
        inkStroke(c, 0.08);
        cairo_rectangle(c, 0.2, 0.46, 0.6, 0.42);
        inkFill(c);
        break;
    case Glyph::Swap:
        cairo_new_sub_path(c);
        cairo_arc(c, 0.5, 0.5, 0.3, PI * 1.1, PI * 1.9);
        cairo_new_sub_path(c);
        cairo_arc(c, 0.5, 0.5, 0.3, PI * 0.1, PI * 0.9);
        inkStroke(c, 0.08);
        // Both arcs run clockwise, so the heading at an arc's end is its angle plus PI / 2: 1.9 PI
        // gives 2.4 PI, the same as 0.4 PI, and 0.9 PI gives 1.4 PI. Change an arc's end and the
        // head's place and angle must follow.
        arrowHead(c, 0.5 + 0.3 * std::cos(PI * 1.9), 0.5 + 0.3 * std::sin(PI * 1.9), PI * 0.4,
                  0.12);
        arrowHead(c, 0.5 + 0.3 * std::cos(PI * 0.9), 0.5 + 0.3 * std::sin(PI * 0.9), PI * 1.4,
                  0.12);
        break;
    case Glyph::Twice:
        for (double x : {0.32, 0.68}) {
            GlyphPen::polygon(c, {x - 0.1, 0.1, x + 0.1, 0.1, x + 0.06, 0.62, x - 0.06, 0.62});
            inkFill(c);
            circle(c, x, 0.8, 0.08);
            inkFill(c);
        }
        break;
    case Glyph::Hush:
        // A closed mouth with a bar across.
        cairo_move_to(c, 0.16, 0.5);
        cairo_curve_to(c, 0.35, 0.66, 0.65, 0.66, 0.84, 0.5);
        cairo_curve_to(c, 0.65, 0.42, 0.35, 0.42, 0.16, 0.5);
        cairo_close_path(c);
        inkFill(c);
        cairo_move_to(c, 0.22, 0.16);
        cairo_line_to(c, 0.78, 0.84);
        inkStroke(c, 0.08);
        break;
    case Glyph::Hourglass:
        GlyphPen::polygon(c, {0.22, 0.1, 0.78, 0.1, 0.54, 0.5, 0.78, 0.9, 0.22, 0.9, 0.46, 0.5});
        inkFill(c);
        break;
    case Glyph::Stars:
        GlyphPen::star(c, 0.3, 0.32, 0.2, 0.08);
        inkFill(c);
        GlyphPen::star(c, 0.72, 0.4, 0.16, 0.065);
        inkFill(c);
        GlyphPen::star(c, 0.44, 0.74, 0.16, 0.065);
        inkFill(c);
        break;
    case Glyph::Plus:
        GlyphPen::polygon(c, {0.4, 0.12, 0.6, 0.12, 0.6, 0.4, 0.88, 0.4, 0.88, 0.6, 0.6, 0.6,
                              0.6, 0.88, 0.4, 0.88, 0.4, 0.6, 0.12, 0.6, 0.12, 0.4, 0.4, 0.4});
        inkFill(c);
        break;
    case Glyph::Down:
        GlyphPen::polygon(
            c, {0.38, 0.1, 0.62, 0.1, 0.62, 0.5, 0.84, 0.5, 0.5, 0.9, 0.16, 0.5, 0.38, 0.5});
        inkFill(c);
        break;
    case Glyph::Arrow:
        // Across the top of the badge; the count stands beneath it.
        cairo_move_to(c, 0.16, 0.32);
        cairo_line_to(c, 0.74, 0.18);
        inkStroke(c, 0.06);
        // The angle -0.24 matches the shaft's slope, a rise of 0.14 over 0.58. The head's back
        // edge lies behind the shaft's end, which hides the round cap.
        arrowHead(c, 0.78, 0.17, -0.24, 0.1);
        break;
    case Glyph::Reload:
        cairo_new_sub_path(c);
        cairo_arc(c, 0.5, 0.5, 0.3, PI * 0.2, PI * 1.75);
        inkStroke(c, 0.09);
        // The head follows the arc as in Swap: 1.75 PI plus PI / 2 is 2.25 PI, the same as 0.25
        // PI.
        arrowHead(c, 0.5 + 0.3 * std::cos(PI * 1.75), 0.5 + 0.3 * std::sin(PI * 1.75), PI * 0.25,
                  0.14);
        break;
    case Glyph::Blade:
        GlyphPen::polygon(c, {0.2, 0.86, 0.14, 0.8, 0.62, 0.24, 0.8, 0.14, 0.7, 0.32});
        inkFill(c);
        drop(c, 0.72, 0.68, 0.5);
        break;
    case Glyph::Pendant:
        cairo_move_to(c, 0.2, 0.1);
        cairo_line_to(c, 0.5, 0.5);
        cairo_line_to(c, 0.8, 0.1);
        inkStroke(c, 0.05);
        // The gem's top at 0.42 lies above the point of the cord at 0.5, so it covers the place
        // where the two strands meet.
        GlyphPen::polygon(c, {0.5, 0.42, 0.7, 0.64, 0.5, 0.9, 0.3, 0.64});
        inkFill(c);
        break;
    case Glyph::Rank:
        for (int i = 0; i < 3; ++i) {
            const double y = 0.36 + i * 0.22;
            cairo_move_to(c, 0.18, y + 0.12);
            cairo_line_to(c, 0.5, y - 0.12);
            cairo_line_to(c, 0.82, y + 0.12);
        }
        inkStroke(c, 0.09);
        break;
    }
}

} // namespace

// Gives the colour meant to lie behind the glyph. It returns a colour for any number, even one for
// which glyphOf finds no glyph.
Rgba EffectBadges::groundOf(int icon) {
    // These single icons must be tested before the ranges: they all lie within 44 to 68 and would
    // otherwise take that range's shared grey.
    switch (icon) {
    case 48: // chilled
        return Rgba::bytes(50, 120, 170);
    case 55: // hastened
        return Rgba::bytes(170, 130, 20);
    case 57: // invisible
        return Rgba::bytes(110, 100, 150);
    case 58: // levitated
        return Rgba::bytes(60, 130, 150);
    case 60: // on fire
        return Rgba::bytes(190, 70, 20);
    case 64: // shocked
        return Rgba::bytes(150, 130, 30);
    case 66: // slowed
        return Rgba::bytes(70, 70, 110);
    default:
        break;
    }
    if (icon >= 1 && icon <= 5) {
        return Rgba::bytes(170, 130, 30);
    }
    if (icon >= 6 && icon <= 10) {
        return Rgba::bytes(40, 70, 150);
    }
    if (icon >= 11 && icon <= 13) {
        return Rgba::bytes(140, 30, 40);
    }
    if (icon >= 14 && icon <= 23) {
        return Rgba::bytes(100, 40, 120);
    }
    if (icon >= 24 && icon <= 34) {
        return Rgba::bytes(40, 110, 50);
    }
    if (icon >= 35 && icon <= 43) {
        return Rgba::bytes(120, 90, 40);
    }
    if (icon >= 44 && icon <= 68) {
        return Rgba::bytes(80, 80, 90);
    }
    if (icon >= 69 && icon <= 72) {
        return Rgba::bytes(140, 40, 40);
    }
    if (icon >= 80 && icon <= 91) {
        return Rgba::bytes(90, 70, 40);
    }
    // Reached by icons 95 to 99, which have glyphs, and by numbers in none of the ranges.
    return Rgba::bytes(50, 100, 110);
}

// Draws the icon's glyph for a badge of the given size whose top left corner is the context's
// origin. The context should arrive with an empty path, because saving the state does not set a
// pending path aside and the first shape would be added to it.
void EffectBadges::paintGlyph(cairo_t* c, int icon, double size) {
    cairo_save(c);
    // Both settings belong to the saved state and serve all the glyphs. Round joins keep the rim
    // from growing spikes at sharp corners such as star points.
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    // The glyph keeps clear of the rim, and of the count and name marks below it.
    cairo_translate(c, size * 0.2, size * 0.06);
    // Scaling comes after the shift, so the offsets stay fractions of the badge. At size 32 the
    // unit square covers 6.4 to 25.6 across and 1.92 to 21.12 down. Line widths scale too: a width
    // of 0.07 becomes about 1.34.
    cairo_scale(c, size * 0.6, size * 0.6);
    paint(c, glyphOf(icon));
    cairo_restore(c);
}

} // namespace quarn
