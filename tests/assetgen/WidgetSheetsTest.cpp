#include "WidgetSheets.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "ContactSheet.h"
#include "WindowSheets.h"
#include "gfx/ImageManager.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace quarn {
namespace {

using test::alphaOf;

struct SheetLayout {
    const char* name;
    int tile;
    int width;
    int height;
    int columns;
    int rows;
};

// The sizes the widgets and their default layouts take from the sheets: a 48-set button is
// 52 high with 52-pixel caps, a check box 45 square, text fields 45 and 60 high, scroll-bar
// cells 38 and 26, field cells 60 and 45, window cells 22 and 16.
const SheetLayout LAYOUTS[] = {
    {"interface/defaultButton.png", 32, 120, 120, 3, 3},
    {"interface/defaultButton.png", 48, 156, 156, 3, 3},
    {"interface/defaultCheckBox.png", 32, 30, 120, 1, 4},
    {"interface/defaultCheckBox.png", 48, 45, 180, 1, 4},
    {"interface/defaultScrollBar.png", 32, 156, 78, 6, 3},
    {"interface/defaultScrollBar.png", 48, 228, 114, 6, 3},
    {"interface/defaultTextField.png", 32, 60, 45, 3, 1},
    {"interface/defaultTextField.png", 48, 90, 60, 3, 1},
    {"interface/defaultValueField.png", 32, 135, 135, 3, 3},
    {"interface/defaultValueField.png", 48, 180, 180, 3, 3},
    {"interface/defaultSelectField.png", 32, 135, 135, 3, 3},
    {"interface/defaultSelectField.png", 48, 180, 180, 3, 3},
    {"interface/defaultWindow.png", 32, 48, 48, 3, 3},
    {"interface/defaultWindow.png", 48, 66, 66, 3, 3},
};

// Reads a generated picture through the engine's image service, as the game does.
std::shared_ptr<Image> loadFromGameFolder(const std::string& path) {
    Debugger::setBasePath(test::clientDir().string());
    std::shared_ptr<Image> image = ImageManager::loadImage(path);
    Debugger::setBasePath("");
    return image;
}

std::string folderOf(int tile) {
    return "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
}

TEST(WidgetSheets, SheetsHaveTheSizeAndGridTheWidgetsCutThemInto) {
    for (const SheetLayout& l : LAYOUTS) {
        SCOPED_TRACE(folderOf(l.tile) + l.name);
        const std::optional<Sheet> sheet = WidgetSheets::byName(l.name, l.tile);
        ASSERT_TRUE(sheet.has_value());
        EXPECT_EQ(sheet->width(), l.width);
        EXPECT_EQ(sheet->height(), l.height);
        EXPECT_EQ(l.width % l.columns, 0) << "cells would leave a rest the widgets never show";
        EXPECT_EQ(l.height % l.rows, 0);

        const AssetEntry* entry = AssetManifest::find(folderOf(l.tile) + l.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, AssetKind::Image);
        EXPECT_EQ(entry->width, l.width);
        EXPECT_EQ(entry->height, l.height);
        EXPECT_EQ(entry->columns, l.columns);
        EXPECT_EQ(entry->rows, l.rows);

        const std::shared_ptr<Image> file = loadFromGameFolder(folderOf(l.tile) + l.name);
        ASSERT_NE(file, nullptr) << "missing or undecodable in the game folder";
        EXPECT_EQ(file->getWidth(), l.width);
        EXPECT_EQ(file->getHeight(), l.height);
    }
}

enum class Tiling { Across, Down, Both };

struct TiledCell {
    const char* name;
    int columns;
    int rows;
    int column;
    int row;
    Tiling tiling;
};

// Pieces that the widgets repeat to any length: the middle of captioned buttons and text
// fields, field backgrounds, scroll-bar tracks, window edges and the window centre.
const TiledCell TILED[] = {
    {"interface/defaultButton.png", 3, 3, 1, 0, Tiling::Across},
    {"interface/defaultButton.png", 3, 3, 1, 1, Tiling::Across},
    {"interface/defaultButton.png", 3, 3, 1, 2, Tiling::Across},
    {"interface/defaultTextField.png", 3, 1, 1, 0, Tiling::Across},
    {"interface/defaultSelectField.png", 3, 3, 1, 0, Tiling::Across},
    {"interface/defaultValueField.png", 3, 3, 1, 0, Tiling::Across},
    {"interface/defaultScrollBar.png", 6, 3, 1, 0, Tiling::Across},
    {"interface/defaultScrollBar.png", 6, 3, 1, 1, Tiling::Across},
    {"interface/defaultScrollBar.png", 6, 3, 3, 1, Tiling::Down},
    {"interface/defaultScrollBar.png", 6, 3, 4, 1, Tiling::Down},
    {"interface/defaultWindow.png", 3, 3, 1, 0, Tiling::Across},
    {"interface/defaultWindow.png", 3, 3, 1, 2, Tiling::Across},
    {"interface/defaultWindow.png", 3, 3, 0, 1, Tiling::Down},
    {"interface/defaultWindow.png", 3, 3, 2, 1, Tiling::Down},
    {"interface/defaultWindow.png", 3, 3, 1, 1, Tiling::Both},
};

// A tiled piece must look the same all along the direction it repeats in, or every copy
// would show a seam where it meets the next.
TEST(WidgetSheets, TiledPiecesRepeatWithoutSeams) {
    for (int tile : {32, 48}) {
        for (const TiledCell& t : TILED) {
            SCOPED_TRACE(folderOf(tile) + t.name + " cell " + std::to_string(t.column) + "," +
                         std::to_string(t.row));
            const std::optional<Sheet> sheet = WidgetSheets::byName(t.name, tile);
            ASSERT_TRUE(sheet.has_value());
            const int cw = sheet->width() / t.columns;
            const int ch = sheet->height() / t.rows;
            const int x0 = t.column * cw;
            const int y0 = t.row * ch;
            int seams = 0;
            bool visible = false;
            for (int y = 0; y < ch; ++y) {
                for (int x = 0; x < cw; ++x) {
                    const std::uint32_t p = sheet->pixel(x0 + x, y0 + y);
                    visible = visible || alphaOf(p) > 0;
                    if (t.tiling != Tiling::Down && p != sheet->pixel(x0, y0 + y)) {
                        ++seams;
                    }
                    if (t.tiling != Tiling::Across && p != sheet->pixel(x0 + x, y0)) {
                        ++seams;
                    }
                }
            }
            EXPECT_TRUE(visible);
            EXPECT_EQ(seams, 0);
        }
    }
}

int differingPixels(const Sheet& sheet, int ax, int ay, int bx, int by, int w, int h) {
    int n = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            n += sheet.pixel(ax + x, ay + y) != sheet.pixel(bx + x, by + y) ? 1 : 0;
        }
    }
    return n;
}

