/*
 * Draws the pictures of dungeon features, such as doors, traps, containers, graves and wells, into
 * numbered frames of a sprite sheet. FeatureGlyphs::paint ties each frame number to a painter and
 * hands both to GlyphPen::paintFrame; a painter gets only the cairo context and the look or state
 * to show. Positions are fractions of a cell, with y growing downward, and later shapes cover
 * earlier ones, so the order of calls within a painter matters. Colour, line width and dash live
 * in the shared context, so painters set them before stroking and undo what must not carry over.
 * Scattered splinters and straw use generators with fixed seeds.
 */
#include "FeatureGlyphs.h"

#include "GlyphPen.h"
#include "SynthRandom.h"

#include <array>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace quarn {

namespace {

constexpr double PI = GlyphPen::PI;
// Plain pointers to the static functions of GlyphPen, so the painters can call them without the
// class name. A call through such a pointer must pass every argument, since default arguments do
// not apply.
constexpr auto setColour = &GlyphPen::setColour;
constexpr auto fillEllipse = &GlyphPen::fillEllipse;
constexpr auto strokeLine = &GlyphPen::strokeLine;
constexpr auto polygon = &GlyphPen::polygon;
constexpr auto fillAndOutline = &GlyphPen::fillAndOutline;
constexpr auto box = &GlyphPen::box;

const Rgba INK = Rgba::bytes(24, 18, 14);
// The fourth value is the alpha. Shapes in such a colour let what lies beneath show through, so
// their place in the painting order shows.
const Rgba SHADOW = Rgba::bytes(0, 0, 0, 90);
const Rgba HOLE = Rgba::bytes(14, 10, 8);
const Rgba IRON = Rgba::bytes(70, 72, 78);
const Rgba IRON_LIGHT = Rgba::bytes(160, 164, 172);
const Rgba STONE = Rgba::bytes(132, 128, 120);
const Rgba STONE_DARK = Rgba::bytes(84, 80, 74);
const Rgba EARTH = Rgba::bytes(96, 70, 44);
const Rgba BRASS = Rgba::bytes(224, 184, 70);
const Rgba STRAW = Rgba::bytes(214, 182, 96);
const Rgba WATER = Rgba::bytes(40, 92, 176);
const Rgba WATER_LIGHT = Rgba::bytes(120, 176, 236);
const Rgba WEB = Rgba::bytes(236, 236, 242, 220);
const Rgba MAGIC = Rgba::bytes(176, 60, 236);
const Rgba MAGIC_GLOW = Rgba::bytes(226, 150, 255, 130);
const Rgba RED = Rgba::bytes(206, 40, 36);
const Rgba FLAME = Rgba::bytes(255, 150, 30);
const Rgba FLAME_CORE = Rgba::bytes(255, 236, 150);
const Rgba ASH = Rgba::bytes(60, 56, 54);
const Rgba SMOKE = Rgba::bytes(170, 170, 176, 150);
const Rgba PAPER = Rgba::bytes(232, 220, 180);
const Rgba PEG = Rgba::bytes(120, 84, 48);

// The four door looks: pale planks, iron bands, dark studded oak, red planks with a brace.
const std::array<Rgba, 4> DOOR_WOODS = {Rgba::bytes(164, 112, 58), Rgba::bytes(118, 82, 44),
                                        Rgba::bytes(82, 56, 34), Rgba::bytes(156, 66, 40)};

// Container kinds: barrel, cask, crate, chest, bookcase, cupboard, table.
const std::array<Rgba, 7> CONTAINER_WOODS = {Rgba::bytes(144, 94, 48),  Rgba::bytes(108, 68, 36),
                                             Rgba::bytes(184, 148, 90), Rgba::bytes(122, 58, 28),
                                             Rgba::bytes(92, 60, 36),   Rgba::bytes(156, 116, 74),
                                             Rgba::bytes(170, 124, 76)};

// Paints the drawing at the given opacity: the hidden traps as a trap master glimpses them.
void faded(cairo_t* c, double alpha, const std::function<void(cairo_t*)>& draw) {
    // Drawing goes to a separate group first and is then painted once with the alpha. Fading each
    // shape by itself would let covered outlines show through the shapes on top.
    cairo_push_group(c);
    draw(c);
    cairo_pop_group_to_source(c);
    cairo_paint_with_alpha(c, alpha);
}

void dashedRing(cairo_t* c, double r, const Rgba& colour) {
    const double dash[] = {0.07, 0.05};
    cairo_set_dash(c, dash, 2, 0);
    cairo_arc(c, 0.5, 0.5, r, 0, 2 * PI);
    cairo_set_line_width(c, 0.035);
    setColour(c, colour);
    cairo_stroke(c);
    // The dash pattern belongs to the context and would otherwise break up the lines of whatever
    // is stroked next.
    cairo_set_dash(c, nullptr, 0, 0);
}

// Small loot: a gem, a flask and a coin, drawn from the first n.
void loot(cairo_t* c, const std::vector<std::array<double, 2>>& places, int n, double size) {
    // Stops at the shorter of n and the list of places, so a count above the number of places is
    // harmless. The kind follows from the index: two things are always a gem and a flask, and a
    // coin comes only as the third.
    for (int i = 0; i < n && i < static_cast<int>(places.size()); ++i) {
        const double x = places[static_cast<std::size_t>(i)][0];
        const double y = places[static_cast<std::size_t>(i)][1];
        switch (i % 3) {
        case 0:
            polygon(c, {x, y - size, x + size * 0.8, y, x, y + size, x - size * 0.8, y});
            fillAndOutline(c, Rgba::bytes(70, 170, 240), INK, 0.02);
            break;
        case 1:
            cairo_arc(c, x, y + size * 0.25, size * 0.7, 0, 2 * PI);
            fillAndOutline(c, Rgba::bytes(210, 40, 60), INK, 0.02);
            box(c, x - size * 0.2, y - size, size * 0.4, size * 0.6, PAPER, INK, 0.015);
            break;
        default:
            cairo_arc(c, x, y, size * 0.7, 0, 2 * PI);
            fillAndOutline(c, Rgba::bytes(250, 210, 60), Rgba::bytes(120, 80, 0), 0.02);
            break;
        }
    }
}

// Doors, gates and levers ----------------------------------------------------------------------

void doorway(cairo_t* c) {
    // The stone arch of the doorway and the dark passage behind it.
    cairo_move_to(c, 0.08, 1.0);
    cairo_line_to(c, 0.08, 0.36);
    // Going from PI to 2 * PI passes over the top, because angles turn clockwise when y grows
    // downward. The arc begins at x = 0.5 - 0.42 = 0.08, right where the jamb ends, so no stray
    // line joins the two. The inner arch works the same with 0.32 and 0.18.
    cairo_arc(c, 0.5, 0.36, 0.42, PI, 2 * PI);
    cairo_line_to(c, 0.92, 1.0);
    cairo_close_path(c);
    fillAndOutline(c, STONE, INK, 0.03);
    cairo_move_to(c, 0.18, 1.0);
    cairo_line_to(c, 0.18, 0.38);
    cairo_arc(c, 0.5, 0.38, 0.32, PI, 2 * PI);
    cairo_line_to(c, 0.82, 1.0);
    cairo_close_path(c);
    setColour(c, HOLE);
    cairo_fill(c);
}

// Traces the same outline as the dark opening in doorway(), so a closed leaf fills it exactly.
// Change both together. It only builds the path, which lets paintDoor use it once to paint and
// once to clip.
void doorLeafPath(cairo_t* c) {
    cairo_move_to(c, 0.18, 1.0);
    cairo_line_to(c, 0.18, 0.38);
    cairo_arc(c, 0.5, 0.38, 0.32, PI, 2 * PI);
    cairo_line_to(c, 0.82, 1.0);
    cairo_close_path(c);
}

// Expects the caller to have clipped to the leaf: seams and bands are drawn straight to the edges,
// and the clip trims what would stick out of the arch.
void doorDecoration(cairo_t* c, int look, const Rgba& wood) {
    // Gives three seams, at 0.34, 0.50 and 0.66; the next would be 0.82, past the limit.
    for (double x = 0.34; x < 0.8; x += 0.16) {
        strokeLine(c, x, 0.1, x, 1.0, 0.02, wood.scaled(0.6));
    }
    switch (look) {
    case 1: // two iron bands
        for (const double y : {0.42, 0.78}) {
            cairo_rectangle(c, 0.18, y, 0.64, 0.07);
            fillAndOutline(c, IRON, INK, 0.015);
        }
        break;
    case 2: // a grid of studs
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 3; ++col) {
                fillEllipse(c, 0.3 + col * 0.2, 0.36 + row * 0.17, 0.03, 0.03, IRON_LIGHT);
            }
        }
        break;
    case 3: // a brace from corner to corner
        // Upper rail, diagonal and lower rail share their end points and form a Z.
        strokeLine(c, 0.22, 0.5, 0.78, 0.5, 0.07, wood.scaled(1.3));
        strokeLine(c, 0.22, 0.94, 0.78, 0.5, 0.07, wood.scaled(1.3));
        strokeLine(c, 0.22, 0.94, 0.78, 0.94, 0.07, wood.scaled(1.3));
        break;
    default:
        break;
    }
}

