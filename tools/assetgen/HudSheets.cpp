/*
 * Paints the HUD's pictures with cairo, each into a new Sheet. byName turns a file name into a
 * call of one drawing method, which picks its pixel sizes through high and paints with shared
 * helpers for frames, text and lettered tiles. The glyph functions only add a path in unit
 * coordinates, so their caller scales the context first and then fills or strokes. Colour and
 * letter tables are indexed by kind, icon, spell or talent number, so their order decides what
 * each cell shows. The calls share nothing but these constant tables.
 */
#include "HudSheets.h"

#include "EffectBadges.h"
#include "GlyphPen.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace quarn {

namespace {

constexpr double PI = std::numbers::pi;

// Only a tile size of exactly 48 selects the large measures; every other value gets the small
// ones, so 32 and, say, 40 give the same fixed sizes.
bool high(int tileSize) {
    return tileSize == 48;
}

const Rgba FRAME_DARK = Rgba::bytes(34, 24, 16);
const Rgba FRAME_WOOD = Rgba::bytes(96, 62, 34);
const Rgba FRAME_GOLD = Rgba::bytes(200, 160, 72);
const Rgba TROUGH = Rgba::bytes(20, 12, 10, 235);

// Adds the outline to the current path without painting it. The new sub-path keeps cairo from
// drawing a line from an earlier point to the first arc; the straight sides come from cairo_arc,
// which joins each arc's start to the end of the one before.
void roundedRect(cairo_t* c, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(c);
    cairo_arc(c, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(c, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(c, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(c, x + r, y + r, r, PI, 1.5 * PI);
    cairo_close_path(c);
}

// A plate of dark wood with a gold rim filling the rectangle.
void plate(cairo_t* c, double x, double y, double w, double h, double r, double rim) {
    // A stroke lies half on either side of its path, so the path is drawn in by half the rim and
    // the gold stays inside the rectangle: a rim of 4 puts the path 2 pixels in.
    roundedRect(c, x + rim / 2, y + rim / 2, w - rim, h - rim, r);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(wood, 0, FRAME_WOOD.r, FRAME_WOOD.g, FRAME_WOOD.b, 0.96);
    cairo_pattern_add_color_stop_rgba(wood, 1, FRAME_DARK.r, FRAME_DARK.g, FRAME_DARK.b, 0.96);
    cairo_set_source(c, wood);
    // The fill keeps the path for the rim's stroke. The pattern can be released right after, as
    // the context holds its own reference to it.
    cairo_fill_preserve(c);
    cairo_pattern_destroy(wood);
    Sheet::setSource(c, FRAME_GOLD);
    cairo_set_line_width(c, rim);
    cairo_stroke(c);
}

// Centred text of the given pixel height in the box, filled with the colour.
void label(cairo_t* c, const std::string& text, double x, double y, double w, double h,
           const Rgba& colour, const char* face = "Sans Bold") {
    // The text is laid out once at a height of 100 units, then its ink box is scaled to fit. The
    // path must be empty on entry, because pango places the layout at the current point and a
    // leftover one would shift the text.
    PangoLayout* layout = pango_cairo_create_layout(c);
    PangoFontDescription* font = pango_font_description_from_string(face);
    pango_font_description_set_absolute_size(font, 100 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    // The smaller ratio keeps the letters' proportions: ink of 60 x 75 in a box of 30 x 15 gives
    // min(0.5, 0.2) = 0.2, so the text ends 12 x 15. The lower bound of 1 avoids a division by
    // zero for text without ink.
    const double scale = std::min(w / std::max(1, ink.width), h / std::max(1, ink.height));
    cairo_save(c);
    // Centres the ink rather than the layout box: the ink's own offset is taken off after scaling,
    // since ink.x and ink.y are in unscaled layout units.
    cairo_translate(c, x + (w - ink.width * scale) / 2 - ink.x * scale,
                    y + (h - ink.height * scale) / 2 - ink.y * scale);
    cairo_scale(c, scale, scale);
    pango_cairo_layout_path(c, layout);
    // Restoring drops the scale but not the path, which is no part of cairo's saved state. The
    // outline's width below is therefore in the caller's units and not shrunk along with the
    // letters.
    cairo_restore(c);
    Sheet::setSource(c, Rgba::bytes(0, 0, 0, 200));
    cairo_set_line_width(c, std::max(1.0, h / 8));
    // The dark outline goes first, so that the fill then covers its inner half and the letters
    // keep their full thickness.
    cairo_stroke_preserve(c);
    Sheet::setSource(c, colour);
    cairo_fill(c);
    g_object_unref(layout);
}

// ---- resistance glyphs, in unit coordinates ----

void glyphShield(cairo_t* c) {
    GlyphPen::polygon(c, {0.5, 0.12, 0.84, 0.24, 0.78, 0.6, 0.5, 0.9, 0.22, 0.6, 0.16, 0.24});
}
// The arc runs from the right side through the bottom to the left, as y points down; the two
// curves join its ends to the tip at the top. The thirst sign uses this shape too, so a change
// here alters both pictures.
void glyphDrop(cairo_t* c) {
    cairo_move_to(c, 0.5, 0.1);
    cairo_curve_to(c, 0.62, 0.35, 0.8, 0.5, 0.8, 0.65);
    cairo_arc(c, 0.5, 0.65, 0.3, 0, PI);
    cairo_curve_to(c, 0.2, 0.5, 0.38, 0.35, 0.5, 0.1);
    cairo_close_path(c);
}
// Head and jaw overlap between y = 0.62 and 0.72. Both outlines run the same way round, so cairo's
// default winding rule fills them as one solid shape without a hole.
void glyphSkull(cairo_t* c) {
    cairo_arc(c, 0.5, 0.42, 0.3, 0, 2 * PI);
    cairo_new_sub_path(c);
    cairo_rectangle(c, 0.34, 0.62, 0.32, 0.22);
}
// Runs from the tip down the right side to the base, up the left side to a lower shoulder, and
// back to the tip through a dip that sets the side tongue apart.
void glyphFlame(cairo_t* c) {
    cairo_move_to(c, 0.5, 0.08);
    cairo_curve_to(c, 0.9, 0.45, 0.82, 0.9, 0.5, 0.9);
    cairo_curve_to(c, 0.18, 0.9, 0.1, 0.5, 0.36, 0.32);
    cairo_curve_to(c, 0.38, 0.5, 0.46, 0.55, 0.5, 0.08);
    cairo_close_path(c);
}
// Three lines through the centre, 60 degrees apart, make six arms. They enclose no area, so a fill
// would show nothing and the glyph has to be stroked.
void glyphFrost(cairo_t* c) {
    for (int k = 0; k < 3; ++k) {
        const double a = k * PI / 3;
        cairo_move_to(c, 0.5 + 0.38 * std::cos(a), 0.5 + 0.38 * std::sin(a));
        cairo_line_to(c, 0.5 - 0.38 * std::cos(a), 0.5 - 0.38 * std::sin(a));
    }
}
void glyphBolt(cairo_t* c) {
    GlyphPen::polygon(c, {0.58, 0.06, 0.24, 0.54, 0.46, 0.54, 0.38, 0.94, 0.78, 0.4, 0.54, 0.4});
}

// How one resistance is drawn: its colour, the function that adds its path, and whether that path
// is stroked as open lines or filled as an outline.
struct ResistanceLook {
    Rgba colour;
    void (*glyph)(cairo_t*);
    bool stroked;
};

// The index is the kind passed to resistanceIcon and must stay in step with the file names in
// byName.
const ResistanceLook RESISTANCES[6] = {
    {Rgba::bytes(170, 170, 180), glyphShield, false},
    {Rgba::bytes(150, 120, 60), glyphSkull, false},
    {Rgba::bytes(80, 180, 70), glyphDrop, false},
    {Rgba::bytes(230, 110, 40), glyphFlame, false},
    {Rgba::bytes(120, 190, 240), glyphFrost, true},
    {Rgba::bytes(240, 220, 70), glyphBolt, false},
};

// ---- effect icons ----

// Two letters a cell beneath the family's glyph, to tell the members of a family apart.
const char* const ABBREVIATIONS[100] = {
    "",   "Gr", "Mi", "Re", "Sh", "Rt", "Am", "En", "Il", "MA", "MI", "CS", "DV", "ED", "Ag",
    "Ev", "Gl", "Gd", "Hu", "Lu", "Pr", "Sl", "Th", "Wr", "Bl", "Ch", "Co", "De", "Df", "Dr",
    "Le", "Pa", "Si", "Sp", "Sw", "AM", "BF", "BP", "BL", "DF", "IG", "PB", "SJ", "Ro", "Af",
    "Zz", "Bd", "Cm", "Cl", "Cf", "Dd", "Eg", "Nv", "Fr", "Gy", "Ha", "In", "Iv", "Lv", "Ls",
    "Fi", "Py", "Po", "Rk", "Sk", "Sn", "Sw", "St", "Vi", "-S", "-A", "-T", "-C", "",   "",
    "",   "",   "",   "",   "",   "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
    "11", "12", "",   "",   "",   "R",  "M",  "O",  "Cd", "T!"};

// ---- spell and talent icons ----

const char* const SPELL_ABBREVIATIONS[40] = {
    // celestial: cure disease ... turn undead
    "CD", "CP", "DM", "DG", "Mi", "DR", "HT", "HW", "RT", "TU",
    // draconic: amplify magic ... telekinesis
    "AM", "EO", "EN", "FO", "ZO", "Il", "MA", "MI", "RC", "Tk",
    // infernal: banish daemon ... virulent orb
    "BD", "BC", "CS", "DV", "ED", "PS", "RS", "SD", "VO", "Vi",
    // the arcane spells, then the two arcane hotkeys without a spell
    "Ab", "Cj", "Dv", "Ec", "Ev", "Is", "Ne", "Tm", "?", "x"};

// Indexed by school, in the order of the tabs in spellSchools and of the rows in spellIcons; the
// last one is the arcane row.
const Rgba SCHOOL_COLOURS[4] = {Rgba::bytes(210, 180, 60), Rgba::bytes(190, 60, 40),
                                Rgba::bytes(110, 50, 150), Rgba::bytes(60, 130, 170)};

// Indexed by talent number. talentIcons gives the first twelve the active ground and the others
// the passive one, so an entry moved across that border changes its ground as well.
const char* const TALENT_ABBREVIATIONS[24] = {"AS", "MS", "QS", "SS", "BF", "DT", "HC", "CB",
                                              "KB", "SB", "Bh", "SM", "Rd", "Ce", "Dr", "If",
                                              "FC", "SC", "DV", "DW", "KE", "6S", "SW", "TM"};

// A tile-sized icon: a rounded square in the colour with two letters.
void letterTile(Sheet& sheet, int x, int y, int tile, const Rgba& ground, const char* letters) {
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    // The shift is not undone here; tiles land in their places because each call works on a
    // context of its own that starts at the sheet's origin.
    cairo_translate(c, x, y);
    // The path lies 1 pixel in and the outline is 1.2 wide, so it reaches 0.4 pixels from the
    // tile's edge and does not touch the neighbouring tile.
    roundedRect(c, 1, 1, tile - 2, tile - 2, tile / 6.0);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, tile);
    const Rgba top = ground.scaled(1.3);
    const Rgba bottom = ground.scaled(0.7);
    cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(c, fill);
    cairo_fill_preserve(c);
    cairo_pattern_destroy(fill);
    Sheet::setSource(c, Rgba::bytes(16, 12, 8));
    cairo_set_line_width(c, 1.2);
    cairo_stroke(c);
    label(c, letters, tile * 0.16, tile * 0.26, tile * 0.68, tile * 0.48,
          Rgba::bytes(250, 246, 236));
}

} // namespace

// The gaps are 0, 73 to 79 and 92 to 94, the same places where ABBREVIATIONS holds empty strings.
// Icons 80 to 91 carry the numbers 1 to 12, so number n is at 79 + n.
bool HudSheets::isUsedEffectIcon(int icon) {
    return (icon >= 1 && icon <= 72) || (icon >= 80 && icon <= 91) || (icon >= 95 && icon <= 99);
}

Sheet HudSheets::levelScreen(int tileSize) {
    const int w = high(tileSize) ? 480 : 320;
    const int h = high(tileSize) ? 106 : 70;
    Sheet sheet(w, h);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    plate(c, 0, 0, w, h, h / 5.0, high(tileSize) ? 4 : 3);
    // A laurel of small stars either side, where no text stands.
    Sheet::setSource(c, FRAME_GOLD);
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < 3; ++k) {
            // The right side mirrors the left, and the stars step inward as they go down: at a
            // width of 320 they stand at 19.2, 28.8 and 38.4 on the left and at 300.8, 291.2 and
            // 281.6 on the right.
            const double x = side == 0 ? w * (0.06 + 0.03 * k) : w * (0.94 - 0.03 * k);
            GlyphPen::star(c, x, h * (0.3 + 0.2 * k), h * 0.07, h * 0.03);
            cairo_fill(c);
        }
    }
    return sheet;
}

Sheet HudSheets::resistanceIcon(int kind, int tileSize) {
    const int s = high(tileSize) ? 60 : 40;
    Sheet sheet(s, s);
    // A kind outside 0 to 5 gets the nearest valid look instead of reading past the table: -1
    // shows the shield and 9 the bolt.
    const ResistanceLook& look = RESISTANCES[std::clamp(kind, 0, 5)];
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    // Makes one unit the whole icon, as the glyphs expect. Line widths set afterwards are in these
    // units too: 0.1 is 4 pixels of 40 or 6 of 60.
    cairo_scale(c, s, s);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    look.glyph(c);
    // Dim, so that the white value drawn over it stays readable.
    Rgba dim = look.colour;
    dim.a = 0.45;
    Sheet::setSource(c, dim);
    if (look.stroked) {
        cairo_set_line_width(c, 0.1);
        cairo_stroke(c);
    } else {
        cairo_fill(c);
    }
    return sheet;
}

Sheet HudSheets::healthBar(int tileSize) {
    const bool hi = high(tileSize);
    const int w = hi ? 397 : 266;
    const int h = hi ? 135 : 90;
    const double k = hi ? 1.5 : 1.0;
    Sheet sheet(w, h);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    // The plate under the name, the trough and the text box.
    plate(c, 40 * k, 14 * k, w - 42 * k, 64 * k, 8 * k, 2 * k);
    // The face socket on the left.
    cairo_arc(c, 25 * k, 50 * k, 22 * k, 0, 2 * PI);
    Sheet::setSource(c, FRAME_DARK);
    cairo_fill_preserve(c);
    Sheet::setSource(c, FRAME_GOLD);
    cairo_set_line_width(c, 2.5 * k);
    cairo_stroke(c);
    // Written out for both sets because the large values are not always 1.5 times the small ones:
    // 48 would give 72, not 71. Width and height must equal those of healthLevel, whose picture is
    // the fill for this trough; the rectangle adds a 1-pixel border around it.
    const int barLeft = hi ? 71 : 48, barTop = hi ? 60 : 40;
    const int barWidth = hi ? 240 : 160, barHeight = hi ? 37 : 25;
    cairo_rectangle(c, barLeft - 1, barTop - 1, barWidth + 2, barHeight + 2);
    Sheet::setSource(c, TROUGH);
    cairo_fill(c);
    // The text box starts where the bar ends, 48 + 160 = 208 or 71 + 240 = 311, so moving or
    // widening the bar means moving this as well.
    const int textX = hi ? 311 : 208, textWidth = hi ? 78 : 54;
    cairo_rectangle(c, textX, barTop - 1, textWidth, barHeight + 2);
    Sheet::setSource(c, Rgba::bytes(12, 8, 6, 240));
    cairo_fill(c);
    // Sockets for up to ten energy pips.
    const int pipLeft = hi ? 68 : 44, pipTop = hi ? 107 : 72;
    // The size must match a pip in energyLevel. The pitch is smaller than the size, so
    // neighbouring pip cells overlap by 4 pixels in the small set and 2 in the large.
    const int pip = hi ? 28 : 21, pitch = hi ? 26 : 17;
    // The width test would drop sockets that do not fit whole. With these numbers all ten do: the
    // last ends at 44 + 9 * 17 + 21 = 218 of 266, or at 330 of 397.
    for (int i = 0; i < 10 && pipLeft + i * pitch + pip <= w; ++i) {
        cairo_arc(c, pipLeft + i * pitch + pip / 2.0, pipTop + pip / 2.0, pip * 0.42, 0, 2 * PI);
        Sheet::setSource(c, Rgba::bytes(20, 14, 10, 200));
        cairo_fill(c);
    }
    return sheet;
}

// The bar at full length, without a frame. Its size is that of the trough in healthBar less the
// border, so the two must change together.
Sheet HudSheets::healthLevel(int tileSize) {
    const int w = high(tileSize) ? 240 : 160;
    const int h = high(tileSize) ? 37 : 25;
    Sheet sheet(w, h);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    cairo_pattern_t* red = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(red, 0, 0.95, 0.35, 0.3);
    cairo_pattern_add_color_stop_rgb(red, 0.45, 0.75, 0.08, 0.06);
    cairo_pattern_add_color_stop_rgb(red, 1, 0.4, 0.02, 0.02);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_set_source(c, red);
    cairo_fill(c);
    cairo_pattern_destroy(red);
    return sheet;
}

// Two square cells side by side: the empty pip on the left, the full one on the right. The radius
// of 0.38 is a little less than the 0.42 of the sockets in healthBar, so a dark edge remains
// around a pip.
Sheet HudSheets::energyLevel(int tileSize) {
    const int pip = high(tileSize) ? 28 : 21;
    Sheet sheet(2 * pip, pip);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    for (int full = 0; full < 2; ++full) {
        const double cx = full * pip + pip / 2.0, cy = pip / 2.0;
        cairo_arc(c, cx, cy, pip * 0.38, 0, 2 * PI);
        if (full) {
            // The light centre sits a tenth of the pip up and to the left of the middle, while the
            // outer circle is the pip's own edge; this makes the disc look like a lit ball.
            cairo_pattern_t* glow =
                cairo_pattern_create_radial(cx - pip * 0.1, cy - pip * 0.1, 1, cx, cy, pip * 0.38);
            cairo_pattern_add_color_stop_rgb(glow, 0, 0.75, 0.9, 1.0);
            cairo_pattern_add_color_stop_rgb(glow, 1, 0.1, 0.35, 0.85);
            cairo_set_source(c, glow);
            cairo_fill_preserve(c);
            cairo_pattern_destroy(glow);
        } else {
            Sheet::setSource(c, Rgba::bytes(40, 40, 52));
            cairo_fill_preserve(c);
        }
        Sheet::setSource(c, FRAME_GOLD);
        cairo_set_line_width(c, 1.5);
        cairo_stroke(c);
    }
    return sheet;
}

Sheet HudSheets::effectIcons(int tileSize) {
    const int cell = high(tileSize) ? 45 : 30;
    Sheet sheet(EFFECT_GRID * cell, EFFECT_GRID * cell);
    // The name's letters are a gold second hand beneath the glyph, so the glyph stays the one
    // light shape of the badge.
    const Rgba letters = Rgba::bytes(255, 214, 110);
    for (int icon = 0; icon < EFFECT_GRID * EFFECT_GRID; ++icon) {
        if (!isUsedEffectIcon(icon)) {
            continue;
        }
        const Rgba ground = EffectBadges::groundOf(icon);
        Sheet::Context context = sheet.context();
        cairo_t* c = context.get();
        // The icon number gives the cell: icon 37 goes to column 7, row 3, which is (210, 90) with
        // cells of 30. Everything painted after this, the glyph included, uses coordinates local
        // to the cell.
        cairo_translate(c, (icon % EFFECT_GRID) * cell, (icon / EFFECT_GRID) * cell);
        roundedRect(c, 1, 1, cell - 2, cell - 2, cell / 6.0);
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, cell);
        const Rgba top = ground.scaled(1.35);
        cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(fill, 1, ground.r, ground.g, ground.b);
        cairo_set_source(c, fill);
        cairo_fill_preserve(c);
        cairo_pattern_destroy(fill);
        Sheet::setSource(c, Rgba::bytes(16, 12, 8));
        cairo_set_line_width(c, 1.2);
        cairo_stroke(c);
        EffectBadges::paintGlyph(c, icon, cell);
        // The counts get a taller box than the letters, since the number is what tells these icons
        // apart: 18 x 12.6 pixels against 16.8 x 7.8 in a cell of 30.
        if (icon >= 80 && icon <= 91) {
            label(c, ABBREVIATIONS[icon], cell * 0.2, cell * 0.42, cell * 0.6, cell * 0.42,
                  letters);
        } else {
            label(c, ABBREVIATIONS[icon], cell * 0.22, cell * 0.66, cell * 0.56, cell * 0.26,
                  letters);
        }
    }
    return sheet;
}