// Each state of a widget has a look of its own: a player must see that a button is pressed
// or disabled and that a box is checked.
TEST(WidgetSheets, EveryStateLooksDifferent) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet button = WidgetSheets::button(tile);
        const int bc = button.width() / 3;
        for (int a = 0; a < 3; ++a) {
            for (int b = a + 1; b < 3; ++b) {
                EXPECT_GT(differingPixels(button, 0, a * bc, 0, b * bc, 3 * bc, bc), bc * bc)
                    << "button rows " << a << " and " << b;
            }
        }
        const Sheet box = WidgetSheets::checkBox(tile);
        const int bb = box.width();
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                EXPECT_GT(differingPixels(box, 0, a * bb, 0, b * bb, bb, bb), bb * bb / 10)
                    << "check box rows " << a << " and " << b;
            }
        }
        const Sheet bar = WidgetSheets::scrollBar(tile);
        const int s = bar.width() / 6;
        for (int a = 0; a < 3; ++a) {
            for (int b = a + 1; b < 3; ++b) {
                // Left arrow by row, up arrow by column.
                EXPECT_GT(differingPixels(bar, 0, a * s, 0, b * s, s, s), s) << "left arrow";
                EXPECT_GT(differingPixels(bar, (3 + a) * s, 0, (3 + b) * s, 0, s, s), s)
                    << "up arrow";
            }
        }
        for (const Sheet& field :
             {WidgetSheets::selectField(tile), WidgetSheets::valueField(tile)}) {
            const int c = field.width() / 3;
            for (int a = 0; a < 3; ++a) {
                for (int b = a + 1; b < 3; ++b) {
                    EXPECT_GT(differingPixels(field, 0, a * c, 0, b * c, c, c), c)
                        << "field arrow rows " << a << " and " << b;
                }
            }
        }
    }
}

