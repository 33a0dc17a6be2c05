/*
 * Draws a window frame from a sheet of nine cells and lets the user drag the window or hide it
 * with Escape. update() draws from buffer_ and calls render() only when the buffer does not have
 * the window's size. A change that leaves the size alone, such as new insets, must therefore drop
 * the buffer itself. Mouse events pass through pressed_ and the press point to setDragLocation(),
 * which keeps the window inside its parent.
 */
#include "gfx/animations/WindowAnimation.h"

#include "gfx/ImageManager.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/TileDrawing.h"

namespace quarn {

WindowAnimation::WindowAnimation(const std::string& path, int x, int y, int width, int height,
                                 std::string name)
    : Animation(std::move(name)) {
    // Loaded before the bounds are set, because the sheet gives the least size: a sheet of 90 by
    // 60 turns a requested 50 by 200 into 90 by 200.
    image_ = ImageManager::loadManagedImage(path);
    if (image_) {
        width = std::max(width, image_->getWidth());
        height = std::max(height, image_->getHeight());
    }
    setBounds(x, y, width, height);
}

// The far edges are checked last and so win over the limit at 0. In a parent 800 wide, a window
// 200 wide dropped at 700 lands at 600; one 900 wide lands at -100, with its right edge on the
// parent's. Without a parent only the limit at 0 applies.
void WindowAnimation::setDragLocation(int x, int y) {
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (std::shared_ptr<Animation> parent = getParent()) {
        if (x + getWidth() > parent->getWidth()) {
            x = parent->getWidth() - getWidth();
        }
        if (y + getHeight() > parent->getHeight()) {
            y = parent->getHeight() - getHeight();
        }
    }
    setLocation(x, y);
}

void WindowAnimation::setFrameInsets(int left, int right) {
    left = std::max(left, 0);
    right = std::max(right, 0);
    if (left == frameLeft_ && right == frameRight_) {
        return;
    }
    frameLeft_ = left;
    frameRight_ = right;
    // The insets do not change the window's size, so update() would go on drawing the old frame if
    // the buffer stayed.
    buffer_.reset();
    markChanged();
}

void WindowAnimation::update(Graphics& g) {
    if (!image_) {
        return;
    }
    int w = getWidth();
    int h = getHeight();
    if (!ImageManager::hasSize(buffer_, w, h)) {
        render(w, h);
    }
    if (buffer_) {
        g.drawImage(*buffer_, 0, 0);
    }
}

void WindowAnimation::render(int fullWidth, int h) {
    buffer_ = ImageManager::createImage(fullWidth, h);
    if (!buffer_) {
        return;
    }
    Graphics bg(buffer_);
    ImageManager::setMaxGraphicsQuality(&bg);
    // Clears the full width before the translation below, so that the strips beside an inset frame
    // are cleared too.
    ImageManager::clearGraphicsSurface(&bg, fullWidth, h);
    const Image& s = *image_;
    // Integer division: a sheet 100 wide gives cells of 33, and its last column of pixels is not
    // used.
    int cw = s.getWidth() / 3;
    int ch = s.getHeight() / 3;
    int w = fullWidth;
    // From here w is the width of the frame, not of the image. With cells of 30 and insets of 20
    // on both sides, a window 100 wide gets a frame of 60, just its two corners; at 99 the insets
    // are ignored and the frame is 99 wide.
    if (fullWidth - frameLeft_ - frameRight_ >= 2 * cw) {
        w = fullWidth - frameLeft_ - frameRight_;
        bg.translate(frameLeft_, 0);
    }
    TileDrawing::drawCell(bg, s, 0, 0, cw, ch, 0, 0);
    TileDrawing::drawCell(bg, s, 2 * cw, 0, cw, ch, w - cw, 0);
    TileDrawing::drawCell(bg, s, 0, 2 * ch, cw, ch, 0, h - ch);
    TileDrawing::drawCell(bg, s, 2 * cw, 2 * ch, cw, ch, w - cw, h - ch);
    int iw = w - 2 * cw;
    int ih = h - 2 * ch;
    if (iw > 0) {
        TileDrawing::tileHorizontally(bg, s, cw, 0, cw, ch, cw, 0, iw);
        TileDrawing::tileHorizontally(bg, s, cw, 2 * ch, cw, ch, cw, h - ch, iw);
    }
    if (ih > 0) {
        TileDrawing::tileVertically(bg, s, 0, ch, cw, ch, 0, ch, ih);
        TileDrawing::tileVertically(bg, s, 2 * cw, ch, cw, ch, w - cw, ch, ih);
    }
    // Whole rows of the centre cell come first, then a cut one. With h = 200 and ch = 30 the
    // inside is 140 high: four rows from y = 30, then the top 20 pixels of the cell at y = 150.
    // The test of ch keeps the divisions from dividing by 0.
    if (iw > 0 && ih > 0 && ch > 0) {
        for (int row = 0; row < ih / ch; ++row) {
            TileDrawing::tileHorizontally(bg, s, cw, ch, cw, ch, cw, ch + row * ch, iw);
        }
        int rest = ih % ch;
        if (rest > 0) {
            TileDrawing::tileHorizontally(bg, s, cw, ch, cw, rest, cw, ch + (ih / ch) * ch, iw);
        }
    }
    bg.release();
}

void WindowAnimation::handleKeyEvent(KeyEvent& event) {
    if (event.getID() == KeyEvent::KEY_PRESSED && event.getKeyCode() == KeyEvent::VK_ESCAPE &&
        isEnabled() && closable_) {
        setVisible(false);
    }
}

void WindowAnimation::handleMouseEvent(MouseEvent& event) {
    if (!movable_) {
        return;
    }
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() == MouseEvent::BUTTON1) {
            if (Animation::gfx) {
                // shared_from_this() needs the window to be owned by a shared_ptr.
                Animation::gfx->moveTopMost(shared_from_this());
            }
            pressed_ = true;
            mpx_ = event.getX();
            mpy_ = event.getY();
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() == MouseEvent::BUTTON1) {
            pressed_ = false;
        }
        break;
    case MouseEvent::MOUSE_DRAGGED:
        if (pressed_) {
            // Moves the window by the distance between the pointer and the press point: a window
            // at 100, pressed at 10 and dragged to 25, goes to 115.
            setDragLocation(getX() + event.getX() - mpx_, getY() + event.getY() - mpy_);
        }
        break;
    default:
        break;
    }
}

} // namespace quarn