Sheet HudSheets::effectClock(int tileSize) {
    const int face = high(tileSize) ? 36 : 24;
    Sheet sheet(CLOCK_FACES * face, face);
    for (int k = 0; k < CLOCK_FACES; ++k) {
        Sheet::Context context = sheet.context();
        cairo_t* c = context.get();
        const double cx = k * face + face / 2.0, cy = face / 2.0, r = face * 0.45;
        // The dark share is the time that is left, out of twelve turns.
        cairo_move_to(c, cx, cy);
        // Starts at twelve o'clock and runs clockwise, as y points down. Face k covers k + 1
        // twelfths: face 0 is 30 degrees, face 10 is 330. Eleven faces are enough because a full
        // circle is not among them.
        cairo_arc(c, cx, cy, r, -PI / 2, -PI / 2 + 2 * PI * (k + 1) / 12.0);
        cairo_close_path(c);
        Sheet::setSource(c, Rgba::bytes(0, 0, 0, 130));
        cairo_fill(c);
        cairo_arc(c, cx, cy, r, 0, 2 * PI);
        Sheet::setSource(c, Rgba::bytes(255, 255, 255, 110));
        cairo_set_line_width(c, 1.0);
        cairo_stroke(c);
    }
    return sheet;
}

Sheet HudSheets::spellSchools(int tileSize) {
    const bool hi = high(tileSize);
    const int w = hi ? 258 : 192, strip = hi ? 18 : 13;
    // The right edge of each tab; a tab starts where the one before ends. The small second tab
    // runs from 43 to 86. The last edge equals the sheet's width, so the two must change together.
    const std::array<int, 4> ends =
        hi ? std::array<int, 4>{61, 121, 171, 258} : std::array<int, 4>{43, 86, 125, 192};
    static constexpr const char* GLYPHS[4] = {"Sun", "Fire", "Pit", "Arc"};
    Sheet sheet(w, 4 * strip);
    // One strip for each school that can be lit: strip n shows all four tabs with tab n bright and
    // the others at 0.35 of their colour.
    for (int lit = 0; lit < 4; ++lit) {
        Sheet::Context context = sheet.context();
        cairo_t* c = context.get();
        int start = 0;
        for (int tab = 0; tab < 4; ++tab) {
            const double x = start, y = lit * strip, tw = ends[std::size_t(tab)] - start;
            // The half-pixel inset puts the middle of the 1-pixel outline on pixel centres, so it
            // is drawn sharp instead of spread over two pixels.
            cairo_rectangle(c, x + 0.5, y + 0.5, tw - 1, strip - 1);
            const Rgba ground = tab == lit ? SCHOOL_COLOURS[tab] : SCHOOL_COLOURS[tab].scaled(0.35);
            Sheet::setSource(c, ground);
            cairo_fill_preserve(c);
            Sheet::setSource(c, tab == lit ? FRAME_GOLD : Rgba::bytes(60, 50, 40));
            cairo_set_line_width(c, 1);
            cairo_stroke(c);
            label(c, GLYPHS[tab], x + 2, y + 2, tw - 4, strip - 4,
                  tab == lit ? Rgba::bytes(255, 250, 235) : Rgba::bytes(150, 140, 130));
            start = ends[std::size_t(tab)];
        }
    }
    return sheet;
}