// Paints the arch first and the leaf over it, for state 0 closed, 1 open and any other value
// broken. The look indexes DOOR_WOODS unchecked, so it must be 0 to 3.
void paintDoor(cairo_t* c, int look, int state) {
    const Rgba& wood = DOOR_WOODS[static_cast<std::size_t>(look)];
    doorway(c);
    if (state == 0) { // closed
        doorLeafPath(c);
        fillAndOutline(c, wood, INK, 0.025);
        // A clip can only be made smaller, so the save and restore pair is what lifts it again
        // before the ring handle is drawn.
        cairo_save(c);
        doorLeafPath(c);
        cairo_clip(c);
        doorDecoration(c, look, wood);
        cairo_restore(c);
        cairo_arc(c, 0.7, 0.66, 0.05, 0, 2 * PI);
        cairo_set_line_width(c, 0.025);
        setColour(c, BRASS);
        cairo_stroke(c);
    } else if (state == 1) { // open: the leaf swung against the left jamb
        // The leaf is seen almost edge on: 0.12 wide, with its free edge starting lower, at 0.46
        // against 0.4 at the hinge, to suggest depth.
        polygon(c, {0.18, 0.4, 0.3, 0.46, 0.3, 1.0, 0.18, 1.0});
        fillAndOutline(c, wood, INK, 0.02);
        if (look == 1) {
            box(c, 0.18, 0.74, 0.12, 0.06, IRON, INK, 0.01);
        } else if (look == 2) {
            fillEllipse(c, 0.24, 0.7, 0.025, 0.025, IRON_LIGHT);
        }
        // The floor beyond.
        polygon(c, {0.3, 0.62, 0.82, 0.62, 0.82, 1.0, 0.3, 1.0});
        setColour(c, Rgba::bytes(110, 100, 86));
        cairo_fill(c);
    } else { // broken: splinters left in the frame and on the floor
        // The seed depends on the look, so each door has its own arrangement of splinters,
        // repeated on each run. Values are drawn in sequence, so an additional draw in the loop
        // would move all later splinters.
        SynthRandom random(0xd00 + static_cast<std::uint64_t>(look) * 17);
        polygon(c, {0.18, 0.38, 0.34, 0.1,  0.5,  0.3,  0.62, 0.08, 0.82, 0.38,
                    0.82, 0.5,  0.66, 0.44, 0.52, 0.56, 0.36, 0.42, 0.18, 0.55});
        fillAndOutline(c, wood, INK, 0.02);
        for (int i = 0; i < 5; ++i) {
            const double x = random.range(0.2, 0.7);
            const double y = random.range(0.72, 0.9);
            const double a = random.range(-0.6, 0.6);
            // A narrow sliver 0.22 long, turned by at most 0.6 radians from level, so the pieces
            // appear to lie on the floor. Their shades run from 0.9 to 1.3 of the wood.
            polygon(c, {x, y, x + 0.22 * std::cos(a), y + 0.22 * std::sin(a),
                        x + 0.22 * std::cos(a) + 0.03, y + 0.22 * std::sin(a) + 0.05, x + 0.02,
                        y + 0.06});
            fillAndOutline(c, wood.scaled(0.9 + 0.1 * i), INK, 0.015);
        }
    }
}

// Posts and lintel are the same in both states. The lintel ends at 0.1, and both the raised tips
// and the lowered bars start at that height, so they seem to come out of it.
void paintGate(cairo_t* c, bool closed) {
    box(c, 0.02, 0.02, 0.16, 0.96, STONE, INK, 0.03);
    box(c, 0.82, 0.02, 0.16, 0.96, STONE, INK, 0.03);
    box(c, 0.18, 0.02, 0.64, 0.08, STONE_DARK, INK, 0.02);
    if (!closed) {
        // Raised into the lintel: only the spiked tips show.
        for (int i = 0; i < 5; ++i) {
            const double x = 0.26 + i * 0.12;
            polygon(c, {x - 0.03, 0.1, x + 0.03, 0.1, x, 0.2});
            fillAndOutline(c, IRON_LIGHT, INK, 0.015);
        }
        return;
    }
    for (int i = 0; i < 5; ++i) {
        const double x = 0.26 + i * 0.12;
        strokeLine(c, x, 0.1, x, 0.86, 0.05, IRON);
        polygon(c, {x - 0.035, 0.86, x + 0.035, 0.86, x, 0.97});
        fillAndOutline(c, IRON_LIGHT, INK, 0.015);
    }
    // Drawn after the upright bars so that the crossbars lie in front of them.
    for (const double y : {0.32, 0.62}) {
        strokeLine(c, 0.2, y, 0.8, y, 0.05, IRON.scaled(1.3));
    }
}

