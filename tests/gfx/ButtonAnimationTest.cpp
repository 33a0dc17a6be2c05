/*
 * Checks a button drawn from a 3 by 3 strip: its size and areas, its reaction to keys, mouse and
 * focus, and the pixels it draws. The fixture generates strips whose cells have colours known by
 * column and row, so a single rendered pixel tells which cell was drawn. Input goes straight to
 * the button's process methods; listener calls are gathered by an ActionRecorder and sounds by the
 * fixture.
 */
#include "gfx/animations/ButtonAnimation.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::cellColor;

// The default button strips of the two tile sizes: three columns and three rows of square
// cells, 40 pixels at 32-pixel tiles and 52 at 48-pixel tiles.
struct Layout {
    // Serves both as the folder of the generated strip, which keeps the two sizes apart, and as
    // the trace label.
    const char* name;
    int cell;
    // Used by the rendering test. It is larger than three cells (190 against 120, 200 against
    // 156), so the middle column has to be repeated to fill the button.
    int width;
};
constexpr Layout LAYOUTS[] = {{"32", 40, 190}, {"48", 52, 200}};

class ButtonAnimationTest : public ::testing::Test {
protected:
    std::shared_ptr<ButtonAnimation> make(const Layout& layout, int width,
                                          ActionListener* listener) {
        auto path =
            sheets_.sheet(std::string(layout.name) + "/button.png", 3, 3, layout.cell, layout.cell);
        // The position 10, 20 is not zero, so a test can tell the bounds, which include it, from
        // the click and focus areas, which begin at 0, 0.
        auto button = std::make_shared<ButtonAnimation>(path, 10, 20, width, listener);
        button->setVisible(true);
        button->setEnabled(true);
        return button;
    }

    test::SheetFolder sheets_;
    test::InterfaceSounds sounds_;
};

TEST_F(ButtonAnimationTest, SizeComesFromTheStripWhileClickAndFocusAreasKeepTheGivenWidth) {
    for (const Layout& layout : LAYOUTS) {
        SCOPED_TRACE(layout.name);
        auto wide = make(layout, 200, nullptr);
        EXPECT_EQ(wide->getBounds(), (Animation::Rectangle{10, 20, 200, layout.cell}));
        EXPECT_EQ(wide->getClickBounds(), (Animation::Rectangle{0, 0, 200, layout.cell}));
        EXPECT_EQ(wide->getName(), "ButtonAnimation");
        EXPECT_TRUE(wide->isFocusable());

        // Three cells of 40 make 120, so a requested width of 100 is raised to 120 (156 for cells
        // of 52). The click area keeps the requested 100, and the focus area is one pixel smaller
        // each way.
        auto narrow = make(layout, 100, nullptr);
        EXPECT_EQ(narrow->getWidth(), 3 * layout.cell) << "widened to the strip";
        EXPECT_EQ(narrow->getClickBounds(), (Animation::Rectangle{0, 0, 100, layout.cell}));
        EXPECT_EQ(narrow->getFocusBounds(), (Animation::Rectangle{0, 0, 99, layout.cell - 1}));

        // The height of 7 is ignored, and the new width of 400 does not reach the click area,
        // which stays at 100. Code that resizes a button has to set the click area itself.
        narrow->setBounds(0, 0, 400, 7);
        EXPECT_EQ(narrow->getBounds(), (Animation::Rectangle{0, 0, 400, layout.cell}))
            << "the height always stays a third of the strip";
        EXPECT_EQ(narrow->getClickBounds().width, 100);
    }
}

