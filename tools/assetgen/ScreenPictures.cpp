/*
 * Paints the full-screen backgrounds, the two victory pictures and the strips of tick boxes with
 * cairo, and lists them as asset entries. entries() names the files with their pixel sizes and
 * grids, and byName() turns a name without its image folder into the matching sheet. The painters
 * work from back to front on one cairo context, so a shape covers what was drawn before it and the
 * order of the calls is part of the picture. A strip stacks four states of a box as rows, with a
 * row height that follows the tile size; scenes and victory pictures ignore the tile size.
 */
#include "ScreenPictures.h"

#include "HeroSheets.h"
#include "Painter.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

namespace quarn {

namespace {

// The scenes mix W and H with literal coordinates that run to 1280 and 800, so changing these
// sizes alone would leave the hills and floors out of step with the canvas.
constexpr int W = ScreenPictures::SCENE_WIDTH;
constexpr int H = ScreenPictures::SCENE_HEIGHT;

using Point = Painter::Point;

// A small fixed sequence for stars, books and stones, so every run draws the same picture.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    double next() {
        // The 32-bit state wraps on overflow, which is well defined for unsigned numbers and is
        // part of the generator.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits and divides the remaining 24 by 2^24, so the result starts at 0 and
        // stays below 1.
        return double(state_ >> 8) / double(1u << 24);
    }
    // Since next() stays below 1, a cast to int does not reach a whole upper bound:
    // int(between(120, 255)) gives 120 to 254.
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    // Moves on with each number drawn, so an extra draw in the middle of a scene shifts everything
    // scattered after it.
    std::uint32_t state_;
};

