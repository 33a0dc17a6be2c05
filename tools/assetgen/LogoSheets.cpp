/*
 * Paints the gilded title pictures with cairo and Pango, and lists the files they fill. Lettering
 * follows one path: placeText fits a text into a box, textPath puts its outline on the context,
 * and gildedText fills and strokes it; the logo and the heading then add drawRule beneath. The
 * frame, the ribbons and the key plate get their surfaces from Plaque::paint instead. byName turns
 * a file name into a picture, while addEntries announces the same names with their pixel sizes, so
 * the two must agree on each name and size.
 */
#include "LogoSheets.h"

#include "Painter.h"
#include "Plaque.h"

#include <cairo.h>
#include <cmath>
#include <pango/pangocairo.h>

namespace quarn {

namespace {

using Box = Plaque::Box;
using Bevel = Plaque::Bevel;

// The three golds are the top, middle and bottom stops of the letter gradient in gildedText. GOLD
// also colours the rule and the ribbon edges, and GOLD_DARK the rim of the key label.
const Rgba GOLD_LIGHT = Rgba::bytes(255, 226, 130);
const Rgba GOLD = Rgba::bytes(214, 166, 58);
const Rgba GOLD_DARK = Rgba::bytes(120, 78, 20);
const Rgba OUTLINE = Rgba::bytes(24, 14, 6, 240);
const Rgba GLOW = Rgba::bytes(255, 214, 140);
const Rgba IRON_TOP = Rgba::bytes(72, 74, 80);
const Rgba IRON_BOTTOM = Rgba::bytes(40, 41, 46);
const Rgba INLAY = Rgba::bytes(138, 30, 26);
const Rgba RIBBON_TOP = Rgba::bytes(92, 24, 22);
const Rgba RIBBON_BOTTOM = Rgba::bytes(54, 12, 12);

// Both logo() and bloom() set this text in the same face, which is what makes the halo follow the
// letters of the logo.
constexpr const char* LOGO_TEXT = "QUARNHALL";

// A width and height in whole pixels.
struct Size {
    int w, h;
};

// The key label fits the gap between the default and the optional column and one row pitch of
// the options screen.
Size keyLabelSize(int tileSize) {
    return Painter::highTiles(tileSize) ? Size{147, 45} : Size{98, 30};
}

Size logoSize(int tileSize) {
    return Painter::highTiles(tileSize) ? Size{570, 180} : Size{378, 120};
}

// How far the glow reaches past the logo on the left and top (the logo draws the glow there);
// it reaches as far on the right and bottom.
Size bloomMargin(int tileSize) {
    return Painter::highTiles(tileSize) ? Size{7, 10} : Size{9, 9};
}

// A layout of the text in a bold serif, scaled so that it fills the box's width (or height,
// whichever is tighter), centred in the box.
struct PlacedText {
    // Owned by whoever called placeText: it must be released with g_object_unref once the last
    // path has been taken from it.
    PangoLayout* layout;
    double scale, x, y;
};

// Lays the text out once at a nominal 100 pixels, measures the ink it really covers, and returns
// the scale and offset that bring this ink into the box. Measuring ink rather than the logical
// line box keeps the empty space above and below the glyphs from pushing the text off centre.
PlacedText placeText(cairo_t* cr, const std::string& text, const Box& box, const char* face) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(face);
    pango_font_description_set_absolute_size(font, 100 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    // The smaller ratio wins, so the text keeps its proportions and overflows neither side: ink of
    // 700 x 75 in a box of 350 x 60 gives min(0.5, 0.8) = 0.5. The lower bound of 1 avoids
    // dividing by zero when the text leaves no ink.
    const double scale = std::min(box.w / std::max(1, ink.width), box.h / std::max(1, ink.height));
    // Half of the spare width goes on each side. The ink need not begin at the layout's origin, so
    // its own scaled offset is taken off again.
    const double x = box.x + (box.w - ink.width * scale) / 2 - ink.x * scale;
    const double y = box.y + (box.h - ink.height * scale) / 2 - ink.y * scale;
    return {layout, scale, x, y};
}

// Appends the text's outline to the current path.
void textPath(cairo_t* cr, const PlacedText& t) {
    // Restoring brings back the old transformation but keeps the path, which is not part of
    // cairo's saved state. Line widths set afterwards therefore count in picture pixels and do not
    // grow with the text scale.
    cairo_save(cr);
    cairo_translate(cr, t.x, t.y);
    cairo_scale(cr, t.scale, t.scale);
    pango_cairo_layout_path(cr, t.layout);
    cairo_restore(cr);
}

// Fills the letters with a gold gradient running over the height of the box, then strokes the same
// path in the dark outline colour. The stroke is centred on the letter edge, so half of its width
// covers gold. The path is used up at the end.
void gildedText(cairo_t* cr, const PlacedText& t, const Box& box, double outline) {
    textPath(cr, t);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, box.y, 0, box.y + box.h);
    cairo_pattern_add_color_stop_rgb(gold, 0.0, GOLD_LIGHT.r, GOLD_LIGHT.g, GOLD_LIGHT.b);
    cairo_pattern_add_color_stop_rgb(gold, 0.55, GOLD.r, GOLD.g, GOLD.b);
    cairo_pattern_add_color_stop_rgb(gold, 1.0, GOLD_DARK.r, GOLD_DARK.g, GOLD_DARK.b);
    cairo_set_source(cr, gold);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(gold);
    Sheet::setSource(cr, OUTLINE);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The box the logo's name fills, and the line of its rule, for a picture of the given size.
Box nameBox(const Size& s) {
    return Box{s.w * 0.04, s.h * 0.08, s.w * 0.92, s.h * 0.6};
}

// At 0.83 of the height the rule runs below the name box, which ends at 0.68; the gem reaches up
// 0.07 to 0.76 and so stays clear of the letters.
double ruleY(const Size& s) {
    return s.h * 0.83;
}

// Draws two lines running outward from a diamond-shaped gem in the middle, shifted by dx and dy.
// All measures derive from the picture's size: at 378 x 120 the gem reaches 8.4 pixels from its
// centre, and each line runs from 13.4 to 151.2 pixels from the centre.
void drawRule(cairo_t* cr, const Size& s, double dx, double dy) {
    const double y = ruleY(s) + dy;
    const double cx = s.w / 2.0 + dx;
    const double gem = s.h * 0.07;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const double side : {-1.0, 1.0}) {
        cairo_move_to(cr, cx + side * gem * 1.6, y);
        cairo_line_to(cr, cx + side * s.w * 0.4, y);
    }
    Sheet::setSource(cr, OUTLINE);
    cairo_set_line_width(cr, s.h * 0.045);
    // Both lines are kept in the path and stroked twice, the wide dark stroke first and the narrow
    // gold one over it, which leaves a dark edge on both sides: 5.4 against 2.4 pixels at a height
    // of 120.
    cairo_stroke_preserve(cr);
    Sheet::setSource(cr, GOLD);
    cairo_set_line_width(cr, s.h * 0.02);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, y - gem);
    cairo_line_to(cr, cx + gem, y);
    cairo_line_to(cr, cx, y + gem);
    cairo_line_to(cr, cx - gem, y);
    cairo_close_path(cr);
    // The inner circle sits up and to the left to make a highlight, and the outer one passes
    // through the gem's four corners, so the gradient covers the whole diamond.
    cairo_pattern_t* ruby =
        cairo_pattern_create_radial(cx - gem * 0.3, y - gem * 0.3, 0, cx, y, gem);
    cairo_pattern_add_color_stop_rgb(ruby, 0, 1.0, 0.55, 0.5);
    cairo_pattern_add_color_stop_rgb(ruby, 1, INLAY.r, INLAY.g, INLAY.b);
    cairo_set_source(cr, ruby);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(ruby);
    Sheet::setSource(cr, OUTLINE);
    cairo_set_line_width(cr, s.h * 0.015);
    cairo_stroke(cr);
}

} // namespace

