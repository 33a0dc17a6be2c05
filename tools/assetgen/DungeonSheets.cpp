#include "DungeonSheets.h"

#include "FeatureGlyphs.h"
#include "GlyphPen.h"
#include "SynthRandom.h"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace quarn {

namespace {

constexpr double PI = GlyphPen::PI;
constexpr auto setColour = &GlyphPen::setColour;
constexpr auto fillEllipse = &GlyphPen::fillEllipse;
constexpr auto strokeLine = &GlyphPen::strokeLine;
constexpr auto polygon = &GlyphPen::polygon;
constexpr auto fillAndOutline = &GlyphPen::fillAndOutline;
constexpr auto star = &GlyphPen::star;

// Neighbour weights of a 3 x 3 block, as the level's wall masks count them.
constexpr int NW = 1;
constexpr int N = 2;
constexpr int NE = 4;
constexpr int W = 8;
constexpr int E = 16;
constexpr int SW = 32;
constexpr int S = 64;
constexpr int SE = 128;
constexpr int SHAPES = 47;

// The rows of the wall sheets, and the pictures the map features address by absolute frame.
constexpr int WALL_ROWS = 19;
constexpr int LADDER_UP = 60;
constexpr int LADDER_DOWN = 61;
constexpr int STAIRS_UP = 124;
constexpr int STAIRS_DOWN = 125;
constexpr int BLOOD = 63;
constexpr int DARK_PIT = 271;
constexpr int UNLIT_TORCH = 272;
constexpr int LIT_TORCH = 280;
constexpr int PILLAR = 281;
constexpr int MARKER = 288;
constexpr int SYMBOL = 296;
constexpr int MARKERS = 8;

constexpr int FLOOR_ROWS = 5;
constexpr int TRANSITION = 48;
constexpr int LIGHT_FRAMES = 6;

// The colours of one stone: the rock body with its blotches and lit rim, and the floor.
struct Stone {
    Rgba rock;
    Rgba rockDark;
    Rgba rockLight;
    Rgba rim;
    Rgba floor;
    Rgba joint;
    Rgba floorSpeck;
    std::uint64_t seed;
};

// Blue-grey granite for the level itself.
const Stone GRANITE = {Rgba::bytes(58, 60, 72),    Rgba::bytes(40, 42, 52),
                       Rgba::bytes(76, 79, 92),    Rgba::bytes(124, 128, 146),
                       Rgba::bytes(150, 140, 120), Rgba::bytes(122, 113, 96),
                       Rgba::bytes(170, 160, 140), 0x6a1f3c};
// Warm red-brown sandstone for the overlay region.
const Stone SANDSTONE = {Rgba::bytes(96, 60, 38),    Rgba::bytes(72, 42, 26),
                         Rgba::bytes(118, 78, 50),   Rgba::bytes(186, 136, 90),
                         Rgba::bytes(104, 132, 96),  Rgba::bytes(82, 106, 78),
                         Rgba::bytes(136, 160, 124), 0x3d0e51};

const Rgba BLACK = Rgba::bytes(0, 0, 0);
const Rgba WOOD = Rgba::bytes(132, 88, 44);
const Rgba WOOD_DARK = Rgba::bytes(78, 50, 24);
const Rgba IRON = Rgba::bytes(70, 72, 78);
const Rgba IRON_LIGHT = Rgba::bytes(150, 154, 162);
const Rgba ARROW = Rgba::bytes(250, 230, 120);
const Rgba ARROW_EDGE = Rgba::bytes(60, 40, 0);
const Rgba BLOOD_RED = Rgba::bytes(132, 8, 14);
const Rgba BLOOD_LIGHT = Rgba::bytes(176, 26, 30);
const Rgba FLAME = Rgba::bytes(255, 150, 30);
const Rgba FLAME_CORE = Rgba::bytes(255, 236, 150);
const Rgba SOOT = Rgba::bytes(34, 28, 24);
const Rgba MARKER_FRAME = Rgba::bytes(236, 60, 220);
const Rgba MARKER_FILL = Rgba::bytes(60, 10, 60, 120);
const Rgba RUNE = Rgba::bytes(190, 40, 220);
const Rgba RUNE_GLOW = Rgba::bytes(230, 140, 255, 110);

// Clears the diagonals that a straight neighbour beside them already covers.
int reduce(int mask) {
    if ((mask & (N | W)) != 0) {
        mask &= ~NW;
    }
    if ((mask & (N | E)) != 0) {
        mask &= ~NE;
    }
    if ((mask & (S | W)) != 0) {
        mask &= ~SW;
    }
    if ((mask & (S | E)) != 0) {
        mask &= ~SE;
    }
    return mask;
}

// The neighbour set of each of the 47 shapes: the reduced masks in ascending order.
const std::array<int, SHAPES>& shapeMasks() {
    static const std::array<int, SHAPES> masks = [] {
        std::array<int, SHAPES> out{};
        int count = 0;
        for (int m = 0; m < 256; ++m) {
            if (reduce(m) == m) {
                out[static_cast<std::size_t>(count++)] = m;
            }
        }
        return out;
    }();
    return masks;
}

int shapeMask(int shape) {
    return shapeMasks()[static_cast<std::size_t>(shape)];
}

template <typename Draw>
void paintFrame(Sheet& sheet, int frame, int tile, Draw&& draw) {
    GlyphPen::paintFrame(sheet, frame, tile, std::forward<Draw>(draw));
}

// Runs a per-pixel alpha function over frame i: the colour is laid on with the coverage the
// function gives for the pixel centre in unit coordinates.
template <typename Alpha>
void shadeFrame(Sheet& sheet, int frame, int tile, const Rgba& colour, Alpha&& alpha) {
    const int left = (frame % DungeonSheets::COLUMNS) * tile;
    const int top = (frame / DungeonSheets::COLUMNS) * tile;
    for (int y = 0; y < tile; ++y) {
        for (int x = 0; x < tile; ++x) {
            const double a = std::clamp(alpha((x + 0.5) / tile, (y + 0.5) / tile), 0.0, 1.0);
            if (a > 0.0) {
                sheet.blend(left + x, top + y, colour, a);
            }
        }
    }
}

// An arrow pointing up (dy -1) or down (dy 1), centred on (x, y).
void arrow(cairo_t* c, double x, double y, double size, int dy) {
    const double tip = y + dy * size * 0.5;
    const double tail = y - dy * size * 0.5;
    const double head = size * 0.45;
    const double stem = size * 0.18;
    polygon(c, {x, tip, x + head, y, x + stem, y, x + stem, tail, x - stem, tail, x - stem, y,
                x - head, y});
    fillAndOutline(c, ARROW, ARROW_EDGE, 0.03);
}

// Stone and floor ------------------------------------------------------------------------

void paintFloor(cairo_t* c, const Stone& stone, int parity) {
    setColour(c, stone.floor);
    cairo_paint(c);
    SynthRandom random(stone.seed * 31 + static_cast<std::uint64_t>(parity) + 7);
    // Flagstones: two rows, their joints shifted by the parity so neighbours differ.
    const double split = 0.42 + 0.16 * (parity % 2);
    const double upper = 0.3 + 0.2 * random.next();
    const double lower = 0.4 + 0.25 * random.next();
    cairo_set_line_width(c, 0.035);
    setColour(c, stone.joint);
    cairo_move_to(c, 0, split);
    cairo_line_to(c, 1, split);
    cairo_move_to(c, upper, 0);
    cairo_line_to(c, upper, split);
    cairo_move_to(c, lower, split);
    cairo_line_to(c, lower, 1);
    cairo_stroke(c);
    for (int i = 0; i < 5; ++i) {
        fillEllipse(c, random.next(), random.next(), 0.02 + 0.02 * random.next(),
                    0.015 + 0.015 * random.next(), stone.floorSpeck);
    }
}

// The rock body of a wall shape: the cell less a strip on every floor side, less a notch at
// every floor corner. On rock sides it reaches past the cell, so that its rim never shows
// between two rock cells.
void rockPath(cairo_t* c, int mask) {
    constexpr double margin = 0.2;
    constexpr double out = 0.15;
    const double left = (mask & W) != 0 ? margin : -out;
    const double right = (mask & E) != 0 ? 1 - margin : 1 + out;
    const double top = (mask & N) != 0 ? margin : -out;
    const double bottom = (mask & S) != 0 ? 1 - margin : 1 + out;
    // A corner of the body facing floor on both sides is rounded.
    auto radius = [](bool a, bool b) { return a && b ? 0.18 : 0.0; };
    const double rNW = radius((mask & N) != 0, (mask & W) != 0);
    const double rNE = radius((mask & N) != 0, (mask & E) != 0);
    const double rSE = radius((mask & S) != 0, (mask & E) != 0);
    const double rSW = radius((mask & S) != 0, (mask & W) != 0);
    cairo_new_sub_path(c);
    cairo_arc(c, right - rNE, top + rNE, rNE, -PI / 2, 0);
    cairo_arc(c, right - rSE, bottom - rSE, rSE, 0, PI / 2);
    cairo_arc(c, left + rSW, bottom - rSW, rSW, PI / 2, PI);
    cairo_arc(c, left + rNW, top + rNW, rNW, PI, 3 * PI / 2);
    cairo_close_path(c);
}

// The floor corners of a shape: its diagonal neighbours, as (x, y) of the corner.
std::vector<std::array<double, 2>> floorCorners(int mask) {
    std::vector<std::array<double, 2>> out;
    if ((mask & NW) != 0) {
        out.push_back({0, 0});
    }
    if ((mask & NE) != 0) {
        out.push_back({1, 0});
    }
    if ((mask & SW) != 0) {
        out.push_back({0, 1});
    }
    if ((mask & SE) != 0) {
        out.push_back({1, 1});
    }
    return out;
}

constexpr double NOTCH = 0.3;

void paintRockBody(cairo_t* c, const Stone& stone, int mask, std::uint64_t seed) {
    cairo_save(c);
    rockPath(c, mask);
    cairo_clip(c);
    for (const auto& corner : floorCorners(mask)) {
        // Everything but the notch: the cell with the notch cut out by the even-odd rule.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(c, -1, -1, 3, 3);
        cairo_new_sub_path(c);
        cairo_arc(c, corner[0], corner[1], NOTCH, 0, 2 * PI);
        cairo_clip(c);
    }
    setColour(c, stone.rock);
    cairo_paint(c);
    SynthRandom random(seed);
    for (int i = 0; i < 7; ++i) {
        const Rgba& tone = i % 2 == 0 ? stone.rockDark : stone.rockLight;
        fillEllipse(c, random.next(), random.next(), 0.06 + 0.1 * random.next(),
                    0.04 + 0.07 * random.next(), tone);
    }
    // A crack or two.
    cairo_set_line_width(c, 0.025);
    setColour(c, stone.rockDark.scaled(0.7));
    for (int i = 0; i < 2; ++i) {
        double x = random.next();
        double y = random.next();
        cairo_move_to(c, x, y);
        for (int k = 0; k < 3; ++k) {
            x += random.range(-0.15, 0.15);
            y += random.range(-0.15, 0.15);
            cairo_line_to(c, x, y);
        }
    }
    cairo_stroke(c);
    cairo_restore(c);
}

void paintRockRim(cairo_t* c, const Stone& stone, int mask) {
    cairo_set_line_width(c, 0.05);
    setColour(c, stone.rim);
    cairo_save(c);
    for (const auto& corner : floorCorners(mask)) {
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(c, -1, -1, 3, 3);
        cairo_new_sub_path(c);
        cairo_arc(c, corner[0], corner[1], NOTCH, 0, 2 * PI);
        cairo_clip(c);
    }
    rockPath(c, mask);
    cairo_stroke(c);
    cairo_restore(c);
    cairo_save(c);
    rockPath(c, mask);
    cairo_clip(c);
    for (const auto& corner : floorCorners(mask)) {
        cairo_new_sub_path(c);
        cairo_arc(c, corner[0], corner[1], NOTCH, 0, 2 * PI);
    }
    cairo_stroke(c);
    cairo_restore(c);
}

void paintWallShape(cairo_t* c, const Stone& stone, int shape, int parity) {
    const int mask = shapeMask(shape);
    paintFloor(c, stone, parity);
    paintRockBody(c, stone, mask,
                  stone.seed * 977 + static_cast<std::uint64_t>(shape * 4 + parity));
    paintRockRim(c, stone, mask);
}

// The unknown mark: a dark cell with a pale question mark.
void paintUnknown(cairo_t* c, const Stone& stone) {
    setColour(c, stone.rockDark.scaled(0.6));
    cairo_paint(c);
    cairo_set_line_width(c, 0.11);
    setColour(c, stone.rim);
    cairo_arc(c, 0.5, 0.36, 0.17, PI, 2.2 * PI);
    cairo_curve_to(c, 0.62, 0.5, 0.5, 0.5, 0.5, 0.62);
    cairo_stroke(c);
    fillEllipse(c, 0.5, 0.8, 0.07, 0.07, stone.rim);
}

// Map features -------------------------------------------------------------------------------

void paintLadder(cairo_t* c, int dy) {
    if (dy > 0) {
        // A shaft going down: a dark hole with the ladder's top in it.
        fillEllipse(c, 0.5, 0.55, 0.4, 0.36, BLACK);
        cairo_set_line_width(c, 0.04);
        setColour(c, WOOD_DARK);
        cairo_arc(c, 0.5, 0.55, 0.4, 0, 2 * PI);
        cairo_stroke(c);
    }
    const double top = dy < 0 ? 0.12 : 0.3;
    const double bottom = dy < 0 ? 0.92 : 0.85;
    strokeLine(c, 0.3, top, 0.3, bottom, 0.07, WOOD);
    strokeLine(c, 0.7, top, 0.7, bottom, 0.07, WOOD);
    for (double y = top + 0.1; y < bottom; y += 0.16) {
        strokeLine(c, 0.3, y, 0.7, y, 0.05, WOOD.scaled(1.15));
    }
    arrow(c, 0.5, dy < 0 ? 0.3 : 0.7, 0.34, dy);
}

void paintStairs(cairo_t* c, int dy) {
    // Five steps, lit toward the way they lead.
    for (int i = 0; i < 5; ++i) {
        const double y = 0.1 + i * 0.16;
        const double light = dy < 0 ? 1.4 - i * 0.15 : 0.8 + i * 0.15;
        cairo_rectangle(c, 0.12, y, 0.76, 0.16);
        fillAndOutline(c, Rgba::bytes(120, 112, 100).scaled(light), Rgba::bytes(40, 36, 30), 0.025);
    }
    arrow(c, 0.5, 0.5, 0.4, dy);
}

void paintBlood(cairo_t* c, int look) {
    SynthRandom random(0xb100d + static_cast<std::uint64_t>(look) * 13);
    switch (look) {
    case 0: // one splash with droplets around it
        fillEllipse(c, 0.5, 0.52, 0.24, 0.2, BLOOD_RED);
        for (int i = 0; i < 7; ++i) {
            const double a = 2 * PI * i / 7 + random.next();
            const double r = random.range(0.26, 0.4);
            fillEllipse(c, 0.5 + r * std::cos(a), 0.52 + r * std::sin(a), 0.04, 0.04, BLOOD_RED);
        }
        fillEllipse(c, 0.44, 0.46, 0.08, 0.05, BLOOD_LIGHT);
        break;
    case 1: // two pools
        fillEllipse(c, 0.33, 0.36, 0.18, 0.14, BLOOD_RED);
        fillEllipse(c, 0.66, 0.68, 0.2, 0.15, BLOOD_RED);
        fillEllipse(c, 0.62, 0.64, 0.07, 0.04, BLOOD_LIGHT);
        break;
    case 2: // a smear dragged across the floor
        cairo_set_line_width(c, 0.16);
        setColour(c, BLOOD_RED);
        cairo_move_to(c, 0.15, 0.75);
        cairo_curve_to(c, 0.35, 0.4, 0.6, 0.65, 0.85, 0.25);
        cairo_stroke(c);
        fillEllipse(c, 0.85, 0.25, 0.1, 0.1, BLOOD_RED);
        break;
    default: // a ring of drops
        for (int i = 0; i < 9; ++i) {
            const double a = 2 * PI * i / 9;
            fillEllipse(c, 0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a),
                        random.range(0.04, 0.08), random.range(0.04, 0.08), BLOOD_RED);
        }
        fillEllipse(c, 0.5, 0.5, 0.06, 0.06, BLOOD_LIGHT);
        break;
    }
}