Sheet HudSheets::spellIcons(int tileSize) {
    Sheet sheet(10 * tileSize, 4 * tileSize);
    for (int n = 0; n < 40; ++n) {
        const int row = n / 10;
        // Each spell of a school in its own shade, so that icons with like letters still differ.
        Rgba ground = SCHOOL_COLOURS[row].scaled(0.65 + 0.07 * (n % 10));
        // The last two cells stand for hotkeys without a spell, so they leave the arcane colour
        // for a plain gray.
        if (n >= 38) {
            ground = Rgba::bytes(90, 90, 96);
        }
        letterTile(sheet, (n % 10) * tileSize, row * tileSize, tileSize, ground,
                   SPELL_ABBREVIATIONS[n]);
    }
    return sheet;
}

Sheet HudSheets::talentIcons(int tileSize) {
    Sheet sheet(8 * tileSize, 3 * tileSize);
    for (int i = 0; i < 24; ++i) {
        // Active talents on a bronze ground, passive ones on slate.
        const Rgba base = i < 12 ? Rgba::bytes(150, 100, 50) : Rgba::bytes(70, 90, 110);
        // The shade climbs from 0.65 to 1.31 within each group of twelve and starts again with the
        // passive talents. Talent 13 is thus the second passive one: shade 0.71, column 5, row 1.
        const Rgba ground = base.scaled(0.65 + 0.06 * (i % 12));
        letterTile(sheet, (i % 8) * tileSize, (i / 8) * tileSize, tileSize, ground,
                   TALENT_ABBREVIATIONS[i]);
    }
    return sheet;
}

