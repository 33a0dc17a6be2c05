#include "gfx/animations/MessageBoxAnimation.h"

#include "gfx/Sequencer.h"
#include "gfx/animations/LayerAnimation.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class MessageBoxAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto frame = sheets_.sheet("window.png", 3, 3, 22, 22);
        auto bars = sheets_.sheet("bars.png", 6, 3, 26, 26);
        auto button = sheets_.sheet("button.png", 3, 3, 40, 40);
        box_ = MessageBoxAnimation::create(frame, 100, 100, 400, 200, bars, 20, 20, 360, 100,
                                           button, 140, 130, 120, &owner_);
    }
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
    EXPECT_EQ(owner_.sources[0], box_.get());
    EXPECT_EQ(box_->getActionCommand(), std::nullopt);
    pressOkay();
    ASSERT_EQ(owner_.commands.size(), 2u);
    EXPECT_EQ(owner_.commands[1], std::nullopt) << "a second press reports no command";
    EXPECT_TRUE(box_->isVisible()) << "the box never hides itself";
}

TEST_F(MessageBoxAnimationTest, OnlyTheButtonsOwnPressCounts) {
    box_->show(std::string("Notice"), std::string("LOGIN_ERROR"));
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
    surface.drawFrame();

    // The button lies at 140,130 in the box at 100,100.
    MouseEvent press(MouseEvent::MOUSE_PRESSED, 0, InputEvent::BUTTON1_DOWN_MASK, 260, 250, 1,
                     false, MouseEvent::BUTTON1);
    MouseEvent release(MouseEvent::MOUSE_RELEASED, 0, 0, 260, 250, 1, false, MouseEvent::BUTTON1);
    surface.dispatchMouseEvent(press);
    EXPECT_EQ(surface.getFocusOwner(), box_->getFocusTarget());
    surface.dispatchMouseEvent(release);
    EXPECT_EQ(owner_.commands, (std::vector<std::optional<std::string>>{"CONNECTION_ERROR"}));
    EXPECT_EQ(sounds_.played(), std::vector<std::string>{"click"});

    auto frame = surface.takeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->getRGB(100, 100), 0u) << "the frame is drawn";
}

} // namespace
} // namespace quarn