void paintDarkPit(cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, 0.5, 0.52);
    cairo_scale(c, 0.42, 0.36);
    cairo_arc(c, 0, 0, 1, 0, 2 * PI);
    cairo_restore(c);
    cairo_pattern_t* depth = cairo_pattern_create_radial(0.5, 0.55, 0.05, 0.5, 0.52, 0.42);
    cairo_pattern_add_color_stop_rgb(depth, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgb(depth, 0.7, 0.04, 0.03, 0.05);
    cairo_pattern_add_color_stop_rgb(depth, 1, 0.25, 0.18, 0.12);
    cairo_set_source(c, depth);
    cairo_fill_preserve(c);
    cairo_pattern_destroy(depth);
    cairo_set_line_width(c, 0.05);
    setColour(c, Rgba::bytes(70, 52, 36));
    cairo_stroke(c);
    // Two faint eyes down in the dark.
    fillEllipse(c, 0.44, 0.56, 0.025, 0.015, Rgba::bytes(200, 210, 60, 200));
    fillEllipse(c, 0.56, 0.56, 0.025, 0.015, Rgba::bytes(200, 210, 60, 200));
}

// Turns the frame so that "north" in the drawing points to the given direction (0 north,
// 1 south, 2 east, 3 west).
void faceDirection(cairo_t* c, int direction) {
    static constexpr double ANGLES[] = {0, PI, PI / 2, -PI / 2};
    cairo_translate(c, 0.5, 0.5);
    cairo_rotate(c, ANGLES[direction]);
    cairo_translate(c, -0.5, -0.5);
}

