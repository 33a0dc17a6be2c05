/*
 * Paints item pictures as layered cairo vector shapes inside a box of w by h units, y growing
 * downwards. ItemArt::paint() chooses the family's function, which lays its parts over each other
 * from back to front. Small helpers add a path, and fillAndOutline() or stroke() paints it and
 * leaves the path empty, so a shape needed twice is built twice. Colour, line width, cap and path
 * live in the shared cairo context and carry over between helpers until paint() restores the
 * drawing state. Numbered magical designs derive shape and colour from their index by remainder
 * and division.
 */
#include "ItemArt.h"

#include "Painter.h"
#include "Rgba.h"
#include "Sheet.h"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cmath>

namespace quarn {

namespace {

constexpr double PI = 3.14159265358979323846;
// Outlines keep every glyph readable on the dark grid and on the light loot tip alike.
constexpr double LINE = 0.045;

// Changing one of these tones changes it in many designs at once. INK, for example, is the outline
// of fillAndOutline() and also the dark face opening of the helms.
const Rgba INK = Rgba::bytes(24, 18, 14);
const Rgba STEEL = Rgba::bytes(190, 196, 206);
const Rgba IRON = Rgba::bytes(120, 124, 132);
const Rgba DARK_STEEL = Rgba::bytes(88, 92, 104);
const Rgba GOLD = Rgba::bytes(222, 176, 52);
const Rgba SILVER = Rgba::bytes(205, 210, 218);
const Rgba COPPER = Rgba::bytes(196, 112, 62);
const Rgba BLACK_IRON = Rgba::bytes(62, 60, 66);
const Rgba WOOD = Rgba::bytes(140, 92, 50);
const Rgba LIGHT_WOOD = Rgba::bytes(190, 142, 84);
const Rgba DARK_WOOD = Rgba::bytes(92, 58, 34);
const Rgba LEATHER = Rgba::bytes(128, 80, 44);
const Rgba RUST = Rgba::bytes(150, 78, 36);
const Rgba PARCHMENT = Rgba::bytes(232, 214, 170);
const Rgba CREAM = Rgba::bytes(236, 224, 188);

// Twelve colours far enough apart to tell the magical pictures from each other.
const std::array<Rgba, 12> PALETTE = {
    Rgba::bytes(205, 40, 40),  Rgba::bytes(235, 130, 30),  Rgba::bytes(240, 215, 50),
    Rgba::bytes(150, 215, 50), Rgba::bytes(40, 150, 60),   Rgba::bytes(30, 160, 150),
    Rgba::bytes(80, 200, 235), Rgba::bytes(45, 80, 205),   Rgba::bytes(130, 70, 200),
    Rgba::bytes(215, 60, 170), Rgba::bytes(240, 240, 235), Rgba::bytes(46, 44, 52),
};
// Read by remainder through pick(), so adding or removing an entry here or in WOODS shifts the
// look of existing ring and wand numbers.
const std::array<Rgba, 4> METALS = {GOLD, SILVER, COPPER, BLACK_IRON};
const std::array<Rgba, 4> WOODS = {LIGHT_WOOD, DARK_WOOD, Rgba::bytes(226, 222, 208),
                                   Rgba::bytes(60, 56, 64)};
// The cover colours of the six schools of tomes.
const std::array<Rgba, 6> SCHOOLS = {
    Rgba::bytes(176, 36, 36),  Rgba::bytes(40, 90, 170), Rgba::bytes(46, 130, 60),
    Rgba::bytes(110, 60, 150), Rgba::bytes(60, 52, 48),  Rgba::bytes(200, 150, 40),
};

// Wraps the index round the table: 13 in a table of 12 gives entry 1. The count must not be zero.
// The result refers into the table itself, so the table has to outlive it; the tables used here
// are constants of the file.
const Rgba& pick(const Rgba* colours, std::size_t count, int i) {
    return colours[static_cast<std::size_t>(i) % count];
}

// Fills the current path and outlines it.
void fillAndOutline(cairo_t* cr, const Rgba& fill, double line = LINE) {
    Sheet::setSource(cr, fill);
    // The fill has to keep the path, because the outline below is drawn from the same one. The
    // outline comes second and straddles the edge, so half its width, 0.0225 at the default, lies
    // outside the shape.
    cairo_fill_preserve(cr);
    Sheet::setSource(cr, INK);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // This uses up the path, so the next helper starts with an empty one. The round join stays set
    // on the context, as do the INK source and the line width.
    cairo_stroke(cr);
}

// Paints the current path as a line and clears it. Two-tone lines are made by building the same
// path twice and calling this first with INK and a larger width, then with the real colour and a
// smaller one; the difference shows as a rim on both sides. The round cap set here remains for
// later strokes.
void stroke(cairo_t* cr, const Rgba& colour, double width) {
    Sheet::setSource(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void circle(cairo_t* cr, double x, double y, double r) {
    // Without a new sub-path cairo would join the previous point to the start of the arc with a
    // straight line. This is what lets several circles be collected and painted with one fill.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
}

// Draws a unit circle under a scaled transform. The path keeps its shape after the restore, and
// since the scale is gone before anything is stroked, the outline has the same width all round.
// Neither radius may be zero, as cairo cannot work with a scale of zero.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
}

// Gives only the four corner arcs; cairo adds the straight sides between the end of one arc and
// the start of the next. The radius should be at most half the shorter side, or the corners
// overlap. At exactly half the width, as shaft() uses it, the ends become half circles.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

// A small white gleam that makes metal and glass read as such.
void gleam(cairo_t* cr, double x, double y, double r) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    circle(cr, x, y, r);
    cairo_fill(cr);
}

// The eleven outline shapes of pendants, emblems and seals, centred on (x, y).
void shapePath(cairo_t* cr, int shape, double x, double y, double r) {
    switch (shape % 11) {
    case 0:
        circle(cr, x, y, r);
        break;
    case 1:
        Painter::polygonPath(cr, {{x, y - r}, {x + r * 0.8, y}, {x, y + r}, {x - r * 0.8, y}});
        break;
    case 2:
        cairo_rectangle(cr, x - r * 0.8, y - r * 0.8, r * 1.6, r * 1.6);
        break;
    case 3:
        Painter::polygonPath(cr, {{x, y - r}, {x + r, y + r * 0.8}, {x - r, y + r * 0.8}});
        break;
    case 4:
        cairo_move_to(cr, x, y - r);
        cairo_curve_to(cr, x + r * 0.9, y, x + r * 0.8, y + r, x, y + r);
        cairo_curve_to(cr, x - r * 0.8, y + r, x - r * 0.9, y, x, y - r);
        cairo_close_path(cr);
        break;
    case 5:
        // A five-pointed star: ten corners, 36 degrees apart, alternate between the full radius
        // and 0.45 of it. The start at -PI / 2 puts the first point at the top, since y grows
        // downwards.
        for (int i = 0; i < 10; ++i) {
            const double a = -PI / 2 + i * PI / 5;
            const double rr = i % 2 == 0 ? r : r * 0.45;
            if (i == 0) {
                cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
            } else {
                cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
            }
        }
        cairo_close_path(cr);
        break;
    case 6:
        for (int i = 0; i < 6; ++i) {
            const double a = i * PI / 3;
            if (i == 0) {
                cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
            } else {
                cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
            }
        }
        cairo_close_path(cr);
        break;
    case 7: {
        // Half the thickness of the cross's arms, so each arm is 0.7 r wide and the twelve corners
        // stay symmetrical about the centre.
        const double t = r * 0.35;
        Painter::polygonPath(cr, {{x - t, y - r},
                                  {x + t, y - r},
                                  {x + t, y - t},
                                  {x + r, y - t},
                                  {x + r, y + t},
                                  {x + t, y + t},
                                  {x + t, y + r},
                                  {x - t, y + r},
                                  {x - t, y + t},
                                  {x - r, y + t},
                                  {x - r, y - t},
                                  {x - t, y - t}});
        break;
    }
    case 8:
        cairo_new_sub_path(cr);
        // A crescent open to the right. The outer arc runs round the left side from 0.35 PI to
        // 1.65 PI; the inner one returns the same way on a smaller circle moved right by 0.45 r.
        // The inner arc must run backwards, or the path would cross over itself.
        cairo_arc(cr, x, y, r, PI * 0.35, PI * 1.65);
        cairo_arc_negative(cr, x + r * 0.45, y, r * 0.75, PI * 1.45, PI * 0.55);
        cairo_close_path(cr);
        break;
    case 9:
        cairo_move_to(cr, x, y + r);
        cairo_curve_to(cr, x - r * 1.3, y, x - r * 0.7, y - r * 1.1, x, y - r * 0.35);
        cairo_curve_to(cr, x + r * 0.7, y - r * 1.1, x + r * 1.3, y, x, y + r);
        cairo_close_path(cr);
        break;
    default:
        circle(cr, x, y, r);
        cairo_new_sub_path(cr);
        // The inner circle runs against the outer one, so under cairo's winding rule the two
        // cancel out in the middle and leave a hole. Drawn the same way round as the outer circle,
        // it would be filled over.
        cairo_arc_negative(cr, x, y, r * 0.5, 2 * PI, 0);
        break;
    }
}

// ---- Weapons -----------------------------------------------------------------------------

// Sets up a frame whose origin is the butt of the weapon and whose negative y runs along the
// weapon to its tip; returns the length. Two-cell wide weapons lie along the diagonal.
double weaponAxis(cairo_t* cr, double w, double h) {
    // The default is an upright weapon with a margin of 0.08 at each end: a box 1 by 3 gives a
    // length of 2.84. The width is tested first, so a box two wide lies diagonally whatever its
    // height.
    double x0 = w / 2;
    double y0 = h - 0.08;
    double x1 = w / 2;
    double y1 = 0.08;
    if (w >= 2) {
        x0 = 0.3;
        y0 = h - 0.3;
        x1 = w - 0.3;
        y1 = 0.3;
    } else if (h <= 1) {
        // A box one unit high or less has these fixed ends, from lower left to upper right, which
        // gives a length of about 0.99 at a turn of 45 degrees.
        x0 = 0.15;
        y0 = 0.85;
        x1 = 0.85;
        y1 = 0.15;
    }
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    cairo_translate(cr, x0, y0);
    // Turns the frame so that its negative y axis points from butt to tip. An upright weapon has
    // dx = 0 and a negative dy, giving an angle of 0; equal steps right and up give PI / 4. The
    // transform is left changed on purpose for the parts that follow, so the caller must save and
    // restore around it.
    cairo_rotate(cr, std::atan2(dx, -dy));
    return std::hypot(dx, dy);
}

// The three materials handed to the weapon parts. weapon() fills them once, plain or worn, so a
// part that takes its colours from here shows wear without knowing about it; parts with fixed
// colours do not change.
struct WeaponLook {
    Rgba metal;
    Rgba wood;
    Rgba grip;
};

// Positions along a weapon are given as positive distances from the butt, while the axis runs
// towards negative y. A grip from 0.05 to 0.62 therefore becomes a rectangle from y = -0.62 down
// to -0.05.
void grip(cairo_t* cr, double from, double to, double width, const Rgba& colour) {
    cairo_rectangle(cr, -width / 2, -to, width, to - from);
    fillAndOutline(cr, colour);
}

void pommel(cairo_t* cr, double at, double r, const Rgba& colour) {
    circle(cr, 0, -at, r);
    fillAndOutline(cr, colour);
}

// The bar is 0.08 thick and centred on the given distance. It is drawn after the blade, so that it
// covers the seam where blade and grip meet.
void guard(cairo_t* cr, double at, double width, const Rgba& colour) {
    roundedRect(cr, -width / 2, -at - 0.04, width, 0.08, 0.03);
    fillAndOutline(cr, colour);
}

void straightBlade(cairo_t* cr, double from, double to, double width, const Rgba& metal) {
    Painter::polygonPath(cr, {{-width / 2, -from},
                              {width / 2, -from},
                              {width / 2, -(to - width * 1.4)},
                              {0, -to},
                              {-width / 2, -(to - width * 1.4)}});
    fillAndOutline(cr, metal);
    cairo_move_to(cr, 0, -from - 0.05);
    // The centre groove stops 1.6 widths before the tip, a little short of the shoulders at 1.4,
    // so it does not run into the point.
    cairo_line_to(cr, 0, -(to - width * 1.6));
    stroke(cr, metal.scaled(0.7), 0.03);
}

void curvedBlade(cairo_t* cr, double from, double to, double width, const Rgba& metal) {
    const double len = to - from;
    cairo_move_to(cr, -width / 2, -from);
    cairo_curve_to(cr, -width / 2, -from - len * 0.5, width * 0.2, -from - len * 0.8, width * 1.6,
                   -to);
    cairo_curve_to(cr, width * 0.9, -from - len * 0.6, width / 2, -from - len * 0.3, width / 2,
                   -from);
    cairo_close_path(cr);
    fillAndOutline(cr, metal);
}

// The head hangs on the axis at the given distance and widens outwards: with a size of 0.38 its
// edge stands 0.399 from the axis and is 0.57 tall. It has to be drawn after the shaft, whose side
// it covers.
void axeHead(cairo_t* cr, double at, double size, const Rgba& metal, bool both) {
    cairo_move_to(cr, 0.02, -at + size * 0.25);
    cairo_curve_to(cr, size * 0.6, -at + size * 0.3, size, -at + size * 0.6, size * 1.05,
                   -at + size * 0.75);
    cairo_line_to(cr, size * 1.05, -at - size * 0.75);
    cairo_curve_to(cr, size, -at - size * 0.6, size * 0.6, -at - size * 0.3, 0.02,
                   -at - size * 0.25);
    cairo_close_path(cr);
    // The second blade mirrors the first in x and joins the same path, so one call fills and
    // outlines both.
    if (both) {
        cairo_move_to(cr, -0.02, -at + size * 0.25);
        cairo_curve_to(cr, -size * 0.6, -at + size * 0.3, -size, -at + size * 0.6, -size * 1.05,
                       -at + size * 0.75);
        cairo_line_to(cr, -size * 1.05, -at - size * 0.75);
        cairo_curve_to(cr, -size, -at - size * 0.6, -size * 0.6, -at - size * 0.3, -0.02,
                       -at - size * 0.25);
        cairo_close_path(cr);
    }
    fillAndOutline(cr, metal);
}

void shaft(cairo_t* cr, double from, double to, double width, const Rgba& wood) {
    roundedRect(cr, -width / 2, -to, width, to - from, width / 2);
    fillAndOutline(cr, wood);
}

// The limb is stroked twice along the same curve, INK at 0.16 and then wood at 0.09, which leaves
// a dark rim of 0.035 on each side. Both copies of the curve must stay identical. A positive bend
// swings the limb to the right of the axis, and the recurve's top end curls back to the left of
// it.
void bowLimb(cairo_t* cr, double len, double bend, const Rgba& wood, bool recurve) {
    cairo_move_to(cr, 0, -0.05);
    if (recurve) {
        cairo_curve_to(cr, bend * 1.4, -len * 0.25, bend * 1.2, -len * 0.75, -bend * 0.3,
                       -len + 0.05);
    } else {
        cairo_curve_to(cr, bend, -len * 0.3, bend, -len * 0.7, 0, -len + 0.05);
    }
    stroke(cr, INK, 0.16);
    cairo_move_to(cr, 0, -0.05);
    if (recurve) {
        cairo_curve_to(cr, bend * 1.4, -len * 0.25, bend * 1.2, -len * 0.75, -bend * 0.3,
                       -len + 0.05);
    } else {
        cairo_curve_to(cr, bend, -len * 0.3, bend, -len * 0.7, 0, -len + 0.05);
    }
    stroke(cr, wood, 0.09);
    cairo_move_to(cr, recurve ? -bend * 0.3 : 0, -0.05);
    cairo_line_to(cr, recurve ? -bend * 0.3 : 0, -len + 0.05);
    stroke(cr, CREAM, 0.025);
    // The wrapped handle spans 0.44 to 0.56 of the length, so it is centred on the middle. There
    // the plain limb's curve stands exactly 0.75 * bend from the axis, which is where the handle's
    // left side begins.
    roundedRect(cr, bend * 0.75, -len * 0.56, 0.12, len * 0.12, 0.04);
    fillAndOutline(cr, LEATHER);
}

// Stock, bow arms, string and trigger are placed as fractions of the length, but the stock's
// thickness is fixed. The arms reach 0.3 of the length to each side, so a length of 2.8 spreads
// them 1.68 across.
void crossbow(cairo_t* cr, double len, const WeaponLook& look, bool repeater) {
    shaft(cr, 0, len * 0.9, 0.16, look.wood);
    cairo_move_to(cr, -len * 0.3, -len * 0.72);
    cairo_curve_to(cr, -len * 0.15, -len * 0.86, len * 0.15, -len * 0.86, len * 0.3, -len * 0.72);
    stroke(cr, INK, 0.13);
    cairo_move_to(cr, -len * 0.3, -len * 0.72);
    cairo_curve_to(cr, -len * 0.15, -len * 0.86, len * 0.15, -len * 0.86, len * 0.3, -len * 0.72);
    stroke(cr, look.metal, 0.07);
    cairo_move_to(cr, -len * 0.3, -len * 0.72);
    // The string is drawn back from the arm ends at 0.72 of the length to a point on the stock at
    // 0.55.
    cairo_line_to(cr, 0, -len * 0.55);
    cairo_line_to(cr, len * 0.3, -len * 0.72);
    stroke(cr, CREAM, 0.025);
    if (repeater) {
        // The repeater's box spans 0.42 to 0.66 of the length. It is drawn after the string and so
        // hides the drawn-back point at 0.55.
        cairo_rectangle(cr, -0.14, -len * 0.66, 0.28, len * 0.24);
        fillAndOutline(cr, look.wood.scaled(0.75));
    }
    roundedRect(cr, -0.05, -len * 0.35, 0.2, 0.12, 0.04);
    fillAndOutline(cr, look.metal);
}

void flail(cairo_t* cr, double len, const WeaponLook& look) {
    shaft(cr, 0, len * 0.55, 0.13, look.wood);
    for (int i = 0; i < 4; ++i) {
        // Four links between the shaft's end at 0.55 and the ball, at 0.58, 0.64, 0.70 and 0.76 of
        // the length. Every second one is shifted 0.04 sideways so that the chain does not look
        // like a stiff rod.
        ellipse(cr, 0.04 * (i % 2), -len * (0.58 + 0.06 * i), 0.04, 0.05);
        Sheet::setSource(cr, INK);
        cairo_set_line_width(cr, 0.03);
        cairo_stroke(cr);
    }
    const double y = -len * 0.86;
    // The spikes come before the ball: they start at radius 0.12, inside the ball's 0.14, so the
    // ball hides their inner ends and only the outer 0.06 stands out.
    for (int i = 0; i < 8; ++i) {
        const double a = i * PI / 4;
        cairo_move_to(cr, 0.12 * std::cos(a), y + 0.12 * std::sin(a));
        cairo_line_to(cr, 0.2 * std::cos(a), y + 0.2 * std::sin(a));
    }
    stroke(cr, look.metal.scaled(0.7), 0.05);
    circle(cr, 0, y, 0.14);
    fillAndOutline(cr, look.metal);
}

// Drawn directly in the picture's box and not along a weapon axis, so all corners are fractions of
// w and h. Wear shows only as a darker stone.
void rock(cairo_t* cr, double w, double h, bool damaged) {
    Painter::polygonPath(cr, {{w * 0.22, h * 0.55},
                              {w * 0.32, h * 0.3},
                              {w * 0.58, h * 0.22},
                              {w * 0.8, h * 0.38},
                              {w * 0.82, h * 0.66},
                              {w * 0.6, h * 0.8},
                              {w * 0.3, h * 0.76}});
    fillAndOutline(cr, damaged ? Rgba::bytes(110, 106, 100) : Rgba::bytes(150, 146, 138));
    cairo_move_to(cr, w * 0.4, h * 0.4);
    cairo_line_to(cr, w * 0.55, h * 0.5);
    stroke(cr, Rgba::bytes(100, 96, 90), 0.04);
}

void throwingStar(cairo_t* cr, double w, double h, const Rgba& metal) {
    const double x = w / 2;
    const double y = h / 2;
    cairo_new_sub_path(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = -PI / 2 + i * PI / 4;
        // The long and short radii alternate over eight corners, which makes four points. They are
        // fixed lengths: in a box 1 by 1 the star reaches from 0.08 to 0.92.
        const double r = i % 2 == 0 ? 0.42 : 0.12;
        if (i == 0) {
            cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        } else {
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The centre hole runs against the star's outline, so the winding rule leaves it open when
    // both are filled together.
    cairo_arc_negative(cr, x, y, 0.06, 2 * PI, 0);
    fillAndOutline(cr, metal);
}

// A short broad blade that tapers straight from its base to the point, over a crescent guard
// whose arms bend towards the point, on a wrapped grip with a ring for a pommel: nothing of the
// sword's long parallel blade and straight bar.
void dagger(cairo_t* cr, double len, const WeaponLook& look) {
    // The ring pommel is one path of two circles in opposite directions; the winding rule keeps
    // the inner one unfilled, so the floor or grid shows through.
    circle(cr, 0, -0.08, 0.08);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, -0.08, 0.035, 2 * PI, 0);
    fillAndOutline(cr, GOLD);
    grip(cr, 0.15, 0.46, 0.13, look.grip);
    for (double y : {0.24, 0.33, 0.42}) {
        cairo_move_to(cr, -0.065, -y);
        cairo_line_to(cr, 0.065, -y + 0.05);
    }
    stroke(cr, INK, 0.022);
    // The blade's base is at a fixed 0.5 from the butt while its curves follow the length, so a
    // longer box lengthens the blade and leaves the handle as it is. Up to a length of about 0.91
    // the first control points would fall behind the base.
    cairo_move_to(cr, -0.17, -0.5);
    cairo_curve_to(cr, -0.16, -len * 0.55, -0.05, -len * 0.85, 0, -len);
    cairo_curve_to(cr, 0.05, -len * 0.85, 0.16, -len * 0.55, 0.17, -0.5);
    cairo_close_path(cr);
    fillAndOutline(cr, look.metal);
    cairo_move_to(cr, 0, -0.56);
    cairo_line_to(cr, 0, -len * 0.8);
    stroke(cr, look.metal.scaled(0.7), 0.025);
    // The crescent: its arms reach up beside the blade.
    cairo_move_to(cr, -0.3, -0.66);
    // The middle of this curve passes at 0.51 from the butt and the dark stroke is 0.12 wide, so
    // it covers 0.45 to 0.57. That hides both the end of the grip at 0.46 and the base of the
    // blade at 0.5, which is why the guard is drawn last.
    cairo_curve_to(cr, -0.26, -0.46, 0.26, -0.46, 0.3, -0.66);
    stroke(cr, INK, 0.12);
    cairo_move_to(cr, -0.3, -0.66);
    cairo_curve_to(cr, -0.26, -0.46, 0.26, -0.46, 0.3, -0.66);
    stroke(cr, GOLD, 0.065);
}

// A heavy head of flanges on a short wrapped haft: the head is as wide as the picture and
// takes a third of its length.
void mace(cairo_t* cr, double len, const WeaponLook& look) {
    const Rgba& metal = look.metal;
    shaft(cr, 0, len * 0.6, 0.14, look.wood);
    grip(cr, 0.08, len * 0.28, 0.17, look.grip);
    pommel(cr, 0.07, 0.09, IRON);
    // The head lies between these two distances. On a length of 1.84 they are about 1.03 and 1.77,
    // and the shaft, ending at 0.6 of the length, runs a little way into it.
    const double lo = len * 0.56;
    const double hi = len * 0.96;
    for (double side : {-1.0, 1.0}) {
        // Three fins stand out on each side, each ending in a point.
        const double mid = (lo + hi) / 2;
        // The notches between the fins sit a fixed 0.2 inside each end of the head. They stay on
        // their own sides of the middle fin only while the head is longer than 0.4, that is, for a
        // length above 1.
        Painter::polygonPath(cr, {{side * 0.1, -lo},
                                  {side * 0.44, -(lo + 0.02)},
                                  {side * 0.3, -(lo + 0.2)},
                                  {side * 0.5, -mid},
                                  {side * 0.3, -(hi - 0.2)},
                                  {side * 0.44, -(hi - 0.02)},
                                  {side * 0.1, -hi}});
        fillAndOutline(cr, metal.scaled(0.85));
    }
    // The core reaches 0.18 to each side and so covers the inner ends of the fins at 0.1. It has
    // to follow them.
    roundedRect(cr, -0.18, -hi, 0.36, hi - lo, 0.08);
    fillAndOutline(cr, metal.scaled(0.8));
    // The flange that faces the viewer, and the spike on top.
    Painter::polygonPath(
        cr, {{-0.05, -lo - 0.04}, {0.05, -lo - 0.04}, {0.05, -hi + 0.04}, {-0.05, -hi + 0.04}});
    fillAndOutline(cr, metal, 0.025);
    // The spike ends 0.1 beyond the head. On a length of 1.84 that is about 1.87, slightly past
    // the axis's end, and uses part of the 0.08 margin weaponAxis() leaves in an upright box.
    Painter::polygonPath(cr, {{-0.08, -hi}, {0, -hi - 0.1}, {0.08, -hi}});
    fillAndOutline(cr, metal);
    gleam(cr, -0.1, -(lo + hi) / 2, 0.035);
}

// A long stout pole of wood with an iron foot and bands, crooked over at the top into a curl
// that holds a gem.
void staff(cairo_t* cr, double len, const WeaponLook& look) {
    // The pole stops at 0.76 of the length to leave room for the curl, whose size is fixed. The
    // curl's dark stroke ends about 0.54 above the pole, so it stays within the length only from
    // about 2.25 upwards.
    const double top = len * 0.76;
    shaft(cr, 0, top, 0.28, look.wood);
    roundedRect(cr, -0.16, -0.2, 0.32, 0.2, 0.05);
    fillAndOutline(cr, IRON);
    for (double y : {0.45, 0.55}) {
        cairo_rectangle(cr, -0.16, -len * y, 0.32, 0.07);
    }
    fillAndOutline(cr, GOLD, 0.025);
    // The crook: a thick arc from the pole's top over to the left and down again, towards the
    // open side of the picture.
    const double cx = -0.24;
    const double cy = -top - 0.14;
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_sub_path(cr);
        // The arc starts almost on the axis, about 0.1 above the pole, where the thick round-ended
        // stroke overlaps the wood and hides the joint. It then runs up, over to the left and down
        // through 252 degrees. Its dark rim reaches 0.64 to the left of the axis, which a narrow
        // upright box does not hold.
        cairo_arc_negative(cr, cx, cy, 0.24, PI * 0.05, -PI * 1.35);
        stroke(cr, pass == 0 ? INK : look.wood, pass == 0 ? 0.32 : 0.23);
    }
    // The gem's radius of 0.13 is larger than the space left inside the curl, so it overlaps the
    // curl's inner side and looks held by it. It must be drawn after the curl.
    circle(cr, cx, cy, 0.13);
    fillAndOutline(cr, PALETTE[6]);
    gleam(cr, cx - 0.04, cy - 0.04, 0.035);
}

// The parts along the axis, by kind.
void weaponParts(cairo_t* cr, int kind, double len, const WeaponLook& look) {
    const Rgba& metal = look.metal;
    // Swords and their like follow one order: grip, pommel, blade, then the guard over the seam.
    // Hafted weapons draw the shaft first and the head over it. The rock and the throwing star
    // never arrive here, because weapon() draws them itself, and a kind with no case paints
    // nothing.
    switch (kind) {
    case ItemArt::DAGGER:
        dagger(cr, len, look);
        break;
    case ItemArt::TALON:
        grip(cr, 0.05, 0.5, 0.11, Rgba::bytes(60, 40, 70));
        pommel(cr, 0.07, 0.07, SILVER);
        curvedBlade(cr, 0.5, len, 0.2, DARK_STEEL.mixed(metal, 0.4));
        guard(cr, 0.5, 0.36, SILVER);
        break;
    case ItemArt::SWORD:
        grip(cr, 0.05, 0.62, 0.12, look.grip);
        pommel(cr, 0.08, 0.08, GOLD);
        straightBlade(cr, 0.62, len, 0.24, metal);
        guard(cr, 0.62, 0.6, GOLD);
        break;
    case ItemArt::CLAW:
        grip(cr, 0.05, 0.62, 0.12, Rgba::bytes(70, 30, 30));
        pommel(cr, 0.08, 0.08, DARK_STEEL);
        curvedBlade(cr, 0.62, len, 0.22, metal);
        guard(cr, 0.62, 0.5, DARK_STEEL);
        break;
    case ItemArt::HATCHET:
        shaft(cr, 0, len * 0.95, 0.13, look.wood);
        axeHead(cr, len * 0.78, 0.3, metal, false);
        break;
    case ItemArt::AXE:
        shaft(cr, 0, len * 0.95, 0.14, look.wood);
        axeHead(cr, len * 0.8, 0.38, metal, false);
        break;
    case ItemArt::CLUB:
        // One closed outline: up the right side from a butt 0.14 wide, round the head, and down
        // the left side. The control points at 1.02 of the length make the top bulge.
        cairo_move_to(cr, -0.07, 0);
        cairo_line_to(cr, 0.07, 0);
        cairo_curve_to(cr, 0.14, -len * 0.5, 0.26, -len * 0.8, 0.2, -len * 0.97);
        cairo_curve_to(cr, 0.1, -len * 1.02, -0.1, -len * 1.02, -0.2, -len * 0.97);
        cairo_curve_to(cr, -0.26, -len * 0.8, -0.14, -len * 0.5, -0.07, 0);
        cairo_close_path(cr);
        fillAndOutline(cr, look.wood);
        break;
    case ItemArt::MACE:
        mace(cr, len, look);
        break;
    case ItemArt::HAMMER:
        shaft(cr, 0, len * 0.92, 0.13, look.wood);
        roundedRect(cr, -0.36, -len * 0.97, 0.72, 0.3, 0.05);
        fillAndOutline(cr, metal);
        break;
    case ItemArt::FLAIL:
        flail(cr, len, look);
        break;
    case ItemArt::STAFF:
        staff(cr, len, look);
        break;
    case ItemArt::SPEAR:
        // The shaft ends at 0.8 of the length and the head begins at 0.78, so the head overlaps
        // the wood and no gap can show between them.
        shaft(cr, 0, len * 0.8, 0.12, look.wood);
        cairo_move_to(cr, 0, -len);
        cairo_curve_to(cr, 0.2, -len * 0.9, 0.14, -len * 0.82, 0, -len * 0.78);
        cairo_curve_to(cr, -0.14, -len * 0.82, -0.2, -len * 0.9, 0, -len);
        cairo_close_path(cr);
        fillAndOutline(cr, metal);
        break;
    case ItemArt::MANGLER:
        grip(cr, 0.05, 0.8, 0.14, look.grip);
        pommel(cr, 0.08, 0.1, GOLD);
        straightBlade(cr, 0.8, len, 0.36, metal);
        guard(cr, 0.8, 0.8, GOLD);
        break;
    case ItemArt::CHOPPER:
        shaft(cr, 0, len * 0.95, 0.15, look.wood);
        axeHead(cr, len * 0.8, 0.46, metal, true);
        break;
    case ItemArt::DIGGER:
        shaft(cr, 0, len * 0.9, 0.15, look.wood);
        // Both curves share their end points at 0.7 to each side and differ only in height, which
        // gives a pick head that is thick in the middle and sharp at both ends.
        cairo_move_to(cr, -0.7, -len * 0.72);
        cairo_curve_to(cr, -0.4, -len * 0.95, 0.4, -len * 0.95, 0.7, -len * 0.72);
        cairo_curve_to(cr, 0.4, -len * 0.88, -0.4, -len * 0.88, -0.7, -len * 0.72);
        cairo_close_path(cr);
        fillAndOutline(cr, metal);
        break;
    case ItemArt::CRUSHER:
        shaft(cr, 0, len * 0.88, 0.16, look.wood);
        roundedRect(cr, -0.42, -len * 0.98, 0.84, 0.46, 0.08);
        fillAndOutline(cr, metal);
        cairo_move_to(cr, -0.3, -len * 0.98 + 0.23);
        cairo_line_to(cr, 0.3, -len * 0.98 + 0.23);
        stroke(cr, metal.scaled(0.7), 0.04);
        break;
    case ItemArt::BRANCH:
        // The three bows pass fixed wood colours, not the ones in the look, so a damaged bow
        // differs from a sound one only by the marks of weaponWear().
        bowLimb(cr, len, 0.3, Rgba::bytes(110, 84, 50), false);
        cairo_move_to(cr, 0.2, -len * 0.3);
        cairo_line_to(cr, 0.34, -len * 0.26);
        stroke(cr, Rgba::bytes(70, 140, 50), 0.06);
        break;
    case ItemArt::BOW:
        bowLimb(cr, len, 0.34, LIGHT_WOOD, false);
        break;
    case ItemArt::RECURVE:
        bowLimb(cr, len, 0.3, DARK_WOOD, true);
        break;
    case ItemArt::CROSSBOW:
        crossbow(cr, len, look, false);
        break;
    case ItemArt::REPEATER:
        crossbow(cr, len, look, true);
        break;
    case ItemArt::THROWING_KNIFE:
        circle(cr, 0, -0.12, 0.08);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, 0, -0.12, 0.04, 2 * PI, 0);
        fillAndOutline(cr, metal);
        grip(cr, 0.18, 0.6, 0.1, LEATHER);
        straightBlade(cr, 0.6, len, 0.18, metal);
        break;
    default:
        break;
    }
}

// A crack and a chipped edge across the head of a worn weapon.
void weaponWear(cairo_t* cr, double len) {
    cairo_move_to(cr, -0.1, -len * 0.72);
    cairo_line_to(cr, 0.04, -len * 0.76);
    cairo_line_to(cr, -0.04, -len * 0.8);
    cairo_line_to(cr, 0.1, -len * 0.84);
    stroke(cr, INK, 0.035);
    cairo_save(cr);
    // This operator removes paint instead of adding it: the notch becomes transparent, together
    // with anything already drawn there beneath the weapon. It must be undone by the restore, or
    // the shapes that follow would erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The notch cuts in from the right and ends 0.06 from the axis. A sword's blade reaches 0.12
    // to that side, so half of that side is bitten away, outline included.
    Painter::polygonPath(cr, {{0.2, -len * 0.6}, {0.06, -len * 0.64}, {0.2, -len * 0.68}});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Chooses the materials, then draws either a loose object centred in its box or a weapon along its
// axis. The wear marks go on last, over the finished parts and in the same turned frame, since
// they are placed by distance from the butt.
void weapon(cairo_t* cr, int kind, double w, double h, bool damaged) {
    WeaponLook look{STEEL, WOOD, LEATHER};
    if (damaged) {
        look.metal = STEEL.mixed(RUST, 0.3);
        look.wood = WOOD.scaled(0.75);
        look.grip = LEATHER.scaled(0.7);
    }
    // The rock and the star have no butt or tip, so they leave before the frame is turned. They
    // also miss weaponWear() and show damage in their own way.
    if (kind == ItemArt::ROCK) {
        rock(cr, w, h, damaged);
        return;
    }
    if (kind == ItemArt::THROWING_STAR) {
        throwingStar(cr, w, h, look.metal);
        if (damaged) {
            cairo_move_to(cr, w * 0.5, h * 0.2);
            cairo_line_to(cr, w * 0.56, h * 0.36);
            stroke(cr, INK, 0.035);
        }
        return;
    }
    // weaponAxis() moves and turns the frame without undoing it; this pair keeps that from
    // reaching whatever is drawn next.
    cairo_save(cr);
    const double len = weaponAxis(cr, w, h);
    weaponParts(cr, kind, len, look);
    if (damaged) {
        weaponWear(cr, len);
    }
    cairo_restore(cr);
}

// ---- Armour, helmets and shields ---------------------------------------------------------

void bodyPath(cairo_t* cr, double w, double h) {
    // Takes corners as fractions of the box, so the same cut fits any armour size. The trunk lies
    // between about 0.2 and 0.8 of the width; the outer corners at 0.03 and 0.97 are the sleeves.
    // The path is only built here, as armour() needs it for both painting and clipping.
    auto p = [&](double fx, double fy) { return Painter::Point{fx * w, fy * h}; };
    Painter::polygonPath(cr, {p(0.36, 0.06), p(0.12, 0.14), p(0.03, 0.44), p(0.19, 0.48),
                              p(0.21, 0.94), p(0.79, 0.94), p(0.81, 0.48), p(0.97, 0.44),
                              p(0.88, 0.14), p(0.64, 0.06), p(0.5, 0.2)});
}

void studs(cairo_t* cr, double w, double h, double step) {
    for (double y = h * 0.25; y < h * 0.9; y += step) {
        for (double x = w * 0.26; x < w * 0.76; x += step) {
            circle(cr, x, y, 0.035);
        }
    }
    Sheet::setSource(cr, SILVER);
    cairo_fill(cr);
}

// Covers the whole box from its top left corner, so the caller has to set a clip first. Odd rows
// move by 0.06, half the step of 0.12, so that the rings interlock like mail and do not stand in
// columns.
void chainRings(cairo_t* cr, double w, double h, const Rgba& colour) {
    for (double y = 0; y < h; y += 0.12) {
        const double shift = static_cast<int>(y / 0.12) % 2 == 0 ? 0 : 0.06;
        for (double x = shift; x < w; x += 0.12) {
            circle(cr, x, y, 0.045);
        }
    }
    stroke(cr, colour, 0.02);
}

void armour(cairo_t* cr, int kind, double w, double h) {
    const Rgba colours[] = {CREAM.scaled(0.95), LEATHER, LEATHER.scaled(0.85), IRON, STEEL};
    // The kind's number is the index, so the colours must stay in the order of the armour kinds.
    // The clamp keeps an unexpected number inside the table; such a kind gets the first or last
    // colour and the default decoration below.
    const Rgba& base = colours[std::clamp(kind, 0, 4)];
    bodyPath(cr, w, h);
    fillAndOutline(cr, base);
    cairo_save(cr);
    // The outline used up the first path, so it is built again as a clip. The decorations can then
    // run across the whole box and still end at the garment's edge; only the inner half of the
    // outline can be painted over.
    bodyPath(cr, w, h);
    cairo_clip(cr);
    switch (kind) {
    case ItemArt::PADDED:
        // Each step adds two lines at 45 degrees, one falling and one rising, which cross into
        // quilting. Starting at -h lets the falling lines reach the lower left corner too;
        // starting at 0 would leave it bare.
        for (double d = -h; d < w + h; d += 0.22) {
            cairo_move_to(cr, d, 0);
            cairo_line_to(cr, d + h, h);
            cairo_move_to(cr, d + h, 0);
            cairo_line_to(cr, d, h);
        }
        stroke(cr, CREAM.scaled(0.75), 0.025);
        break;
    case ItemArt::LEATHER:
        cairo_rectangle(cr, 0, h * 0.62, w, 0.12);
        Sheet::setSource(cr, DARK_WOOD);
        cairo_fill(cr);
        roundedRect(cr, w * 0.44, h * 0.62 - 0.02, 0.16, 0.16, 0.03);
        Sheet::setSource(cr, GOLD);
        cairo_fill(cr);
        break;
    case ItemArt::STUDDED:
        studs(cr, w, h, 0.2);
        break;
    case ItemArt::CHAIN:
        chainRings(cr, w, h, STEEL.scaled(1.1));
        break;
    default:
        // Seams at 0.4, 0.54, 0.68 and 0.82 of the height; the next would be at 0.96, past the
        // limit. The shoulder plates are drawn afterwards and are cut off by the clip where they
        // pass the body.
        for (double y = h * 0.4; y < h * 0.95; y += h * 0.14) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        stroke(cr, IRON, 0.03);
        ellipse(cr, w * 0.2, h * 0.17, w * 0.16, h * 0.09);
        ellipse(cr, w * 0.8, h * 0.17, w * 0.16, h * 0.09);
        fillAndOutline(cr, STEEL.scaled(1.1));
        gleam(cr, w * 0.4, h * 0.3, 0.06);
        break;
    }
    cairo_restore(cr);
}

void helmet(cairo_t* cr, int kind, double w, double h) {
    // Relies on the numbering: the caps come first and the plate cap is the last of them, so a new
    // cap numbered after it would be drawn as a helm. The colour table below follows the same
    // order.
    const bool cap = kind <= ItemArt::PLATE_CAP;
    const Rgba colours[] = {LEATHER, LEATHER.scaled(0.85), STEEL, LEATHER, LEATHER.scaled(0.85),
                            IRON,    STEEL.scaled(1.05)};
    const Rgba& base = colours[std::clamp(kind, 0, 6)];
    const double cx = w / 2;
    if (cap) {
        cairo_move_to(cr, w * 0.14, h * 0.8);
        cairo_curve_to(cr, w * 0.14, h * 0.05, w * 0.86, h * 0.05, w * 0.86, h * 0.8);
        cairo_close_path(cr);
        fillAndOutline(cr, base);
        // The brim spans 0.08 to 0.92 of the width, wider than the dome, and covers the dome's
        // flat lower edge at 0.8 of the height.
        roundedRect(cr, w * 0.08, h * 0.7, w * 0.84, h * 0.2, 0.04);
        fillAndOutline(cr, base.scaled(0.8));
        if (kind == ItemArt::STUDDED_CAP) {
            for (int i = 0; i < 5; ++i) {
                circle(cr, w * (0.28 + 0.11 * i), h * 0.48, 0.04);
            }
            Sheet::setSource(cr, SILVER);
            cairo_fill(cr);
        } else if (kind == ItemArt::PLATE_CAP) {
            cairo_move_to(cr, cx, h * 0.16);
            cairo_line_to(cr, cx, h * 0.7);
            stroke(cr, IRON, 0.05);
            gleam(cr, w * 0.35, h * 0.35, 0.05);
        }
        return;
    }
    // A helm: dome, cheek guards and the face opening.
    cairo_move_to(cr, w * 0.16, h * 0.9);
    cairo_line_to(cr, w * 0.16, h * 0.45);
    cairo_curve_to(cr, w * 0.16, h * 0.02, w * 0.84, h * 0.02, w * 0.84, h * 0.45);
    cairo_line_to(cr, w * 0.84, h * 0.9);
    cairo_close_path(cr);
    fillAndOutline(cr, base);
    if (kind == ItemArt::CHAIN_HELM) {
        cairo_save(cr);
        // Limits the rings to the part below the crown, as chainRings() fills the whole box. The
        // face opening is drawn later and covers the rings in the middle.
        cairo_rectangle(cr, w * 0.16, h * 0.3, w * 0.68, h * 0.6);
        cairo_clip(cr);
        chainRings(cr, w, h, STEEL);
        cairo_restore(cr);
    }
    if (kind == ItemArt::PLATE_HELM) {
        // A T-shaped visor.
        Painter::polygonPath(cr, {{w * 0.26, h * 0.42},
                                  {w * 0.74, h * 0.42},
                                  {w * 0.74, h * 0.5},
                                  {w * 0.55, h * 0.5},
                                  {w * 0.55, h * 0.82},
                                  {w * 0.45, h * 0.82},
                                  {w * 0.45, h * 0.5},
                                  {w * 0.26, h * 0.5}});
        fillAndOutline(cr, INK);
        gleam(cr, w * 0.34, h * 0.24, 0.06);
        // The plate helm has its own visor and must not also get the rounded face opening below.
        return;
    }
    roundedRect(cr, w * 0.32, h * 0.4, w * 0.36, h * 0.5, 0.12);
    fillAndOutline(cr, INK.mixed(base, 0.2));
    if (kind == ItemArt::STUDDED_HELM) {
        for (int i = 0; i < 5; ++i) {
            circle(cr, w * (0.26 + 0.12 * i), h * 0.3, 0.04);
        }
        Sheet::setSource(cr, SILVER);
        cairo_fill(cr);
    }
}

// The fine version changes the face to blue and the fittings to gold, and adds a star in the
// centre. The round shields measure by the shorter side of the box, so they stay circular when it
// is not square.
void shield(cairo_t* cr, int kind, double w, double h, bool fine) {
    const Rgba face = fine ? Rgba::bytes(44, 84, 170) : WOOD;
    const Rgba rim = fine ? GOLD : IRON;
    const double cx = w / 2;
    switch (kind) {
    case ItemArt::BUCKLER:
        // Discs are painted from the largest to the smallest, each covering the middle of the one
        // before. In a box 2 by 2 the rim has a radius of 0.72 and the face 0.58, leaving a rim
        // 0.14 wide.
        circle(cr, cx, h / 2, std::min(w, h) * 0.36);
        fillAndOutline(cr, rim);
        circle(cr, cx, h / 2, std::min(w, h) * 0.29);
        fillAndOutline(cr, face);
        circle(cr, cx, h / 2, 0.14);
        fillAndOutline(cr, rim);
        break;
    case ItemArt::TARGET:
        // The straps' iron lugs stand out of the rim on four sides.
        for (int i = 0; i < 4; ++i) {
            const double a = i * PI / 2;
            // Each lug is centred just outside the rim, which is drawn later. In a box 2 by 2 a
            // lug begins 0.87 from the centre and the rim ends at 0.88, so the lug's inner edge is
            // tucked under and looks attached.
            const double r = std::min(w, h) * 0.47;
            cairo_rectangle(cr, cx + r * std::cos(a) - 0.07, h / 2 + r * std::sin(a) - 0.07, 0.14,
                            0.14);
            fillAndOutline(cr, IRON);
        }
        circle(cr, cx, h / 2, std::min(w, h) * 0.44);
        fillAndOutline(cr, rim);
        circle(cr, cx, h / 2, std::min(w, h) * 0.37);
        fillAndOutline(cr, face);
        circle(cr, cx, h / 2, std::min(w, h) * 0.24);
        fillAndOutline(cr, fine ? SILVER : CREAM.scaled(0.8));
        circle(cr, cx, h / 2, 0.12);
        fillAndOutline(cr, rim);
        break;
    case ItemArt::HEATER:
        cairo_move_to(cr, w * 0.12, h * 0.08);
        cairo_line_to(cr, w * 0.88, h * 0.08);
        cairo_line_to(cr, w * 0.88, h * 0.45);
        cairo_curve_to(cr, w * 0.88, h * 0.75, w * 0.6, h * 0.86, cx, h * 0.94);
        cairo_curve_to(cr, w * 0.4, h * 0.86, w * 0.12, h * 0.75, w * 0.12, h * 0.45);
        cairo_close_path(cr);
        fillAndOutline(cr, face);
        cairo_move_to(cr, cx, h * 0.12);
        cairo_line_to(cr, cx, h * 0.88);
        cairo_move_to(cr, w * 0.16, h * 0.36);
        cairo_line_to(cr, w * 0.84, h * 0.36);
        stroke(cr, rim, 0.1);
        break;
    default:
        // A tall standing shield with a notch in its top edge to rest a weapon in.
        Painter::polygonPath(cr, {{w * 0.14, h * 0.06},
                                  {w * 0.38, h * 0.06},
                                  {cx, h * 0.16},
                                  {w * 0.62, h * 0.06},
                                  {w * 0.86, h * 0.06},
                                  {w * 0.86, h * 0.84},
                                  {cx, h * 0.96},
                                  {w * 0.14, h * 0.84}});
        fillAndOutline(cr, face);
        roundedRect(cr, w * 0.2, h * 0.1, w * 0.6, h * 0.8, 0.14);
        stroke(cr, rim, 0.06);
        cairo_move_to(cr, cx, h * 0.14);
        cairo_line_to(cr, cx, h * 0.86);
        stroke(cr, rim, 0.1);
        for (double y : {0.2, 0.5, 0.8}) {
            circle(cr, w * 0.28, h * y, 0.045);
            circle(cr, w * 0.72, h * y, 0.045);
        }
        Sheet::setSource(cr, rim);
        cairo_fill(cr);
        break;
    }
    if (fine) {
        // The star goes on last so that it lies over the boss or the crossing bars, whichever the
        // shield has in its middle.
        shapePath(cr, 5, cx, h / 2, 0.12);
        fillAndOutline(cr, GOLD, 0.025);
    }
}

// ---- Missiles and coins ------------------------------------------------------------------

void missile(cairo_t* cr, int kind, double len) {
    // Expects the origin at the tail and the tip at negative y, as missiles() sets it up. The
    // shaft is drawn first, then the vanes and the head over its ends; the stick gets a cut point
    // and returns before both.
    const bool bolt = kind == ItemArt::BOLT || kind == ItemArt::STEEL_BOLT;
    const double width = bolt ? 0.09 : 0.06;
    const Rgba shaftColour = kind == ItemArt::BARBED_ARROW ? DARK_WOOD
                             : kind == ItemArt::STEEL_BOLT ? IRON
                                                           : LIGHT_WOOD;
    cairo_rectangle(cr, -width / 2, -len * 0.9, width, len * 0.88);
    fillAndOutline(cr, shaftColour, 0.03);
    if (kind == ItemArt::STICK) {
        Painter::polygonPath(cr, {{-width / 2, -len * 0.9}, {0, -len}, {width / 2, -len * 0.9}});
        fillAndOutline(cr, LIGHT_WOOD.scaled(1.15), 0.03);
        return;
    }
    const Rgba vanes = kind == ItemArt::ARROW          ? Rgba::bytes(240, 240, 232)
                       : kind == ItemArt::BARBED_ARROW ? PALETTE[0]
                       : kind == ItemArt::BOLT         ? Rgba::bytes(150, 150, 150)
                                                       : PALETTE[7];
    const double fl = bolt ? 0.22 : 0.32;
    for (double side : {-1.0, 1.0}) {
        Painter::polygonPath(cr,
                             {{0, -0.04}, {side * 0.13, 0}, {side * 0.13, -fl * 0.5}, {0, -fl}});
        fillAndOutline(cr, vanes, 0.025);
    }
    const double hw = bolt ? 0.1 : 0.11;
    if (kind == ItemArt::BARBED_ARROW) {
        // The two outer corners lie at 0.86 of the length and the base between them at 0.89, so
        // the corners trail behind as barbs. The plain head below has a straight base at 0.88.
        Painter::polygonPath(cr, {{0, -len},
                                  {hw, -len * 0.86},
                                  {hw * 0.3, -len * 0.89},
                                  {-hw * 0.3, -len * 0.89},
                                  {-hw, -len * 0.86}});
    } else {
        Painter::polygonPath(cr, {{0, -len}, {hw, -len * 0.88}, {-hw, -len * 0.88}});
    }
    fillAndOutline(cr, kind == ItemArt::STEEL_BOLT ? SILVER : IRON, 0.025);
}

void missiles(cairo_t* cr, int kind, double w, double h, int pieces) {
    // Zero or negative pieces still draw one missile, which also keeps the division below away
    // from zero.
    const int n = std::max(pieces, 1);
    const double len = h - 0.12;
    // Up to four missiles stand 0.14 apart. From five on the step shrinks so that the bundle stays
    // narrower than 0.62: five give 0.124, twenty give 0.031.
    const double spacing = std::min(0.14, 0.62 / n);
    for (int i = 0; i < n; ++i) {
        // Centres the bundle: three missiles get -0.14, 0 and 0.14, while two get -0.07 and 0.07.
        const double offset = (i - (n - 1) / 2.0) * spacing;
        cairo_save(cr);
        cairo_translate(cr, w / 2 + offset, h - 0.06);
        // The angle grows with the offset and is divided by the length, so a tip moves out by
        // about 0.35 of its missile's offset at any length. One at 0.14 has its tip near 0.19,
        // which makes the bundle fan out.
        cairo_rotate(cr, offset * 0.35 / len);
        missile(cr, kind, len);
        cairo_restore(cr);
    }
}

// One coin lying flat: a dark rim, the edge's thickness below the face, a bright face with a
// raised ring and a gleam, so that it reads as struck metal on any floor.
void coin(cairo_t* cr, double x, double y, double size) {
    const double RX = 0.15 * size;
    const double RY = 0.105 * size;
    // The dark edge is the same ellipse moved down by 0.04 * size. The face drawn over it leaves
    // just its lower rim in view, which reads as thickness.
    ellipse(cr, x, y + 0.04 * size, RX, RY);
    Sheet::setSource(cr, GOLD.scaled(0.55));
    cairo_fill_preserve(cr);
    Sheet::setSource(cr, INK);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
    ellipse(cr, x, y, RX, RY);
    // The gradient runs from light at the upper left to dark at the lower right, and the gleam
    // sits on the light side.
    cairo_pattern_t* face = cairo_pattern_create_linear(x - RX, y - RY, x + RX, y + RY);
    cairo_pattern_add_color_stop_rgb(face, 0, 1.0, 0.93, 0.55);
    cairo_pattern_add_color_stop_rgb(face, 0.55, 0.98, 0.8, 0.25);
    cairo_pattern_add_color_stop_rgb(face, 1, 0.8, 0.58, 0.12);
    cairo_set_source(cr, face);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern while it is the source, so giving up this
    // one here leaks nothing and leaves the drawing unharmed.
    cairo_pattern_destroy(face);
    Sheet::setSource(cr, INK);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
    ellipse(cr, x, y, RX * 0.6, RY * 0.6);
    stroke(cr, GOLD.scaled(0.7), 0.022);
    gleam(cr, x - RX * 0.45, y - RY * 0.4, 0.028 * size);
}

// Coins that lie spread out while there are few, then pile up: ten places on the ground, then
// layers on top, each a little higher and narrower. A soft shadow under the whole lifts them
// off the floor.
void coins(cairo_t* cr, double w, double h, int pieces) {
    static constexpr double SPOTS[10][2] = {
        {0.5, 0.0},   {-0.26, 0.06}, {0.26, -0.05}, {0.0, 0.16},   {-0.3, -0.14},
        {0.32, 0.14}, {-0.1, -0.18}, {0.16, -0.2},  {-0.28, 0.22}, {0.3, 0.26}};
    const int n = std::max(pieces, 1);
    // Sets how far the shadow reaches: a single coin gives 0.25 and a shadow 0.255 of the width to
    // each side, and from four coins on it stays at 0.42.
    const double spread = std::min(1.0, n / 4.0);
    // A coin or two alone are drawn larger, so that a single coin still reads on the floor.
    const double size = n == 1 ? 1.4 : n == 2 ? 1.2 : 1.0;
    cairo_save(cr);
    ellipse(cr, w * 0.5, h * 0.7, w * (0.2 + 0.22 * spread), h * (0.1 + 0.08 * spread));
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    for (int i = 0; i < n; ++i) {
        // Ten coins fill a layer. Coin 13 is in layer 1 at place 3, so its offsets shrink to 0.8
        // and it lies 0.07 of the height further up. Coins 50 to 59, in layer 5, have shrunk onto
        // the centre. Later coins are painted over earlier ones, so the order builds the pile
        // upwards.
        const int layer = i / 10;
        const double shrink = 1.0 - 0.2 * layer;
        const double* spot = SPOTS[i % 10];
        // The first place of each layer is the exact centre, whatever the first row of the table
        // holds.
        const double dx = i % 10 == 0 ? 0.0 : spot[0] * shrink;
        const double dy = i % 10 == 0 ? 0.0 : spot[1] * shrink;
        coin(cr, w * 0.5 + dx * w * size, h * (0.64 - 0.07 * layer) + dy * h * 0.6, size);
    }
}

// ---- Food and tools ----------------------------------------------------------------------

void food(cairo_t* cr, int kind, double w, double h) {
    // The cheese, the meat, the fried egg and the mushroom cap use fixed coordinates laid out for
    // a box 1 by 1. The ration and the flask are given as fractions and fit other sizes as well.
    const double cx = w / 2;
    const double cy = h / 2;
    switch (kind) {
    case ItemArt::BREAD:
        ellipse(cr, cx, cy + 0.05, 0.38, 0.24);
        fillAndOutline(cr, Rgba::bytes(196, 138, 66));
        for (double x : {-0.16, 0.0, 0.16}) {
            cairo_move_to(cr, cx + x - 0.05, cy - 0.06);
            cairo_line_to(cr, cx + x + 0.05, cy + 0.1);
        }
        stroke(cr, Rgba::bytes(130, 80, 34), 0.035);
        break;
    case ItemArt::CHEESE:
        Painter::polygonPath(cr, {{0.14, 0.7}, {0.86, 0.7}, {0.86, 0.44}, {0.24, 0.34}});
        fillAndOutline(cr, Rgba::bytes(244, 206, 70));
        circle(cr, 0.42, 0.56, 0.05);
        circle(cr, 0.66, 0.52, 0.04);
        circle(cr, 0.56, 0.64, 0.03);
        Sheet::setSource(cr, Rgba::bytes(200, 150, 40));
        cairo_fill(cr);
        break;
    case ItemArt::MEAT:
    case ItemArt::FRIED_MEAT: {
        const bool fried = kind == ItemArt::FRIED_MEAT;
        // The bone comes first, a dark stroke under a light one. Its lower end at (0.6, 0.4) lies
        // inside the meat's ellipse, so the meat drawn afterwards hides it.
        cairo_move_to(cr, 0.6, 0.4);
        cairo_line_to(cr, 0.86, 0.16);
        stroke(cr, INK, 0.12);
        cairo_move_to(cr, 0.6, 0.4);
        cairo_line_to(cr, 0.86, 0.16);
        stroke(cr, CREAM, 0.07);
        circle(cr, 0.88, 0.14, 0.06);
        fillAndOutline(cr, CREAM, 0.025);
        ellipse(cr, 0.42, 0.58, 0.3, 0.24);
        fillAndOutline(cr, fried ? Rgba::bytes(130, 72, 36) : Rgba::bytes(200, 60, 64));
        ellipse(cr, 0.38, 0.6, 0.13, 0.09);
        Sheet::setSource(cr, fried ? Rgba::bytes(170, 104, 56) : Rgba::bytes(240, 170, 170));
        cairo_fill(cr);
        break;
    }
    case ItemArt::EGG:
        ellipse(cr, cx, cy + 0.04, 0.2, 0.27);
        fillAndOutline(cr, Rgba::bytes(244, 238, 222));
        gleam(cr, cx - 0.07, cy - 0.08, 0.04);
        break;
    case ItemArt::FRIED_EGG:
        // The white runs out in lobes as it fries.
        cairo_move_to(cr, 0.16, 0.5);
        cairo_curve_to(cr, 0.02, 0.3, 0.3, 0.04, 0.46, 0.2);
        cairo_curve_to(cr, 0.6, 0.02, 0.98, 0.14, 0.82, 0.4);
        cairo_curve_to(cr, 0.98, 0.62, 0.9, 0.92, 0.62, 0.8);
        cairo_curve_to(cr, 0.46, 0.98, 0.08, 0.9, 0.2, 0.68);
        cairo_curve_to(cr, 0.08, 0.62, 0.1, 0.56, 0.16, 0.5);
        cairo_close_path(cr);
        fillAndOutline(cr, Rgba::bytes(250, 248, 240));
        circle(cr, 0.5, 0.5, 0.13);
        fillAndOutline(cr, Rgba::bytes(246, 176, 30));
        break;
    case ItemArt::BLOOD_CAP:
    case ItemArt::FRIED_CAP: {
        const bool fried = kind == ItemArt::FRIED_CAP;
        // The stem starts at 0.44 and the cap's flat underside is at 0.5, so the cap must be
        // painted second to cover the stem's top.
        roundedRect(cr, cx - 0.09, 0.44, 0.18, 0.42, 0.06);
        fillAndOutline(cr, fried ? Rgba::bytes(176, 140, 96) : CREAM);
        cairo_move_to(cr, 0.12, 0.5);
        cairo_curve_to(cr, 0.12, 0.1, 0.88, 0.1, 0.88, 0.5);
        cairo_close_path(cr);
        fillAndOutline(cr, fried ? Rgba::bytes(120, 70, 36) : Rgba::bytes(176, 24, 34));
        if (!fried) {
            circle(cr, 0.36, 0.34, 0.05);
            circle(cr, 0.6, 0.28, 0.045);
            circle(cr, 0.7, 0.42, 0.035);
            Sheet::setSource(cr, Rgba::bytes(250, 240, 240));
            cairo_fill(cr);
        }
        break;
    }
    case ItemArt::FOOD_RATION:
        roundedRect(cr, w * 0.08, h * 0.24, w * 0.84, h * 0.56, 0.12);
        fillAndOutline(cr, Rgba::bytes(190, 160, 110));
        cairo_move_to(cr, w * 0.34, h * 0.24);
        cairo_line_to(cr, w * 0.34, h * 0.8);
        cairo_move_to(cr, w * 0.66, h * 0.24);
        cairo_line_to(cr, w * 0.66, h * 0.8);
        stroke(cr, Rgba::bytes(120, 70, 30), 0.05);
        cairo_move_to(cr, w * 0.08, h * 0.52);
        cairo_line_to(cr, w * 0.92, h * 0.52);
        stroke(cr, Rgba::bytes(160, 130, 90), 0.03);
        break;
    default:
        // The water flask: a leather bottle with a stopper and a drop on it.
        cairo_move_to(cr, w * 0.38, h * 0.16);
        cairo_line_to(cr, w * 0.62, h * 0.16);
        cairo_line_to(cr, w * 0.64, h * 0.32);
        cairo_curve_to(cr, w * 0.98, h * 0.4, w * 0.94, h * 0.94, w * 0.5, h * 0.94);
        cairo_curve_to(cr, w * 0.06, h * 0.94, w * 0.02, h * 0.4, w * 0.36, h * 0.32);
        cairo_close_path(cr);
        fillAndOutline(cr, LEATHER);
        roundedRect(cr, w * 0.38, h * 0.06, w * 0.24, h * 0.12, 0.04);
        fillAndOutline(cr, DARK_WOOD);
        shapePath(cr, 4, w * 0.5, h * 0.64, 0.16);
        fillAndOutline(cr, PALETTE[6], 0.03);
        break;
    }
}

// A translucent disc of 1.35 radii makes the glow and has to lie under the stone. The glint lines
// follow the stone's corners: one across its widest part at 0.2 r above the centre, two running
// down to the point.
void gem(cairo_t* cr, double cx, double cy, double r, const Rgba& colour, const Rgba& glint) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, 0.3);
    circle(cr, cx, cy, r * 1.35);
    cairo_fill(cr);
    Painter::polygonPath(cr, {{cx - r * 0.5, cy - r * 0.8},
                              {cx + r * 0.5, cy - r * 0.8},
                              {cx + r, cy - r * 0.2},
                              {cx, cy + r},
                              {cx - r, cy - r * 0.2}});
    fillAndOutline(cr, colour);
    cairo_move_to(cr, cx - r, cy - r * 0.2);
    cairo_line_to(cr, cx + r, cy - r * 0.2);
    cairo_move_to(cr, cx - r * 0.3, cy - r * 0.2);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx + r * 0.3, cy - r * 0.2);
    stroke(cr, glint, 0.025);
}

