/*
 * Draws a 480 by 300 start-up picture and a 442 by 10 progress bar with cairo, and hands them out
 * by file name. splash() paints back to front on one context: sky, stars, moon, hall, name, then
 * the footer with its empty slot, so a later step may cover an earlier one. The bar is a sheet of
 * its own, and the slot takes its size from the same constants. The scene is laid out in plain
 * numbers for this canvas, so a change to SPLASH_WIDTH or SPLASH_HEIGHT means reworking those
 * numbers too.
 */
#include "SplashPictures.h"

#include "Painter.h"

#include <cairo.h>

#include <cmath>

namespace quarn {

namespace {

// The slot the bar fills: the dialog draws the bar from (19, 273), 442 by 10.
constexpr double SLOT_X = 19;
// With a 442-pixel bar the margins match: 19 + 442 + 19 = 480. The slot position must agree with
// where the dialog draws the bar, or the bar misses its slot.
constexpr double SLOT_Y = 273;

void drawStars(cairo_t* cr) {
    // A fixed scatter, so every build draws the same sky.
    unsigned state = 0x5eed;
    for (int i = 0; i < 70; ++i) {
        // The unsigned wrap-around is part of this generator. Its lowest bits repeat after short
        // cycles, so x and y are taken from bit 8 upwards. Adding or removing a step here moves
        // the stars that follow.
        state = state * 1103515245u + 12345u;
        const double x = (state >> 8) % 480;
        state = state * 1103515245u + 12345u;
        const double y = (state >> 8) % 150;
        const double bright = 0.35 + ((state >> 4) % 60) / 100.0;
        cairo_set_source_rgba(cr, 0.9, 0.9, 1.0, bright);
        cairo_arc(cr, x + 0.5, y + 0.5, i % 7 == 0 ? 1.2 : 0.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void drawHall(cairo_t* cr) {
    const Rgba stone = Rgba::bytes(24, 22, 34);
    Sheet::setSource(cr, stone);
    // Hills, then the hall: a long roof between two towers, with a tall keep in the middle.
    cairo_move_to(cr, 0, 215);
    cairo_curve_to(cr, 120, 185, 330, 190, 480, 210);
    cairo_line_to(cr, 480, 250);
    cairo_line_to(cr, 0, 250);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The four boxes share one path and overlap, for example hall and left tower from x 150 to
    // 165. They wind the same way, so cairo's default winding rule fills the overlaps instead of
    // cutting holes.
    cairo_rectangle(cr, 150, 170, 180, 45);
    cairo_rectangle(cr, 135, 140, 30, 75);
    cairo_rectangle(cr, 315, 140, 30, 75);
    cairo_rectangle(cr, 220, 118, 40, 97);
    cairo_fill(cr);
    for (const double x : {135.0, 315.0, 220.0}) {
        // The exact comparison works because x is copied from the same literal. Widths and tops
        // repeat those of the rectangles above, so a moved tower needs its roof moved too.
        const double w = x == 220.0 ? 40 : 30;
        const double top = x == 220.0 ? 118 : 140;
        cairo_move_to(cr, x - 4, top);
        cairo_line_to(cr, x + w / 2, top - (x == 220.0 ? 34 : 26));
        cairo_line_to(cr, x + w + 4, top);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // Lit windows.
    cairo_set_source_rgba(cr, 1.0, 0.74, 0.28, 0.9);
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, 170 + i * 26, 186, 6, 10);
    }
    cairo_rectangle(cr, 237, 138, 6, 12);
    cairo_rectangle(cr, 146, 156, 6, 10);
    cairo_rectangle(cr, 326, 156, 6, 10);
    cairo_fill(cr);
}

void drawName(cairo_t* cr) {
    cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 46);
    cairo_text_extents_t size;
    cairo_text_extents(cr, "QUARNHALL", &size);
    // Centres the ink rather than the advance, since x_bearing is the distance from the origin to
    // the first ink. With a width of 300 and a bearing of 2, x is 88 and the ink runs from 90 to
    // 390.
    const double x = (480 - size.width) / 2 - size.x_bearing;
    const double y = 72;
    cairo_move_to(cr, x + 2, y + 3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_show_text(cr, "QUARNHALL");
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, y - 40, 0, y);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.93, 0.6);
    cairo_pattern_add_color_stop_rgb(gold, 0.55, 0.86, 0.62, 0.16);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.6, 0.38, 0.08);
    // Showing the shadow text moved the current point, so the origin has to be set again.
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, "QUARNHALL");
    cairo_set_source(cr, gold);
    // Keeps the letter path, so the stroke below can edge the same outlines.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.3, 0.18, 0.04, 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_pattern_destroy(gold);
    // A thin rule under the name.
    cairo_set_source_rgba(cr, 0.86, 0.62, 0.16, 0.8);
    cairo_rectangle(cr, 120, 86, 240, 1.5);
    cairo_fill(cr);
}