void paintLever(cairo_t* c, bool broken) {
    fillEllipse(c, 0.5, 0.8, 0.3, 0.1, SHADOW);
    box(c, 0.28, 0.62, 0.44, 0.18, STONE_DARK, INK, 0.03);
    box(c, 0.44, 0.56, 0.12, 0.1, IRON, INK, 0.02);
    if (!broken) {
        strokeLine(c, 0.5, 0.6, 0.7, 0.18, 0.06, IRON_LIGHT);
        fillEllipse(c, 0.71, 0.16, 0.07, 0.07, RED);
        return;
    }
    // The stump keeps the foot of the whole lever at (0.5, 0.6) but stops at 0.46. The rest of the
    // rod lies on the floor with a dulled knob at its end.
    strokeLine(c, 0.5, 0.6, 0.56, 0.46, 0.06, IRON_LIGHT);
    strokeLine(c, 0.2, 0.92, 0.62, 0.96, 0.06, IRON_LIGHT);
    fillEllipse(c, 0.16, 0.91, 0.06, 0.06, RED.scaled(0.7));
}

// Mushrooms ------------------------------------------------------------------------------------

struct Cap {
    // Middle and radius of the cap; every other measure of the mushroom is derived from the
    // radius.
    double x, y, r;
};

// The stem goes first so that the cap covers its top. All parts scale with the radius: with r =
// 0.2 the stem is 0.1 wide and 0.18 tall, and the flat underside of the cap lies 0.02 below cap.y.
void mushroom(cairo_t* c, const Cap& cap, const Rgba& top, const Rgba& spots) {
    box(c, cap.x - cap.r * 0.25, cap.y, cap.r * 0.5, cap.r * 0.9, PAPER, INK, 0.015);
    cairo_arc(c, cap.x, cap.y + cap.r * 0.1, cap.r, PI, 2 * PI);
    cairo_close_path(c);
    fillAndOutline(c, top, INK, 0.02);
    fillEllipse(c, cap.x - cap.r * 0.4, cap.y - cap.r * 0.35, cap.r * 0.15, cap.r * 0.12, spots);
    fillEllipse(c, cap.x + cap.r * 0.3, cap.y - cap.r * 0.5, cap.r * 0.13, cap.r * 0.1, spots);
}

// Caps listed later are painted over earlier ones, so in the first look the small cap lowest in
// the cell comes last and stands in front.
void paintMushrooms(cairo_t* c, int look) {
    switch (look) {
    case 0: // three red caps with white spots
        for (const Cap& cap : {Cap{0.3, 0.55, 0.16}, Cap{0.66, 0.45, 0.2}, Cap{0.5, 0.78, 0.13}}) {
            mushroom(c, cap, RED, PAPER);
        }
        break;
    case 1: // two broad brown caps
        for (const Cap& cap : {Cap{0.36, 0.5, 0.26}, Cap{0.72, 0.72, 0.18}}) {
            mushroom(c, cap, Rgba::bytes(140, 90, 50), Rgba::bytes(200, 160, 110));
        }
        break;
    case 2: // a ring of small purple caps
        for (int i = 0; i < 6; ++i) {
            // Six steps of 60 degrees, on an oval slightly flatter than a circle.
            const double a = i * PI / 3;
            mushroom(c, {0.5 + 0.28 * std::cos(a), 0.5 + 0.26 * std::sin(a), 0.1},
                     Rgba::bytes(150, 60, 170), Rgba::bytes(230, 200, 240));
        }
        break;
    default: // tall pale caps glowing blue
        // The translucent glow has to come before the caps, or it would tint them.
        fillEllipse(c, 0.5, 0.55, 0.4, 0.34, Rgba::bytes(90, 200, 255, 60));
        for (const Cap& cap : {Cap{0.36, 0.3, 0.14}, Cap{0.6, 0.42, 0.16}, Cap{0.44, 0.66, 0.12}}) {
            mushroom(c, cap, Rgba::bytes(150, 220, 240), Rgba::bytes(40, 120, 200));
        }
        break;
    }
}

// Traps, tripwires and the boulder ------------------------------------------------------------

void paintBearTrap(cairo_t* c) {
    // Two toothed jaws open around the plate, and the chain.
    strokeLine(c, 0.8, 0.5, 0.97, 0.85, 0.03, IRON);
    // The sign mirrors the teeth about the middle: with y growing downward, 1 places them below
    // the plate and -1 above it.
    for (const int side : {-1, 1}) {
        cairo_new_path(c);
        for (int i = 0; i <= 8; ++i) {
            const double a = PI * i / 8;
            // Alternating radii make the teeth: of the nine points, the five even ones reach out
            // to 0.36 and the four odd ones fall back to 0.28.
            const double r = i % 2 == 0 ? 0.36 : 0.28;
            const double x = 0.5 + r * std::cos(a);
            const double y = 0.5 + side * r * std::sin(a);
            i == 0 ? cairo_move_to(c, x, y) : cairo_line_to(c, x, y);
        }
        cairo_arc_negative(c, 0.5, 0.5, 0.22, side > 0 ? PI : -PI, 0);
        cairo_close_path(c);
        fillAndOutline(c, IRON_LIGHT, INK, 0.025);
    }
    fillEllipse(c, 0.5, 0.5, 0.1, 0.1, BRASS);
}

void paintSpikeTrap(cairo_t* c) {
    box(c, 0.12, 0.12, 0.76, 0.76, IRON, INK, 0.03);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const double x = 0.26 + col * 0.24;
            const double y = 0.3 + row * 0.24;
            // The tip is 0.1 above the grid point and the base 0.06 below it, so a spike is 0.16
            // tall. With rows 0.24 apart, the spikes do not touch.
            polygon(c, {x - 0.07, y + 0.06, x + 0.07, y + 0.06, x, y - 0.1});
            fillAndOutline(c, IRON_LIGHT, INK, 0.015);
        }
    }
}