void tool(cairo_t* cr, int kind, double w, double h) {
    const double cx = w / 2;
    switch (kind) {
    case ItemArt::SOUL_GEM:
        gem(cr, cx, h * 0.5, 0.32, Rgba::bytes(150, 80, 220), Rgba::bytes(230, 210, 255));
        break;
    case ItemArt::BLACK_SOUL_GEM:
        gem(cr, cx, h * 0.5, 0.32, Rgba::bytes(36, 30, 40), Rgba::bytes(230, 40, 40));
        break;
    case ItemArt::BEAR_TRAP:
        ellipse(cr, cx, h * 0.6, w * 0.4, h * 0.2);
        fillAndOutline(cr, IRON.scaled(0.8));
        for (double side : {-1.0, 1.0}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, h * 0.55, w * 0.34, side < 0 ? PI : 0, side < 0 ? 1.5 * PI : 2 * PI);
            for (int i = 0; i < 4; ++i) {
                // Four teeth for each half of the jaws, spaced over a quarter turn at the middle
                // of steps of PI / 8. The left ones start from PI and the right ones from 1.5 PI,
                // both the upper side as y grows downwards. Each points inwards, from 0.34 to 0.24
                // of the width.
                const double a = (side < 0 ? PI : 1.5 * PI) + (i + 0.5) * PI / 8;
                cairo_move_to(cr, cx + w * 0.34 * std::cos(a), h * 0.55 + w * 0.34 * std::sin(a));
                cairo_line_to(cr, cx + w * 0.24 * std::cos(a), h * 0.55 + w * 0.24 * std::sin(a));
            }
            stroke(cr, IRON.scaled(1.2), 0.07);
        }
        circle(cr, cx, h * 0.6, 0.12);
        fillAndOutline(cr, STEEL);
        break;
    case ItemArt::MAGIC_TRAP:
        // A square rune plate with a barb at each corner, set to spring.
        for (double sx : {-1.0, 1.0}) {
            for (double sy : {-1.0, 1.0}) {
                Painter::polygonPath(cr, {{cx + sx * 0.3, h * 0.5 + sy * 0.18},
                                          {cx + sx * 0.46, h * 0.5 + sy * 0.46},
                                          {cx + sx * 0.18, h * 0.5 + sy * 0.3}});
                fillAndOutline(cr, STEEL);
            }
        }
        cairo_rectangle(cr, cx - std::min(w, h) * 0.36, h * 0.5 - std::min(w, h) * 0.36,
                        std::min(w, h) * 0.72, std::min(w, h) * 0.72);
        fillAndOutline(cr, Rgba::bytes(40, 44, 70));
        for (int i = 0; i < 5; ++i) {
            // Each step turns 144 degrees, two fifths of a circle, so the line skips a
            // neighbouring point every time and draws a five-pointed star in one stroke, returning
            // to the top after five points.
            const double a = -PI / 2 + i * 4 * PI / 5;
            const double r = std::min(w, h) * 0.34;
            if (i == 0) {
                cairo_move_to(cr, cx + r * std::cos(a), h * 0.5 + r * std::sin(a));
            } else {
                cairo_line_to(cr, cx + r * std::cos(a), h * 0.5 + r * std::sin(a));
            }
        }
        cairo_close_path(cr);
        stroke(cr, PALETTE[6], 0.06);
        circle(cr, cx, h * 0.5, std::min(w, h) * 0.36);
        stroke(cr, PALETTE[6].scaled(0.8), 0.035);
        break;
    default:
        Painter::polygonPath(cr, {{w * 0.12, h * 0.78},
                                  {w * 0.12, h * 0.3},
                                  {w * 0.3, h * 0.52},
                                  {w * 0.5, h * 0.18},
                                  {w * 0.7, h * 0.52},
                                  {w * 0.88, h * 0.3},
                                  {w * 0.88, h * 0.78}});
        fillAndOutline(cr, GOLD);
        cairo_rectangle(cr, w * 0.12, h * 0.66, w * 0.76, h * 0.12);
        fillAndOutline(cr, GOLD.scaled(0.8));
        circle(cr, w * 0.3, h * 0.72, 0.06);
        circle(cr, w * 0.7, h * 0.72, 0.06);
        Sheet::setSource(cr, PALETTE[0]);
        cairo_fill(cr);
        circle(cr, w * 0.5, h * 0.72, 0.07);
        Sheet::setSource(cr, PALETTE[7]);
        cairo_fill(cr);
        for (double x : {0.12, 0.5, 0.88}) {
            // The three pearls sit on the crown's points, the middle of which is higher. Comparing
            // with 0.5 is exact here because x comes from the same literal.
            circle(cr, w * x, h * (x == 0.5 ? 0.18 : 0.3), 0.05);
        }
        Sheet::setSource(cr, SILVER);
        cairo_fill(cr);
        break;
    }
}

