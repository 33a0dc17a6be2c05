/*
 * Scrolls a content that may be larger than the node and draws the bars for it. The viewable size
 * is worked out anew at each use from the node, content and cell sizes; clamping, bar visibility,
 * thumbs and hit tests all build on it, so drawing and mouse handling agree on where the bars lie.
 * Mouse and keys both scroll through setViewportX and setViewportY, which mark the look as changed
 * only when the offset moved. A press sets at most one of six flags, which drags act on and a
 * release clears.
 */
#include "gfx/animations/ViewportAnimation.h"

#include "gfx/animations/TileDrawing.h"
#include "gfx/animations/WidgetSounds.h"

#include <cmath>

namespace quarn {

ViewportAnimation::ViewportAnimation(std::string name, std::shared_ptr<Font> defaultFont,
                                     Color defaultColor)
    : WidgetAnimation(std::move(name), std::move(defaultFont), defaultColor) {
    // None makes each colour setter store its class default.
    setDisabledColor(std::nullopt);
    setEnabledColor(std::nullopt);
    setPressedColor(std::nullopt);
    setBorderColor(std::nullopt);
    setIncrement(4);
}

void ViewportAnimation::setScrollBar(int mode) {
    if (mode >= BOTH_BARS && mode <= NO_BARS) {
        changeLook(scrollBar_, mode);
    }
}

void ViewportAnimation::setScrollBarThickness(int thickness) {
    changeLook(thickness_, thickness);
}

void ViewportAnimation::setDisabledColor(std::optional<Color> color) {
    changeLook(disabledColor_, color.value_or(DISABLED_COLOR));
}

void ViewportAnimation::setEnabledColor(std::optional<Color> color) {
    changeLook(enabledColor_, color.value_or(ENABLED_COLOR));
}

void ViewportAnimation::setPressedColor(std::optional<Color> color) {
    changeLook(pressedColor_, color.value_or(PRESSED_COLOR));
}

void ViewportAnimation::setBorderColor(std::optional<Color> color) {
    changeLook(borderColor_, color.value_or(BORDER_COLOR));
}

// One cell is a sixth of the sheet's width and a third of its height, so a 96 by 48 sheet gives 16
// by 16.
ViewportAnimation::Cells ViewportAnimation::cells() const {
    std::shared_ptr<Image> sheet = getScrollBarImage();
    if (!sheet) {
        return {};
    }
    return {sheet->getWidth() / 6, sheet->getHeight() / 3};
}

bool ViewportAnimation::barsPossible() const {
    return scrollBar_ != NO_BARS && getScrollBarImage() != nullptr && thickness_ > 0;
}

// Each bar takes room from the other axis, so the test for the vertical strip already allows for a
// horizontal bar. In a 200 by 100 node with 16-pixel cells, a content of 300 by 90 would fit the
// height alone, but 90 is more than 100 - 16, so the width drops to 184.
int ViewportAnimation::getViewableWidth() const {
    int w = getWidth();
    int h = getHeight();
    int cw = getContentWidth();
    int chh = getContentHeight();
    if (!barsPossible() || (cw <= w && chh <= h)) {
        return w;
    }
    Cells c = cells();
    return chh > h - c.ch ? w - c.cw : w;
}

// The mirror of getViewableWidth: the same 300 by 90 content gives 84, because 300 is more than
// 200 - 16. A content that fits whole keeps the full node on both axes.
int ViewportAnimation::getViewableHeight() const {
    int w = getWidth();
    int h = getHeight();
    int cw = getContentWidth();
    int chh = getContentHeight();
    if (!barsPossible() || (cw <= w && chh <= h)) {
        return h;
    }
    Cells c = cells();
    return cw > w - c.cw ? h - c.ch : h;
}

void ViewportAnimation::setViewportX(int x) {
    const int before = viewportX_;
    int v = getViewableWidth();
    int content = getContentWidth();
    // With a viewable width of 184 and a content of 500 the largest offset is 316, so a request
    // for 400 ends there. A content that fits is pinned to 0.
    if (x < 0 || v >= content) {
        viewportX_ = 0;
    } else if (x + v > content) {
        viewportX_ = content - v;
    } else {
        viewportX_ = x;
    }
    if (viewportX_ != before) {
        lookChanged();
    }
}

void ViewportAnimation::setViewportY(int y) {
    const int before = viewportY_;
    int v = getViewableHeight();
    int content = getContentHeight();
    if (y < 0 || v >= content) {
        viewportY_ = 0;
    } else if (y + v > content) {
        viewportY_ = content - v;
    } else {
        viewportY_ = y;
    }
    if (viewportY_ != before) {
        lookChanged();
    }
}

void ViewportAnimation::setViewportLocation(int x, int y) {
    setViewportX(x);
    setViewportY(y);
}

// Lists by raw code the keys that handleKeyEvent scrolls on, so a key added to one has to be added
// to the other.
bool ViewportAnimation::isViewportKey(int code) {
    switch (code) {
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 98:
    case 100:
    case 102:
    case 104:
        return true;
    default:
        return false;
    }
}

bool ViewportAnimation::isHorizontalBarShown() const {
    // The content is compared with the viewable width, not the node's, so the vertical bar's strip
    // alone can make this bar necessary.
    return getScrollBarImage() && thickness_ > 0 &&
           (scrollBar_ == BOTH_BARS || scrollBar_ == HORIZONTAL) &&
           getContentWidth() > getViewableWidth();
}

bool ViewportAnimation::isVerticalBarShown() const {
    return getScrollBarImage() && thickness_ > 0 &&
           (scrollBar_ == BOTH_BARS || scrollBar_ == VERTICAL) &&
           getContentHeight() > getViewableHeight();
}

ViewportAnimation::Thumb ViewportAnimation::thumb(int offset, int content, int view, int cell) {
    Thumb t;
    // An empty content would divide by zero below.
    if (content <= 0) {
        return t;
    }
    int track = view - 2 * cell;
    // The offset's share of the content is carried over to the track between the arrows. With a
    // view of 200, cells of 16 and a content of 400, the track is 168; an offset of 100 puts the
    // thumb at 16 + 42 = 58, and its length is 84.
    t.position = cell + int(std::ceil(double(offset) / content * track));
    t.length = std::max(2, int(double(view) / content * track));
    // Scrolled to the end, the thumb ends flush with the far arrow: moved up when rounding left
    // it short, and also back when the two-pixel minimum would push it over the arrow.
    if (offset == content - view && t.position + t.length != view - cell) {
        // For a content of 10000, a view of 100 and cells of 10, the two-pixel thumb at offset
        // 9900 is first computed at 90 and set back to 88.
        t.position = view - cell - t.length;
    }
    return t;
}

ViewportAnimation::Thumb ViewportAnimation::getHorizontalThumb() const {
    return thumb(viewportX_, getContentWidth(), getViewableWidth(), cells().cw);
}

ViewportAnimation::Thumb ViewportAnimation::getVerticalThumb() const {
    return thumb(viewportY_, getContentHeight(), getViewableHeight(), cells().ch);
}

void ViewportAnimation::update(Graphics& g) {
    std::shared_ptr<Image> sheet = getScrollBarImage();
    if (!sheet) {
        return;
    }
    Cells c = cells();
    int vw = getViewableWidth();
    int vh = getViewableHeight();
    // The bars start at y = vh and x = vw, just outside the viewable area; the corner where both
    // strips meet is not painted here.
    if (isHorizontalBarShown()) {
        drawHorizontalBar(g, *sheet, c, vw, vh);
    }
    if (isVerticalBarShown()) {
        drawVerticalBar(g, *sheet, c, vw, vh);
    }
}

void ViewportAnimation::fillThumb(Graphics& g, int x, int y, int w, int h, bool held) {
    g.setColor(!isEnabled() ? disabledColor_ : (held ? pressedColor_ : enabledColor_));
    g.fillRect(x, y, w, h);
    g.setColor(borderColor_);
    g.drawRect(x, y, w - 1, h - 1);
}

void ViewportAnimation::drawHorizontalBar(Graphics& g, const Image& sheet, Cells c, int vw,
                                          int vh) {
    // For this bar the sheet's row picks the state (0 disabled, 1 idle, 2 pressed) and the column
    // the part (left arrow, track, right arrow).
    int leftRow = 1, rightRow = 1, trackRow = 1;
    if (!isEnabled()) {
        leftRow = rightRow = trackRow = 0;
    } else if (leftPressed_) {
        leftRow = 2;
    } else if (rightPressed_) {
        rightRow = 2;
    }
    TileDrawing::drawCell(g, sheet, 0, leftRow * c.ch, c.cw, c.ch, 0, vh);
    TileDrawing::drawCell(g, sheet, 2 * c.cw, rightRow * c.ch, c.cw, c.ch, vw - c.cw, vh);
    TileDrawing::tileHorizontally(g, sheet, c.cw, trackRow * c.ch, c.cw, c.ch, c.cw, vh,
                                  vw - 2 * c.cw);
    Thumb t = getHorizontalThumb();
    fillThumb(g, t.position, vh + (c.ch - thickness_) / 2, t.length, thickness_, hrzBarPressed_);
}

void ViewportAnimation::drawVerticalBar(Graphics& g, const Image& sheet, Cells c, int vw, int vh) {
    // Rows and columns swap roles against the horizontal bar: columns 3 to 5 are the disabled,
    // idle and pressed states, rows 0 to 2 the up arrow, track and down arrow.
    int upColumn = 4, downColumn = 4, trackColumn = 4;
    if (!isEnabled()) {
        upColumn = downColumn = trackColumn = 3;
    } else if (upPressed_) {
        upColumn = 5;
    } else if (downPressed_) {
        downColumn = 5;
    }
    TileDrawing::drawCell(g, sheet, upColumn * c.cw, 0, c.cw, c.ch, vw, 0);
    TileDrawing::drawCell(g, sheet, downColumn * c.cw, 2 * c.ch, c.cw, c.ch, vw, vh - c.ch);
    TileDrawing::tileVertically(g, sheet, trackColumn * c.cw, c.ch, c.cw, c.ch, vw, c.ch,
                                vh - 2 * c.ch);
    Thumb t = getVerticalThumb();
    fillThumb(g, vw + (c.cw - thickness_) / 2, t.position, thickness_, t.length, vrtBarPressed_);
}

void ViewportAnimation::handleMouseEvent(MouseEvent& event) {
    int x = event.getX();
    int y = event.getY();
    int vw = getViewableWidth();
    int vh = getViewableHeight();
    int contentW = getContentWidth();
    int contentH = getContentHeight();
    Cells c = cells();
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (!isEnabled() || event.getButton() != MouseEvent::BUTTON1) {
            return;
        }
        if (isHorizontalBarShown() && y >= vh) {
            if (x >= 0 && x < c.cw) {
                WidgetSounds::playClick();
                leftPressed_ = true;
                setViewportX(viewportX_ - increment_);
                return;
            }
            if (x >= vw - c.cw && x < vw) {
                WidgetSounds::playClick();
                rightPressed_ = true;
                setViewportX(viewportX_ + increment_);
                return;
            }
            if (x >= c.cw && x < vw - c.cw) {
                Thumb t = getHorizontalThumb();
                // Beside the thumb a click moves by a whole viewable width; on it nothing scrolls
                // yet, and the press point becomes the drag's anchor.
                if (x < t.position) {
                    setViewportX(viewportX_ - vw);
                } else if (x < t.position + t.length) {
                    hrzBarPressed_ = true;
                    mpx_ = x;
                } else {
                    setViewportX(viewportX_ + vw);
                }
                return;
            }
        }
        // With both bars shown, a press in the corner between them gets this far but matches none
        // of the ranges, as y is then at least vh.
        if (isVerticalBarShown() && x >= vw) {
            if (y >= 0 && y < c.ch) {
                WidgetSounds::playClick();
                upPressed_ = true;
                setViewportY(viewportY_ - increment_);
            } else if (y >= vh - c.ch && y < vh) {
                WidgetSounds::playClick();
                downPressed_ = true;
                setViewportY(viewportY_ + increment_);
            } else if (y >= c.ch && y < vh - c.ch) {
                Thumb t = getVerticalThumb();
                if (y < t.position) {
                    setViewportY(viewportY_ - vh);
                } else if (y < t.position + t.length) {
                    vrtBarPressed_ = true;
                    mpy_ = y;
                } else {
                    setViewportY(viewportY_ + vh);
                }
            }
        }
        return;
    case MouseEvent::MOUSE_RELEASED:
        // Not tied to isEnabled, so a press begun before the widget was disabled still ends here.
        if (event.getButton() == MouseEvent::BUTTON1) {
            upPressed_ = downPressed_ = leftPressed_ = rightPressed_ = false;
            hrzBarPressed_ = vrtBarPressed_ = false;
        }
        return;
    case MouseEvent::MOUSE_DRAGGED:
        if (!isEnabled()) {
            return;
        }
        // A held arrow steps once more for each drag event, wherever the pointer has gone.
        if (upPressed_) {
            setViewportY(viewportY_ - increment_);
        } else if (downPressed_) {
            setViewportY(viewportY_ + increment_);
        } else if (leftPressed_) {
            setViewportX(viewportX_ - increment_);
        } else if (rightPressed_) {
            setViewportX(viewportX_ + increment_);
        } else if (hrzBarPressed_) {
            int track = vw - 2 * c.cw;
            if (track != 0) {
                // Mouse pixels are scaled from track to content: 10 pixels on a track of 168 with
                // a content of 400 move the offset by 23. The 64-bit product keeps a large content
                // from overflowing the multiplication.
                setViewportX(viewportX_ + int(std::int64_t(x - mpx_) * contentW / track));
            }
            mpx_ = x;
        } else if (vrtBarPressed_) {
            int track = vh - 2 * c.ch;
            if (track != 0) {
                setViewportY(viewportY_ + int(std::int64_t(y - mpy_) * contentH / track));
            }
            mpy_ = y;
        }
        return;
    default:
        return;
    }
}

