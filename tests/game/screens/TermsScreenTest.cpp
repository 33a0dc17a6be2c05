/*
 * Drives the terms screen through its box, its two buttons and its text view, and checks what is
 * enabled, where the focus goes and which codes are reported. The fixture builds a fresh visible
 * screen for each test, the helpers act, tab and backTab send it the player's events, and
 * screenClient records the focus moves and codes that result. Tests clear those records just
 * before the step they want to measure.
 */
#include "screens/TermsScreen.h"

#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"

#include "game/screens/ScreenTestSupport.h"

namespace quarn {
namespace {

class TermsScreenTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screen = std::make_unique<TermsScreen>(1024, 768);
        screen->setVisible(true);
    }

    // The box toggled by the player: it ticks itself, then reports.
    void toggleBox() {
        // The box gets its new value before the event goes out, so the screen hears of a change
        // that has already happened. Two calls bring the box back to where it was.
        screen->getAcceptBox()->setChecked(!screen->getAcceptBox()->isChecked());
        act(*screen, screen->getAcceptBox(), Animation::FOCUS_TRAVERSE_SELECT);
    }

    std::unique_ptr<TermsScreen> screen;
};

TEST_F(TermsScreenTest, ShowingStartsUntickedWithAcceptDisabledAndTheFocusOnTheBox) {
    EXPECT_FALSE(screen->acceptBoxChecked());
    EXPECT_FALSE(screen->getAcceptButton()->isEnabled());
    EXPECT_TRUE(screen->getRejectButton()->isEnabled());
    EXPECT_EQ(screenClient->lastFocused(), screen->getAcceptBox());
    // A second showing after both buttons were used starts the same way.
    toggleBox();
    act(*screen, screen->getAcceptButton());
    act(*screen, screen->getRejectButton());
    // The screen is hidden first so that the next setVisible(true) is a real showing. Nothing here
    // enables it again, yet the root is expected at full opacity afterwards.
    screen->setEnabled(false);
    screen->setVisible(false);
    screen->setVisible(true);
    EXPECT_FALSE(screen->acceptBoxChecked());
    EXPECT_FALSE(screen->getAcceptButton()->isEnabled());
    EXPECT_TRUE(screen->getRejectButton()->isEnabled());
    EXPECT_DOUBLE_EQ(screen->getScreenRoot()->getOpacity(), 1.0);
}

TEST_F(TermsScreenTest, TickingEnablesAcceptAndUntickingDisablesItEachTime) {
    // The box starts unticked, so rounds 0 and 2 tick it and expect accept enabled, while rounds 1
    // and 3 untick it and expect it disabled.
    for (int i = 0; i < 4; ++i) {
        toggleBox();
        EXPECT_EQ(screen->getAcceptButton()->isEnabled(), i % 2 == 0) << i;
        EXPECT_EQ(screen->acceptBoxChecked(), i % 2 == 0);
    }
    EXPECT_TRUE(screenClient->codes.empty());
}

TEST_F(TermsScreenTest, TheRingSkipsAcceptWhileTheBoxIsUnticked) {
    const auto box = screen->getAcceptBox();
    const auto accept = screen->getAcceptButton();
    const auto reject = screen->getRejectButton();
    // Ticked, the ring runs box, accept, reject and back to the box. Unticked it holds just the
    // box and reject, so both directions lead to the same partner.
    const struct {
        bool ticked;
        bool forward;
        std::shared_ptr<Animation> from, to;
    } cases[] = {
        {false, true, reject, box},    {false, true, box, reject},  {true, true, box, accept},
        {true, true, accept, reject},  {true, true, reject, box},   {false, false, reject, box},
        {true, false, reject, accept}, {false, false, box, reject}, {true, false, accept, box},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.forward ? "Tab" : "Shift+Tab") + " from " + c.from->getName() +
                     (c.ticked ? ", ticked" : ""));
        // The rows share one screen, so the box is toggled only where its state differs from the
        // row's, as between the second row and the third.
        if (screen->acceptBoxChecked() != c.ticked) {
            toggleBox();
        }
        // Cleared after the toggle, so that the single entry asserted below can only come from the
        // tab.
        screenClient->focused.clear();
        c.forward ? tab(*screen, c.from) : backTab(*screen, c.from);
        ASSERT_EQ(screenClient->focused.size(), 1u);
        EXPECT_EQ(screenClient->focused[0], c.to);
    }
}

TEST_F(TermsScreenTest, EachButtonReportsOnceAndDisablesItself) {
    toggleBox();
    act(*screen, screen->getAcceptButton());
    // The second press reaches a button the first one disabled; a second code would make the
    // compared vector two entries long.
    act(*screen, screen->getAcceptButton());
    EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::ACCEPT_TERMS_BUTTON});
    EXPECT_FALSE(screen->getAcceptButton()->isEnabled());
    screenClient->codes.clear();
    act(*screen, screen->getRejectButton());
    act(*screen, screen->getRejectButton());
    EXPECT_EQ(screenClient->codes, std::vector<int>{ButtonDefines::REJECT_TERMS_BUTTON});
    EXPECT_FALSE(screen->getRejectButton()->isEnabled());
}

TEST_F(TermsScreenTest, EscapeAndTheTextViewChangeNothing) {
    // Ticked first so that both buttons are enabled, which lets a wrong reaction to Escape show as
    // a disabled button or a reported code.
    toggleBox();
    screenClient->focused.clear();
    for (const auto& source : std::vector<std::shared_ptr<Animation>>{
             screen->getAcceptBox(), screen->getAcceptButton(), screen->getRejectButton(),
             screen->getTextArea()}) {
        act(*screen, source, Animation::FOCUS_TRAVERSE_ESCAPE);
    }
    act(*screen, screen->getTextArea());
    // The text view is no stop in the ring: Tab from it moves the focus nowhere.
    tab(*screen, screen->getTextArea());
    EXPECT_TRUE(screenClient->focused.empty());
    EXPECT_TRUE(screenClient->codes.empty());
    EXPECT_TRUE(screen->acceptBoxChecked());
    EXPECT_TRUE(screen->getAcceptButton()->isEnabled());
    EXPECT_TRUE(screen->getRejectButton()->isEnabled());
}

TEST_F(TermsScreenTest, TheTermsScrollInTheScoreFontInOrange) {
    const auto area = screen->getTextArea();
    EXPECT_EQ(TermsScreen::TERMS_OF_USE.front(), '\n');
    EXPECT_EQ(TermsScreen::TERMS_OF_USE, TermsScreen::createTermsOfUse());
    EXPECT_EQ(area->getFont(), FontDefines::getDefaultScoreFont());
    EXPECT_EQ(area->getColor(), ColorDefines::ORANGE_TEXT_COLOR);
    EXPECT_EQ(area->getScrollBar(), ViewportAnimation::VERTICAL);
    EXPECT_EQ(area->getScrollBarThickness(), 20);
    EXPECT_EQ(area->getIncrement(), 22);
    // The terms are longer than the view, so the bar is there to read them.
    EXPECT_GT(area->getContentHeight(), area->getViewableHeight());
    EXPECT_TRUE(area->isVerticalBarShown());
}

} // namespace
} // namespace quarn