void paintTorch(cairo_t* c, int direction, bool lit) {
    faceDirection(c, direction);
    // A round-topped plate on the wall face, an arm out to an iron cup, and the torch standing
    // in the cup with its pitch-wrapped head: a cup and a flame, never a hammer's cross-head.
    cairo_new_sub_path(c);
    cairo_arc(c, 0.5, 0.7, 0.1, PI, 2 * PI);
    cairo_line_to(c, 0.6, 0.9);
    cairo_line_to(c, 0.4, 0.9);
    cairo_close_path(c);
    fillAndOutline(c, IRON, BLACK, 0.03);
    strokeLine(c, 0.5, 0.72, 0.5, 0.6, 0.05, IRON_LIGHT);
    strokeLine(c, 0.5, 0.6, 0.5, 0.3, 0.09, WOOD);
    polygon(c, {0.37, 0.5, 0.63, 0.5, 0.56, 0.62, 0.44, 0.62});
    fillAndOutline(c, IRON_LIGHT, BLACK, 0.03);
    fillEllipse(c, 0.5, 0.3, 0.085, 0.075, SOOT);
    if (lit) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(0.5, 0.2, 0.0, 0.5, 0.2, 0.5);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.8, 0.3, 0.65);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.6, 0.1, 0);
        cairo_set_source(c, glow);
        cairo_paint(c);
        cairo_pattern_destroy(glow);
        // Three tongues of flame over the head.
        cairo_move_to(c, 0.36, 0.3);
        cairo_curve_to(c, 0.28, 0.18, 0.32, 0.1, 0.36, 0.06);
        cairo_curve_to(c, 0.38, 0.14, 0.42, 0.16, 0.44, 0.16);
        cairo_curve_to(c, 0.44, 0.08, 0.48, 0.02, 0.5, 0.0);
        cairo_curve_to(c, 0.52, 0.02, 0.56, 0.08, 0.56, 0.16);
        cairo_curve_to(c, 0.58, 0.16, 0.62, 0.14, 0.64, 0.06);
        cairo_curve_to(c, 0.68, 0.1, 0.72, 0.18, 0.64, 0.3);
        cairo_close_path(c);
        setColour(c, FLAME);
        cairo_fill(c);
        fillEllipse(c, 0.5, 0.22, 0.07, 0.08, FLAME_CORE);
    } else {
        // A thread of smoke from the burnt-out head.
        cairo_move_to(c, 0.5, 0.24);
        cairo_curve_to(c, 0.42, 0.18, 0.58, 0.12, 0.5, 0.04);
        cairo_set_line_width(c, 0.03);
        setColour(c, Rgba::bytes(150, 150, 150, 160));
        cairo_stroke(c);
    }
}

