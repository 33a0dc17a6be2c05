#include "gfx/animations/CheckBoxAnimation.h"

#include "gfx/FontManager.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/TileDrawing.h"
#include "gfx/animations/WidgetSounds.h"

namespace quarn {

const std::shared_ptr<Font> CheckBoxAnimation::DEFAULT_FONT =
    std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 14);

CheckBoxAnimation::CheckBoxAnimation(const std::string& imagePath, int x, int y, int width,
                                     ActionListener* listener, std::string name)
    : Animation(std::move(name)) {
    setFocusColor(255, 191, 0, 127);
    image_ = ImageManager::loadManagedImage(imagePath);
    int h = image_ ? image_->getHeight() / 4 : 0;
    focusBounds_ = {0, 0, width - 1, h - 1};
    actionListener_ = listener;
    setSize(width, h);
    setFocusable(true);
    setLocation(x, y);
    setColor(std::nullopt);
    setFont(nullptr);
}

void CheckBoxAnimation::setFont(std::shared_ptr<Font> font) {
    if (font) {
        font_ = std::move(font);
    } else {
        font_ = DEFAULT_FONT;
    }
    redraw_ = true;
    markChanged();
}

void CheckBoxAnimation::setColor(std::optional<Color> color) {
    color_ = color.value_or(DEFAULT_COLOR);
    redraw_ = true;
    markChanged();
}

void CheckBoxAnimation::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    redraw_ = true;
    markChanged();
}

void CheckBoxAnimation::setEnabled(bool flag) {
    Animation::setEnabled(flag);
    redraw_ = true;
    markChanged();
}

void CheckBoxAnimation::setFocusColor(int red, int green, int blue, int alpha) {
    focusColor_ = Color(red, green, blue, alpha);
    focusShadow_ = Color(red, green, blue, alpha / 2);
    redraw_ = true;
    markChanged();
}

void CheckBoxAnimation::setBounds(int x, int y, int width, int height) {
    (void)height;
    int imageWidth = image_ ? image_->getWidth() : 0;
    int imageHeight = image_ ? image_->getHeight() / 4 : 0;
    Animation::setBounds(x, y, std::max(width, imageWidth), imageHeight);
    redraw_ = true;
}

void CheckBoxAnimation::setChecked(bool checked) {
    checked_ = checked;
    redraw_ = true;
    markChanged();
}

void CheckBoxAnimation::setFocusBounds(int x, int y, int width, int height) {
    focusBounds_ = {x, y, width, height};
    redraw_ = true;
    markChanged();
}

int CheckBoxAnimation::stateRow() const {
    return (isEnabled() ? 2 : 0) + (checked_ ? 1 : 0);
}

void CheckBoxAnimation::update(Graphics& g) {
    if (!image_) {
        return;
    }
    int w = getWidth();
    int h = getHeight();
    if (!title_) {
        g.drawImage(*image_, 0, 0, w, h, 0, stateRow() * h, w, h);
        return;
    }
    ImageManager::drawLook(g, buffer_, redraw_, w, h, [this] { render(); });
}

void CheckBoxAnimation::render() {
    int w = getWidth();
    int h = getHeight();
    if (!ImageManager::ensureSize(buffer_, w, h)) {
        return;
    }
    Graphics bg(buffer_);
    ImageManager::clearGraphicsSurface(&bg, w, h);
    ImageManager::setMaxGraphicsQuality(&bg);

    int bw = image_->getWidth();
    int bh = image_->getHeight() / 4;
    TileDrawing::drawCell(bg, *image_, 0, stateRow() * bh, bw, bh, 0, 0);
    if (isEnabled() && focusGained_) {
        ButtonAnimation::drawFocusFrame(bg, focusBounds_, focusColor_, focusShadow_);
    }

    Graphics title = bg.copy();
    title.clipRect(bw, 0, w - bw, h);
    title.translate(bw, 0);
    title.setFont(font_);
    int lineHeight = FontManager::getMaxHeight(font_);
    int ascent = FontManager::getAscent(font_);
    int y = (h - lineHeight) / 2 + ascent;
    ButtonAnimation::drawShadowedText(title, *title_, 1, y, isEnabled() ? color_ : DISABLE_COLOR);
    title.release();
    bg.release();
}

void CheckBoxAnimation::send(std::string command) {
    ActionEvent event(this, ActionEvent::ACTION_PERFORMED, std::move(command));
    processActionEvent(event);
}

void CheckBoxAnimation::toggle() {
    checked_ = !checked_;
    redraw_ = true;
    markChanged();
    send(FOCUS_TRAVERSE_SELECT);
}

void CheckBoxAnimation::processActionEvent(ActionEvent& event) {
    WidgetSounds::deliver(actionListener_, isEnabled(), event,
                          std::optional<std::string>(FOCUS_TRAVERSE_SELECT),
                          WidgetSounds::playCheck);
}

void CheckBoxAnimation::handleKeyEvent(KeyEvent& event) {
    if (event.getID() != KeyEvent::KEY_PRESSED) {
        return;
    }
    switch (event.getKeyCode()) {
    case KeyEvent::VK_ENTER:
    case KeyEvent::VK_SPACE:
        toggle();
        break;
    case KeyEvent::VK_ESCAPE:
        send(FOCUS_TRAVERSE_ESCAPE);
        break;
    case KeyEvent::VK_TAB:
        redraw_ = true;
        markChanged();
        send(event.isShiftDown() ? FOCUS_TRAVERSE_BACKWARD : FOCUS_TRAVERSE_FORWARD);
        break;
    default:
        break;
    }
}

void CheckBoxAnimation::handleMouseEvent(MouseEvent& event) {
    if (!isEnabled()) {
        return;
    }
    int x = event.getX();
    int y = event.getY();
    bool within = x >= 0 && x < getWidth() && y >= 0 && y < getHeight();
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() == MouseEvent::BUTTON1 && within) {
            leftPressed_ = true;
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() == MouseEvent::BUTTON1 && leftPressed_) {
            if (within) {
                toggle();
            }
            leftPressed_ = false;
        }
        break;
    case MouseEvent::MOUSE_EXITED:
        leftPressed_ = false;
        break;
    default:
        break;
    }
}

void CheckBoxAnimation::handleFocusEvent(FocusEvent& event) {
    if (event.getID() == FocusEvent::FOCUS_GAINED) {
        focusGained_ = true;
    } else if (event.getID() == FocusEvent::FOCUS_LOST) {
        focusGained_ = false;
        leftPressed_ = false;
    }
    redraw_ = true;
    markChanged();
}

} // namespace quarn
