/*
 * Draws the portrait sheet and two single pictures as layered vector shapes. Drawing code works in
 * a fixed unit square, and inCell maps that square onto one cell of a sheet, so the same shapes
 * serve both cell sizes. Within a cell, later shapes cover earlier ones, which makes the order of
 * calls part of the picture. byName renders a picture on request, while addEntries lists the same
 * pictures for both tile sets; names and dimensions must agree between the two.
 */
#include "PortraitSheets.h"

#include "Painter.h"
#include "Rgba.h"

#include <cairo.h>
#include <cmath>
#include <functional>

namespace quarn {

namespace {

// The faces are drawn in a 100 by 100 square and scaled to the cell.
constexpr double UNIT = 100.0;

// By hair colour 0 to 3: black, brown, fair, red (as on the hero's sheets).
const Rgba HAIRS[4] = {Rgba::bytes(34, 28, 28), Rgba::bytes(104, 62, 30),
                       Rgba::bytes(226, 192, 104), Rgba::bytes(184, 62, 30)};
const Rgba SKIN = Rgba::bytes(236, 196, 160);
const Rgba OUTLINE = Rgba::bytes(24, 14, 10, 220);
const Rgba STEEL = Rgba::bytes(150, 156, 168);
const Rgba DARK_STEEL = Rgba::bytes(92, 96, 108);
const Rgba LEATHER = Rgba::bytes(120, 80, 44);

// Paints the current path and then its outline. The first step preserves the path for the second,
// and the stroke clears it, so the next shape starts afresh. The line width is in drawing units
// and grows with the cell: about 1.5 pixels at 96 and 2.3 at 144.
void fill(cairo_t* cr, const Rgba& c) {
    Sheet::setSource(cr, c);
    cairo_fill_preserve(cr);
    Sheet::setSource(cr, OUTLINE);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// Only adds to the path. The stretched scale is undone before anything is stroked, so the outline
// keeps an even width; the path itself survives the restore. Neither radius may be 0, since cairo
// can't work with such a scale.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void polygon(cairo_t* cr, std::initializer_list<Painter::Point> points, const Rgba& c) {
    Painter::polygonPath(cr, points);
    fill(cr, c);
}

// Runs paint with the unit square laid over one cell. With cells of 96, column 2 and row 1 start
// at 192, 96, and the unit point 50, 50 lands on 240, 144. The closing restore takes back the
// clip, the scale and the line settings, so cells don't affect each other.
void inCell(cairo_t* cr, int column, int row, int cell, const std::function<void()>& paint) {
    cairo_save(cr);
    cairo_rectangle(cr, column * cell, row * cell, cell, cell);
    // Clipped while coordinates are still pixels, so wide shapes can't spill into a neighbouring
    // cell.
    cairo_clip(cr);
    cairo_translate(cr, column * cell, row * cell);
    cairo_scale(cr, cell / UNIT, cell / UNIT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    paint();
    cairo_restore(cr);
}

// Shoulders, neck and the face with its eyes and mouth; women's faces are narrower with fuller
// lips.
void face(cairo_t* cr, bool female) {
    // Painted from back to front: the neck covers the collar line, and the head, reaching down to
    // 71, covers the top of the neck.
    polygon(cr, {{14, 100}, {22, 82}, {40, 76}, {60, 76}, {78, 82}, {86, 100}},
            Rgba::bytes(90, 70, 60));
    cairo_rectangle(cr, 43, 62, 14, 16);
    fill(cr, SKIN);
    ellipse(cr, 50, 46, female ? 19 : 21, 25);
    fill(cr, SKIN);
    for (const double x : {42.0, 58.0}) {
        ellipse(cr, x, 44, 2.6, 2.2);
        Sheet::setSource(cr, Rgba::bytes(40, 30, 30));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 50, 46);
    cairo_line_to(cr, 48, 54);
    cairo_line_to(cr, 51, 55);
    Sheet::setSource(cr, OUTLINE);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_move_to(cr, 44, 61);
    // The control points lie 2 lower than the corners, and y grows downward, so the mouth curves
    // into a slight smile.
    cairo_curve_to(cr, 47, 63, 53, 63, 56, 61);
    Sheet::setSource(cr, female ? Rgba::bytes(190, 70, 80) : Rgba::bytes(140, 80, 70));
    cairo_set_line_width(cr, female ? 2.6 : 1.6);
    cairo_stroke(cr);
}

// The hair over the head: the crown every style shares, then the style's own shape.
void crown(cairo_t* cr, const Rgba& c, double lowest) {
    // The arc runs over the top of the head from 26, 44 to 74, 44. The path then goes down the
    // outside of one side strand, back up and across the brow at 34, and down the other, leaving
    // the face free. lowest sets where the strands end: 40 stops at the brow, 86 reaches the
    // shoulders.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 50, 44, 24, M_PI, 2 * M_PI);
    cairo_line_to(cr, 74, lowest);
    cairo_line_to(cr, 69, lowest);
    cairo_line_to(cr, 66, 34);
    cairo_line_to(cr, 34, 34);
    cairo_line_to(cr, 31, lowest);
    cairo_line_to(cr, 26, lowest);
    cairo_close_path(cr);
    fill(cr, c);
}

void hair(cairo_t* cr, int style, bool female, const Rgba& c) {
    const double longer = female ? 16 : 0;
    switch (style) {
    case 0: // cropped; a bob for women
        crown(cr, c, 44 + (female ? 16 : 0));
        break;
    case 1: // spikes
        crown(cr, c, 40);
        for (int i = 0; i < 6; ++i) {
            // Bases are 9 wide but only 8 apart, so the spikes overlap without gaps. Their tips
            // alternate between heights 6 and 11.
            const double x = 30 + i * 8;
            polygon(cr, {{x - 4, 24}, {x + 1, 6 + (i % 2) * 5}, {x + 5, 24}}, c);
        }
        break;
    case 2: // long and straight
        crown(cr, c, 70 + longer);
        break;
    case 3: // a tail at the back
        crown(cr, c, 46);
        polygon(cr, {{68, 28}, {82, 40}, {80, 78 + longer}, {72, 76 + longer}, {70, 44}}, c);
        break;
    case 4: // a crest from brow to nape
        polygon(cr, {{44, 30}, {44, 4}, {50, 0}, {56, 4}, {56, 30}}, c);
        if (female) {
            polygon(cr, {{56, 24}, {74, 40}, {72, 74}, {66, 44}}, c);
        }
        break;
    case 5: // curls
        for (int i = 0; i < 9; ++i) {
            // Nine steps of 22.5 degrees lead from the left side over the top, reached at i = 4,
            // to the right. The curls are wider than their spacing and close into one mass.
            const double a = M_PI + i * M_PI / 8;
            ellipse(cr, 50 + std::cos(a) * 25, 44 + std::sin(a) * 27, 7, 7);
            fill(cr, c);
        }
        if (female) {
            for (const double x : {24.0, 76.0}) {
                ellipse(cr, x, 58, 7, 9);
                fill(cr, c);
            }
        }
        break;
    case 6: // a knot on top
        crown(cr, c, 40);
        ellipse(cr, 50, 14, 10, 9);
        fill(cr, c);
        break;
    // Takes style 7 and also any number outside the cases above.
    default: // two braids in front
        crown(cr, c, 46);
        for (const double side : {-1.0, 1.0}) {
            // Four beads on each side, or six for women, whose last one sits at 94. At 8 apart and
            // 9 high they overlap like plaits.
            for (int i = 0; i < 4 + int(longer / 8); ++i) {
                ellipse(cr, 50 + side * 23, 54 + i * 8, 4.5, 4.5);
                fill(cr, c);
            }
        }
        break;
    }
}

// A hood and a cloth over the mouth and nose: only the eyes show.
void faceCover(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 50, 46, 30, M_PI, 2 * M_PI);
    cairo_line_to(cr, 82, 100);
    cairo_line_to(cr, 18, 100);
    cairo_close_path(cr);
    // This second outline in the same path becomes a hole under the even-odd rule below, so the
    // eyes of a face beneath can show through.
    ellipse(cr, 50, 48, 20, 22);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fill(cr, Rgba::bytes(46, 42, 40));
    // Set back at once, as the rule would otherwise hold for everything drawn later in the cell.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Covers the hole from 50 downward, leaving it open from 26 to 50, around the eyes at 44.
    polygon(cr, {{29, 50}, {71, 50}, {68, 70}, {50, 76}, {32, 70}}, Rgba::bytes(60, 56, 52));
}

// Helmets 1 to 7 over a face, from a leather cap to a closed great helm.
void helmet(cairo_t* cr, int kind) {
    switch (kind) {
    case 1: // leather cap
        // Closing the half circle gives a dome with a flat lower edge at 42, just above the middle
        // of the eyes. The next four helmets build on the same shape.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 50, 42, 26, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill(cr, LEATHER);
        break;
    case 2: // steel cap with a rim
        cairo_new_sub_path(cr);
        cairo_arc(cr, 50, 40, 25, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill(cr, STEEL);
        cairo_rectangle(cr, 20, 38, 60, 6);
        fill(cr, DARK_STEEL);
        break;
    case 3: // nasal helm
        cairo_new_sub_path(cr);
        cairo_arc(cr, 50, 40, 26, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill(cr, STEEL);
        cairo_rectangle(cr, 47, 38, 6, 18);
        fill(cr, DARK_STEEL);
        break;
    case 4: // horned helm
        cairo_new_sub_path(cr);
        cairo_arc(cr, 50, 40, 26, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill(cr, STEEL);
        // At height 30 the dome's edge lies at 26 and 74, exactly where the horns begin.
        polygon(cr, {{26, 30}, {10, 8}, {20, 30}}, Rgba::bytes(232, 222, 196));
        polygon(cr, {{74, 30}, {90, 8}, {80, 30}}, Rgba::bytes(232, 222, 196));
        break;
    case 5: // winged helm
        cairo_new_sub_path(cr);
        cairo_arc(cr, 50, 40, 26, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill(cr, Rgba::bytes(200, 170, 80));
        polygon(cr, {{24, 32}, {6, 16}, {12, 30}, {6, 36}}, Rgba::bytes(240, 240, 240));
        polygon(cr, {{76, 32}, {94, 16}, {88, 30}, {94, 36}}, Rgba::bytes(240, 240, 240));
        break;
    case 6: // barbute: cheeks covered, a T for the eyes and mouth
        cairo_new_sub_path(cr);
        cairo_arc(cr, 50, 42, 28, M_PI, 2 * M_PI);
        cairo_line_to(cr, 78, 72);
        cairo_line_to(cr, 22, 72);
        cairo_close_path(cr);
        fill(cr, STEEL);
        // The T is dark paint, not a hole as in faceCover, so a face beneath stays hidden there.
        polygon(cr,
                {{34, 40}, {66, 40}, {66, 47}, {54, 47}, {54, 66}, {46, 66}, {46, 47}, {34, 47}},
                Rgba::bytes(20, 20, 24));
        break;
    // Takes kind 7 and any other number; the slit is painted dark as well.
    default: // great helm: closed, with a slit
        cairo_rectangle(cr, 22, 14, 56, 60);
        fill(cr, DARK_STEEL);
        cairo_rectangle(cr, 30, 40, 40, 5);
        fill(cr, Rgba::bytes(16, 16, 20));
        for (int i = 0; i < 4; ++i) {
            ellipse(cr, 40 + i * 7, 56, 1.5, 1.5);
            fill(cr, Rgba::bytes(16, 16, 20));
        }
        break;
    }
}

Sheet square(int tileSize) {
    const int s = PortraitSheets::cellSize(tileSize);
    return Sheet(s, s);
}

} // namespace

int PortraitSheets::cellSize(int tileSize) {
    // The single source for cell sizes, used both for drawing and for the listed entries, which
    // keeps the two in step.
    return Painter::highTiles(tileSize) ? 144 : 96;
}

Sheet PortraitSheets::portraits(int tileSize) {
    const int cell = cellSize(tileSize);
    // Eight columns by nine rows: 768 by 864 pixels for the small set, 1152 by 1296 for the large
    // one.
    Sheet sheet(8 * cell, 9 * cell);
    Sheet::Context context = sheet.context();
    cairo_t* cr = context.get();
    for (int row = 0; row < 8; ++row) {
        const bool female = row >= 4;
        // Rows 0 to 3 are men and 4 to 7 women, each group running through the colours backward,
        // from red to black. Row 5 gives index 2, fair.
        const Rgba& colour = HAIRS[3 - row % 4];
        for (int style = 0; style < 8; ++style) {
            // Capturing by reference works because inCell calls the function before it returns.
            inCell(cr, style, row, cell, [&] {
                face(cr, female);
                hair(cr, style, female, colour);
            });
        }
    }
    // The last row holds overlays without a face under them: the cover in column 0, then each
    // helmet in the column of its number.
    inCell(cr, 0, 8, cell, [&] { faceCover(cr); });
    for (int kind = 1; kind < 8; ++kind) {
        inCell(cr, kind, 8, cell, [&] { helmet(cr, kind); });
    }
    return sheet;
}

Sheet PortraitSheets::tutorialWolf(int tileSize) {
    Sheet sheet = square(tileSize);
    Sheet::Context context = sheet.context();
    cairo_t* cr = context.get();
    inCell(cr, 0, 0, cellSize(tileSize), [&] {
        const Rgba fur = Rgba::bytes(128, 128, 136);
        const Rgba pale = Rgba::bytes(214, 214, 220);
        // The ears come first so that the head covers their bases.
        polygon(cr, {{22, 36}, {26, 6}, {42, 28}}, fur);
        polygon(cr, {{78, 36}, {74, 6}, {58, 28}}, fur);
        polygon(cr, {{18, 40}, {50, 22}, {82, 40}, {80, 70}, {60, 96}, {40, 96}, {20, 70}}, fur);
        polygon(cr, {{38, 60}, {50, 52}, {62, 60}, {58, 90}, {42, 90}}, pale);
        ellipse(cr, 50, 90, 6, 4);
        fill(cr, Rgba::bytes(30, 26, 26));
        for (const double x : {37.0, 63.0}) {
            ellipse(cr, x, 48, 4, 3);
            fill(cr, Rgba::bytes(232, 190, 60));
        }
    });
    return sheet;
}

Sheet PortraitSheets::faceOfDeath(int tileSize) {
    Sheet sheet = square(tileSize);
    Sheet::Context context = sheet.context();
    cairo_t* cr = context.get();
    inCell(cr, 0, 0, cellSize(tileSize), [&] {
        // A black hood around a pale skull.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 50, 46, 36, M_PI, 2 * M_PI);
        cairo_line_to(cr, 92, 100);
        cairo_line_to(cr, 8, 100);
        cairo_close_path(cr);
        fill(cr, Rgba::bytes(20, 18, 22));
        ellipse(cr, 50, 48, 22, 26);
        fill(cr, Rgba::bytes(226, 222, 206));
        for (const double x : {41.0, 59.0}) {
            ellipse(cr, x, 46, 6, 7);
            fill(cr, Rgba::bytes(10, 10, 12));
        }
        polygon(cr, {{50, 54}, {46, 62}, {54, 62}}, Rgba::bytes(10, 10, 12));
        for (int i = 0; i < 5; ++i) {
            // Teeth are 3 wide and 4 apart; the outlines on both sides fill the gap of 1 with a
            // dark line.
            cairo_rectangle(cr, 40 + i * 4, 66, 3, 6);
            fill(cr, Rgba::bytes(200, 196, 180));
        }
    });
    return sheet;
}

// Names start at the interface folder, without the tile-set folder that addEntries puts in front.
// Any other name gives no sheet, and nothing is drawn for it.
std::optional<Sheet> PortraitSheets::byName(const std::string& name, int tileSize) {
    if (name == "interface/portraits.png") {
        return portraits(tileSize);
    }
    if (name == "interface/tutorialWolf.png") {
        return tutorialWolf(tileSize);
    }
    if (name == "interface/faceOfDeath.png") {
        return faceOfDeath(tileSize);
    }
    return std::nullopt;
}

// Appends three entries for each tile set and leaves those already in out alone.
void PortraitSheets::addEntries(std::vector<AssetEntry>& out) {
    for (const int tile : {32, 48}) {
        const std::string folder =
            "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/interface/";
        const int cell = cellSize(tile);
        // Repeats the sheet layout of portraits; a change to its rows or columns must be made in
        // both places.
        out.push_back({folder + "portraits.png", AssetKind::Image, 8 * cell, 9 * cell, 8, 9, 0});
        out.push_back({folder + "tutorialWolf.png", AssetKind::Image, cell, cell, 1, 1, 0});
        out.push_back({folder + "faceOfDeath.png", AssetKind::Image, cell, cell, 1, 1, 0});
    }
}

} // namespace quarn
