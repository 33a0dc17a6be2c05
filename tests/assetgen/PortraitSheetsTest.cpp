#include "PortraitSheets.h"
#include "AssetManifest.h"
#include "AssetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace quarn {
namespace {

using test::alphaOf;

int covered(const Sheet& sheet, int x0, int y0, int size) {
    int n = 0;
    for (int y = y0; y < y0 + size; ++y) {
        for (int x = x0; x < x0 + size; ++x) {
            n += alphaOf(sheet.pixel(x, y)) > 63 ? 1 : 0;
        }
    }
    return n;
}

int differing(const Sheet& sheet, int ax, int ay, int bx, int by, int size) {
    int n = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            n += sheet.pixel(ax + x, ay + y) != sheet.pixel(bx + x, by + y) ? 1 : 0;
        }
    }
    return n;
}

// The dialogue window cuts the face sheet into 8 by 9 cells: every face cell is drawn, each hair
// style and colour tells apart, and the helmet row leaves most of the face to the cell under it.
TEST(PortraitSheets, FacesHairAndHelmetsFillTheGridTheWindowCuts) {
    for (const int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        const int cell = PortraitSheets::cellSize(tile);
        EXPECT_EQ(cell, tile == 32 ? 96 : 144);
        const Sheet sheet = PortraitSheets::portraits(tile);
        ASSERT_EQ(sheet.width(), 8 * cell);
        ASSERT_EQ(sheet.height(), 9 * cell);
        const std::string folder =
            "images/" + std::to_string(tile) + "x" + std::to_string(tile) + "/interface/";
        const AssetEntry* entry = AssetManifest::find(folder + "portraits.png");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->columns, 8);
        EXPECT_EQ(entry->rows, 9);
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                EXPECT_GT(covered(sheet, column * cell, row * cell, cell), cell * cell / 4)
                    << column << "," << row;
            }
        }
        // Styles differ along a row, colours down a column, and men from women.
        EXPECT_GT(differing(sheet, 0, 0, cell, 0, cell), cell);
        EXPECT_GT(differing(sheet, 0, 0, 0, cell, cell), cell);
        EXPECT_GT(differing(sheet, 0, 0, 0, 4 * cell, cell), cell);
        for (int column = 0; column < 8; ++column) {
            const int over = covered(sheet, column * cell, 8 * cell, cell);
            EXPECT_GT(over, 0) << column;
            EXPECT_LT(over, cell * cell * 3 / 4) << column;
        }
        for (const char* name : {"tutorialWolf.png", "faceOfDeath.png"}) {
            const auto picture = PortraitSheets::byName(std::string("interface/") + name, tile);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->width(), cell);
            EXPECT_GT(covered(*picture, 0, 0, cell), cell * cell / 4) << name;
            EXPECT_NE(AssetManifest::find(folder + name), nullptr) << name;
        }
    }
}

} // namespace
} // namespace quarn