void ViewportAnimation::handleKeyEvent(KeyEvent& event) {
    if (event.getID() != KeyEvent::KEY_PRESSED || !isEnabled()) {
        return;
    }
    // A page is the viewable height rounded down to whole increments: 186 pixels with an increment
    // of 4 give 184. An increment of 0 cannot be divided by, so the page is then 0.
    int page = increment_ != 0 ? getViewableHeight() / increment_ * increment_ : 0;
    switch (event.getKeyCode()) {
    case KeyEvent::VK_HOME:
        setViewportY(0);
        break;
    case KeyEvent::VK_END:
        // Negative when the content fits, which setViewportY turns into 0.
        setViewportY(getContentHeight() - getViewableHeight());
        break;
    case KeyEvent::VK_PAGE_UP:
        setViewportY(viewportY_ - page);
        break;
    case KeyEvent::VK_PAGE_DOWN:
        setViewportY(viewportY_ + page);
        break;
    case KeyEvent::VK_UP:
    case KeyEvent::VK_NUMPAD0 + 8:
        setViewportY(viewportY_ - increment_);
        break;
    case KeyEvent::VK_DOWN:
    case KeyEvent::VK_NUMPAD0 + 2:
        setViewportY(viewportY_ + increment_);
        break;
    case KeyEvent::VK_LEFT:
    case KeyEvent::VK_NUMPAD0 + 4:
        setViewportX(viewportX_ - increment_);
        break;
    case KeyEvent::VK_RIGHT:
    case KeyEvent::VK_NUMPAD0 + 6:
        setViewportX(viewportX_ + increment_);
        break;
    default:
        break;
    }
}

} // namespace quarn