// All threads are gathered in one path and stroked once. WEB is translucent, so separate strokes
// would show brighter spots at each crossing.
void paintWeb(cairo_t* c) {
    cairo_set_line_width(c, 0.02);
    setColour(c, WEB);
    for (int i = 0; i < 8; ++i) {
        const double a = i * PI / 4 + 0.2;
        cairo_move_to(c, 0.5, 0.5);
        cairo_line_to(c, 0.5 + 0.52 * std::cos(a), 0.5 + 0.52 * std::sin(a));
    }
    for (int ring = 1; ring <= 4; ++ring) {
        const double r = ring * 0.11;
        // Nine points for eight spokes: the last falls on the first and closes the ring. The same
        // offset of 0.2 as for the spokes puts the corners on the threads.
        for (int i = 0; i <= 8; ++i) {
            const double a = i * PI / 4 + 0.2;
            const double x = 0.5 + r * std::cos(a);
            const double y = 0.5 + r * std::sin(a);
            i == 0 ? cairo_move_to(c, x, y) : cairo_line_to(c, x, y);
        }
    }
    cairo_stroke(c);
    fillEllipse(c, 0.62, 0.38, 0.05, 0.06, INK);
}

void pit(cairo_t* c) {
    fillEllipse(c, 0.5, 0.5, 0.44, 0.4, EARTH);
    fillEllipse(c, 0.5, 0.52, 0.36, 0.32, HOLE);
}

void paintSpikedPit(cairo_t* c) {
    pit(c);
    for (int i = 0; i < 7; ++i) {
        const double x = 0.26 + i * 0.08;
        // Odd spikes stand 0.1 lower, which makes two staggered rows, and being only 0.08 apart
        // they overlap a little less than they would in one line.
        const double y = 0.62 + (i % 2) * 0.1;
        polygon(c, {x - 0.03, y, x + 0.03, y, x, y - 0.2});
        fillAndOutline(c, IRON_LIGHT, INK, 0.01);
    }
}

void paintWaterPit(cairo_t* c) {
    pit(c);
    fillEllipse(c, 0.5, 0.55, 0.32, 0.26, WATER);
    cairo_set_line_width(c, 0.02);
    setColour(c, WATER_LIGHT);
    for (const double r : {0.08, 0.16}) {
        // The squashed scale applies only while the path is built. The path outlives the restore,
        // so the stroke then uses an even pen; stroking before the restore would thin the line at
        // the top and bottom of each ripple.
        cairo_save(c);
        cairo_translate(c, 0.5, 0.55);
        cairo_scale(c, 1, 0.6);
        cairo_arc(c, 0, 0, r, 0, 2 * PI);
        cairo_restore(c);
        cairo_stroke(c);
    }
}

// Glow, ring and star lie on top of each other in that order. GlyphPen::star leaves a path to be
// stroked here, and its points reach 0.32, inside the ring at 0.36.
void paintMagicTrap(cairo_t* c) {
    fillEllipse(c, 0.5, 0.5, 0.44, 0.44, MAGIC_GLOW);
    cairo_arc(c, 0.5, 0.5, 0.36, 0, 2 * PI);
    cairo_set_line_width(c, 0.04);
    setColour(c, MAGIC);
    cairo_stroke(c);
    GlyphPen::star(c, 0.5, 0.5, 0.32, 0.13);
    cairo_set_line_width(c, 0.03);
    setColour(c, MAGIC.scaled(1.2));
    cairo_stroke(c);
}

// A taut wire between two pegs, and the mark of what it sets off above it.
void tripwire(cairo_t* c) {
    box(c, 0.06, 0.7, 0.08, 0.14, PEG, INK, 0.015);
    box(c, 0.86, 0.7, 0.08, 0.14, PEG, INK, 0.015);
    strokeLine(c, 0.12, 0.74, 0.88, 0.74, 0.025, IRON_LIGHT);
}

// Wire and pegs come first, and the mark fills the space above them. Kind 0 is the rock, 1 the
// gate, and any other value the bell.
void paintTripwire(cairo_t* c, int kind) {
    tripwire(c);
    switch (kind) {
    case 0: // a rock hanging above
        fillEllipse(c, 0.5, 0.34, 0.24, 0.22, STONE);
        strokeLine(c, 0.4, 0.28, 0.52, 0.4, 0.02, STONE_DARK);
        // The cord runs from the bottom of the rock, 0.34 + 0.22 = 0.56, down to the height of the
        // wire.
        strokeLine(c, 0.5, 0.56, 0.5, 0.74, 0.015, IRON_LIGHT);
        break;
    case 1: // the bars of a gate
        for (int i = 0; i < 4; ++i) {
            strokeLine(c, 0.32 + i * 0.12, 0.12, 0.32 + i * 0.12, 0.56, 0.04, IRON);
        }
        strokeLine(c, 0.28, 0.24, 0.72, 0.24, 0.04, IRON);
        break;
    default: // a bell
        cairo_move_to(c, 0.3, 0.56);
        cairo_curve_to(c, 0.32, 0.2, 0.68, 0.2, 0.7, 0.56);
        cairo_close_path(c);
        fillAndOutline(c, BRASS, INK, 0.025);
        fillEllipse(c, 0.5, 0.6, 0.05, 0.05, BRASS.scaled(0.7));
        strokeLine(c, 0.5, 0.18, 0.5, 0.1, 0.03, INK);
        break;
    }
}

void paintBoulder(cairo_t* c) {
    fillEllipse(c, 0.52, 0.82, 0.36, 0.1, SHADOW);
    cairo_arc(c, 0.5, 0.5, 0.4, 0, 2 * PI);
    // The light circle sits up and to the left of the middle, so the stone seems lit from there.
    // The outer radius of 0.42 goes just past the stone's 0.4, so the darkest shade falls at the
    // rim.
    cairo_pattern_t* shade = cairo_pattern_create_radial(0.38, 0.36, 0.04, 0.5, 0.5, 0.42);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.72, 0.7, 0.66);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.3, 0.29, 0.27);
    cairo_set_source(c, shade);
    // Keeps the circle in the context, since the outline below strokes the same path.
    cairo_fill_preserve(c);
    // The context holds its own reference to the pattern as its source, so this one can be given
    // up at once; without it the pattern would leak.
    cairo_pattern_destroy(shade);
    cairo_set_line_width(c, 0.03);
    setColour(c, INK);
    cairo_stroke(c);
    strokeLine(c, 0.56, 0.2, 0.62, 0.42, 0.02, STONE_DARK);
    strokeLine(c, 0.62, 0.42, 0.74, 0.5, 0.02, STONE_DARK);
}

// Containers -----------------------------------------------------------------------------------

enum class Fill { Full, Some, Empty };