void paintPillar(cairo_t* c, int facing) {
    faceDirection(c, facing);
    // A round column standing out of the wall toward the floor.
    fillEllipse(c, 0.5, 0.42, 0.36, 0.36, Rgba::bytes(0, 0, 0, 90));
    cairo_arc(c, 0.5, 0.38, 0.32, 0, 2 * PI);
    cairo_pattern_t* shade = cairo_pattern_create_radial(0.4, 0.3, 0.02, 0.5, 0.38, 0.34);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.82, 0.8, 0.74);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.42, 0.4, 0.37);
    cairo_set_source(c, shade);
    cairo_fill_preserve(c);
    cairo_pattern_destroy(shade);
    cairo_set_line_width(c, 0.03);
    setColour(c, Rgba::bytes(40, 38, 34));
    cairo_stroke(c);
    cairo_arc(c, 0.5, 0.38, 0.2, 0, 2 * PI);
    cairo_set_line_width(c, 0.02);
    setColour(c, Rgba::bytes(90, 86, 80));
    cairo_stroke(c);
}

void paintMarkerFrame(cairo_t* c) {
    cairo_rectangle(c, 0.06, 0.06, 0.88, 0.88);
    setColour(c, MARKER_FILL);
    cairo_fill_preserve(c);
    const double dash[] = {0.12, 0.06};
    cairo_set_dash(c, dash, 2, 0);
    cairo_set_line_width(c, 0.05);
    setColour(c, MARKER_FRAME);
    cairo_stroke(c);
    cairo_set_dash(c, nullptr, 0, 0);
}

