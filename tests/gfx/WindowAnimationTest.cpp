/*
 * Builds windows from a 3 by 3 sheet and checks their smallest size, tiling, dragging, closing by
 * Escape and behaviour without the sheet. The fixture writes a marked sheet into a folder of its
 * own and makes windows from it; the tests then read bounds, render into an image or feed in
 * events. Expected pixels come from the cell colours, and the black marks tell where a tile
 * begins. Dragging needs a fixed order: a parent, a movable window, a press, then the drags, with
 * a frame drawn before the new stacking can be seen.
 */
#include "gfx/animations/WindowAnimation.h"

#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::cellColor;

// Opaque black. It cannot be mistaken for a cell, because each cell colour has 0x55 as its blue
// part.
constexpr std::uint32_t MARK = 0xFF000000u;

// A 3 by 3 frame sheet whose cells carry a black mark in their top-left pixel, so that a picture
// shows where each tile begins.
std::shared_ptr<Image> markedSheet(int cell) {
    auto sheet = test::makeSheet(3, 3, cell, cell);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Only this one pixel of the cell is replaced, which is why the colour checks below
            // look at row or column 1 and not at a tile's corner.
            sheet->setRGB(column * cell, row * cell, MARK);
        }
    }
    return sheet;
}

class WindowAnimationTest : public ::testing::Test {
protected:
    // The cell size is part of the file name, so sheets of 22 and 16 do not overwrite each other
    // within a test. All windows start at 50, 40, visible and enabled.
    std::shared_ptr<WindowAnimation> make(int cell, int width, int height) {
        auto path = sheets_.write("window" + std::to_string(cell) + ".png", *markedSheet(cell));
        auto window = std::make_shared<WindowAnimation>(path, 50, 40, width, height);
        window->setVisible(true);
        window->setEnabled(true);
        return window;
    }
    test::SheetFolder sheets_;
};

TEST_F(WindowAnimationTest, ASizeBelowTheSheetsIsRaisedToIt) {
    // Three cells of 22 make 66, the least in either direction. Each axis is raised by itself: 100
    // x 10 becomes 100 x 66.
    auto small = make(22, 10, 10);
    EXPECT_EQ(small->getBounds(), (Animation::Rectangle{50, 40, 66, 66}));
    auto wide = make(22, 100, 10);
    EXPECT_EQ(wide->getBounds(), (Animation::Rectangle{50, 40, 100, 66}));
    EXPECT_EQ(wide->getName(), "WindowAnimation");
    EXPECT_FALSE(wide->isClickable());
}

TEST_F(WindowAnimationTest, EdgesAndCentreAreTiledWithTheLastTileCut) {
    // Cells of 22 (the 66-pixel default window) and of 16 (the 48-pixel one).
    for (int cell : {22, 16}) {
        SCOPED_TRACE(cell);
        // Neither inner size is a multiple of the cell, so a cut tile is needed both ways. The
        // inner height is cell + 9: one whole tile and 9 pixels of the next.
        const int w = 100, h = 3 * cell + 9;
        auto window = make(cell, w, h);
        auto image = test::render(*window);
        const int iw = w - 2 * cell;
        std::vector<int> marks;
        for (int x = 0; x < w; ++x) {
            if (image->getRGB(x, 0) == MARK) {
                marks.push_back(x);
            }
        }
        std::vector<int> expected{0};
        // For cells of 22 the inner width is 56 and tiles begin at 22, 44 and 66, the last cut to
        // 12 pixels before the corner at 78. For cells of 16 they begin at 16, 32, 48, 64 and 80,
        // the last cut to 4 before 84.
        for (int x = cell; x < cell + iw; x += cell) {
            expected.push_back(x);
        }
        expected.push_back(w - cell);
        EXPECT_EQ(marks, expected) << "tiles begin every cell, never stretched";
        EXPECT_EQ(image->getRGB(w - cell - 1, 1), cellColor(1, 0)) << "the cut top edge";
        EXPECT_EQ(image->getRGB(w - cell, 1), cellColor(2, 0));
        EXPECT_EQ(image->getRGB(1, h - cell - 1), cellColor(0, 1)) << "the cut left edge";
        EXPECT_EQ(image->getRGB(w / 2, h - 1), cellColor(1, 2)) << "bottom edge";
        EXPECT_EQ(image->getRGB(w - cell - 1, h - cell - 1), cellColor(1, 1)) << "cut centre";
        EXPECT_EQ(image->getRGB(cell, cell), MARK) << "the centre's first tile";
        EXPECT_EQ(image->getRGB(w - 1, h - 1), cellColor(2, 2));
    }
}

