/*
 * Checks a field that steps a number with two arrows: its range rules, its layout, its arrow
 * pictures and its focus ring. Keys and clicks run through the same range test, so a step that
 * would leave the range changes nothing, makes no sound and sends no command. Drawing follows that
 * state too, as an arrow that cannot step is shown disabled. A selection field is built beside it
 * to show the contrast.
 */
#include "gfx/animations/ValueFieldAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"

#include "ArrowFieldFixture.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::cellColor;
using test::CELLS;

class ValueFieldAnimationTest : public test::ArrowFieldFixture {};

TEST_F(ValueFieldAnimationTest, StepsOnlyWithinItsRange) {
    test::ActionRecorder recorder;
    auto field = make<ValueFieldAnimation>(45, 200, &recorder);
    field->setValue(1); // range -1 to 1
    key(*field, KeyEvent::VK_RIGHT);
    // At a cell of 45 the right arrow covers x 155 to 200 and the left one 0 to 45, so 190 and 10
    // hit one arrow each.
    click(*field, 190, 20);
    EXPECT_EQ(field->getValue(), 1);
    EXPECT_TRUE(recorder.commands.empty()) << "a step that cannot move sends nothing";
    EXPECT_TRUE(sounds_.played().empty());
    key(*field, KeyEvent::VK_LEFT);
    click(*field, 10, 20);
    EXPECT_EQ(field->getValue(), -1);
    key(*field, KeyEvent::VK_LEFT);
    EXPECT_EQ(field->getValue(), -1);
    // One command for the key and one for the click; the third attempt, at -1, adds none.
    EXPECT_EQ(recorder.commands.size(), 2u);

    field->setRange(5, 3);
    // A range whose minimum exceeds its maximum is ignored, and the default of -1 to 1 stays.
    EXPECT_EQ(field->getMinimumValue(), -1);
    EXPECT_EQ(field->getMaximumValue(), 1);
    field->setRange(0, 5);
    field->setValue(9);
    EXPECT_EQ(field->getValue(), 9) << "setValue is not clamped";
    key(*field, KeyEvent::VK_RIGHT);
    EXPECT_EQ(field->getValue(), 9);
    // From 9, above the maximum of 5, a step up is refused, but a step down goes to 8 and does not
    // jump into the range.
    key(*field, KeyEvent::VK_LEFT);
    EXPECT_EQ(field->getValue(), 8);
    EXPECT_TRUE(field->isAdjustable());
    // With equal ends there is no value to step to.
    field->setRange(4, 4);
    EXPECT_FALSE(field->isAdjustable());
}

TEST_F(ValueFieldAnimationTest, GeometryFollowsTheSheet) {
    for (int cell : CELLS) {
        SCOPED_TRACE(cell);
        auto field = make<ValueFieldAnimation>(cell, 200, nullptr);
        EXPECT_EQ(field->getBounds(), (Animation::Rectangle{0, 0, 200, cell}));
        EXPECT_EQ(field->getRightBounds(), (Animation::Rectangle{200 - cell, 0, cell, cell}));
        EXPECT_EQ(field->getTextBounds(), (Animation::Rectangle{cell, 0, 200 - 2 * cell, cell}));
        // The width cannot fall below three cells, one for each arrow and one for the text, and
        // the height is always the cell's.
        field->setBounds(0, 0, 10, 500);
        EXPECT_EQ(field->getBounds(), (Animation::Rectangle{0, 0, 3 * cell, cell}));
        EXPECT_EQ(field->getRightBounds().x, 2 * cell);
        field->setFocusBounds(40, 12, 120, 21);
        // The stored ring is one pixel smaller each way than asked: 120 by 21 becomes 119 by 20.
        EXPECT_EQ(field->getFocusBounds(), (Animation::Rectangle{40, 12, 119, 20}));
    }
}

TEST_F(ValueFieldAnimationTest, ArrowsShowWhetherTheyCanStep) {
    for (int cell : CELLS) {
        SCOPED_TRACE(cell);
        // The odd 7 pixels keep the middle from being a whole number of cells, so the last
        // background tile is cut at the right arrow.
        const int w = 4 * cell + 7;
        auto value = make<ValueFieldAnimation>(cell, w, nullptr);
        value->setRange(0, 5);
        // At the maximum the right arrow cannot step but the left one can, so a single picture
        // shows both states. Sheet row 0 holds the disabled arrows, row 1 the normal and row 2 the
        // pressed ones.
        value->setValue(5);
        auto image = test::render(*value);
        EXPECT_EQ(image->getRGB(1, 1), cellColor(0, 1)) << "left arrow normal";
        EXPECT_EQ(image->getRGB(w - 1, 1), cellColor(2, 0)) << "right arrow disabled at the top";
        EXPECT_EQ(image->getRGB(cell + 1, 1), cellColor(1, 0)) << "background from row 0";
        EXPECT_EQ(image->getRGB(w - cell - 1, 1), cellColor(1, 0)) << "tiled to the arrow";

        auto press = test::mouse(MouseEvent::MOUSE_PRESSED, 2, 2);
        value->processMouseEvent(press);
        EXPECT_EQ(test::render(*value)->getRGB(1, 1), cellColor(0, 2)) << "pressed";

        // No release was sent, so the arrow is still held; the disabled picture must win over the
        // pressed one.
        value->setEnabled(false);
        auto disabled = test::render(*value);
        EXPECT_EQ(disabled->getRGB(1, 1), cellColor(0, 0));

        auto selection = make<SelectionFieldAnimation>(cell, w, nullptr);
        auto image2 = test::render(*selection);
        EXPECT_EQ(image2->getRGB(w - 1, 1), cellColor(2, 1)) << "a selection field always steps";
    }
}

TEST_F(ValueFieldAnimationTest, TheFocusRingShowsOnlyOnAnEnabledAdjustableFocusedField) {
    auto value = make<ValueFieldAnimation>(45, 200, nullptr);
    value->setFocusBounds(40, 12, 120, 21);
    auto gained = test::focus(FocusEvent::FOCUS_GAINED);
    value->processFocusEvent(gained);
    const std::uint32_t background = cellColor(1, 0);
    // The point (100, 12) lies on the top edge of the ring, which starts at x 40 and y 12.
    EXPECT_NE(test::render(*value)->getRGB(100, 12), background);
    value->setRange(3, 3);
    EXPECT_EQ(test::render(*value)->getRGB(100, 12), background) << "not adjustable";
    // Makes the field adjustable again, so the missing ring can be due only to the disabling.
    value->setRange(0, 3);
    value->setEnabled(false);
    EXPECT_EQ(test::render(*value)->getRGB(100, 12), background) << "disabled";
}

} // namespace
} // namespace quarn