void rect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c) {
    Sheet::setSource(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void circle(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    Sheet::setSource(cr, c);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A disc that fades from the colour's own alpha in the middle to nothing at radius r. Both stops
// share the same red, green and blue, so only the opacity changes on the way out.
void glow(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to the pattern after cairo_set_source, so this gives up
    // just the one taken at creation.
    cairo_pattern_destroy(p);
}

void polygon(cairo_t* cr, std::initializer_list<Point> points, const Rgba& c) {
    Painter::polygonPath(cr, points);
    Sheet::setSource(cr, c);
    cairo_fill(cr);
}

// The round caps reach half the width past both end points. Colour, width and cap stay set in the
// context afterwards, so code that strokes its own path has to set them again.
void line(cairo_t* cr, double x1, double y1, double x2, double y2, double width, const Rgba& c) {
    Sheet::setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// The seed fixes the pattern of stars; top and bottom bound their centres, and later shapes may
// cover some of them.
void stars(cairo_t* cr, double top, double bottom, int count, std::uint32_t seed) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const double x = s.between(0, W);
        const double y = s.between(top, bottom);
        circle(cr, x, y, s.between(0.6, 1.8), Rgba::bytes(255, 250, 220, int(s.between(120, 255))));
    }
}

// A wall of towers and battlements standing on the line y, from x0 to x1.
void battlements(cairo_t* cr, double x0, double x1, double y, double height, const Rgba& c) {
    rect(cr, x0, y - height, x1 - x0, height, c);
    for (double x = x0; x < x1; x += 24) {
        rect(cr, x, y - height - 14, 14, 14, c);
    }
}

void window(cairo_t* cr, double x, double y, double w, double h, const Rgba& c) {
    rect(cr, x, y, w, h, c);
    // The halo goes over the pane and spills onto the wall around it; for a 12 by 22 window its
    // radius is 22 * 1.6 = 35.2.
    glow(cr, x + w / 2, y + h / 2, std::max(w, h) * 1.6, Rgba{c.r, c.g, c.b, 0.25});
}

void flame(cairo_t* cr, double x, double y, double size) {
    polygon(cr,
            {{x - size, y},
             {x - size * 0.4, y - size * 2.2},
             {x, y - size * 1.2},
             {x + size * 0.5, y - size * 2.6},
             {x + size, y}},
            Rgba::bytes(240, 110, 20));
    polygon(cr, {{x - size * 0.5, y}, {x, y - size * 1.5}, {x + size * 0.5, y}},
            Rgba::bytes(255, 220, 90));
}

void torch(cairo_t* cr, double x, double y) {
    // The halo comes first so that the stick and the flame stay crisp on top of it. The stick runs
    // from y - 10 to y + 40, and the flame starts two pixels below its top.
    glow(cr, x, y - 30, 140, Rgba::bytes(255, 150, 50, 110));
    rect(cr, x - 5, y - 10, 10, 50, Rgba::bytes(70, 45, 25));
    flame(cr, x, y - 8, 14);
}

// ---- the five scenes ----

// Night: a lit keep on its hill under the moon.
void loginScene(cairo_t* cr) {
    // The sky, stars and moon are laid down before the far ridge, the hill and the keep, which
    // then cut them off along their outlines.
    Painter::verticalGradient(cr, 0, 0, W, H, Rgba::bytes(8, 12, 38), Rgba::bytes(62, 34, 86));
    stars(cr, 0, 480, 220, 7);
    glow(cr, 1010, 150, 180, Rgba::bytes(240, 235, 200, 90));
    circle(cr, 1010, 150, 58, Rgba::bytes(240, 236, 210));
    circle(cr, 990, 135, 10, Rgba::bytes(210, 206, 185));
    circle(cr, 1030, 170, 14, Rgba::bytes(215, 210, 190));
    // The ridge is a little lighter than the hill and the keep in front of it, which sets it back
    // in the distance.
    const Rgba far = Rgba::bytes(30, 26, 58);
    polygon(cr,
            {{0, 600},
             {220, 520},
             {480, 570},
             {760, 500},
             {1040, 560},
             {1280, 520},
             {1280, 800},
             {0, 800}},
            far);
    const Rgba stone = Rgba::bytes(16, 14, 30);
    polygon(cr, {{0, 700}, {300, 640}, {640, 610}, {980, 640}, {1280, 690}, {1280, 800}, {0, 800}},
            Rgba::bytes(12, 18, 22));
    battlements(cr, 470, 810, 620, 170, stone);
    rect(cr, 590, 250, 100, 370, stone);
    polygon(cr, {{580, 250}, {640, 170}, {700, 250}}, stone);
    rect(cr, 450, 330, 60, 290, stone);
    polygon(cr, {{442, 330}, {480, 270}, {518, 330}}, stone);
    rect(cr, 770, 330, 60, 290, stone);
    polygon(cr, {{762, 330}, {800, 270}, {838, 330}}, stone);
    const Rgba lit = Rgba::bytes(255, 200, 90);
    // The login form stands on the keep between the towers: only the towers' windows are lit,
    // clear of its captions, fields and boxes.
    for (const Point& p : {Point{470, 380}, Point{790, 380}, Point{470, 460}, Point{790, 460}}) {
        // At 12 wide, the windows fit inside the side towers, which span x 450 to 510 and 770 to
        // 830.
        window(cr, p.first, p.second, 12, 22, lit);
    }
    // The open gate and the lit road down the hill.
    polygon(cr, {{615, 620}, {615, 560}, {640, 535}, {665, 560}, {665, 620}},
            Rgba::bytes(255, 170, 70));
    // The road's upper edge is the gate's lower edge, from 615 to 665 at y 620, so moving one
    // means moving the other. Its alpha of 200 lets the dark hill tint it.
    polygon(cr, {{615, 620}, {665, 620}, {760, 800}, {520, 800}}, Rgba::bytes(70, 52, 40, 200));
}

// Indoors by the hearth: brick wall, banners and a fire.
void heroScene(cairo_t* cr) {
    Painter::verticalGradient(cr, 0, 0, W, 620, Rgba::bytes(96, 54, 32), Rgba::bytes(58, 30, 18));
    const Rgba mortar = Rgba::bytes(40, 22, 14, 160);
    // Sixteen courses of 40 pixels: the last starts at 600 and its upright joints run down to 640.
    // The floor, painted afterwards from 620, covers that excess.
    for (int row = 0; row * 40 < 620; ++row) {
        line(cr, 0, row * 40, W, row * 40, 3, mortar);
        // Odd courses start half a brick (45 of 90) further right, which staggers the upright
        // joints.
        for (int x = (row % 2) * 45; x < W; x += 90) {
            line(cr, x, row * 40, x, row * 40 + 40, 3, mortar);
        }
    }
    Painter::verticalGradient(cr, 0, 620, W, 180, Rgba::bytes(84, 50, 26), Rgba::bytes(44, 26, 14));
    for (int x = 0; x < W; x += 110) {
        line(cr, x, 620, x - 60, 800, 2, Rgba::bytes(30, 16, 8));
    }
    // The firelight goes onto the wall before the fireplace is built over its middle, so it shows
    // as a halo around the stonework and on the floor.
    glow(cr, 640, 520, 520, Rgba::bytes(255, 150, 60, 120));
    rect(cr, 450, 300, 380, 330, Rgba::bytes(128, 118, 106));
    rect(cr, 420, 280, 440, 40, Rgba::bytes(150, 140, 126));
    // The dark opening spans x 510 to 770 and y 380 to 630; the log and the three flames are
    // placed inside it and must be drawn after it.
    rect(cr, 510, 380, 260, 250, Rgba::bytes(20, 10, 6));
    rect(cr, 540, 590, 200, 20, Rgba::bytes(60, 36, 20));
    // A low fire: the hero screen's "Points remaining" line sits in the hearth just above it.
    flame(cr, 585, 605, 22);
    flame(cr, 640, 608, 30);
    flame(cr, 695, 605, 20);
    for (const auto& [x, colour] : {std::pair{180.0, Rgba::bytes(150, 28, 30)},
                                    std::pair{1030.0, Rgba::bytes(30, 60, 150)}}) {
        // The pole sticks out 20 pixels on both sides of the 70 wide cloth. The cloth's notch and
        // the disc share its middle, x + 35.
        line(cr, x - 20, 90, x + 90, 90, 6, Rgba::bytes(60, 40, 20));
        polygon(cr, {{x, 90}, {x + 70, 90}, {x + 70, 430}, {x + 35, 390}, {x, 430}}, colour);
        circle(cr, x + 35, 200, 22, Rgba::bytes(230, 190, 70));
    }
}

// A study at night in green and teal. The menu's buttons and the options table stand over
// the middle of it, so everything there is dim and close in tone: books in faded bindings,
// a window whose moon stays above the table, and the candle's light kept low and to the side.
void menuScene(cairo_t* cr) {
    Painter::verticalGradient(cr, 0, 0, W, H, Rgba::bytes(30, 78, 78), Rgba::bytes(14, 40, 44));
    // One sequence serves both bookcases, so the right one continues where the left one stopped
    // and gets different books.
    Scatter s(21);
    const Rgba wood = Rgba::bytes(44, 32, 22);
    for (double x0 : {60.0, 900.0}) {
        rect(cr, x0, 80, 320, 640, wood);
        for (int shelf = 0; shelf < 5; ++shelf) {
            // Compartments are 104 high at a step of 124, leaving 20 pixels of wood between them;
            // the fifth spans 596 to 700, inside the case that ends at 720.
            const double y = 100 + shelf * 124;
            rect(cr, x0 + 14, y, 292, 104, Rgba::bytes(22, 18, 14));
            // The step is made at the end of the body, by the random width of the book. As that is
            // at least 12, the loop ends.
            for (double x = x0 + 18; x < x0 + 296;) {
                const double w = s.between(12, 26);
                const double h = s.between(70, 100);
                // Books stand on the shelf's floor, so a shorter one starts lower: with h 70 its
                // top is at y + 34. Drawing w - 2 while stepping by w leaves a dark slit between
                // neighbours.
                rect(cr, x, y + 104 - h, w - 2, h,
                     Rgba::bytes(int(s.between(36, 62)), int(s.between(38, 58)),
                                 int(s.between(32, 50))));
                x += w;
            }
        }
        // The lower shelves lie deeper in shadow still: the help texts sit there.
        Painter::verticalGradient(cr, x0, 430, 320, 110, Rgba::bytes(4, 8, 10, 0),
                                  Rgba::bytes(4, 8, 10, 215));
        // Carries on from the end of the gradient above, at y 430 + 110 = 540 and with the same
        // colour and alpha, so no seam shows. Change the two together.
        rect(cr, x0, 540, 320, 180, Rgba::bytes(4, 8, 10, 215));
    }
    // The window between the shelves, a night sky only a shade lighter than the room.
    rect(cr, 520, 110, 240, 300, Rgba::bytes(34, 28, 22));
    // The sky is set in 15 pixels from every side of the frame rectangle, which leaves the frame
    // visible as a border.
    Painter::verticalGradient(cr, 535, 125, 210, 270, Rgba::bytes(18, 30, 50),
                              Rgba::bytes(26, 40, 58));
    circle(cr, 700, 142, 12, Rgba::bytes(120, 128, 124));
    // The bars have the frame's colour, so their round caps vanish into it. They come after the
    // moon and the sky so as to divide them.
    line(cr, 640, 125, 640, 395, 8, Rgba::bytes(34, 28, 22));
    line(cr, 535, 260, 745, 260, 8, Rgba::bytes(34, 28, 22));
    // The desk with an open book, lit from below the table by a lamp out of sight: a candle on
    // it would stand among the table's rows or the help text beside them.
    rect(cr, 430, 560, 420, 40, Rgba::bytes(62, 42, 26));
    rect(cr, 460, 600, 30, 200, Rgba::bytes(50, 34, 20));
    rect(cr, 790, 600, 30, 200, Rgba::bytes(50, 34, 20));
    polygon(cr, {{520, 560}, {640, 548}, {760, 560}, {760, 540}, {640, 528}, {520, 540}},
            Rgba::bytes(120, 112, 96));
    // Drawn last so that its faint light also falls on the desk and its right leg.
    glow(cr, 830, 600, 160, Rgba::bytes(255, 200, 120, 50));
}

// A graveyard under a red sky, with a dead tree. The fallen hero's panel stands right of the
// middle, from the banner down to near the ground: the graves and the tree stand to its left and
// right, and behind it there is only the darkening sky and bare earth.
void deathScene(cairo_t* cr) {
    Painter::verticalGradient(cr, 0, 0, W, H, Rgba::bytes(96, 12, 10), Rgba::bytes(24, 4, 4));
    // The halo and the disc share the centre 300, 380, well left of the dusk's full strength.
    glow(cr, 300, 380, 260, Rgba::bytes(255, 90, 60, 110));
    circle(cr, 300, 380, 80, Rgba::bytes(220, 80, 60));
    // Behind the panel the sky deepens to one quiet tone, with no edge where it begins.
    cairo_pattern_t* dusk = cairo_pattern_create_linear(460, 0, 1240, 0);
    cairo_pattern_add_color_stop_rgba(dusk, 0, 0.1, 0.02, 0.02, 0);
    // The stops are fractions of the 780 pixels from 460 to 1240, so the full strength of 0.6
    // holds from x 616 to 1123 and fades out on both sides.
    cairo_pattern_add_color_stop_rgba(dusk, 0.2, 0.1, 0.02, 0.02, 0.6);
    cairo_pattern_add_color_stop_rgba(dusk, 0.85, 0.1, 0.02, 0.02, 0.6);
    cairo_pattern_add_color_stop_rgba(dusk, 1, 0.1, 0.02, 0.02, 0);
    // Filling the whole canvas is harmless: beyond the gradient's ends cairo repeats the end
    // colours, which are fully transparent here. The ground comes afterwards and so keeps its own
    // colour.
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_set_source(cr, dusk);
    cairo_fill(cr);
    cairo_pattern_destroy(dusk);
    polygon(cr, {{0, 560}, {400, 520}, {800, 560}, {1280, 530}, {1280, 800}, {0, 800}},
            Rgba::bytes(26, 18, 18));
    const Rgba stone = Rgba::bytes(110, 104, 104);
    const Rgba shadow = Rgba::bytes(60, 56, 56);
    // x is the middle of a stone, y its foot and s its scale. At s = 1.2 and y = 690 the slab is
    // 96 wide and its straight part begins at 582.
    for (const auto& [x, y, s] : {std::tuple{120.0, 650.0, 1.0}, std::tuple{300.0, 690.0, 1.2},
                                  std::tuple{470.0, 630.0, 0.8}, std::tuple{1180.0, 700.0, 0.9}}) {
        rect(cr, x - 40 * s, y - 90 * s, 80 * s, 90 * s, stone);
        // A full circle centred on the slab's upper edge: its lower half merges into the slab of
        // the same colour and the upper half makes the rounded top.
        circle(cr, x, y - 90 * s, 40 * s, stone);
        line(cr, x, y - 100 * s, x, y - 40 * s, 8 * s, shadow);
        line(cr, x - 20 * s, y - 80 * s, x + 20 * s, y - 80 * s, 8 * s, shadow);
    }
    // The dead tree leans over the graves on the left.
    const Rgba bark = Rgba::bytes(14, 8, 8);
    // The trunk and its branches follow the graves, so they pass in front wherever they overlap.
    // The branches start inside the trunk or another branch, which hides their joints.
    polygon(cr, {{190, 560}, {210, 300}, {235, 300}, {250, 560}}, bark);
    line(cr, 220, 330, 130, 220, 12, bark);
    line(cr, 170, 270, 130, 280, 7, bark);
    line(cr, 225, 300, 320, 180, 12, bark);
    line(cr, 290, 220, 360, 230, 7, bark);
    line(cr, 222, 360, 330, 330, 9, bark);
    for (const Point& p : {Point{420, 160}, Point{470, 120}, Point{90, 200}}) {
        line(cr, p.first - 18, p.second - 8, p.first, p.second, 4, bark);
        line(cr, p.first, p.second, p.first + 18, p.second - 8, 4, bark);
    }
}

// ground is the y of the foot of the walls, and everything else is measured from it and from the
// width. A house 200 wide and 140 high on ground 600 has its eaves at 460 and its ridge at 460 -
// 110 = 350; the eaves overhang the walls by 14.
void house(cairo_t* cr, double x, double ground, double w, double h, const Rgba& roof) {
    rect(cr, x, ground - h, w, h, Rgba::bytes(94, 88, 78));
    polygon(cr,
            {{x - 14, ground - h}, {x + w / 2, ground - h - w * 0.55}, {x + w + 14, ground - h}},
            roof);
    rect(cr, x + w / 2 - 16, ground - 56, 32, 56, Rgba::bytes(62, 48, 36));
    rect(cr, x + 16, ground - h + 24, 26, 26, Rgba::bytes(66, 72, 80));
    // The offset 42 is the 26 of the window plus the same 16 pixel margin as on the left side.
    rect(cr, x + w - 42, ground - h + 24, 26, 26, Rgba::bytes(66, 72, 80));
}

// The market town on a still, overcast evening. The trade, repair, identify and enchant windows
// cover nearly all of it, so it is drawn in soft, close tones: no sun, no bright clouds, walls
// and roofs muted, nothing that shows through the panels as a bright spot or a hard edge.
void townScene(cairo_t* cr) {
    Painter::verticalGradient(cr, 0, 0, W, H, Rgba::bytes(70, 84, 104), Rgba::bytes(100, 106, 112));
    polygon(cr, {{0, 470}, {300, 420}, {700, 460}, {1100, 410}, {1280, 440}, {1280, 800}, {0, 800}},
            Rgba::bytes(68, 86, 62));
    // Covers the lower part of the hills with the town's green. The houses stand between 580 and
    // 610, so they have to come after it.
    Painter::verticalGradient(cr, 0, 560, W, 240, Rgba::bytes(60, 78, 52), Rgba::bytes(46, 62, 40));
    house(cr, 90, 600, 200, 140, Rgba::bytes(90, 60, 54));
    house(cr, 360, 580, 170, 120, Rgba::bytes(82, 66, 52));
    house(cr, 760, 590, 220, 150, Rgba::bytes(90, 60, 54));
    house(cr, 1040, 610, 180, 130, Rgba::bytes(68, 72, 90));
    polygon(cr, {{560, 800}, {600, 590}, {700, 590}, {760, 800}}, Rgba::bytes(88, 84, 74));
    // The well in the square.
    rect(cr, 605, 520, 90, 60, Rgba::bytes(84, 82, 78));
    // The posts run from the well's rim at 520 up to 450, where the roof, drawn after them, hides
    // their upper ends.
    line(cr, 612, 520, 612, 450, 8, Rgba::bytes(70, 52, 34));
    line(cr, 688, 520, 688, 450, 8, Rgba::bytes(70, 52, 34));
    polygon(cr, {{595, 455}, {650, 420}, {705, 455}}, Rgba::bytes(84, 56, 46));
}

// ---- the victory pictures ----

struct Ruler {
    // victory() fills these fields by position, so their order matters. The robe colours just the
    // figure; the carpet colour also serves the throne's back and the banners of both views, which
    // ties the two halves of the picture together.
    Rgba robe;
    Rgba wall;
    Rgba carpet;
    bool queen;
};

// x is the middle and y the lower edge, so the crown grows upward: 36 pixels for the rounded form
// of the queen, 38 for the three points of the king.
void crown(cairo_t* cr, double x, double y, bool queen) {
    const Rgba gold = Rgba::bytes(250, 210, 70);
    if (queen) {
        polygon(cr, {{x - 26, y}, {x - 18, y - 22}, {x, y - 36}, {x + 18, y - 22}, {x + 26, y}},
                gold);
        circle(cr, x, y - 20, 6, Rgba::bytes(200, 40, 120));
    } else {
        polygon(cr,
                {{x - 30, y},
                 {x - 30, y - 30},
                 {x - 15, y - 14},
                 {x, y - 38},
                 {x + 15, y - 14},
                 {x + 30, y - 30},
                 {x + 30, y}},
                gold);
        circle(cr, x, y - 10, 6, Rgba::bytes(40, 90, 220));
    }
}

// The final view: the throne room in daylight, the new ruler on the throne.
void throneRoom(cairo_t* cr, const Ruler& r) {
    Painter::verticalGradient(cr, 0, 0, W, H, r.wall, r.wall.scaled(0.45));
    for (double x : {120.0, 360.0, 920.0, 1160.0}) {
        rect(cr, x - 40, 60, 80, 740, Rgba::bytes(230, 214, 170));
        rect(cr, x - 52, 60, 104, 30, Rgba::bytes(200, 180, 130));
    }
    // The shafts of light widen from 80 pixels at the top to 360 at the floor. Being mostly
    // transparent and drawn after the columns, they brighten them instead of hiding them.
    for (double x : {240.0, 1040.0}) {
        polygon(cr, {{x - 40, 0}, {x + 40, 0}, {x + 180, 800}, {x - 180, 800}},
                Rgba::bytes(255, 250, 210, 50));
    }
    polygon(cr, {{560, 520}, {720, 520}, {900, 800}, {380, 800}}, r.carpet);
    rect(cr, 520, 470, 240, 60, Rgba::bytes(180, 160, 120));
    // The throne and the ruler on it.
    rect(cr, 560, 180, 160, 300, Rgba::bytes(250, 210, 70));
    // The cloth is set in 16 pixels from the throne's edges, so the gold rectangle beneath remains
    // as a rim.
    rect(cr, 576, 196, 128, 270, r.carpet.scaled(0.7));
    circle(cr, 640, 180, 40, Rgba::bytes(250, 210, 70));
    // Half the width of the hem. The queen's dress spans 530 to 750 and spreads beyond the
    // throne's 560 to 720, while the king's robe stays within it at 570 to 710.
    const double dressWidth = r.queen ? 110 : 70;
    polygon(cr,
            {{640 - 45, 300}, {640 + 45, 300}, {640 + dressWidth, 470}, {640 - dressWidth, 470}},
            r.robe);
    circle(cr, 640, 262, 30, Rgba::bytes(236, 196, 160));
    if (r.queen) {
        polygon(cr, {{610, 250}, {670, 250}, {682, 330}, {598, 330}}, Rgba::bytes(120, 60, 30));
        // The hair has just covered the lower part of the head, so the face is painted again,
        // slightly smaller, leaving the hair on both sides of it.
        circle(cr, 640, 262, 28, Rgba::bytes(236, 196, 160));
    } else {
        polygon(cr, {{618, 275}, {662, 275}, {640, 320}}, Rgba::bytes(200, 200, 200));
    }
    // After the head and the hair, so that its lower edge lies across them.
    crown(cr, 640, 238, r.queen);
    line(cr, 700, 300, 740, 200, 8, Rgba::bytes(250, 210, 70));
    // The ball repeats the colour of the jewel in crown(), so change both together.
    circle(cr, 742, 196, 12, r.queen ? Rgba::bytes(200, 40, 120) : Rgba::bytes(40, 90, 220));
    for (double x : {240.0, 1040.0}) {
        polygon(cr, {{x - 45, 90}, {x + 45, 90}, {x + 45, 400}, {x, 360}, {x - 45, 400}}, r.carpet);
        crown(cr, x, 200, r.queen);
    }
}

// The opening view: the castle gate at night, shut, with torches either side.
void castleGate(cairo_t* cr, double top, const Ruler& r) {
    Painter::verticalGradient(cr, 0, top, W, H, Rgba::bytes(6, 8, 22), Rgba::bytes(30, 34, 58));
    // King and queen get different seeds, and the moon changes sides, so the two nights differ.
    // The wall, painted next, hides the stars that fall below its top at top + 240.
    stars(cr, top, top + 360, 160, r.queen ? 41u : 17u);
    circle(cr, r.queen ? 260 : 1040, top + 120, 40, Rgba::bytes(220, 224, 236));
    const Rgba stone = Rgba::bytes(54, 56, 70);
    battlements(cr, 0, W, top + 800, 560, stone);
    // The courses begin at the wall's upper edge and end at top + 760, one step of 40 above its
    // foot.
    for (int row = 0; row < 14; ++row) {
        const double y = top + 240 + row * 40;
        line(cr, 0, y, W, y, 2, Rgba::bytes(36, 38, 50));
    }
    polygon(
        cr,
        {{470, top + 800}, {470, top + 440}, {640, top + 330}, {810, top + 440}, {810, top + 800}},
        Rgba::bytes(22, 20, 26));
    // The door is 20 pixels narrower than the dark arch on both sides, and that rest reads as the
    // depth of the gateway.
    rect(cr, 490, top + 450, 300, 350, Rgba::bytes(78, 52, 30));
    for (double x = 510; x < 790; x += 46) {
        line(cr, x, top + 450, x, top + 800, 4, Rgba::bytes(50, 32, 18));
    }
    line(cr, 490, top + 560, 790, top + 560, 10, Rgba::bytes(40, 40, 46));
    line(cr, 490, top + 700, 790, top + 700, 10, Rgba::bytes(40, 40, 46));
    // The torches follow the wall and the door, so their glow falls on the stone; the banners come
    // after them and stay untouched by it.
    torch(cr, 400, top + 540);
    torch(cr, 880, top + 540);
    for (double x : {300.0, 980.0}) {
        polygon(cr,
                {{x - 40, top + 300},
                 {x + 40, top + 300},
                 {x + 40, top + 480},
                 {x, top + 450},
                 {x - 40, top + 480}},
                r.carpet.scaled(0.6));
    }
}

// ---- the console's language boxes ----

// One glyph per language, drawn into a box of the row's size centred on (cx, cy).
void glyph(cairo_t* cr, int language, double cx, double cy, double s, const Rgba& c) {
    // The branches below just add to the path, and the one stroke at the end draws it all with
    // these settings. Moving to a new point starts a separate stroke, as for the bar of the A.
    Sheet::setSource(cr, c);
    cairo_set_line_width(cr, std::max(2.0, s * 0.16));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (language == 0) {
        // A plain letter A: the common tongue.
        cairo_move_to(cr, cx - s * 0.5, cy + s * 0.6);
        cairo_line_to(cr, cx, cy - s * 0.6);
        cairo_line_to(cr, cx + s * 0.5, cy + s * 0.6);
        cairo_move_to(cr, cx - s * 0.28, cy + s * 0.1);
        cairo_line_to(cr, cx + s * 0.28, cy + s * 0.1);
    } else if (language == 1) {
        // A six-armed letter, the orcish script's mark.
        cairo_move_to(cr, cx, cy - s * 0.6);
        cairo_line_to(cr, cx, cy + s * 0.6);
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * s * 0.6, cy - s * 0.6);
            cairo_line_to(cr, cx + side * s * 0.1, cy);
            cairo_line_to(cr, cx + side * s * 0.6, cy + s * 0.6);
        }
    } else {
        // A five-pointed star drawn in one stroke: the demonic sigil.
        for (int i = 0; i <= 5; ++i) {
            // Starts at the top, since y grows downward, and turns 144 degrees per step, skipping
            // a corner each time. After five steps, 720 degrees, it is back at the start, which is
            // why the loop makes six points.
            const double a = -M_PI / 2 + i * 4 * M_PI / 5;
            const double x = cx + std::cos(a) * s * 0.62;
            const double y = cy + std::sin(a) * s * 0.62;
            if (i == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
    }
    cairo_stroke(cr);
}

// Indexed directly by the language, which must be 0, 1 or 2, in the same order as the shapes in
// glyph().
const Rgba LANGUAGE_COLOURS[] = {Rgba::bytes(120, 190, 255), Rgba::bytes(130, 220, 90),
                                 Rgba::bytes(255, 80, 60)};

void filterRow(cairo_t* cr, int language, double y, double w, double h, bool enabled,
               bool checked) {
    const double inset = 4;
    const double bx = inset, by = y + inset, bw = w - 2 * inset, bh = h - 2 * inset;
    // The corners follow the shorter side. For a row of 47 by 55 the box is 39 by 47, so the
    // radius is 7.8 and the glyph's s is 39 * 0.55 = 21.45. The width is the shorter side at both
    // row heights, so the glyph keeps its size in both.
    const double radius = std::min(bw, bh) * 0.2;
    // Clears the current point, so that the first arc is not joined to anything drawn before. The
    // arcs run clockwise from the top right and cairo links them with the straight sides; closing
    // the path adds the top edge.
    cairo_new_sub_path(cr);
    cairo_arc(cr, bx + bw - radius, by + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, bx + bw - radius, by + bh - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, bx + radius, by + bh - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, bx + radius, by + radius, radius, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
    const Rgba face = enabled ? Rgba::bytes(44, 28, 16, 235) : Rgba::bytes(56, 55, 54, 235);
    Sheet::setSource(cr, face);
    // Keeps the path, so the rim is stroked along the same outline.
    cairo_fill_preserve(cr);
    const Rgba rim = !enabled  ? Rgba::bytes(118, 114, 108)
                     : checked ? Rgba::bytes(244, 196, 70)
                               : Rgba::bytes(150, 110, 50);
    Sheet::setSource(cr, rim);
    cairo_set_line_width(cr, checked ? 3.0 : 2.0);
    cairo_stroke(cr);
    const Rgba own = LANGUAGE_COLOURS[language];
    // A disabled row is grey whatever its language, and the tick shows just in the strength: alpha
    // 255 when checked, 110 when not. An enabled row uses the language's colour, at 0.35 when
    // unchecked.
    const Rgba ink = !enabled  ? Rgba::bytes(150, 146, 140, checked ? 255 : 110)
                     : checked ? own
                               : Rgba{own.r, own.g, own.b, 0.35};
    const double cx = w / 2, cy = y + h / 2;
    if (checked && enabled) {
        glow(cr, cx, cy, std::min(bw, bh) * 0.6, Rgba{own.r, own.g, own.b, 0.45});
    }
    glyph(cr, language, cx, cy, std::min(bw, bh) * 0.55, ink);
}

// One square row of a sex box: the framed box, and the sign (a ring with an arrow for the male,
// a ring over a cross for the female) bright when ticked, faint when not.
void signRow(cairo_t* cr, bool female, double y, double size, bool enabled, bool checked) {
    // All measures here are shares of the size, so the box looks alike at both tile sizes: 40
    // gives an inset of 3.2 and a box of 33.6, 60 gives 4.8 and 50.4.
    const double inset = size * 0.08;
    const double bx = inset, by = y + inset, bw = size - 2 * inset;
    const double radius = bw * 0.2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, bx + bw - radius, by + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, bx + bw - radius, by + bw - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, bx + radius, by + bw - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, bx + radius, by + radius, radius, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
    Sheet::setSource(cr, enabled ? Rgba::bytes(44, 28, 16, 235) : Rgba::bytes(56, 55, 54, 235));
    cairo_fill_preserve(cr);
    const Rgba rim = !enabled  ? Rgba::bytes(118, 114, 108)
                     : checked ? Rgba::bytes(244, 196, 70)
                               : Rgba::bytes(150, 110, 50);
    Sheet::setSource(cr, rim);
    cairo_set_line_width(cr, size * (checked ? 0.07 : 0.05));
    cairo_stroke(cr);
    const Rgba own = female ? Rgba::bytes(236, 112, 150) : Rgba::bytes(96, 156, 236);
    const Rgba ink = !enabled  ? Rgba::bytes(150, 146, 140, checked ? 255 : 110)
                     : checked ? own
                               : Rgba{own.r, own.g, own.b, 0.35};
    const double cx = size / 2, cy = y + size / 2;
    if (checked && enabled) {
        glow(cr, cx, cy, bw * 0.55, Rgba{own.r, own.g, own.b, 0.4});
    }
    const double ring = bw * 0.18;
    const double stroke = std::max(1.5, size * 0.07);
    Sheet::setSource(cr, ink);
    cairo_set_line_width(cr, stroke);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (female) {
        // The ring is raised by a tenth of the box because the cross hangs 2.3 radii below its
        // centre; this keeps the whole sign near the middle.
        const double rx = cx, ry = cy - bw * 0.1;
        cairo_arc(cr, rx, ry, ring, 0, 2 * M_PI);
        cairo_stroke(cr);
        line(cr, rx, ry + ring, rx, ry + ring * 2.3, stroke, ink);
        line(cr, rx - ring * 0.7, ry + ring * 1.65, rx + ring * 0.7, ry + ring * 1.65, stroke, ink);
    } else {
        // Shifted down and to the left to make room for the arrow, which points to the upper
        // right.
        const double rx = cx - bw * 0.08, ry = cy + bw * 0.08;
        cairo_arc(cr, rx, ry, ring, 0, 2 * M_PI);
        cairo_stroke(cr);
        // 0.7071 is the sine and cosine of 45 degrees, so the shaft starts exactly on the ring.
        // With a ring of 10 it runs from 7.07 to 21 pixels right of and above the centre, and the
        // barbs go back 8 from the tip.
        const double d = ring * 0.7071;
        const double tip = ring * 2.1;
        line(cr, rx + d, ry - d, rx + tip, ry - tip, stroke, ink);
        line(cr, rx + tip, ry - tip, rx + tip - ring * 0.8, ry - tip, stroke, ink);
        line(cr, rx + tip, ry - tip, rx + tip, ry - tip + ring * 0.8, stroke, ink);
    }
}

} // namespace

int ScreenPictures::signSize(int tileSize) {
    return Painter::highTiles(tileSize) ? 60 : 40;
}

Sheet ScreenPictures::signStrip(bool female, int tileSize) {
    const int size = signSize(tileSize);
    Sheet sheet(size, 4 * size);
    const Sheet::Context cr = sheet.context();
    for (int row = 0; row < 4; ++row) {
        // Row 0 is disabled and clear, 1 disabled and ticked, 2 enabled and clear, 3 enabled and
        // ticked. filterStrip() uses the same order.
        signRow(cr.get(), female, row * size, size, row >= 2, row % 2 == 1);
    }
    return sheet;
}

// Takes the bare name without ".png" and gives nothing for an unknown one. A scene added to this
// table also needs its name in SCENES to be listed by entries().
std::optional<Sheet> ScreenPictures::scene(const std::string& name) {
    using PaintScene = void (*)(cairo_t*);
    const std::pair<const char*, PaintScene> scenes[] = {{"loginScreen", loginScene},
                                                         {"heroScreen", heroScene},
                                                         {"menuScreen", menuScene},
                                                         {"deathScreen", deathScene},
                                                         {"townScreen", townScene}};
    for (const auto& [sceneName, paint] : scenes) {
        if (name == sceneName) {
            Sheet sheet(W, H);
            {
                // The inner block ends the context's lifetime before the sheet is returned.
                const Sheet::Context cr = sheet.context();
                paint(cr.get());
            }
            return sheet;
        }
    }
    return std::nullopt;
}

Sheet ScreenPictures::victory(bool queen) {
    const Ruler ruler = queen ? Ruler{Rgba::bytes(150, 50, 130), Rgba::bytes(226, 170, 190),
                                      Rgba::bytes(170, 40, 90), true}
                              : Ruler{Rgba::bytes(40, 70, 170), Rgba::bytes(214, 172, 80),
                                      Rgba::bytes(160, 30, 30), false};
    // Two frames stacked in one sheet: the throne room above, the gate at night below.
    Sheet sheet(W, 2 * H);
    {
        const Sheet::Context cr = sheet.context();
        // A cairo clip can just shrink. Without the save and restore, the second clip would be cut
        // with the upper half, leave an empty area, and the gate would not appear.
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), 0, 0, W, H);
        cairo_clip(cr.get());
        throneRoom(cr.get(), ruler);
        cairo_restore(cr.get());
        cairo_rectangle(cr.get(), 0, H, W, H);
        cairo_clip(cr.get());
        castleGate(cr.get(), H, ruler);
    }
    return sheet;
}

