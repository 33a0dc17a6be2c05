#include "gfx/animations/ArrowFieldAnimation.h"

#include "gfx/FontManager.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/TileDrawing.h"
#include "gfx/animations/WidgetSounds.h"

namespace quarn {

namespace {
bool inside(const Animation::Rectangle& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}
} // namespace

ArrowFieldAnimation::ArrowFieldAnimation(const std::string& path, int x, int y, int width,
                                         ActionListener* listener, std::string name,
                                         std::shared_ptr<Font> defaultFont, Color defaultColor)
    : Animation(std::move(name)), defaultFont_(std::move(defaultFont)), defaultColor_(defaultColor),
      font_(defaultFont_), color_(defaultColor) {
    setFocusColor(255, 191, 0, 127);
    image_ = ImageManager::loadManagedImage(path);
    int c = image_ ? image_->getHeight() / 3 : 0;
    leftBounds_ = {0, 0, c, c};
    rightBounds_ = {width - c, 0, c, c};
    focusBounds_ = {0, 0, width - 1, c - 1};
    textBounds_ = {c, 0, width - 2 * c, c};
    actionListener_ = listener;
    setSize(width, c);
    setFocusable(true);
    setLocation(x, y);
}

void ArrowFieldAnimation::setFont(std::shared_ptr<Font> font) {
    if (font) {
        font_ = std::move(font);
    } else {
        font_ = defaultFont_;
    }
    redraw_ = true;
    markChanged();
}

void ArrowFieldAnimation::setColor(std::optional<Color> color) {
    color_ = color.value_or(defaultColor_);
    redraw_ = true;
    markChanged();
}

void ArrowFieldAnimation::setEnabled(bool flag) {
    Animation::setEnabled(flag);
    redraw_ = true;
    markChanged();
}

void ArrowFieldAnimation::setFocusColor(int red, int green, int blue, int alpha) {
    focusColor_ = Color(red, green, blue, alpha);
    focusShadow_ = Color(red, green, blue, alpha / 2);
    redraw_ = true;
    markChanged();
}

void ArrowFieldAnimation::setBounds(int x, int y, int width, int height) {
    (void)height;
    int c = image_ ? image_->getHeight() / 3 : 0;
    int w = std::max(width, image_ ? image_->getWidth() : 0);
    rightBounds_.x = w - rightBounds_.width;
    textBounds_.width = w - 2 * c;
    Animation::setBounds(x, y, w, c);
    redraw_ = true;
}

void ArrowFieldAnimation::setLeftBounds(int x, int y, int width, int height) {
    leftBounds_ = {x, y, width, height};
    redraw_ = true;
    markChanged();
}

void ArrowFieldAnimation::setRightBounds(int x, int y, int width, int height) {
    rightBounds_ = {x, y, width, height};
    redraw_ = true;
    markChanged();
}

void ArrowFieldAnimation::setFocusBounds(int x, int y, int width, int height) {
    focusBounds_ = {x, y, width - 1, height - 1};
    redraw_ = true;
    markChanged();
}

void ArrowFieldAnimation::update(Graphics& g) {
    if (!image_) {
        return;
    }
    int w = getWidth();
    int h = getHeight();
    ImageManager::drawLook(g, buffer_, redraw_, w, h, [this] { render(); });
}

void ArrowFieldAnimation::render() {
    int w = getWidth();
    int h = getHeight();
    if (!ImageManager::ensureSize(buffer_, w, h)) {
        return;
    }
    Graphics bg(buffer_);
    ImageManager::setMaxGraphicsQuality(&bg);
    ImageManager::clearGraphicsSurface(&bg, w, h);

    int cw = image_->getWidth() / 3;
    int ch = image_->getHeight() / 3;
    int leftRow = 0;
    int rightRow = 0;
    if (isEnabled()) {
        leftRow = leftPressed_ ? 2 : idleRow(true);
        rightRow = rightPressed_ ? 2 : idleRow(false);
    }
    TileDrawing::drawCell(bg, *image_, 0, leftRow * ch, cw, ch, 0, 0);
    TileDrawing::drawCell(bg, *image_, 2 * cw, rightRow * ch, cw, ch, w - cw, 0);
    TileDrawing::tileHorizontally(bg, *image_, cw, 0, cw, ch, cw, 0, w - 2 * cw);

    if (isEnabled() && focusGained_ && showsFocusRing()) {
        ButtonAnimation::drawFocusFrame(bg, focusBounds_, focusColor_, focusShadow_);
    }

    std::optional<std::string> text = caption();
    if (text) {
        Graphics sub = bg.copy();
        sub.clipRect(textBounds_.x, textBounds_.y, textBounds_.width, textBounds_.height);
        sub.translate(textBounds_.x, textBounds_.y);
        ImageManager::setMaxGraphicsQuality(&sub);
        sub.setFont(font_);
        sub.setColor(captionColor());
        int tw = FontManager::getStringWidth(font_, *text);
        int lh = FontManager::getMaxHeight(font_);
        int asc = FontManager::getAscent(font_);
        sub.drawString(*text, (textBounds_.width - tw) / 2,
                       (textBounds_.height - (lh + 1)) / 2 + asc);
        sub.release();
    }
    bg.release();
}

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
            if (isEnabled() && canStepLeft()) {
                stepLeft();
                send(actionCommand_);
            }
            break;
        case KeyEvent::VK_RIGHT:
        case KeyEvent::VK_NUMPAD0 + 6:
        case KeyEvent::VK_ADD:
        case 521: // plus
            if (isEnabled() && canStepRight()) {
                stepRight();
                send(actionCommand_);
            }
            break;
        default:
            break;
        }
    }
    redraw_ = true;
    markChanged();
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
        if (inside(leftBounds_, x, y) && canStepLeft()) {
            leftPressed_ = true;
            redraw_ = true;
            markChanged();
        } else if (inside(rightBounds_, x, y) && canStepRight()) {
            rightPressed_ = true;
            redraw_ = true;
            markChanged();
        }
        return;
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() != MouseEvent::BUTTON1) {
            return;
        }
        if (leftPressed_ && inside(leftBounds_, x, y) && canStepLeft()) {
            stepLeft();
            send(actionCommand_);
        } else if (rightPressed_ && inside(rightBounds_, x, y) && canStepRight()) {
            stepRight();
            send(actionCommand_);
        }
        leftPressed_ = false;
        rightPressed_ = false;
        redraw_ = true;
        markChanged();
        return;
    case MouseEvent::MOUSE_EXITED:
        if (leftPressed_ || rightPressed_) {
            leftPressed_ = false;
            rightPressed_ = false;
            redraw_ = true;
            markChanged();
        }
        return;
    default:
        return;
    }
}

void ArrowFieldAnimation::handleFocusEvent(FocusEvent& event) {
    if (event.getID() == FocusEvent::FOCUS_GAINED) {
        focusGained_ = true;
        redraw_ = true;
        markChanged();
    } else if (event.getID() == FocusEvent::FOCUS_LOST) {
        focusGained_ = false;
        leftPressed_ = false;
        rightPressed_ = false;
        redraw_ = true;
        markChanged();
    }
}

} // namespace quarn