Sheet LogoSheets::logo(int tileSize) {
    const Size s = logoSize(tileSize);
    Sheet sheet(s.w, s.h);
    const Sheet::Context cr = sheet.context();
    const Box box = nameBox(s);
    const PlacedText name = placeText(cr.get(), LOGO_TEXT, box, "DejaVu Serif Bold");
    // A soft drop shadow so the name stands off any background.
    cairo_save(cr.get());
    // Shifting before the path is built moves only the shadow; the restore below puts the gilded
    // letters back in their place.
    cairo_translate(cr.get(), s.h * 0.02, s.h * 0.03);
    textPath(cr.get(), name);
    cairo_set_source_rgba(cr.get(), 0, 0, 0, 0.5);
    cairo_fill(cr.get());
    cairo_restore(cr.get());
    gildedText(cr.get(), name, box, s.h * 0.02);
    g_object_unref(name.layout);
    drawRule(cr.get(), s, 0, 0);
    return sheet;
}

Sheet LogoSheets::bloom(int tileSize) {
    const Size s = logoSize(tileSize);
    const Size m = bloomMargin(tileSize);
    Sheet sheet(s.w + 2 * m.w, s.h + 2 * m.h);
    const Sheet::Context cr = sheet.context();
    // A halo of the letters' own shape, within the margin: strokes from wide and faint to narrow
    // and strong.
    Box box = nameBox(s);
    // The box moves by the margin but keeps the logo's size, so the text gets the same scale and
    // the halo lies exactly around the logo's letters when this picture is drawn one margin
    // further left and up.
    box.x += m.w;
    box.y += m.h;
    const PlacedText name = placeText(cr.get(), LOGO_TEXT, box, "DejaVu Serif Bold");
    // The smaller margin limits the halo on both axes: 9 for the normal tiles, 7 for the large
    // ones.
    const double reach = std::min(m.w, m.h);
    for (int pass = 6; pass >= 1; --pass) {
        textPath(cr.get(), name);
        cairo_set_source_rgba(cr.get(), GLOW.r, GLOW.g, GLOW.b, 0.12);
        // Half of a stroke lies outside the letter, so with a reach of 9 the widths 18, 15, 12, 9,
        // 6 and 3 extend 9 down to 1.5 pixels outward. Close to the letters all six faint layers
        // overlap and add up to about 0.54 opacity, while the outermost ring has only one.
        cairo_set_line_width(cr.get(), reach * pass / 3.0);
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr.get());
    }
    // A faint oval of light behind everything.
    cairo_save(cr.get());
    cairo_translate(cr.get(), sheet.width() / 2.0, sheet.height() / 2.0);
    // Scales the unit circle to an ellipse that touches the picture's edges. The light is already
    // fully transparent at 0.9 of the radius, so no hard rim shows.
    cairo_scale(cr.get(), sheet.width() / 2.0, sheet.height() / 2.0);
    cairo_pattern_t* oval = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(oval, 0, GLOW.r, GLOW.g, GLOW.b, 0.35);
    cairo_pattern_add_color_stop_rgba(oval, 0.9, GLOW.r, GLOW.g, GLOW.b, 0);
    cairo_set_source(cr.get(), oval);
    cairo_arc(cr.get(), 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr.get());
    cairo_pattern_destroy(oval);
    cairo_restore(cr.get());
    // The letters themselves stay clear, so the logo under the glow keeps its edges.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_DEST_OUT);
    textPath(cr.get(), name);
    // With this operator only the alpha counts: 0.85 takes away that share of what lies under the
    // letters and leaves 15 percent of the glow.
    cairo_set_source_rgba(cr.get(), 0, 0, 0, 0.85);
    cairo_fill(cr.get());
    g_object_unref(name.layout);
    return sheet;
}

