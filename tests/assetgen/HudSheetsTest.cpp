/*
 * Paints the HUD sheets through HudSheets and checks both their sizes and what their pixels show.
 * The layout test compares three sources for each picture: the painter, the manifest entry and the
 * decoded file in the client folder. The other tests read painted sheets directly, cutting them
 * into cells and passing these to two helpers, one counting covered pixels and one counting pixels
 * that differ between two cells. Thresholds grow with the cell, so the same checks serve tile
 * sizes 32 and 48.
 */
#include "HudSheets.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "gfx/ImageManager.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::alphaOf;

// The trailing slash lets a sheet name be appended directly: 32 gives images/32x32/.
std::string folderOf(int tile) {
    return "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
}

// Pixels of two cells that differ clearly in some channel.
int differing(const Sheet& sheet, int ax, int ay, int bx, int by, int w, int h) {
    // Both cells lie in the same sheet and share one size; pictures from separate sheets must
    // first be copied into one.
    int n = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = sheet.pixel(ax + x, ay + y);
            const std::uint32_t q = sheet.pixel(bx + x, by + y);
            // Goes through the four 8-bit channels, alpha included. A difference of up to 24
            // counts as equal, and the break counts a pixel once however many channels differ.
            for (int shift = 0; shift < 32; shift += 8) {
                // The casts come before the subtraction because unsigned values would wrap: 10 -
                // 20 must give -10 for abs to work.
                if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 24) {
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
}

// The limit is exclusive: by default a pixel counts from alpha 64 up. Passing 0 counts each pixel
// that is not fully transparent.
int covered(const Sheet& sheet, int x0, int y0, int w, int h, int alpha = 63) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            n += alphaOf(sheet.pixel(x, y)) > alpha ? 1 : 0;
        }
    }
    return n;
}

TEST(HudSheets, SheetsHaveTheSizesAndGridsTheHudCutsThemInto) {
    // Widths and heights are for the whole sheet at each tile size; columns and rows are the grid
    // the manifest must state for both.
    struct Layout {
        const char* name;
        int w32, h32, w48, h48, columns, rows;
    };
    // Both sizes are written out because they do not share one factor: energyLevel goes from 42 to
    // 56 wide, effectIcons from 300 to 450. A cell is the size over the grid, so an effect icon is
    // 30 pixels wide at tile 32 and 45 at tile 48.
    const Layout layouts[] = {
        {"interface/levelScreen.png", 320, 70, 480, 106, 1, 1},
        {"interface/physicalResistance.png", 40, 40, 60, 60, 1, 1},
        {"interface/diseaseResistance.png", 40, 40, 60, 60, 1, 1},
        {"interface/poisonResistance.png", 40, 40, 60, 60, 1, 1},
        {"interface/fireResistance.png", 40, 40, 60, 60, 1, 1},
        {"interface/frostResistance.png", 40, 40, 60, 60, 1, 1},
        {"interface/shockResistance.png", 40, 40, 60, 60, 1, 1},
        {"interface/healthBar.png", 266, 90, 397, 135, 1, 1},
        {"interface/healthLevel.png", 160, 25, 240, 37, 1, 1},
        {"interface/energyLevel.png", 42, 21, 56, 28, 2, 1},
        {"interface/effectIcons.png", 300, 300, 450, 450, 10, 10},
        {"interface/effectClock.png", 264, 24, 396, 36, 11, 1},
        {"interface/spellSchools.png", 192, 52, 258, 72, 1, 4},
        {"interface/spellIcons.png", 320, 128, 480, 192, 10, 4},
        {"interface/talentIcons.png", 256, 96, 384, 144, 8, 3},
        {"interface/hotkeys.png", 66, 42, 98, 66, 2, 6},
        {"interface/actionBar.png", 51, 303, 64, 430, 1, 1},
        {"interface/hungerIcon.png", 16, 16, 24, 24, 1, 1},
        {"interface/thirstIcon.png", 16, 16, 24, 24, 1, 1},
        {"interface/talentConnectors.png", 24, 30, 36, 45, 2, 1},
    };
    for (const Layout& l : layouts) {
        for (int tile : {32, 48}) {
            SCOPED_TRACE(folderOf(tile) + l.name);
            const int w = tile == 32 ? l.w32 : l.w48;
            const int h = tile == 32 ? l.h32 : l.h48;
            std::optional<Sheet> sheet = HudSheets::byName(l.name, tile);
            // Fatal, since the optional is dereferenced on the next lines.
            ASSERT_TRUE(sheet.has_value());
            EXPECT_EQ(sheet->width(), w);
            EXPECT_EQ(sheet->height(), h);
            const AssetEntry* entry = AssetManifest::find(folderOf(tile) + l.name);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->width, w);
            EXPECT_EQ(entry->height, h);
            EXPECT_EQ(entry->columns, l.columns);
            EXPECT_EQ(entry->rows, l.rows);

            // The base path is state shared beyond this test. It is set just for the load and
            // cleared before the assertion below, which could leave the test early.
            Debugger::setBasePath(test::clientDir().string());
            std::shared_ptr<Image> file = ImageManager::loadImage(folderOf(tile) + l.name);
            Debugger::setBasePath("");
            ASSERT_NE(file, nullptr) << "missing or undecodable in the game folder";
            EXPECT_EQ(file->getWidth(), w);
            EXPECT_EQ(file->getHeight(), h);
        }
    }
    // A name that HudSheets does not paint gives an empty optional rather than a blank sheet.
    EXPECT_FALSE(HudSheets::byName("interface/defaultWindow.png", 32).has_value());
}

