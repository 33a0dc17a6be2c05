/*
 * Keeps a widget's font, colour, enabled flag, bounds and focus, and has its picture redrawn when
 * one of them changes. The setters compare the new value with the old one and end in lookChanged()
 * only when they differ, so repeating a value costs no redraw. The focus handler is the exception:
 * it calls lookChanged() for whatever event it is given.
 */
#include "gfx/animations/WidgetAnimation.h"

#include <algorithm>

namespace quarn {

// font_ is copied from the member defaultFont_, not from the parameter, which has been moved from
// by then. This relies on defaultFont_ being declared before font_ in the class.
WidgetAnimation::WidgetAnimation(std::string name, std::shared_ptr<Font> defaultFont,
                                 Color defaultColor)
    : Animation(std::move(name)), defaultFont_(std::move(defaultFont)), defaultColor_(defaultColor),
      font_(defaultFont_), color_(defaultColor) {}

void WidgetAnimation::lookChanged() {
    // Set before the scene is marked, so that a frame drawn because of the mark already finds the
    // picture stale.
    stale_ = true;
    markChanged();
}

void WidgetAnimation::setFont(std::shared_ptr<Font> font) {
    changeLook(font_, font ? std::move(font) : defaultFont_);
}

void WidgetAnimation::setColor(std::optional<Color> color) {
    changeLook(color_, color.value_or(defaultColor_));
}

void WidgetAnimation::setEnabled(bool flag) {
    if (flag != isEnabled()) {
        Animation::setEnabled(flag);
        lookChanged();
    }
}

void WidgetAnimation::setBoundsAndLook(int x, int y, int width, int height) {
    if (x == getX() && y == getY() && width == getWidth() && height == getHeight()) {
        return;
    }
    Animation::setBounds(x, y, width, height);
    lookChanged();
}

// The height comes from the strip, not from the caller: a strip of 120 by 90 with 3 rows and a
// width of 100 gives bounds of 120 by 30. With a strip, rows must not be 0.
void WidgetAnimation::setBoundsToStrip(int x, int y, int width, const std::shared_ptr<Image>& strip,
                                       int rows) {
    const int stripWidth = strip ? strip->getWidth() : 0;
    const int rowHeight = strip ? strip->getHeight() / rows : 0;
    setBoundsAndLook(x, y, std::max(width, stripWidth), rowHeight);
}

bool WidgetAnimation::followFocus(const FocusEvent& event) {
    const bool lost = event.getID() == FocusEvent::FOCUS_LOST;
    if (event.getID() == FocusEvent::FOCUS_GAINED) {
        focusGained_ = true;
    } else if (lost) {
        focusGained_ = false;
    }
    lookChanged();
    return lost;
}

} // namespace quarn