Sheet LogoSheets::frame(int tileSize) {
    const int size = Painter::highTiles(tileSize) ? 66 : 48;
    // The picture is a grid of three by three cells, 16 pixels each for the normal tiles and 22
    // for the large ones. The widths below are given for the large cell and scaled down, with
    // lower bounds that keep thin lines visible: the rim would shrink to 1.3 pixels and is held at
    // 1.5.
    const int cell = size / 3;
    const double scale = cell / 22.0;
    Sheet sheet(size, size);
    const Box all{0, 0, 1.0 * size, 1.0 * size};
    // Dark iron with a square-cut corner, a red inlay line, and a near-black centre that tiles.
    Bevel iron;
    iron.rim = Rgba::bytes(150, 152, 160);
    iron.rimWidth = std::max(1.5, 1.8 * scale);
    // One face colour, so the side pieces tile downward as well as the top ones across.
    iron.faceTop = IRON_TOP.mixed(IRON_BOTTOM, 0.5);
    iron.faceBottom = iron.faceTop;
    iron.bevelWidth = std::max(2.0, 2.6 * scale);
    Plaque::paint(sheet, all, cell * 0.25, iron, all);
    Bevel panel;
    panel.rim = INLAY;
    panel.rimWidth = std::max(1.5, 1.6 * scale);
    panel.faceTop = Rgba::bytes(16, 12, 12, 235);
    panel.faceBottom = Rgba::bytes(16, 12, 12, 235);
    panel.bevelWidth = std::max(1.0, 1.4 * scale);
    panel.sunken = true;
    // The panel starts half a cell in, at 8 or 11 pixels, so the outer cells are half iron and
    // half panel while the middle cell holds panel only.
    const double inset = std::round(cell * 0.5);
    Plaque::paint(sheet, Box{inset, inset, size - 2 * inset, size - 2 * inset}, cell * 0.1, panel,
                  all);
    // Square rivets in the corners.
    const Sheet::Context cr = sheet.context();
    // Bit by bit, i gives the left or right side (i % 2) and the top or bottom (i / 2). The rivets
    // stay inside the corner cells, which keeps them out of the edge pieces that get repeated.
    for (int i = 0; i < 4; ++i) {
        const double cx = (i % 2 == 0) ? cell * 0.4 : size - cell * 0.4;
        const double cy = (i / 2 == 0) ? cell * 0.4 : size - cell * 0.4;
        const double r = std::max(1.5, cell * 0.12);
        cairo_rectangle(cr.get(), cx - r - 0.7, cy - r - 0.7, 2 * r + 1.4, 2 * r + 1.4);
        Sheet::setSource(cr.get(), OUTLINE);
        cairo_fill(cr.get());
        cairo_rectangle(cr.get(), cx - r, cy - r, 2 * r, 2 * r);
        Sheet::setSource(cr.get(), Rgba::bytes(196, 198, 206));
        cairo_fill(cr.get());
    }
    return sheet;
}