// Some gives two and not one, which loot() turns into a gem and a flask; the coin is left to full
// containers.
int lootCount(Fill fill) {
    return fill == Fill::Full ? 3 : fill == Fill::Some ? 2 : 0;
}

// A full container is heaped with coins under its three things.
void heap(cairo_t* c, Fill fill, double x, double y, double rx, double ry) {
    if (fill != Fill::Full) {
        return;
    }
    fillEllipse(c, x, y, rx, ry, Rgba::bytes(200, 160, 40));
    for (int i = 0; i < 5; ++i) {
        // The five coins spread from -0.7 to 0.7 of rx. Even ones sit 0.15 of ry above the middle
        // and odd ones 0.35 below it, so they do not form a row.
        fillEllipse(c, x + rx * (i - 2) * 0.35, y + ry * ((i % 2) - 0.3) * 0.5, rx * 0.16, ry * 0.2,
                    Rgba::bytes(250, 214, 80));
    }
}

// Seen from above: wood, hoops, opening, then contents. The opening of 0.26 stays inside the inner
// hoop, whose stroke reaches in to 0.28.
void paintBarrel(cairo_t* c, const Rgba& wood, Fill fill) {
    fillEllipse(c, 0.52, 0.56, 0.42, 0.4, SHADOW);
    cairo_arc(c, 0.5, 0.5, 0.4, 0, 2 * PI);
    fillAndOutline(c, wood, INK, 0.03);
    for (const double r : {0.4, 0.3}) {
        cairo_arc(c, 0.5, 0.5, r, 0, 2 * PI);
        cairo_set_line_width(c, 0.04);
        setColour(c, IRON);
        cairo_stroke(c);
    }
    fillEllipse(c, 0.5, 0.5, 0.26, 0.26, HOLE);
    heap(c, fill, 0.5, 0.5, 0.24, 0.24);
    loot(c, {{0.4, 0.42}, {0.6, 0.5}, {0.46, 0.62}}, lootCount(fill), 0.11);
}

void paintCask(cairo_t* c, const Rgba& wood, Fill fill) {
    // A wide tub seen from the front, open at the top.
    cairo_move_to(c, 0.08, 0.36);
    cairo_line_to(c, 0.18, 0.9);
    cairo_line_to(c, 0.82, 0.9);
    cairo_line_to(c, 0.92, 0.36);
    cairo_close_path(c);
    fillAndOutline(c, wood, INK, 0.03);
    for (const double y : {0.52, 0.76}) {
        // The hoops shorten towards the bottom at nearly the slope of the walls and stay about
        // 0.02 inside them: at y = 0.52 a hoop starts near 0.129 and the wall is near 0.11.
        strokeLine(c, 0.1 + (y - 0.36) * 0.18, y, 0.9 - (y - 0.36) * 0.18, y, 0.04, IRON);
    }
    // The opening is as wide as the top edge of the tub, from 0.08 to 0.92, so it covers that edge
    // and reads as the rim.
    fillEllipse(c, 0.5, 0.36, 0.42, 0.12, HOLE);
    heap(c, fill, 0.5, 0.36, 0.38, 0.1);
    loot(c, {{0.3, 0.3}, {0.52, 0.32}, {0.72, 0.3}}, lootCount(fill), 0.1);
}

void paintCrate(cairo_t* c, const Rgba& wood, Fill fill) {
    box(c, 0.1, 0.1, 0.8, 0.8, wood, INK, 0.03);
    for (const double x : {0.1, 0.84}) {
        // The two boards are flush with the sides of the crate, as 0.84 + 0.06 gives its right
        // edge at 0.9.
        box(c, x, 0.1, 0.06, 0.8, wood.scaled(0.75), INK, 0.015);
    }
    box(c, 0.2, 0.2, 0.6, 0.6, HOLE, INK, 0.02);
    heap(c, fill, 0.5, 0.5, 0.28, 0.28);
    loot(c, {{0.36, 0.36}, {0.62, 0.44}, {0.44, 0.64}}, lootCount(fill), 0.12);
}

// A full chest is shown shut, so its contents are not drawn and the lid alone marks the state.
// Some and Empty share the open picture and differ only in the loot.
void paintChest(cairo_t* c, const Rgba& wood, Fill fill) {
    box(c, 0.1, 0.44, 0.8, 0.44, wood, INK, 0.03);
    if (fill == Fill::Full) {
        // Closed and locked.
        cairo_move_to(c, 0.1, 0.46);
        cairo_curve_to(c, 0.14, 0.2, 0.86, 0.2, 0.9, 0.46);
        cairo_close_path(c);
        fillAndOutline(c, wood.scaled(1.2), INK, 0.03);
        strokeLine(c, 0.1, 0.46, 0.9, 0.46, 0.04, BRASS);
        box(c, 0.43, 0.44, 0.14, 0.16, BRASS, INK, 0.02);
        fillEllipse(c, 0.5, 0.51, 0.025, 0.03, INK);
        return;
    }
    // The lid thrown back, the inside showing.
    box(c, 0.1, 0.12, 0.8, 0.22, wood.scaled(1.2), INK, 0.03);
    box(c, 0.16, 0.46, 0.68, 0.2, HOLE, INK, 0.02);
    strokeLine(c, 0.1, 0.7, 0.9, 0.7, 0.04, BRASS);
    loot(c, {{0.34, 0.55}, {0.64, 0.56}}, fill == Fill::Some ? 2 : 0, 0.11);
}

// Fill is shown by books and not by loot: three filled shelves when full, the top one for Some,
// none when empty. Shelves without books are still drawn, as dark gaps.
void paintBookcase(cairo_t* c, const Rgba& wood, Fill fill) {
    box(c, 0.1, 0.06, 0.8, 0.9, wood, INK, 0.03);
    const int filledShelves = fill == Fill::Full ? 3 : fill == Fill::Some ? 1 : 0;
    const std::array<Rgba, 4> covers = {Rgba::bytes(170, 40, 40), Rgba::bytes(40, 90, 160),
                                        Rgba::bytes(60, 130, 60), Rgba::bytes(200, 170, 60)};
    for (int shelf = 0; shelf < 3; ++shelf) {
        const double top = 0.12 + shelf * 0.28;
        box(c, 0.16, top, 0.68, 0.22, HOLE, INK, 0.015);
        if (shelf >= filledShelves) {
            continue;
        }
        for (int book = 0; book < 6; ++book) {
            // Odd books begin 0.02 lower and are 0.02 shorter, so all of them end at top + 0.22,
            // the floor of the shelf. Adding the shelf number shifts the order of the covers from
            // one shelf to the next.
            box(c, 0.18 + book * 0.105, top + 0.03 + (book % 2) * 0.02, 0.08,
                0.19 - (book % 2) * 0.02, covers[static_cast<std::size_t>((book + shelf) % 4)], INK,
                0.01);
        }
    }
}

