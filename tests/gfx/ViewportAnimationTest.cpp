/*
 * Checks a scrolling viewport through a small subclass whose content size the tests choose freely.
 * Content size against node size decides which bar strips are set aside, the viewable size that
 * remains limits the offsets, and the offsets place the thumb. Keys and the mouse change those
 * same offsets, so the tests read results back through getViewportX and getViewportY. A mouse
 * press starts a state that lasts until the release, and the tests therefore end their gestures
 * before starting others.
 */
#include "gfx/animations/ViewportAnimation.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::cellColor;

// A viewport onto content of a chosen size.
class Content : public ViewportAnimation {
public:
    // Fixes the node size and a bar thickness of 10, and enables the view, since a disabled one
    // ignores keys and mouse. The content is 0 by 0 until the caller sets it.
    Content(std::shared_ptr<Image> sheet, int width, int height) : sheet_(std::move(sheet)) {
        setBounds(0, 0, width, height);
        setScrollBarThickness(10);
        setVisible(true);
        setEnabled(true);
    }
    int getContentWidth() const override { return contentWidth; }
    int getContentHeight() const override { return contentHeight; }
    std::shared_ptr<Image> getScrollBarImage() const override { return sheet_; }

    // Public and read on each call, so a size set after construction takes effect without telling
    // the view.
    int contentWidth = 0;
    int contentHeight = 0;

private:
    std::shared_ptr<Image> sheet_;
};

// The default scroll-bar sheets: 6 by 3 cells of 26 pixels (32-pixel tiles) or 38 (48).
constexpr int CELLS[] = {26, 38};

class ViewportAnimationTest : public ::testing::Test {
protected:
    // The node is 200 by 100 in all tests; only the sheet's cell size and the content vary.
    std::shared_ptr<Content> make(int cell, int contentWidth, int contentHeight) {
        auto view = std::make_shared<Content>(test::makeSheet(6, 3, cell, cell), 200, 100);
        view->contentWidth = contentWidth;
        view->contentHeight = contentHeight;
        return view;
    }
    static void key(ViewportAnimation& view, int code) {
        auto e = test::keyPress(code);
        view.processKeyEvent(e);
    }
    static void mouse(ViewportAnimation& view, int id, int x, int y) {
        auto e = test::mouse(id, x, y);
        view.processMouseEvent(e);
    }
    test::InterfaceSounds sounds_;
};

// One strip can force the other. Content of 180 by 101 is too tall by a pixel, the vertical strip
// leaves 200 - 26 = 174, and 180 no longer fits that, so a horizontal strip leaves 100 - 26 = 74.
// Content 150 wide fits in 174 and needs just the one strip.
TEST_F(ViewportAnimationTest, StripsAreSetAsideOnlyForContentThatOverflows) {
    struct Case {
        int contentWidth, contentHeight;
        int viewWidth, viewHeight;
        bool horizontal, vertical;
    };
    // The node is 200 by 100 with cells of 26.
    const Case cases[] = {
        {200, 100, 200, 100, false, false}, // fits both ways
        {150, 101, 174, 100, false, true},  // one pixel too tall
        {180, 101, 174, 74, true, true},    // then also wider than 200 - 26
        {201, 50, 200, 74, true, false},    {0, 0, 200, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.contentWidth) + "x" + std::to_string(c.contentHeight));
        auto view = make(26, c.contentWidth, c.contentHeight);
        EXPECT_EQ(view->getViewableWidth(), c.viewWidth);
        EXPECT_EQ(view->getViewableHeight(), c.viewHeight);
        EXPECT_EQ(view->isHorizontalBarShown(), c.horizontal);
        EXPECT_EQ(view->isVerticalBarShown(), c.vertical);
    }
    auto off = make(26, 500, 500);
    // With no bars the whole node is viewable, however large the content is.
    off->setScrollBar(ViewportAnimation::NO_BARS);
    EXPECT_EQ(off->getViewableWidth(), 200);
    off->setScrollBar(7);
    EXPECT_EQ(off->getScrollBar(), ViewportAnimation::NO_BARS) << "an unknown mode is ignored";
    off->setScrollBar(ViewportAnimation::VERTICAL);
    EXPECT_EQ(off->getViewableHeight(), 74) << "the other strip is still set aside";
    EXPECT_FALSE(off->isHorizontalBarShown());
    // With a thickness of 0 the strips take no room either, though the content still overflows.
    off->setScrollBarThickness(0);
    EXPECT_EQ(off->getViewableWidth(), 200);
}