Sheet LogoSheets::banner(int tileSize, const std::string& title) {
    const int w = Painter::highTiles(tileSize) ? 750 : 500;
    const int h = Painter::highTiles(tileSize) ? 75 : 50;
    Sheet sheet(w, h);
    const double scale = h / 50.0;
    Bevel ribbon;
    ribbon.rim = GOLD;
    ribbon.rimWidth = 2.2 * scale;
    ribbon.faceTop = RIBBON_TOP;
    ribbon.faceBottom = RIBBON_BOTTOM;
    ribbon.bevelWidth = 2.5 * scale;
    ribbon.grain = 0.04;
    ribbon.shadow = 0.5;
    const Box all{0, 0, 1.0 * w, 1.0 * h};
    Plaque::paint(sheet, Box{w * 0.06, 2 * scale, w * 0.88, h - 6 * scale}, h * 0.3, ribbon, all);
    const Sheet::Context cr = sheet.context();
    // Swallow-tail ends left and right of the ribbon.
    for (const double side : {-1.0, 1.0}) {
        const double edge = side < 0 ? w * 0.065 : w * 0.935;
        const double tip = side < 0 ? 1.0 : w - 1.0;
        // Five corners from the ribbon out to the upper tip, back to the notch, out to the lower
        // tip and back. On the left at width 500 the edge is at 32.5, the tip at 1 and the notch
        // at 20; the ribbon starts at 30, so the tail overlaps it by 2.5 pixels and no gap opens.
        const double xy[] = {edge,    h * 0.22, tip,      h * 0.22, edge + side * w * 0.025,
                             h * 0.5, tip,      h * 0.78, edge,     h * 0.78};
        Plaque::fillPolygon(sheet, xy, 5, RIBBON_BOTTOM, GOLD, 1.5 * scale);
    }
    // Narrower than the ribbon, so a long title is shrunk to this width and stays off the tails,
    // while a short one is limited by the height.
    const Box text{w * 0.15, h * 0.18, w * 0.7, h * 0.56};
    const PlacedText placed = placeText(cr.get(), title, text, "DejaVu Serif Bold");
    gildedText(cr.get(), placed, text, 1.4 * scale);
    g_object_unref(placed.layout);
    return sheet;
}

Sheet LogoSheets::keyLabel(int tileSize) {
    const Size size = keyLabelSize(tileSize);
    Sheet sheet(size.w, size.h);
    const double scale = size.h / 30.0;
    Bevel key;
    key.rim = GOLD_DARK;
    key.rimWidth = 1.5 * scale;
    key.faceTop = IRON_TOP;
    key.faceBottom = IRON_BOTTOM;
    key.bevelWidth = 2.0 * scale;
    key.sunken = true;
    key.shadow = 0.4;
    const Box all{0, 0, 1.0 * size.w, 1.0 * size.h};
    // Leaves one scaled pixel free on the left and top and two on the right and bottom.
    Plaque::paint(sheet, Box{1.0 * scale, 1.0 * scale, size.w - 3.0 * scale, size.h - 3.0 * scale},
                  5.0 * scale, key, all);
    return sheet;
}

