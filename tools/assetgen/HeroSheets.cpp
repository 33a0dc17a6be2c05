/*
 * Paints two sprite sheets with cairo: one of hair styles and bodies, one of cloak pieces.
 * heroCreate and heroCloaks walk the grid of a new Sheet and hand each cell to inCell, which sets
 * clip, origin and scale and then runs one drawing function. Those functions build their shapes
 * mostly through polygon, circle and cap, which finish in fillPath, so later shapes cover earlier
 * ones. Hair, body and cloaks go to separate cells but share one set of base coordinates, so they
 * line up when laid over one another.
 */
#include "HeroSheets.h"

#include <cairo.h>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace quarn {

namespace {

// Everything is drawn in the 80 x 90 cell of the 32-pixel set and scaled for the other.
constexpr double BASE_WIDTH = 80;
constexpr double BASE_HEIGHT = 90;
// The head circle spans x 29 to 51 and y 9 to 31. Every shape takes its x from HEAD_X, but the
// heights of the trunk, limbs and cloaks are plain cell values, so changing HEAD_Y moves only the
// head, eyes and hair.
constexpr double HEAD_X = 40;
constexpr double HEAD_Y = 20;
constexpr double HEAD_R = 11;

using Point = std::pair<double, double>;

const Rgba SKINS[8] = {Rgba::bytes(255, 226, 200), Rgba::bytes(240, 200, 160),
                       Rgba::bytes(214, 164, 120), Rgba::bytes(176, 120, 80),
                       Rgba::bytes(128, 82, 50),   Rgba::bytes(88, 56, 34),
                       Rgba::bytes(150, 190, 130), Rgba::bytes(168, 170, 204)};
// By hair colour 0 to 3: black, brown, fair, red.
const Rgba HAIRS[4] = {Rgba::bytes(34, 28, 28), Rgba::bytes(104, 62, 30),
                       Rgba::bytes(226, 192, 104), Rgba::bytes(184, 62, 30)};
// By cloak colour 0 to 6: gray, red, green, blue, purple, black, white.
const Rgba CLOAKS[7] = {Rgba::bytes(128, 128, 128), Rgba::bytes(172, 32, 32),
                        Rgba::bytes(40, 132, 52),   Rgba::bytes(42, 72, 172),
                        Rgba::bytes(112, 42, 142),  Rgba::bytes(32, 32, 36),
                        Rgba::bytes(232, 232, 226)};
const Rgba OUTLINE = Rgba::bytes(16, 10, 8, 200);

void fillPath(cairo_t* cr, const Rgba& c) {
    Sheet::setSource(cr, c);
    cairo_fill_preserve(cr);
    Sheet::setSource(cr, OUTLINE);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void polygon(cairo_t* cr, std::initializer_list<Point> points, const Rgba& c) {
    bool first = true;
    for (const Point& p : points) {
        if (first) {
            cairo_move_to(cr, p.first, p.second);
            first = false;
        } else {
            cairo_line_to(cr, p.first, p.second);
        }
    }
    cairo_close_path(cr);
    fillPath(cr, c);
}

void circle(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    // Without a new sub-path, cairo_arc would draw a line from any current point to the start of
    // the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillPath(cr, c);
}

// The top of the head covered: the part every style shares.
void cap(cairo_t* cr, const Rgba& c, double lowest) {
    cairo_new_sub_path(cr);
    // With y growing downward, PI to 2 PI runs over the top of the head, from x 27.5 to 52.5. The
    // outline then drops to lowest on the right, comes back up to a brow line at y 17, and does
    // the same on the left. The face stays open between the two side strands, and a larger lowest
    // only lengthens them.
    cairo_arc(cr, HEAD_X, HEAD_Y, HEAD_R + 1.5, M_PI, 2 * M_PI);
    cairo_line_to(cr, HEAD_X + HEAD_R + 1.5, lowest);
    cairo_line_to(cr, HEAD_X + HEAD_R - 2, lowest);
    cairo_line_to(cr, HEAD_X + HEAD_R - 3, HEAD_Y - 3);
    cairo_line_to(cr, HEAD_X - HEAD_R + 3, HEAD_Y - 3);
    cairo_line_to(cr, HEAD_X - HEAD_R + 2, lowest);
    cairo_line_to(cr, HEAD_X - HEAD_R - 1.5, lowest);
    cairo_close_path(cr);
    fillPath(cr, c);
}

void hair(cairo_t* cr, int style, bool female, const Rgba& c) {
    // Lengthens the long, tail and braid styles for women; the other styles handle female
    // themselves or ignore it.
    const double extra = female ? 10 : 0;
    switch (style) {
    case 0: // cropped; a bob for women
        cap(cr, c, HEAD_Y + (female ? 10 : 0));
        break;
    case 1: // spikes
        cap(cr, c, HEAD_Y);
        for (int i = 0; i < 5; ++i) {
            const double x = HEAD_X - 10 + i * 5;
            polygon(cr, {{x - 3, HEAD_Y - 8}, {x, HEAD_Y - 20 - (i % 2) * 3}, {x + 3, HEAD_Y - 8}},
                    c);
        }
        break;
    case 2: // long and straight
        cap(cr, c, HEAD_Y + 20 + extra);
        break;
    case 3: // a tail at the back
        cap(cr, c, HEAD_Y + 2);
        polygon(cr,
                {{HEAD_X + 8, HEAD_Y - 6},
                 {HEAD_X + 17, HEAD_Y + 4},
                 {HEAD_X + 15, HEAD_Y + 26 + extra},
                 {HEAD_X + 10, HEAD_Y + 24 + extra},
                 {HEAD_X + 10, HEAD_Y + 2}},
                c);
        break;
    case 4: // a crest from brow to nape
        // The crest and the curls are drawn without cap, so the rest of the scalp stays bare.
        polygon(cr,
                {{HEAD_X - 5, HEAD_Y - 6},
                 {HEAD_X - 4, HEAD_Y - 24},
                 {HEAD_X, HEAD_Y - 27},
                 {HEAD_X + 4, HEAD_Y - 24},
                 {HEAD_X + 5, HEAD_Y - 6}},
                c);
        if (female) {
            polygon(cr,
                    {{HEAD_X + 3, HEAD_Y - 8},
                     {HEAD_X + 13, HEAD_Y + 4},
                     {HEAD_X + 12, HEAD_Y + 22},
                     {HEAD_X + 8, HEAD_Y + 6}},
                    c);
        }
        break;
    case 5: // curls
        for (int i = 0; i < 7; ++i) {
            // Seven curls, 30 degrees apart on a radius of 12: i = 0 sits at (28, 20), i = 3 on
            // top at (40, 8), i = 6 at (52, 20).
            const double a = M_PI + i * M_PI / 6;
            circle(cr, HEAD_X + std::cos(a) * (HEAD_R + 1), HEAD_Y + std::sin(a) * (HEAD_R + 1),
                   4.5, c);
        }
        if (female) {
            circle(cr, HEAD_X - HEAD_R - 2, HEAD_Y + 8, 4.5, c);
            circle(cr, HEAD_X + HEAD_R + 2, HEAD_Y + 8, 4.5, c);
        }
        break;
    case 6: // a knot on top
        cap(cr, c, HEAD_Y);
        circle(cr, HEAD_X, HEAD_Y - HEAD_R - 5, 6, c);
        break;
    default: // two braids in front
        cap(cr, c, HEAD_Y + 2);
        for (double side : {-1.0, 1.0}) {
            // Gives 4 beads a side for men and 6 for women, from y 26 down to 41 or 51. The
            // spacing of 5 is less than the bead diameter of 6, so they overlap into a braid.
            for (int i = 0; i < 4 + int(extra / 5); ++i) {
                circle(cr, HEAD_X + side * (HEAD_R - 1), HEAD_Y + 6 + i * 5, 3, c);
            }
        }
        break;
    }
}

// Paints from back to front, so the order of the calls matters: skirt or legs, shoes, arms, tunic,
// belt, neck, head, eyes. The skirt starts at y 56 and the legs at 58, both above the tunic's
// lower edge at 60, which leaves no gap at the waist.
void body(cairo_t* cr, const Rgba& skin, bool female) {
    const Rgba tunic = female ? Rgba::bytes(120, 64, 96) : Rgba::bytes(118, 82, 48);
    const Rgba legs = Rgba::bytes(52, 44, 62);
    const double shoulder = female ? 13 : 16;
    if (female) {
        polygon(cr, {{HEAD_X - 10, 56}, {HEAD_X + 10, 56}, {HEAD_X + 19, 84}, {HEAD_X - 19, 84}},
                tunic.scaled(0.85));
    } else {
        polygon(cr, {{HEAD_X - 11, 58}, {HEAD_X - 2, 58}, {HEAD_X - 3, 84}, {HEAD_X - 11, 84}},
                legs);
        polygon(cr, {{HEAD_X + 2, 58}, {HEAD_X + 11, 58}, {HEAD_X + 11, 84}, {HEAD_X + 3, 84}},
                legs);
    }
    polygon(cr, {{HEAD_X - 6, 84}, {HEAD_X - 14, 84}, {HEAD_X - 14, 88}, {HEAD_X - 4, 88}},
            Rgba::bytes(60, 36, 20));
    polygon(cr, {{HEAD_X + 6, 84}, {HEAD_X + 14, 84}, {HEAD_X + 14, 88}, {HEAD_X + 4, 88}},
            Rgba::bytes(60, 36, 20));
    // Arms, then the tunic over their shoulders.
    for (double side : {-1.0, 1.0}) {
        polygon(cr,
                {{HEAD_X + side * shoulder, 34},
                 {HEAD_X + side * (shoulder + 6), 36},
                 {HEAD_X + side * (shoulder + 7), 60},
                 {HEAD_X + side * (shoulder + 1), 60}},
                skin);
        circle(cr, HEAD_X + side * (shoulder + 4), 62, 3.5, skin);
    }
    polygon(cr,
            {{HEAD_X - shoulder, 32},
             {HEAD_X + shoulder, 32},
             {HEAD_X + shoulder - 3, 46},
             {HEAD_X + (female ? 9 : 12), 60},
             {HEAD_X - (female ? 9 : 12), 60},
             {HEAD_X - shoulder + 3, 46}},
            tunic);
    polygon(cr, {{HEAD_X - 12, 52}, {HEAD_X + 12, 52}, {HEAD_X + 12, 55}, {HEAD_X - 12, 55}},
            Rgba::bytes(60, 36, 20));
    // The neck overlaps the tunic's top edge at y 32 by one unit, and the head drawn next hides
    // its upper end.
    polygon(cr, {{HEAD_X - 4, 28}, {HEAD_X + 4, 28}, {HEAD_X + 4, 33}, {HEAD_X - 4, 33}}, skin);
    circle(cr, HEAD_X, HEAD_Y, HEAD_R, skin);
    Sheet::setSource(cr, Rgba::bytes(20, 16, 30));
    cairo_arc(cr, HEAD_X - 4, HEAD_Y + 1, 1.3, 0, 2 * M_PI);
    // Filling after each eye clears the path; otherwise the second arc would be joined to the
    // first by a line.
    cairo_fill(cr);
    cairo_arc(cr, HEAD_X + 4, HEAD_Y + 1, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The cloak seen behind the body: its sides and hem show around it.
void backCloak(cairo_t* cr, const Rgba& c) {
    polygon(cr, {{HEAD_X - 14, 29}, {HEAD_X + 14, 29}, {HEAD_X + 27, 86}, {HEAD_X - 27, 86}}, c);
    Sheet::setSource(cr, c.scaled(0.7));
    cairo_set_line_width(cr, 1.2);
    for (double x : {-14.0, 0.0, 14.0}) {
        // Each move starts a separate segment, so one stroke paints all three folds. They fan out
        // downward: x 33, 40 and 47 at the top become 26, 40 and 54 near the hem.
        cairo_move_to(cr, HEAD_X + x * 0.5, 34);
        cairo_line_to(cr, HEAD_X + x, 84);
    }
    cairo_stroke(cr);
}

// A cloak half thrown over one shoulder (side -1 the left piece, 1 the right).
void frontPiece(cairo_t* cr, const Rgba& c, double side) {
    // Multiplying the x offsets by side mirrors the piece about x 40: -1 covers 15 to 37, 1 covers
    // 43 to 65.
    polygon(cr,
            {{HEAD_X + side * 3, 30},
             {HEAD_X + side * 19, 32},
             {HEAD_X + side * 25, 82},
             {HEAD_X + side * 12, 80},
             {HEAD_X + side * 6, 50}},
            c);
    circle(cr, HEAD_X + side * 6, 33, 2.5, Rgba::bytes(230, 190, 70));
}

template <typename Paint>
void inCell(cairo_t* cr, int column, int row, double cw, double ch, Paint paint) {
    // Clips only ever shrink, so without this save and its restore the second cell would have
    // nothing left to paint in.
    cairo_save(cr);
    cairo_rectangle(cr, column * cw, row * ch, cw, ch);
    cairo_clip(cr);
    // The offset is in pixels and must come before the scale. In the 120 x 135 set, column 2, row
    // 1 starts at (240, 135), and the head centre (40, 20) lands on (300, 165).
    cairo_translate(cr, column * cw, row * ch);
    cairo_scale(cr, cw / BASE_WIDTH, ch / BASE_HEIGHT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    paint();
    cairo_restore(cr);
}

} // namespace

int HeroSheets::cellWidth(int tileSize) {
    // Keep in step with cellHeight: 120 / 80 and 135 / 90 are both 1.5, which keeps circles round.
    // Any tile size below 48 gets the small cell.
    return tileSize >= 48 ? 120 : 80;
}

int HeroSheets::cellHeight(int tileSize) {
    return tileSize >= 48 ? 135 : 90;
}

Sheet HeroSheets::heroCreate(int tileSize) {
    const int cw = cellWidth(tileSize);
    const int ch = cellHeight(tileSize);
    Sheet sheet(COLUMNS * cw, ROWS * ch);
    const Sheet::Context context = sheet.context();
    cairo_t* cr = context.get();
    for (int column = 0; column < COLUMNS; ++column) {
        // Columns 0 to 7 are male and later ones female. The same index picks the hair style in
        // rows 0 to 3 and the skin in row 4.
        const bool female = column >= 8;
        const int index = column % 8;
        for (int row = 0; row < 4; ++row) {
            // Rows run through the hair colours backwards, from red in row 0 to black in row 3.
            // Column 10, row 1 is the long female style in fair.
            inCell(cr, column, row, cw, ch, [&] { hair(cr, index, female, HAIRS[3 - row]); });
        }
        inCell(cr, column, 4, cw, ch, [&] { body(cr, SKINS[index], female); });
    }
    return sheet;
}

Sheet HeroSheets::heroCloaks(int tileSize) {
    const int cw = cellWidth(tileSize);
    const int ch = cellHeight(tileSize);
    Sheet sheet(CLOAK_COLUMNS * cw, CLOAK_ROWS * ch);
    const Sheet::Context context = sheet.context();
    cairo_t* cr = context.get();
    for (int row = 0; row < CLOAK_ROWS; ++row) {
        // The row indexes CLOAKS directly, so CLOAK_ROWS must not exceed its seven entries.
        const Rgba& c = CLOAKS[row];
        inCell(cr, 0, row, cw, ch, [&] { frontPiece(cr, c, -1); });
        inCell(cr, 1, row, cw, ch, [&] { frontPiece(cr, c, 1); });
        inCell(cr, 2, row, cw, ch, [&] { backCloak(cr, c); });
    }
    return sheet;
}

} // namespace quarn