Sheet HudSheets::hotkeys(int tileSize) {
    const bool hi = high(tileSize);
    const int bw = hi ? 49 : 33, bh = hi ? 11 : 7;
    Sheet sheet(2 * bw, 6 * bh);
    for (int k = 0; k < 6; ++k) {
        for (int selected = 0; selected < 2; ++selected) {
            Sheet::Context context = sheet.context();
            cairo_t* c = context.get();
            const double x = selected * bw, y = k * bh;
            cairo_rectangle(c, x + 0.5, y + 0.5, bw - 1, bh - 1);
            // Each number on its own shade as well: the digits alone are a few pixels apart.
            const double shade = 0.6 + 0.12 * k;
            Sheet::setSource(c, selected ? Rgba::bytes(30, 120, 30).scaled(shade)
                                         : Rgba::bytes(50, 50, 50).scaled(shade));
            cairo_fill_preserve(c);
            Sheet::setSource(c, selected ? Rgba::bytes(47, 255, 47) : Rgba::bytes(120, 120, 120));
            cairo_set_line_width(c, 1);
            cairo_stroke(c);
            // The digit gets the middle 30 percent of the badge's width and leaves a pixel above
            // and below for the outline, so in the small set it is at most 5 pixels high.
            label(c, std::to_string(k + 1), x + bw * 0.35, y + 1, bw * 0.3, bh - 2,
                  Rgba::bytes(255, 255, 255));
        }
    }
    return sheet;
}

