/*
 * Checks a message box made of a text area and an Okay button, first alone, with events handed
 * straight to its children, and then on a Sequencer surface that routes input by position and
 * focus. show() supplies the text and the command, and pressing the button reports that command to
 * the owner and clears it. The first fixture builds the box hidden and records the reports in
 * owner_. The second hangs the same box under a root layer, gives it a long text and focuses the
 * button, so scroll keys have to get from the button to the text area.
 */
#include "gfx/animations/MessageBoxAnimation.h"

#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

// box_ is declared last and so destroyed first, while the owner_ whose address it was given still
// exists. Keep that order when adding members.
class MessageBoxAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto frame = sheets_.sheet("window.png", 3, 3, 22, 22);
        auto bars = sheets_.sheet("bars.png", 6, 3, 26, 26);
        auto button = sheets_.sheet("button.png", 3, 3, 40, 40);
        // The button's 140,130 counts from the box's corner at 100,100, which puts it at 240,230
        // on the surface.
        box_ = MessageBoxAnimation::create(frame, 100, 100, 400, 200, bars, 20, 20, 360, 100,
                                           button, 140, 130, 120, &owner_);
    }
    // Hands both events directly to the button, so neither a surface nor focus is needed. The
    // point 20,20 counts from the button's own corner.
    void pressOkay() {
        auto press = test::mouse(MouseEvent::MOUSE_PRESSED, 20, 20);
        auto release = test::mouse(MouseEvent::MOUSE_RELEASED, 20, 20);
        box_->getFocusTarget()->processMouseEvent(press);
        box_->getFocusTarget()->processMouseEvent(release);
    }

    test::SheetFolder sheets_;
    test::InterfaceSounds sounds_;
    test::ActionRecorder owner_;
    std::shared_ptr<MessageBoxAnimation> box_;
};

TEST_F(MessageBoxAnimationTest, IsBuiltFromATextAreaAndAnOkayButton) {
    EXPECT_EQ(box_->getName(), "MessageBoxAnimationAnimation");
    EXPECT_FALSE(box_->isVisible());
    ASSERT_EQ(box_->countChildren(), 2);
    // The order of the children is fixed: text area first, button second.
    EXPECT_EQ(box_->getChild(0), box_->getTextArea());
    EXPECT_EQ(box_->getChild(1), box_->getFocusTarget());
    EXPECT_EQ(box_->getFocusTarget()->getText(), std::string("Okay"));
    EXPECT_EQ(box_->getFocusTarget()->getLocation(), (Animation::Point{140, 130}));
    EXPECT_EQ(box_->getTextArea()->getAlign(), TextAreaAnimation::ALIGN_CENTER);
    EXPECT_EQ(box_->getTextArea()->getColor(), MessageBoxAnimation::DEFAULT_COLOR);
    EXPECT_EQ(box_->getFocusTarget()->getAbsoluteX(), 240) << "children hang under the box";
}

TEST_F(MessageBoxAnimationTest, OkayReportsTheCommandExactlyOnce) {
    box_->show(std::string("The hero could not be saved."), std::string("HERO_SAVE_ERROR"));
    EXPECT_TRUE(box_->isVisible());
    EXPECT_EQ(box_->getText(), std::string("The hero could not be saved."));
    pressOkay();
    ASSERT_EQ(owner_.commands.size(), 1u);
    EXPECT_EQ(owner_.commands[0], std::string("HERO_SAVE_ERROR"));
    // The owner sees the box as the source, not the button that was pressed.
    EXPECT_EQ(owner_.sources[0], box_.get());
    // The report uses the command up. Another press still notifies the owner, but with an empty
    // command, so an owner has to expect std::nullopt.
    EXPECT_EQ(box_->getActionCommand(), std::nullopt);
    pressOkay();
    ASSERT_EQ(owner_.commands.size(), 2u);
    EXPECT_EQ(owner_.commands[1], std::nullopt) << "a second press reports no command";
    EXPECT_TRUE(box_->isVisible()) << "the box never hides itself";
}

