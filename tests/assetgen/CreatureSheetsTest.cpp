/*
 * Draws the creature sheets at both tile sizes and checks their pixels: sheet sizes, filled and
 * empty cells, how looks differ and how parts line up. Most tests fetch a sheet with sheetOf() and
 * measure parts of it with covered(), meanColour() and sameRectangle(), which take pixel
 * coordinates, so cell numbers are multiplied out first. The size test also needs the built game
 * folder, where it loads the same pictures as files, and the last test looks for the sheets on the
 * rendered contact sheet.
 */
#include "CreatureSheets.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "ContactSheet.h"
#include "gfx/ImageManager.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::alphaOf;

constexpr int TILES[] = {32, 48};

// A missing sheet is reported here and replaced by a single pixel, so the test goes on. ASSERT
// would not compile here: it returns without a value, and this function must return a Sheet.
Sheet sheetOf(const std::string& name, int tile) {
    std::optional<Sheet> sheet = CreatureSheets::byName(name, tile);
    EXPECT_TRUE(sheet.has_value()) << name;
    return sheet ? std::move(*sheet) : Sheet(1, 1);
}

// How many pixels of the rectangle are at least half opaque.
int covered(const Sheet& s, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            n += alphaOf(s.pixel(x, y)) >= 128 ? 1 : 0;
        }
    }
    return n;
}

// The mean colour of the half-opaque pixels of a rectangle.
std::array<double, 3> meanColour(const Sheet& s, int x0, int y0, int w, int h) {
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint32_t p = s.pixel(x, y);
            if (alphaOf(p) >= 128) {
                sum[0] += (p >> 16) & 0xFF;
                sum[1] += (p >> 8) & 0xFF;
                sum[2] += p & 0xFF;
                ++n;
            }
        }
    }
    // With no pixel counted the divisor is 1, so an empty rectangle gives 0, 0, 0 instead of a
    // division by zero.
    for (double& c : sum) {
        c /= n > 0 ? n : 1;
    }
    return sum;
}

// Compares two rectangles of one sheet exactly, alpha included, so even a pixel of slightly
// different shade makes them differ.
bool sameRectangle(const Sheet& s, int ax, int ay, int bx, int by, int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (s.pixel(ax + x, ay + y) != s.pixel(bx + x, by + y)) {
                return false;
            }
        }
    }
    return true;
}

TEST(CreatureSheets, EverySheetHasTheSizeTheSpritesCutItInto) {
    struct Size {
        int w32;
        int h32;
        int w48;
        int h48;
    };
    // The sizes are whole grids of cells, and those for tile 48 are 1.5 times those for tile 32. A
    // race has 16 columns and 9 rows: 16 * 32 = 512 by 9 * 36 = 324. Dedodu has 13 by 6 square
    // tiles, 416 by 192.
    auto expected = [](const std::string& name) -> Size {
        if (name == "creatures/cloaks.png") {
            return {96, 216, 144, 324};
        }
        if (name == "creatures/dedodu.png") {
            return {416, 192, 624, 288};
        }
        for (const std::string& race : CreatureSheets::races()) {
            if (name == "creatures/" + race + ".png") {
                return {512, 324, 768, 486};
            }
        }
        for (const std::string& monster : CreatureSheets::monsters()) {
            if (name == "creatures/" + monster + ".png") {
                return {128, 48, 192, 72};
            }
        }
        // Any name not matched above is expected to hold two cells side by side, 32 by 36 each at
        // tile 32.
        return {64, 36, 96, 54};
    };
    const std::vector<std::string> names = CreatureSheets::names();
    // The set drops repeats, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const std::string& name : names) {
        for (int tile : TILES) {
            SCOPED_TRACE(name + " at " + std::to_string(tile));
            const Size size = expected(name);
            const int w = tile == 32 ? size.w32 : size.w48;
            const int h = tile == 32 ? size.h32 : size.h48;
            const std::string path =
                "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/" + name;
            const AssetEntry* entry = AssetManifest::find(path);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->width, w);
            EXPECT_EQ(entry->height, h);
            const Sheet sheet = sheetOf(name, tile);
            EXPECT_EQ(sheet.width(), w);
            EXPECT_EQ(sheet.height(), h);
            // The loader needs the game folder as its base path. The path is cleared again before
            // the ASSERT below, which leaves the test at once on a failure and would skip the
            // clearing.
            Debugger::setBasePath(test::clientDir().string());
            const std::shared_ptr<Image> file = ImageManager::loadImage(path);
            Debugger::setBasePath("");
            ASSERT_NE(file, nullptr) << "missing or undecodable in the game folder";
            EXPECT_EQ(file->getWidth(), w);
            EXPECT_EQ(file->getHeight(), h);
        }
    }
    EXPECT_FALSE(CreatureSheets::byName("creatures/unicorn.png", 32).has_value());
    EXPECT_FALSE(CreatureSheets::byName("interface/defaultButton.png", 32).has_value());
}