Sheet HudSheets::actionBar(int tileSize) {
    const bool hi = high(tileSize);
    const int w = hi ? 64 : 51, h = hi ? 430 : 303;
    // Left and top are the corner of the first slot's tile, and the pitch is the step from one
    // slot to the next. The sixth small slot starts at 27 + 5 * 43 = 242 and ends at 274 of 303.
    const int left = hi ? 10 : 7, top = hi ? 34 : 27, pitch = hi ? 62 : 43;
    Sheet sheet(w, h);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    plate(c, 0, 0, w, h, w / 5.0, hi ? 3 : 2);
    for (int k = 0; k < 6; ++k) {
        const double y = top + k * pitch;
        // The path runs 1.5 pixels outside the tile and its line is 1 wide, so the gold covers the
        // second pixel out and leaves the tile's own area free for an icon.
        cairo_rectangle(c, left - 1.5, y - 1.5, tileSize + 3, tileSize + 3);
        Sheet::setSource(c, Rgba::bytes(14, 10, 8, 240));
        cairo_fill_preserve(c);
        Sheet::setSource(c, FRAME_GOLD);
        cairo_set_line_width(c, 1);
        cairo_stroke(c);
        // The hotkey's number in the margin above its slot.
        label(c, std::to_string(k + 1), left, y - (hi ? 16 : 12), tileSize, hi ? 12 : 9,
              FRAME_GOLD);
    }
    return sheet;
}

