/*
 * Paints the sprite sheets for humanoid peoples, cloaks, beasts, monsters and the large Dedodu
 * with cairo, and lists those sheets by path and size. The low-level helpers fill, outline and
 * stroke shapes; the figure painters build on them in fixed base units, and inCell maps those
 * units onto one pixel cell of a Sheet. Humanoid parts share one set of head and hand coordinates,
 * so bodies, hair, armour and weapons painted in separate cells line up when laid over one
 * another. Beasts and monsters are looked up by name in tables of paint functions and give a
 * living picture and a corpse. A sheet is requested through byName, which takes the same relative
 * paths that names returns and that addEntries puts behind a size folder.
 */
#include "CreatureSheets.h"

#include "Painter.h"

#include <array>
#include <cairo.h>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace quarn {

namespace {

constexpr double PI = 3.14159265358979323846;
// Everything is painted in the 32-pixel set's cell of 32 x 36.
constexpr double CELL_W = 32;
// These are base units, not pixels. inCell scales them to the real cell, so the shapes below keep
// their proportions at any tile size.
constexpr double CELL_H = 36;
// The middle of the 32-unit cell, and the axis the figure is mirrored about: paired parts are
// written as HEAD_X + side * offset with side -1 or 1. Moving it moves the head, arms and hair,
// but not the shapes given in plain numbers, such as the boots.
constexpr double HEAD_X = 16;
constexpr double HEAD_Y = 8;
constexpr double HEAD_R = 4.5;
// Where the figure's hands are: the main hand on the viewer's left.
constexpr double MAIN_X = 7;
// Both hands lie 9 units from HEAD_X. The body paints its fists at 16 - 8.8 = 7.2 and 16 + 8.8 =
// 24.8, so a weapon drawn at 7 or 25 sits in the fist. Change these together with the arms in
// body.
constexpr double OFF_X = 25;
constexpr double HAND_Y = 24;

using Point = Painter::Point;
using Paint = std::function<void(cairo_t*)>;

const Rgba OUTLINE = Rgba::bytes(20, 14, 12, 220);
const Rgba STEEL = Rgba::bytes(204, 208, 218);
const Rgba DARK_STEEL = Rgba::bytes(110, 116, 130);
const Rgba WOOD = Rgba::bytes(128, 86, 46);
const Rgba LEATHER = Rgba::bytes(120, 74, 38);
const Rgba GOLD = Rgba::bytes(224, 180, 60);
const Rgba BLOOD = Rgba::bytes(130, 12, 10, 210);

// By hair colour 0 to 3: black, brown, fair, red.
const Rgba HAIRS[4] = {Rgba::bytes(36, 30, 30), Rgba::bytes(108, 64, 30),
                       Rgba::bytes(230, 196, 108), Rgba::bytes(188, 64, 30)};
// By cloak colour 0 to 5: red, green, blue, purple, black, white.
const Rgba CLOAKS[6] = {Rgba::bytes(170, 30, 30), Rgba::bytes(40, 130, 50),
                        Rgba::bytes(40, 70, 170), Rgba::bytes(110, 40, 140),
                        Rgba::bytes(32, 32, 36),  Rgba::bytes(232, 232, 226)};
// Used for the cloak cells inside the humanoid sheet; the coloured ones in CLOAKS go on the
// separate cloak sheet.
const Rgba PLAIN_CLOAK = Rgba::bytes(112, 98, 80);

// The look of one humanoid people: eight body colours and what sets their faces apart.
struct Race {
    // The key that humanoid compares with its argument, so it has to match the string in
    // CreatureSheets::races exactly, including case.
    std::string name;
    // Indexed by column % 8 in the body rows, which needs all eight to be filled in. The corpse
    // uses skins[0] whatever the body colour, so a people has one corpse per sex.
    Rgba skins[8];
    // Chooses branches in head and body. Plain has no branch of its own and takes the fallback in
    // each place.
    enum Feature { Plain, Tusks, Bones, Horns } feature;
};

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid while a sheet is being painted.
const std::vector<Race>& raceTable() {
    static const std::vector<Race> table = {
        {"humans",
         {Rgba::bytes(255, 226, 200), Rgba::bytes(240, 200, 160), Rgba::bytes(214, 164, 120),
          Rgba::bytes(176, 120, 80), Rgba::bytes(128, 82, 50), Rgba::bytes(88, 56, 34),
          Rgba::bytes(236, 170, 190), Rgba::bytes(200, 190, 170)},
         Race::Plain},
        {"orcs",
         {Rgba::bytes(120, 150, 80), Rgba::bytes(100, 140, 70), Rgba::bytes(140, 160, 90),
          Rgba::bytes(90, 120, 60), Rgba::bytes(116, 132, 50), Rgba::bytes(80, 110, 76),
          Rgba::bytes(150, 140, 84), Rgba::bytes(104, 112, 94)},
         Race::Tusks},
        {"undeads",
         {Rgba::bytes(224, 218, 194), Rgba::bytes(204, 204, 184), Rgba::bytes(182, 188, 192),
          Rgba::bytes(160, 172, 160), Rgba::bytes(204, 192, 160), Rgba::bytes(150, 160, 172),
          Rgba::bytes(212, 200, 212), Rgba::bytes(172, 160, 140)},
         Race::Bones},
        {"daemons",
         {Rgba::bytes(184, 40, 40), Rgba::bytes(150, 30, 62), Rgba::bytes(204, 84, 40),
          Rgba::bytes(122, 32, 92), Rgba::bytes(92, 22, 30), Rgba::bytes(164, 62, 124),
          Rgba::bytes(64, 42, 84), Rgba::bytes(204, 62, 84)},
         Race::Horns},
    };
    return table;
}

// ---- the small painters

void fillPath(cairo_t* cr, const Rgba& c) {
    // Expects a finished path on the context. The fill keeps that path so the same shape can be
    // outlined, and the stroke then consumes it, leaving nothing behind for the next shape. The
    // outline is centred on the edge, so a shape grows by 0.3 units all round.
    Sheet::setSource(cr, c);
    cairo_fill_preserve(cr);
    Sheet::setSource(cr, OUTLINE);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

// Later shapes cover earlier ones, outline included. The painters below rely on this: parts that
// should look attached from behind are drawn first and their roots are hidden by the body or head.
void polygon(cairo_t* cr, std::initializer_list<Point> points, const Rgba& c) {
    Painter::polygonPath(cr, points);
    fillPath(cr, c);
}

void ellipse(cairo_t* cr, double x, double y, double rx, double ry, const Rgba& c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    // Starts afresh so that cairo does not join an earlier current point to the start of the arc
    // with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    // The scaling has to be undone before the outline is stroked. The path itself survives the
    // restore, but the pen takes its shape from the current transform: left in place, an ellipse
    // with rx 14 and ry 3.5 would get an outline four times thicker at its ends than at its top.
    cairo_restore(cr);
    fillPath(cr, c);
}

void circle(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    ellipse(cr, x, y, r, r, c);
}

// A plain stroke without an outline; legs and tail lay a wider dark stroke beneath to get one. The
// round cap stays set on the context afterwards and also applies to later open strokes in the same
// cell.
void line(cairo_t* cr, double x1, double y1, double x2, double y2, double width, const Rgba& c) {
    Sheet::setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// For small details such as eyes and studs, filled without an outline. At a radius of 0.5 the
// 0.6-wide outline of circle would swallow most of the colour.
void dot(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    Sheet::setSource(cr, c);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    cairo_fill(cr);
}

// Paints into the cell at (column, row) of a sheet of cells w x h (in pixels), in units of a
// base cell of baseW x baseH, clipped to the cell.
void inCell(Sheet& sheet, int column, int row, int w, int h, double baseW, double baseH,
            const Paint& paint) {
    const Sheet::Context context = sheet.context();
    cairo_t* cr = context.get();
    cairo_rectangle(cr, column * w, row * h, w, h);
    // Clipping comes before the move and the scaling, while the rectangle is still in sheet
    // pixels. It is needed because some shapes leave their cell: the crest of hair reaches y = 8 -
    // 10.5 = -2.5 and would otherwise show up in the cell above.
    cairo_clip(cr);
    cairo_translate(cr, column * w, row * h);
    // For a cell 48 pixels wide and a base of 32 the factor is 1.5, and it applies to line widths
    // too. The clip and transform are not undone here, so each call depends on getting a context
    // of its own from the sheet.
    cairo_scale(cr, w / baseW, h / baseH);
    paint(cr);
}

// ---- humanoid layers

void head(cairo_t* cr, const Race& race, const Rgba& skin) {
    // Horns and ears come before the head circle, which then covers their inner ends so that they
    // seem to grow from behind it. Moving these blocks below the circle would lay their outlines
    // across the face.
    if (race.feature == Race::Horns) {
        polygon(cr, {{12.5, 6}, {10.5, 0.5}, {14.5, 4.5}}, Rgba::bytes(236, 224, 200));
        polygon(cr, {{19.5, 6}, {21.5, 0.5}, {17.5, 4.5}}, Rgba::bytes(236, 224, 200));
    }
    if (race.feature == Race::Tusks) {
        polygon(cr, {{11.8, 7}, {9, 5}, {12, 9.5}}, skin);
        polygon(cr, {{20.2, 7}, {23, 5}, {20, 9.5}}, skin);
    }
    circle(cr, HEAD_X, HEAD_Y, HEAD_R, skin);
    const Rgba eye =
        race.feature == Race::Horns ? Rgba::bytes(255, 220, 60) : Rgba::bytes(24, 18, 30);
    // The dead get wide dark sockets and a line for the mouth in place of the small eyes. The eye
    // colour chosen above is therefore used only for the other peoples, glowing yellow for the
    // horned ones.
    if (race.feature == Race::Bones) {
        dot(cr, 14.2, 8, 1.3, Rgba::bytes(30, 20, 24));
        dot(cr, 17.8, 8, 1.3, Rgba::bytes(30, 20, 24));
        line(cr, 14, 11, 18, 11, 0.5, Rgba::bytes(60, 50, 50));
    } else {
        dot(cr, 14.3, 8, 0.7, eye);
        dot(cr, 17.7, 8, 0.7, eye);
    }
    if (race.feature == Race::Tusks) {
        polygon(cr, {{14, 10.5}, {14.6, 8.8}, {15.2, 10.5}}, Rgba::bytes(250, 246, 230));
        polygon(cr, {{16.8, 10.5}, {17.4, 8.8}, {18, 10.5}}, Rgba::bytes(250, 246, 230));
    }
}

// Paints from back to front: tail, legs or skirt, boots, arms, tunic, belt or ribs, neck, ears,
// head. Each step hides the loose ends of the one before, so the order matters as much as the
// shapes. The colour must be 0 to 7, as it indexes the race's skins unchecked.
void body(cairo_t* cr, const Race& race, int colour, bool female) {
    const Rgba skin = race.skins[colour];
    const Rgba tunic = female ? Rgba::bytes(124, 66, 100) : Rgba::bytes(118, 84, 50);
    const Rgba legs = Rgba::bytes(56, 48, 66);
    if (race.feature == Race::Horns) {
        // The tail starts at (19, 26), behind the legs and the hem of the tunic, and runs out to
        // the lower right. Painted first, its root disappears under them.
        line(cr, 19, 26, 26, 33, 1.2, skin);
        polygon(cr, {{25, 32}, {28.5, 34.5}, {26.5, 31}}, skin);
    }
    // Legs and boots, or a skirt to the ankles.
    if (female) {
        polygon(cr, {{12.5, 20}, {19.5, 20}, {23, 33}, {9, 33}}, tunic.scaled(0.85));
    } else if (race.feature == Race::Bones) {
        // Bare shin bones, apart: light shows between the legs of the dead.
        line(cr, 13, 25, 12.8, 33, 1.3, skin);
        line(cr, 19, 25, 19.2, 33, 1.3, skin);
    } else {
        polygon(cr, {{11.5, 25}, {15.3, 25}, {15, 33}, {11.5, 33}}, legs);
        polygon(cr, {{16.7, 25}, {20.5, 25}, {20.5, 33}, {17, 33}}, legs);
    }
    // Boots are drawn for both sexes. The skirt and the legs end at y 33, just where the boots
    // begin, so under a skirt only the feet show.
    polygon(cr, {{10.5, 33}, {15, 33}, {15, 35}, {9.5, 35}}, Rgba::bytes(62, 38, 22));
    polygon(cr, {{17, 33}, {21.5, 33}, {22.5, 35}, {17, 35}}, Rgba::bytes(62, 38, 22));
    // Arms to the hands, then the tunic over the shoulders.
    // Orcs are broad and heavy-armed, the dead bare bone; every hand stays where the weapons
    // are held.
    const bool orc = race.feature == Race::Tusks;
    const bool bones = race.feature == Race::Bones;
    // Half the width of the shoulders, measured from HEAD_X. A male orc gets 6 + 1.5 = 7.5, a male
    // human 6 and a female undead 5 - 1 = 4. The arms and the tunic both start from this value, so
    // they stay joined when it changes.
    const double shoulder = (female ? 5 : 6) + (orc ? 1.5 : 0) - (bones ? 1 : 0);
    // One pass for each arm, with side mirroring the offsets. Only the shoulder end moves with the
    // build; the lower end stays close to the hand, so one set of weapon cells fits all peoples.
    // For a male orc the upper arm reaches 7.5 + 4.5 = 12 units out, to x 4 and 28.
    for (double side : {-1.0, 1.0}) {
        if (bones) {
            line(cr, HEAD_X + side * shoulder, 14.5, HEAD_X + side * 8.6, HAND_Y - 1, 1.3, skin);
        } else if (orc) {
            polygon(cr,
                    {{HEAD_X + side * shoulder, 13.5},
                     {HEAD_X + side * (shoulder + 4.5), 15},
                     {HEAD_X + side * 11.5, 19.5},
                     {HEAD_X + side * 10.4, HAND_Y - 1},
                     {HEAD_X + side * 7, HAND_Y - 1}},
                    skin);
        } else {
            polygon(cr,
                    {{HEAD_X + side * shoulder, 14},
                     {HEAD_X + side * (shoulder + 3), 15},
                     {HEAD_X + side * 9.6, HAND_Y - 1},
                     {HEAD_X + side * 7.4, HAND_Y - 1}},
                    skin);
        }
        // The fist goes on after the arm to cover the wrist. It belongs to the body cell, while
        // weapons are painted in cells of their own.
        circle(cr, HEAD_X + side * 8.8, HAND_Y, orc ? 2.2 : 1.6, skin);
    }
    if (bones) {
        // A rag of a shirt over the ribs, torn short and ragged at the hem.
        polygon(cr,
                {{HEAD_X - shoulder - 1, 13.5},
                 {HEAD_X + shoulder + 1, 13.5},
                 {HEAD_X + 4, 20},
                 {HEAD_X + 3.5, 24},
                 {HEAD_X + 1.8, 21.5},
                 {HEAD_X, 24.5},
                 {HEAD_X - 1.8, 21.5},
                 {HEAD_X - 3.5, 24},
                 {HEAD_X - 4, 20}},
                tunic);
    } else {
        polygon(cr,
                {{HEAD_X - shoulder - 1, 13.5},
                 {HEAD_X + shoulder + 1, 13.5},
                 {HEAD_X + shoulder - 0.5, 19},
                 {HEAD_X + (female ? 3.5 : 4.8), 26},
                 {HEAD_X - (female ? 3.5 : 4.8), 26},
                 {HEAD_X - shoulder + 0.5, 19}},
                tunic);
    }
    if (!bones) {
        line(cr, 11.5, 22.5, 20.5, 22.5, 1.1, Rgba::bytes(62, 38, 22));
    } else {
        // The ribs go over the shirt, slightly darker than the bone colour so that they can be
        // told from the neck and arms.
        for (double y : {16.0, 18.0, 20.0}) {
            line(cr, 13.5, y, 18.5, y, 0.5, skin.scaled(0.8));
        }
    }
    polygon(cr, {{14.5, 11.5}, {17.5, 11.5}, {17.5, 14}, {14.5, 14}}, skin);
    if (orc) {
        // Long ears swept out and up past the helmet's rim.
        for (double side : {-1.0, 1.0}) {
            // These reach x 6 and 26, well beyond the cap outline, which ends at 16 - 5.3 = 10.7
            // and 21.3, so they stay visible under headgear. The head painted next covers their
            // roots and adds the smaller ears of its own.
            polygon(cr,
                    {{HEAD_X + side * 3.5, HEAD_Y - 1},
                     {HEAD_X + side * 10, HEAD_Y - 4.5},
                     {HEAD_X + side * 4, HEAD_Y + 2}},
                    skin);
        }
    }
    head(cr, race, skin);
}

// The shape shared by hair and helmets: a dome 0.8 wider than the head, with two side flaps that
// hang down to lowest and an open face between them. A lowest near HEAD_Y gives a skullcap, a
// larger one gives long hair or cheek guards.
void cap(cairo_t* cr, const Rgba& c, double lowest) {
    cairo_new_sub_path(cr);
    // With y pointing down, going from PI to 2 * PI passes over the top of the head from left to
    // right. The path then runs down the outside of the right flap, back up its inside, across the
    // brow at y 6.2 and round the left flap in the same way.
    cairo_arc(cr, HEAD_X, HEAD_Y, HEAD_R + 0.8, PI, 2 * PI);
    cairo_line_to(cr, HEAD_X + HEAD_R + 0.8, lowest);
    cairo_line_to(cr, HEAD_X + HEAD_R - 0.8, lowest);
    cairo_line_to(cr, HEAD_X + HEAD_R - 1.5, HEAD_Y - 1.8);
    cairo_line_to(cr, HEAD_X - HEAD_R + 1.5, HEAD_Y - 1.8);
    cairo_line_to(cr, HEAD_X - HEAD_R + 0.8, lowest);
    cairo_line_to(cr, HEAD_X - HEAD_R - 0.8, lowest);
    cairo_close_path(cr);
    fillPath(cr, c);
}

// Styles 0 to 7 each have a female variant, which is longer or has extra pieces. The colour is
// passed in, so the same shapes serve all the hair rows. Style 7 is the default branch.
void hair(cairo_t* cr, int style, bool female, const Rgba& c) {
    // Extra length in units, added to the lower ends of styles 2 and 3 and turned into more beads
    // for the braids. Long straight hair ends at y 8 + 8 = 16 for males and 22 for females.
    const double longer = female ? 6 : 0;
    switch (style) {
    case 0: // cropped; a bob
        cap(cr, c, HEAD_Y + (female ? 5 : 0));
        break;
    case 1: // spikes
        cap(cr, c, HEAD_Y);
        for (int i = 0; i < 5; ++i) {
            const double x = HEAD_X - 4 + i * 2;
            // The spikes stand at x 12, 14, 16, 18 and 20. The i % 2 makes the second and fourth
            // one unit taller, so the row looks uneven.
            polygon(cr, {{x - 1.2, HEAD_Y - 4}, {x, HEAD_Y - 8.5 - (i % 2)}, {x + 1.2, HEAD_Y - 4}},
                    c);
        }
        break;
    case 2: // long and straight
        cap(cr, c, HEAD_Y + 8 + longer);
        break;
    case 3: // a tail at the back
        cap(cr, c, HEAD_Y + 1);
        polygon(cr,
                {{HEAD_X + 3.5, HEAD_Y - 3},
                 {HEAD_X + 7, HEAD_Y + 1},
                 {HEAD_X + 6.5, HEAD_Y + 10 + longer},
                 {HEAD_X + 4.5, HEAD_Y + 9 + longer}},
                c);
        break;
    case 4: // a crest
        polygon(cr,
                {{HEAD_X - 2, HEAD_Y - 3},
                 {HEAD_X - 1.5, HEAD_Y - 9.5},
                 {HEAD_X, HEAD_Y - 10.5},
                 {HEAD_X + 1.5, HEAD_Y - 9.5},
                 {HEAD_X + 2, HEAD_Y - 3}},
                c);
        if (female) {
            polygon(cr,
                    {{HEAD_X + 1, HEAD_Y - 3},
                     {HEAD_X + 5.5, HEAD_Y + 2},
                     {HEAD_X + 5, HEAD_Y + 9},
                     {HEAD_X + 3, HEAD_Y + 2}},
                    c);
        }
        break;
    case 5: // curls
        for (int i = 0; i < 7; ++i) {
            // Seven curls at steps of 30 degrees, from the left side over the top to the right.
            // Both ends are included: i = 0 gives PI and i = 6 gives 2 * PI.
            const double a = PI + i * PI / 6;
            circle(cr, HEAD_X + std::cos(a) * (HEAD_R + 0.4), HEAD_Y + std::sin(a) * (HEAD_R + 0.4),
                   1.8, c);
        }
        if (female) {
            circle(cr, HEAD_X - HEAD_R - 0.8, HEAD_Y + 3.5, 1.8, c);
            circle(cr, HEAD_X + HEAD_R + 0.8, HEAD_Y + 3.5, 1.8, c);
        }
        break;
    case 6: // a knot on top
        cap(cr, c, HEAD_Y);
        circle(cr, HEAD_X, HEAD_Y - HEAD_R - 2, 2.4, c);
        break;
    default: // braids in front
        cap(cr, c, HEAD_Y + 1);
        for (double side : {-1.0, 1.0}) {
            // Each braid is a chain of beads two units apart: 3 of them for males and 3 + 6 / 3 =
            // 5 for females, the last at y 8 + 2.5 + 8 = 18.5.
            for (int i = 0; i < 3 + int(longer / 3); ++i) {
                circle(cr, HEAD_X + side * (HEAD_R - 0.5), HEAD_Y + 2.5 + i * 2, 1.2, c);
            }
        }
        break;
    }
}

void cloakBack(cairo_t* cr, const Rgba& c) {
    polygon(cr, {{9.5, 12.5}, {22.5, 12.5}, {27.5, 34}, {4.5, 34}}, c);
    for (double x : {-5.0, 0.0, 5.0}) {
        // The folds spread with the cloth: an x of -5 starts at 16 - 2 = 14 near the collar and
        // ends at 16 - 8 = 8 near the hem.
        line(cr, HEAD_X + x * 0.4, 15, HEAD_X + x * 1.6, 33, 0.6, c.scaled(0.7));
    }
}

// Half of a cloak as seen from the front, with its clasp. Side is -1 for the viewer's left and 1
// for the right; the two halves go into separate cells and leave the chest open between them.
void cloakFront(cairo_t* cr, const Rgba& c, double side) {
    polygon(cr,
            {{HEAD_X + side * 2, 12.5},
             {HEAD_X + side * 8, 13.5},
             {HEAD_X + side * 10.5, 33},
             {HEAD_X + side * 5, 33},
             {HEAD_X + side * 4, 20}},
            c);
    dot(cr, HEAD_X + side * 2.6, 13.6, 0.9, GOLD);
}

void bodyArmour(cairo_t* cr, int kind) {
    static const Rgba colours[5] = {Rgba::bytes(196, 172, 120), Rgba::bytes(132, 86, 44),
                                    Rgba::bytes(118, 76, 40), Rgba::bytes(150, 152, 164),
                                    Rgba::bytes(206, 210, 220)};
    // There is no range check, so kind must be 0 to 4. The humanoid sheet passes column - 3 for
    // columns 3 to 7.
    const Rgba c = colours[kind];
    polygon(cr, {{9.5, 13.2}, {22.5, 13.2}, {21.5, 19}, {21, 25.5}, {11, 25.5}, {10.5, 19}}, c);
    switch (kind) {
    case 0: // padded: quilting
        for (double y : {16.0, 19.0, 22.0}) {
            line(cr, 11, y, 21, y, 0.5, c.scaled(0.7));
        }
        break;
    case 2: // studded
        for (double y : {15.5, 18.5, 21.5, 24.0}) {
            for (double x : {12.5, 16.0, 19.5}) {
                dot(cr, x, y, 0.7, STEEL);
            }
        }
        break;
    case 3: // chain: rings
        for (double y = 14.5; y < 25; y += 1.6) {
            // Rows whose y has an odd whole part are shifted by half a step, so the rings do not
            // stand in plain columns. With y running 14.5, 16.1, 17.7, 19.3 and so on, the rows at
            // 17.7 and 19.3 start at x 11.8 and the others at 11.
            for (double x = 11 + (int(y) % 2) * 0.8; x < 21.5; x += 1.6) {
                dot(cr, x, y, 0.45, c.scaled(0.6));
            }
        }
        break;
    case 4: // plate: a bright ridge and a belt
        line(cr, 16, 14, 16, 24.5, 1.0, Rgba::bytes(250, 250, 255));
        line(cr, 11, 22.5, 21, 22.5, 1.2, GOLD);
        break;
    default: // leather: a seam
        line(cr, 16, 14, 16, 25, 0.5, c.scaled(0.6));
        break;
    }
}

void helmet(cairo_t* cr, int kind) {
    const Rgba colours[7] = {
        LEATHER, LEATHER.scaled(0.9), STEEL, LEATHER, LEATHER.scaled(0.9), DARK_STEEL, STEEL};
    // Unchecked, so kind must be 0 to 6, which columns 9 to 15 of the humanoid sheet supply. Kinds
    // 0 to 2 are open caps and 3 to 6 are helms with longer sides.
    const Rgba c = colours[kind];
    const bool helm = kind >= 3;
    // The coif is painted before the cap so that the dome overlaps its upper edge.
    if (kind == 5) { // a chain coif down to the shoulders
        polygon(cr, {{10.5, 8}, {21.5, 8}, {22.5, 14.5}, {9.5, 14.5}}, c);
    }
    // The flaps end at y 11.5 for helms and 7.5 for caps. The brow edge is at 6.2, so caps leave
    // the eyes at y 8 and the lower face free.
    cap(cr, c, helm ? HEAD_Y + 3.5 : HEAD_Y - 0.5);
    if (kind == 1 || kind == 4) {
        for (double x : {13.0, 16.0, 19.0}) {
            dot(cr, x, HEAD_Y - 2.5, 0.6, STEEL);
        }
    }
    if (kind == 2 || kind == 6) {
        line(cr, HEAD_X, HEAD_Y - 5.5, HEAD_X, HEAD_Y - 1.5, 0.9, Rgba::bytes(250, 250, 255));
    }
    if (kind == 6) { // closed, with a slit and a plume
        // The visor fills the open face that cap leaves, so it must come after it. The dark slit
        // at y 8.3 then stands in for the eyes, which are hidden in the body cell below.
        polygon(cr,
                {{11.6, HEAD_Y - 1.5}, {20.4, HEAD_Y - 1.5}, {20, HEAD_Y + 4}, {12, HEAD_Y + 4}},
                c);
        line(cr, 12.5, HEAD_Y + 0.3, 19.5, HEAD_Y + 0.3, 0.8, Rgba::bytes(20, 20, 26));
        polygon(cr, {{15, HEAD_Y - 5}, {17, HEAD_Y - 5}, {19, HEAD_Y - 10}, {16, HEAD_Y - 8.5}},
                Rgba::bytes(180, 30, 30));
    }
}

void faceCover(cairo_t* cr) {
    polygon(cr, {{11.4, 8.8}, {20.6, 8.8}, {19.5, 12.6}, {12.5, 12.6}}, Rgba::bytes(44, 38, 46));
    // A band across the forehead. Together with the cloth over mouth and nose, which starts at y
    // 8.8, it leaves a strip for the eyes at y 8.
    line(cr, 11.5, 7.2, 20.5, 7.2, 0.8, Rgba::bytes(44, 38, 46));
}

// A one-handed weapon held upright in the fist at (x, HAND_Y); kinds 0 to 9 are dagger, talon,
// sword, claw, hatchet, axe, club, mace, hammer and flail, 10 to 14 branch, bow, recurve,
// crossbow and repeater.
void handWeapon(cairo_t* cr, int kind, double x) {
    const double y = HAND_Y;
    // Lopsided weapons point away from the body in either hand. The axe (kind 5) in the main hand
    // has x 7 and s -1, so its blade reaches 7 - 4.5 = 2.5; in the off hand it reaches 25 + 4.5 =
    // 29.5.
    const double s = x < HEAD_X ? -1 : 1; // outward
    switch (kind) {
    case 0:
        polygon(cr, {{x - 0.8, y - 1}, {x, y - 7}, {x + 0.8, y - 1}}, STEEL);
        line(cr, x - 1.8, y - 1, x + 1.8, y - 1, 0.8, GOLD);
        break;
    case 1:
        polygon(cr, {{x - 0.8, y - 1}, {x + s * 3, y - 7}, {x + 0.9, y - 1.5}}, STEEL);
        break;
    case 2:
        polygon(cr,
                {{x - 0.9, y - 1.5},
                 {x - 0.9, y - 14},
                 {x, y - 16},
                 {x + 0.9, y - 14},
                 {x + 0.9, y - 1.5}},
                STEEL);
        line(cr, x - 2.5, y - 1.5, x + 2.5, y - 1.5, 1.0, GOLD);
        break;
    case 3:
        for (double dx : {-1.5, 0.0, 1.5}) {
            polygon(cr, {{x + dx - 0.5, y - 1}, {x + dx + s * 1.2, y - 7}, {x + dx + 0.5, y - 1}},
                    DARK_STEEL);
        }
        break;
    case 4:
    case 5: {
        // The hatchet is the axe on a shorter haft with a smaller blade. The blade hangs from top,
        // so haft and blade have to be changed together.
        const double top = kind == 4 ? y - 9 : y - 13;
        const double size = kind == 4 ? 3 : 4.5;
        line(cr, x, y + 2, x, top, 1.0, WOOD);
        polygon(cr,
                {{x, top},
                 {x + s * size, top - 1.5},
                 {x + s * size, top + size + 0.5},
                 {x, top + size - 1}},
                STEEL);
        break;
    }
    case 6:
        polygon(cr, {{x - 0.7, y + 1}, {x - 2, y - 11}, {x + 2, y - 11}, {x + 0.7, y + 1}}, WOOD);
        break;
    case 7:
        line(cr, x, y + 2, x, y - 8, 1.0, WOOD);
        circle(cr, x, y - 10, 2.5, DARK_STEEL);
        for (int i = 0; i < 6; ++i) {
            const double a = i * PI / 3;
            // Six studs, 60 degrees apart, on a circle of radius 3. That is half a unit beyond the
            // mace's head, so they stick out of its outline.
            dot(cr, x + std::cos(a) * 3, y - 10 + std::sin(a) * 3, 0.6, STEEL);
        }
        break;
    case 8:
        line(cr, x, y + 2, x, y - 9, 1.0, WOOD);
        polygon(cr, {{x - 3, y - 12}, {x + 3, y - 12}, {x + 3, y - 8.5}, {x - 3, y - 8.5}},
                DARK_STEEL);
        break;
    case 9:
        line(cr, x, y + 2, x, y - 5, 1.0, WOOD);
        line(cr, x, y - 5, x + s * 2.5, y - 9, 0.5, DARK_STEEL);
        circle(cr, x + s * 3, y - 10.5, 2.0, DARK_STEEL);
        break;
    case 10:
    case 11:
    case 12: { // bows: a curved stave and its string
        const Rgba stave = kind == 10   ? Rgba::bytes(110, 76, 40)
                           : kind == 11 ? WOOD
                                        : Rgba::bytes(84, 50, 30);
        Sheet::setSource(cr, stave);
        cairo_set_line_width(cr, kind == 10 ? 1.4 : 1.1);
        cairo_move_to(cr, x, y - 11);
        if (kind == 12) {
            // Two curves meet at the grip, three units outward, and bend inward on either side of
            // it, which gives the recurved shape. The simpler bows use one curve bulging outward.
            // The stave ends at y - 11 and y + 10 in both cases, where the string is attached.
            cairo_curve_to(cr, x + s * 4, y - 9, x + s * 1, y - 3, x + s * 3, y);
            cairo_curve_to(cr, x + s * 1, y + 3, x + s * 4, y + 8, x, y + 10);
        } else {
            cairo_curve_to(cr, x + s * 5, y - 6, x + s * 5, y + 5, x, y + 10);
        }
        cairo_stroke(cr);
        line(cr, x, y - 11, x, y + 10, 0.35, Rgba::bytes(240, 236, 220));
        break;
    }
    default: { // crossbows
        line(cr, x, y + 3, x, y - 8, 1.4, WOOD);
        line(cr, x - 4, y - 6, x + 4, y - 6, 1.1, DARK_STEEL);
        // Two lines from the tips of the bow to a point on the stock form a drawn string. Kind 14
        // is the same weapon with a box on top.
        line(cr, x - 4, y - 6, x, y - 3, 0.35, Rgba::bytes(240, 236, 220));
        line(cr, x + 4, y - 6, x, y - 3, 0.35, Rgba::bytes(240, 236, 220));
        if (kind == 14) {
            polygon(cr, {{x - 1.5, y - 12}, {x + 1.5, y - 12}, {x + 1.5, y - 8}, {x - 1.5, y - 8}},
                    WOOD.scaled(0.8));
        }
        break;
    }
    }
}

// A two-handed weapon across the body: staff, spear, mangler, chopper, digger, crusher.
void twoHanded(cairo_t* cr, int kind) {
    // The shaft runs from (5, 34) up to (14, 2). At hand height, y 24, it is at x 5 + 9 * 10 / 32
    // = 7.8, which lies within the main fist. Heads are placed relative to (x2, y2), so they
    // follow the end of the shaft when it is moved.
    const double x1 = MAIN_X - 2;
    const double y1 = 34;
    const double x2 = MAIN_X + 7;
    const double y2 = 2;
    line(cr, x1, y1, x2, y2, 1.2, kind == 0 ? Rgba::bytes(104, 70, 36) : WOOD);
    switch (kind) {
    case 0:
        circle(cr, x2, y2 + 1, 2.2, Rgba::bytes(90, 170, 240));
        break;
    case 1:
        polygon(cr, {{x2 - 1.4, y2 + 3}, {x2 + 0.3, y2 - 2.5}, {x2 + 1.4, y2 + 3.6}}, STEEL);
        break;
    case 2:
        polygon(cr, {{x2 - 0.5, y2 + 1}, {x2 + 5, y2 + 2}, {x2 + 6, y2 + 7}, {x2 - 1.5, y2 + 5}},
                STEEL);
        break;
    case 3:
        polygon(
            cr,
            {{x2 - 0.5, y2 + 1}, {x2 - 6, y2 - 0.5}, {x2 - 6.5, y2 + 7.5}, {x2 - 1.5, y2 + 5.5}},
            STEEL);
        break;
    case 4:
        polygon(cr, {{x2 - 7, y2 + 3}, {x2, y2 - 0.5}, {x2 + 6, y2 + 5.5}, {x2, y2 + 1.8}},
                DARK_STEEL);
        break;
    default:
        polygon(
            cr,
            {{x2 - 4, y2 - 1.5}, {x2 + 3.5, y2 - 0.5}, {x2 + 2.5, y2 + 5.5}, {x2 - 5, y2 + 4.5}},
            DARK_STEEL);
        break;
    }
}

// Buckler, target, shield and barrier; the second four are shod in metal.
void shield(cairo_t* cr, int kind) {
    // A kind carries two things: kind % 4 is the shape and kind / 4 the material. Kind 6 is shape
    // 2 with a steel face and a gold rim, kind 2 the same shape in wood and dark steel.
    const bool metal = kind >= 4;
    const Rgba face = metal ? STEEL : WOOD;
    const Rgba rim = metal ? GOLD : DARK_STEEL;
    const double x = OFF_X;
    const double y = 21;
    switch (kind % 4) {
    case 0:
        circle(cr, x, y + 2, 3.5, face);
        dot(cr, x, y + 2, 1.0, rim);
        break;
    case 1:
        circle(cr, x, y, 5.2, face);
        // Rings are made by painting smaller discs over larger ones, so they have to go from the
        // largest to the smallest.
        circle(cr, x, y, 3.2, rim);
        circle(cr, x, y, 1.3, face);
        break;
    case 2:
        polygon(cr, {{x - 4.5, y - 6}, {x + 4.5, y - 6}, {x + 4.5, y}, {x, y + 7}, {x - 4.5, y}},
                face);
        line(cr, x, y - 5, x, y + 5, 1.0, rim);
        line(cr, x - 3.5, y - 2, x + 3.5, y - 2, 1.0, rim);
        break;
    default:
        polygon(cr, {{x - 5, y - 10}, {x + 5, y - 10}, {x + 5, y + 9}, {x - 5, y + 9}}, face);
        line(cr, x - 5, y - 4, x + 5, y - 4, 0.8, rim);
        line(cr, x - 5, y + 3, x + 5, y + 3, 0.8, rim);
        break;
    }
}

// A quiver in the off hand: sticks, two kinds of arrows, two kinds of bolts.
void missiles(cairo_t* cr, int kind) {
    const double x = OFF_X;
    const bool bolts = kind >= 3;
    const double top = bolts ? 14 : 10;
    const Rgba flight = kind == 1   ? Rgba::bytes(240, 240, 232)
                        : kind == 2 ? Rgba::bytes(200, 40, 36)
                        : kind == 4 ? GOLD
                                    : Rgba::bytes(160, 160, 150);
    // Three shafts run down to hand height and the quiver is painted over them, so only the top
    // four units show. Bolts start at y 14 and arrows at 10, and the quiver's mouth moves with
    // them, to 18 or 14. Kind 0 is left without flights.
    for (double dx : {-1.6, 0.0, 1.6}) {
        line(cr, x + dx, top, x + dx, HAND_Y, 0.6, kind == 0 ? Rgba::bytes(150, 110, 64) : WOOD);
        if (kind > 0) {
            polygon(cr, {{x + dx - 0.9, top + 1.5}, {x + dx, top - 0.5}, {x + dx + 0.9, top + 1.5}},
                    flight);
        }
    }
    polygon(cr, {{x - 3, top + 4}, {x + 3, top + 4}, {x + 2.5, HAND_Y + 4}, {x - 2.5, HAND_Y + 4}},
            LEATHER);
}

// A figure lying along the ground with its head to the left, painted directly and not by turning
// the standing body as corpseOf does. The blood comes first so that it lies under the body, and
// the skin is blended with a grey-green.
void corpse(cairo_t* cr, const Race& race, bool female) {
    const Rgba skin = race.skins[0].mixed(Rgba::bytes(120, 130, 120), 0.35);
    ellipse(cr, 17, 31.5, 14, 3.5, BLOOD);
    polygon(cr, {{9, 27.5}, {22, 27.5}, {22, 33}, {9, 33}},
            female ? Rgba::bytes(110, 60, 90) : Rgba::bytes(104, 76, 48));
    polygon(cr, {{22, 28.5}, {30.5, 28.8}, {30.5, 32}, {22, 32}}, Rgba::bytes(56, 48, 66));
    if (female) {
        polygon(cr, {{1, 26}, {8, 27}, {8, 34}, {1.5, 34.5}}, HAIRS[1]);
    }
    circle(cr, 5.5, 30.2, 3.6, skin);
    line(cr, 4.2, 29.2, 5.4, 30.4, 0.5, Rgba::bytes(20, 10, 10));
    line(cr, 5.4, 29.2, 4.2, 30.4, 0.5, Rgba::bytes(20, 10, 10));
}

// Which humanoid cell paints what; nothing for the empty hands and the unused cells.
void humanoidCell(cairo_t* cr, const Race& race, int column, int row) {
    // The limits below are written as running cell numbers and fit a sheet of 16 columns, where
    // row 1 starts at 16 and row 2 at 32. A change of COLUMNS would move the weapons to other
    // cells and break the column % 8 split of the lower rows.
    const int index = row * CreatureSheets::COLUMNS + column;
    if (row == 0) {
        if (column < 2) {
            // In row 0 the columns are split as 0 and 1 for the male and female corpse, 2 to 7 for
            // two-handed weapon kinds 0 to 5, and 8 to 15 for shield kinds 0 to 7.
            corpse(cr, race, column == 1);
        } else if (column < 8) {
            twoHanded(cr, column - 2);
        } else {
            shield(cr, column - 8);
        }
    } else if (row == 1) {
        if (index >= 17 && index <= 26) {
            // Off-hand weapons are limited to kinds 0 to 9, which leaves the bows and crossbows to
            // the main hand. Cell 16 stays blank for an empty hand, and cells 27 to 31 hold
            // missile kinds 0 to 4.
            handWeapon(cr, index - 17, OFF_X);
        } else if (index >= 27) {
            missiles(cr, index - 27);
        }
    } else if (row == 2) {
        if (index >= 33) {
            // The main hand has all fifteen kinds: cell 33 is kind 0 and cell 47 is kind 14. Cell
            // 32 is its empty hand.
            handWeapon(cr, index - 33, MAIN_X);
        }
    } else if (row <= 6) {
        // The rows run against the order of HAIRS: row 3 uses HAIRS[3], red, and row 6 uses
        // HAIRS[0], black. The first eight columns are the male styles, the next eight the female
        // ones.
        hair(cr, column % 8, column >= 8, HAIRS[6 - row]);
    } else if (row == 7) {
        if (column == 0 || column == 1) {
            cloakFront(cr, PLAIN_CLOAK, column == 0 ? -1 : 1);
        } else if (column == 2) {
            cloakBack(cr, PLAIN_CLOAK);
        } else if (column <= 7) {
            bodyArmour(cr, column - 3);
        } else if (column == 8) {
            faceCover(cr);
        } else {
            helmet(cr, column - 9);
        }
    } else {
        // Rows from 8 on hold bodies: eight skins for males, then the same eight for females. The
        // row is not looked at, so any further row would repeat the same pictures.
        body(cr, race, column % 8, column >= 8);
    }
}

// ---- beasts and monsters, painted in a cell of 32 x 36 (monsters 64 x 48)

// Legs from the body at y top down to the ground at y 33.8, a little darker than the coat:
// each point is the leg's x at the body and at the foot.
void legs(cairo_t* cr, std::initializer_list<Point> xs, double top, double width, const Rgba& fur) {
    for (const Point& p : xs) {
        // The wider dark stroke beneath leaves a border of 0.45 units on each side. Callers paint
        // the body afterwards, which hides the round upper ends of the legs.
        line(cr, p.first, top, p.second, 33.8, width + 0.9, OUTLINE);
        line(cr, p.first, top, p.second, 33.8, width, fur.scaled(0.8));
    }
}

// A curved tail from the body (the first point) to its tip (the last), two control points
// between, outlined like the rest.
void tail(cairo_t* cr, std::initializer_list<Point> points, double width, const Rgba& c) {
    // A single cubic curve needs exactly four points. With any other number the function draws
    // nothing and reports nothing.
    const std::vector<Point> curve(points);
    if (curve.size() != 4) {
        return;
    }
    cairo_move_to(cr, curve[0].first, curve[0].second);
    cairo_curve_to(cr, curve[1].first, curve[1].second, curve[2].first, curve[2].second,
                   curve[3].first, curve[3].second);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Sheet::setSource(cr, OUTLINE);
    cairo_set_line_width(cr, width + 0.9);
    // The path is kept for the second, narrower stroke. The dark one has to come first, or it
    // would cover the colour.
    cairo_stroke_preserve(cr);
    Sheet::setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The three hounds share no outline: the dog is stocky on short legs with hanging ears and a
// tail curled over its back; the wolf is lean and long-legged with upright ears, a long muzzle
// and a bushy tail hanging low; the dread wolf is a hulk with a spiked mane, its head low with
// open jaws and its thick tail raised.
void dog(cairo_t* cr) {
    const Rgba fur = Rgba::bytes(170, 112, 56);
    tail(cr, {{8.5, 24}, {3.5, 22}, {3.5, 15.5}, {8, 16.5}}, 2.0, fur);
    // Tail and legs go before the body so that their roots end up beneath it. The legs start at y
    // 28.5, while the body reaches down to 26.5 + 4.4 = 30.9.
    legs(cr, {{9.0, 8.6}, {12.6, 12.8}, {17.6, 17.6}, {21.0, 21.6}}, 28.5, 2.0, fur);
    ellipse(cr, 15, 26.5, 7.5, 4.4, fur);
    ellipse(cr, 15.5, 29, 4.5, 1.6, fur.scaled(1.15));
    polygon(cr, {{19.5, 25.5}, {21, 20.5}, {24.5, 21.5}, {22.5, 27}}, fur);
    circle(cr, 23, 19.5, 3.6, fur);
    ellipse(cr, 26.6, 21.2, 2.6, 1.8, fur.scaled(1.1));
    ellipse(cr, 21.2, 20.8, 1.5, 3.2, fur.scaled(0.65));
    dot(cr, 28.9, 20.5, 0.9, Rgba::bytes(20, 16, 12));
    dot(cr, 24.4, 18.4, 0.8, Rgba::bytes(20, 16, 12));
    line(cr, 20.2, 23.4, 22.4, 26.6, 1.2, Rgba::bytes(200, 30, 30));
}

void wolf(cairo_t* cr) {
    const Rgba fur = Rgba::bytes(140, 140, 148);
    polygon(cr, {{8, 22}, {4, 24.5}, {2.4, 29.5}, {3.6, 31.6}, {5.6, 28.6}, {8.6, 25.2}}, fur);
    legs(cr, {{9.0, 7.6}, {11.8, 12.0}, {19.0, 18.8}, {21.8, 23.2}}, 25.5, 1.4, fur);
    ellipse(cr, 14.5, 23.8, 8, 3.4, fur);
    ellipse(cr, 20.5, 23.2, 3.4, 4.2, fur);
    polygon(cr, {{21, 20.5}, {23.8, 18.5}, {26, 22.5}, {23, 25}}, fur);
    ellipse(cr, 25.6, 20.8, 3.0, 2.6, fur);
    polygon(cr, {{27, 19.4}, {31.6, 21.6}, {27.4, 23.2}}, fur);
    polygon(cr, {{23.2, 18.8}, {23.8, 13.8}, {25.6, 18.2}}, fur);
    // The second ear is a shade darker, which sets it apart from the first where the two stand
    // close together.
    polygon(cr, {{25.1, 18.5}, {26.6, 14.2}, {27.2, 19.2}}, fur.scaled(0.85));
    dot(cr, 26.4, 20.2, 0.7, Rgba::bytes(250, 220, 60));
    dot(cr, 31.2, 21.5, 0.6, Rgba::bytes(20, 16, 12));
}

void dreadWolf(cairo_t* cr) {
    const Rgba fur = Rgba::bytes(40, 36, 44);
    polygon(cr, {{7, 22}, {1, 14.6}, {2.8, 13.4}, {8.8, 19.6}}, fur);
    legs(cr, {{8.4, 7.0}, {12.0, 12.0}, {18.6, 18.4}, {22.0, 23.2}}, 26.5, 2.2, fur);
    // The mane is a zigzag whose spikes rise between y 12.8 and 16.6. The body painted over it
    // covers its lower edge, so only the spikes stand out.
    polygon(cr,
            {{7.5, 22},
             {9, 16.6},
             {11.2, 20},
             {12.8, 14.4},
             {15, 19.2},
             {17, 12.8},
             {19, 18.6},
             {21.2, 14},
             {22.8, 20}},
            fur);
    ellipse(cr, 15, 24, 9.4, 4.6, fur);
    ellipse(cr, 25.8, 22.4, 3.8, 3.2, fur);
    polygon(cr, {{23.6, 20.4}, {20.4, 16.6}, {24.8, 18.8}}, fur);
    polygon(cr, {{28, 20.2}, {31.8, 21.6}, {28.4, 22.6}}, fur);
    polygon(cr, {{28, 23.8}, {31.4, 26.2}, {27.4, 25.8}}, fur);
    polygon(cr, {{29, 22.4}, {29.6, 23.8}, {30.2, 22.5}}, Rgba::bytes(236, 230, 214));
    polygon(cr, {{30.6, 24.6}, {30.2, 23.4}, {31.2, 24.9}}, Rgba::bytes(236, 230, 214));
    dot(cr, 26.6, 21.2, 0.9, Rgba::bytes(255, 40, 30));
}

// A young dragon of the drake's kind, seen from the side like the drake: four short legs, a
// small folded wing, a horned head with a long snout and a tail that curls up behind.
void whelp(cairo_t* cr) {
    const Rgba scale = Rgba::bytes(84, 150, 70);
    tail(cr, {{9.5, 27}, {4.5, 29}, {1.5, 25}, {3.8, 20.5}}, 1.6, scale);
    polygon(cr, {{3.8, 18}, {5.8, 20.6}, {3.6, 22.4}, {1.8, 20.4}}, scale.scaled(0.75));
    legs(cr, {{10.2, 9.4}, {13.0, 13.2}, {16.6, 16.8}, {19.4, 20.6}}, 29, 1.8, scale);
    ellipse(cr, 14.5, 27, 6, 3.8, scale);
    ellipse(cr, 15, 28.8, 4.4, 1.6, Rgba::bytes(222, 208, 140));
    polygon(cr, {{12, 24.5}, {10, 16}, {13, 18.6}, {15, 14.8}, {16.6, 19}, {18, 23.6}},
            scale.scaled(0.75));
    line(cr, 13, 23.5, 11, 17.4, 0.5, OUTLINE);
    line(cr, 14.4, 23.5, 15, 16.4, 0.5, OUTLINE);
    polygon(cr, {{17.4, 25.4}, {19.6, 20.6}, {22.6, 21.2}, {20.6, 27.2}}, scale);
    // The horns and the snout come before the head ellipse, which rounds off their bases. The eye
    // and the nostril follow last so that they lie on top.
    polygon(cr, {{20.6, 17.4}, {18, 13.6}, {21.8, 16.4}}, Rgba::bytes(240, 230, 200));
    polygon(cr, {{21.9, 16.8}, {20.4, 12.8}, {23.2, 16.3}}, Rgba::bytes(240, 230, 200));
    polygon(cr, {{24.2, 17.4}, {29.6, 18.8}, {29.6, 20.6}, {24.4, 21.6}}, scale);
    ellipse(cr, 22.6, 19.2, 3.2, 2.6, scale);
    dot(cr, 23.4, 18.4, 0.7, Rgba::bytes(255, 230, 40));
    dot(cr, 28.8, 19.2, 0.45, OUTLINE);
}

// Maps a beast's name to the function that paints it alive in a 32 x 36 cell; corpses are derived
// from the same function. A new beast needs an entry here and its name in CreatureSheets::beasts,
// spelled the same. The map sorts its keys, so the order of listing comes from beasts.
const std::map<std::string, Paint>& beastPainters() {
    static const std::map<std::string, Paint> table = {
        {"wolf", wolf},
        {"dog", dog},
        {"dreadWolf", dreadWolf},
        {"rat",
         [](cairo_t* cr) {
             Sheet::setSource(cr, Rgba::bytes(220, 150, 160));
             cairo_set_line_width(cr, 0.8);
             cairo_move_to(cr, 9, 29);
             cairo_curve_to(cr, 4, 30, 4, 24, 1, 26);
             cairo_stroke(cr);
             ellipse(cr, 15, 29, 6.5, 3.6, Rgba::bytes(128, 118, 110));
             circle(cr, 21, 28, 2.6, Rgba::bytes(128, 118, 110));
             circle(cr, 19.8, 25.6, 1.4, Rgba::bytes(220, 150, 160));
             dot(cr, 22.2, 27.4, 0.6, Rgba::bytes(10, 10, 10));
         }},
        {"bat",
         [](cairo_t* cr) {
             const Rgba wing = Rgba::bytes(70, 50, 70);
             polygon(cr, {{16, 16}, {3, 11}, {5, 16}, {2, 19}, {9, 19}, {16, 21}}, wing);
             polygon(cr, {{16, 16}, {29, 11}, {27, 16}, {30, 19}, {23, 19}, {16, 21}}, wing);
             ellipse(cr, 16, 18, 2.6, 3.6, Rgba::bytes(90, 64, 80));
             dot(cr, 15, 16.8, 0.6, Rgba::bytes(255, 60, 40));
             dot(cr, 17, 16.8, 0.6, Rgba::bytes(255, 60, 40));
         }},
        {"snail",
         [](cairo_t* cr) {
             // A long slug-grey foot with its head reared up on eye stalks, under a tall turret
             // of a shell: nothing round and bright that could pass for a coin.
             const Rgba flesh = Rgba::bytes(150, 150, 128);
             polygon(cr, {{3, 33}, {24, 33}, {27.5, 30}, {28, 21}, {25, 21}, {23.5, 29}, {6, 30.5}},
                     flesh);
             line(cr, 26.5, 21.5, 24.5, 14, 0.9, flesh);
             line(cr, 27.5, 21.5, 29.5, 14.5, 0.9, flesh);
             dot(cr, 24.5, 14, 1.1, Rgba::bytes(20, 20, 20));
             dot(cr, 29.5, 14.5, 1.1, Rgba::bytes(20, 20, 20));
             const Rgba shell = Rgba::bytes(112, 96, 70);
             polygon(cr, {{7, 30.5}, {21, 30.5}, {19, 23}, {14.5, 8}, {10, 20}}, shell);
             // The whorls run slantwise up to the tip.
             for (double y : {27.0, 23.0, 19.0, 15.0}) {
                 // Half the width of the shell at this height, growing with the distance from the
                 // tip at y 8. At y 27 it is 19 * 0.42 = 8, at y 15 only 2.9, so each whorl stays
                 // close to the sides of the shell.
                 const double half = (y - 8) * 0.42;
                 line(cr, 14.5 - half, y + 1.6, 14.5 + half, y - 1.4, 0.8, shell.scaled(0.6));
             }
         }},
        {"snake",
         [](cairo_t* cr) {
             Sheet::setSource(cr, Rgba::bytes(60, 150, 60));
             cairo_set_line_width(cr, 2.6);
             cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
             cairo_move_to(cr, 4, 32);
             cairo_curve_to(cr, 12, 26, 10, 34, 18, 30);
             // The first control point lies on the straight line through the end of the previous
             // curve: (10, 34) to (18, 30) to (26, 26). That keeps the join smooth; moving one of
             // these points alone puts a kink in the body.
             cairo_curve_to(cr, 26, 26, 18, 20, 24, 18);
             cairo_stroke(cr);
             ellipse(cr, 25.5, 17.5, 2.6, 1.8, Rgba::bytes(70, 170, 70));
             line(cr, 28, 17.5, 30, 17.5, 0.4, Rgba::bytes(220, 30, 30));
             dot(cr, 26, 16.8, 0.5, Rgba::bytes(255, 230, 40));
         }},
        {"spider",
         [](cairo_t* cr) {
             const Rgba leg = Rgba::bytes(30, 26, 30);
             for (int i = 0; i < 4; ++i) {
                 const double y = 22 + i * 2;
                 // Each pair of legs spreads further down than the last. The feet are at y 18, 24,
                 // 30 and 36, while the joints on the body are only two units apart.
                 line(cr, 16, y, 5, y - 4 + i * 4, 0.8, leg);
                 line(cr, 16, y, 27, y - 4 + i * 4, 0.8, leg);
             }
             ellipse(cr, 16, 27, 5, 4, Rgba::bytes(44, 36, 44));
             circle(cr, 16, 21, 2.8, Rgba::bytes(44, 36, 44));
             dot(cr, 15, 20.5, 0.5, Rgba::bytes(230, 30, 30));
             dot(cr, 17, 20.5, 0.5, Rgba::bytes(230, 30, 30));
             line(cr, 14, 27, 18, 27, 0.6, Rgba::bytes(200, 30, 30));
         }},
        {"whelp", whelp},
        {"ghost",
         [](cairo_t* cr) {
             cairo_new_path(cr);
             cairo_move_to(cr, 8, 32);
             cairo_line_to(cr, 8, 14);
             cairo_arc(cr, 16, 14, 8, PI, 2 * PI);
             cairo_line_to(cr, 24, 32);
             for (int i = 0; i < 4; ++i) {
                 // The ragged hem, from right to left: (22, 29), (18, 32), (14, 29), (10, 32).
                 // Closing the path then leads back to the start at (8, 32).
                 cairo_line_to(cr, 22 - i * 4, 29 + (i % 2) * 3);
             }
             cairo_close_path(cr);
             fillPath(cr, Rgba::bytes(226, 234, 246, 200));
             dot(cr, 13.5, 15, 1.4, Rgba::bytes(30, 30, 60));
             dot(cr, 18.5, 15, 1.4, Rgba::bytes(30, 30, 60));
             ellipse(cr, 16, 20, 1.4, 2, Rgba::bytes(30, 30, 60));
         }},
    };
    return table;
}

// A big body with a head for the monsters, painted in a cell of 64 x 48.
void bulk(cairo_t* cr, const Rgba& skin, double headX, double headY, double headR) {
    ellipse(cr, 30, 32, 20, 11, skin);
    for (double x : {16.0, 24.0, 36.0, 44.0}) {
        line(cr, x, 38, x, 46, 3.2, skin.scaled(0.8));
    }
    circle(cr, headX, headY, headR, skin);
}

// The counterpart of beastPainters for a cell of 64 x 48. The names must match those in
// CreatureSheets::monsters.
const std::map<std::string, Paint>& monsterPainters() {
    static const std::map<std::string, Paint> table = {
        {"bear",
         [](cairo_t* cr) {
             const Rgba fur = Rgba::bytes(110, 72, 40);
             bulk(cr, fur, 50, 24, 7);
             circle(cr, 46, 17.5, 2.4, fur);
             circle(cr, 54, 17.5, 2.4, fur);
             ellipse(cr, 54, 27, 3, 2.2, fur.scaled(1.3));
             dot(cr, 56, 26.5, 0.9, Rgba::bytes(10, 10, 10));
             dot(cr, 49, 22.5, 0.9, Rgba::bytes(10, 10, 10));
         }},
        {"drake",
         [](cairo_t* cr) {
             const Rgba scale = Rgba::bytes(60, 140, 80);
             polygon(cr, {{26, 24}, {12, 4}, {34, 18}}, scale.scaled(0.75));
             polygon(cr, {{34, 24}, {44, 4}, {42, 22}}, scale.scaled(0.75));
             bulk(cr, scale, 52, 20, 5.5);
             polygon(cr, {{55, 18}, {63, 21}, {55, 24}}, scale);
             line(cr, 12, 34, 2, 42, 2.4, scale);
             dot(cr, 53, 18.5, 0.9, Rgba::bytes(255, 200, 30));
         }},
        {"infernal",
         [](cairo_t* cr) {
             const Rgba rock = Rgba::bytes(70, 40, 36);
             polygon(cr, {{22, 46}, {26, 28}, {38, 28}, {42, 46}}, rock);
             polygon(cr, {{20, 14}, {44, 14}, {40, 30}, {24, 30}}, rock);
             circle(cr, 32, 10, 6, rock);
             for (double x : {27.0, 32.0, 37.0}) {
                 line(cr, x, 16, x + 1, 28, 0.8, Rgba::bytes(255, 140, 20));
             }
             // The tip of the flame is above the cell, at y -4, so the clip cuts it off in the
             // living picture. In the corpse the figure is turned and shrunk, which brings the
             // same point to about x 52, y 34, inside the cell.
             polygon(cr, {{26, 6}, {32, -4}, {38, 6}}, Rgba::bytes(255, 120, 20, 200));
             dot(cr, 30, 10, 1.0, Rgba::bytes(255, 230, 60));
             dot(cr, 34, 10, 1.0, Rgba::bytes(255, 230, 60));
         }},
        {"mamalob",
         [](cairo_t* cr) {
             const Rgba skin = Rgba::bytes(150, 90, 170);
             ellipse(cr, 32, 30, 22, 15, skin);
             line(cr, 12, 28, 4, 20, 3, skin);
             line(cr, 52, 28, 60, 20, 3, skin);
             circle(cr, 25, 24, 3.5, Rgba::bytes(255, 255, 240));
             circle(cr, 39, 24, 3.5, Rgba::bytes(255, 255, 240));
             dot(cr, 25.5, 24.5, 1.5, Rgba::bytes(20, 10, 30));
             dot(cr, 39.5, 24.5, 1.5, Rgba::bytes(20, 10, 30));
             line(cr, 24, 34, 40, 34, 1.2, Rgba::bytes(80, 20, 60));
         }},
        {"wraith",
         [](cairo_t* cr) {
             const Rgba robe = Rgba::bytes(40, 36, 56, 230);
             polygon(
                 cr,
                 {{32, 4}, {44, 14}, {50, 46}, {40, 40}, {32, 46}, {24, 40}, {14, 46}, {20, 14}},
                 robe);
             ellipse(cr, 32, 14, 5, 6, Rgba::bytes(10, 10, 16));
             dot(cr, 30, 13.5, 1.0, Rgba::bytes(120, 220, 255));
             dot(cr, 34, 13.5, 1.0, Rgba::bytes(120, 220, 255));
             line(cr, 20, 22, 8, 28, 1.6, robe);
             line(cr, 44, 22, 56, 28, 1.6, robe);
         }},
        {"banshee",
         [](cairo_t* cr) {
             const Rgba pale = Rgba::bytes(210, 230, 236, 210);
             polygon(cr, {{26, 16}, {38, 16}, {46, 46}, {18, 46}}, pale);
             polygon(cr, {{22, 6}, {42, 6}, {46, 30}, {18, 30}}, Rgba::bytes(236, 240, 250, 160));
             circle(cr, 32, 11, 5, pale);
             ellipse(cr, 32, 13.5, 1.5, 2.2, Rgba::bytes(20, 20, 40));
             dot(cr, 30, 9.5, 0.9, Rgba::bytes(20, 20, 40));
             dot(cr, 34, 9.5, 0.9, Rgba::bytes(20, 20, 40));
         }},
        {"glutopod",
         [](cairo_t* cr) {
             const Rgba skin = Rgba::bytes(180, 170, 80);
             for (int i = 0; i < 6; ++i) {
                 const double x = 12 + i * 8;
                 // The feet turn left and right by turns: the leg at x 12 ends at 9, the next one
                 // at x 20 ends at 23.
                 line(cr, x, 36, x + (i % 2 ? 3 : -3), 46, 2.2, skin.scaled(0.75));
             }
             ellipse(cr, 32, 27, 22, 12, skin);
             ellipse(cr, 32, 30, 9, 4, Rgba::bytes(120, 30, 30));
             for (double x : {20.0, 28.0, 36.0, 44.0}) {
                 dot(cr, x, 20, 1.3, Rgba::bytes(20, 20, 10));
             }
         }},
        {"lasher",
         [](cairo_t* cr) {
             const Rgba stem = Rgba::bytes(60, 130, 50);
             polygon(cr, {{26, 46}, {28, 20}, {36, 20}, {38, 46}}, stem);
             for (double side : {-1.0, 1.0}) {
                 Sheet::setSource(cr, stem.scaled(1.2));
                 cairo_set_line_width(cr, 1.4);
                 cairo_move_to(cr, 32, 24);
                 // Both tendrils come from one set of numbers, mirrored about x 32, and end at x 4
                 // and 60.
                 cairo_curve_to(cr, 32 + side * 14, 8, 32 + side * 20, 30, 32 + side * 28, 14);
                 cairo_stroke(cr);
             }
             circle(cr, 32, 16, 6, Rgba::bytes(200, 60, 120));
             circle(cr, 32, 16, 2.5, Rgba::bytes(250, 220, 60));
         }},
        {"slicer",
         [](cairo_t* cr) {
             const Rgba stem = Rgba::bytes(80, 110, 50);
             polygon(cr, {{26, 46}, {28, 20}, {36, 20}, {38, 46}}, stem);
             for (double side : {-1.0, 1.0}) {
                 line(cr, 32, 24, 32 + side * 12, 14, 1.4, stem);
                 // The blade's first corner is the end of the arm, at x 20 or 44, so the two have
                 // to be moved together.
                 polygon(cr, {{32 + side * 12, 14}, {32 + side * 26, 4}, {32 + side * 16, 18}},
                         STEEL);
             }
             circle(cr, 32, 16, 5.5, Rgba::bytes(150, 150, 60));
             polygon(cr, {{28, 17}, {36, 17}, {32, 22}}, Rgba::bytes(40, 20, 20));
         }},
    };
    return table;
}

// The corpse of a creature: its living picture laid on its side, darkened, over blood.
void corpseOf(cairo_t* cr, const Paint& living, double w, double h) {
    ellipse(cr, w / 2, h - 4, w * 0.42, 3, BLOOD);
    cairo_save(cr);
    // cairo applies these steps to the picture in reverse: it is moved so that a point a little
    // below its middle is the origin, shrunk to 0.6, turned a quarter clockwise and set down in
    // the lower part of the cell. The top of the living picture ends up on the right. In a 32 x 36
    // cell it covers about x 7 to 29 and y 16 to 35.
    cairo_translate(cr, w / 2, h - h * 0.3);
    cairo_rotate(cr, PI / 2);
    cairo_scale(cr, 0.6, 0.6);
    cairo_translate(cr, -w / 2, -h / 2 - h * 0.1);
    // The creature is painted into a group first and the result is made translucent as a whole.
    // Applying the alpha shape by shape would let the covered parts, such as the tops of the legs,
    // show through the body. Ending the group also drops the line and colour settings the painter
    // left behind.
    cairo_push_group(cr);
    living(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.85);
    cairo_restore(cr);
    // Shade what was painted.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    // With this operator the dark tint falls only on pixels that are already painted and leaves
    // the background transparent. The paint covers the whole clip region, so it is inCell's clip
    // that keeps the living picture in the next cell from being darkened.
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.08, 0.4);
    cairo_paint(cr);
    // The normal operator is put back so that anything painted later on this context is not
    // limited to existing pixels.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Builds a sheet of two cells side by side, the living creature on the left and its corpse on the
// right. The base size has to be the one the painter was written for, as both the scale and the
// corpse's placement depend on it.
Sheet twoCells(const Paint& living, int w, int h, double baseW, double baseH) {
    Sheet sheet(2 * w, h);
    inCell(sheet, 0, 0, w, h, baseW, baseH, living);
    inCell(sheet, 1, 0, w, h, baseW, baseH,
           [&](cairo_t* cr) { corpseOf(cr, living, baseW, baseH); });
    return sheet;
}

// ---- Dedodu: the whole 5 x 5 body, then its parts cut out

void dedoduBody(cairo_t* cr, bool wounded) {
    const Rgba hide = wounded ? Rgba::bytes(92, 40, 80) : Rgba::bytes(132, 60, 120);
    const Rgba belly = wounded ? Rgba::bytes(140, 110, 80) : Rgba::bytes(200, 170, 110);
    // Lower body: a coiled mass with stubby legs (tiles rows 2-4).
    ellipse(cr, 80, 118, 66, 34, hide);
    ellipse(cr, 80, 124, 40, 20, belly);
    for (double x : {36.0, 62.0, 98.0, 124.0}) {
        ellipse(cr, x, 148, 10, 9, hide.scaled(0.85));
    }
    // Arms raised at the sides (tiles columns 0-1 and 3-4, rows 0-2).
    for (double side : {-1.0, 1.0}) {
        // The middle of the raised arm, 52 units from the body's axis: 28 on the left and 132 on
        // the right. The head and torso painted later cover the inner ends of both arms.
        const double x = 80 + side * 52;
        polygon(cr,
                {{80 + side * 26, 80},
                 {x, 60},
                 {x + side * 6, 24},
                 {x - side * 8, 26},
                 {80 + side * 18, 96}},
                hide);
        for (int i = 0; i < 3; ++i) {
            polygon(cr,
                    {{x - side * 6 + side * i * 6, 26},
                     {x - side * 8 + side * i * 8, 10},
                     {x - side * 2 + side * i * 6, 24}},
                    Rgba::bytes(236, 226, 200));
        }
    }
    // Head and torso in the middle (tiles columns 1-3, rows 0-2).
    ellipse(cr, 80, 70, 30, 28, hide.scaled(1.1));
    polygon(cr, {{60, 50}, {52, 30}, {66, 44}}, Rgba::bytes(236, 226, 200));
    polygon(cr, {{100, 50}, {108, 30}, {94, 44}}, Rgba::bytes(236, 226, 200));
    for (double x : {68.0, 80.0, 92.0}) {
        circle(cr, x, 64, 4.5, Rgba::bytes(255, 230, 80));
        dot(cr, x, 64, 2, Rgba::bytes(30, 10, 10));
    }
    polygon(cr, {{64, 80}, {96, 80}, {88, 90}, {72, 90}}, Rgba::bytes(50, 10, 20));
    for (double x : {70.0, 78.0, 86.0}) {
        polygon(cr, {{x, 80}, {x + 4, 80}, {x + 2, 85}}, Rgba::bytes(250, 246, 230));
    }
    // The cuts come last so that they lie over arms, head and belly alike. The wounded picture
    // otherwise has the same shapes in duller colours, so its parts fit the same places.
    if (wounded) {
        for (const auto& cut : std::vector<std::array<double, 4>>{{30, 40, 44, 70},
                                                                  {120, 36, 134, 66},
                                                                  {64, 56, 96, 76},
                                                                  {40, 110, 70, 126},
                                                                  {92, 112, 122, 130}}) {
            line(cr, cut[0], cut[1], cut[2], cut[3], 2.4, Rgba::bytes(180, 0, 0));
        }
        for (double x : {20.0, 60.0, 100.0, 140.0}) {
            dot(cr, x, 100 + std::fmod(x, 20.0), 3, BLOOD);
        }
    }
}

// A cut-out of the whole body, measured in tiles: where it goes on the sheet, where it is taken
// from, and how wide it is. The height is not stored because dedodu copies three rows for each
// part.
struct DedoduPart {
    int sheetColumn;
    int bodyColumn;
    int bodyRow;
    int columns;
};

// Parts 1, 2, 4, 5 and 3, in the order they lie on the sheet.
const DedoduPart DEDODU_PARTS[] = {
    {0, 0, 0, 2}, {2, 3, 0, 2}, {4, 0, 2, 3}, {7, 2, 2, 3}, {10, 1, 0, 3},
};

// The humanoid sheet's entries and so on, by name.
std::string folderName(const std::string& name) {
    return "creatures/" + name + ".png";
}

} // namespace

// The list that names and addEntries go through. A name added here without an entry in raceTable
// would be announced, but humanoid would return nothing for it.
const std::vector<std::string>& CreatureSheets::races() {
    static const std::vector<std::string> names = {"humans", "orcs", "undeads", "daemons"};
    return names;
}

const std::vector<std::string>& CreatureSheets::beasts() {
    static const std::vector<std::string> names = {
        "wolf", "dog", "bat", "rat", "snail", "snake", "spider", "whelp", "dreadWolf", "ghost"};
    return names;
}

const std::vector<std::string>& CreatureSheets::monsters() {
    static const std::vector<std::string> names = {"bear",     "drake",  "infernal",
                                                   "mamalob",  "wraith", "banshee",
                                                   "glutopod", "lasher", "slicer"};
    return names;
}

// Returns an empty result for a name that is not in the table, which lets byName go on to the
// beasts. Otherwise it visits each cell of the grid, leaving those without a picture transparent
// or as the new sheet made them.
std::optional<Sheet> CreatureSheets::humanoid(const std::string& race, int tileSize) {
    for (const Race& r : raceTable()) {
        if (r.name != race) {
            continue;
        }
        const int w = cellWidth(tileSize);
        const int h = cellHeight(tileSize);
        Sheet sheet(COLUMNS * w, ROWS * h);
        for (int row = 0; row < ROWS; ++row) {
            for (int column = 0; column < COLUMNS; ++column) {
                inCell(sheet, column, row, w, h, CELL_W, CELL_H,
                       [&](cairo_t* cr) { humanoidCell(cr, r, column, row); });
            }
        }
        return sheet;
    }
    return std::nullopt;
}

// One row for each colour, with the columns in the same order as the first three of the humanoid
// sheet's row 7: left front, right front, back. CLOAK_ROWS may not exceed the six colours, because
// CLOAKS is indexed by the row.
Sheet CreatureSheets::cloaks(int tileSize) {
    const int w = cellWidth(tileSize);
    const int h = cellHeight(tileSize);
    Sheet sheet(CLOAK_COLUMNS * w, CLOAK_ROWS * h);
    for (int row = 0; row < CLOAK_ROWS; ++row) {
        inCell(sheet, 0, row, w, h, CELL_W, CELL_H,
               [&](cairo_t* cr) { cloakFront(cr, CLOAKS[row], -1); });
        inCell(sheet, 1, row, w, h, CELL_W, CELL_H,
               [&](cairo_t* cr) { cloakFront(cr, CLOAKS[row], 1); });
        inCell(sheet, 2, row, w, h, CELL_W, CELL_H,
               [&](cairo_t* cr) { cloakBack(cr, CLOAKS[row]); });
    }
    return sheet;
}

std::optional<Sheet> CreatureSheets::beast(const std::string& name, int tileSize) {
    const auto found = beastPainters().find(name);
    if (found == beastPainters().end()) {
        return std::nullopt;
    }
    // The base size passed here is the cell the beast painters draw in; monsters pass 64 and 48
    // instead.
    return twoCells(found->second, cellWidth(tileSize), cellHeight(tileSize), CELL_W, CELL_H);
}

std::optional<Sheet> CreatureSheets::monster(const std::string& name, int tileSize) {
    const auto found = monsterPainters().find(name);
    if (found == monsterPainters().end()) {
        return std::nullopt;
    }
    return twoCells(found->second, monsterWidth(tileSize), monsterHeight(tileSize), 64, 48);
}

Sheet CreatureSheets::dedodu(int tileSize) {
    Sheet sheet(DEDODU_COLUMNS * tileSize, DEDODU_ROWS * tileSize);
    for (bool wounded : {false, true}) {
        // The whole creature is painted once for each state and then cut up, so the edges of
        // neighbouring parts match to the pixel. The five tiles stand for 160 units, which gives a
        // scale of 1 at a tile size of 32.
        Sheet whole(5 * tileSize, 5 * tileSize);
        inCell(whole, 0, 0, 5 * tileSize, 5 * tileSize, 160, 160,
               [wounded](cairo_t* cr) { dedoduBody(cr, wounded); });
        for (const DedoduPart& part : DEDODU_PARTS) {
            // The intact parts fill rows 0 to 2 and the wounded ones rows 3 to 5. For the part {2,
            // 3, 0, 2} at tile size 32, a block of 64 x 96 pixels is taken from (96, 0) and put at
            // (64, 0), or at (64, 96) when wounded.
            sheet.copyFrom(whole, part.bodyColumn * tileSize, part.bodyRow * tileSize,
                           part.columns * tileSize, 3 * tileSize, part.sheetColumn * tileSize,
                           (wounded ? 3 : 0) * tileSize);
        }
    }
    return sheet;
}

// The paths carry no size folder, since the tile size is a separate argument of byName. A new kind
// of sheet has to be added here, in addEntries and in byName.
std::vector<std::string> CreatureSheets::names() {
    std::vector<std::string> out;
    for (const std::string& race : races()) {
        out.push_back(folderName(race));
    }
    out.push_back("creatures/cloaks.png");
    for (const std::string& beast : beasts()) {
        out.push_back(folderName(beast));
    }
    for (const std::string& monster : monsters()) {
        out.push_back(folderName(monster));
    }
    out.push_back("creatures/dedodu.png");
    return out;
}

void CreatureSheets::addEntries(std::vector<AssetEntry>& out) {
    // The whole set is listed once for each tile size, under images/32x32/ and images/48x48/.
    for (int tile : {32, 48}) {
        const std::string folder =
            "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
        const int w = cellWidth(tile);
        const int h = cellHeight(tile);
        for (const std::string& race : races()) {
            // The width and height must equal those of the sheet that humanoid builds. Both are
            // worked out from the same cell sizes and grid constants, so a change to the layout
            // reaches both; the same holds for the other entries below.
            out.push_back({folder + folderName(race), AssetKind::Image, COLUMNS * w, ROWS * h,
                           COLUMNS, ROWS, 0});
        }
        out.push_back({folder + "creatures/cloaks.png", AssetKind::Image, CLOAK_COLUMNS * w,
                       CLOAK_ROWS * h, CLOAK_COLUMNS, CLOAK_ROWS, 0});
        for (const std::string& beast : beasts()) {
            // Two columns and one row, the living picture and the corpse, as twoCells lays them
            // out.
            out.push_back({folder + folderName(beast), AssetKind::Image, 2 * w, h, 2, 1, 0});
        }
        for (const std::string& monster : monsters()) {
            out.push_back({folder + folderName(monster), AssetKind::Image, 2 * monsterWidth(tile),
                           monsterHeight(tile), 2, 1, 0});
        }
        out.push_back({folder + "creatures/dedodu.png", AssetKind::Image, DEDODU_COLUMNS * tile,
                       DEDODU_ROWS * tile, DEDODU_COLUMNS, DEDODU_ROWS, 0});
    }
}

std::optional<Sheet> CreatureSheets::byName(const std::string& name, int tileSize) {
    const std::string prefix = "creatures/";
    const std::string suffix = ".png";
    // The name has to start with the prefix, end with the suffix and have at least one character
    // between them. The two together are 14 characters long, so "creatures/.png" is refused for
    // its length. A path that still begins with the images folder is refused as well.
    if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::nullopt;
    }
    const std::string stem =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (stem == "cloaks") {
        return cloaks(tileSize);
    }
    if (stem == "dedodu") {
        return dedodu(tileSize);
    }
    // The tables are tried in turn, and a lookup that fails paints nothing. If a name stood in two
    // tables, the earlier one would win. A name found in none of them comes back empty from
    // monster.
    if (auto sheet = humanoid(stem, tileSize)) {
        return sheet;
    }
    if (auto sheet = beast(stem, tileSize)) {
        return sheet;
    }
    return monster(stem, tileSize);
}

} // namespace quarn