// Like the chest, a full cupboard is shown shut and returns before any contents are drawn.
void paintCupboard(cairo_t* c, const Rgba& wood, Fill fill) {
    box(c, 0.14, 0.04, 0.72, 0.92, wood, INK, 0.03);
    if (fill == Fill::Full) {
        strokeLine(c, 0.5, 0.08, 0.5, 0.92, 0.03, INK);
        box(c, 0.44, 0.44, 0.12, 0.14, BRASS, INK, 0.02);
        fillEllipse(c, 0.5, 0.5, 0.02, 0.025, INK);
        return;
    }
    // The doors open to both sides, two shelves inside.
    box(c, 0.22, 0.1, 0.56, 0.8, HOLE, INK, 0.015);
    // The open doors touch the body on the outside, which spans 0.14 to 0.86, and so leave the
    // inside free.
    box(c, 0.02, 0.1, 0.12, 0.8, wood.scaled(1.2), INK, 0.02);
    box(c, 0.86, 0.1, 0.12, 0.8, wood.scaled(1.2), INK, 0.02);
    strokeLine(c, 0.22, 0.5, 0.78, 0.5, 0.03, wood);
    loot(c, {{0.4, 0.36}, {0.6, 0.74}}, fill == Fill::Some ? 2 : 0, 0.12);
}

// The legs come before the top, which hides their upper ends. The goods stand on the top in one
// row, the heap behind them.
void paintTable(cairo_t* c, const Rgba& wood, Fill fill) {
    for (const double x : {0.16, 0.78}) {
        box(c, x, 0.5, 0.06, 0.44, wood.scaled(0.7), INK, 0.015);
    }
    box(c, 0.06, 0.36, 0.88, 0.16, wood, INK, 0.03);
    heap(c, fill, 0.5, 0.3, 0.36, 0.08);
    loot(c, {{0.24, 0.24}, {0.5, 0.22}, {0.76, 0.24}}, lootCount(fill), 0.11);
}

// The kind picks both the wood and the painter, so the cases have to keep the order of
// CONTAINER_WOODS. It must be 0 to 6, because the array access is not checked; the default case
// serves the table, 6.
void paintContainer(cairo_t* c, int kind, Fill fill) {
    const Rgba& wood = CONTAINER_WOODS[static_cast<std::size_t>(kind)];
    switch (kind) {
    case 0:
        paintBarrel(c, wood, fill);
        break;
    case 1:
        paintCask(c, wood, fill);
        break;
    case 2:
        paintCrate(c, wood, fill);
        break;
    case 3:
        paintChest(c, wood, fill);
        break;
    case 4:
        paintBookcase(c, wood, fill);
        break;
    case 5:
        paintCupboard(c, wood, fill);
        break;
    default:
        paintTable(c, wood, fill);
        break;
    }
}

// Splinters of the kind's wood, laid out by kind; barrels and casks keep a hoop.
void paintBrokenContainer(cairo_t* c, int kind) {
    const Rgba& wood = CONTAINER_WOODS[static_cast<std::size_t>(kind)];
    // One fixed seed per kind, so each wreck looks different from the others but the same on each
    // run.
    SynthRandom random(0xb70c + static_cast<std::uint64_t>(kind) * 29);
    if (kind <= 1) {
        // The hoop is flattened to half its height to lie on the floor. Restoring before the
        // stroke keeps the line equally thick all round.
        cairo_save(c);
        cairo_translate(c, 0.5, 0.6);
        cairo_scale(c, 1, 0.5);
        cairo_arc(c, 0, 0, 0.34, 0, 2 * PI);
        cairo_restore(c);
        cairo_set_line_width(c, 0.04);
        setColour(c, IRON);
        cairo_stroke(c);
    }
    // Kinds further down the list leave more pieces: 5 for a barrel, 8 for a chest, 11 for a
    // table.
    const int shards = 5 + kind;
    for (int i = 0; i < shards; ++i) {
        const double x = random.range(0.12, 0.7);
        const double y = random.range(0.2, 0.82);
        const double a = random.range(0, PI);
        const double len = random.range(0.18, 0.32);
        // The piece runs along (cos a, sin a), and its width is added along (sin a, -cos a), which
        // is at right angles. So it keeps its shape at any angle, 0.06 wide at one end and 0.05 at
        // the other.
        polygon(c, {x, y, x + len * std::cos(a), y + len * std::sin(a),
                    x + len * std::cos(a) + 0.05 * std::sin(a),
                    y + len * std::sin(a) - 0.05 * std::cos(a), x + 0.06 * std::sin(a),
                    y - 0.06 * std::cos(a)});
        fillAndOutline(c, wood.scaled(0.85 + 0.05 * (i % 4)), INK, 0.015);
    }
}

// Signs, graves and trainers -------------------------------------------------------------------

const Rgba SIGN_WOOD = Rgba::bytes(150, 104, 58);

void paintSign(cairo_t* c, bool broken) {
    if (!broken) {
        box(c, 0.45, 0.4, 0.1, 0.56, SIGN_WOOD.scaled(0.7), INK, 0.02);
        box(c, 0.12, 0.12, 0.76, 0.36, SIGN_WOOD, INK, 0.03);
        for (int i = 0; i < 3; ++i) {
            // Three lines of writing, with the middle one ending at 0.64 instead of 0.8 so that
            // they look like text.
            strokeLine(c, 0.2, 0.2 + i * 0.1, 0.8 - (i % 2) * 0.16, 0.2 + i * 0.1, 0.025, INK);
        }
        return;
    }
    // The stump stands where the whole post stood and has the same foot at 0.96; the board lies
    // tilted across it with a loose splinter on top.
    box(c, 0.45, 0.74, 0.1, 0.22, SIGN_WOOD.scaled(0.7), INK, 0.02);
    polygon(c, {0.1, 0.62, 0.76, 0.5, 0.82, 0.74, 0.16, 0.86});
    fillAndOutline(c, SIGN_WOOD.scaled(0.9), INK, 0.03);
    polygon(c, {0.52, 0.5, 0.6, 0.3, 0.64, 0.32, 0.58, 0.54});
    fillAndOutline(c, SIGN_WOOD.scaled(0.7), INK, 0.015);
}