void paintMarker(cairo_t* c, int kind) {
    paintMarkerFrame(c);
    const Rgba edge = Rgba::bytes(20, 10, 20);
    switch (kind) {
    case 0: // the player's start: a star
        star(c, 0.5, 0.52, 0.32, 0.13);
        fillAndOutline(c, Rgba::bytes(120, 230, 90), edge, 0.03);
        break;
    case 1: // a creature: a horned head
        polygon(c, {0.28, 0.36, 0.22, 0.14, 0.4, 0.3});
        polygon(c, {0.72, 0.36, 0.78, 0.14, 0.6, 0.3});
        fillAndOutline(c, Rgba::bytes(220, 200, 160), edge, 0.02);
        cairo_arc(c, 0.5, 0.55, 0.25, 0, 2 * PI);
        fillAndOutline(c, Rgba::bytes(200, 60, 50), edge, 0.03);
        fillEllipse(c, 0.41, 0.5, 0.05, 0.05, Rgba::bytes(255, 240, 80));
        fillEllipse(c, 0.59, 0.5, 0.05, 0.05, Rgba::bytes(255, 240, 80));
        break;
    case 2: // a door: an arched plank door with its ring
        cairo_move_to(c, 0.28, 0.84);
        cairo_line_to(c, 0.28, 0.4);
        cairo_arc(c, 0.5, 0.4, 0.22, PI, 2 * PI);
        cairo_line_to(c, 0.72, 0.84);
        cairo_close_path(c);
        fillAndOutline(c, WOOD, edge, 0.03);
        strokeLine(c, 0.43, 0.22, 0.43, 0.84, 0.02, WOOD_DARK);
        strokeLine(c, 0.57, 0.22, 0.57, 0.84, 0.02, WOOD_DARK);
        fillEllipse(c, 0.64, 0.58, 0.04, 0.04, IRON_LIGHT);
        break;
    case 3: // a storage: a chest with its lock
        cairo_rectangle(c, 0.2, 0.38, 0.6, 0.42);
        fillAndOutline(c, WOOD, edge, 0.03);
        cairo_rectangle(c, 0.2, 0.3, 0.6, 0.14);
        fillAndOutline(c, WOOD_DARK, edge, 0.03);
        cairo_rectangle(c, 0.45, 0.42, 0.1, 0.12);
        fillAndOutline(c, Rgba::bytes(230, 190, 60), edge, 0.02);
        break;
    case 4: // a trainer: an archery target
        for (int i = 0; i < 3; ++i) {
            cairo_arc(c, 0.5, 0.5, 0.32 - i * 0.1, 0, 2 * PI);
            fillAndOutline(c, i % 2 == 0 ? Rgba::bytes(240, 240, 230) : Rgba::bytes(220, 40, 40),
                           edge, 0.02);
        }
        break;
    case 5: // a trap: the jaws of a snare
        polygon(c, {0.16, 0.5,  0.26, 0.3,  0.34, 0.46, 0.42, 0.3,  0.5,  0.46, 0.58,
                    0.3,  0.66, 0.46, 0.74, 0.3,  0.84, 0.5,  0.74, 0.7,  0.66, 0.54,
                    0.58, 0.7,  0.5,  0.54, 0.42, 0.7,  0.34, 0.54, 0.26, 0.7});
        fillAndOutline(c, IRON_LIGHT, edge, 0.03);
        break;
    case 6: // a way up
        arrow(c, 0.5, 0.5, 0.6, -1);
        break;
    default: // a way down
        arrow(c, 0.5, 0.5, 0.6, 1);
        break;
    }
}