// ---- The magical kinds -------------------------------------------------------------------

void amulet(cairo_t* cr, int i, double w, double h) {
    // The metal changes every 11 numbers, the shape repeats after 11 and the colour after 12.
    // Number 0 is a red circle on gold; number 11 is again a circle, but in the last colour and on
    // silver. The first full repeat is number 132.
    const Rgba& metal = (i / 11) % 2 == 0 ? GOLD : SILVER;
    cairo_move_to(cr, w * 0.18, h * 0.08);
    cairo_curve_to(cr, w * 0.2, h * 0.4, w * 0.4, h * 0.46, w * 0.5, h * 0.46);
    cairo_curve_to(cr, w * 0.6, h * 0.46, w * 0.8, h * 0.4, w * 0.82, h * 0.08);
    stroke(cr, INK, 0.07);
    cairo_move_to(cr, w * 0.18, h * 0.08);
    cairo_curve_to(cr, w * 0.2, h * 0.4, w * 0.4, h * 0.46, w * 0.5, h * 0.46);
    cairo_curve_to(cr, w * 0.6, h * 0.46, w * 0.8, h * 0.4, w * 0.82, h * 0.08);
    stroke(cr, metal, 0.035);
    shapePath(cr, i, w * 0.5, h * 0.68, 0.25);
    fillAndOutline(cr, metal);
    // The same shape once more at a smaller radius, so the metal shows round it as a setting.
    shapePath(cr, i, w * 0.5, h * 0.68, 0.16);
    fillAndOutline(cr, pick(PALETTE.data(), PALETTE.size(), i), 0.025);
    gleam(cr, w * 0.45, h * 0.62, 0.035);
}

