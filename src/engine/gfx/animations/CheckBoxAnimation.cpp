/*
 * Draws the box for its enabled and checked state with the title to its right, and flips the
 * checked state on a finished click or on activation. Both ways end in toggle, which changes the
 * state before it sends, so the listener reads the new value.
 */
#include "gfx/animations/CheckBoxAnimation.h"

#include "gfx/FontManager.h"
#include "gfx/animations/TileDrawing.h"
#include "gfx/animations/WidgetSounds.h"

namespace quarn {

CheckBoxAnimation::CheckBoxAnimation(const std::string& imagePath, int x, int y, int width,
                                     ActionListener* listener, std::string name)
    : StripControlAnimation(imagePath, 4, x, y, width, listener, std::move(name),
                            Color(255, 191, 0, 127)) {}

int CheckBoxAnimation::stateRow() const {
    // Enabled adds 2 and checked adds 1, so an enabled, checked box shows row 3.
    return (isEnabled() ? 2 : 0) + (checked_ ? 1 : 0);
}

void CheckBoxAnimation::render(Graphics& g, int w, int h) {
    const std::shared_ptr<Image>& image = getImage();
    int bw = image->getWidth();
    int bh = rowHeight();
    TileDrawing::drawCell(g, *image, 0, stateRow() * bh, bw, bh, 0, 0);
    drawFocusFrame(g);

    const std::shared_ptr<Font>& font = getFont();
    Graphics title = g.copy();
    // The clip is given in the widget's frame and so must precede the shift. A long title is cut
    // at the widget's right edge and cannot run over the box.
    title.clipRect(bw, 0, w - bw, h);
    title.translate(bw, 0);
    title.setFont(font);
    int lineHeight = FontManager::getMaxHeight(font);
    int ascent = FontManager::getAscent(font);
    int y = (h - lineHeight) / 2 + ascent;
    drawShadowedText(title, *getTitle(), 1, y, captionColor());
    title.release();
}

void CheckBoxAnimation::toggle() {
    checked_ = !checked_;
    lookChanged();
    // processActionEvent compares with this same command to choose the check sound, so the two
    // must stay equal.
    send(std::string(FOCUS_TRAVERSE_SELECT));
}

void CheckBoxAnimation::processActionEvent(ActionEvent& event) {
    WidgetSounds::deliver(getActionListener(), isEnabled(), event,
                          std::optional<std::string>(FOCUS_TRAVERSE_SELECT),
                          WidgetSounds::playCheck);
}

void CheckBoxAnimation::handleMouseEvent(MouseEvent& event) {
    if (!isEnabled()) {
        return;
    }
    int x = event.getX();
    int y = event.getY();
    // The title belongs to the click target: the whole widget counts, not just the box.
    bool within = x >= 0 && x < getWidth() && y >= 0 && y < getHeight();
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() == MouseEvent::BUTTON1 && within) {
            setLeftPressed(true);
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        // A release counts only after a press that began on this widget.
        if (event.getButton() == MouseEvent::BUTTON1 && isLeftPressed()) {
            if (within) {
                toggle();
            }
            setLeftPressed(false);
        }
        break;
    case MouseEvent::MOUSE_EXITED:
        // No redraw is asked for, since stateRow does not depend on the pressed flag.
        setLeftPressed(false);
        break;
    default:
        break;
    }
}

} // namespace quarn