TEST_F(MessageBoxAnimationTest, OnlyTheButtonsOwnPressCounts) {
    box_->show(std::string("Notice"), std::string("LOGIN_ERROR"));
    // Keys given to the text area never confirm the box, not even Enter. On the button, Tab does
    // nothing either and Enter reports the command.
    for (int code : {KeyEvent::VK_ENTER, KeyEvent::VK_ESCAPE, KeyEvent::VK_TAB}) {
        auto key = test::keyPress(code);
        box_->getTextArea()->processKeyEvent(key);
    }
    auto tab = test::keyPress(KeyEvent::VK_TAB);
    box_->getFocusTarget()->processKeyEvent(tab);
    EXPECT_TRUE(owner_.commands.empty());
    auto enter = test::keyPress(KeyEvent::VK_ENTER);
    box_->getFocusTarget()->processKeyEvent(enter);
    EXPECT_EQ(owner_.commands, (std::vector<std::optional<std::string>>{"LOGIN_ERROR"}));
}

TEST_F(MessageBoxAnimationTest, AClickOnOkayThroughTheSurfaceReachesTheOwner) {
    Sequencer surface(800, 600);
    auto root = std::make_shared<LayerAnimation>(0, 0, 800, 600);
    root->setVisible(true);
    root->addChild(box_);
    surface.setRoot(root);
    box_->show(std::string("Connection lost."), std::string("CONNECTION_ERROR"));
    // This is the one call to drawFrame() in the test, and takeFrame() below fetches its result.
    surface.drawFrame();

    // The button lies at 140,130 in the box at 100,100.
    MouseEvent press(MouseEvent::MOUSE_PRESSED, 0, InputEvent::BUTTON1_DOWN_MASK, 260, 250, 1,
                     false, MouseEvent::BUTTON1);
    // The down mask is gone from the release, since the button is no longer held by then. The
    // point is the same as for the press, 100 + 140 + 20 and 100 + 130 + 20.
    MouseEvent release(MouseEvent::MOUSE_RELEASED, 0, 0, 260, 250, 1, false, MouseEvent::BUTTON1);
    surface.dispatchMouseEvent(press);
    // The press alone moves the focus; the command follows with the release.
    EXPECT_EQ(surface.getFocusOwner(), box_->getFocusTarget());
    surface.dispatchMouseEvent(release);
    EXPECT_EQ(owner_.commands, (std::vector<std::optional<std::string>>{"CONNECTION_ERROR"}));
    // Press and release together make a single click sound.
    EXPECT_EQ(sounds_.played(), std::vector<std::string>{"click"});

    auto frame = surface.takeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->getRGB(100, 100), 0u) << "the frame is drawn";
}