int ScreenPictures::filterWidth(int language) {
    static constexpr int widths[] = {47, 45, 50};
    // A language outside the table takes the nearest entry: -1 gives 47 and 7 gives 50. The width
    // does not depend on the tile size, unlike the row height.
    return widths[std::clamp(language, 0, 2)];
}

int ScreenPictures::filterRowHeight(int tileSize) {
    // Ten pixels taller than the console's text field, which it overhangs by five each way.
    return Painter::highTiles(tileSize) ? 70 : 55;
}

Sheet ScreenPictures::filterStrip(int language, int tileSize) {
    const int w = filterWidth(language);
    const int h = filterRowHeight(tileSize);
    Sheet sheet(w, 4 * h);
    const Sheet::Context cr = sheet.context();
    for (int row = 0; row < 4; ++row) {
        filterRow(cr.get(), language, row * h, w, h, row >= 2, row % 2 == 1);
    }
    return sheet;
}

namespace {
// The position is the language number, so the order must match the widths, the colours and the
// shapes in glyph().
const char* const FILTERS[] = {"interface/commonFilter.png", "interface/orcishFilter.png",
                               "interface/demonicFilter.png"};
const char* const SCENES[] = {"loginScreen", "heroScreen", "menuScreen", "deathScreen",
                              "townScreen"};
} // namespace