// A part of the ring: the whole symbol is drawn around the centre of a 3 x 3 block, and each
// part shows its own cell of that block.
void paintSymbolPart(cairo_t* c, int part) {
    static constexpr int CELLS[][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1},
                                       {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    cairo_translate(c, -CELLS[part][0], -CELLS[part][1]);
    cairo_arc(c, 1.5, 1.5, 1.2, 0, 2 * PI);
    cairo_set_line_width(c, 0.22);
    setColour(c, RUNE_GLOW);
    cairo_stroke(c);
    cairo_arc(c, 1.5, 1.5, 1.2, 0, 2 * PI);
    cairo_set_line_width(c, 0.07);
    setColour(c, RUNE);
    cairo_stroke(c);
    cairo_arc(c, 1.5, 1.5, 0.88, 0, 2 * PI);
    cairo_set_line_width(c, 0.035);
    cairo_stroke(c);
    // Eight runes, one standing in each part, each of its own shape.
    for (int i = 0; i < 8; ++i) {
        const double a = -3 * PI / 4 + i * PI / 4;
        const double x = 1.5 + 1.04 * std::cos(a);
        const double y = 1.5 + 1.04 * std::sin(a);
        cairo_save(c);
        cairo_translate(c, x, y);
        cairo_rotate(c, a + PI / 2);
        cairo_set_line_width(c, 0.045);
        setColour(c, RUNE.scaled(1.2));
        cairo_move_to(c, 0, -0.1);
        cairo_line_to(c, 0, 0.1);
        cairo_move_to(c, 0, -0.02 - 0.012 * i);
        cairo_line_to(c, (i % 2 == 0 ? 0.08 : -0.08), 0.06 - 0.01 * i);
        if (i % 3 == 0) {
            cairo_move_to(c, -0.07, -0.08);
            cairo_line_to(c, 0.07, -0.08);
        }
        cairo_stroke(c);
        cairo_restore(c);
    }
    // Spokes from the ring toward the pit in the middle.
    for (int i = 0; i < 4; ++i) {
        const double a = i * PI / 2;
        strokeLine(c, 1.5 + 0.88 * std::cos(a), 1.5 + 0.88 * std::sin(a), 1.5 + 0.6 * std::cos(a),
                   1.5 + 0.6 * std::sin(a), 0.04, RUNE);
    }
}

// Sheets ---------------------------------------------------------------------------------

void paintWallBlocks(Sheet& sheet, int tile, const Stone& stone) {
    for (int parity = 0; parity < 4; ++parity) {
        const int base = parity * DungeonSheets::BLOCK;
        paintFrame(sheet, base, tile, [&](cairo_t* c) { paintUnknown(c, stone); });
        for (int shape = 1; shape < SHAPES; ++shape) {
            paintFrame(sheet, base + shape, tile,
                       [&](cairo_t* c) { paintWallShape(c, stone, shape, parity); });
        }
        paintFrame(sheet, base + DungeonSheets::FLOOR, tile,
                   [&](cairo_t* c) { paintFloor(c, stone, parity); });
    }
}

void paintFeatures(Sheet& sheet, int tile) {
    paintFrame(sheet, LADDER_UP, tile, [](cairo_t* c) { paintLadder(c, -1); });
    paintFrame(sheet, LADDER_DOWN, tile, [](cairo_t* c) { paintLadder(c, 1); });
    paintFrame(sheet, STAIRS_UP, tile, [](cairo_t* c) { paintStairs(c, -1); });
    paintFrame(sheet, STAIRS_DOWN, tile, [](cairo_t* c) { paintStairs(c, 1); });
    for (int look = 0; look < 4; ++look) {
        paintFrame(sheet, BLOOD + look * DungeonSheets::BLOCK, tile,
                   [&](cairo_t* c) { paintBlood(c, look); });
    }
    paintFrame(sheet, DARK_PIT, tile, paintDarkPit);
    for (int direction = 0; direction < 4; ++direction) {
        paintFrame(sheet, UNLIT_TORCH + 2 * direction, tile,
                   [&](cairo_t* c) { paintTorch(c, direction, false); });
        paintFrame(sheet, LIT_TORCH + 2 * direction, tile,
                   [&](cairo_t* c) { paintTorch(c, direction, true); });
        paintFrame(sheet, PILLAR + 2 * direction, tile,
                   [&](cairo_t* c) { paintPillar(c, direction); });
    }
    for (int i = 0; i < MARKERS; ++i) {
        paintFrame(sheet, MARKER + i, tile, [&](cairo_t* c) { paintMarker(c, i); });
        paintFrame(sheet, SYMBOL + i, tile, [&](cairo_t* c) { paintSymbolPart(c, i); });
    }
    FeatureGlyphs::paint(sheet, tile);
}

Sheet wallSheet(int tile, const Stone& stone) {
    Sheet sheet(DungeonSheets::COLUMNS * tile, WALL_ROWS * tile);
    paintWallBlocks(sheet, tile, stone);
    paintFeatures(sheet, tile);
    return sheet;
}

// The overlay region's floor reaching in from the sides and corners of the shape, with a
// ragged edge; the rest of the cell stays clear so the floor beneath shows.
void paintOverlayEdge(cairo_t* c, int shape) {
    const int mask = shapeMask(shape);
    SynthRandom random(0xed9e + static_cast<std::uint64_t>(shape));
    constexpr double depth = 0.3;
    auto wavy = [&](double x0, double y0, double x1, double y1, double nx, double ny) {
        // A strip from the side (x0, y0)-(x1, y1) inward along the normal (nx, ny).
        cairo_move_to(c, x0, y0);
        for (int i = 0; i <= 6; ++i) {
            const double t = i / 6.0;
            const double d = depth + random.range(-0.06, 0.06);
            cairo_line_to(c, x0 + (x1 - x0) * t + nx * d, y0 + (y1 - y0) * t + ny * d);
        }
        cairo_line_to(c, x1, y1);
        cairo_close_path(c);
    };
    if ((mask & N) != 0) {
        wavy(-0.01, 0, 1.01, 0, 0, 1);
    }
    if ((mask & S) != 0) {
        wavy(-0.01, 1, 1.01, 1, 0, -1);
    }
    if ((mask & W) != 0) {
        wavy(0, -0.01, 0, 1.01, 1, 0);
    }
    if ((mask & E) != 0) {
        wavy(1, -0.01, 1, 1.01, -1, 0);
    }
    for (const auto& corner : floorCorners(mask)) {
        cairo_new_sub_path(c);
        cairo_arc(c, corner[0], corner[1], depth, 0, 2 * PI);
    }
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
    setColour(c, SANDSTONE.floor);
    cairo_fill_preserve(c);
    cairo_set_line_width(c, 0.035);
    setColour(c, SANDSTONE.joint.scaled(0.8));
    cairo_stroke(c);
}

// A straight wall beside the overlay region: the wall of the level's stone, changing into
// the region's stone toward the side where the region lies.
struct Transition {
    int wallShape;  // 21 floor south, 5 west, 2 north, 8 east
    int regionSide; // the neighbour that carries the overlay bit
};

// In the order of the pieces 48, 52, ... 76.
constexpr Transition TRANSITIONS[] = {{21, E}, {21, W}, {5, S}, {5, N},
                                      {2, E},  {2, W},  {8, S}, {8, N}};

void paintTransition(cairo_t* c, const Transition& piece, int parity) {
    paintWallShape(c, GRANITE, piece.wallShape, parity);
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    switch (piece.regionSide) {
    case W:
        x1 = 1;
        break;
    case E:
        x0 = 1;
        break;
    case N:
        y1 = 1;
        break;
    default:
        y0 = 1;
        break;
    }
    cairo_pattern_t* fade = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 0.8, 0, 0, 0, 0);
    cairo_push_group(c);
    paintWallShape(c, SANDSTONE, piece.wallShape, parity);
    cairo_pop_group_to_source(c);
    cairo_mask(c, fade);
    cairo_pattern_destroy(fade);
}

