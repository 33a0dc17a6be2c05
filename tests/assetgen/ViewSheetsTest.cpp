/*
 * Checks the targeting cursor and the spell projectiles, both as sheets drawn in memory and as
 * files in the game folder. A Cell is a window onto one frame of a sheet, and the tests ask it how
 * many pixels are covered in a region and what its mean colour is, while differing compares two
 * frames. From these numbers they judge what a player should see: a clear centre, telling colours,
 * and projectiles that point up and are not alike.
 */
#include "ViewSheets.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"
#include "gfx/ImageManager.h"
#include "platform/Image.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quarn {
namespace {

using test::alphaOf;

std::string folderOf(int tile) {
    return "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/";
}

// One cell of a sheet.
struct Cell {
    // Held by reference, so a Cell must not outlive its sheet. The tests keep the sheet in a local
    // variable declared before the cells.
    const Sheet& sheet;
    int x0, y0, size;

    std::uint32_t pixel(int x, int y) const { return sheet.pixel(x0 + x, y0 + y); }
    // Coordinates are relative to the cell, and x1 and y1 are an end corner that is itself left
    // out, not a size. Pixels with an alpha of 63 or less count as clear, so a faint glow does not
    // matter.
    int covered(int x0_, int y0_, int x1, int y1) const {
        int n = 0;
        for (int y = y0_; y < y1; ++y) {
            for (int x = x0_; x < x1; ++x) {
                n += alphaOf(pixel(x, y)) > 63 ? 1 : 0;
            }
        }
        return n;
    }
    int covered() const { return covered(0, 0, size, size); }
    // The mean of a colour channel over the visible pixels.
    double mean(int shift) const {
        // The shift picks the channel: 16 for red, 8 for green, 0 for blue. The alpha limit is
        // higher than in covered, which keeps soft edges from tinting the mean, and a cell without
        // visible pixels gives 0.
        double sum = 0;
        int n = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                std::uint32_t p = pixel(x, y);
                if (alphaOf(p) > 127) {
                    sum += (p >> shift) & 0xFF;
                    ++n;
                }
            }
        }
        return n ? sum / n : 0;
    }
};