// Gives 21 entries: seven for each of the two tile sizes, then five scenes and two victory
// pictures, listed once because they have one size. The sizes and grids repeat what the painting
// functions produce, so a change there has to be made here too.
std::vector<AssetEntry> ScreenPictures::entries() {
    std::vector<AssetEntry> out;
    for (int tile : {32, 48}) {
        const std::string folder =
            "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
        for (int language = 0; language < 3; ++language) {
            // The two numbers after the size are columns and rows: one column with the four states
            // below each other.
            out.push_back({folder + FILTERS[language], AssetKind::Image, filterWidth(language),
                           4 * filterRowHeight(tile), 1, 4, 0});
        }
        for (const char* sign : {"interface/maleSignBox.png", "interface/femaleSignBox.png"}) {
            out.push_back(
                {folder + sign, AssetKind::Image, signSize(tile), 4 * signSize(tile), 1, 4, 0});
        }
        const int cw = HeroSheets::cellWidth(tile);
        const int ch = HeroSheets::cellHeight(tile);
        out.push_back({folder + "creatures/heroCreate.png", AssetKind::Image,
                       HeroSheets::COLUMNS * cw, HeroSheets::ROWS * ch, HeroSheets::COLUMNS,
                       HeroSheets::ROWS, 0});
        out.push_back({folder + "creatures/heroCloaks.png", AssetKind::Image,
                       HeroSheets::CLOAK_COLUMNS * cw, HeroSheets::CLOAK_ROWS * ch,
                       HeroSheets::CLOAK_COLUMNS, HeroSheets::CLOAK_ROWS, 0});
    }
    for (const char* name : SCENES) {
        out.push_back(
            {std::string("images/shared/") + name + ".png", AssetKind::Image, W, H, 1, 1, 0});
    }
    for (const char* name : {"kingScreen", "queenScreen"}) {
        out.push_back(
            {std::string("images/shared/") + name + ".png", AssetKind::Image, W, 2 * H, 1, 2, 0});
    }
    return out;
}