// How far a point of the cell lies from the neighbours of the mask: 0 on an explored side,
// growing inward; the wave moves the edge a little by parity.
double fogCoverage(int mask, int parity, double u, double v) {
    const double wave = 0.03 * std::sin(2 * PI * (u + v) * 2 + parity * 1.7);
    double coverage = 1.0;
    auto side = [&](int bit, double distance) {
        if ((mask & bit) != 0) {
            coverage = std::min(coverage, (distance + wave) / 0.5);
        }
    };
    side(N, v);
    side(S, 1 - v);
    side(W, u);
    side(E, 1 - u);
    for (const auto& corner : floorCorners(mask)) {
        const double d = std::hypot(u - corner[0], v - corner[1]);
        coverage = std::min(coverage, (d + wave) / 0.45);
    }
    return coverage;
}

} // namespace

Sheet DungeonSheets::tileset(int tileSize) {
    return wallSheet(tileSize, GRANITE);
}

Sheet DungeonSheets::overlayTileset(int tileSize) {
    return wallSheet(tileSize, SANDSTONE);
}

Sheet DungeonSheets::floorset(int tileSize) {
    Sheet sheet(COLUMNS * tileSize, FLOOR_ROWS * tileSize);
    for (int shape = 1; shape < SHAPES; ++shape) {
        paintFrame(sheet, shape, tileSize, [&](cairo_t* c) { paintOverlayEdge(c, shape); });
    }
    for (int i = 0; i < 8; ++i) {
        for (int parity = 0; parity < 4; ++parity) {
            paintFrame(sheet, TRANSITION + 4 * i + parity, tileSize,
                       [&](cairo_t* c) { paintTransition(c, TRANSITIONS[i], parity); });
        }
    }
    return sheet;
}