bool opaque(const Sheet& sheet, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            if (alphaOf(sheet.pixel(i, j)) != 255) {
                return false;
            }
        }
    }
    return true;
}

// The default widgets react to the mouse in fixed rectangles; the drawn shapes must cover
// them, or clicks would land beside what the player sees.
TEST(WidgetSheets, ShapesCoverTheDefaultClickRectangles) {
    struct Case {
        int tile;
        int buttonInset;
        int buttonHeight;
        int arrowX;
        int arrowY;
        int arrowSize;
    };
    for (const Case& c : {Case{48, 9, 34, 9, 14, 34}, Case{32, 9, 22, 9, 12, 22}}) {
        SCOPED_TRACE(c.tile);
        const Sheet button = WidgetSheets::button(c.tile);
        const int bc = button.width() / 3;
        for (int row = 0; row < 3; ++row) {
            // Left cap, middle and right cap of a button as wide as the sheet.
            EXPECT_TRUE(opaque(button, c.buttonInset, row * bc + c.buttonInset,
                               3 * bc - 2 * c.buttonInset, c.buttonHeight))
                << "row " << row;
        }
        for (const Sheet& field :
             {WidgetSheets::selectField(c.tile), WidgetSheets::valueField(c.tile)}) {
            const int fc = field.width() / 3;
            const int inner = c.arrowSize / 4;
            for (int row = 0; row < 3; ++row) {
                EXPECT_TRUE(opaque(field, c.arrowX + inner, row * fc + c.arrowY + inner,
                                   c.arrowSize - 2 * inner, c.arrowSize - 2 * inner));
                EXPECT_TRUE(opaque(field, 3 * fc - c.arrowX - c.arrowSize + inner,
                                   row * fc + c.arrowY + inner, c.arrowSize - 2 * inner,
                                   c.arrowSize - 2 * inner));
            }
        }
    }
}

