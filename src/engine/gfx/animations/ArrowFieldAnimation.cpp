/*
 * Draws a field with an arrow at each end and a caption between them, and turns keys and clicks
 * into steps and action events. Both input paths ask the derived class whether a step is possible,
 * let it step, and only then send the command, so the listener finds the value already changed.
 * The handlers change state and call lookChanged; the drawing itself happens in update, which
 * passes render to drawLook. The two pressed flags remember on which arrow a press began and are
 * shared by the mouse handler, the focus handler and render.
 */
#include "gfx/animations/ArrowFieldAnimation.h"

#include "gfx/FontManager.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/StripControlAnimation.h"
#include "gfx/animations/TileDrawing.h"
#include "gfx/animations/WidgetSounds.h"

namespace quarn {

namespace {
// The right and bottom edges are exclusive: x 0 with width 20 takes 0 to 19. A rectangle without
// width or height therefore contains no point.
bool inside(const Animation::Rectangle& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}
} // namespace

ArrowFieldAnimation::ArrowFieldAnimation(const std::string& path, int x, int y, int width,
                                         ActionListener* listener, std::string name,
                                         std::shared_ptr<Font> defaultFont, Color defaultColor)
    : WidgetAnimation(std::move(name), std::move(defaultFont), defaultColor) {
    setFocusColor(255, 191, 0, 127);
    image_ = ImageManager::loadManagedImage(path);
    // One row of the sheet gives the field's height and also the width of both arrow areas: a
    // sheet 60 high makes them 20 by 20. Without a sheet c is 0, so no click can hit an arrow.
    int c = image_ ? image_->getHeight() / 3 : 0;
    leftBounds_ = {0, 0, c, c};
    rightBounds_ = {width - c, 0, c, c};
    // Stored one less each way, as in setFocusBounds: width 200 and c 20 are kept as 199 by 19.
    focusBounds_ = {0, 0, width - 1, c - 1};
    textBounds_ = {c, 0, width - 2 * c, c};
    actionListener_ = listener;
    setSize(width, c);
    setFocusable(true);
    setLocation(x, y);
}

void ArrowFieldAnimation::setFocusColor(int red, int green, int blue, int alpha) {
    focusColor_ = Color(red, green, blue, alpha);
    // The shadow has half the opacity, rounded down: alpha 127 gives 63.
    focusShadow_ = Color(red, green, blue, alpha / 2);
    lookChanged();
}

void ArrowFieldAnimation::setBounds(int x, int y, int width, int height) {
    (void)height;
    int c = image_ ? image_->getHeight() / 3 : 0;
    int w = std::max(width, image_ ? image_->getWidth() : 0);
    // The right arrow area keeps its width and moves to the new right edge. With w 200, an arrow
    // area 20 wide and c 20, it starts at 180 and the text area becomes 160 wide.
    rightBounds_.x = w - rightBounds_.width;
    textBounds_.width = w - 2 * c;
    setBoundsAndLook(x, y, w, c);
}

void ArrowFieldAnimation::setLeftBounds(int x, int y, int width, int height) {
    leftBounds_ = {x, y, width, height};
    lookChanged();
}

void ArrowFieldAnimation::setRightBounds(int x, int y, int width, int height) {
    rightBounds_ = {x, y, width, height};
    lookChanged();
}

void ArrowFieldAnimation::setFocusBounds(int x, int y, int width, int height) {
    focusBounds_ = {x, y, width - 1, height - 1};
    lookChanged();
}

void ArrowFieldAnimation::update(Graphics& g) {
    // render dereferences the sheet without a test, so it must not be reached without one.
    if (!image_) {
        return;
    }
    drawLook(g, [this](Graphics& bg, int w, int h) { render(bg, w, h); });
}

void ArrowFieldAnimation::render(Graphics& bg, int w, int) {
    int cw = image_->getWidth() / 3;
    int ch = image_->getHeight() / 3;
    // Row 0 is kept for both arrows while the field is disabled. Otherwise a held arrow shows row
    // 2, whatever idleRow would answer.
    int leftRow = 0;
    int rightRow = 0;
    if (isEnabled()) {
        leftRow = leftPressed_ ? 2 : idleRow(true);
        rightRow = rightPressed_ ? 2 : idleRow(false);
    }
    TileDrawing::drawCell(bg, *image_, 0, leftRow * ch, cw, ch, 0, 0);
    TileDrawing::drawCell(bg, *image_, 2 * cw, rightRow * ch, cw, ch, w - cw, 0);
    // The middle piece comes from row 0 in every state, since only the arrows change their look.
    // For w 200 and cells 20 wide it fills 160 pixels from x 20.
    TileDrawing::tileHorizontally(bg, *image_, cw, 0, cw, ch, cw, 0, w - 2 * cw);

    if (isEnabled() && hasFocus() && showsFocusRing()) {
        StripControlAnimation::drawFocusFrame(bg, focusBounds_, focusColor_, focusShadow_);
    }

    std::optional<std::string> text = caption();
    if (text) {
        // Clip and shift go to a copy, so bg keeps its own. The clip comes first because
        // textBounds_ is in the widget's frame; after the shift, positions count from the text
        // area's corner.
        Graphics sub = bg.copy();
        sub.clipRect(textBounds_.x, textBounds_.y, textBounds_.width, textBounds_.height);
        sub.translate(textBounds_.x, textBounds_.y);
        ImageManager::setMaxGraphicsQuality(&sub);
        sub.setFont(getFont());
        sub.setColor(captionColor());
        int tw = FontManager::getStringWidth(getFont(), *text);
        int lh = FontManager::getMaxHeight(getFont());
        int asc = FontManager::getAscent(getFont());
        // drawString takes a baseline, hence the added ascent. Height 30, line height 19 and
        // ascent 15 give (30 - 20) / 2 + 15 = 20. A caption wider than its area starts at a
        // negative x and is clipped on both sides.
        sub.drawString(*text, (textBounds_.width - tw) / 2,
                       (textBounds_.height - (lh + 1)) / 2 + asc);
        sub.release();
    }
}

// Goes through the virtual processActionEvent, so a derived class can step in before delivery.
void ArrowFieldAnimation::send(std::optional<std::string> command) {
    ActionEvent event(this, ActionEvent::ACTION_PERFORMED, std::move(command));
    processActionEvent(event);
}

void ArrowFieldAnimation::processActionEvent(ActionEvent& event) {
    WidgetSounds::deliver(actionListener_, isEnabled(), event, actionCommand_);
}

void ArrowFieldAnimation::handleKeyEvent(KeyEvent& event) {
    if (event.getID() == KeyEvent::KEY_PRESSED) {
        switch (event.getKeyCode()) {
        // Tab only reports the wish to move on; the focus is not moved here. These three commands
        // are sent without asking isEnabled, whose answer processActionEvent passes on to deliver.
        case KeyEvent::VK_TAB:
            send(std::string(event.isShiftDown() ? FOCUS_TRAVERSE_BACKWARD
                                                 : FOCUS_TRAVERSE_FORWARD));
            break;
        case KeyEvent::VK_ENTER:
            send(actionCommand_);
            break;
        case KeyEvent::VK_ESCAPE:
            send(std::string(FOCUS_TRAVERSE_ESCAPE));
            break;
        case KeyEvent::VK_LEFT:
        case KeyEvent::VK_MINUS:
        case KeyEvent::VK_NUMPAD0 + 4:
        case KeyEvent::VK_SUBTRACT:
            // A disabled field is not turned away at the top, as it is in the mouse handler, so
            // the step keys must test it themselves. When no step is possible nothing is sent.
            if (isEnabled() && canStepLeft()) {
                stepLeft();
                send(actionCommand_);
            }
            break;
        case KeyEvent::VK_RIGHT:
        case KeyEvent::VK_NUMPAD0 + 6:
        case KeyEvent::VK_ADD:
        case KeyEvent::VK_PLUS:
            if (isEnabled() && canStepRight()) {
                stepRight();
                send(actionCommand_);
            }
            break;
        default:
            break;
        }
    }
    lookChanged();
}

void ArrowFieldAnimation::handleMouseEvent(MouseEvent& event) {
    if (!isEnabled()) {
        return;
    }
    int x = event.getX();
    int y = event.getY();
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() != MouseEvent::BUTTON1) {
            return;
        }
        // A press only arms the arrow; the step waits for the release.
        if (inside(leftBounds_, x, y) && canStepLeft()) {
            leftPressed_ = true;
            lookChanged();
        } else if (inside(rightBounds_, x, y) && canStepRight()) {
            rightPressed_ = true;
            lookChanged();
        }
        return;
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() != MouseEvent::BUTTON1) {
            return;
        }
        // The release must fall on the arrow that was pressed. Whether a step is possible is asked
        // again, since that may have changed while the button was held. The flags are cleared
        // after send, so the listener still sees the arrow as pressed.
        if (leftPressed_ && inside(leftBounds_, x, y) && canStepLeft()) {
            stepLeft();
            send(actionCommand_);
        } else if (rightPressed_ && inside(rightBounds_, x, y) && canStepRight()) {
            stepRight();
            send(actionCommand_);
        }
        leftPressed_ = false;
        rightPressed_ = false;
        lookChanged();
        return;
    // Leaving the widget disarms the arrow: coming back with the button still down and releasing
    // it makes no step.
    case MouseEvent::MOUSE_EXITED:
        if (leftPressed_ || rightPressed_) {
            leftPressed_ = false;
            rightPressed_ = false;
            lookChanged();
        }
        return;
    default:
        return;
    }
}

void ArrowFieldAnimation::handleFocusEvent(FocusEvent& event) {
    // Letting go of a held arrow here keeps a later release from stepping.
    if (followFocus(event)) {
        leftPressed_ = false;
        rightPressed_ = false;
    }
}

} // namespace quarn