namespace {

// A line-high sign: filled in its colour with a dark rim, so that it reads on the log's shade and
// on a bright floor alike.
Sheet statusSign(int tileSize, const Rgba& colour, void (*glyph)(cairo_t*)) {
    const int s = high(tileSize) ? 24 : 16;
    Sheet sheet(s, s);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    // From here on all measures are parts of the sign's side; the rim of 0.08 comes to 1.28 pixels
    // at 16 and 1.92 at 24.
    cairo_scale(c, s, s);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    glyph(c);
    Sheet::setSource(c, colour);
    cairo_fill_preserve(c);
    Sheet::setSource(c, Rgba::bytes(20, 14, 8));
    cairo_set_line_width(c, 0.08);
    cairo_stroke(c);
    return sheet;
}

void glyphLoaf(cairo_t* c) {
    cairo_move_to(c, 0.12, 0.78);
    cairo_curve_to(c, 0.04, 0.3, 0.96, 0.3, 0.88, 0.78);
    cairo_close_path(c);
    // The baker's cuts across the top.
    for (double x : {0.34, 0.5, 0.66}) {
        // Each cut goes out and back along the same line and so encloses no area: the fill in
        // statusSign passes over it, and only the dark stroke makes it visible.
        cairo_move_to(c, x - 0.05, 0.44);
        cairo_line_to(c, x + 0.05, 0.56);
        cairo_line_to(c, x - 0.05, 0.44);
    }
}

} // namespace

