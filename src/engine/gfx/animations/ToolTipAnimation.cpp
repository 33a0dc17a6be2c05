#include "gfx/animations/ToolTipAnimation.h"

#include "gfx/ImageManager.h"

namespace quarn {

const std::shared_ptr<Font> ToolTipAnimation::DEFAULT_FONT =
    std::make_shared<Font>(Font::SANS_SERIF, Font::PLAIN, 12);

ToolTipAnimation::ToolTipAnimation(int width, int height, std::string name)
    : Animation(std::move(name)) {
    setBounds(0, 0, width, height);
    setColor(std::nullopt);
    setFillColor(std::nullopt);
    setBorderColor(std::nullopt);
    setFont(DEFAULT_FONT);
    setMargin(DEFAULT_MARGIN);
    int vm = (2 * margin_) / 3;
    textArea_ = std::make_shared<TextAreaAnimation>(std::nullopt, margin_, vm, width - 2 * margin_,
                                                    height - 2 * vm, nullptr);
    textArea_->setFont(font_);
    textArea_->setColor(color_);
    textArea_->setVisible(true);
    // Built inside the constructor, the text area is drawn with the tip but knows no parent;
    // it takes no input, so nothing asks for its absolute position.
    addChild(textArea_);
}

int ToolTipAnimation::getContentWidth() const {
    return textArea_->getContentWidth() + 2 * margin_;
}

int ToolTipAnimation::getContentHeight() const {
    return textArea_->getContentHeight() + 2 * ((2 * margin_) / 3);
}

void ToolTipAnimation::setFont(std::shared_ptr<Font> font) {
    if (font) {
        font_ = std::move(font);
    } else {
        font_ = DEFAULT_FONT;
    }
    redraw_ = true;
    markChanged();
}

void ToolTipAnimation::setColor(std::optional<Color> color) {
    color_ = color.value_or(DEFAULT_COLOR);
    redraw_ = true;
    markChanged();
}

void ToolTipAnimation::setFillColor(std::optional<Color> color) {
    fillColor_ = color.value_or(FILL_COLOR);
    redraw_ = true;
    markChanged();
}

void ToolTipAnimation::setBorderColor(std::optional<Color> color) {
    borderColor_ = color.value_or(BORDER_COLOR);
    redraw_ = true;
    markChanged();
}

void ToolTipAnimation::setText(std::optional<std::string> text) {
    textArea_->setText(std::move(text));
    redraw_ = true;
    markChanged();
}

void ToolTipAnimation::setMargin(int margin) {
    if (margin >= 0 && margin <= 32) {
        margin_ = margin;
        redraw_ = true;
        markChanged();
    }
}

void ToolTipAnimation::setBounds(int x, int y, int width, int height) {
    if (width >= MINIMUM_WIDTH && height >= MINIMUM_HEIGHT) {
        Animation::setBounds(x, y, width, height);
        redraw_ = true;
    }
}

void ToolTipAnimation::setX(int x) {
    setBounds(x, getY(), getWidth(), getHeight());
    redraw_ = true;
}

void ToolTipAnimation::setY(int y) {
    setBounds(getX(), y, getWidth(), getHeight());
    redraw_ = true;
}

void ToolTipAnimation::setLocation(int x, int y) {
    setBounds(x, y, getWidth(), getHeight());
    redraw_ = true;
}

void ToolTipAnimation::setWidth(int width) {
    setBounds(getX(), getY(), std::max(width, MINIMUM_WIDTH), getHeight());
    redraw_ = true;
}

void ToolTipAnimation::setHeight(int height) {
    setBounds(getX(), getY(), getWidth(), std::max(height, MINIMUM_HEIGHT));
    redraw_ = true;
}

void ToolTipAnimation::setSize(int width, int height) {
    setBounds(getX(), getY(), std::max(width, MINIMUM_WIDTH), std::max(height, MINIMUM_HEIGHT));
    redraw_ = true;
}

void ToolTipAnimation::update(Graphics& g) {
    int w = getWidth();
    int h = getHeight();
    if (redraw_.exchange(false) || !ImageManager::hasSize(buffer_, w, h)) {
        if (ImageManager::ensureSize(buffer_, w, h)) {
            Graphics bg(buffer_);
            ImageManager::setMaxGraphicsQuality(&bg);
            ImageManager::clearGraphicsSurface(&bg, w, h);
            int bw = getContentWidth();
            int bh = getContentHeight();
            bg.setColor(fillColor_);
            bg.fillRect(0, 0, bw, bh);
            bg.setColor(borderColor_);
            bg.drawRect(1, 1, bw - 3, bh - 3);
            bg.release();
        }
    }
    if (buffer_) {
        g.drawImage(*buffer_, 0, 0);
    }
}

} // namespace quarn