// The content is 400 high and 100 of it can be seen, so the largest offset is 300; 301 is the
// first value to be cut back.
TEST_F(ViewportAnimationTest, OffsetsAreClampedIntoTheContent) {
    auto view = make(26, 150, 400);
    struct Case {
        int asked, stored;
    };
    for (const Case& c :
         {Case{-5, 0}, Case{120, 120}, Case{300, 300}, Case{301, 300}, Case{9999, 300}}) {
        view->setViewportY(c.asked);
        EXPECT_EQ(view->getViewportY(), c.stored) << c.asked;
    }
    view->setViewportX(40);
    EXPECT_EQ(view->getViewportX(), 0) << "content that fits is never scrolled";
}

TEST_F(ViewportAnimationTest, KeysScrollByStepsAndWholeStepPagesOnlyWhileEnabled) {
    struct Case {
        int increment;
        int start;
        int code;
        int expected;
    };
    // Content 150 by 1000 in a 200 by 100 node: viewable height 100.
    const Case cases[] = {
        {20, 0, KeyEvent::VK_PAGE_DOWN, 100},   {30, 0, KeyEvent::VK_PAGE_DOWN, 90},
        {30, 500, KeyEvent::VK_PAGE_UP, 410},   {20, 500, KeyEvent::VK_HOME, 0},
        {20, 0, KeyEvent::VK_END, 900},         {20, 40, KeyEvent::VK_UP, 20},
        {20, 40, KeyEvent::VK_NUMPAD0 + 8, 20}, {20, 40, KeyEvent::VK_DOWN, 60},
        {20, 40, KeyEvent::VK_NUMPAD0 + 2, 60}, {0, 40, KeyEvent::VK_PAGE_DOWN, 40},
        {20, 40, KeyEvent::VK_A, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " by " + std::to_string(c.increment));
        auto view = make(26, 150, 1000);
        view->setIncrement(c.increment);
        view->setViewportY(c.start);
        key(*view, c.code);
        EXPECT_EQ(view->getViewportY(), c.expected);
        // Disabling blocks the keys but not setViewportY, so the offset can be put back before the
        // key is tried again.
        view->setEnabled(false);
        view->setViewportY(c.start);
        key(*view, c.code);
        EXPECT_EQ(view->getViewportY(), c.start) << "a disabled viewport ignores the keys";
    }
    // Two steps right and one left: 20 + 20 - 20 = 20. The content is only 50 high, so just the
    // horizontal direction can move.
    auto wide = make(26, 1000, 50);
    wide->setIncrement(20);
    key(*wide, KeyEvent::VK_RIGHT);
    key(*wide, KeyEvent::VK_NUMPAD0 + 6);
    key(*wide, KeyEvent::VK_NUMPAD0 + 4);
    EXPECT_EQ(wide->getViewportX(), 20);
    EXPECT_TRUE(ViewportAnimation::isViewportKey(104));
    EXPECT_FALSE(ViewportAnimation::isViewportKey(KeyEvent::VK_ENTER));
}

