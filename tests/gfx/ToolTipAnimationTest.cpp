/*
 * Checks how a tooltip sizes its drawn box to its text and how it limits the sizes and margins it
 * is given. The bounds are the room available, while the content size, taken from the inner text
 * area plus margins, is what gets painted.
 */
#include "gfx/animations/ToolTipAnimation.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(ToolTipAnimationTest, TheBoxIsSizedToItsText) {
    ToolTipAnimation tip;
    EXPECT_EQ(tip.getBounds(), (Animation::Rectangle{0, 0, 320, 320}));
    tip.setVisible(true);
    tip.setText(std::string("A short line\nand another"));
    const auto& area = tip.getTextArea();
    // Default margins of 8 at the sides and 5 above and below: 320 - 16 = 304 and 320 - 10 = 310.
    EXPECT_EQ(area->getBounds(), (Animation::Rectangle{8, 5, 304, 310}));
    EXPECT_EQ(area->getScrollBar(), ViewportAnimation::NO_BARS);
    ASSERT_EQ(area->getLines().size(), 2u);
    const int bw = tip.getContentWidth();
    const int bh = tip.getContentHeight();
    EXPECT_EQ(bw, area->getContentWidth() + 16);
    EXPECT_EQ(bh, area->getContentHeight() + 10);

    auto image = test::render(tip);
    // The translucent black fill, then the grey outline one pixel inside the box.
    EXPECT_EQ(image->getRGB(0, 0) >> 24, 191u);
    EXPECT_EQ(image->getRGB(1, 1), ToolTipAnimation::BORDER_COLOR.argb());
    EXPECT_EQ(image->getRGB(bw - 2, bh - 2), ToolTipAnimation::BORDER_COLOR.argb());
    EXPECT_EQ(image->getRGB(bw - 1, bh - 1) >> 24, 191u);
    EXPECT_EQ(image->getRGB(bw, 0), 0u) << "nothing beyond the box";
    EXPECT_EQ(image->getRGB(0, bh), 0u);
}

TEST(ToolTipAnimationTest, SizesBelowTheMinimumAreRaisedOrRefused) {
    ToolTipAnimation tip;
    tip.setWidth(50);
    EXPECT_EQ(tip.getWidth(), 128);
    // The width is raised to 128, but the height stays at 320; setSize below does bring it down,
    // to the minimum of 64.
    tip.setBounds(0, 0, 50, 50);
    EXPECT_EQ(tip.getBounds(), (Animation::Rectangle{0, 0, 128, 320}));
    tip.setLocation(30, 40);
    EXPECT_EQ(tip.getLocation(), (Animation::Point{30, 40}));
    tip.setSize(10, 10);
    EXPECT_EQ(tip.getBounds(), (Animation::Rectangle{30, 40, 128, 64}));

    ToolTipAnimation small(100, 50);
    EXPECT_EQ(small.getBounds(), (Animation::Rectangle{0, 0, 0, 0})) << "never drawn";

    // A margin of 40 is refused and the old 8 stays, while 0 is accepted.
    tip.setMargin(40);
    EXPECT_EQ(tip.getMargin(), 8);
    tip.setMargin(0);
    EXPECT_EQ(tip.getMargin(), 0);
}

} // namespace
} // namespace quarn
