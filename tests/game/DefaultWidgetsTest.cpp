/*
 * Builds each stock widget through ButtonDefines and checks its fonts, texts and pixel bounds.
 * Every test runs once for each tile size, which the fixture sets before the widgets are created,
 * since their measurements are expected to follow it. The expected numbers are chosen by high(),
 * true for the 48 pixel tiles.
 */
#include "defines/ButtonDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Rect = Animation::Rectangle;

class DefaultWidgetsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ImageDefines::setTileSize(GetParam()); }
    // The tile size is static and outlives the test, so it is put back to 32 for whatever runs
    // next in the same process.
    void TearDown() override { ImageDefines::setTileSize(32); }
    bool high() const { return GetParam() == 48; }
};

TEST_P(DefaultWidgetsTest, ButtonsAndCheckBoxesGetTheBoundsOfTheirTileSize) {
    auto button = ButtonDefines::createDefaultButton("Play", 10, 20, 200, nullptr);
    EXPECT_EQ(button->getX(), 10);
    EXPECT_EQ(button->getY(), 20);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getText(), std::optional<std::string>("Play"));
    EXPECT_EQ(button->getFont(), FontDefines::getDefaultTitleFont());
    // The bounds are relative to the button, which itself stands at 10, 20. An inset of 9 on both
    // sides leaves 200 - 2 * 9 = 182 of the width.
    EXPECT_EQ(button->getClickBounds(), (high() ? Rect{9, 9, 182, 34} : Rect{9, 9, 182, 22}));

    auto box = ButtonDefines::createDefaultCheckBox("Sound", 0, 0, 200, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getTitle(), std::optional<std::string>("Sound"));
    EXPECT_EQ(box->getFont(), FontDefines::getDefaultTitleFont());
}

TEST_P(DefaultWidgetsTest, ArrowFieldsPlaceTheirArrows) {
    auto selection = ButtonDefines::createDefaultSelectionField("Class", 0, 0, 200, nullptr);
    auto value = ButtonDefines::createDefaultValueField(0, 0, 200, nullptr);
    auto mixed = ButtonDefines::createDefaultMixedField("Cloak", 0, 0, 200, nullptr);
    // The selection field's right arrow ends 9 pixels before the field's edge at both sizes: 157 +
    // 34 and 169 + 22 are both 191 of 200.
    if (high()) {
        EXPECT_EQ(selection->getLeftBounds(), (Rect{9, 14, 34, 34}));
        EXPECT_EQ(selection->getRightBounds(), (Rect{157, 14, 34, 34}));
        EXPECT_EQ(value->getRightBounds(), (Rect{157, 14, 34, 34}));
    } else {
        EXPECT_EQ(selection->getLeftBounds(), (Rect{9, 12, 22, 22}));
        EXPECT_EQ(selection->getRightBounds(), (Rect{169, 12, 22, 22}));
        // The value field's right arrow sits a little lower and is a pixel smaller.
        EXPECT_EQ(value->getRightBounds(), (Rect{171, 14, 21, 21}));
    }
    // The mixed field is held to the selection field's arrow, not to the value field's, which
    // differs at the small size.
    EXPECT_EQ(mixed->getRightBounds(), selection->getRightBounds());
    EXPECT_EQ(selection->getTitle(), std::optional<std::string>("Class"));
    EXPECT_EQ(selection->getFont(), FontDefines::getDefaultTitleFont());
    EXPECT_EQ(value->getFont(), FontDefines::getDefaultLabelFont());
    EXPECT_TRUE(value->isVisible());
}

TEST_P(DefaultWidgetsTest, LabelsAndTitlesAreCentredAtTheirHeight) {
    auto label = ButtonDefines::createDefaultLabel("Name", 5, 6, 300);
    auto title = ButtonDefines::createDefaultTitle("Options", 5, 6, 300);
    // Both heights grow by half with the tiles, as 48 is one and a half times 32: 22 becomes 33
    // and 20 becomes 30.
    EXPECT_EQ(label->getHeight(), high() ? 33 : 22);
    EXPECT_EQ(title->getHeight(), high() ? 30 : 20);
    EXPECT_EQ(label->getWidth(), 300);
    EXPECT_EQ(label->getAlign(), LabelAnimation::ALIGN_CENTER);
    EXPECT_EQ(title->getFont(), FontDefines::getDefaultTitleFont());
    EXPECT_EQ(label->getFont(), FontDefines::getDefaultLabelFont());
    EXPECT_TRUE(title->isVisible());

    auto field = ButtonDefines::createDefaultTextField("Ann", 0, 0, 300, nullptr);
    EXPECT_EQ(field->getFont(), FontDefines::getDefaultLabelFont());
    EXPECT_TRUE(field->isVisible());
}

// A further size added here would be measured against the 32 pixel numbers, because high() only
// recognises 48.
INSTANTIATE_TEST_SUITE_P(TileSizes, DefaultWidgetsTest, ::testing::Values(32, 48));

} // namespace
} // namespace quarn