double faceLuminance(const Sheet& sheet, int x, int y) {
    const std::uint32_t p = sheet.pixel(x, y);
    return test::luminance((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
}

// Captions are drawn on the sheets in fixed colours: gold on buttons and selection fields,
// grey when disabled, white in text and value fields. They must stand out from the face.
TEST(WidgetSheets, CaptionColoursStandOutFromTheFaces) {
    const double gold = test::luminance(223, 159, 0);
    const double grey = test::luminance(191, 191, 191);
    const double white = test::luminance(255, 255, 255);
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet button = WidgetSheets::button(tile);
        const int bc = button.width() / 3;
        for (int y = bc / 3; y < 2 * bc / 3; ++y) {
            EXPECT_GE(test::contrast(gold, faceLuminance(button, bc + bc / 2, bc + y)), 3.0);
            EXPECT_GE(test::contrast(gold, faceLuminance(button, bc + bc / 2, 2 * bc + y)), 3.0);
            EXPECT_GE(test::contrast(grey, faceLuminance(button, bc + bc / 2, y)), 3.0);
        }
        const Sheet text = WidgetSheets::textField(tile);
        EXPECT_GE(test::contrast(white, faceLuminance(text, text.width() / 2, text.height() / 2)),
                  7.0);
        const Sheet select = WidgetSheets::selectField(tile);
        const int sc = select.width() / 3;
        EXPECT_GE(test::contrast(gold, faceLuminance(select, sc + sc / 2, sc / 2)), 3.0);
        const Sheet value = WidgetSheets::valueField(tile);
        const int vc = value.width() / 3;
        EXPECT_GE(test::contrast(white, faceLuminance(value, vc + vc / 2, vc / 2)), 7.0);
    }
}

TEST(WidgetSheets, CursorPointsWithItsTopLeftPixel) {
    const Sheet cursor = WidgetSheets::cursor();
    EXPECT_EQ(cursor.width(), 32);
    EXPECT_EQ(cursor.height(), 32);
    // The application makes the cursor with its hot spot at 0,0: the tip must be there.
    EXPECT_GT(alphaOf(cursor.pixel(0, 0)), 127);
    EXPECT_EQ(alphaOf(cursor.pixel(31, 0)), 0);
    EXPECT_EQ(alphaOf(cursor.pixel(0, 31)), 0);
    EXPECT_EQ(alphaOf(cursor.pixel(31, 31)), 0);
    const std::shared_ptr<Image> file = loadFromGameFolder("images/shared/defaultCursor.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getWidth(), 32);
    EXPECT_GT(alphaOf(file->getRGB(0, 0)), 127);
}

// The contact sheet must show every sheet of both sets one to one, and nothing may run off
// its edges.
TEST(WidgetSheets, ContactSheetShowsEverySheetWhole) {
    std::vector<ContactSheet::Placement> placements;
    const Sheet picture = ContactSheet::render(&placements);
    int shown = 0;
    for (const ContactSheet::Placement& p : placements) {
        SCOPED_TRACE(p.path.empty() ? std::string("assembled widgets") : p.path);
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + p.width, picture.width());
        EXPECT_LE(p.y + p.height, picture.height());
        if (p.path.empty()) {
            continue;
        }
        const std::string name = p.path.substr(p.path.find('/', 7) + 1);
        // The item pictures below the widgets have their own test, and so have the item
        // windows' sheets.
        if (name.rfind("interface/", 0) != 0 && p.path.find("shared") == std::string::npos) {
            continue;
        }
        const auto& windows = WindowSheets::names();
        if (std::find(windows.begin(), windows.end(), name) != windows.end()) {
            continue;
        }
        const int tile = p.path.find("48x48") != std::string::npos ? 48 : 32;
        const std::optional<Sheet> sheet = WidgetSheets::byName(
            p.path.find("shared") != std::string::npos ? "defaultCursor.png" : name, tile);
        ASSERT_TRUE(sheet.has_value());
        EXPECT_EQ(sheet->width(), p.width);
        EXPECT_EQ(sheet->height(), p.height);
        int wrong = 0;
        for (int y = 0; y < sheet->height(); ++y) {
            for (int x = 0; x < sheet->width(); ++x) {
                const std::uint32_t s = sheet->pixel(x, y);
                // Opaque pixels show unchanged over the background.
                if (alphaOf(s) == 255 && s != picture.pixel(p.x + x, p.y + y)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        ++shown;
    }
    EXPECT_EQ(shown, 15) << "seven interface sheets at two sizes and the cursor";

    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("assetgen-contact-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(ContactSheet::write(out.string()));
    const std::shared_ptr<Image> png = Image::load(out.string());
    std::filesystem::remove(out);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getWidth(), picture.width());
    EXPECT_EQ(png->getHeight(), picture.height());
}

// Other drawing in the same process keeps its fonts while contact sheets come and go: the
// sheet's own caption faces must not take cairo's caches down with them.
TEST(WidgetSheets, ContactSheetsLeaveTheProcesssOtherFontsAlone) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 40);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 12");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "Still here", -1);
    pango_cairo_show_layout(cr, layout);
    for (int round = 0; round < 2; ++round) {
        const Sheet picture = ContactSheet::render(nullptr);
        EXPECT_GT(picture.width(), 0);
    }
    pango_cairo_show_layout(cr, layout);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace
} // namespace quarn