// The names still hold "interface/" or "creatures/", but no image folder before that; scenes and
// victory pictures are bare file names. An unknown name gives nothing.
std::optional<Sheet> ScreenPictures::byName(const std::string& name, int tileSize) {
    for (int language = 0; language < 3; ++language) {
        if (name == FILTERS[language]) {
            return filterStrip(language, tileSize);
        }
    }
    if (name == "interface/maleSignBox.png" || name == "interface/femaleSignBox.png") {
        return signStrip(name == "interface/femaleSignBox.png", tileSize);
    }
    if (name == "creatures/heroCreate.png") {
        return HeroSheets::heroCreate(tileSize);
    }
    if (name == "creatures/heroCloaks.png") {
        return HeroSheets::heroCloaks(tileSize);
    }
    // Handled before the general ".png" case, because scene() does not know these two names.
    if (name == "kingScreen.png" || name == "queenScreen.png") {
        return victory(name == "queenScreen.png");
    }
    const std::size_t dot = name.rfind(".png");
    // Accepts the ending just at the very end: "loginScreen.png" has it at 11 and 11 + 4 is its
    // length, whereas "loginScreen.png.txt" is refused.
    if (dot != std::string::npos && dot + 4 == name.size()) {
        return scene(name.substr(0, dot));
    }
    return std::nullopt;
}

} // namespace quarn
