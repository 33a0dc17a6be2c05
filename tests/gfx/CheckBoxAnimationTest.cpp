/*
 * Checks a check box drawn from a strip of one column and four rows: its size, the toggling by key
 * and mouse, and the row and title colour shown for each mix of enabled and checked. The fixture
 * generates the strip with a known colour per row and gathers the sounds, while an ActionRecorder
 * gathers the listener calls. Keys and clicks are deliberately tested apart, because they treat a
 * disabled box differently.
 */
#include "gfx/animations/CheckBoxAnimation.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::cellColor;

// The default check box strips: one column of four square rows, 30 pixels at 32-pixel tiles and
// 45 at 48-pixel tiles.
struct Layout {
    const char* name;
    // The side of one strip row. It gives the height of the whole widget, its smallest width, and
    // the x at which the title area begins.
    int box;
};
constexpr Layout LAYOUTS[] = {{"32", 30}, {"48", 45}};

class CheckBoxAnimationTest : public ::testing::Test {
protected:
    std::shared_ptr<CheckBoxAnimation> make(const Layout& layout, int width,
                                            ActionListener* listener) {
        auto path =
            sheets_.sheet(std::string(layout.name) + "/checkbox.png", 1, 4, layout.box, layout.box);
        auto box = std::make_shared<CheckBoxAnimation>(path, 0, 0, width, listener);
        box->setVisible(true);
        box->setEnabled(true);
        return box;
    }

    test::SheetFolder sheets_;
    test::InterfaceSounds sounds_;
};

TEST_F(CheckBoxAnimationTest, SizeIsAQuarterOfTheStripAndTheTitleBeginsRightOfTheBox) {
    for (const Layout& layout : LAYOUTS) {
        SCOPED_TRACE(layout.name);
        auto box = make(layout, 200, nullptr);
        EXPECT_EQ(box->getBounds(), (Animation::Rectangle{0, 0, 200, layout.box}));
        // One pixel less than the size each way. The frame is drawn on x + width and y + height,
        // so 199 by 29 puts it on the last pixels, x 199 and y 29, of a 200 by 30 box.
        EXPECT_EQ(box->getFocusBounds(), (Animation::Rectangle{0, 0, 199, layout.box - 1}));
        // A requested width of 10 cannot hold the box, so it is raised to the side of the box, 30
        // or 45.
        auto narrow = make(layout, 10, nullptr);
        EXPECT_EQ(narrow->getWidth(), layout.box);
    }
}

TEST_F(CheckBoxAnimationTest, KeysToggleAndReportSelectInEitherStateButOnlyCallAnEnabledListener) {
    struct Case {
        int code;
        int modifiers;
        bool toggles;
        // No value here means that the listener is not called at all; a call without a command
        // does not occur in this table.
        std::optional<std::string> command;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {KeyEvent::VK_SPACE, 0, true, "FOCUS_TRAVERSE_SELECT", {"check"}},
        {KeyEvent::VK_ENTER, 0, true, "FOCUS_TRAVERSE_SELECT", {"check"}},
        {KeyEvent::VK_ESCAPE, 0, false, "FOCUS_TRAVERSE_ESCAPE", {"tab"}},
        {KeyEvent::VK_TAB, 0, false, "FOCUS_TRAVERSE_FORWARD", {"tab"}},
        {KeyEvent::VK_TAB, InputEvent::SHIFT_DOWN_MASK, false, "FOCUS_TRAVERSE_BACKWARD", {"tab"}},
        {KeyEvent::VK_A + 23, 0, false, std::nullopt, {}},
    };
    for (bool enabled : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.code) + (enabled ? " enabled" : " disabled"));
            test::ActionRecorder recorder;
            auto box = make(LAYOUTS[0], 200, &recorder);
            // Set to show that it is ignored: the listener receives the focus commands of the
            // table and not the box's own action command.
            box->setActionCommand(std::string("never sent"));
            box->setEnabled(enabled);
            auto key = test::keyPress(c.code, c.modifiers);
            box->processKeyEvent(key);
            // The state is expected to change whether or not the box is enabled. For keys, being
            // disabled holds back the listener call but neither the toggle nor the sound.
            EXPECT_EQ(box->isChecked(), c.toggles);
            std::vector<std::optional<std::string>> expected;
            if (enabled && c.command) {
                expected.push_back(c.command);
            }
            EXPECT_EQ(recorder.commands, expected);
            EXPECT_EQ(sounds_.played(), c.sounds);
        }
    }
}