TEST_F(ViewportAnimationTest, ArrowsTrackAndThumbScrollWithTheMouse) {
    for (int cell : CELLS) {
        SCOPED_TRACE(cell);
        auto view = make(cell, 150, 1000);
        view->setIncrement(10);
        const int vw = view->getViewableWidth();
        const int vh = view->getViewableHeight();

        // The arrow takes the last cell of the strip, y 74 to 99 for a cell of 26, so y 98 is
        // inside it.
        mouse(*view, MouseEvent::MOUSE_PRESSED, vw + 2, vh - 2); // down arrow
        EXPECT_EQ(view->getViewportY(), 10);
        EXPECT_EQ(sounds_.played(), std::vector<std::string>{"click"});
        mouse(*view, MouseEvent::MOUSE_DRAGGED, vw + 2, vh - 2);
        EXPECT_EQ(view->getViewportY(), 20) << "a held arrow steps once per drag event";
        mouse(*view, MouseEvent::MOUSE_RELEASED, vw + 2, vh - 2);
        // The same drag event after the release must do nothing, as the arrow is no longer held.
        mouse(*view, MouseEvent::MOUSE_DRAGGED, vw + 2, vh - 2);
        EXPECT_EQ(view->getViewportY(), 20);

        // This is the last track pixel above the down arrow. The viewable height of 100 is a
        // multiple of the increment of 10, so the page is all of it and the offset becomes 120.
        mouse(*view, MouseEvent::MOUSE_PRESSED, vw + 2, vh - cell - 1); // track below the thumb
        EXPECT_EQ(view->getViewportY(), 20 + vh) << "a page";
        EXPECT_TRUE(sounds_.played().empty()) << "paging is silent";
        mouse(*view, MouseEvent::MOUSE_RELEASED, 0, 0);

        view->setViewportY(0);
        // Read after the offset is back at 0, since the thumb's place depends on it.
        auto thumb = view->getVerticalThumb();
        mouse(*view, MouseEvent::MOUSE_PRESSED, vw + 2, thumb.position);
        mouse(*view, MouseEvent::MOUSE_DRAGGED, vw + 2, thumb.position + 7);
        // The track is the viewable height less the two arrows, and a pixel of drag stands for its
        // share of the content: 7 * 1000 / 48 = 145 for a cell of 26 and 7 * 1000 / 24 = 291 for
        // 38.
        EXPECT_EQ(view->getViewportY(), 7 * 1000 / (vh - 2 * cell));
        mouse(*view, MouseEvent::MOUSE_RELEASED, 0, 0);

        view->setEnabled(false);
        mouse(*view, MouseEvent::MOUSE_PRESSED, vw + 2, vh - 2);
        // The offset is still the one from the drag, so the press on the arrow had no effect.
        EXPECT_EQ(view->getViewportY(), 7 * 1000 / (vh - 2 * cell));
    }
}

// For content this long a proportional thumb would round down to nothing, so a minimum length of 2
// applies. The track start and end must still be reached exactly, which the shorter content of 700
// checks for a thumb above that minimum.
TEST_F(ViewportAnimationTest, TheThumbNeverShrinksBelowTwoPixelsAndEndsFlushWithTheArrow) {
    for (int cell : CELLS) {
        auto view = make(cell, 150, 1'000'000);
        auto top = view->getVerticalThumb();
        EXPECT_EQ(top.position, cell);
        EXPECT_EQ(top.length, 2);
        // The offset is cut back to the largest one allowed, which puts the thumb at the end of
        // its track.
        view->setViewportY(1'000'000);
        auto end = view->getVerticalThumb();
        EXPECT_EQ(end.position + end.length, view->getViewableHeight() - cell);
        auto normal = make(cell, 150, 700);
        normal->setViewportY(700);
        auto last = normal->getVerticalThumb();
        EXPECT_GT(last.length, 2);
        EXPECT_EQ(last.position + last.length, normal->getViewableHeight() - cell);
    }
}

// In the sheet, column 4 holds the normal vertical bar and column 3 the disabled one, with the up
// arrow in row 0, the track in row 1 and the down arrow in row 2.
TEST_F(ViewportAnimationTest, BarsAreDrawnFromTheirCellsWithTheThumbOnTop) {
    for (int cell : CELLS) {
        SCOPED_TRACE(cell);
        auto view = make(cell, 150, 300);
        const int vw = view->getViewableWidth();
        const int vh = view->getViewableHeight();
        auto image = test::render(*view, 200, 100);
        EXPECT_EQ(image->getRGB(vw, 0), cellColor(4, 0)) << "up arrow, normal";
        EXPECT_EQ(image->getRGB(vw + cell - 1, vh - 1), cellColor(4, 2)) << "down arrow";
        EXPECT_EQ(image->getRGB(vw, vh - cell - 1), cellColor(4, 1)) << "track";
        auto thumb = view->getVerticalThumb();
        // The thumb is 10 pixels thick and centred in the strip: 8 pixels in for a cell of 26 and
        // 14 for 38.
        int thumbX = vw + (cell - 10) / 2;
        EXPECT_EQ(image->getRGB(thumbX + 5, thumb.position + thumb.length / 2),
                  ViewportAnimation::ENABLED_COLOR.argb());
        EXPECT_EQ(image->getRGB(0, 0), 0u) << "a viewport draws no content of its own";

        // The up arrow is still held when the view is disabled, so its disabled cell must take the
        // place of a pressed one.
        mouse(*view, MouseEvent::MOUSE_PRESSED, vw + 2, 2);
        view->setEnabled(false);
        auto disabled = test::render(*view, 200, 100);
        EXPECT_EQ(disabled->getRGB(vw, 0), cellColor(3, 0));
        EXPECT_EQ(disabled->getRGB(vw, vh - cell - 1), cellColor(3, 1));
    }
}

} // namespace
} // namespace quarn
