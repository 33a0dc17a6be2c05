/*
 * Checks the two reward lists, heritages with their second page of heirlooms and challenges,
 * through their common RewardListScreen interface. Rewards are stored as bit masks in keyConfig,
 * and a screen reads them when it is shown, so the tests set a mask and then call setVisible(true)
 * before looking at the boxes. Mouse and key events are sent straight to the widgets, whose
 * effects show up in the description area, the recorded focus requests or the command codes. The
 * boxes are for display: no input may tick one, and focus moves among the buttons only.
 */
#include "screens/ChallengeScreen.h"
#include "screens/HeritageScreen.h"

#include "defines/ButtonDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "gfx/FontManager.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "platform/Font.h"
#include "platform/Image.h"

#include "game/screens/ScreenTestSupport.h"

namespace quarn {
namespace {

// The static helpers either feed one widget an event or boil a screen's state down to a value that
// a single expectation can compare.
class RewardScreensTest : public test::ScreenTest {
protected:
    static void mouse(const std::shared_ptr<Animation>& node, int id) {
        // Only a click event has a click count of 1, and entering or leaving names no button, as
        // no button is involved in plain movement.
        MouseEvent event(id, 0, 0, 5, 5, id == MouseEvent::MOUSE_CLICKED ? 1 : 0, false,
                         id == MouseEvent::MOUSE_ENTERED || id == MouseEvent::MOUSE_EXITED
                             ? MouseEvent::NOBUTTON
                             : MouseEvent::BUTTON1);
        node->processMouseEvent(event);
    }
    // A full click is three events in this order; sending just the last could miss a widget that
    // reacts to the press or the release.
    static void click(const std::shared_ptr<Animation>& node) {
        for (int id :
             {MouseEvent::MOUSE_PRESSED, MouseEvent::MOUSE_RELEASED, MouseEvent::MOUSE_CLICKED}) {
            mouse(node, id);
        }
    }
    static void key(const std::shared_ptr<Animation>& node, int code) {
        KeyEvent event(KeyEvent::KEY_PRESSED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
        node->processKeyEvent(event);
    }
    // Returns the indices of the ticked boxes in ascending order, hidden boxes included, so a tick
    // left behind on a hidden box would show up in the comparison.
    static std::vector<int> ticked(const RewardListScreen& screen) {
        std::vector<int> on;
        for (int i = 0; i < RewardListScreen::BOXES; ++i) {
            if (screen.getBox(i)->isChecked()) {
                on.push_back(i);
            }
        }
        return on;
    }
    static int visibleBoxes(const RewardListScreen& screen) {
        int n = 0;
        for (int i = 0; i < RewardListScreen::BOXES; ++i) {
            n += screen.getBox(i)->isVisible() ? 1 : 0;
        }
        return n;
    }
    // Puts a space after every line, the last one too, which is why the expectations compare with
    // DEFAULT_DESC plus a space.
    static std::string desc(const RewardListScreen& screen) {
        std::string joined;
        for (const auto& line : screen.getDescTextArea()->getLines()) {
            joined += line + " ";
        }
        return joined;
    }
};

// Walks one screen from the heritages to the heirlooms, through hiding and showing, and back. The
// two masks differ, so boxes filled from the wrong one would be noticed.
TEST_F(RewardScreensTest, HeritageBoxesShowTheProfilesBitsOnEitherPage) {
    HeritageScreen screen(1024, 768);
    screen.setVisible(true);
    EXPECT_TRUE(ticked(screen).empty()) << "a new account owns nothing";
    EXPECT_EQ(screenClient->lastFocused(), screen.getReturnButton());
    keyConfig->setHeritages(RewardDefines::WIZARD_STAFF | RewardDefines::THE_INTERFACE_DOG);
    keyConfig->setHeirlooms(1 << 3);
    // The screen is already visible here; showing it again is what makes it read the changed
    // masks.
    screen.setVisible(true);
    EXPECT_EQ(ticked(screen), (std::vector<int>{0, 8}));
    EXPECT_EQ(screen.getBox(0)->getTitle(), std::string("Wizard's staff"));
    EXPECT_EQ(screen.getBox(8)->getTitle(), std::string("The Interface Dog"));
    EXPECT_EQ(visibleBoxes(screen), 30);
    // Page 2: the heirlooms in the first 20 boxes, the other ten hidden.
    act(screen, screen.getNextButton());
    EXPECT_EQ(screen.getPage(), 1);
    // getPage() counts from 0 but the label counts from 1 and names the page the button leads to:
    // at index 1 it offers Page 1, which is index 0.
    EXPECT_EQ(screen.getNextButton()->getText(), std::string("Page 1"));
    EXPECT_EQ(visibleBoxes(screen), 20);
    // Bit 3 of the heirloom mask ticks box 3. The heritage tick on box 8 must be gone, although
    // that box is still in use on this page.
    EXPECT_EQ(ticked(screen), (std::vector<int>{3}));
    for (int i = 0; i < RewardDefines::HEIRLOOMS; ++i) {
        EXPECT_EQ(screen.getBox(i)->getTitle(), std::string(RewardDefines::HEIRLOOM_TITLES[i]));
    }
    mouse(screen.getBox(3), MouseEvent::MOUSE_ENTERED);
    // The expected text is wrapped by a second text area of the same width and font, so the line
    // breaks agree without being written out here.
    EXPECT_EQ(screen.getDescTextArea()->getLines(), [&] {
        TextAreaAnimation same(std::nullopt, 0, 0, screen.getDescTextArea()->getWidth(), 100,
                               nullptr);
        same.setFont(screen.getDescTextArea()->getFont());
        same.setText(RewardDefines::getHeirloomDesc(3));
        return same.getLines();
    }());
    // Hidden on page 2 and shown again: still page 2, refreshed from the profile.
    keyConfig->setHeirlooms(1 << 4);
    screen.setVisible(false);
    screen.setVisible(true);
    EXPECT_EQ(screen.getPage(), 1);
    EXPECT_EQ(visibleBoxes(screen), 20);
    EXPECT_EQ(ticked(screen), (std::vector<int>{4}));
    // The description of box 3 was on display before hiding, so this also shows that a new showing
    // drops the hovered text.
    EXPECT_EQ(desc(screen), RewardListScreen::DEFAULT_DESC + " ");
    // Back to the heritages.
    act(screen, screen.getNextButton());
    EXPECT_EQ(screen.getPage(), 0);
    EXPECT_EQ(visibleBoxes(screen), 30);
    EXPECT_EQ(ticked(screen), (std::vector<int>{0, 8}));
    EXPECT_EQ(screen.getBox(3)->getTitle(), std::string(RewardDefines::HERITAGE_TITLES[3]));
}

TEST_F(RewardScreensTest, ChallengeBoxesShowBitsZeroToTwentyNine) {
    ChallengeScreen screen(1024, 768);
    screen.setVisible(true);
    EXPECT_TRUE(ticked(screen).empty());
    keyConfig->setChallenges((1 << 0) | (1 << 29));
    screen.setVisible(true);
    EXPECT_EQ(ticked(screen), (std::vector<int>{0, 29}));
    EXPECT_EQ(screen.getBox(0)->getTitle(), std::string("Bottled Rage"));
    EXPECT_EQ(screen.getBox(29)->getTitle(), std::string("Fully Buffed"));
    // The first column's top and the third column's bottom.
    EXPECT_LT(screen.getBox(0)->getX(), screen.getBox(29)->getX());
    EXPECT_LT(screen.getBox(0)->getY(), screen.getBox(29)->getY());
    // Bit 30 lies one past the last box, index 29, so it must tick nothing, and the earlier ticks
    // on 0 and 29 must disappear.
    keyConfig->setChallenges(1 << 30);
    screen.setVisible(true);
    EXPECT_TRUE(ticked(screen).empty());
}

// Every title shows whole after its box at both tile sizes, on both heritage pages, and a
// title that fits keeps the title font itself.
TEST_F(RewardScreensTest, EveryTitleFitsItsBox) {
    for (int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        // The tile size is global, so it is set before the screens of this round are built. The
        // fixture's TearDown puts it back to 32 after the round with 48.
        ImageDefines::setTileSize(tile);
        // Takes the number of boxes in use, because the heirloom page fills only the first 20 and
        // the rest have no title to measure.
        auto fits = [](const RewardListScreen& screen, int visible) {
            for (int i = 0; i < visible; ++i) {
                const auto& box = screen.getBox(i);
                const std::string title = box->getTitle().value_or("");
                // The title gets the box width less the tick image, and 2 pixels of that must stay
                // free.
                EXPECT_LE(FontManager::getStringWidth(box->getFont(), title) + 2,
                          box->getWidth() - box->getImage()->getWidth())
                    << title;
                // A long title may be set in a smaller font, but not below three quarters of the
                // normal size: 12 if the title font were 16.
                EXPECT_GE(box->getFont()->getSize(),
                          FontDefines::getDefaultTitleFont()->getSize() * 0.75);
            }
            EXPECT_EQ(screen.getBox(0)->getFont(), FontDefines::getDefaultTitleFont())
                << screen.getBox(0)->getTitle().value_or("");
        };
        HeritageScreen heritage(1024, 768);
        heritage.setVisible(true);
        fits(heritage, RewardListScreen::BOXES);
        act(heritage, heritage.getNextButton());
        fits(heritage, RewardDefines::HEIRLOOMS);
        ChallengeScreen challenge(1024, 768);
        challenge.setVisible(true);
        fits(challenge, RewardListScreen::BOXES);
    }
}

TEST_F(RewardScreensTest, BoxesOnlyShowAndOnlyTheButtonsAreEverEnabled) {
    keyConfig->setChallenges(1 << 2);
    ChallengeScreen challenges(1024, 768);
    HeritageScreen heritages(1024, 768);
    // The casts give both pointers one type; without them the list's element type could not be
    // deduced.
    for (RewardListScreen* screen : {static_cast<RewardListScreen*>(&challenges),
                                     static_cast<RewardListScreen*>(&heritages)}) {
        screen->setVisible(true);
        const auto before = ticked(*screen);
        // On the challenge screen bit 2 is set, so box 1 is clicked while clear and box 2 while
        // ticked. That covers a click that would tick as well as one that would untick.
        for (const int i : {1, 2}) {
            // The screen never focuses a box, so only the mouse reaches one.
            click(screen->getBox(i));
            EXPECT_FALSE(screen->getBox(i)->isEnabled());
        }
        EXPECT_EQ(ticked(*screen), before);
        EXPECT_TRUE(screen->getReturnButton()->isEnabled());
        screen->setEnabled(false);
        EXPECT_FALSE(screen->getReturnButton()->isEnabled());
        EXPECT_DOUBLE_EQ(screen->getScreenRoot()->getOpacity(), 0.5);
        screen->setEnabled(true);
        // Enabling the screen again must reach the buttons but not the boxes, which would
        // otherwise start to react to clicks.
        EXPECT_FALSE(screen->getBox(0)->isEnabled());
        EXPECT_FALSE(screen->isEnabled()) << "the root's flag is never set";
    }
    EXPECT_TRUE(heritages.getNextButton()->isEnabled());
    EXPECT_TRUE(screenClient->codes.empty());
}

// Enter and exit events of neighbouring boxes may come in either order, so an exit may reset the
// text only if it comes from the box the mouse is currently over.
TEST_F(RewardScreensTest, TheDescriptionFollowsTheMouseInEitherOrderOfLeavingAndEntering) {
    ChallengeScreen screen(1024, 768);
    screen.setVisible(true);
    const std::string first = desc(screen);
    EXPECT_EQ(first, RewardListScreen::DEFAULT_DESC + " ");
    // Entering the next box before leaving the old one.
    mouse(screen.getBox(0), MouseEvent::MOUSE_ENTERED);
    const std::string zero = desc(screen);
    mouse(screen.getBox(1), MouseEvent::MOUSE_ENTERED);
    // This late exit belongs to box 0 while box 1 is already current. Were it obeyed, the default
    // text would replace the description of box 1.
    mouse(screen.getBox(0), MouseEvent::MOUSE_EXITED);
    const std::string one = desc(screen);
    EXPECT_NE(one, zero);
    EXPECT_NE(one, first);
    EXPECT_EQ(screen.getMouseOver(), screen.getBox(1).get());
    // Leaving first, then entering.
    mouse(screen.getBox(1), MouseEvent::MOUSE_EXITED);
    EXPECT_EQ(desc(screen), first);
    mouse(screen.getBox(0), MouseEvent::MOUSE_ENTERED);
    EXPECT_EQ(desc(screen), zero);
    // Other widgets' leaving and entering change nothing.
    mouse(screen.getReturnButton(), MouseEvent::MOUSE_ENTERED);
    mouse(screen.getReturnButton(), MouseEvent::MOUSE_EXITED);
    EXPECT_EQ(desc(screen), zero);
}

TEST_F(RewardScreensTest, TabStaysOnTheButtonsAndEscapeOrTheOpeningKeyLeaves) {
    HeritageScreen heritages(1024, 768);
    ChallengeScreen challenges(1024, 768);
    heritages.setVisible(true);
    challenges.setVisible(true);
    // With two buttons both directions reach the other one, and with a single button the focus
    // comes back to that same button.
    const struct {
        RewardListScreen* screen;
        std::shared_ptr<Animation> from;
        bool forward;
        std::shared_ptr<Animation> to;
    } rings[] = {
        {&heritages, heritages.getReturnButton(), true, heritages.getNextButton()},
        {&heritages, heritages.getReturnButton(), false, heritages.getNextButton()},
        {&heritages, heritages.getNextButton(), true, heritages.getReturnButton()},
        {&heritages, heritages.getNextButton(), false, heritages.getReturnButton()},
        {&challenges, challenges.getReturnButton(), true, challenges.getReturnButton()},
        {&challenges, challenges.getReturnButton(), false, challenges.getReturnButton()},
    };
    for (const auto& c : rings) {
        // Several neighbouring cases expect the same target, so an old entry could hide a missing
        // request. After clearing, lastFocused() gives null if nothing was asked.
        screenClient->focused.clear();
        c.forward ? tab(*c.screen, c.from) : backTab(*c.screen, c.from);
        EXPECT_EQ(screenClient->lastFocused(), c.to);
    }
    // F3 leaves the heritages and F4 the challenges, and neither key works on the other screen.
    // Escape leaves both.
    const struct {
        std::shared_ptr<Animation> widget;
        int code;
        bool leaves;
    } keys[] = {
        {heritages.getReturnButton(), KeyEvent::VK_F3, true},
        {heritages.getNextButton(), KeyEvent::VK_F3, true},
        {heritages.getReturnButton(), KeyEvent::VK_F4, false},
        {heritages.getReturnButton(), KeyEvent::VK_ESCAPE, true},
        {challenges.getReturnButton(), KeyEvent::VK_F4, true},
        {challenges.getReturnButton(), KeyEvent::VK_F3, false},
        {challenges.getReturnButton(), KeyEvent::VK_ESCAPE, true},
        {challenges.getReturnButton(), KeyEvent::VK_ENTER, true},
    };
    for (const auto& k : keys) {
        screenClient->codes.clear();
        key(k.widget, k.code);
        // Comparing the whole list also catches a command sent twice, not just a missing one.
        EXPECT_EQ(screenClient->codes,
                  k.leaves ? std::vector<int>{ButtonDefines::MENU_BUTTON} : std::vector<int>{})
            << k.widget->getName() << " " << k.code;
    }
}

} // namespace
} // namespace quarn
