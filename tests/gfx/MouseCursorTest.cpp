/*
 * Checks how a cursor cuts its sheet into cells, which cell it selects and where it draws that
 * cell relative to the pointer.
 */
#include "gfx/MouseCursor.h"

#include "GfxTestSupport.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// A sheet 100 wide in 3 columns gives cells of 33, leaving one pixel column over. A zero in either
// direction makes the whole image one cell.
TEST(MouseCursorTest, CellsComeFromTheSheetByIntegerDivision) {
    struct Case {
        int width, nx, ny;
        int cellWidth, cells;
    } cases[] = {{96, 3, 1, 32, 3}, {100, 3, 1, 33, 3}, {96, 0, 1, 96, 1}, {96, 3, 0, 96, 1}};
    for (const Case& c : cases) {
        MouseCursor cursor(Image::create(c.width, 32), 0, 0, c.nx, c.ny);
        EXPECT_EQ(cursor.getWidth(), c.cellWidth) << c.width << "/" << c.nx;
        EXPECT_EQ(cursor.getHeight(), 32);
        EXPECT_EQ(cursor.getImageCount(), c.cells);
    }
    MouseCursor cursor(Image::create(96, 32), 0, 0, 3, 1);
    cursor.setImageIndex(2);
    // Indexes 3 and -1 fall outside 0 to 2, so the accepted 2 stays.
    cursor.setImageIndex(3);
    cursor.setImageIndex(-1);
    EXPECT_EQ(cursor.getImageIndex(), 2);
}

TEST(MouseCursorTest, DrawsTheCellWithItsHotSpotAtThePointer) {
    auto image = Image::create(96, 32);
    for (int x = 64; x < 96; ++x) {
        for (int y = 0; y < 32; ++y) {
            image->setRGB(x, y, 0xFFFF0000);
        }
    }
    image->setRGB(0, 0, 0xFF00FF00);
    MouseCursor cursor(image, 16, 16, 3, 1);
    cursor.setImageIndex(2);
    cursor.setLocation(100, 100);
    auto out = Image::create(200, 200);
    Graphics g(out);
    cursor.update(g);
    // Pointer 100 less hot spot 16 puts the 32 pixel cell on 84 to 115.
    EXPECT_EQ(out->getRGB(84, 84), 0xFFFF0000u);
    EXPECT_EQ(out->getRGB(115, 115), 0xFFFF0000u);
    EXPECT_EQ(out->getRGB(83, 84), 0u);
    EXPECT_EQ(out->getRGB(116, 115), 0u);

    cursor.setDragObject(std::string("sword"));
    EXPECT_EQ(std::any_cast<std::string>(cursor.getDragObject()), "sword");
    EXPECT_FALSE(MouseCursor::load("no/such/cursor.png"));
}

} // namespace
} // namespace quarn
