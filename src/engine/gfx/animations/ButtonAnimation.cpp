#include "gfx/animations/ButtonAnimation.h"

#include "gfx/FontManager.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/TileDrawing.h"
#include "gfx/animations/WidgetSounds.h"

namespace quarn {

const std::shared_ptr<Font> ButtonAnimation::DEFAULT_FONT =
    std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 14);

ButtonAnimation::ButtonAnimation(const std::string& imagePath, int x, int y, int width,
                                 ActionListener* listener, std::string name)
    : Animation(std::move(name)) {
    setFocusColor(105, 155, 205, 255);
    image_ = ImageManager::loadManagedImage(imagePath);
    int h = image_ ? image_->getHeight() / 3 : 0;
    clickBounds_ = {0, 0, width, h};
    focusBounds_ = {0, 0, width - 1, h - 1};
    actionListener_ = listener;
    setSize(width, h);
    setFocusable(true);
    setLocation(x, y);
    setColor(std::nullopt);
    setFont(nullptr);
}

void ButtonAnimation::setFont(std::shared_ptr<Font> font) {
    if (font) {
        font_ = std::move(font);
    } else {
        font_ = DEFAULT_FONT;
    }
    redraw_ = true;
    markChanged();
}

void ButtonAnimation::setColor(std::optional<Color> color) {
    color_ = color.value_or(DEFAULT_COLOR);
    redraw_ = true;
    markChanged();
}

void ButtonAnimation::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    redraw_ = true;
    markChanged();
}

void ButtonAnimation::setEnabled(bool flag) {
    Animation::setEnabled(flag);
    redraw_ = true;
    markChanged();
}

void ButtonAnimation::setFocusColor(int red, int green, int blue, int alpha) {
    focusColor_ = Color(red, green, blue, alpha);
    focusShadow_ = Color(red, green, blue, alpha / 2);
    redraw_ = true;
    markChanged();
}

void ButtonAnimation::setBounds(int x, int y, int width, int height) {
    (void)height;
    int imageWidth = image_ ? image_->getWidth() : 0;
    int imageHeight = image_ ? image_->getHeight() / 3 : 0;
    Animation::setBounds(x, y, std::max(width, imageWidth), imageHeight);
    redraw_ = true;
}

void ButtonAnimation::setFocusBounds(int x, int y, int width, int height) {
    focusBounds_ = {x, y, width - 1, height - 1};
    redraw_ = true;
    markChanged();
}

int ButtonAnimation::stateRow() const {
    if (!isEnabled()) {
        return 0;
    }
    return leftPressed_ ? 2 : 1;
}

void ButtonAnimation::update(Graphics& g) {
    if (!image_) {
        return;
    }
    int w = getWidth();
    int h = getHeight();
    if (!text_) {
        g.drawImage(*image_, 0, 0, w, h, 0, stateRow() * h, w, h);
        return;
    }
    ImageManager::drawLook(g, buffer_, redraw_, w, h, [this] { render(); });
}

void ButtonAnimation::render() {
    int w = getWidth();
    int h = getHeight();
    if (!ImageManager::ensureSize(buffer_, w, h)) {
        return;
    }
    Graphics bg(buffer_);
    ImageManager::clearGraphicsSurface(&bg, w, h);
    ImageManager::setMaxGraphicsQuality(&bg);

    int cw = image_->getWidth() / 3;
    int ch = image_->getHeight() / 3;
    int row = stateRow() * ch;
    TileDrawing::drawCell(bg, *image_, 0, row, cw, ch, 0, 0);
    TileDrawing::drawCell(bg, *image_, 2 * cw, row, cw, ch, w - cw, 0);
    TileDrawing::tileHorizontally(bg, *image_, cw, row, cw, ch, cw, 0, w - 2 * cw);

    if (isEnabled() && focusGained_) {
        drawFocusFrame(bg, focusBounds_, focusColor_, focusShadow_);
    }

    Graphics caption = bg.copy();
    caption.clipRect(0, 0, w, h);
    caption.setFont(font_);
    int textWidth = FontManager::getStringWidth(font_, *text_);
    int lineHeight = FontManager::getMaxHeight(font_);
    int ascent = FontManager::getAscent(font_);
    int x = (w - textWidth) / 2;
    int y = (h - lineHeight) / 2 + ascent;
    drawShadowedText(caption, *text_, x, y, isEnabled() ? color_ : DISABLE_COLOR);
    caption.release();
    bg.release();
}

void ButtonAnimation::drawShadowedText(Graphics& g, const std::string& text, int x, int y,
                                       Color color) {
    g.setColor(HARD_SHADOW);
    g.drawString(text, x + 1, y + 1);
    g.setColor(SOFT_SHADOW);
    static constexpr int offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 2}};
    for (const auto& o : offsets) {
        g.drawString(text, x + o[0], y + o[1]);
    }
    g.setColor(color);
    g.drawString(text, x, y);
}

void ButtonAnimation::drawFocusFrame(Graphics& g, const Rectangle& frame, Color color,
                                     Color shadow) {
    g.setColor(color);
    g.drawRect(frame.x, frame.y, frame.width, frame.height);
    g.setColor(shadow);
    g.drawRect(frame.x + 1, frame.y + 1, frame.width - 2, frame.height - 2);
}

void ButtonAnimation::send(std::optional<std::string> command) {
    ActionEvent event(this, ActionEvent::ACTION_PERFORMED, std::move(command));
    processActionEvent(event);
}

void ButtonAnimation::processActionEvent(ActionEvent& event) {
    WidgetSounds::deliver(actionListener_, isEnabled(), event, actionCommand_);
}

void ButtonAnimation::handleKeyEvent(KeyEvent& event) {
    if (event.getID() != KeyEvent::KEY_PRESSED) {
        return;
    }
    switch (event.getKeyCode()) {
    case KeyEvent::VK_ENTER:
    case KeyEvent::VK_SPACE:
        redraw_ = true;
        markChanged();
        send(actionCommand_);
        break;
    case KeyEvent::VK_ESCAPE:
        send(std::string(FOCUS_TRAVERSE_ESCAPE));
        break;
    case KeyEvent::VK_TAB:
        redraw_ = true;
        markChanged();
        send(std::string(event.isShiftDown() ? FOCUS_TRAVERSE_BACKWARD : FOCUS_TRAVERSE_FORWARD));
        break;
    default:
        break;
    }
}

namespace {
bool inside(const Animation::Rectangle& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}
} // namespace

void ButtonAnimation::handleMouseEvent(MouseEvent& event) {
    if (!isEnabled()) {
        return;
    }
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() == MouseEvent::BUTTON1 &&
            inside(clickBounds_, event.getX(), event.getY())) {
            leftPressed_ = true;
            redraw_ = true;
            markChanged();
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() == MouseEvent::BUTTON1 && leftPressed_) {
            if (inside(clickBounds_, event.getX(), event.getY())) {
                send(actionCommand_);
            }
            leftPressed_ = false;
            redraw_ = true;
            markChanged();
        }
        break;
    case MouseEvent::MOUSE_EXITED:
        if (leftPressed_) {
            leftPressed_ = false;
            redraw_ = true;
            markChanged();
        }
        break;
    default:
        break;
    }
}

void ButtonAnimation::handleFocusEvent(FocusEvent& event) {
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