// Works in coordinates around (0.5, 0.62), close to the foot of the stone, so a tilt swings the
// top while the foot stays almost in place. Tilt is in radians, and a positive one leans to the
// right. The restore at the end brings the caller back to cell coordinates.
void tombstone(cairo_t* c, double tilt, const Rgba& stone) {
    cairo_save(c);
    cairo_translate(c, 0.5, 0.62);
    cairo_rotate(c, tilt);
    cairo_move_to(c, -0.2, 0.06);
    cairo_line_to(c, -0.2, -0.3);
    cairo_arc(c, 0, -0.3, 0.2, PI, 2 * PI);
    cairo_line_to(c, 0.2, 0.06);
    cairo_close_path(c);
    fillAndOutline(c, stone, INK, 0.03);
    strokeLine(c, 0, -0.4, 0, -0.12, 0.04, STONE_DARK);
    strokeLine(c, -0.09, -0.32, 0.09, -0.32, 0.04, STONE_DARK);
    cairo_restore(c);
}

void paintGrave(cairo_t* c, bool defiled) {
    if (!defiled) {
        fillEllipse(c, 0.5, 0.82, 0.36, 0.14, EARTH);
        tombstone(c, 0, STONE);
        return;
    }
    // The earth and the open hole go down before the stone so that it stands over them, leaning by
    // 0.5 radians, about 29 degrees. The crack that follows is placed in cell coordinates, not in
    // those of the tilted stone.
    fillEllipse(c, 0.5, 0.8, 0.4, 0.17, EARTH.scaled(0.8));
    fillEllipse(c, 0.5, 0.82, 0.26, 0.1, HOLE);
    fillEllipse(c, 0.14, 0.9, 0.1, 0.07, EARTH.scaled(1.2));
    fillEllipse(c, 0.88, 0.88, 0.1, 0.07, EARTH.scaled(1.2));
    tombstone(c, 0.5, STONE.scaled(0.8));
    strokeLine(c, 0.46, 0.3, 0.6, 0.52, 0.025, INK);
}

void paintDummy(cairo_t* c, bool used) {
    if (!used) {
        strokeLine(c, 0.5, 0.3, 0.5, 0.96, 0.06, SIGN_WOOD.scaled(0.7));
        strokeLine(c, 0.18, 0.44, 0.82, 0.44, 0.06, SIGN_WOOD.scaled(0.7));
        fillEllipse(c, 0.5, 0.58, 0.16, 0.2, STRAW);
        fillEllipse(c, 0.5, 0.22, 0.13, 0.13, PAPER.scaled(0.9));
        strokeLine(c, 0.44, 0.2, 0.56, 0.24, 0.02, INK);
        return;
    }
    // Knocked over: the post snapped, straw all around.
    strokeLine(c, 0.5, 0.7, 0.5, 0.96, 0.06, SIGN_WOOD.scaled(0.7));
    strokeLine(c, 0.14, 0.76, 0.7, 0.56, 0.06, SIGN_WOOD.scaled(0.7));
    fillEllipse(c, 0.34, 0.7, 0.18, 0.1, STRAW.scaled(0.85));
    // The fixed seed scatters the straw the same way each time. Each stalk drops by 0.05 and
    // drifts at most 0.08 to either side.
    SynthRandom random(0xd0b);
    for (int i = 0; i < 12; ++i) {
        const double x = random.range(0.1, 0.9);
        const double y = random.range(0.4, 0.95);
        strokeLine(c, x, y, x + random.range(-0.08, 0.08), y + 0.05, 0.015, STRAW);
    }
}

void paintTarget(cairo_t* c, bool used) {
    strokeLine(c, 0.3, 0.5, 0.2, 0.96, 0.05, SIGN_WOOD.scaled(0.7));
    strokeLine(c, 0.7, 0.5, 0.8, 0.96, 0.05, SIGN_WOOD.scaled(0.7));
    for (int i = 0; i < 4; ++i) {
        // Painted from the largest disc to the smallest, as each covers the middle of the one
        // before: 0.36, 0.27, 0.18 and 0.09. Even discs are pale and odd ones red, which makes the
        // centre red.
        cairo_arc(c, 0.5, 0.44, 0.36 - i * 0.09, 0, 2 * PI);
        fillAndOutline(c, i % 2 == 0 ? PAPER : RED, INK, 0.015);
    }
    if (!used) {
        return;
    }
    // Each entry is the point of impact and the angle of an arrow. The shaft goes back 0.3 to the
    // left from there and hangs 0.06 lower, and the pale feathers sit at that far end.
    for (const auto& [x, y, a] : std::array<std::array<double, 3>, 3>{
             {{0.44, 0.4, -0.6}, {0.58, 0.5, -0.2}, {0.4, 0.56, 0.5}}}) {
        strokeLine(c, x, y, x - 0.3 * std::cos(a), y - 0.3 * std::sin(a) + 0.06, 0.025,
                   SIGN_WOOD.scaled(1.2));
        fillEllipse(c, x - 0.3 * std::cos(a), y - 0.3 * std::sin(a) + 0.06, 0.04, 0.03, PAPER);
    }
}

// Ten joints, 36 degrees apart, run from 0.32 out to the edge of the stone. Only the ring is
// drawn; paintWell covers the middle afterwards with an oval of 0.3 by 0.27, just inside the
// joints.
void wellRing(cairo_t* c) {
    fillEllipse(c, 0.5, 0.52, 0.44, 0.4, STONE);
    for (int i = 0; i < 10; ++i) {
        const double a = i * PI / 5;
        strokeLine(c, 0.5 + 0.32 * std::cos(a), 0.52 + 0.29 * std::sin(a), 0.5 + 0.44 * std::cos(a),
                   0.52 + 0.4 * std::sin(a), 0.02, STONE_DARK);
    }
}

// An unused well shows a dark shaft with a magic glow in it. A used one has dull stone in the same
// oval and a crack, so the two differ in brightness as well as in shape.
void paintWell(cairo_t* c, bool used) {
    wellRing(c);
    if (used) {
        fillEllipse(c, 0.5, 0.52, 0.3, 0.27, STONE_DARK.scaled(0.7));
        strokeLine(c, 0.36, 0.46, 0.62, 0.6, 0.02, INK);
        return;
    }
    fillEllipse(c, 0.5, 0.52, 0.3, 0.27, HOLE);
    fillEllipse(c, 0.5, 0.52, 0.2, 0.16, MAGIC_GLOW);
    fillEllipse(c, 0.46, 0.5, 0.05, 0.03, MAGIC);
}