TEST_F(WindowAnimationTest, ADraggedWindowStaysInsideItsParentAndComesToTheTop) {
    Sequencer surface(400, 300);
    auto parent = std::make_shared<LayerAnimation>(0, 0, 300, 200);
    parent->setVisible(true);
    auto window = make(22, 100, 66);
    // Same size and place as the first window but added later, so it is the last child until the
    // press raises the other.
    auto other = make(22, 100, 66);
    parent->addChild(window);
    parent->addChild(other);
    window->setMovable(true);

    auto press = test::mouse(MouseEvent::MOUSE_PRESSED, 10, 10);
    window->processMouseEvent(press);
    // The press alone is not expected to reorder the children; drawing a frame carries that out,
    // though the parent is not this surface's root.
    surface.drawFrame();
    EXPECT_EQ(parent->getLastChild(), window) << "raised on the next frame";

    struct Step {
        int x, y;
        int expectedX, expectedY;
    };
    // Drag positions are the window's own coordinates; the grab point stays at 10,10.
    for (const Step& s : {Step{20, 15, 60, 45}, Step{-200, 10, 0, 45}, Step{400, 400, 200, 134}}) {
        auto drag = test::mouse(MouseEvent::MOUSE_DRAGGED, s.x, s.y, MouseEvent::NOBUTTON);
        window->processMouseEvent(drag);
        EXPECT_EQ(window->getLocation(), (Animation::Point{s.expectedX, s.expectedY}));
    }
    auto release = test::mouse(MouseEvent::MOUSE_RELEASED, 0, 0);
    window->processMouseEvent(release);
    // Were the drag still going on, this event would move the window by -10 both ways, to 190,
    // 124.
    auto after = test::mouse(MouseEvent::MOUSE_DRAGGED, 0, 0, MouseEvent::NOBUTTON);
    window->processMouseEvent(after);
    EXPECT_EQ(window->getLocation(), (Animation::Point{200, 134}));

    window->setMovable(false);
    window->processMouseEvent(press);
    window->processMouseEvent(after);
    EXPECT_EQ(window->getLocation(), (Animation::Point{200, 134})) << "not movable";

    auto huge = make(22, 500, 66);
    parent->addChild(huge);
    // Called directly, without a press. The far limit is 300 - 500 = -200, which lies below the
    // near limit of 0, and the far one wins.
    huge->setDragLocation(30, 10);
    EXPECT_EQ(huge->getX(), -200) << "a window larger than its parent ends flush at the far edge";
}

TEST_F(WindowAnimationTest, EscapeHidesAClosableEnabledWindow) {
    struct Case {
        bool closable, enabled, hidden;
    };
    // Both flags are needed for hiding; the second and third case each take one away.
    for (const Case& c :
         {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        auto window = make(22, 100, 66);
        window->setClosable(c.closable);
        window->setEnabled(c.enabled);
        auto escape = test::keyPress(KeyEvent::VK_ESCAPE);
        window->processKeyEvent(escape);
        EXPECT_EQ(!window->isVisible(), c.hidden) << c.closable << c.enabled;
    }
}

TEST_F(WindowAnimationTest, WithoutItsSheetTheWindowKeepsItsSizeAndDrawsNoFrame) {
    // With no sheet there is no smallest size to raise to, so 120 x 80 stands. The pixel read
    // below must still be the transparent 0 that the image started with.
    WindowAnimation window("no/such/window.png", 0, 0, 120, 80);
    EXPECT_EQ(window.getBounds(), (Animation::Rectangle{0, 0, 120, 80}));
    EXPECT_EQ(test::render(window)->getRGB(5, 5), 0u);
}

} // namespace
} // namespace quarn
