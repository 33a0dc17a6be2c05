/*
 * Draws the default interface pictures (button, check box, scroll bar, fields, window and mouse
 * cursor) as sheets of equal cells. byName picks a drawing method, which takes its cell size from
 * the tile size and derives a scale from it, 1.0 for the large set. Widget states become rows or
 * columns of the sheet. The bevel helpers turn a state and a scale into colours and widths,
 * Plaque::paint draws the bodies, and arrows, ticks and studs go on top afterwards. The code that
 * cuts up a sheet depends on its cell order, so rows and columns must keep their places.
 */
#include "WidgetSheets.h"

#include "Painter.h"
#include "Plaque.h"

#include <cairo.h>
#include <cmath>

namespace quarn {

namespace {

using Box = Plaque::Box;
using Bevel = Plaque::Bevel;

// The house colours: gold trim, dark wood and dark stone, greyed for disabled states.
const Rgba GOLD = Rgba::bytes(214, 166, 58);
const Rgba BRIGHT_GOLD = Rgba::bytes(244, 196, 70);
const Rgba GOLD_TEXT = Rgba::bytes(223, 159, 0);
const Rgba OUTLINE = Rgba::bytes(20, 12, 6, 230);
const Rgba WOOD_TOP = Rgba::bytes(86, 53, 29);
const Rgba WOOD_BOTTOM = Rgba::bytes(50, 30, 15);
const Rgba PRESSED_TOP = Rgba::bytes(36, 21, 10);
const Rgba PRESSED_BOTTOM = Rgba::bytes(70, 43, 22);
const Rgba STONE_TOP = Rgba::bytes(64, 62, 60);
const Rgba STONE_BOTTOM = Rgba::bytes(42, 41, 40);
const Rgba DEEP_STONE_TOP = Rgba::bytes(22, 21, 20);
const Rgba DEEP_STONE_BOTTOM = Rgba::bytes(34, 33, 31);
const Rgba GREY_RIM = Rgba::bytes(118, 114, 108);
const Rgba GREY_TOP = Rgba::bytes(70, 68, 66);
const Rgba GREY_BOTTOM = Rgba::bytes(52, 51, 50);
const Rgba GREY_MARK = Rgba::bytes(150, 146, 140);

// The local states arrays in the drawing methods, not the enumerator values, decide which row or
// column a state is drawn in.
enum class State { Disabled, Normal, Pressed };

Bevel woodBevel(State state, double scale) {
    Bevel b;
    // The floor of 2 pixels keeps the rim visible on small sheets: at a scale of 0.75 the rim
    // would be 1.95 wide and is raised to 2.
    b.rimWidth = std::max(2.0, 2.6 * scale);
    b.bevelWidth = std::max(2.0, 3.0 * scale);
    b.grain = 0.07;
    b.shadow = 0.55;
    // Each case sets the rim and both face colours. A new state without a case here would keep
    // whatever a plain Bevel starts with.
    switch (state) {
    case State::Disabled:
        b.rim = GREY_RIM;
        b.faceTop = GREY_TOP;
        b.faceBottom = GREY_BOTTOM;
        b.grain = 0.03;
        break;
    case State::Normal:
        b.rim = GOLD;
        b.faceTop = WOOD_TOP;
        b.faceBottom = WOOD_BOTTOM;
        break;
    case State::Pressed:
        b.rim = BRIGHT_GOLD;
        b.faceTop = PRESSED_TOP;
        b.faceBottom = PRESSED_BOTTOM;
        b.sunken = true;
        b.shadow = 0.25;
        break;
    }
    return b;
}

Bevel stoneBevel(State state, double scale) {
    // Starts from the wooden bevel, so rim, widths, shadow and the sunken flag follow the state
    // there. A disabled button also keeps the grey faces, which is why only the two other states
    // are handled below.
    Bevel b = woodBevel(state, scale);
    b.grain = 0.0;
    if (state == State::Normal) {
        b.faceTop = STONE_TOP;
        b.faceBottom = STONE_BOTTOM;
    } else if (state == State::Pressed) {
        // The two stone shades trade places when pressed, so the darker one is at the top and the
        // face reads as pushed in.
        b.faceTop = STONE_BOTTOM.scaled(0.8);
        b.faceBottom = STONE_TOP.scaled(0.9);
    }
    return b;
}

Bevel sunkenField(double scale) {
    Bevel b;
    b.rim = GOLD.scaled(0.85);
    // Both widths have a 2-pixel floor. For the small check box, at a scale of 2/3, they would
    // come to about 1.5 and 1.7, so both end up as 2.
    b.rimWidth = std::max(2.0, 2.2 * scale);
    b.faceTop = DEEP_STONE_TOP;
    b.faceBottom = DEEP_STONE_BOTTOM;
    b.bevelWidth = std::max(2.0, 2.5 * scale);
    b.sunken = true;
    b.shadow = 0.5;
    return b;
}

Rgba markColour(State state) {
    return state == State::Disabled ? GREY_MARK : BRIGHT_GOLD;
}

// A solid triangle pointing left (dx -1), right (1), up (dy -1) or down (1), centred at cx, cy.
void arrowGlyph(Sheet& sheet, double cx, double cy, double size, int dx, int dy, State state) {
    // The tip lies 0.8 a ahead of the centre and the base 0.6 a behind it. For size 20 and dx -1,
    // a is 10 and b is 8.4, so the tip is at cx - 8 and the base at cx + 6, reaching 8.4 above and
    // below cy. A non-zero dx takes precedence and dy is then ignored.
    const double a = size * 0.5;
    const double b = size * 0.42;
    double pts[6];
    if (dx != 0) {
        pts[0] = cx + dx * a * 0.8;
        pts[1] = cy;
        pts[2] = cx - dx * a * 0.6;
        pts[3] = cy - b;
        pts[4] = cx - dx * a * 0.6;
        pts[5] = cy + b;
    } else {
        pts[0] = cx;
        pts[1] = cy + dy * a * 0.8;
        pts[2] = cx - b;
        pts[3] = cy - dy * a * 0.6;
        pts[4] = cx + b;
        pts[5] = cy - dy * a * 0.6;
    }
    Plaque::fillPolygon(sheet, pts, 3, markColour(state), OUTLINE, std::max(1.0, size / 10.0));
}

// One square arrow button filling a cell, as on the scroll bars.
void arrowButton(Sheet& sheet, const Box& cell, int dx, int dy, State state, double scale) {
    // Leaves a margin inside the cell: with a 38-pixel cell and scale 1 the inset is 1.5 and the
    // button 35 wide.
    const double inset = std::max(1.0, 1.5 * scale);
    const Box shape{cell.x + inset, cell.y + inset, cell.w - 2 * inset, cell.h - 2 * inset};
    Plaque::paint(sheet, shape, cell.w * 0.18, stoneBevel(state, scale * 0.8), cell);
    // A pressed arrow moves one pixel right and down, so it seems to sink with its button.
    const double shift = state == State::Pressed ? 1.0 : 0.0;
    arrowGlyph(sheet, cell.x + cell.w / 2 + shift, cell.y + cell.h / 2 + shift, cell.w * 0.5, dx,
               dy, state);
}

} // namespace

Sheet WidgetSheets::button(int tileSize) {
    // Each row is a single button three cells wide, painted in one go so that rim and grain run on
    // across the cell borders.
    const int c = Painter::highTiles(tileSize) ? 52 : 40;
    const double scale = c / 52.0;
    Sheet sheet(3 * c, 3 * c);
    const State states[] = {State::Disabled, State::Normal, State::Pressed};
    for (int row = 0; row < 3; ++row) {
        const Box cellRow{0, static_cast<double>(row * c), 3.0 * c, static_cast<double>(c)};
        const double inset = std::round(6 * scale);
        // The shape starts one pixel further left than the inset but ends at the inset on the
        // right. With c = 52 the inset is 6, so it runs from 5 to 150 in a row 156 wide.
        const Box shape{inset - 1, row * c + inset, 3.0 * c - 2 * inset + 1, c - 2 * inset};
        Bevel bevel = woodBevel(states[row], scale);
        // The same seed for all three rows, so the state does not change the seed of the grain.
        bevel.grainSeed = 11;
        Plaque::paint(sheet, shape, c * 0.2, bevel, cellRow);
    }
    return sheet;
}

Sheet WidgetSheets::checkBox(int tileSize) {
    const int b = Painter::highTiles(tileSize) ? 45 : 30;
    const double scale = b / 45.0;
    Sheet sheet(b, 4 * b);
    for (int row = 0; row < 4; ++row) {
        // The row number is 2 for enabled plus 1 for checked: 0 is disabled and empty, 1 disabled
        // and ticked, 2 enabled and empty, 3 enabled and ticked.
        const bool enabled = row >= 2;
        const bool checked = row % 2 == 1;
        const Box cell{0, static_cast<double>(row * b), static_cast<double>(b),
                       static_cast<double>(b)};
        const double inset = std::round(6 * scale);
        const Box shape{inset, row * b + inset, b - 2.0 * inset, b - 2.0 * inset};
        Bevel bevel = sunkenField(scale);
        // Only the colours change for a disabled box. The widths and the sunken look stay, so both
        // kinds keep the same outline.
        if (!enabled) {
            bevel.rim = GREY_RIM;
            bevel.faceTop = GREY_BOTTOM.scaled(0.7);
            bevel.faceBottom = GREY_TOP.scaled(0.7);
        }
        Plaque::paint(sheet, shape, b * 0.16, bevel, cell);
        if (checked) {
            const double x = shape.x;
            const double y = shape.y;
            const double w = shape.w;
            const Sheet::Context cr = sheet.context();
            cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
            cairo_move_to(cr.get(), x + w * 0.2, y + w * 0.52);
            cairo_line_to(cr.get(), x + w * 0.42, y + w * 0.76);
            cairo_line_to(cr.get(), x + w * 0.84, y + w * 0.22);
            cairo_set_line_width(cr.get(), w * 0.24);
            Sheet::setSource(cr.get(), OUTLINE);
            // The wide dark stroke goes first and keeps the path for the narrower coloured one.
            // What stays visible is a dark edge of (0.24 - 0.13) / 2 of the box width, about 1.8
            // pixels for a 33-pixel box.
            cairo_stroke_preserve(cr.get());
            cairo_set_line_width(cr.get(), w * 0.13);
            Sheet::setSource(cr.get(), enabled ? BRIGHT_GOLD : GREY_MARK);
            cairo_stroke(cr.get());
        }
    }
    return sheet;
}

Sheet WidgetSheets::scrollBar(int tileSize) {
    const int s = Painter::highTiles(tileSize) ? 38 : 26;
    const double scale = s / 38.0;
    // The left three columns hold the horizontal bar as left arrow, track and right arrow. The
    // right three hold the vertical bar, with up arrow, track and down arrow from top to bottom.
    Sheet sheet(6 * s, 3 * s);
    const State states[] = {State::Disabled, State::Normal, State::Pressed};
    // The thumb the viewport draws over a track is 20 or 30 pixels thick; the groove leaves it
    // a pixel of room on each side.
    const double thumb = Painter::highTiles(tileSize) ? 30.0 : 20.0;
    // Large set: (38 - 30) / 2 - 1 = 3, a groove 32 thick for a thumb of 30. Small set: (26 - 20)
    // / 2 - 1 = 2, a groove 22 thick for a thumb of 20.
    const double groove = std::max(1.0, (s - thumb) / 2.0 - 1.0);
    for (int i = 0; i < 3; ++i) {
        const double o = i * s;
        // Horizontal bar: the state is the row.
        arrowButton(sheet, Box{0, o, 1.0 * s, 1.0 * s}, -1, 0, states[i], scale);
        arrowButton(sheet, Box{2.0 * s, o, 1.0 * s, 1.0 * s}, 1, 0, states[i], scale);
        // Vertical bar: the state is the column.
        arrowButton(sheet, Box{(3 + i) * 1.0 * s, 0, 1.0 * s, 1.0 * s}, 0, -1, states[i], scale);
        arrowButton(sheet, Box{(3 + i) * 1.0 * s, 2.0 * s, 1.0 * s, 1.0 * s}, 0, 1, states[i],
                    scale);
        // Tracks: a sunken groove running the full length of the cell, so tracks tile.
        Bevel track = sunkenField(scale * 0.8);
        track.shadow = 0.0;
        if (states[i] == State::Disabled) {
            track.rim = GREY_RIM.scaled(0.8);
        }
        const Box hcell{1.0 * s, o, 1.0 * s, 1.0 * s};
        // The groove box runs from -2s to 5s while its cell covers s to 2s, so the rounded ends
        // fall far outside and only a straight stretch lies in the cell. The box also crosses the
        // arrow cells, so the arrows drawn above stay visible only if paint keeps to the cell
        // passed last.
        Plaque::paint(sheet, Box{-2.0 * s, o + groove, 7.0 * s, s - 2 * groove}, s * 0.2, track,
                      hcell);
        const Box vcell{(3 + i) * 1.0 * s, 1.0 * s, 1.0 * s, 1.0 * s};
        // Set only now because the horizontal track above uses the same bevel. The next pass
        // starts from a fresh one.
        track.upright = true;
        Plaque::paint(sheet, Box{(3 + i) * 1.0 * s + groove, -2.0 * s, s - 2 * groove, 7.0 * s},
                      s * 0.2, track, vcell);
    }
    return sheet;
}

Sheet WidgetSheets::textField(int tileSize) {
    const bool hi = Painter::highTiles(tileSize);
    const int w = hi ? 90 : 60;
    const int h = hi ? 60 : 45;
    const double scale = h / 60.0;
    Sheet sheet(w, h);
    // The inset is 5 for the large field and 4 for the small one. As with the button, the left
    // edge starts one pixel further out: 4 to 85 in a field 90 wide.
    const double inset = std::round(5 * scale);
    Plaque::paint(sheet, Box{inset - 1, inset, w - 2 * inset + 1, h - 2 * inset}, h * 0.16,
                  sunkenField(scale), Box{0, 0, 1.0 * w, 1.0 * h});
    return sheet;
}

namespace {

// A field with a left and a right arrow round a caption plate (selection and value fields).
Sheet arrowField(int tileSize, bool round, const Bevel& plate) {
    const int c = Painter::highTiles(tileSize) ? 60 : 45;
    const double scale = c / 60.0;
    Sheet sheet(3 * c, 3 * c);
    const State states[] = {State::Disabled, State::Normal, State::Pressed};
    const double top = std::round(c * 0.2);
    // Top and bottom are rounded to whole pixels so the plate's long edges stay crisp: 12 and 50
    // for c = 60, 9 and 38 for c = 45.
    const double bottom = c - std::round(c * 0.16);
    for (int row = 0; row < 3; ++row) {
        const double y = row * c;
        // The plate runs under all three cells; its straight middle tiles.
        Plaque::paint(sheet, Box{c * 0.3, y + top, 3 * c - c * 0.6, bottom - top}, c * 0.14, plate,
                      Box{0, y, 3.0 * c, 1.0 * c});
        // The arrow buttons: the click squares the default factories use sit near the
        // cell's left (and right) edge, a little below its middle.
        const double size = std::round(c * 0.58);
        const double ay = y + std::round(c * 0.22);
        // The right button mirrors the left. With c = 60 the size is 35 and the buttons start at 9
        // and 136, leaving 9 pixels outside each. They end at 44 and begin again at 136, so the
        // middle cell, 60 to 120, holds nothing but plate.
        const double ax[] = {std::round(c * 0.15), 3 * c - std::round(c * 0.15) - size};
        for (int side = 0; side < 2; ++side) {
            // Only the buttons follow the row's state; the caption plate painted before them is
            // the same in all three rows.
            Bevel knob = round ? woodBevel(states[row], scale) : stoneBevel(states[row], scale);
            knob.grainSeed = 5 + side;
            const Box shape{ax[side], ay, size, size};
            Plaque::paint(sheet, shape, round ? size / 2 : size * 0.2, knob,
                          Box{side == 0 ? 0.0 : 2.0 * c, y, 1.0 * c, 1.0 * c});
            const double shift = states[row] == State::Pressed ? 1.0 : 0.0;
            // Besides the pressed shift, each arrow is moved one pixel outwards, in the direction
            // it points.
            arrowGlyph(sheet, shape.x + size / 2 + shift + (side == 0 ? -1 : 1),
                       shape.y + size / 2 + shift, size * 0.55, side == 0 ? -1 : 1, 0, states[row]);
        }
    }
    return sheet;
}

} // namespace

Sheet WidgetSheets::selectField(int tileSize) {
    // Must use the same cell sizes as arrowField, 60 or 45, or the plate's rim and bevel no longer
    // match the scale of the buttons.
    const double scale = (Painter::highTiles(tileSize) ? 60 : 45) / 60.0;
    Bevel plate = woodBevel(State::Normal, scale);
    plate.grainSeed = 3;
    plate.shadow = 0.45;
    return arrowField(tileSize, true, plate);
}

Sheet WidgetSheets::valueField(int tileSize) {
    const double scale = (Painter::highTiles(tileSize) ? 60 : 45) / 60.0;
    // Differs from selectField in having square stone buttons and a sunken stone plate in place of
    // round wooden buttons on a raised wooden plate.
    return arrowField(tileSize, false, sunkenField(scale));
}

Sheet WidgetSheets::window(int tileSize) {
    const int size = Painter::highTiles(tileSize) ? 66 : 48;
    // Both sizes divide evenly by three, into cells of 22 or 16 pixels, so no remainder is lost
    // here.
    const int cell = size / 3;
    Sheet sheet(size, size);
    const double scale = cell / 22.0;
    // The outer wooden frame with its gold rim, then a sunken stone panel inside; the panel
    // begins inside the edge cells so the centre cell is one plain colour that tiles.
    Bevel frame = woodBevel(State::Normal, scale);
    frame.shadow = 0.0;
    // Equal top and bottom colours without grain make the frame one flat shade, so edge cells can
    // repeat without a visible seam.
    frame.faceTop = WOOD_TOP.scaled(0.9);
    frame.faceBottom = WOOD_TOP.scaled(0.9);
    frame.grain = 0.0;
    Plaque::paint(sheet, Box{0, 0, 1.0 * size, 1.0 * size}, cell * 0.55, frame,
                  Box{0, 0, 1.0 * size, 1.0 * size});
    Bevel panel;
    panel.rim = GOLD.scaled(0.8);
    panel.rimWidth = std::max(1.5, 1.6 * scale);
    panel.faceTop = Rgba::bytes(30, 29, 28, 240);
    panel.faceBottom = Rgba::bytes(30, 29, 28, 240);
    panel.bevelWidth = std::max(1.5, 2.0 * scale);
    panel.sunken = true;
    // For 22-pixel cells the inset is 12, so the panel covers 12 to 54. Its rim and bevel take 3.6
    // pixels and end near 16, well before the centre cell at 22 to 44.
    const double inset = std::round(cell * 0.55);
    // The panel's own corners are drawn tight so its straight sides reach into the corner
    // cells; the centre cell stays flat.
    Plaque::paint(sheet, Box{inset, inset, size - 2 * inset, size - 2 * inset}, cell * 0.2, panel,
                  Box{0, 0, 1.0 * size, 1.0 * size});
    // Gold studs in the corners.
    const Sheet::Context cr = sheet.context();
    // Bit by bit, i gives the corner: i % 2 chooses left or right and i / 2 top or bottom, so 1 is
    // top right and 2 bottom left. The studs come after both plates, since the frame would paint
    // over them.
    for (int i = 0; i < 4; ++i) {
        const double cx = (i % 2 == 0) ? cell * 0.42 : size - cell * 0.42;
        const double cy = (i / 2 == 0) ? cell * 0.42 : size - cell * 0.42;
        const double r = std::max(1.6, cell * 0.13);
        cairo_arc(cr.get(), cx, cy, r + 0.8, 0, 2 * M_PI);
        Sheet::setSource(cr.get(), OUTLINE);
        cairo_fill(cr.get());
        cairo_pattern_t* stud =
            cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgb(stud, 0, 1.0, 0.9, 0.55);
        cairo_pattern_add_color_stop_rgb(stud, 1, GOLD.r * 0.7, GOLD.g * 0.7, GOLD.b * 0.7);
        cairo_set_source(cr.get(), stud);
        cairo_arc(cr.get(), cx, cy, r, 0, 2 * M_PI);
        cairo_fill(cr.get());
        cairo_pattern_destroy(stud);
    }
    return sheet;
}

Sheet WidgetSheets::cursor() {
    // The cursor has one fixed size and takes no tile size, so byName returns the same picture for
    // both sets.
    Sheet sheet(32, 32);
    const Sheet::Context cr = sheet.context();
    // An arrow with its tip exactly on pixel (0, 0): the hot spot is the top-left corner.
    const double pts[][2] = {{0.5, 0.5},   {0.5, 22.0},  {6.0, 17.0}, {10.5, 27.5},
                             {14.5, 25.5}, {10.0, 15.5}, {17.5, 15.5}};
    cairo_move_to(cr.get(), pts[0][0], pts[0][1]);
    for (const auto& p : pts) {
        cairo_line_to(cr.get(), p[0], p[1]);
    }
    // Closing the outline gives the tip a proper corner join instead of two loose line ends.
    cairo_close_path(cr.get());
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 14, 24);
    cairo_pattern_add_color_stop_rgb(fill, 0, 1.0, 0.86, 0.45);
    cairo_pattern_add_color_stop_rgb(fill, 1, GOLD_TEXT.r * 0.8, GOLD_TEXT.g * 0.8,
                                     GOLD_TEXT.b * 0.8);
    cairo_set_source(cr.get(), fill);
    cairo_fill_preserve(cr.get());
    // The context holds its own reference to the pattern after cairo_set_source, so this gives up
    // only the local one.
    cairo_pattern_destroy(fill);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_MITER);
    cairo_set_line_width(cr.get(), 1.2);
    Sheet::setSource(cr.get(), OUTLINE);
    cairo_stroke(cr.get());
    return sheet;
}

// Names are matched exactly, including the "interface/" folder, which the cursor alone does
// without. A name that matches nothing gives an empty result, so a new widget needs its own branch
// here.
std::optional<Sheet> WidgetSheets::byName(const std::string& name, int tileSize) {
    if (name == "interface/defaultButton.png") {
        return button(tileSize);
    }
    if (name == "interface/defaultCheckBox.png") {
        return checkBox(tileSize);
    }
    if (name == "interface/defaultScrollBar.png") {
        return scrollBar(tileSize);
    }
    if (name == "interface/defaultTextField.png") {
        return textField(tileSize);
    }
    if (name == "interface/defaultValueField.png") {
        return valueField(tileSize);
    }
    if (name == "interface/defaultSelectField.png") {
        return selectField(tileSize);
    }
    if (name == "interface/defaultWindow.png") {
        return window(tileSize);
    }
    if (name == "defaultCursor.png") {
        return cursor();
    }
    return std::nullopt;
}

} // namespace quarn