// Block and slab are common to both states. Unused, a crystal floats in a glow above the slab;
// used, only a dark lump and a crack remain.
void paintAltar(cairo_t* c, bool used) {
    box(c, 0.14, 0.5, 0.72, 0.42, STONE, INK, 0.03);
    box(c, 0.08, 0.44, 0.84, 0.1, STONE.scaled(1.15), INK, 0.025);
    if (used) {
        strokeLine(c, 0.3, 0.56, 0.42, 0.9, 0.025, INK);
        fillEllipse(c, 0.5, 0.36, 0.1, 0.08, STONE_DARK);
        return;
    }
    fillEllipse(c, 0.5, 0.28, 0.3, 0.26, MAGIC_GLOW);
    polygon(c, {0.5, 0.08, 0.62, 0.28, 0.5, 0.44, 0.38, 0.28});
    fillAndOutline(c, MAGIC, INK, 0.02);
    // The star only leaves its path in the context; the next call paints it.
    GlyphPen::star(c, 0.5, 0.72, 0.12, 0.05);
    fillAndOutline(c, MAGIC.scaled(1.2), INK, 0.01);
}

// Stones and logs are drawn for both states, the logs in ash grey once the fire is out. Smoke or
// flame then goes over them.
void paintCampFire(cairo_t* c, bool lit) {
    for (int i = 0; i < 8; ++i) {
        const double a = i * PI / 4;
        fillEllipse(c, 0.5 + 0.36 * std::cos(a), 0.6 + 0.28 * std::sin(a), 0.07, 0.06, STONE);
    }
    const Rgba logs = lit ? Rgba::bytes(110, 70, 36) : ASH;
    strokeLine(c, 0.3, 0.72, 0.7, 0.5, 0.08, logs);
    strokeLine(c, 0.3, 0.5, 0.7, 0.72, 0.08, logs.scaled(0.85));
    if (!lit) {
        cairo_move_to(c, 0.5, 0.5);
        cairo_curve_to(c, 0.4, 0.36, 0.62, 0.26, 0.5, 0.08);
        cairo_set_line_width(c, 0.05);
        setColour(c, SMOKE);
        cairo_stroke(c);
        return;
    }
    cairo_move_to(c, 0.5, 0.12);
    // The two curves mirror each other about x = 0.5 and meet at the tip and at the base, which
    // closes the flame. It gets no ink outline, unlike the solid things.
    cairo_curve_to(c, 0.74, 0.3, 0.72, 0.58, 0.5, 0.64);
    cairo_curve_to(c, 0.28, 0.58, 0.26, 0.3, 0.5, 0.12);
    setColour(c, FLAME);
    cairo_fill(c);
    fillEllipse(c, 0.5, 0.5, 0.1, 0.12, FLAME_CORE);
}

} // namespace

// Frame numbers are the contract with whatever reads the sheet, so a painter can change freely but
// its number should not. The highest one used is 279, so the sheet needs room for at least 280
// frames. Frames not listed here are not drawn.
void FeatureGlyphs::paint(Sheet& sheet, int tile) {
    const auto frame = [&](int index, const std::function<void(cairo_t*)>& draw) {
        GlyphPen::paintFrame(sheet, index, tile, draw);
    };
    for (int look = 0; look < 4; ++look) {
        // Closed and open doors alternate from 48 to 55, and the broken ones take the odd frames
        // 273 to 279. Mushrooms are 64 apart, at 62, 126, 190 and 254, which fall between the
        // other groups.
        frame(48 + 2 * look, [look](cairo_t* c) { paintDoor(c, look, 0); });
        frame(49 + 2 * look, [look](cairo_t* c) { paintDoor(c, look, 1); });
        frame(273 + 2 * look, [look](cairo_t* c) { paintDoor(c, look, 2); });
        frame(62 + 64 * look, [look](cairo_t* c) { paintMushrooms(c, look); });
    }
    frame(56, [](cairo_t* c) { paintGate(c, true); });
    frame(57, [](cairo_t* c) { paintGate(c, false); });
    frame(58, [](cairo_t* c) { paintLever(c, false); });
    frame(59, [](cairo_t* c) { paintLever(c, true); });

    frame(112, paintBearTrap);
    // Uses the painter of frame 112 again, at 0.4 opacity, so a change to the trap reaches both
    // frames. The ring is drawn outside the fading and stays at full strength. Frame 119 does the
    // same for the magic trap.
    frame(113, [](cairo_t* c) {
        faded(c, 0.4, paintBearTrap);
        dashedRing(c, 0.44, IRON_LIGHT);
    });
    frame(114, paintSpikeTrap);
    frame(115, paintWeb);
    frame(116, paintSpikedPit);
    frame(117, paintWaterPit);
    frame(118, paintMagicTrap);
    frame(119, [](cairo_t* c) {
        faded(c, 0.4, paintMagicTrap);
        dashedRing(c, 0.46, MAGIC);
    });
    for (int kind = 0; kind < 3; ++kind) {
        frame(120 + kind, [kind](cairo_t* c) { paintTripwire(c, kind); });
    }
    frame(123, paintBoulder);

    for (int kind = 0; kind < 7; ++kind) {
        // Each kind owns two pairs of frames: full and broken from 176, partly filled and empty
        // from 256. The chest, kind 3, has 182 and 183, then 262 and 263.
        frame(176 + 2 * kind, [kind](cairo_t* c) { paintContainer(c, kind, Fill::Full); });
        frame(177 + 2 * kind, [kind](cairo_t* c) { paintBrokenContainer(c, kind); });
        frame(256 + 2 * kind, [kind](cairo_t* c) { paintContainer(c, kind, Fill::Some); });
        frame(257 + 2 * kind, [kind](cairo_t* c) { paintContainer(c, kind, Fill::Empty); });
    }

    // From here to 251 the even frame shows the thing whole or unused and the odd one after it
    // broken or used. The flag passed is true for the second state.
    frame(240, [](cairo_t* c) { paintSign(c, false); });
    frame(241, [](cairo_t* c) { paintSign(c, true); });
    frame(242, [](cairo_t* c) { paintGrave(c, false); });
    frame(243, [](cairo_t* c) { paintGrave(c, true); });
    frame(244, [](cairo_t* c) { paintDummy(c, false); });
    frame(245, [](cairo_t* c) { paintDummy(c, true); });
    frame(246, [](cairo_t* c) { paintTarget(c, false); });
    frame(247, [](cairo_t* c) { paintTarget(c, true); });
    frame(248, [](cairo_t* c) { paintWell(c, false); });
    frame(249, [](cairo_t* c) { paintWell(c, true); });
    frame(250, [](cairo_t* c) { paintAltar(c, false); });
    frame(251, [](cairo_t* c) { paintAltar(c, true); });
    // The flag means lit here, so it runs the other way round from the pairs above: the even frame
    // gets true.
    frame(252, [](cairo_t* c) { paintCampFire(c, true); });
    frame(253, [](cairo_t* c) { paintCampFire(c, false); });
}

} // namespace quarn