void drawFooter(cairo_t* cr) {
    // A dark strip that carries the version line and the bar's slot.
    Painter::verticalGradient(cr, 0, 250, 480, 50, Rgba::bytes(14, 12, 18), Rgba::bytes(6, 5, 8));
    cairo_set_source_rgba(cr, 0.86, 0.62, 0.16, 0.7);
    cairo_rectangle(cr, 0, 250, 480, 1);
    cairo_fill(cr);
    // The empty slot, recessed, one pixel larger than the bar on every side.
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.03);
    cairo_rectangle(cr, SLOT_X - 1, SLOT_Y - 1, SplashPictures::BAR_WIDTH + 2,
                    SplashPictures::BAR_HEIGHT + 2);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.45, 0.40, 0.35, 0.8);
    cairo_set_line_width(cr, 1.0);
    // The half-pixel offset puts the one-pixel line on whole pixels: the left side, centred on
    // 17.5, covers column 17, just outside the slot that starts at 18.
    cairo_rectangle(cr, SLOT_X - 1.5, SLOT_Y - 1.5, SplashPictures::BAR_WIDTH + 3,
                    SplashPictures::BAR_HEIGHT + 3);
    cairo_stroke(cr);
}

} // namespace

Sheet SplashPictures::splash() {
    Sheet sheet(SPLASH_WIDTH, SPLASH_HEIGHT);
    const Sheet::Context context = sheet.context();
    cairo_t* cr = context.get();
    Painter::verticalGradient(cr, 0, 0, 480, 250, Rgba::bytes(10, 14, 40), Rgba::bytes(70, 44, 60));
    drawStars(cr);
    // A low moon behind the keep.
    cairo_set_source_rgba(cr, 0.95, 0.92, 0.8, 0.85);
    cairo_arc(cr, 330, 118, 16, 0, 2 * M_PI);
    cairo_fill(cr);
    drawHall(cr);
    drawName(cr);
    drawFooter(cr);
    return sheet;
}

Sheet SplashPictures::bar() {
    Sheet sheet(BAR_WIDTH, BAR_HEIGHT);
    const Sheet::Context context = sheet.context();
    cairo_t* cr = context.get();
    Painter::verticalGradient(cr, 0, 0, BAR_WIDTH, BAR_HEIGHT, Rgba::bytes(255, 224, 128),
                              Rgba::bytes(176, 92, 12));
    // A highlight along the top and notches every 34 pixels, so growth is easy to see.
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.55);
    cairo_rectangle(cr, 0, 1, BAR_WIDTH, 2);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.35, 0.16, 0.0, 0.45);
    // 442 is 13 times 34, so the last notch is at 408 and the 12 notches cut the bar into 13 equal
    // parts.
    for (int x = 34; x < BAR_WIDTH; x += 34) {
        cairo_rectangle(cr, x, 0, 1, BAR_HEIGHT);
    }
    cairo_fill(cr);
    return sheet;
}

std::optional<Sheet> SplashPictures::byName(const std::string& name) {
    if (name == "splashScreen.png") {
        return splash();
    }
    if (name == "progressBar.png") {
        return bar();
    }
    return std::nullopt;
}

void SplashPictures::addEntries(std::vector<AssetEntry>& out) {
    // These paths are the names byName accepts with "images/shared/" in front, so rename both
    // together.
    out.push_back(
        {"images/shared/splashScreen.png", AssetKind::Image, SPLASH_WIDTH, SPLASH_HEIGHT, 1, 1, 0});
    out.push_back(
        {"images/shared/progressBar.png", AssetKind::Image, BAR_WIDTH, BAR_HEIGHT, 1, 1, 0});
}

} // namespace quarn