TEST_F(CheckBoxAnimationTest, AClickTogglesOnceWhileSetCheckedAndDisabledClicksSendNothing) {
    test::ActionRecorder recorder;
    auto box = make(LAYOUTS[1], 200, &recorder);
    // The press lands on the title area, right of the 45-pixel box, and the release on the last
    // pixel of the widget, 199, 44. The full 200 by 45 area takes clicks.
    auto press = test::mouse(MouseEvent::MOUSE_PRESSED, 150, 10);
    auto release = test::mouse(MouseEvent::MOUSE_RELEASED, 199, 44);
    box->processMouseEvent(press);
    box->processMouseEvent(release);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(recorder.commands,
              (std::vector<std::optional<std::string>>{"FOCUS_TRAVERSE_SELECT"}));
    EXPECT_EQ(sounds_.played(), std::vector<std::string>{"check"});

    // x 200 is the first pixel outside the 200-pixel widget.
    auto outside = test::mouse(MouseEvent::MOUSE_RELEASED, 200, 10);
    box->processMouseEvent(press);
    box->processMouseEvent(outside);
    auto exited = test::mouse(MouseEvent::MOUSE_EXITED, 250, 10, 0);
    box->processMouseEvent(press);
    // The exit cancels the press, so the release that follows, although inside, finds nothing to
    // complete.
    box->processMouseEvent(exited);
    box->processMouseEvent(release);
    EXPECT_TRUE(box->isChecked()) << "a release outside, or after leaving, completes nothing";

    // Setting the state from code calls no listener and plays no sound; the two checks at the end
    // cover this step as well.
    box->setChecked(false);
    box->setEnabled(false);
    box->processMouseEvent(press);
    box->processMouseEvent(release);
    EXPECT_FALSE(box->isChecked());
    // Still the one call from the first click: the cancelled clicks, setChecked and the disabled
    // click have added none.
    EXPECT_EQ(recorder.commands.size(), 1u);
    // Unlike a key, a click on a disabled box neither toggles nor makes a sound.
    EXPECT_TRUE(sounds_.played().empty());
}

TEST_F(CheckBoxAnimationTest, RendersTheRowOfItsStateWithAndWithoutTitle) {
    // The row follows from the flags as 2 for enabled plus 1 for checked: disabled and checked
    // gives 1, enabled and unchecked gives 2.
    struct State {
        bool enabled, checked;
        int row;
    };
    const State states[] = {{false, false, 0}, {false, true, 1}, {true, false, 2}, {true, true, 3}};
    for (const Layout& layout : LAYOUTS) {
        for (bool titled : {false, true}) {
            for (const State& s : states) {
                SCOPED_TRACE(std::string(layout.name) + (titled ? " titled " : " plain ") +
                             std::to_string(s.row));
                // Without a title the widget is exactly as wide as the box, so there is no title
                // area to look at.
                auto box = make(layout, titled ? 200 : layout.box, nullptr);
                if (titled) {
                    box->setTitle(std::string("Music"));
                }
                box->setEnabled(s.enabled);
                box->setChecked(s.checked);
                auto image = test::render(*box);
                EXPECT_EQ(image->getRGB(layout.box / 2, layout.box / 2), cellColor(0, s.row));
                // The top right pixel of the box, next to the first clear pixel of the title area,
                // shows that the row is drawn over the full side.
                EXPECT_EQ(image->getRGB(layout.box - 1, 0), cellColor(0, s.row));
                if (titled) {
                    EXPECT_EQ(image->getRGB(layout.box, 0), 0u) << "the title area is clear";
                    bool title = false;
                    Color colour = s.enabled ? CheckBoxAnimation::DEFAULT_COLOR
                                             : CheckBoxAnimation::DISABLE_COLOR;
                    for (int y = 0; y < layout.box; ++y) {
                        // The search begins right of the box, so a strip pixel cannot be mistaken
                        // for the title.
                        for (int x = layout.box; x < 200; ++x) {
                            title |= image->getRGB(x, y) == colour.argb();
                        }
                    }
                    EXPECT_TRUE(title);
                }
            }
        }
    }
}

TEST_F(CheckBoxAnimationTest, FocusBoundsAreKeptAsGivenSoTheFrameIsOnePixelLarger) {
    auto box = make(LAYOUTS[1], 200, nullptr);
    box->setTitle(std::string("Sound"));
    // With 74 by 26 at 13, 13 the far lines of the frame lie at 13 + 74 = 87 and 13 + 26 = 39, one
    // pixel beyond the area itself. The sampled x values are all past the 45-pixel box, where
    // nothing but the frame covers the background.
    box->setFocusBounds(13, 13, 74, 26);
    EXPECT_EQ(box->getFocusBounds(), (Animation::Rectangle{13, 13, 74, 26}));
    auto gained = test::focus(FocusEvent::FOCUS_GAINED);
    box->processFocusEvent(gained);
    auto image = test::render(*box);
    // Right of the box the frame lies on a clear background: its half-transparent colour shows.
    for (auto [x, y] : {std::pair{60, 13}, {87, 13}, {87, 39}, {60, 39}}) {
        EXPECT_EQ(image->getRGB(x, y) >> 24, 127u) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{88, 13}, {60, 40}, {60, 12}, {88, 39}}) {
        EXPECT_EQ(image->getRGB(x, y), 0u) << x << "," << y;
    }
}

TEST_F(CheckBoxAnimationTest, WithoutItsStripTheCheckBoxDrawsNothingAndStillToggles) {
    CheckBoxAnimation box("no/such/box.png", 0, 0, 100, nullptr);
    box.setTitle(std::string("Music"));
    EXPECT_EQ(box.getHeight(), 0);
    // The widget has no height of its own, so the image size is passed in.
    EXPECT_EQ(test::render(box, 20, 20)->getRGB(5, 5), 0u);
    auto space = test::keyPress(KeyEvent::VK_SPACE);
    // The toggle needs neither a strip nor a listener; both are absent here.
    box.processKeyEvent(space);
    EXPECT_TRUE(box.isChecked());
}

} // namespace
} // namespace quarn