TEST(CreatureSheets, HumanoidCellsHoldTheirLayersAndTheEmptyHandsNothing) {
    for (const std::string& race : CreatureSheets::races()) {
        for (int tile : TILES) {
            SCOPED_TRACE(race + " at " + std::to_string(tile));
            const Sheet s = sheetOf("creatures/" + race + ".png", tile);
            const int w = CreatureSheets::cellWidth(tile);
            const int h = CreatureSheets::cellHeight(tile);
            // Cells are numbered row by row, 16 to a row: 16 and 32 are the first cells of rows 1
            // and 2, and 143 is column 15 of row 8, the last one.
            auto cell = [&](int index) {
                return covered(s, (index % 16) * w, (index / 16) * h, w, h);
            };
            EXPECT_EQ(cell(16), 0) << "empty off hand";
            EXPECT_EQ(cell(32), 0) << "empty main hand";
            for (int index = 0; index < 144; ++index) {
                if (index != 16 && index != 32) {
                    EXPECT_GT(cell(index), 0) << "cell " << index;
                }
            }
            // Hair of one style keeps its shape and changes its colour by row.
            for (int column : {0, 10}) {
                // The means are cut to whole numbers, so two rows count as different colours once
                // one channel differs after the cut. The shape is compared by its number of
                // covered pixels, with row 3 as the reference.
                std::set<std::array<int, 3>> colours;
                for (int row = 3; row <= 6; ++row) {
                    const auto mean = meanColour(s, column * w, row * h, w, h);
                    colours.insert({int(mean[0]), int(mean[1]), int(mean[2])});
                    EXPECT_EQ(covered(s, column * w, row * h, w, h),
                              covered(s, column * w, 3 * h, w, h));
                }
                EXPECT_EQ(colours.size(), 4u);
            }
            // The hair and the helmets sit on the body's head.
            const int headX = w / 2;
            // In a cell of 32 by 36 this is the point 16, 5; at 48 by 54 the division rounds down
            // to 7. The body is probed h / 9 lower, 4 pixels at tile 32, and hair and cap at the
            // point itself.
            const int headY = h * 5 / 36;
            EXPECT_GT(alphaOf(s.pixel(headX, 8 * h + headY + h / 9)), 127) << "the body's head";
            EXPECT_GT(alphaOf(s.pixel(9 * w + headX, 7 * h + headY)), 127) << "the first cap";
            EXPECT_GT(alphaOf(s.pixel(headX, 6 * h + headY)), 127) << "cropped hair";
        }
    }
}

TEST(CreatureSheets, EachCreatureHasItsOwnLookAndACorpseUnlikeIt) {
    for (int tile : TILES) {
        std::set<std::array<int, 3>> looks;
        std::vector<std::string> all = CreatureSheets::beasts();
        all.insert(all.end(), CreatureSheets::monsters().begin(), CreatureSheets::monsters().end());
        for (const std::string& name : all) {
            SCOPED_TRACE(name + " at " + std::to_string(tile));
            const Sheet s = sheetOf("creatures/" + name + ".png", tile);
            const int w = s.width() / 2;
            // At least a fortieth of the left half must be drawn: for a half of 32 by 36 the limit
            // is 1152 / 40 = 28, so 29 pixels pass.
            EXPECT_GT(covered(s, 0, 0, w, s.height()), w * s.height() / 40) << "legible";
            EXPECT_GT(covered(s, w, 0, w, s.height()), 0);
            EXPECT_FALSE(sameRectangle(s, 0, 0, w, 0, w, s.height()));
            const auto mean = meanColour(s, 0, 0, w, s.height());
            // Dividing by 4 groups near colours, so that a tiny difference does not count as a
            // look: means of 101 and 103 both become 25 and collide, which leaves the set smaller
            // than the list of creatures.
            looks.insert({int(mean[0]) / 4, int(mean[1]) / 4, int(mean[2]) / 4});
        }
        EXPECT_EQ(looks.size(), all.size()) << "no two creatures share a colour";
    }
}

TEST(CreatureSheets, CloaksRowsAreTheSixColoursInTheirOrder) {
    const Sheet s = sheetOf("creatures/cloaks.png", 32);
    // A 1 marks a channel that must stand out and a 0 one that must stay behind it. The all-zero
    // and all-one rows have no such pair of channels and are judged by brightness instead.
    const std::array<std::array<int, 3>, 6> tints = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {1, 1, 1}}};
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        const auto back = meanColour(s, 64, row * 36, 32, 36);
        const auto& tint = tints[std::size_t(row)];
        for (int c = 0; c < 3; ++c) {
            const double value = back[std::size_t(c)];
            if (tint == std::array<int, 3>{0, 0, 0}) {
                EXPECT_LT(value, 80);
            } else if (tint == std::array<int, 3>{1, 1, 1}) {
                EXPECT_GT(value, 150);
            }
            // For the tint 1, 0, 1 this asks that red and blue each exceed green by more than 30;
            // red and blue are not compared with each other.
            for (int d = 0; d < 3; ++d) {
                if (tint[std::size_t(c)] == 1 && tint[std::size_t(d)] == 0) {
                    EXPECT_GT(value, back[std::size_t(d)] + 30) << c << " over " << d;
                }
            }
        }
        EXPECT_GT(covered(s, 0, row * 36, 16, 36), covered(s, 16, row * 36, 16, 36))
            << "the left front hangs on the left";
        // The second cell spans x 32 to 63, and here the outer half, from 48 on, must hold more
        // than the inner one.
        EXPECT_GT(covered(s, 48, row * 36, 16, 36), covered(s, 32, row * 36, 16, 36));
    }
}