Sheet HudSheets::hungerIcon(int tileSize) {
    return statusSign(tileSize, Rgba::bytes(205, 150, 70), glyphLoaf);
}

Sheet HudSheets::thirstIcon(int tileSize) {
    return statusSign(tileSize, Rgba::bytes(80, 150, 230), glyphDrop);
}

Sheet HudSheets::talentConnectors(int tileSize) {
    const bool hi = high(tileSize);
    const int w = hi ? 18 : 12, h = hi ? 45 : 30;
    Sheet sheet(2 * w, h);
    Sheet::Context context = sheet.context();
    cairo_t* c = context.get();
    cairo_set_line_width(c, hi ? 3 : 2);
    Sheet::setSource(c, Rgba::bytes(223, 159, 0));
    // The bend sits level with the middle of the dependent row's box.
    const double bend = h * 2.0 / 3.0;
    for (int frame = 0; frame < 2; ++frame) {
        const double x = frame * w + w / 4.0;
        // The first dependent row's line starts just under its parent's box.
        cairo_move_to(c, x, frame == 0 ? h / 8.0 : 0);
        cairo_line_to(c, x, bend);
        // Ends on the cell's right edge. Cairo's default butt cap adds nothing beyond that point,
        // so the left picture does not run into the right one.
        cairo_line_to(c, (frame + 1) * w, bend);
        cairo_stroke(c);
    }
    return sheet;
}