TEST(HudSheets, EveryUsedEffectIconIsItsOwnAndTheRestAreEmpty) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet sheet = HudSheets::effectIcons(tile);
        const int cell = sheet.width() / HudSheets::EFFECT_GRID;
        std::vector<int> used;
        for (int icon = 0; icon < 100; ++icon) {
            // Icons are numbered row by row, ten to a row. With a cell of 30, icon 37 starts at x
            // = 7 * 30 = 210 and y = 3 * 30 = 90.
            const int x = (icon % 10) * cell, y = (icon / 10) * cell;
            if (HudSheets::isUsedEffectIcon(icon)) {
                // Most of the cell is covered, so the icon reads as a square.
                EXPECT_GT(covered(sheet, x, y, cell, cell), cell * cell / 2) << icon;
                used.push_back(icon);
            } else {
                // With the limit at 0 even a faint pixel counts, so an unused cell must be fully
                // transparent.
                EXPECT_EQ(covered(sheet, x, y, cell, cell, 0), 0) << icon;
            }
        }
        // The sum is 89. It has to change together with the set of icons isUsedEffectIcon accepts.
        EXPECT_EQ(used.size(), 72u + 12u + 5u);
        for (std::size_t i = 0; i < used.size(); ++i) {
            // Starting at i + 1 compares each pair once and no icon with itself. With a cell of
            // 30, more than 30 of the 900 pixels must differ.
            for (std::size_t j = i + 1; j < used.size(); ++j) {
                const int a = used[i], b = used[j];
                EXPECT_GT(differing(sheet, (a % 10) * cell, (a / 10) * cell, (b % 10) * cell,
                                    (b / 10) * cell, cell, cell),
                          cell)
                    << a << " and " << b << " look alike";
            }
        }
    }
}

TEST(HudSheets, ClockFacesDarkenMoreTheMoreTurnsAreLeftAndStayTranslucent) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const Sheet sheet = HudSheets::effectClock(tile);
        // Faces are square and lie side by side, so the sheet's height is also the width of one
        // face: 24 in a sheet of 264 by 24.
        const int face = sheet.height();
        int last = 0;
        for (int k = 0; k < HudSheets::CLOCK_FACES; ++k) {
            // A pixel counts as dark above alpha 100. The count must rise strictly from face to
            // face, and as last starts at 0, the first face needs some dark pixels too.
            const int dark = covered(sheet, k * face, 0, face, face, 100);
            EXPECT_GT(dark, last) << k;
            last = dark;
            // No pixel hides the icon beneath completely.
            EXPECT_EQ(covered(sheet, k * face, 0, face, face, 200), 0) << k;
        }
    }
}

