/*
 * Draws a filled, outlined box behind an inner text area that holds the text. The constructor
 * places that child inside the margins; later setText hands the text on to it, and the box is
 * measured from its content size plus the margins. The position and size setters here all end in
 * the four-argument setBounds, which refuses a size below the minimum.
 */
#include "gfx/animations/ToolTipAnimation.h"

#include "gfx/ImageManager.h"

namespace quarn {

const std::shared_ptr<Font> ToolTipAnimation::DEFAULT_FONT =
    std::make_shared<Font>(Font::SANS_SERIF, Font::PLAIN, 12);

ToolTipAnimation::ToolTipAnimation(int width, int height, std::string name)
    : WidgetAnimation(std::move(name), DEFAULT_FONT, DEFAULT_COLOR) {
    setBounds(0, 0, width, height);
    setMargin(DEFAULT_MARGIN);
    // The vertical margin is two thirds of the horizontal one, rounded down: 8 gives 5, so a 320
    // by 320 tip gets a text area of 304 by 310 at (8, 5).
    int vm = (2 * margin_) / 3;
    textArea_ = std::make_shared<TextAreaAnimation>(std::nullopt, margin_, vm, width - 2 * margin_,
                                                    height - 2 * vm, nullptr);
    textArea_->setFont(getFont());
    textArea_->setColor(getColor());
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

void ToolTipAnimation::setFillColor(std::optional<Color> color) {
    changeLook(fillColor_, color.value_or(FILL_COLOR));
}

void ToolTipAnimation::setBorderColor(std::optional<Color> color) {
    changeLook(borderColor_, color.value_or(BORDER_COLOR));
}

void ToolTipAnimation::setText(std::optional<std::string> text) {
    textArea_->setText(std::move(text));
    // The box is drawn from the content size, so new text changes the tip's own look too.
    lookChanged();
}

void ToolTipAnimation::setMargin(int margin) {
    if (margin >= 0 && margin <= 32) {
        changeLook(margin_, margin);
    }
}

void ToolTipAnimation::setBounds(int x, int y, int width, int height) {
    // A refused size drops the new position with it, since both arrive in one call.
    if (width >= MINIMUM_WIDTH && height >= MINIMUM_HEIGHT) {
        setBoundsAndLook(x, y, width, height);
    }
}

void ToolTipAnimation::setX(int x) {
    setBounds(x, getY(), getWidth(), getHeight());
}

void ToolTipAnimation::setY(int y) {
    setBounds(getX(), y, getWidth(), getHeight());
}

void ToolTipAnimation::setLocation(int x, int y) {
    setBounds(x, y, getWidth(), getHeight());
}

void ToolTipAnimation::setWidth(int width) {
    // Only the width is raised here; setBounds still refuses the call while the current height is
    // below its minimum.
    setBounds(getX(), getY(), std::max(width, MINIMUM_WIDTH), getHeight());
}

void ToolTipAnimation::setHeight(int height) {
    setBounds(getX(), getY(), getWidth(), std::max(height, MINIMUM_HEIGHT));
}

void ToolTipAnimation::setSize(int width, int height) {
    setBounds(getX(), getY(), std::max(width, MINIMUM_WIDTH), std::max(height, MINIMUM_HEIGHT));
}

void ToolTipAnimation::update(Graphics& g) {
    drawLook(g, [this](Graphics& bg, int w, int h) { render(bg, w, h); });
}

void ToolTipAnimation::render(Graphics& bg, int, int) {
    // The box follows the text, not the widget's size, so both size parameters go unused.
    int bw = getContentWidth();
    int bh = getContentHeight();
    bg.setColor(fillColor_);
    bg.fillRect(0, 0, bw, bh);
    bg.setColor(borderColor_);
    bg.drawRect(1, 1, bw - 3, bh - 3);
}

} // namespace quarn