TEST_F(ButtonAnimationTest, KeysSendTheirCommandsAndSoundsAndOnlyTheListenerDependsOnEnabled) {
    struct Case {
        int id;
        int code;
        int modifiers;
        // One entry without a value expects one listener call that carries no command; an empty
        // list expects no call at all.
        std::vector<std::optional<std::string>> commands;
        std::vector<std::string> sounds;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {KeyEvent::KEY_PRESSED, KeyEvent::VK_ENTER, 0, {none}, {"click"}},
        {KeyEvent::KEY_PRESSED, KeyEvent::VK_SPACE, 0, {none}, {"click"}},
        {KeyEvent::KEY_PRESSED, KeyEvent::VK_ESCAPE, 0, {"FOCUS_TRAVERSE_ESCAPE"}, {"tab"}},
        {KeyEvent::KEY_PRESSED, KeyEvent::VK_TAB, 0, {"FOCUS_TRAVERSE_FORWARD"}, {"tab"}},
        {KeyEvent::KEY_PRESSED,
         KeyEvent::VK_TAB,
         InputEvent::SHIFT_DOWN_MASK,
         {"FOCUS_TRAVERSE_BACKWARD"},
         {"tab"}},
        {KeyEvent::KEY_PRESSED, KeyEvent::VK_A, 0, {}, {}},
        {KeyEvent::KEY_RELEASED, KeyEvent::VK_ENTER, 0, {}, {}},
        {KeyEvent::KEY_TYPED, KeyEvent::VK_UNDEFINED, 0, {}, {}},
    };
    for (bool enabled : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.code) + (enabled ? " enabled" : " disabled"));
            test::ActionRecorder recorder;
            auto button = make(LAYOUTS[0], 200, &recorder);
            button->setEnabled(enabled);
            // The id comes from the table, so released and typed events take the same path as
            // presses and are shown to do nothing.
            KeyEvent key(c.id, 0, c.modifiers, c.code, U' ');
            button->processKeyEvent(key);
            // Being disabled silences the listener alone. The sound expected below is the same in
            // both states.
            EXPECT_EQ(recorder.commands,
                      enabled ? c.commands : std::vector<std::optional<std::string>>{});
            if (enabled && !recorder.sources.empty()) {
                EXPECT_EQ(recorder.sources[0], button.get());
            }
            // One sound recorder serves the whole table while each case expects just its own
            // sounds, so this relies on played() handing over what was gathered since the previous
            // call.
            EXPECT_EQ(sounds_.played(), c.sounds);
        }
    }
}