// The metal goes by i % 4 and the stone's colour by i % 11, which leaves out the palette's dark
// last entry. Numbers below 11 have a round stone, later ones a pointed one, so the first repeat
// is number 55, which looks like 11. Expects a number that is not negative.
void ring(cairo_t* cr, int i, double w, double h) {
    const Rgba& metal = pick(METALS.data(), METALS.size(), i);
    ellipse(cr, w * 0.5, h * 0.6, 0.3, 0.26);
    // The band is only stroked, never filled, so its middle stays open. The stone is painted later
    // over the top of the band.
    stroke(cr, INK, 0.15);
    ellipse(cr, w * 0.5, h * 0.6, 0.3, 0.26);
    stroke(cr, metal, 0.09);
    const Rgba& stone = PALETTE[static_cast<std::size_t>(i % 11)];
    if (i / 11 == 0) {
        circle(cr, w * 0.5, h * 0.32, 0.14);
    } else {
        Painter::polygonPath(
            cr,
            {{w * 0.5, h * 0.14}, {w * 0.66, h * 0.32}, {w * 0.5, h * 0.48}, {w * 0.34, h * 0.32}});
    }
    fillAndOutline(cr, stone);
    gleam(cr, w * 0.45, h * 0.27, 0.035);
}

// Five runes of straight strokes, drawn on scroll paper.
void rune(cairo_t* cr, int i, double x, double y, double s) {
    // Each case leaves open lines around (x, y), reaching s up and down, and the shared stroke at
    // the end paints them. They must not be closed, or extra lines would appear.
    switch (i % 5) {
    case 0:
        cairo_move_to(cr, x, y - s);
        cairo_line_to(cr, x, y + s);
        cairo_move_to(cr, x, y - s * 0.4);
        cairo_line_to(cr, x + s * 0.6, y - s);
        break;
    case 1:
        cairo_move_to(cr, x - s * 0.6, y + s);
        cairo_line_to(cr, x, y - s);
        cairo_line_to(cr, x + s * 0.6, y + s);
        break;
    case 2:
        cairo_move_to(cr, x - s * 0.6, y - s);
        cairo_line_to(cr, x + s * 0.6, y + s);
        cairo_move_to(cr, x + s * 0.6, y - s);
        cairo_line_to(cr, x - s * 0.6, y + s);
        break;
    case 3:
        cairo_move_to(cr, x - s * 0.5, y - s);
        cairo_line_to(cr, x + s * 0.5, y);
        cairo_line_to(cr, x - s * 0.5, y + s);
        break;
    default:
        cairo_move_to(cr, x, y - s);
        cairo_line_to(cr, x, y + s);
        cairo_move_to(cr, x - s * 0.6, y - s * 0.2);
        cairo_line_to(cr, x + s * 0.6, y - s * 0.2);
        break;
    }
    stroke(cr, INK, 0.045);
}