// A pixel counts once, as soon as one of its four channels, alpha included, is more than 24 apart:
// 100 against 124 is the same, 100 against 125 is not. Both cells must have the same size.
int differing(const Cell& a, const Cell& b) {
    int n = 0;
    for (int y = 0; y < a.size; ++y) {
        for (int x = 0; x < a.size; ++x) {
            std::uint32_t p = a.pixel(x, y);
            std::uint32_t q = b.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 24) {
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
}

TEST(ViewSheets, SheetsHaveTheSizesAndGridsTheViewCutsThemInto) {
    struct Layout {
        const char* name;
        int tile, width, height, columns, rows;
    };
    // The cursor is 144 x 48 for both tile sizes, while the spell sheet grows with the tile: 12 *
    // 32 = 384 by 5 * 32 = 160, and 576 by 240 at 48.
    const Layout layouts[] = {
        {"interface/targetingCursor.png", 32, 144, 48, 3, 1},
        {"interface/targetingCursor.png", 48, 144, 48, 3, 1},
        {"interface/spellAnims.png", 32, 384, 160, 12, 5},
        {"interface/spellAnims.png", 48, 576, 240, 12, 5},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(folderOf(l.tile) + l.name);
        std::optional<Sheet> sheet = ViewSheets::byName(l.name, l.tile);
        ASSERT_TRUE(sheet.has_value());
        EXPECT_EQ(sheet->width(), l.width);
        EXPECT_EQ(sheet->height(), l.height);

        const AssetEntry* entry = AssetManifest::find(folderOf(l.tile) + l.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->width, l.width);
        EXPECT_EQ(entry->height, l.height);
        EXPECT_EQ(entry->columns, l.columns);
        EXPECT_EQ(entry->rows, l.rows);

        Debugger::setBasePath(test::clientDir().string());
        std::shared_ptr<Image> file = ImageManager::loadImage(folderOf(l.tile) + l.name);
        Debugger::setBasePath("");
        ASSERT_NE(file, nullptr) << "missing or undecodable in the game folder";
        EXPECT_EQ(file->getWidth(), l.width);
        EXPECT_EQ(file->getHeight(), l.height);
    }
    // A name this generator does not draw must give an empty result and not a blank sheet.
    EXPECT_FALSE(ViewSheets::byName("interface/defaultTileset.png", 32).has_value());
}

// The marker frames a cell without hiding what stands in it, and each frame says what it
// aims at by its colour: pale for neutral, green for a friend, red for an enemy.
TEST(ViewSheets, TheCursorFramesTheCellInThreeTellingColours) {
    Sheet sheet = ViewSheets::targetingCursor();
    const int f = ViewSheets::CURSOR_FRAME;
    // The frames lie side by side, each starting f pixels after the last. The array has three
    // entries, so CURSOR_FRAMES must not exceed three.
    Cell frames[] = {{sheet, 0, 0, f}, {sheet, f, 0, f}, {sheet, 2 * f, 0, f}};
    for (int i = 0; i < ViewSheets::CURSOR_FRAMES; ++i) {
        SCOPED_TRACE(i);
        const Cell& c = frames[i];
        EXPECT_EQ(c.covered(f / 3, f / 3, 2 * f / 3, 2 * f / 3), 0) << "the centre stays clear";
        // Every corner carries a bracket.
        EXPECT_GT(c.covered(0, 0, f / 3, f / 3), 20);
        EXPECT_GT(c.covered(2 * f / 3, 0, f, f / 3), 20);
        EXPECT_GT(c.covered(0, 2 * f / 3, f / 3, f), 20);
        EXPECT_GT(c.covered(2 * f / 3, 2 * f / 3, f, f), 20);
        // The outermost pixels stay clear, so neighbouring markers never touch.
        for (int k = 0; k < f; ++k) {
            // The top row and the left column are enough to keep a gap, because the neighbour to
            // the right or below brings its own clear edge.
            EXPECT_LE(alphaOf(c.pixel(k, 0)), 63);
            EXPECT_LE(alphaOf(c.pixel(0, k)), 63);
        }
    }
    constexpr int R = 16, G = 8, B = 0;
    // Adds the gaps between red and green and between green and blue. Means of 200, 195 and 180
    // give 5 + 15 = 20, which still passes as grey.
    double spread = std::abs(frames[0].mean(R) - frames[0].mean(G)) +
                    std::abs(frames[0].mean(G) - frames[0].mean(B));
    EXPECT_LT(spread, 40) << "neutral is a grey";
    EXPECT_GT(frames[1].mean(G), frames[1].mean(R) + 60);
    EXPECT_GT(frames[2].mean(R), frames[2].mean(G) + 60);
    EXPECT_GT(differing(frames[0], frames[1]), 50);
    EXPECT_GT(differing(frames[1], frames[2]), 50);
    EXPECT_GT(differing(frames[0], frames[2]), 50);
}

// Sixty projectiles: each is drawn, none equals another, and each points up (its head in the
// top half, broadest toward the top).
TEST(ViewSheets, EveryCastFrameIsItsOwnProjectilePointingUp) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        Sheet sheet = ViewSheets::spellAnims(tile);
        std::vector<Cell> cells;
        for (int kind = 0; kind < ViewSheets::SPELL_KINDS; ++kind) {
            for (int colour = 0; colour < ViewSheets::SPELL_COLOURS; ++colour) {
                // Kinds run down the sheet and colours across it, so a frame's index is kind *
                // SPELL_COLOURS + colour. With 12 colours, frame 13 in a failure message is kind
                // 1, colour 1.
                cells.push_back({sheet, colour * tile, kind * tile, tile});
            }
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const Cell& c = cells[i];
            const int area = c.covered();
            // At tile 32 the projectile must cover more than 85 and fewer than 512 of the 1024
            // pixels.
            EXPECT_GT(area, tile * tile / 12) << "too small to read";
            EXPECT_LT(area, tile * tile / 2) << "too heavy to see the floor around it";
            // The value tile means that no covered row has been found yet, and the loop ends at
            // the first one. An empty cell keeps that value and fails the check below, which at
            // tile 32 wants the tip in rows 0 to 5.
            int top = tile;
            for (int y = 0; y < tile && top == tile; ++y) {
                top = c.covered(0, y, tile, y + 1) > 0 ? y : tile;
            }
            EXPECT_LT(top, tile / 5) << "the tip reaches the top of the cell";
            int widest = 0;
            int widestRow = 0;
            for (int y = 0; y < tile; ++y) {
                int width = c.covered(0, y, tile, y + 1);
                // A strict comparison, so among equally wide rows the uppermost is kept.
                if (width > widest) {
                    widest = width;
                    widestRow = y;
                }
            }
            EXPECT_LT(widestRow, tile * 3 / 5) << "the broadest part leads";
            EXPECT_GT(c.covered(0, 0, tile, tile / 2), c.covered(0, tile / 2, tile, tile))
                << "the head leads";
            // Compares with earlier frames only, so each pair is checked once, and more than one
            // tile width of pixels must differ.
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_GT(differing(c, cells[j]), tile) << "looks like frame " << j;
            }
        }
        // The edge is the only thing the frames share: unused margins stay clear.
        for (const Cell& c : cells) {
            // Adds the first and the last column of the cell; the sum is zero only if both are
            // clear.
            EXPECT_EQ(c.covered(0, 0, 1, tile) + c.covered(tile - 1, 0, tile, tile), 0);
        }
    }
}

} // namespace
} // namespace quarn
