#include "ViewSheets.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace quarn {

namespace {

constexpr double PI = std::numbers::pi;

// ---- the targeting cursor ----

const Rgba OUTLINE = Rgba::bytes(16, 12, 8, 230);

struct Marker {
    Rgba colour;
    bool rounded;
    bool spikes;
};

const Marker MARKERS[ViewSheets::CURSOR_FRAMES] = {
    {Rgba::bytes(228, 228, 220), false, false},
    {Rgba::bytes(72, 220, 80), true, false},
    {Rgba::bytes(236, 48, 40), false, true},
};

// One corner bracket in a 48-pixel frame, drawn for the top-left corner and turned into place.
void bracketPath(cairo_t* cr, bool rounded) {
    constexpr double inset = 4.5;
    constexpr double arm = 14;
    cairo_move_to(cr, inset, inset + arm);
    if (rounded) {
        cairo_line_to(cr, inset, inset + 6);
        cairo_arc(cr, inset + 6, inset + 6, 6, PI, 1.5 * PI);
    } else {
        cairo_line_to(cr, inset, inset);
    }
    cairo_line_to(cr, inset + arm, inset);
}

void spikePath(cairo_t* cr) {
    // A small wedge on the middle of the top edge, pointing at the centre.
    cairo_move_to(cr, 24 - 4, 3);
    cairo_line_to(cr, 24 + 4, 3);
    cairo_line_to(cr, 24, 11);
    cairo_close_path(cr);
}

void drawMarker(Sheet& sheet, int frame, const Marker& marker) {
    Sheet::Context context = sheet.context();
    cairo_t* cr = context.get();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int quarter = 0; quarter < 4; ++quarter) {
        cairo_save(cr);
        cairo_translate(cr, frame * ViewSheets::CURSOR_FRAME + 24, 24);
        cairo_rotate(cr, quarter * PI / 2);
        cairo_translate(cr, -24, -24);
        // A dark rim under the colour keeps the marker readable on light floors too.
        for (int pass = 0; pass < 2; ++pass) {
            Sheet::setSource(cr, pass == 0 ? OUTLINE : marker.colour);
            cairo_set_line_width(cr, pass == 0 ? 5.0 : 3.0);
            bracketPath(cr, marker.rounded);
            cairo_stroke(cr);
            if (marker.spikes) {
                spikePath(cr);
                if (pass == 0) {
                    cairo_set_line_width(cr, 2.0);
                    cairo_stroke(cr);
                } else {
                    cairo_fill(cr);
                }
            }
        }
        cairo_restore(cr);
    }
}

// ---- the cast projectiles ----

// The colours of a column, from its darkest shade to its lightest; the mixed columns list
// several hues.
std::vector<Rgba> columnColours(int column) {
    switch (column) {
    case 0: // red
        return {Rgba::bytes(0x3f, 0, 0), Rgba::bytes(0xaf, 0, 0), Rgba::bytes(0xe8, 0x30, 0x20)};
    case 1: // green
        return {Rgba::bytes(0, 0x9f, 0), Rgba::bytes(0, 0xff, 0)};
    case 2: // blue
        return {Rgba::bytes(0x5f, 0x5f, 0xef), Rgba::bytes(0xbf, 0xbf, 0xff)};
    case 3: // orange
        return {Rgba::bytes(0xff, 0x7f, 0x1f), Rgba::bytes(0xff, 0xdf, 0x3f)};
    case 4: // yellow
        return {Rgba::bytes(0xdf, 0xdf, 0x4f), Rgba::bytes(0xff, 0xff, 0xef)};
    case 5: // magenta
        return {Rgba::bytes(0xaf, 0x1f, 0xbf), Rgba::bytes(0xef, 0x5f, 0xff)};
    case 6: // black
        return {Rgba::bytes(0x1f, 0x1f, 0x1f), Rgba::bytes(0x5f, 0x5f, 0x5f)};
    case 7: // white
        return {Rgba::bytes(0x9f, 0x9f, 0x9f), Rgba::bytes(0xff, 0xff, 0xff)};
    case 8: // cyan
        return {Rgba::bytes(0x1f, 0xaf, 0xbf), Rgba::bytes(0x5f, 0xef, 0xff)};
    case 9: // teal
        return {Rgba::bytes(0x1f, 0x5f, 0x6f), Rgba::bytes(0x5f, 0x9f, 0xaf)};
    case 10: // earth
        return {Rgba::bytes(0x3f, 0x8f, 0x1f), Rgba::bytes(0x7f, 0x9f, 0x1f),
                Rgba::bytes(0xef, 0x8f, 0x2f)};
    default: // magic
        return {Rgba::bytes(0x2f, 0xdf, 0x3f), Rgba::bytes(0x5f, 0x7f, 0xff),
                Rgba::bytes(0xdf, 0x3f, 0xef), Rgba::bytes(0xff, 0x9f, 0x1f),
                Rgba::bytes(0xff, 0xef, 0x4f)};
    }
}

