/*
 * Sizes a control from one row of its strip image, draws it, and turns key presses into actions.
 * Without a caption update() copies the state's row straight from the strip; with one it hands
 * render() to drawLook(). Enter and Space go to the subclass's activate(), while traversal
 * commands go through send() to its processActionEvent().
 */
#include "gfx/animations/StripControlAnimation.h"

#include "gfx/ImageManager.h"

namespace quarn {

StripControlAnimation::StripControlAnimation(const std::string& imagePath, int rows, int x, int y,
                                             int width, ActionListener* listener, std::string name,
                                             Color focus)
    : WidgetAnimation(std::move(name), DEFAULT_FONT, DEFAULT_COLOR), rows_(rows) {
    setFocusColor(focus.r, focus.g, focus.b, focus.a);
    image_ = ImageManager::loadManagedImage(imagePath);
    // Needs image_ loaded first; without an image the height is 0.
    const int h = rowHeight();
    // drawRect() covers one pixel more than the size given, so a width of 100 is kept as 99 to
    // stay inside the control.
    focusBounds_ = {0, 0, width - 1, h - 1};
    actionListener_ = listener;
    setSize(width, h);
    setFocusable(true);
    setLocation(x, y);
}

void StripControlAnimation::setCaption(std::optional<std::string> caption) {
    changeLook(caption_, std::move(caption));
}

void StripControlAnimation::setFocusColor(int red, int green, int blue, int alpha) {
    focusColor_ = Color(red, green, blue, alpha);
    focusShadow_ = Color(red, green, blue, alpha / 2);
    lookChanged();
}

void StripControlAnimation::setFocusFrame(Rectangle frame) {
    focusBounds_ = frame;
    lookChanged();
}

void StripControlAnimation::setBounds(int x, int y, int width, int height) {
    (void)height;
    setBoundsToStrip(x, y, width, image_, rows_);
}

void StripControlAnimation::update(Graphics& g) {
    if (!image_) {
        return;
    }
    const int w = getWidth();
    const int h = getHeight();
    if (!caption_) {
        // The source starts at the state's row: row 2 of height 16 begins at y = 32.
        g.drawImage(*image_, 0, 0, w, h, 0, stateRow() * h, w, h);
        return;
    }
    drawLook(g, [this](Graphics& bg, int width, int height) { render(bg, width, height); });
}

void StripControlAnimation::drawFocusFrame(Graphics& g) const {
    if (isEnabled() && hasFocus()) {
        drawFocusFrame(g, focusBounds_, focusColor_, focusShadow_);
    }
}

void StripControlAnimation::drawShadowedText(Graphics& g, const std::string& text, int x, int y,
                                             Color color) {
    g.setColor(HARD_SHADOW);
    g.drawString(text, x + 1, y + 1);
    g.setColor(SOFT_SHADOW);
    // The hard shadow already lies at (1, 1), so the fourth pass goes one pixel below it. All
    // shadows come before the coloured text, which must end up on top.
    static constexpr int offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 2}};
    for (const auto& o : offsets) {
        g.drawString(text, x + o[0], y + o[1]);
    }
    g.setColor(color);
    g.drawString(text, x, y);
}

void StripControlAnimation::drawFocusFrame(Graphics& g, const Rectangle& frame, Color color,
                                           Color shadow) {
    g.setColor(color);
    g.drawRect(frame.x, frame.y, frame.width, frame.height);
    g.setColor(shadow);
    // Moving in by 1 and shrinking by 2 keeps the line inside on all sides: an outline over 0..99
    // gets one over 1..98.
    g.drawRect(frame.x + 1, frame.y + 1, frame.width - 2, frame.height - 2);
}

void StripControlAnimation::send(std::optional<std::string> command) {
    ActionEvent event(this, ActionEvent::ACTION_PERFORMED, std::move(command));
    processActionEvent(event);
}

void StripControlAnimation::handleKeyEvent(KeyEvent& event) {
    // Only the press counts, so releasing the key does not act a second time.
    if (event.getID() != KeyEvent::KEY_PRESSED) {
        return;
    }
    switch (event.getKeyCode()) {
    case KeyEvent::VK_ENTER:
    case KeyEvent::VK_SPACE:
        activate();
        break;
    case KeyEvent::VK_ESCAPE:
        send(std::string(FOCUS_TRAVERSE_ESCAPE));
        break;
    case KeyEvent::VK_TAB:
        lookChanged();
        send(std::string(event.isShiftDown() ? FOCUS_TRAVERSE_BACKWARD : FOCUS_TRAVERSE_FORWARD));
        break;
    default:
        break;
    }
}

void StripControlAnimation::handleFocusEvent(FocusEvent& event) {
    // When followFocus() returns true, a held press is forgotten and does not outlast the change.
    if (followFocus(event)) {
        leftPressed_ = false;
    }
}

} // namespace quarn
