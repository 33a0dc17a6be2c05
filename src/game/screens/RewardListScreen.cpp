/*
 * Shows a grid of checkboxes in a framed window, with a text area that explains the box under the
 * mouse. The constructor lays out the widgets but leaves the boxes without titles; refreshBoxes is
 * called each time the screen is shown, and describe supplies the hover text. The close key sends
 * the menu command. Showing, hiding and dimming all pass through enableButtons, so the button
 * state follows the screen state.
 */
#include "screens/RewardListScreen.h"

#include "animations/LogoAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/WindowAnimation.h"
#include "platform/Image.h"

namespace quarn {

namespace {
constexpr double DIMMED = 0.5;
} // namespace

const std::string RewardListScreen::DEFAULT_DESC =
    "Hover mouse over the checkboxes to find out how to unlock them.";

RewardListScreen::RewardListScreen(int w, int h, const std::string& rootName,
                                   const std::string& bannerImage, int key)
    : ScreenBase(w, h, rootName), closeKey(key) {
    const int mid = w / 2;
    frame = std::make_shared<WindowAnimation>(
        ImageDefines::getImagePath(std::string(FRAME_IMAGE)).value_or(""), mid - pick(425, 640),
        h - pick(530, 795), pick(850, 1280), pick(380, 570));
    frame->setVisible(true);
    add(frame);
    for (int i = 0; i < BOXES; ++i) {
        const int col = i / BOX_ROWS;
        const int row = i % BOX_ROWS;
        // Boxes fill one column from top to bottom before the next, and their coordinates count
        // from the corner of the frame they are added to. With the smaller offsets, column 1 and
        // row 2 give x = 15 + 176 = 191 and y = 15 + 60 = 75.
        auto box = ButtonDefines::createDefaultCheckBox("", pick(15, 27) + pick(176, 264) * col,
                                                        pick(15, 27) + pick(30, 45) * row,
                                                        pick(176, 264), this);
        // The boxes only display a state, so they are disabled; they are still listened to,
        // because the hover text depends on their mouse events.
        box->setEnabled(false);
        box->addInputListener(this);
        frame->addChild(box);
        boxes[std::size_t(i)] = box;
    }
    descTextArea = std::make_shared<TextAreaAnimation>(std::nullopt, pick(555, 830), pick(35, 50),
                                                       pick(280, 420), pick(310, 470), nullptr);
    descTextArea->setColor(ColorDefines::ORANGE_TEXT_COLOR);
    descTextArea->setFont(FontDefines::getDefaultLabelFont());
    descTextArea->setText(DEFAULT_DESC);
    descTextArea->setVisible(true);
    frame->addChild(descTextArea);
    banner = std::make_shared<ImageAnimation>(ImageDefines::getImagePath(bannerImage).value_or(""),
                                              mid - pick(250, 375), h - pick(580, 870));
    banner->setVisible(true);
    add(banner);
    returnButton = add(ButtonDefines::createDefaultButton(
        "Return", mid - pick(100, 150), h - pick(195, 293), pick(200, 300), this));
    listenTo(returnButton);
    addNoticeLine(ImageDefines::COPYRIGHT_STRING);
    logoAnimation = addLogo();
}

// Makes the key events of the button reach handleKeyEvent. Return has the focus after showing, so
// the close key depends on this.
void RewardListScreen::listenTo(const std::shared_ptr<ButtonAnimation>& button) {
    button->addInputListener(this);
}

void RewardListScreen::setVisible(bool shown) {
    enableButtons(shown);
    screenRoot->setVisible(shown, false);
    if (!shown) {
        return;
    }
    // An earlier setEnabled(false) may have left the screen dimmed, so full opacity is restored on
    // showing.
    screenRoot->setOpacity(1.0);
    focus(returnButton);
    descTextArea->setText(DEFAULT_DESC);
    // Forgetting the old box keeps a late leaving event from a previous visit from being taken for
    // a current one.
    mouseOver = nullptr;
    refreshBoxes();
}

// A disabled screen stays visible at half opacity, with its button switched off.
void RewardListScreen::setEnabled(bool enabled) {
    enableButtons(enabled);
    screenRoot->setOpacity(enabled ? 1.0 : DIMMED);
}

void RewardListScreen::enableButtons(bool enabled) {
    returnButton->setEnabled(enabled);
}

std::shared_ptr<Animation> RewardListScreen::getFocusTarget() {
    return returnButton;
}

int RewardListScreen::boxIndex(const Animation* node) const {
    for (int i = 0; i < BOXES; ++i) {
        // A null node gives -1, like any node that is not a box.
        if (node != nullptr && boxes[std::size_t(i)].get() == node) {
            return i;
        }
    }
    return -1;
}

void RewardListScreen::handleKeyEvent(KeyEvent& event, Animation* node) {
    // The close key is ignored when the event comes from one of the boxes.
    if (event.getID() == KeyEvent::KEY_PRESSED && event.getKeyCode() == closeKey &&
        boxIndex(node) < 0) {
        send(ButtonDefines::MENU_BUTTON);
    }
}

// The mouse may leave the old box after it entered the next one: a leaving only clears the
// description of the box that shows it.
void RewardListScreen::handleMouseEvent(MouseEvent& event, Animation* node) {
    const int i = boxIndex(node);
    if (i < 0) {
        return;
    }
    if (event.getID() == MouseEvent::MOUSE_ENTERED) {
        descTextArea->setText(describe(i));
        mouseOver = node;
    } else if (event.getID() == MouseEvent::MOUSE_EXITED && node == mouseOver) {
        descTextArea->setText(DEFAULT_DESC);
        mouseOver = nullptr;
    }
}

// The checked access throws std::out_of_range for a bad index, including the -1 that boxIndex
// returns for no box.
void RewardListScreen::setBoxTitle(int i, const std::string& title) {
    ButtonDefines::setCheckBoxTitle(*boxes.at(std::size_t(i)), title);
}

} // namespace quarn