// The rune repeats after 5 numbers and the ribbon's colour after 12, so 60 scrolls differ. In a
// box one unit high the rune spans 0.14 to 0.46 and the ribbon begins at 0.47, so a larger rune
// would run under it.
void scroll(cairo_t* cr, int i, double w, double h) {
    cairo_rectangle(cr, w * 0.22, h * 0.12, w * 0.56, h * 0.76);
    fillAndOutline(cr, PARCHMENT);
    for (double y : {0.1, 0.9}) {
        roundedRect(cr, w * 0.12, h * y - 0.08, w * 0.76, 0.16, 0.08);
        fillAndOutline(cr, PARCHMENT.scaled(0.85));
    }
    rune(cr, i, w * 0.5, h * 0.3, 0.16);
    for (double y : {0.62, 0.7, 0.78}) {
        cairo_move_to(cr, w * 0.32, h * y);
        cairo_line_to(cr, w * 0.68, h * y);
    }
    stroke(cr, PARCHMENT.scaled(0.6), 0.03);
    cairo_rectangle(cr, w * 0.22, h * 0.47, w * 0.56, 0.1);
    Sheet::setSource(cr, pick(PALETTE.data(), PALETTE.size(), i));
    cairo_fill(cr);
    circle(cr, w * 0.5, h * 0.5, 0.11);
    fillAndOutline(cr, pick(PALETTE.data(), PALETTE.size(), i).scaled(0.8));
}