Sheet LogoSheets::heading(int tileSize) {
    const Size size = Painter::highTiles(tileSize) ? Size{590, 135} : Size{394, 90};
    Sheet sheet(size.w, size.h);
    const Sheet::Context cr = sheet.context();
    const Box text{size.w * 0.05, size.h * 0.1, size.w * 0.9, size.h * 0.58};
    const double scale = size.h / 90.0;
    const PlacedText placed = placeText(cr.get(), "Create Your Hero", text, "DejaVu Serif Bold");
    // A soft shadow first, so the letters stand off any background.
    cairo_save(cr.get());
    cairo_translate(cr.get(), 2 * scale, 3 * scale);
    textPath(cr.get(), placed);
    Sheet::setSource(cr.get(), Rgba{0, 0, 0, 0.55});
    cairo_fill(cr.get());
    cairo_restore(cr.get());
    gildedText(cr.get(), placed, text, 1.6 * scale);
    g_object_unref(placed.layout);
    drawRule(cr.get(), size, 0, 0);
    return sheet;
}

// Expects the name without the tile-size folder, so "interface/keyConfig.png" matches but a full
// "images/..." path does not. A picture added here also needs its entry in addEntries.
std::optional<Sheet> LogoSheets::byName(const std::string& name, int tileSize) {
    if (name == "interface/quarnLogo.png") {
        return logo(tileSize);
    }
    if (name == "interface/logoBloom.png") {
        return bloom(tileSize);
    }
    if (name == "interface/deathFrame.png") {
        return frame(tileSize);
    }
    if (name == "interface/termsBanner.png") {
        return banner(tileSize, "Terms of Use");
    }
    if (name == "interface/creditsBanner.png") {
        return banner(tileSize, "Credits");
    }
    if (name == "interface/highscoreBanner.png") {
        return banner(tileSize, "High Scores");
    }
    if (name == "interface/createQuarn.png") {
        return heading(tileSize);
    }
    if (name == "interface/heritageBanner.png") {
        return banner(tileSize, "Heritages");
    }
    if (name == "interface/challengeBanner.png") {
        return banner(tileSize, "Challenges");
    }
    if (name == "interface/keyConfig.png") {
        return keyLabel(tileSize);
    }
    return std::nullopt;
}

void LogoSheets::addEntries(std::vector<AssetEntry>& out) {
    for (const int tile : {32, 48}) {
        const std::string folder =
            "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/interface/";
        const Size logo = logoSize(tile);
        const Size margin = bloomMargin(tile);
        // The sizes of the frame, the banners and the heading are written out again here and must
        // be changed together with those in frame(), banner() and heading().
        const int frame = Painter::highTiles(tile) ? 66 : 48;
        const Size banner = Painter::highTiles(tile) ? Size{750, 75} : Size{500, 50};
        out.push_back({folder + "quarnLogo.png", AssetKind::Image, logo.w, logo.h, 1, 1, 0});
        out.push_back({folder + "logoBloom.png", AssetKind::Image, logo.w + 2 * margin.w,
                       logo.h + 2 * margin.h, 1, 1, 0});
        // The one picture cut into a grid, three columns by three rows; the others are a single
        // frame.
        out.push_back({folder + "deathFrame.png", AssetKind::Image, frame, frame, 3, 3, 0});
        out.push_back({folder + "termsBanner.png", AssetKind::Image, banner.w, banner.h, 1, 1, 0});
        out.push_back(
            {folder + "creditsBanner.png", AssetKind::Image, banner.w, banner.h, 1, 1, 0});
        out.push_back(
            {folder + "highscoreBanner.png", AssetKind::Image, banner.w, banner.h, 1, 1, 0});
        out.push_back(
            {folder + "heritageBanner.png", AssetKind::Image, banner.w, banner.h, 1, 1, 0});
        out.push_back(
            {folder + "challengeBanner.png", AssetKind::Image, banner.w, banner.h, 1, 1, 0});
        const Size key = keyLabelSize(tile);
        out.push_back({folder + "keyConfig.png", AssetKind::Image, key.w, key.h, 1, 1, 0});
        const Size heading = Painter::highTiles(tile) ? Size{590, 135} : Size{394, 90};
        out.push_back(
            {folder + "createQuarn.png", AssetKind::Image, heading.w, heading.h, 1, 1, 0});
    }
}

} // namespace quarn