TEST_F(ButtonAnimationTest, AClickCountsOnlyWhenPressAndReleaseStayInsideTheClickArea) {
    using M = MouseEvent;
    // Coordinates are relative to the button, not to its parent. Measured from outside the
    // button's position of 10, 20, the point 30, 20 would lie at y 0, above the click area set
    // below.
    struct Step {
        int id, x, y, button;
    };
    struct Case {
        const char* name;
        bool enabled;
        std::vector<Step> steps;
        int presses;
    };
    // The fourth case shows that leaving the button ends the press for good: coming back before
    // the release does not revive it.
    const Case cases[] = {
        {"press and release inside",
         true,
         {{M::MOUSE_PRESSED, 30, 20, 1}, {M::MOUSE_RELEASED, 60, 20, 1}},
         1},
        {"release outside",
         true,
         {{M::MOUSE_PRESSED, 30, 20, 1}, {M::MOUSE_RELEASED, 250, 20, 1}},
         0},
        {"press outside the click area but on the button",
         true,
         {{M::MOUSE_PRESSED, 150, 20, 1}, {M::MOUSE_RELEASED, 30, 20, 1}},
         0},
        {"dragged out and back before the release",
         true,
         {{M::MOUSE_PRESSED, 30, 20, 1},
          {M::MOUSE_EXITED, 250, 20, 0},
          {M::MOUSE_ENTERED, 30, 20, 0},
          {M::MOUSE_RELEASED, 30, 20, 1}},
         0},
        {"right button", true, {{M::MOUSE_PRESSED, 30, 20, 3}, {M::MOUSE_RELEASED, 30, 20, 3}}, 0},
        {"disabled", false, {{M::MOUSE_PRESSED, 30, 20, 1}, {M::MOUSE_RELEASED, 30, 20, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActionRecorder recorder;
        auto button = make(LAYOUTS[1], 200, &recorder);
        // This area covers x 9 to 108 and y 9 to 42. A press at 150, 20 is therefore on the
        // 200-pixel button but outside the area, while 30, 20 and 60, 20 are inside it.
        button->setClickBounds(9, 9, 100, 34);
        button->setEnabled(c.enabled);
        for (const Step& s : c.steps) {
            auto e = test::mouse(s.id, s.x, s.y, s.button);
            button->processMouseEvent(e);
        }
        EXPECT_EQ(recorder.commands.size(), std::size_t(c.presses));
        EXPECT_EQ(sounds_.played(),
                  c.presses ? std::vector<std::string>{"click"} : std::vector<std::string>{});
        // No sequence, counted or not, may leave the button pressed, because the pressed state
        // also selects the strip row that is drawn.
        EXPECT_FALSE(button->isPressed());
    }
}

TEST_F(ButtonAnimationTest, WithoutListenerAPressStillPlaysTheClick) {
    auto button = make(LAYOUTS[0], 200, nullptr);
    // Enter takes the same path as with a listener, so the null listener has to be skipped without
    // losing the sound.
    auto enter = test::keyPress(KeyEvent::VK_ENTER);
    button->processKeyEvent(enter);
    EXPECT_EQ(sounds_.played(), std::vector<std::string>{"click"});
}

// Which strip column a pixel of a captioned button of width w shows.
int columnAt(int x, int w, int cell) {
    if (x < cell) {
        return 0;
    }
    // With w 190 and cell 40 the right cap begins at 190 - 40 = 150: x 39 gives column 0, x 40 and
    // 149 give column 1, and x 150 gives column 2.
    return x >= w - cell ? 2 : 1;
}

TEST_F(ButtonAnimationTest, RendersCapsTiledMiddleAndCaptionInEachState) {
    for (const Layout& layout : LAYOUTS) {
        SCOPED_TRACE(layout.name);
        auto button = make(layout, layout.width, nullptr);
        button->setText(std::string("Okay"));
        const int w = layout.width;
        struct State {
            const char* name;
            int row;
            Color caption;
        };
        for (const State& state : {State{"disabled", 0, ButtonAnimation::DISABLE_COLOR},
                                   State{"normal", 1, ButtonAnimation::DEFAULT_COLOR},
                                   State{"pressed", 2, ButtonAnimation::DEFAULT_COLOR}}) {
            SCOPED_TRACE(state.name);
            // This has to come before the press below, since a disabled button ignores the mouse.
            button->setEnabled(state.row != 0);
            // No release follows, so the button is still held while it is rendered. The pressed
            // state stands last in the list because the press would otherwise carry over into the
            // normal state.
            if (state.row == 2) {
                auto press = test::mouse(MouseEvent::MOUSE_PRESSED, 50, 10);
                button->processMouseEvent(press);
                ASSERT_TRUE(button->isPressed());
            }
            auto image = test::render(*button);
            // The top rows hold no caption: the strip shows as it is, tiled, never stretched.
            for (int x : {0, layout.cell - 1, layout.cell, w / 2, w - layout.cell - 1,
                          w - layout.cell, w - 1}) {
                // For the 190-pixel button the samples are x 0, 39, 40, 95, 149, 150 and 189: both
                // ends, the middle, and the two pixels on either side of each cap's edge.
                EXPECT_EQ(image->getRGB(x, 1), cellColor(columnAt(x, w, layout.cell), state.row))
                    << "x " << x;
            }
            // One pixel of the exact colour is enough, as the edges of the letters may be blended
            // with the strip behind them.
            bool captionColour = false;
            for (int y = 0; y < image->getHeight() && !captionColour; ++y) {
                for (int x = 0; x < w; ++x) {
                    captionColour |= image->getRGB(x, y) == state.caption.argb();
                }
            }
            EXPECT_TRUE(captionColour) << "the caption in its state's colour";
        }
    }
}

TEST_F(ButtonAnimationTest, ACaptionIsDrawnLiterally) {
    auto button = make(LAYOUTS[1], 200, nullptr);
    button->setColor(Color(255, 255, 255));
    // Read as a colour code, this text would leave nothing to draw in white. The count below also
    // depends on no strip cell being white itself.
    button->setText(std::string("$1"));
    auto image = test::render(*button);
    int white = 0;
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            white += image->getRGB(x, y) == 0xFFFFFFFFu;
        }
    }
    EXPECT_GT(white, 0)
        << "\"$1\" is no colour code on a button: both characters show in its colour";
}

TEST_F(ButtonAnimationTest, ImageOnlyButtonDrawsItsStateRowStraightFromTheStrip) {
    // The width is exactly three cells of 40 and there is no caption, so button pixels match strip
    // pixels: x 60 falls in column 1 and x 110 in column 2. Row 1 is the normal state and row 0
    // the disabled one.
    auto button = make(LAYOUTS[0], 120, nullptr);
    EXPECT_EQ(test::render(*button)->getRGB(60, 20), cellColor(1, 1));
    button->setEnabled(false);
    EXPECT_EQ(test::render(*button)->getRGB(110, 5), cellColor(2, 0));
}

TEST_F(ButtonAnimationTest, FocusFrameOutlinesExactlyTheFocusArea) {
    auto button = make(LAYOUTS[1], 100, nullptr);
    button->setText(std::string("A"));
    button->setFocusBounds(13, 13, 74, 26);
    auto gained = test::focus(FocusEvent::FOCUS_GAINED);
    button->processFocusEvent(gained);
    auto image = test::render(*button);
    const std::uint32_t frame = Color(105, 155, 205).argb();
    // An area of 74 by 26 at 13, 13 ends at 13 + 74 - 1 = 86 and 13 + 26 - 1 = 38. The frame lies
    // on those last pixels, so 87 and 39 are already outside, as are 12 on the left and top.
    for (auto [x, y] : {std::pair{13, 13}, {86, 13}, {13, 38}, {86, 38}, {50, 13}, {13, 25}}) {
        EXPECT_EQ(image->getRGB(x, y), frame) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{12, 13}, {87, 13}, {50, 39}, {50, 12}}) {
        EXPECT_NE(image->getRGB(x, y), frame) << x << "," << y;
    }
    EXPECT_NE(image->getRGB(14, 14), cellColor(0, 1)) << "the inner line in the half-alpha shadow";

    auto lost = test::focus(FocusEvent::FOCUS_LOST);
    button->processFocusEvent(lost);
    // Losing the focus takes the frame away, and the corner shows the normal row of the left cap
    // again.
    EXPECT_EQ(test::render(*button)->getRGB(13, 13), cellColor(0, 1));
}

TEST_F(ButtonAnimationTest, WithoutItsStripTheButtonHasNoHeightDrawsNothingAndStillWorks) {
    test::ActionRecorder recorder;
    ButtonAnimation button("no/such/button.png", 0, 0, 100, &recorder);
    button.setEnabled(true);
    button.setText(std::string("Okay"));
    EXPECT_EQ(button.getHeight(), 0);
    // The image size is given explicitly because the button's own height is 0.
    auto image = test::render(button, 20, 20);
    EXPECT_EQ(image->getRGB(5, 5), 0u);
    auto enter = test::keyPress(KeyEvent::VK_ENTER);
    button.processKeyEvent(enter);
    // Key handling does not depend on the strip: Enter reaches the listener once even though
    // nothing can be drawn.
    EXPECT_EQ(recorder.commands.size(), 1u);
}

} // namespace
} // namespace quarn