// A fill running from the tip (top) to the tail (bottom) through the column's colours, the
// lightest at the tip so that the head of the projectile stands out.
cairo_pattern_t* columnFill(int column) {
    std::vector<Rgba> colours = columnColours(column);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0.5, 0.1, 0.5, 0.95);
    const std::size_t n = colours.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Rgba& c = colours[n - 1 - i];
        cairo_pattern_add_color_stop_rgba(fill, n == 1 ? 0.0 : double(i) / double(n - 1), c.r, c.g,
                                          c.b, c.a);
    }
    return fill;
}

// The edge: dark under bright colours, pale under the black column.
Rgba edgeOf(int column) {
    return column == 6 ? Rgba::bytes(0xaf, 0xaf, 0xaf, 220) : Rgba::bytes(12, 10, 8, 200);
}

void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
}

void chevron(cairo_t* cr, double top, double height, double half) {
    cairo_move_to(cr, 0.5 - half, top + height);
    cairo_line_to(cr, 0.5, top);
    cairo_line_to(cr, 0.5 + half, top + height);
    cairo_line_to(cr, 0.5 + half * 0.55, top + height);
    cairo_line_to(cr, 0.5, top + height * 0.45);
    cairo_line_to(cr, 0.5 - half * 0.55, top + height);
    cairo_close_path(cr);
}

// The shape of a kind in a unit cell, tip up.
void kindPath(cairo_t* cr, int kind) {
    switch (kind) {
    case 0: // effect: a four-pointed sparkle trailing three sparks
        cairo_move_to(cr, 0.5, 0.08);
        cairo_line_to(cr, 0.57, 0.31);
        cairo_line_to(cr, 0.76, 0.38);
        cairo_line_to(cr, 0.57, 0.45);
        cairo_line_to(cr, 0.5, 0.68);
        cairo_line_to(cr, 0.43, 0.45);
        cairo_line_to(cr, 0.24, 0.38);
        cairo_line_to(cr, 0.43, 0.31);
        cairo_close_path(cr);
        circle(cr, 0.38, 0.76, 0.05);
        circle(cr, 0.6, 0.82, 0.045);
        circle(cr, 0.47, 0.91, 0.035);
        break;
    case 1: // blast: a round head with a tail tapering down
        cairo_move_to(cr, 0.5, 0.94);
        cairo_curve_to(cr, 0.44, 0.7, 0.3, 0.5, 0.32, 0.32);
        cairo_arc(cr, 0.5, 0.3, 0.18, PI, 2 * PI);
        cairo_curve_to(cr, 0.7, 0.5, 0.56, 0.7, 0.5, 0.94);
        cairo_close_path(cr);
        break;
    case 2: // first buff: an arrowhead over a ring
        chevron(cr, 0.1, 0.36, 0.26);
        circle(cr, 0.5, 0.72, 0.16);
        circle(cr, 0.5, 0.72, 0.08);
        break;
    case 3: // second buff: two arrowheads and a spark
        chevron(cr, 0.08, 0.3, 0.28);
        chevron(cr, 0.38, 0.3, 0.28);
        circle(cr, 0.5, 0.86, 0.06);
        break;
    default: // dispel: a long diamond with a hollow heart and two sparks below
        cairo_move_to(cr, 0.5, 0.06);
        cairo_line_to(cr, 0.74, 0.4);
        cairo_line_to(cr, 0.5, 0.74);
        cairo_line_to(cr, 0.26, 0.4);
        cairo_close_path(cr);
        cairo_move_to(cr, 0.5, 0.26);
        cairo_line_to(cr, 0.4, 0.4);
        cairo_line_to(cr, 0.5, 0.54);
        cairo_line_to(cr, 0.6, 0.4);
        cairo_close_path(cr);
        circle(cr, 0.4, 0.86, 0.05);
        circle(cr, 0.6, 0.86, 0.05);
        break;
    }
}

void drawProjectile(Sheet& sheet, int tileSize, int column, int kind) {
    Sheet::Context context = sheet.context();
    cairo_t* cr = context.get();
    cairo_translate(cr, column * tileSize, kind * tileSize);
    cairo_scale(cr, tileSize, tileSize);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    kindPath(cr, kind);
    cairo_pattern_t* fill = columnFill(column);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    Sheet::setSource(cr, edgeOf(column));
    cairo_set_line_width(cr, 1.5 / 32.0);
    cairo_stroke(cr);
}

} // namespace

Sheet ViewSheets::targetingCursor() {
    Sheet sheet(CURSOR_FRAMES * CURSOR_FRAME, CURSOR_FRAME);
    for (int frame = 0; frame < CURSOR_FRAMES; ++frame) {
        drawMarker(sheet, frame, MARKERS[frame]);
    }
    return sheet;
}

Sheet ViewSheets::spellAnims(int tileSize) {
    Sheet sheet(SPELL_COLOURS * tileSize, SPELL_KINDS * tileSize);
    for (int kind = 0; kind < SPELL_KINDS; ++kind) {
        for (int column = 0; column < SPELL_COLOURS; ++column) {
            drawProjectile(sheet, tileSize, column, kind);
        }
    }
    return sheet;
}

std::optional<Sheet> ViewSheets::byName(const std::string& name, int tileSize) {
    if (name == "interface/targetingCursor.png") {
        return targetingCursor();
    }
    if (name == "interface/spellAnims.png") {
        return spellAnims(tileSize);
    }
    return std::nullopt;
}

} // namespace quarn