Sheet DungeonSheets::fogset(int tileSize) {
    Sheet sheet(COLUMNS * tileSize, 4 * BLOCK / COLUMNS * tileSize);
    for (int parity = 0; parity < 4; ++parity) {
        for (int shape = 1; shape < SHAPES; ++shape) {
            const int mask = shapeMask(shape);
            shadeFrame(sheet, parity * BLOCK + shape, tileSize, BLACK,
                       [&](double u, double v) { return fogCoverage(mask, parity, u, v); });
        }
    }
    return sheet;
}

Sheet DungeonSheets::lightset(int tileSize) {
    Sheet sheet(LIGHT_FRAMES * tileSize, tileSize);
    constexpr double dark = 0.62;
    shadeFrame(sheet, 1, tileSize, BLACK, [](double, double) { return dark; });
    // The soft corners: dark along two straight sides, fading out toward the lit corner.
    struct Corner {
        bool north;
        bool west;
    };
    constexpr Corner CORNERS[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (int i = 0; i < 4; ++i) {
        const Corner corner = CORNERS[i];
        shadeFrame(sheet, 2 + i, tileSize, BLACK, [corner](double u, double v) {
            const double across = corner.west ? u : 1 - u;
            const double down = corner.north ? v : 1 - v;
            const double fade = std::max(1 - across / 0.5, 1 - down / 0.5);
            return dark * std::clamp(fade, 0.0, 1.0);
        });
    }
    return sheet;
}

std::optional<Sheet> DungeonSheets::byName(const std::string& name, int tileSize) {
    if (name == "interface/defaultTileset.png") {
        return tileset(tileSize);
    }
    if (name == "interface/dungeonTileset.png") {
        return overlayTileset(tileSize);
    }
    if (name == "interface/dungeonFloorset.png") {
        return floorset(tileSize);
    }
    if (name == "interface/defaultFogset.png") {
        return fogset(tileSize);
    }
    if (name == "interface/defaultLightset.png") {
        return lightset(tileSize);
    }
    return std::nullopt;
}

} // namespace quarn