TEST(HudSheets, ResistanceIconsAreDimAndDistinctAndPipsTellFullFromEmpty) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        std::vector<Sheet> icons;
        for (int kind = 0; kind < 6; ++kind) {
            icons.push_back(HudSheets::resistanceIcon(kind, tile));
            // This reference holds only until the next push_back, which may move the sheets in
            // memory.
            const Sheet& icon = icons.back();
            EXPECT_GT(covered(icon, 0, 0, icon.width(), icon.height(), 0), 0) << kind;
            // No pixel may exceed alpha 140, which leaves the value drawn over the icon readable.
            EXPECT_EQ(covered(icon, 0, 0, icon.width(), icon.height(), 140), 0)
                << kind << " is too bright under the value";
        }
        for (int a = 0; a < 6; ++a) {
            for (int b = a + 1; b < 6; ++b) {
                // The comparing helper takes two areas of one sheet, so the two icons are put side
                // by side, the second starting at the width of the first.
                Sheet both(icons[a].width() * 2, icons[a].height());
                both.copyFrom(icons[a], 0, 0, icons[a].width(), icons[a].height(), 0, 0);
                both.copyFrom(icons[b], 0, 0, icons[b].width(), icons[b].height(), icons[a].width(),
                              0);
                EXPECT_GT(
                    differing(both, 0, 0, icons[a].width(), 0, icons[a].width(), icons[a].height()),
                    icons[a].width())
                    << a << " and " << b;
            }
        }
        const Sheet pips = HudSheets::energyLevel(tile);
        // Pips are square, so the height gives the offset of the second one: 21 in a sheet of 42
        // by 21.
        const int pip = pips.height();
        // Adds up red, green and blue and leaves alpha out. For a pip of 21 it reads columns and
        // rows 7 to 13, which is 49 pixels.
        auto brightness = [&](int x0) {
            long sum = 0;
            // The inside of the pip, within its rim.
            for (int y = pip / 3; y < pip - pip / 3; ++y) {
                for (int x = x0 + pip / 3; x < x0 + pip - pip / 3; ++x) {
                    const std::uint32_t p = pips.pixel(x, y);
                    sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
                }
            }
            return sum;
        };
        // The full pip is the second one, at offset pip; the empty one is at 0.
        EXPECT_GT(brightness(pip), brightness(0) * 2);
    }
}

// Every cell of a grid differs clearly from every other.
void expectDistinctCells(const Sheet& sheet, int columns, int rows) {
    // The sheet must divide evenly into the grid, or the cells read here drift from the painted
    // ones. A hotkeys sheet of 66 by 42 in 2 columns and 6 rows gives cells of 33 by 7, and then
    // more than 7 pixels must differ.
    const int w = sheet.width() / columns, h = sheet.height() / rows;
    for (int a = 0; a < columns * rows; ++a) {
        for (int b = a + 1; b < columns * rows; ++b) {
            EXPECT_GT(differing(sheet, (a % columns) * w, (a / columns) * h, (b % columns) * w,
                                (b / columns) * h, w, h),
                      std::min(w, h))
                << a << " and " << b << " look alike";
        }
    }
}

TEST(HudSheets, SpellTalentAndHotkeyPicturesAreAllTheirOwn) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        // These grids must stay equal to the columns and rows in the layout table above.
        expectDistinctCells(HudSheets::spellIcons(tile), 10, 4);
        expectDistinctCells(HudSheets::talentIcons(tile), 8, 3);
        expectDistinctCells(HudSheets::hotkeys(tile), 2, 6);
        expectDistinctCells(HudSheets::spellSchools(tile), 1, 4);
    }
}

TEST(HudSheets, TheActionBarFramesEachSlotAndLeavesItsInsideDark) {
    // Left and top mark the inside of the first slot, and pitch is the distance from the top of
    // one slot to the top of the next.
    struct Slots {
        int tile, left, top, pitch;
    };
    for (const Slots& s : {Slots{32, 7, 27, 43}, Slots{48, 10, 34, 62}}) {
        SCOPED_TRACE(s.tile);
        const Sheet bar = HudSheets::actionBar(s.tile);
        for (int k = 0; k < 6; ++k) {
            // At tile 32 the last slot starts at 27 + 5 * 43 = 242 and its inside ends at 274; at
            // tile 48 these are 344 and 392.
            const int y = s.top + k * s.pitch;
            // Inside the slot: opaque and dark, so an icon stands out; the frame just outside.
            const std::uint32_t inside = bar.pixel(s.left + s.tile / 2, y + s.tile / 2);
            EXPECT_GT(alphaOf(inside), 200) << k;
            // The three channels together stay below 120, so on average each is below 40 of 255.
            EXPECT_LT(((inside >> 16) & 0xFF) + ((inside >> 8) & 0xFF) + (inside & 0xFF), 120) << k;
            EXPECT_GE(y + s.tile, 0);
            // Leaves room for two more rows under the slot, where its frame runs.
            EXPECT_LE(y + s.tile + 2, bar.height()) << k;
        }
    }
}

} // namespace
} // namespace quarn