// Two of the shapes are made of overlapping pieces, a neck and one or two round bodies. All pieces
// run the same way round, so under the winding rule they fill and clip as one flask without holes.
void flaskPath(cairo_t* cr, int shape, double w, double h) {
    switch (shape % 5) {
    case 0:
        cairo_rectangle(cr, w * 0.4, h * 0.14, w * 0.2, h * 0.34);
        circle(cr, w * 0.5, h * 0.68, 0.38);
        break;
    case 1:
        roundedRect(cr, w * 0.3, h * 0.14, w * 0.4, h * 0.8, 0.14);
        break;
    case 2:
        Painter::polygonPath(cr, {{w * 0.42, h * 0.14},
                                  {w * 0.58, h * 0.14},
                                  {w * 0.58, h * 0.42},
                                  {w * 0.88, h * 0.92},
                                  {w * 0.12, h * 0.92},
                                  {w * 0.42, h * 0.42}});
        break;
    case 3:
        Painter::polygonPath(cr, {{w * 0.42, h * 0.14},
                                  {w * 0.58, h * 0.14},
                                  {w * 0.58, h * 0.32},
                                  {w * 0.82, h * 0.42},
                                  {w * 0.82, h * 0.92},
                                  {w * 0.18, h * 0.92},
                                  {w * 0.18, h * 0.42},
                                  {w * 0.42, h * 0.32}});
        break;
    default:
        cairo_rectangle(cr, w * 0.42, h * 0.14, w * 0.16, h * 0.16);
        circle(cr, w * 0.5, h * 0.42, 0.24);
        circle(cr, w * 0.5, h * 0.75, 0.32);
        break;
    }
}

