/*
 * Draws a button in the row for its state, with its caption centred on top, and sends its command
 * when it is pressed. With the mouse, a press inside the click area sets the held flag and a
 * release there sends the command before the flag is cleared. From the keyboard, activate sends at
 * once and leaves the flag alone.
 */
#include "gfx/animations/ButtonAnimation.h"

#include "gfx/FontManager.h"
#include "gfx/animations/TileDrawing.h"
#include "gfx/animations/WidgetSounds.h"

namespace quarn {

ButtonAnimation::ButtonAnimation(const std::string& imagePath, int x, int y, int width,
                                 ActionListener* listener, std::string name)
    : StripControlAnimation(imagePath, 3, x, y, width, listener, std::move(name),
                            Color(105, 155, 205, 255)) {
    // Clicks count on the whole button at first; setClickBounds can replace this area later.
    clickBounds_ = {0, 0, width, rowHeight()};
}

int ButtonAnimation::stateRow() const {
    // Being disabled comes before being held, so a disabled button never shows the pressed row.
    if (!isEnabled()) {
        return 0;
    }
    return isLeftPressed() ? 2 : 1;
}

void ButtonAnimation::render(Graphics& g, int w, int h) {
    const std::shared_ptr<Image>& image = getImage();
    int cw = image->getWidth() / 3;
    int ch = image->getHeight() / 3;
    // The row number becomes a y in the strip: with rows 20 high, the pressed row 2 starts at 40.
    int row = stateRow() * ch;
    TileDrawing::drawCell(g, *image, 0, row, cw, ch, 0, 0);
    TileDrawing::drawCell(g, *image, 2 * cw, row, cw, ch, w - cw, 0);
    // The middle piece is repeated between the caps: width 120 with caps of 30 leaves 60 pixels to
    // fill.
    TileDrawing::tileHorizontally(g, *image, cw, row, cw, ch, cw, 0, w - 2 * cw);
    drawFocusFrame(g);

    const std::shared_ptr<Font>& font = getFont();
    // A caption must be set by the time render runs, since it is dereferenced here.
    const std::string& text = *getText();
    Graphics caption = g.copy();
    caption.clipRect(0, 0, w, h);
    caption.setFont(font);
    int textWidth = FontManager::getStringWidth(font, text);
    int lineHeight = FontManager::getMaxHeight(font);
    int ascent = FontManager::getAscent(font);
    int x = (w - textWidth) / 2;
    // The line is centred and then lowered to its baseline: h 20, line height 16 and ascent 12
    // give 2 + 12 = 14.
    int y = (h - lineHeight) / 2 + ascent;
    drawShadowedText(caption, text, x, y, captionColor());
    caption.release();
}

void ButtonAnimation::processActionEvent(ActionEvent& event) {
    WidgetSounds::deliver(getActionListener(), isEnabled(), event, getActionCommand());
}

void ButtonAnimation::activate() {
    lookChanged();
    send(getActionCommand());
}

namespace {
bool inside(const Animation::Rectangle& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}
} // namespace

void ButtonAnimation::press(bool pressed) {
    setLeftPressed(pressed);
    lookChanged();
}

void ButtonAnimation::handleMouseEvent(MouseEvent& event) {
    if (!isEnabled()) {
        return;
    }
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() == MouseEvent::BUTTON1 &&
            inside(clickBounds_, event.getX(), event.getY())) {
            press(true);
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() == MouseEvent::BUTTON1 && isLeftPressed()) {
            // A release outside the click area cancels the press without a command. Inside it,
            // send runs before press(false), so the listener still finds isPressed true.
            if (inside(clickBounds_, event.getX(), event.getY())) {
                send(getActionCommand());
            }
            press(false);
        }
        break;
    case MouseEvent::MOUSE_EXITED:
        if (isLeftPressed()) {
            press(false);
        }
        break;
    default:
        break;
    }
}

} // namespace quarn
