/*
 * Paints the pictures of the inventory panel, the loot tip and the town's info line with cairo, at
 * pixel sizes set by the tile size: 48 picks the large set, every other value the small one.
 * byName turns a file name into a call of one drawing method, which makes its sheet, paints
 * through the sheet's context and returns it. The equipment panel takes its places from slotBox,
 * switchBox and indicatorBox, so picture and boxes move together. The helpers share the context's
 * state: the caller sets colour and line style, and a plain fill or stroke uses up the path.
 */
#include "WindowSheets.h"

#include "GlyphPen.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quarn {

namespace {

constexpr double PI = std::numbers::pi;

const Rgba SOCKET = Rgba::bytes(18, 16, 14, 170);
const Rgba SOCKET_RIM = Rgba::bytes(120, 112, 96, 230);
const Rgba GLYPH = Rgba::bytes(150, 142, 124, 110);
const Rgba SWITCH = Rgba::bytes(200, 180, 110, 200);
const Rgba GOLD = Rgba::bytes(233, 209, 83);
const Rgba GOLD_DARK = Rgba::bytes(120, 90, 20);
const Rgba STEEL = Rgba::bytes(214, 220, 228);
const Rgba STEEL_DARK = Rgba::bytes(48, 52, 60);
const Rgba HINT = Rgba::bytes(220, 220, 210);
const Rgba HINT_LIT = Rgba::bytes(240, 190, 60);

// Indexed by slot number, in pixels of the 232 x 198 panel. Entries 0 and 2 are equal, as are 1
// and 3, because those slots share a place; HIGH has to keep the same order.
constexpr std::array<WindowSheets::Box, 9> NORMAL{{{12, 50, 65, 98},
                                                   {154, 50, 65, 98},
                                                   {12, 50, 65, 98},
                                                   {154, 50, 65, 98},
                                                   {83, 12, 65, 65},
                                                   {83, 83, 65, 103},
                                                   {154, 12, 32, 32},
                                                   {45, 154, 32, 32},
                                                   {154, 154, 32, 32}}};
constexpr std::array<WindowSheets::Box, 9> HIGH{{{18, 74, 97, 146},
                                                 {228, 74, 97, 146},
                                                 {18, 74, 97, 146},
                                                 {228, 74, 97, 146},
                                                 {123, 18, 97, 97},
                                                 {123, 123, 97, 153},
                                                 {228, 18, 48, 48},
                                                 {67, 228, 48, 48},
                                                 {228, 228, 48, 48}}};

// Makes the path only; the caller fills or strokes it. As y points down, angles grow clockwise,
// and cairo joins each corner arc to the next with a straight edge. The new sub-path avoids a line
// from an earlier point.
void roundedRect(cairo_t* c, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(c);
    cairo_arc(c, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(c, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(c, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(c, x + r, y + r, r, PI, 1.5 * PI);
    cairo_close_path(c);
}

// The kind glyphs, drawn in a unit square centred in the socket as faint dashed outlines: an
// empty socket shows what belongs there, and a worn item drawn over it in its own colours never
// blends with a filled silhouette of its own shape.
void mark(cairo_t* c) {
    // These lengths are in the unit square and grow with the glyph: a 65 pixel wide socket gives a
    // side of 45.5 and a line of about 1.6 pixels. The restore keeps dashes and width from later
    // strokes.
    static const double DASHES[] = {0.05, 0.035};
    cairo_save(c);
    cairo_set_dash(c, DASHES, 2, 0);
    cairo_set_line_width(c, 0.035);
    cairo_stroke(c);
    cairo_restore(c);
}

void swordGlyph(cairo_t* c) {
    GlyphPen::polygon(c, {0.47, 0.05, 0.53, 0.05, 0.55, 0.62, 0.45, 0.62});
    mark(c);
    cairo_rectangle(c, 0.3, 0.62, 0.4, 0.06);
    mark(c);
    cairo_rectangle(c, 0.46, 0.68, 0.08, 0.2);
    mark(c);
    cairo_new_sub_path(c);
    cairo_arc(c, 0.5, 0.92, 0.055, 0, 2 * PI);
    mark(c);
}

void shieldGlyph(cairo_t* c) {
    cairo_move_to(c, 0.2, 0.15);
    cairo_line_to(c, 0.8, 0.15);
    cairo_curve_to(c, 0.82, 0.55, 0.7, 0.78, 0.5, 0.92);
    cairo_curve_to(c, 0.3, 0.78, 0.18, 0.55, 0.2, 0.15);
    cairo_close_path(c);
    mark(c);
}

void helmetGlyph(cairo_t* c) {
    cairo_arc(c, 0.5, 0.55, 0.34, PI, 2 * PI);
    cairo_line_to(c, 0.84, 0.8);
    cairo_line_to(c, 0.62, 0.8);
    cairo_line_to(c, 0.62, 0.6);
    cairo_line_to(c, 0.38, 0.6);
    cairo_line_to(c, 0.38, 0.8);
    cairo_line_to(c, 0.16, 0.8);
    cairo_close_path(c);
    mark(c);
}

void armourGlyph(cairo_t* c) {
    GlyphPen::polygon(c, {0.3,  0.1,  0.42, 0.16, 0.58, 0.16, 0.7,  0.1,  0.9, 0.3,
                          0.78, 0.42, 0.74, 0.9,  0.26, 0.9,  0.22, 0.42, 0.1, 0.3});
    mark(c);
}

void amuletGlyph(cairo_t* c) {
    cairo_move_to(c, 0.22, 0.12);
    cairo_curve_to(c, 0.25, 0.45, 0.4, 0.55, 0.5, 0.58);
    cairo_curve_to(c, 0.6, 0.55, 0.75, 0.45, 0.78, 0.12);
    mark(c);
    GlyphPen::polygon(c, {0.5, 0.52, 0.68, 0.72, 0.5, 0.92, 0.32, 0.72});
    mark(c);
}

// A ring with one or two stones, so that the two ring sockets differ.
void ringGlyph(cairo_t* c, int stones) {
    cairo_arc(c, 0.5, 0.6, 0.26, 0, 2 * PI);
    mark(c);
    for (int i = 0; i < stones; ++i) {
        const double x = stones == 1 ? 0.5 : 0.4 + 0.2 * i;
        cairo_new_sub_path(c);
        cairo_arc(c, x, 0.27, 0.09, 0, 2 * PI);
        mark(c);
    }
}

// Needs the unit square and colour set up by drawSocket. The default serves slot 8; 2 and 3 would
// land there too, but equipmentSlots leaves them out.
void glyphFor(cairo_t* c, int slot) {
    switch (slot) {
    case 0:
        swordGlyph(c);
        break;
    case 1:
        shieldGlyph(c);
        break;
    case 4:
        helmetGlyph(c);
        break;
    case 5:
        armourGlyph(c);
        break;
    case 6:
        amuletGlyph(c);
        break;
    case 7:
        ringGlyph(c, 1);
        break;
    default:
        ringGlyph(c, 2);
        break;
    }
}

void drawSocket(cairo_t* c, const WindowSheets::Box& b, int slot, int tile) {
    const double r = tile / 8.0;
    // Half a pixel of inset puts the 1 pixel rim on pixel centres, so it stays sharp and its outer
    // edge meets the box.
    roundedRect(c, b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, r);
    Sheet::setSource(c, SOCKET);
    cairo_fill_preserve(c);
    Sheet::setSource(c, SOCKET_RIM);
    cairo_set_line_width(c, 1.0);
    cairo_stroke(c);
    // The glyph fills the socket's width, centred, square.
    const double side = std::min(b.w, b.h) * 0.7;
    // Maps the unit square to the middle of the socket: in a 65 x 98 box it starts 9.75 from the
    // left and 26.25 from the top. Without the restore the next socket would be placed in these
    // units.
    cairo_save(c);
    cairo_translate(c, b.x + (b.w - side) / 2, b.y + (b.h - side) / 2);
    cairo_scale(c, side, side);
    Sheet::setSource(c, GLYPH);
    glyphFor(c, slot);
    cairo_restore(c);
}

// Two arrows chasing each other round: the weapon-set switch.
void drawSwitch(cairo_t* c, const WindowSheets::Box& b) {
    // The clip keeps arrow heads and round line ends from spilling past the box onto the rest of
    // the panel.
    cairo_save(c);
    cairo_rectangle(c, b.x, b.y, b.w, b.h);
    cairo_clip(c);
    const double cy = b.y + b.h / 2.0;
    const double r = b.h / 2.0 - 3;
    Sheet::setSource(c, SWITCH);
    cairo_set_line_width(c, std::max(1.5, b.h / 10.0));
    for (int side = 0; side < 2; ++side) {
        const double cx = side == 0 ? b.x + r + 2 : b.x + b.w - r - 2;
        // Both arcs turn clockwise through 0.8 * PI and open towards the middle: the left one
        // climbs from 0.6 * PI to 1.4 * PI, the right one descends from -0.4 * PI to 0.4 * PI.
        const double a0 = side == 0 ? 0.6 * PI : -0.4 * PI;
        cairo_new_sub_path(c);
        cairo_arc(c, cx, cy, r, a0, a0 + 0.8 * PI);
        cairo_stroke(c);
        const double ax = cx + r * std::cos(a0 + 0.8 * PI);
        const double ay = cy + r * std::sin(a0 + 0.8 * PI);
        const double head = r / 2;
        GlyphPen::polygon(c, {ax - head, ay, ax + head, ay, ax, ay + (side == 0 ? -head : head)});
        cairo_fill(c);
    }
    // The bar between the two, where the sets change hands.
    cairo_move_to(c, b.x + 2 * r + 4, cy);
    cairo_line_to(c, b.x + b.w - 2 * r - 4, cy);
    cairo_stroke(c);
    cairo_restore(c);
}

void drawPip(cairo_t* c, double x, double y, double r) {
    cairo_arc(c, x, y, r, 0, 2 * PI);
    cairo_fill(c);
}

} // namespace

// slot must be 0 to 8, as it indexes the table directly.
WindowSheets::Box WindowSheets::slotBox(int slot, int tileSize) {
    return (tileSize == 48 ? HIGH : NORMAL)[std::size_t(slot)];
}

// The pair subtracted is 21, 51 or 16, 36, the same as in indicatorBox; the two have to change
// together.
WindowSheets::Box WindowSheets::switchBox(int tileSize) {
    // The inventory's switch area in window coordinates, less the panel origin.
    return tileSize == 48 ? Box{40 - 21, 109 - 51, 72, 15} : Box{27 - 16, 53 - 36, 50, 31};
}

WindowSheets::Box WindowSheets::indicatorBox(int tileSize) {
    return tileSize == 48 ? Box{110 - 21, 111 - 51, 28, 15} : Box{77 - 16, 77 - 36, 18, 10};
}

Sheet WindowSheets::equipmentSlots(int tileSize) {
    const bool hi = tileSize == 48;
    Sheet sheet(hi ? 344 : 232, hi ? 294 : 198);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    // Slots 2 and 3 share the places of 0 and 1.
    for (int slot : {0, 1, 4, 5, 6, 7, 8}) {
        // Drawing 2 and 3 as well would lay the translucent colours twice on one place and make
        // those sockets denser than the rest.
        drawSocket(c, slotBox(slot, tileSize), slot, tileSize);
    }
    // At 32 the area starts at x = 11 and the indicator at 61, so the arrows get 61 - 11 - 2 = 48
    // pixels of width and 20 of the 31 in height.
    const Box s = switchBox(tileSize);
    // Only the left part of the switch area is free of the hand socket and the indicator.
    drawSwitch(c, {s.x, s.y, indicatorBox(tileSize).x - s.x - 2, std::min(s.h, hi ? 15 : 20)});
    return sheet;
}

Sheet WindowSheets::weaponSlots(int tileSize) {
    const bool hi = tileSize == 48;
    const int w = hi ? 28 : 18;
    const int half = hi ? 15 : 10;
    Sheet sheet(w, hi ? 29 : 19);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    for (int set = 0; set < 2; ++set) {
        // The second half starts one row early, at 9 or 14, so its rim covers the first one's
        // lower rim; the sheet is thus 2 * 10 - 1 = 19 or 2 * 15 - 1 = 29 high.
        const double top = set * (half - 1);
        roundedRect(c, 0.5, top + 0.5, w - 1, half - 1, 2);
        Sheet::setSource(c, Rgba::bytes(30, 26, 20, 220));
        cairo_fill_preserve(c);
        Sheet::setSource(c, set == 0 ? Rgba::bytes(210, 190, 120) : Rgba::bytes(120, 170, 220));
        cairo_set_line_width(c, 1.0);
        cairo_stroke(c);
        // One pip for the first set, two for the second.
        const double r = half / 4.0;
        // The pips keep the rim colour, still set from the stroke. At 32 r is 2.5, so two pips lie
        // 3.5 either side of the middle, 2 pixels apart.
        const double cy = top + half / 2.0;
        if (set == 0) {
            drawPip(c, w / 2.0, cy, r);
        } else {
            drawPip(c, w / 2.0 - r * 1.4, cy, r);
            drawPip(c, w / 2.0 + r * 1.4, cy, r);
        }
    }
    return sheet;
}

// What a button does, as a small sign beside its mouse: take (an arrow into a box), use (a
// star) and close (a cross).
void hintSign(cairo_t* c, int button, double x, double h) {
    const double s = h * 0.7;
    const double top = (h - s) / 2;
    Sheet::setSource(c, HINT);
    cairo_set_line_width(c, std::max(1.2, h / 12));
    if (button == 0) {
        cairo_rectangle(c, x + 0.5, top + s * 0.55, s, s * 0.45);
        cairo_stroke(c);
        cairo_move_to(c, x + s / 2, top);
        cairo_line_to(c, x + s / 2, top + s * 0.7);
        cairo_stroke(c);
        GlyphPen::polygon(c, {x + s * 0.25, top + s * 0.45, x + s * 0.75, top + s * 0.45, x + s / 2,
                              top + s * 0.75});
        cairo_fill(c);
    } else if (button == 1) {
        GlyphPen::star(c, x + s / 2, top + s / 2, s / 2, s / 4.5);
        cairo_fill(c);
    } else {
        cairo_move_to(c, x + 1, top + 1);
        cairo_line_to(c, x + s - 1, top + s - 1);
        cairo_move_to(c, x + s - 1, top + 1);
        cairo_line_to(c, x + 1, top + s - 1);
        cairo_stroke(c);
    }
}

Sheet WindowSheets::mouseMenutip(int tileSize) {
    const bool hi = tileSize == 48;
    const int h = hi ? 24 : 16;
    Sheet sheet(hi ? 344 : 232, h);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    const double mw = h * 0.6;
    double x = 1;
    for (int button = 0; button < 3; ++button) {
        // A mouse with the button that does it lit: left, right, then the wheel.
        roundedRect(c, x + 0.5, 1.5, mw, h - 3, mw / 2.5);
        Sheet::setSource(c, HINT);
        cairo_set_line_width(c, 1.0);
        cairo_stroke(c);
        Sheet::setSource(c, HINT_LIT);
        if (button == 0) {
            cairo_rectangle(c, x + 1.5, 2.5, mw / 2 - 1, h * 0.35);
        } else if (button == 1) {
            cairo_rectangle(c, x + mw / 2 + 0.5, 2.5, mw / 2 - 1, h * 0.35);
        } else {
            cairo_rectangle(c, x + mw / 2 - 0.5, 2.5, 2, h * 0.35);
        }
        cairo_fill(c);
        hintSign(c, button, x + mw + 4, h);
        x += (hi ? 344.0 : 232.0) / 3;
    }
    return sheet;
}

Sheet WindowSheets::dollarSign(int tileSize) {
    const bool hi = tileSize == 48;
    const int w = hi ? 18 : 12;
    const int h = hi ? 21 : 14;
    Sheet sheet(w, h);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    const double lw = hi ? 2.6 : 1.8;
    // The S: two arcs joined, then the bar through it.
    const double r = (h - 2 * lw - 2) / 4.0;
    const double cx = w / 2.0;
    const double top = lw + 1 + r;
    // The dark pass draws the whole sign 1.2 wider, which leaves an edge of 0.6 around the gold.
    // Outlining stroke by stroke would put dark lines across the gold where the bar crosses the S.
    for (int pass = 0; pass < 2; ++pass) {
        Sheet::setSource(c, pass == 0 ? GOLD_DARK : GOLD);
        cairo_set_line_width(c, pass == 0 ? lw + 1.2 : lw);
        cairo_new_path(c);
        // Runs anticlockwise over the top and down the left to (cx, top + r), which is where the
        // second arc starts its clockwise way down the right, so the S has no gap.
        cairo_arc_negative(c, cx, top, r, -0.15 * PI, 0.5 * PI);
        cairo_stroke(c);
        cairo_new_path(c);
        cairo_arc(c, cx, top + 2 * r, r, -0.5 * PI, 0.85 * PI);
        cairo_stroke(c);
        cairo_move_to(c, cx, 1);
        cairo_line_to(c, cx, h - 1);
        cairo_stroke(c);
    }
    return sheet;
}

Sheet WindowSheets::goldCoinsIcon(int tileSize) {
    const int n = tileSize == 48 ? 28 : 19;
    Sheet sheet(n, n);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    // Three coins seen edge-on, stacked and leaning, with one lying flat on top.
    const double u = n / 19.0;
    const double lw = 1.2 * u;
    // Centre x, centre y and radius; the last coin is painted over the two before it.
    const double coins[][3] = {{6.0, 14.5, 5.0}, {12.5, 14.5, 5.0}, {9.5, 10.5, 5.2}};
    for (const auto& coin : coins) {
        const double cx = coin[0] * u;
        const double cy = coin[1] * u;
        const double r = coin[2] * u;
        // The squash applies only while the path is made. Under it, the outline stroked later
        // would be thinner at the top and bottom than at the sides.
        cairo_save(c);
        cairo_translate(c, cx, cy);
        cairo_scale(c, 1.0, 0.62);
        cairo_arc(c, 0, 0, r, 0, 2 * PI);
        cairo_restore(c);
        Sheet::setSource(c, GOLD);
        cairo_fill_preserve(c);
        Sheet::setSource(c, GOLD_DARK);
        cairo_set_line_width(c, lw);
        cairo_stroke(c);
    }
    // The top coin's face: a small raised ring.
    cairo_save(c);
    cairo_translate(c, 9.5 * u, 10.5 * u);
    cairo_scale(c, 1.0, 0.62);
    cairo_arc(c, 0, 0, 2.4 * u, 0, 2 * PI);
    cairo_restore(c);
    Sheet::setSource(c, GOLD_DARK);
    cairo_set_line_width(c, 0.9 * u);
    cairo_stroke(c);
    return sheet;
}

Sheet WindowSheets::encounterIcon(int tileSize) {
    const int n = tileSize == 48 ? 28 : 19;
    Sheet sheet(n, n);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    const double u = n / 19.0;
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    // Two blades crossed corner to corner, each with a short guard near its hilt.
    for (int blade = 0; blade < 2; ++blade) {
        const double x0 = blade == 0 ? 3.0 * u : n - 3.0 * u;
        const double x1 = blade == 0 ? n - 3.0 * u : 3.0 * u;
        const double y0 = n - 3.0 * u;
        const double y1 = 3.0 * u;
        // Both passes finish one blade before the next begins, so the second blade's dark edge
        // cuts across the first and shows which is on top.
        for (int pass = 0; pass < 2; ++pass) {
            Sheet::setSource(c, pass == 0 ? STEEL_DARK : STEEL);
            cairo_set_line_width(c, (pass == 0 ? 3.6 : 2.2) * u);
            cairo_move_to(c, x0, y0);
            cairo_line_to(c, x1, y1);
            cairo_stroke(c);
        }
        const double gx = x0 + (x1 - x0) * 0.22;
        const double gy = y0 + (y1 - y0) * 0.22;
        // A right angle to the blade, 0.14 of its length each way. At size 19 blade 0 runs from
        // (3, 16) to (16, 3); its guard is centred on (5.86, 13.14) and reaches 1.82 in x and y.
        const double dx = (y1 - y0) * 0.14;
        const double dy = -(x1 - x0) * 0.14;
        Sheet::setSource(c, GOLD);
        cairo_set_line_width(c, 1.8 * u);
        cairo_move_to(c, gx - dx, gy - dy);
        cairo_line_to(c, gx + dx, gy + dy);
        cairo_stroke(c);
    }
    return sheet;
}

// Has to match the comparisons in byName, or a listed name would yield no picture. The list is
// static, so the reference stays valid.
const std::vector<std::string>& WindowSheets::names() {
    static const std::vector<std::string> all = {
        "interface/equipmentSlots.png", "interface/weaponSlots.png",
        "interface/mouseMenutip.png",   "interface/dollarSign.png",
        "interface/goldCoinsIcon.png",  "interface/encounterIcon.png"};
    return all;
}

std::optional<Sheet> WindowSheets::byName(const std::string& name, int tileSize) {
    if (name == "interface/equipmentSlots.png") {
        return equipmentSlots(tileSize);
    }
    if (name == "interface/weaponSlots.png") {
        return weaponSlots(tileSize);
    }
    if (name == "interface/mouseMenutip.png") {
        return mouseMenutip(tileSize);
    }
    if (name == "interface/dollarSign.png") {
        return dollarSign(tileSize);
    }
    if (name == "interface/goldCoinsIcon.png") {
        return goldCoinsIcon(tileSize);
    }
    if (name == "interface/encounterIcon.png") {
        return encounterIcon(tileSize);
    }
    return std::nullopt;
}

} // namespace quarn