TEST(CreatureSheets, DedodusPartsFitTogetherAndEachHasAWoundedCopy) {
    for (int tile : TILES) {
        SCOPED_TRACE(tile);
        const Sheet s = sheetOf("creatures/dedodu.png", tile);
        const int t = tile;
        // Where two parts overlap on the body they carry the same picture: part 1's second
        // column is part 3's first, part 2's first is part 3's last, part 4's top row is the
        // bottom of parts 1 and 3, part 5's top row the bottom of parts 3 and 2.
        for (int row : {0, 3}) {
            // Row 0 starts the healthy picture and row 3 its wounded copy, each three tiles high,
            // so the overlaps must hold in both. For the copy at tile 32, y is 96 and its bottom
            // tile row starts at 160.
            const int y = row * t;
            EXPECT_TRUE(sameRectangle(s, 1 * t, y, 10 * t, y, t, 3 * t));
            EXPECT_TRUE(sameRectangle(s, 2 * t, y, 12 * t, y, t, 3 * t));
            EXPECT_TRUE(sameRectangle(s, 4 * t, y, 0, y + 2 * t, 2 * t, t));
            EXPECT_TRUE(sameRectangle(s, 7 * t, y, 11 * t, y + 2 * t, 2 * t, t));
            EXPECT_TRUE(sameRectangle(s, 9 * t, y, 3 * t, y + 2 * t, t, t));
        }
        // First column and width of each part, in tiles; the widths add up to the sheet's 13
        // columns. They stand in sheet order, so the part called 3 above comes last, at column 10.
        const int parts[][2] = {{0, 2}, {2, 2}, {4, 3}, {7, 3}, {10, 3}};
        for (const auto& part : parts) {
            EXPECT_GT(covered(s, part[0] * t, 0, part[1] * t, 3 * t), 0);
            EXPECT_FALSE(sameRectangle(s, part[0] * t, 0, part[0] * t, 3 * t, part[1] * t, 3 * t))
                << "part at column " << part[0] << " is wounded below";
        }
    }
}

TEST(CreatureSheets, TheContactSheetShowsEveryCreatureSheetWholeAtBothSizes) {
    std::vector<ContactSheet::Placement> placements;
    const Sheet picture = ContactSheet::render(&placements);
    // A multiset keeps repeats, so the count of 1 asked for at the end catches a sheet shown twice
    // as well as one left out.
    std::multiset<std::string> shown;
    for (const ContactSheet::Placement& p : placements) {
        if (p.path.find("/creatures/") == std::string::npos) {
            continue;
        }
        // The search starts at 7, just past "images/", and finds the slash after the size:
        // "images/32x32/creatures/cloaks.png" becomes "creatures/cloaks.png", the form byName()
        // takes.
        const std::string name = p.path.substr(p.path.find('/', 7) + 1);
        const int tile = p.path.find("48x48") != std::string::npos ? 48 : 32;
        const std::optional<Sheet> sheet = CreatureSheets::byName(name, tile);
        if (!sheet) {
            continue;
        }
        SCOPED_TRACE(p.path);
        shown.insert(p.path);
        // These stop the test before the loop below would read pixels outside the picture.
        ASSERT_GE(p.x, 0);
        ASSERT_GE(p.y, 0);
        ASSERT_LE(p.x + p.width, picture.width());
        ASSERT_LE(p.y + p.height, picture.height());
        EXPECT_EQ(sheet->width(), p.width);
        EXPECT_EQ(sheet->height(), p.height);
        int wrong = 0;
        for (int y = 0; y < sheet->height(); ++y) {
            for (int x = 0; x < sheet->width(); ++x) {
                const std::uint32_t s = sheet->pixel(x, y);
                // Pixels that are not fully opaque are left out, since the page behind them may
                // change their colour.
                if (alphaOf(s) == 255 && s != picture.pixel(p.x + x, p.y + y)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    for (const std::string& name : CreatureSheets::names()) {
        for (const char* set : {"images/32x32/", "images/48x48/"}) {
            EXPECT_EQ(shown.count(set + name), 1u) << set << name;
        }
    }
}

} // namespace
} // namespace quarn
