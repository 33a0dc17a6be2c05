/*
 * Paints contact sheets of the tool's pictures: a main page with widgets, creatures, items and
 * item windows, and one page per art family. The public render methods load the caption fonts,
 * publish them through a thread-local pointer that useFont reads, and hand over to the private
 * WithFonts methods. Those place the pictures first, because the page height must be known before
 * the surface exists, and then paint from the stored placements. The placements also go back to
 * the caller, so layout and drawing must agree on order, sizes and path format.
 */
#include "ContactSheet.h"

#include "AssetManifest.h"
#include "CreatureSheets.h"
#include "ItemSheets.h"
#include "WidgetSheets.h"
#include "WindowSheets.h"

#include <algorithm>
#include <cairo-ft.h>
#include <cairo.h>
#include <cmath>
#include <ft2build.h>
#include <mutex>
#include FT_FREETYPE_H
#include <string>
#include <vector>

namespace quarn {

namespace {

// The least width of the main page. renderWithFonts may widen the page for a long item strip, but
// rawRow still wraps its sheets at this value.
constexpr int WIDTH = 1560;
// The widget sheets; the item pictures follow below them.
constexpr int HEIGHT = 1400;
const Rgba BACKGROUND = Rgba::bytes(55, 55, 55);
// Fills the light squares of the main page's checkerboard and the plain box behind each picture on
// a family page.
const Rgba CHECKER = Rgba::bytes(66, 66, 66);
const Rgba GOLD_TEXT = Rgba::bytes(223, 159, 0);
const Rgba DISABLED_TEXT = Rgba::bytes(191, 191, 191);
const Rgba WHITE = Rgba::bytes(255, 255, 255);
const Rgba GRID = Rgba::bytes(0, 200, 255, 110);

// FreeType's library for the caption faces. It lives as long as the process: cairo may keep a
// face in its caches after the contact sheet is done and closes it when it lets go, and
// FreeType wants its library alive (and its faces opened and closed one at a time) until then.
struct FreeType {
    // Held while a face is opened in Fonts::open and while one is closed in closeFace. It is not
    // recursive, so code that holds it must not call closeFace.
    std::mutex lock;
    FT_Library library = nullptr;
    FreeType() {
        // On failure the pointer stays null, which Fonts::open tests before it uses the library.
        // Pages are then still painted, only without text.
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
        }
    }
};

FreeType& freeType() {
    // A heap object behind a static pointer has no destructor run at exit, so a face that cairo
    // releases very late still finds a live mutex and library in closeFace.
    static FreeType* const shared = new FreeType; // never freed, see above
    return *shared;
}

// Has the signature of a cairo destroy callback, so cairo can run it when the font face that owns
// this FreeType face goes away. Fonts::open also calls it directly when that ownership could not
// be set up.
void closeFace(void* face) {
    std::lock_guard guard(freeType().lock);
    FT_Done_Face(static_cast<FT_Face>(face));
}

// The caption fonts, read straight from the font files so that no font lookup is needed.
class Fonts {
public:
    // Either face may end up null on its own, for example when just the bold file is missing.
    // useFont then fails for bold text while regular text still appears.
    Fonts()
        : regular_(open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")),
          bold_(open("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")) {}
    // The destructor gives back one cairo reference per face. A copy would hold the same pointers
    // without references of its own and give them back a second time.
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    // Each face closes its FreeType face when cairo drops the last reference to it.
    ~Fonts() {
        for (cairo_font_face_t* f : {regular_, bold_}) {
            if (f != nullptr) {
                // Drops only this object's reference. The FreeType face underneath is closed by
                // closeFace once cairo holds no more references, which may be later than this
                // call.
                cairo_font_face_destroy(f);
            }
        }
    }
    // A face, or none when the font files are missing (captions are then left out).
    cairo_font_face_t* face(bool bold) const { return bold ? bold_ : regular_; }

private:
    // Returns a cairo face that owns its FreeType face, or null when the library, the file or the
    // cairo wrapping fails. The caller owns the one reference returned.
    static cairo_font_face_t* open(const char* file) {
        // Cairo tells user data apart by the address of the key, not by its content, so the key
        // must be static to keep that address for the life of the faces.
        static const cairo_user_data_key_t owner{};
        FT_Face face = nullptr;
        {
            // The inner block ends the lock before any cairo call and before the closeFace call
            // further down, which takes the same mutex and would otherwise block on itself.
            std::lock_guard guard(freeType().lock);
            if (freeType().library == nullptr ||
                FT_New_Face(freeType().library, file, 0, &face) != 0) {
                return nullptr;
            }
        }
        cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        // Ties the lifetime of the FreeType face to the cairo face. If this fails, cairo will not
        // call closeFace, so both must be released here by hand, the cairo face first because it
        // refers to the other.
        if (cairo_font_face_set_user_data(cairoFace, &owner, face, closeFace) !=
            CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(cairoFace);
            closeFace(face);
            return nullptr;
        }
        return cairoFace;
    }

    cairo_font_face_t* regular_ = nullptr;
    cairo_font_face_t* bold_ = nullptr;
};

// Set by render and renderFamily to a local Fonts object and cleared again before that object is
// destroyed. Being per thread, it lets pages be rendered on several threads without one seeing
// another's fonts.
thread_local const Fonts* fonts = nullptr;

// Selects the face and size on the context, or returns false and leaves the context as it was.
// Callers must then skip their text, or cairo would draw it in whatever font was set before.
bool useFont(cairo_t* cr, bool bold, double size) {
    if (fonts == nullptr || fonts->face(bold) == nullptr) {
        return false;
    }
    cairo_set_font_face(cr, fonts->face(bold));
    cairo_set_font_size(cr, size);
    return true;
}

// The size of one of n equal cells of a sheet, whole pixels as the widgets cut them.
double cell(int size, int n) {
    // Integer division drops the remainder: a sheet 100 pixels wide with 3 columns gives cells of
    // 33, and the last pixel column belongs to no cell. The result is returned as a double for the
    // drawing arithmetic.
    const int whole = size / n;
    return whole;
}

// Paints the whole sheet with its top left corner at x, y, unscaled. It leaves the sheet as the
// context's source, so later drawing must set its own colour.
void drawSheet(cairo_t* cr, const Sheet& sheet, double x, double y) {
    cairo_set_source_surface(cr, sheet.surface(), x, y);
    cairo_paint(cr);
}

// Part of a sheet drawn one to one at a place.
void drawPart(cairo_t* cr, const Sheet& sheet, double sx, double sy, double w, double h, double x,
              double y) {
    // Callers rely on this for tiling: when copies fill a span exactly, the cut copy left over has
    // size zero and must draw nothing.
    if (w <= 0 || h <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // The source is placed so that its point sx, sy lands on x, y. To draw the cell at 64, 0 of a
    // sheet at 100, 50, the sheet's origin goes to 36, 50 and the clip hides the rest.
    cairo_set_source_surface(cr, sheet.surface(), x - sx, y - sy);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Draws columns + 1 vertical and rows + 1 horizontal lines. The cell size is an exact division
// here, so it can differ from cell() when a sheet does not divide evenly.
void grid(cairo_t* cr, double x, double y, double w, double h, int columns, int rows) {
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    Sheet::setSource(cr, GRID);
    for (int c = 0; c <= columns; ++c) {
        // A line one pixel wide is centred on its path, so the half pixel makes it cover one pixel
        // column instead of smearing over two. The last line falls just outside the right edge of
        // the area.
        cairo_move_to(cr, x + c * (w / columns) + 0.5, y);
        cairo_line_to(cr, x + c * (w / columns) + 0.5, y + h);
    }
    for (int r = 0; r <= rows; ++r) {
        cairo_move_to(cr, x, y + r * (h / rows) + 0.5);
        cairo_line_to(cr, x + w, y + r * (h / rows) + 0.5);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Text the way the widgets draw captions: one hard and four soft shadow passes, then the
// colour, with the baseline placed from the font's extents.
void caption(cairo_t* cr, const std::string& text, double size, bool bold, const Rgba& colour,
             double x, double y, double w, double h, bool centred) {
    cairo_save(cr);
    if (!useFont(cr, bold, size)) {
        cairo_restore(cr);
        return;
    }
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    // Rounding the start down to a whole pixel keeps centred text from shifting by fractions. An
    // advance of 61 in a box of 200 gives 69.5, so the text begins 69 pixels in. Text that is not
    // centred begins one pixel in.
    const double px = centred ? x + std::floor((w - te.x_advance) / 2) : x + 1;
    // The font's line height is centred in the box, not the height of this particular text, so
    // captions in boxes of the same height share a baseline whether or not they have descenders.
    const double base = y + std::floor((h - fe.height) / 2) + std::round(fe.ascent);
    const double offsets[][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 2}};
    for (int i = 0; i < 5; ++i) {
        // The first pass, one pixel right and down, is solid black and the other four are half
        // transparent. The coloured text must come last, as it covers the middle of these.
        cairo_set_source_rgba(cr, 0, 0, 0, i == 0 ? 1.0 : 0.5);
        cairo_move_to(cr, px + offsets[i][0], base + offsets[i][1]);
        cairo_show_text(cr, text.c_str());
    }
    Sheet::setSource(cr, colour);
    cairo_move_to(cr, px, base);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

// Small plain text with its baseline, not its top, at y. Callers that label a picture pass a y
// slightly above the picture's top edge.
void label(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_save(cr);
    if (!useFont(cr, false, 12)) {
        cairo_restore(cr);
        return;
    }
    Sheet::setSource(cr, WHITE);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

// A row of a three-cell sheet stretched to a width: caps at both ends, the middle tiled and
// its last copy cut, exactly as captioned buttons, text fields and field captions do.
void tiledRow(cairo_t* cr, const Sheet& sheet, double cw, double ch, int row, double x, double y,
              double w) {
    drawPart(cr, sheet, 0, row * ch, cw, ch, x, y);
    drawPart(cr, sheet, 2 * cw, row * ch, cw, ch, x + w - cw, y);
    // The width between the caps. With cells of 32 and a total width of 200 it is 136, which takes
    // four whole copies and a last one cut to 8 pixels.
    const double m = w - 2 * cw;
    double pos = x + cw;
    for (int i = 0; i < static_cast<int>(m / cw); ++i, pos += cw) {
        drawPart(cr, sheet, cw, row * ch, cw, ch, pos, y);
    }
    drawPart(cr, sheet, cw, row * ch, m - (static_cast<int>(m / cw)) * cw, ch, pos, y);
}

// A window frame of any size from a nine-cell sheet.
void frame(cairo_t* cr, const Sheet& sheet, double x, double y, double w, double h) {
    // One cell size serves both directions, so the sheet's nine cells must be square.
    const double c = cell(sheet.width(), 3);
    const int across = static_cast<int>((w - 2 * c) / c);
    const int down = static_cast<int>((h - 2 * c) / c);
    const double restW = w - 2 * c - across * c;
    const double restH = h - 2 * c - down * c;
    // Rows run from the top edge through the whole middle rows and an optional cut one to the
    // bottom edge. With c = 32 and h = 140 the middle is 76 high, so down is 2 and restH is 12:
    // row 0 is the top, 1 and 2 are whole, 3 is cut to 12 and 4 is the bottom. When restH is 0
    // there is no cut row and row down + 1 is already the bottom.
    for (int j = 0; j <= down + 1 + (restH > 0 ? 1 : 0); ++j) {
        double cy;
        double sy;
        double hh = c;
        if (j == 0) {
            cy = y;
            sy = 0;
        } else if (j == down + 1 + (restH > 0 ? 1 : 0)) {
            // The bottom edge is placed from the far side, so it ends exactly at the frame's
            // border whatever the middle rows add up to. The right edge below works the same way.
            cy = y + h - c;
            sy = 2 * c;
        } else {
            cy = y + j * c;
            sy = c;
            if (j == down + 1) {
                hh = restH;
            }
        }
        for (int i = 0; i <= across + 1 + (restW > 0 ? 1 : 0); ++i) {
            double cx;
            double sx;
            double ww = c;
            if (i == 0) {
                cx = x;
                sx = 0;
            } else if (i == across + 1 + (restW > 0 ? 1 : 0)) {
                cx = x + w - c;
                sx = 2 * c;
            } else {
                cx = x + i * c;
                sx = c;
                if (i == across + 1) {
                    ww = restW;
                }
            }
            drawPart(cr, sheet, sx, sy, ww, hh, cx, cy);
        }
    }
}

// The interface sheets for one tile size, held by value so that rawRow and assembledRow draw from
// the same pictures without making them twice.
struct Set {
    int tile;
    Sheet button;
    Sheet checkBox;
    Sheet scrollBar;
    Sheet textField;
    Sheet selectField;
    Sheet valueField;
    Sheet window;
};

Set makeSet(int tile) {
    // The values are matched to the fields by position. The seven sheets share one type, so a
    // changed order would still compile and put pictures under the wrong names.
    return Set{tile,
               WidgetSheets::button(tile),
               WidgetSheets::checkBox(tile),
               WidgetSheets::scrollBar(tile),
               WidgetSheets::textField(tile),
               WidgetSheets::selectField(tile),
               WidgetSheets::valueField(tile),
               WidgetSheets::window(tile)};
}

// The raw sheets in a row with their cell grids; returns the height used.
double rawRow(cairo_t* cr, const Set& s, double y,
              std::vector<ContactSheet::Placement>& placements) {
    struct Item {
        const char* name;
        const Sheet* sheet;
        int columns;
        int rows;
    };
    // The columns and rows are used for the drawn grid only. The names become both the label and
    // the file name in the placement path.
    const Item items[] = {{"defaultButton", &s.button, 3, 3},
                          {"defaultCheckBox", &s.checkBox, 1, 4},
                          {"defaultScrollBar", &s.scrollBar, 6, 3},
                          {"defaultTextField", &s.textField, 3, 1},
                          {"defaultSelectField", &s.selectField, 3, 3},
                          {"defaultValueField", &s.valueField, 3, 3},
                          {"defaultWindow", &s.window, 3, 3}};
    double x = 20;
    double tallest = 0;
    double top = y;
    for (const Item& item : items) {
        const double w = item.sheet->width();
        const double h = item.sheet->height();
        // Each sheet needs room for two copies with a gap of 14. A sheet 96 wide at x = 20 ends at
        // 226, and the next one starts at 256 after a further gap of 30.
        if (x + 2 * w + 14 > WIDTH - 20) {
            x = 20;
            top += tallest + 30;
            tallest = 0;
        }
        label(cr, item.name, x, top + 12);
        drawSheet(cr, *item.sheet, x, top + 20);
        // Only the plain copy on the left is recorded. The second copy has grid lines around and
        // beneath it, so its area would not match the sheet pixel for pixel.
        placements.push_back({"images/" + std::to_string(s.tile) + "x" + std::to_string(s.tile) +
                                  "/interface/" + item.name + ".png",
                              static_cast<int>(x), static_cast<int>(top + 20), static_cast<int>(w),
                              static_cast<int>(h)});
        // The grid goes down before the sheet, so its lines show through where the sheet is
        // transparent and do not cover the artwork.
        grid(cr, x + w + 14, top + 20, w, h, item.columns, item.rows);
        drawSheet(cr, *item.sheet, x + w + 14, top + 20);
        x += 2 * w + 44;
        tallest = std::max(tallest, h);
    }
    // Sheets begin 20 below top, so this leaves 10 pixels free beneath the tallest one in the last
    // row.
    return top - y + tallest + 30;
}

// The widgets assembled from the sheets, as a screen shows them.
void assembledRow(cairo_t* cr, const Set& s, double y,
                  std::vector<ContactSheet::Placement>& placements) {
    // The tile size picks one of two sets of text sizes and widget widths. Any tile other than 48
    // gets the smaller set.
    const bool hi = s.tile == 48;
    const double title = hi ? 21 : 14;
    const double labelSize = hi ? 24 : 16;
    const double bw = hi ? 300 : 200;
    const double bc = cell(s.button.width(), 3);
    const double bh = cell(s.button.height(), 3);
    double x = 20;
    const char* names[] = {"Disabled", "Okay", "Pressed"};
    for (int row = 0; row < 3; ++row) {
        tiledRow(cr, s.button, bc, bh, row, x, y + row * (bh + 6), bw);
        caption(cr, names[row], title, true, row == 0 ? DISABLED_TEXT : GOLD_TEXT, x,
                y + row * (bh + 6), bw, bh, true);
    }
    // An empty path marks an assembled group rather than a sheet. The height is three buttons plus
    // the two gaps of 6 between them.
    placements.push_back({"", static_cast<int>(x), static_cast<int>(y), static_cast<int>(bw),
                          static_cast<int>(3 * bh + 12)});
    x += bw + 30;
    // The check box sheet is a single column of square cells, so its width is also the height of a
    // row.
    const double cb = s.checkBox.width();
    const char* boxes[] = {"Disabled", "Disabled and checked", "Music", "Sound effects"};
    for (int row = 0; row < 4; ++row) {
        drawPart(cr, s.checkBox, 0, row * cb, cb, cb, x, y + row * (cb + 4));
        caption(cr, boxes[row], title, true, row < 2 ? DISABLED_TEXT : GOLD_TEXT, x + cb,
                y + row * (cb + 4), bw, cb, false);
    }
    x += bw + cb + 30;
    const double th = s.textField.height();
    tiledRow(cr, s.textField, cell(s.textField.width(), 3), th, 0, x, y, bw);
    const double mx = hi ? 20 : 15;
    caption(cr, "Adventurer", labelSize, true, WHITE, x + mx, y, bw - 2 * mx, th, false);
    const double fc = cell(s.selectField.width(), 3);
    for (int i = 0; i < 2; ++i) {
        const Sheet& sheet = i == 0 ? s.selectField : s.valueField;
        const double fy = y + th + 10 + i * (fc + 8);
        // Background from the top row, the arrows in their normal row (the left one pressed
        // on the value field to show that state too).
        for (double p = x + fc; p < x + bw - fc; p += fc) {
            drawPart(cr, sheet, fc, 0, std::min(fc, x + bw - fc - p), fc, p, fy);
        }
        drawPart(cr, sheet, 0, i == 0 ? fc : 2 * fc, fc, fc, x, fy);
        drawPart(cr, sheet, 2 * fc, fc, fc, fc, x + bw - fc, fy);
        caption(cr, i == 0 ? "Warrior" : "7", i == 0 ? title : labelSize, true,
                i == 0 ? GOLD_TEXT : WHITE, x + fc, fy, bw - 2 * fc, fc, true);
    }
    x += bw + 30;
    const double ww = hi ? 420 : 300;
    const double wh = hi ? 210 : 140;
    frame(cr, s.window, x, y, ww, wh);
    caption(cr, "The door is locked.", labelSize, true, GOLD_TEXT, x, y + (hi ? 40 : 26), ww,
            labelSize + 8, true);
    const double mbw = hi ? 200 : 140;
    tiledRow(cr, s.button, bc, bh, 1, x + (ww - mbw) / 2, y + wh - bh - (hi ? 18 : 12), mbw);
    caption(cr, "Okay", title, true, GOLD_TEXT, x + (ww - mbw) / 2, y + wh - bh - (hi ? 18 : 12),
            mbw, bh, true);
    // Scroll bars beside the window: a horizontal one under it and a vertical one right of it.
    const double sc = cell(s.scrollBar.width(), 6);
    const double thick = hi ? 30 : 20;
    // The horizontal bar stops one cell short of the window's width, while the vertical one runs
    // the window's full height.
    const double len = ww - sc;
    const double hy = y + wh + 8;
    drawPart(cr, s.scrollBar, 0, sc, sc, sc, x, hy);
    for (double p = x + sc; p < x + len - sc; p += sc) {
        drawPart(cr, s.scrollBar, sc, sc, std::min(sc, x + len - sc - p), sc, p, hy);
    }
    drawPart(cr, s.scrollBar, 2 * sc, 2 * sc, sc, sc, x + len - sc, hy);
    // The slider is painted here directly rather than cut from the sheet, centred across the
    // thickness of the bar.
    cairo_rectangle(cr, x + sc + 30, hy + (sc - thick) / 2, 90, thick);
    cairo_set_source_rgb(cr, 31 / 255.0, 31 / 255.0, 31 / 255.0);
    cairo_fill(cr);
    // Inset by half a pixel and made one pixel smaller, so the outline covers the outermost pixels
    // of the filled box instead of straddling its edge.
    cairo_rectangle(cr, x + sc + 30.5, hy + (sc - thick) / 2 + 0.5, 89, thick - 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const double vx = x + ww + 8;
    // The box takes in the window and both scroll bars: a gap of 8 and one bar cell are added to
    // the window's size in each direction.
    placements.push_back({"", static_cast<int>(x), static_cast<int>(y),
                          static_cast<int>(ww + 8 + sc), static_cast<int>(wh + 8 + sc)});
    drawPart(cr, s.scrollBar, 4 * sc, 0, sc, sc, vx, y);
    for (double p = y + sc; p < y + wh - sc; p += sc) {
        drawPart(cr, s.scrollBar, 4 * sc, sc, sc, std::min(sc, y + wh - sc - p), vx, p);
    }
    drawPart(cr, s.scrollBar, 3 * sc, 2 * sc, sc, sc, vx, y + wh - sc);
}

// Where every creature sheet of one tile size goes, in rows that wrap at the sheet's width.
// Returns the height used.
double layoutCreatures(int tile, double y, int width,
                       std::vector<ContactSheet::Placement>& placements) {
    const std::string prefix = "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
    double x = 20;
    // Leaves 40 pixels for the section caption, which renderWithFonts paints later, and for the
    // name above each picture in the first row.
    double top = y + 40;
    double tallest = 0;
    for (const std::string& name : CreatureSheets::names()) {
        const AssetEntry* entry = AssetManifest::find(prefix + name);
        // A name without a manifest entry gets no placement, and since drawCreatures walks the
        // placements it is not drawn or labelled either.
        if (entry == nullptr) {
            continue;
        }
        // With a page of 1560 and sheets 576 wide, the first goes to x = 20 and the second to 608.
        // A third at 1196 would end at 1772, beyond 1540, so it starts a new row.
        if (x + entry->width > width - 20) {
            x = 20;
            top += tallest + 24;
            tallest = 0;
        }
        // The size comes from the manifest, while drawing paints the real sheet unscaled and
        // unclipped. The two must agree or neighbours would overlap.
        placements.push_back({prefix + name, static_cast<int>(x), static_cast<int>(top),
                              entry->width, entry->height});
        x += entry->width + 12;
        tallest = std::max(tallest, static_cast<double>(entry->height));
    }
    return top + tallest + 30 - y;
}

void drawCreatures(cairo_t* cr, const std::vector<ContactSheet::Placement>& placements) {
    for (const ContactSheet::Placement& p : placements) {
        const int tile = p.path.find("48x48") != std::string::npos ? 48 : 32;
        // The search starts after "images/", which is 7 characters long, and finds the slash
        // behind the tile size. So "images/48x48/a/b.png" gives "a/b.png", the form that byName
        // takes.
        const std::string name = p.path.substr(p.path.find('/', 7) + 1);
        const std::string file = name.substr(name.find('/') + 1);
        // Cuts off the four characters of ".png", so names must keep an extension of that length.
        label(cr, file.substr(0, file.size() - 4), p.x, p.y - 6);
        if (const std::optional<Sheet> sheet = CreatureSheets::byName(name, tile)) {
            drawSheet(cr, *sheet, p.x, p.y);
        }
    }
}

// Where every item picture of one tile size goes: in rows that wrap at the sheet's width,
// a new row for each folder. Returns the height used.
double layoutItems(int tile, double y, int width,
                   std::vector<ContactSheet::Placement>& placements) {
    const std::string prefix = "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
    double x = 20;
    double top = y + 60;
    double tallest = 0;
    std::string folder;
    for (const std::string& name : ItemSheets::names()) {
        const AssetEntry* entry = AssetManifest::find(prefix + name);
        if (entry == nullptr) {
            continue;
        }
        const std::string group = name.substr(0, name.find('/'));
        // The empty folder name stands for no picture placed yet, so the first picture does not
        // open a new row merely because its folder differs. Names of one folder must follow each
        // other in the list, or the folder would be split over several rows.
        if ((group != folder && !folder.empty()) || x + entry->width > width - 20) {
            x = 20;
            // A new folder gets the larger gap, because drawItems writes the folder's name into
            // it. Rows of the same folder carry no label and sit closer.
            top += tallest + (group != folder ? 24 : 8);
            tallest = 0;
        }
        folder = group;
        placements.push_back({prefix + name, static_cast<int>(x), static_cast<int>(top),
                              entry->width, entry->height});
        x += entry->width + 8;
        tallest = std::max(tallest, static_cast<double>(entry->height));
    }
    return top + tallest + 20 - y;
}

void drawItems(cairo_t* cr, const std::vector<ContactSheet::Placement>& placements) {
    std::string folder;
    for (const ContactSheet::Placement& p : placements) {
        const int tile = p.path.find("48x48") != std::string::npos ? 48 : 32;
        const std::string name = p.path.substr(p.path.find('/', 7) + 1);
        // The tile size is part of the key, so a folder that ends the 32 section and also begins
        // the 48 section is labelled in both.
        const std::string group = std::to_string(tile) + name.substr(0, name.find('/'));
        if (group != folder) {
            label(cr, name.substr(0, name.find('/')), 20, p.y - 6);
            folder = group;
        }
        const std::optional<Sheet> sheet = ItemSheets::byName(name, tile);
        if (sheet) {
            drawSheet(cr, *sheet, p.x, p.y);
        }
    }
}

// The item windows' pictures of both tile sizes side by side, in one row per size. Returns the
// height used.
double layoutWindows(double y, std::vector<ContactSheet::Placement>& placements) {
    // Unlike the creature and item layouts, a row here does not wrap, so the pictures of one tile
    // size must fit side by side on the page.
    double top = y + 40;
    for (int tile : {32, 48}) {
        const std::string prefix =
            "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
        double x = 20;
        double tallest = 0;
        for (const std::string& name : WindowSheets::names()) {
            const AssetEntry* entry = AssetManifest::find(prefix + name);
            if (entry == nullptr) {
                continue;
            }
            placements.push_back({prefix + name, static_cast<int>(x), static_cast<int>(top),
                                  entry->width, entry->height});
            x += entry->width + 24;
            tallest = std::max(tallest, static_cast<double>(entry->height));
        }
        top += tallest + 30;
    }
    return top - y;
}

void drawWindows(cairo_t* cr, const std::vector<ContactSheet::Placement>& placements) {
    for (const ContactSheet::Placement& p : placements) {
        const int tile = p.path.find("48x48") != std::string::npos ? 48 : 32;
        const std::string name = p.path.substr(p.path.find('/', 7) + 1);
        const std::string file = name.substr(name.find('/') + 1);
        label(cr, std::to_string(tile) + " " + file.substr(0, file.size() - 4), p.x, p.y - 6);
        if (const std::optional<Sheet> sheet = WindowSheets::byName(name, tile)) {
            drawSheet(cr, *sheet, p.x, p.y);
        }
    }
}

} // namespace

Sheet ContactSheet::render(std::vector<Placement>* placements) {
    const Fonts loaded;
    // Must point to the fonts before any caption is drawn, and is cleared once the page is
    // finished because it refers to a local object.
    fonts = &loaded;
    // Collected even when the caller passes no list, since the drawing code needs the positions
    // itself.
    std::vector<Placement> where;
    Sheet out = renderWithFonts(where);
    fonts = nullptr;
    if (placements != nullptr) {
        *placements = std::move(where);
    }
    return out;
}

Sheet ContactSheet::renderWithFonts(std::vector<Placement>& placements) {
    // The sheet widens for the longest picture strip (the pile of coins).
    int width = WIDTH;
    for (const std::string& name : ItemSheets::names()) {
        if (const AssetEntry* entry = AssetManifest::find("images/48x48/" + name)) {
            // The 40 covers a margin of 20 on both sides. A strip of 1600 widens the page to 1640,
            // and in layoutItems it then ends at 1620, exactly the wrapping limit.
            width = std::max(width, entry->width + 40);
        }
    }
    // The creature sheets follow below the widgets, and the item pictures below them.
    std::vector<Placement> creatures;
    // Remembers where each creature section begins, as the captions can be painted only once the
    // page exists.
    std::vector<double> creatureTops;
    double creaturesHeight = 0;
    for (int tile : {32, 48}) {
        creatureTops.push_back(HEIGHT + creaturesHeight);
        creaturesHeight += layoutCreatures(tile, HEIGHT + creaturesHeight, width, creatures);
    }
    std::vector<Placement> items;
    double itemsHeight = 0;
    for (int tile : {32, 48}) {
        // The layout returns a height rather than a position, so the running total places the 48
        // section directly under the 32 one.
        itemsHeight += layoutItems(tile, HEIGHT + creaturesHeight + itemsHeight, width, items);
    }
    std::vector<Placement> windows;
    const double windowsHeight = layoutWindows(HEIGHT + creaturesHeight + itemsHeight, windows);
    Sheet out(width, HEIGHT + static_cast<int>(creaturesHeight + itemsHeight + windowsHeight));
    const Sheet::Context context = out.context();
    cairo_t* cr = context.get();
    Sheet::setSource(cr, BACKGROUND);
    cairo_paint(cr);
    Sheet::setSource(cr, CHECKER);
    for (int y = 0; y < out.height(); y += 8) {
        // Every second row starts 8 pixels further right: row 0 has squares at 0, 16, 32 and row 1
        // at 8, 24, 40. They collect in one path that is filled once after the loops.
        for (int x = (y / 8) % 2 * 8; x < out.width(); x += 16) {
            cairo_rectangle(cr, x, y, 8, 8);
        }
    }
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i) {
        caption(cr, i == 0 ? "images/32x32/creatures" : "images/48x48/creatures", 18, true,
                GOLD_TEXT, 20, creatureTops[std::size_t(i)] + 4, 600, 26, false);
    }
    drawCreatures(cr, creatures);
    for (int tile : {32, 48}) {
        const std::string prefix =
            "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
        // Finds the section's first picture; rfind from position 0 matches only at the start of
        // the path. A size without items gets no caption.
        const auto first = std::find_if(items.begin(), items.end(), [&](const Placement& p) {
            return p.path.rfind(prefix, 0) == 0;
        });
        if (first != items.end()) {
            // layoutItems puts its first row 60 below the section's top, so going up 56 sets the
            // caption 4 below that top.
            caption(cr, prefix + " items", 18, true, GOLD_TEXT, 20, first->y - 56, 600, 26, false);
        }
    }
    drawItems(cr, items);
    if (!windows.empty()) {
        // Works back from the first row in the same way: layoutWindows leaves 40 above it, so 36
        // up is 4 below the section's top.
        caption(cr, "item windows (interface)", 18, true, GOLD_TEXT, 20, windows.front().y - 36,
                600, 26, false);
    }
    drawWindows(cr, windows);
    // The widgets go into the area above HEIGHT that the layouts left free. Everything from here
    // to the cursor must stay within it, or it would run into the creatures.
    double y = 10;
    for (int tile : {32, 48}) {
        const Set set = makeSet(tile);
        caption(cr, tile == 32 ? "images/32x32/interface" : "images/48x48/interface", 18, true,
                GOLD_TEXT, 20, y, 600, 26, false);
        y += 30;
        y += rawRow(cr, set, y, placements);
        assembledRow(cr, set, y, placements);
        // assembledRow does not report its height, so these fixed steps must cover it. The window
        // alone takes 140 or 210, plus a gap of 8 and one scroll bar cell.
        y += tile == 32 ? 200 : 290;
    }
    caption(cr, "images/shared/defaultCursor.png", 18, true, GOLD_TEXT, 20, y, 600, 26, false);
    const Sheet pointer = WidgetSheets::cursor();
    drawSheet(cr, pointer, 400, y);
    placements.push_back({"images/shared/defaultCursor.png", 400, static_cast<int>(y),
                          pointer.width(), pointer.height()});
    // The lists stay apart until now because each draw function walks its own and parses its
    // paths. The joined order is widgets, cursor, creatures, items, windows.
    placements.insert(placements.end(), creatures.begin(), creatures.end());
    placements.insert(placements.end(), items.begin(), items.end());
    placements.insert(placements.end(), windows.begin(), windows.end());
    return out;
}

Sheet ContactSheet::renderFamily(ArtFamilies::Family family, std::vector<Placement>* placements) {
    const Fonts loaded;
    fonts = &loaded;
    std::vector<Placement> where;
    Sheet out = renderFamilyWithFonts(family, where);
    fonts = nullptr;
    if (placements != nullptr) {
        *placements = std::move(where);
    }
    return out;
}

// Expects an empty placement list: the drawing loop below reads it from index 0, in step with the
// pictures.
Sheet ContactSheet::renderFamilyWithFonts(ArtFamilies::Family family,
                                          std::vector<Placement>& placements) {
    constexpr int PAGE_WIDTH = 1560;
    constexpr int MARGIN = 20;
    constexpr int CAPTION = 16;
    struct Section {
        int tile;
        // The pictures are kept from the layout pass for the drawing pass, so they are made once
        // and the sizes measured are those painted.
        std::vector<ArtFamilies::Picture> pictures;
        int top;
    };
    std::vector<Section> sections;
    // Every picture gets a cell wide enough for its caption, so names never run together.
    double y = 10;
    for (int tile : {32, 48}) {
        Section section{tile, ArtFamilies::pictures(family, tile), 0};
        // Room for the section's caption, which is painted 32 above top in a box 26 high.
        y += 34;
        section.top = static_cast<int>(y);
        double x = MARGIN;
        double tallest = 0;
        for (const ArtFamilies::Picture& p : section.pictures) {
            // A cell is at least 128 wide, so a picture of 32 takes 128 and one of 200 takes 208.
            // Eleven cells of the least width fit in a row.
            const double w = std::max(p.sheet.width() + 8, 128);
            if (x + w > PAGE_WIDTH - MARGIN) {
                x = MARGIN;
                y += tallest + CAPTION + 14;
                tallest = 0;
            }
            placements.push_back({p.name, static_cast<int>(x), static_cast<int>(y), p.sheet.width(),
                                  p.sheet.height()});
            x += w;
            tallest = std::max(tallest, static_cast<double>(p.sheet.height()));
        }
        y += tallest + CAPTION + 24;
        // Moves the pictures along with the section, so it must come after the loop that reads
        // them.
        sections.push_back(std::move(section));
    }
    Sheet out(PAGE_WIDTH, static_cast<int>(y));
    const Sheet::Context context = out.context();
    cairo_t* cr = context.get();
    Sheet::setSource(cr, BACKGROUND);
    cairo_paint(cr);
    std::size_t next = 0;
    for (const Section& section : sections) {
        const std::string size = std::to_string(section.tile);
        caption(cr, ArtFamilies::nameOf(family) + " at " + size + " x " + size, 18, true, GOLD_TEXT,
                MARGIN, section.top - 32, 600, 26, false);
        for (const ArtFamilies::Picture& p : section.pictures) {
            // Relies on both passes visiting sections and pictures in the same order, one
            // placement for each picture.
            const Placement& at = placements[next++];
            // A floor-dark square behind each picture, as the map and the windows show them.
            cairo_rectangle(cr, at.x, at.y, at.width, at.height);
            Sheet::setSource(cr, CHECKER);
            cairo_fill(cr);
            drawSheet(cr, p.sheet, at.x, at.y);
            cairo_save(cr);
            if (useFont(cr, false, 11)) {
                Sheet::setSource(cr, WHITE);
                // The name's baseline lies 12 below the picture, inside the CAPTION strip of 16
                // that the layout reserved under each row.
                cairo_move_to(cr, at.x, at.y + at.height + 12);
                cairo_show_text(cr, p.name.c_str());
            }
            cairo_restore(cr);
        }
    }
    return out;
}

// Puts the family name before the extension. A dot counts only after the last slash: "out.d/sheet"
// has no extension and becomes "out.d/sheet-creatures.png", without being cut at the folder's dot.
std::string ContactSheet::familyFile(const std::string& file, ArtFamilies::Family family) {
    const std::size_t slash = file.rfind('/');
    const std::size_t dot = file.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = hasExtension ? file.substr(0, dot) : file;
    return base + "-" + ArtFamilies::nameOf(family) + (hasExtension ? file.substr(dot) : ".png");
}

bool ContactSheet::write(const std::string& file) {
    bool written = render().savePng(file);
    for (ArtFamilies::Family family : ArtFamilies::all()) {
        // The page is saved on the left of the &&, so the remaining pages are still written after
        // one has failed, and a failure stays in the result.
        written = renderFamily(family).savePng(familyFile(file, family)) && written;
    }
    return written;
}

} // namespace quarn