// A box on a live surface, its Okay button holding the focus as the game gives it, showing a
// text of many lines: every way of scrolling the player has reaches the text.
class MessageBoxScrollTest : public MessageBoxAnimationTest {
protected:
    void SetUp() override {
        // The base has to run first, because it creates the box_ that is added to the root below.
        MessageBoxAnimationTest::SetUp();
        root_ = std::make_shared<LayerAnimation>(0, 0, 640, 400);
        root_->setVisible(true);
        surface_.setRoot(root_);
        root_->addChild(box_);
        std::string text;
        // Twelve lines are more than the area can show, which gives the test a vertical bar and a
        // distance to scroll.
        for (int i = 1; i <= 12; ++i) {
            text += "Line " + std::to_string(i) + " of the message.\n";
        }
        box_->show(text, std::string("NOTICE"));
        surface_.requestFocus(box_->getFocusTarget());
    }
    // The text area's corner on the surface, and the vertical bar's column.
    int areaX() const { return box_->getTextArea()->getAbsoluteX(); }
    int areaY() const { return box_->getTextArea()->getAbsoluteY(); }
    // Thirteen pixels past the right edge of the visible text the pointer is over the bar, as the
    // arrow, track and thumb cases need.
    int barX() const { return areaX() + box_->getTextArea()->getViewableWidth() + 13; }
    // Takes surface coordinates, unlike the events in pressOkay(), and leaves it to the surface to
    // find the target. The wheel argument matters for MOUSE_WHEEL alone.
    void mouseAt(int id, int x, int y, int wheel = 0) {
        MouseEvent event(id, 0, 0, x, y, 1, false, MouseEvent::BUTTON1, wheel);
        surface_.dispatchMouseEvent(event);
    }
    void key(int code) {
        KeyEvent press = test::keyPress(code);
        surface_.dispatchKeyEvent(press);
        KeyEvent release(KeyEvent::KEY_RELEASED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
        surface_.dispatchKeyEvent(release);
    }

    Sequencer surface_{640, 400};
    std::shared_ptr<LayerAnimation> root_;
};

TEST_F(MessageBoxScrollTest, ArrowsTrackThumbWheelAndKeysScrollTheText) {
    const auto& area = box_->getTextArea();
    ASSERT_TRUE(area->isVerticalBarShown());
    // The largest viewport position: a content height of 240 in a visible height of 100 would end
    // at 140.
    const int end = area->getContentHeight() - area->getViewableHeight();
    ASSERT_GT(end, 0);
    struct Case {
        const char* name;
        // Run after the viewport is reset, so bar and thumb positions are read at that moment and
        // not when the table is built.
        std::function<void()> input;
        bool toTheEnd;
    };
    const Case cases[] = {
        {"down arrow",
         [&] {
             // Five pixels above the lower end of the visible height lies the down arrow; the next
             // case goes 30 above it to hit the track.
             mouseAt(MouseEvent::MOUSE_PRESSED, barX(), areaY() + area->getViewableHeight() - 5);
             mouseAt(MouseEvent::MOUSE_RELEASED, barX(), areaY() + area->getViewableHeight() - 5);
         },
         false},
        {"track below the thumb",
         [&] {
             mouseAt(MouseEvent::MOUSE_PRESSED, barX(), areaY() + area->getViewableHeight() - 30);
             mouseAt(MouseEvent::MOUSE_RELEASED, barX(), areaY() + area->getViewableHeight() - 30);
         },
         false},
        {"thumb dragged",
         [&] {
             // The thumb's position counts from the top of the area, and the extra pixel puts the
             // pointer inside it.
             const int thumb = areaY() + area->getVerticalThumb().position + 1;
             mouseAt(MouseEvent::MOUSE_PRESSED, barX(), thumb);
             mouseAt(MouseEvent::MOUSE_DRAGGED, barX(), thumb + 20);
             mouseAt(MouseEvent::MOUSE_RELEASED, barX(), thumb + 20);
         },
         false},
        {"wheel", [&] { mouseAt(MouseEvent::MOUSE_WHEEL, areaX() + 50, areaY() + 50, 1); }, false},
        {"Down", [&] { key(KeyEvent::VK_DOWN); }, false},
        {"Page Down", [&] { key(KeyEvent::VK_PAGE_DOWN); }, false},
        {"End", [&] { key(KeyEvent::VK_END); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the top before each input, or the scrolling of the previous case would satisfy
        // the check.
        area->setViewportLocation(0, 0);
        c.input();
        EXPECT_GT(area->getViewportY(), 0);
        if (c.toTheEnd) {
            EXPECT_EQ(area->getViewportY(), end) << "the last line is in view";
        }
    }
    EXPECT_EQ(surface_.getFocusOwner(), box_->getFocusTarget()) << "the focus stays on Okay";
    key(KeyEvent::VK_ENTER);
    // A size of exactly 1 also shows that none of the scroll inputs reported a command.
    ASSERT_EQ(owner_.commands.size(), 1u) << "Enter still presses Okay";
    EXPECT_EQ(owner_.commands[0], std::string("NOTICE"));

    // A new text is read from its start.
    box_->show(std::string("Short."), std::string("NOTICE"));
    EXPECT_EQ(area->getViewportY(), 0);
}

} // namespace
} // namespace quarn