// The flask's shape repeats after 5 numbers and the liquid's colour after 12, giving 60 different
// potions. The flask's path is built three times, because the fill, the clip and the outline each
// use it up.
void potion(cairo_t* cr, int i, double w, double h) {
    const int shape = i % 5;
    // The glass first, as one shape, then the liquid inside it.
    flaskPath(cr, shape, w, h);
    Sheet::setSource(cr, Rgba::bytes(220, 232, 240, 110));
    cairo_fill(cr);
    cairo_save(cr);
    flaskPath(cr, shape, w, h);
    cairo_clip(cr);
    // The liquid is a plain rectangle over the lower half of the box; the clip gives it the
    // flask's shape. The clip has to be gone before the outline is drawn, or the outer half of
    // that line would be cut off.
    cairo_rectangle(cr, 0, h * 0.5, w, h * 0.5);
    Sheet::setSource(cr, pick(PALETTE.data(), PALETTE.size(), i));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    flaskPath(cr, shape, w, h);
    Sheet::setSource(cr, INK);
    cairo_set_line_width(cr, LINE);
    cairo_stroke(cr);
    roundedRect(cr, w * 0.38, h * 0.06, w * 0.24, h * 0.1, 0.03);
    fillAndOutline(cr, WOOD);
    gleam(cr, w * 0.38, h * 0.6, 0.04);
}

