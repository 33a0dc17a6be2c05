/*
 * Steps a selection field through its choices by key and by mouse and checks the index, the
 * commands sent to the listener and the sounds played. The fixture builds the fields and delivers
 * the input, while an ActionRecorder passed as listener collects the commands. The tests cover
 * wrapping at both ends, presses that are broken off, the disabled state and a field whose image
 * could not be loaded.
 */
#include "gfx/animations/SelectionFieldAnimation.h"

#include "ArrowFieldFixture.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class SelectionFieldAnimationTest : public test::ArrowFieldFixture {};

TEST_F(SelectionFieldAnimationTest, WrapsAroundItsChoices) {
    struct Case {
        int selections, start, code;
        int expected;
    };
    // With three choices a step right from 2 gives 0 and a step left from 0 gives 2. Minus and
    // numpad 4 step back like the left arrow; plus, numpad 6 and code 521 step forward.
    const Case cases[] = {
        {3, 2, KeyEvent::VK_RIGHT, 0},       {3, 0, KeyEvent::VK_LEFT, 2},
        {3, 1, KeyEvent::VK_MINUS, 0},       {3, 1, KeyEvent::VK_SUBTRACT, 0},
        {3, 1, KeyEvent::VK_NUMPAD0 + 4, 0}, {3, 1, KeyEvent::VK_NUMPAD0 + 6, 2},
        {3, 1, KeyEvent::VK_ADD, 2},         {3, 1, 521, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code));
        // Recorder and field are new for each case, so exactly one command and one click must come
        // from the single key press.
        test::ActionRecorder recorder;
        auto field = make<SelectionFieldAnimation>(45, 200, &recorder);
        field->setActionCommand(std::string("pick"));
        // The count comes before the index, because setIndex wraps what it is given to the current
        // count.
        field->setSelections(c.selections);
        field->setIndex(c.start);
        key(*field, c.code);
        EXPECT_EQ(field->getIndex(), c.expected);
        EXPECT_EQ(recorder.commands, (std::vector<std::optional<std::string>>{"pick"}));
        EXPECT_EQ(sounds_.played(), std::vector<std::string>{"click"});
    }
}

TEST_F(SelectionFieldAnimationTest, SelectionIndexAndCountSetters) {
    auto field = make<SelectionFieldAnimation>(45, 200, nullptr);
    struct Case {
        int asked, stored;
    };
    // The field still has the ten choices it was made with, and an index outside 0 to 9 is
    // wrapped: 23 gives 3. Negative values wrap upwards, so -11 gives 9 and not the -1 that C++'s
    // % would leave.
    for (const Case& c : {Case{-1, 9}, Case{10, 0}, Case{-10, 0}, Case{23, 3}, Case{-11, 9}}) {
        field->setIndex(c.asked);
        EXPECT_EQ(field->getIndex(), c.stored) << c.asked;
    }
    // Index 7 does not exist among four choices, so lowering the count must move it to a valid
    // one, here 3.
    field->setIndex(7);
    field->setSelections(4);
    EXPECT_EQ(field->getIndex(), 3);
    EXPECT_EQ(field->getSelections(), 4);
    // A count of zero is refused and leaves both the count and the index as they were.
    field->setSelections(0);
    EXPECT_EQ(field->getSelections(), 4);
    EXPECT_EQ(field->getIndex(), 3);
}

TEST_F(SelectionFieldAnimationTest, APressCompletesOnlyOnTheArrowItBeganOn) {
    test::ActionRecorder recorder;
    auto field = make<SelectionFieldAnimation>(45, 200, &recorder);
    // The field is 200 wide: x 10 lies on the left arrow and x 190 on the right one.
    auto press = test::mouse(MouseEvent::MOUSE_PRESSED, 10, 10);
    auto exited = test::mouse(MouseEvent::MOUSE_EXITED, 300, 10, MouseEvent::NOBUTTON);
    auto release = test::mouse(MouseEvent::MOUSE_RELEASED, 10, 10);
    field->processMouseEvent(press);
    EXPECT_TRUE(field->isLeftPressed());
    // Leaving the field drops the press, so the later release over the same arrow finds nothing to
    // complete and the index stays 0.
    field->processMouseEvent(exited);
    EXPECT_FALSE(field->isLeftPressed());
    field->processMouseEvent(release);
    EXPECT_EQ(field->getIndex(), 0);

    auto onRight = test::mouse(MouseEvent::MOUSE_RELEASED, 190, 10);
    field->processMouseEvent(press);
    field->processMouseEvent(onRight);
    EXPECT_EQ(field->getIndex(), 0) << "pressed on the left, released on the right";
    click(*field, 190, 10);
    EXPECT_EQ(field->getIndex(), 1);
    // Of all the gestures above only the full click sent a command.
    EXPECT_EQ(recorder.commands.size(), 1u);
}

TEST_F(SelectionFieldAnimationTest, ADisabledFieldIgnoresStepsButAnswersEnterEscapeAndTab) {
    test::ActionRecorder recorder;
    auto field = make<SelectionFieldAnimation>(45, 200, &recorder);
    field->setEnabled(false);
    // Neither the key nor the click may move the index while the field is disabled.
    key(*field, KeyEvent::VK_RIGHT);
    click(*field, 190, 10);
    EXPECT_EQ(field->getIndex(), 0);
    key(*field, KeyEvent::VK_ENTER);
    key(*field, KeyEvent::VK_ESCAPE);
    key(*field, KeyEvent::VK_TAB, InputEvent::SHIFT_DOWN_MASK);
    EXPECT_TRUE(recorder.commands.empty());
    // The keys are still heard, but none of them sends a command.
    EXPECT_EQ(sounds_.played(), (std::vector<std::string>{"click", "tab"}));

    field->setEnabled(true);
    // The same keys on the enabled field now send their traversal commands, Shift+Tab going
    // backwards.
    key(*field, KeyEvent::VK_TAB, InputEvent::SHIFT_DOWN_MASK);
    key(*field, KeyEvent::VK_ESCAPE);
    EXPECT_EQ(recorder.commands, (std::vector<std::optional<std::string>>{
                                     "FOCUS_TRAVERSE_BACKWARD", "FOCUS_TRAVERSE_ESCAPE"}));
}

TEST_F(SelectionFieldAnimationTest, WithoutItsSheetTheFieldDrawsNothingAndStillSteps) {
    // Built directly with a path that does not exist. Construction must succeed with height 0, and
    // drawing must leave the canvas fully transparent. The field has no listener either, so a step
    // has to cope with both.
    SelectionFieldAnimation field("no/such/field.png", 0, 0, 200, nullptr);
    field.setEnabled(true);
    EXPECT_EQ(field.getHeight(), 0);
    EXPECT_EQ(test::render(field, 20, 20)->getRGB(5, 5), 0u);
    key(field, KeyEvent::VK_RIGHT);
    EXPECT_EQ(field.getIndex(), 1);
}

} // namespace
} // namespace quarn