std::optional<Sheet> HudSheets::byName(const std::string& name, int tileSize) {
    static constexpr std::array<const char*, 6> RESISTANCE_FILES = {
        "interface/physicalResistance.png", "interface/diseaseResistance.png",
        "interface/poisonResistance.png",   "interface/fireResistance.png",
        "interface/frostResistance.png",    "interface/shockResistance.png"};
    // The position in the list is the kind handed to resistanceIcon, so both lists must keep the
    // same order.
    for (int kind = 0; kind < 6; ++kind) {
        if (name == RESISTANCE_FILES[std::size_t(kind)]) {
            return resistanceIcon(kind, tileSize);
        }
    }
    if (name == "interface/levelScreen.png") {
        return levelScreen(tileSize);
    }
    if (name == "interface/healthBar.png") {
        return healthBar(tileSize);
    }
    if (name == "interface/healthLevel.png") {
        return healthLevel(tileSize);
    }
    if (name == "interface/energyLevel.png") {
        return energyLevel(tileSize);
    }
    if (name == "interface/effectIcons.png") {
        return effectIcons(tileSize);
    }
    if (name == "interface/effectClock.png") {
        return effectClock(tileSize);
    }
    if (name == "interface/spellSchools.png") {
        return spellSchools(tileSize);
    }
    if (name == "interface/spellIcons.png") {
        return spellIcons(tileSize);
    }
    if (name == "interface/talentIcons.png") {
        return talentIcons(tileSize);
    }
    if (name == "interface/hotkeys.png") {
        return hotkeys(tileSize);
    }
    if (name == "interface/actionBar.png") {
        return actionBar(tileSize);
    }
    if (name == "interface/hungerIcon.png") {
        return hungerIcon(tileSize);
    }
    if (name == "interface/thirstIcon.png") {
        return thirstIcon(tileSize);
    }
    if (name == "interface/talentConnectors.png") {
        return talentConnectors(tileSize);
    }
    // Names are compared whole and with case, so a name with the size folder still in front ends
    // up here as well.
    return std::nullopt;
}

} // namespace quarn