// A short slim rod: a wrapped handle, a ring, a tapering shaft and a small glowing tip.
void wand(cairo_t* cr, int i, double w, double h) {
    // Four parts vary with the number: the wood by i % 4, the ring's metal by i / 4, the tip's
    // colour by i % 11 and its shape, a diamond below 11 and a disc from there on. The first
    // repeat is number 99, which looks like 11.
    const Rgba& wood = pick(WOODS.data(), WOODS.size(), i);
    const double x = w * 0.5;
    Painter::polygonPath(cr, {{x - 0.075, h * 0.95},
                              {x + 0.075, h * 0.95},
                              {x + 0.06, h * 0.7},
                              {x + 0.035, h * 0.24},
                              {x - 0.035, h * 0.24},
                              {x - 0.06, h * 0.7}});
    fillAndOutline(cr, wood);
    cairo_rectangle(cr, x - 0.08, h * 0.7, 0.16, 0.05);
    fillAndOutline(cr, (i / 4) % 2 == 0 ? GOLD : SILVER, 0.025);
    for (double y : {0.78, 0.84, 0.9}) {
        cairo_move_to(cr, x - 0.07, h * y);
        cairo_line_to(cr, x + 0.07, h * y + 0.03);
    }
    stroke(cr, INK, 0.02);
    const Rgba& tip = PALETTE[static_cast<std::size_t>(i % 11)];
    // A translucent disc under the tip makes it glow; it is painted before the tip so that the tip
    // keeps its full colour.
    cairo_set_source_rgba(cr, tip.r, tip.g, tip.b, 0.35);
    circle(cr, x, h * 0.2, 0.14);
    cairo_fill(cr);
    shapePath(cr, (i / 11) == 0 ? 1 : 0, x, h * 0.2, 0.075);
    fillAndOutline(cr, tip, 0.025);
}

// The pages are drawn first, moved right and down by 0.06 of the width and 0.04 of the height. The
// cover then leaves just their right and lower edges in view. The darker strip on the left is the
// spine.
void book(cairo_t* cr, double w, double h, const Rgba& cover) {
    roundedRect(cr, w * 0.18, h * 0.12, w * 0.7, h * 0.8, 0.05);
    fillAndOutline(cr, CREAM);
    roundedRect(cr, w * 0.12, h * 0.08, w * 0.7, h * 0.8, 0.06);
    fillAndOutline(cr, cover);
    cairo_rectangle(cr, w * 0.12, h * 0.08, w * 0.1, h * 0.8);
    Sheet::setSource(cr, cover.scaled(0.65));
    cairo_fill(cr);
}

void tome(cairo_t* cr, int i, double w, double h) {
    // Five numbers in a row share a school's colour and the remainder chooses the emblem. Number
    // 13 is school 2 with emblem 3, the crescent. From 30 on the clamp keeps the last school's
    // colour.
    const Rgba& cover = SCHOOLS[static_cast<std::size_t>(std::clamp(i / 5, 0, 5))];
    book(cr, w, h, cover);
    for (double x : {0.22, 0.78}) {
        for (double y : {0.12, 0.84}) {
            circle(cr, w * x, h * y, 0.05);
        }
    }
    Sheet::setSource(cr, GOLD);
    cairo_fill(cr);
    // Five emblems, one per spell of the school.
    static constexpr int EMBLEMS[5] = {5, 0, 3, 8, 6};
    shapePath(cr, EMBLEMS[i % 5], w * 0.5, h * 0.48, 0.3);
    fillAndOutline(cr, GOLD, 0.03);
}

void tomeGroup(cairo_t* cr, int group, double w, double h) {
    // Here the number is the school itself, not a single tome as in tome(), so both must read the
    // table in the same order. The bookmark with its notched end takes the place of the emblem.
    const Rgba& cover = SCHOOLS[static_cast<std::size_t>(std::clamp(group, 0, 5))];
    book(cr, w, h, cover);
    Painter::polygonPath(cr, {{w * 0.56, h * 0.08},
                              {w * 0.68, h * 0.08},
                              {w * 0.68, h * 0.5},
                              {w * 0.62, h * 0.42},
                              {w * 0.56, h * 0.5}});
    fillAndOutline(cr, GOLD, 0.025);
}

} // namespace

// The caller moves and scales the context so that the picture fills (0, 0) to (w, h). Pieces
// matter only to missiles and coins, damage only to weapons, and the fine mark only to shields.
// The path should be empty on entry, since the shapes are added without clearing it first.
void ItemArt::paint(cairo_t* cr, const Design& design, double w, double h, int pieces,
                    bool damaged) {
    // The save and restore keep the colours, widths and caps set by the helpers from leaking into
    // the caller's next drawing. The round join is set once here because stroke() does not set one
    // itself.
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (design.family) {
    case Family::Weapon:
        weapon(cr, design.variant, w, h, damaged);
        break;
    case Family::Armour:
        armour(cr, design.variant, w, h);
        break;
    case Family::Helmet:
        helmet(cr, design.variant, w, h);
        break;
    case Family::Shield:
        shield(cr, design.variant, w, h, design.fine);
        break;
    case Family::Missile:
        missiles(cr, design.variant, w, h, pieces);
        break;
    case Family::Coin:
        coins(cr, w, h, pieces);
        break;
    case Family::Food:
        food(cr, design.variant, w, h);
        break;
    case Family::Tool:
        tool(cr, design.variant, w, h);
        break;
    case Family::Amulet:
        amulet(cr, design.variant, w, h);
        break;
    case Family::Ring:
        ring(cr, design.variant, w, h);
        break;
    case Family::Scroll:
        scroll(cr, design.variant, w, h);
        break;
    case Family::Potion:
        potion(cr, design.variant, w, h);
        break;
    case Family::Wand:
        wand(cr, design.variant, w, h);
        break;
    case Family::Tome:
        tome(cr, design.variant, w, h);
        break;
    case Family::TomeGroup:
        tomeGroup(cr, design.variant, w, h);
        break;
    }
    cairo_restore(cr);
}

} // namespace quarn
