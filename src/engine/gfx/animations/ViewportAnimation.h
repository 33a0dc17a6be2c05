#pragma once

#include "gfx/animations/WidgetAnimation.h"
#include "platform/Color.h"
#include "platform/Image.h"

#include <memory>
#include <string>

namespace quarn {

// A view onto content that may be larger than the node: a horizontal and a vertical offset into
// the content, up to two scroll bars drawn from one sheet of 6 by 3 cells (the left half for the
// horizontal bar, the right half for the vertical one), scrolling by arrows, track clicks, thumb
// drags and keys. A subclass reports the content's size and the sheet and draws the content
// shifted by the offsets before it calls update.
class ViewportAnimation : public WidgetAnimation {
public:
    static constexpr int BOTH_BARS = 0;
    static constexpr int HORIZONTAL = 1;
    static constexpr int VERTICAL = 2;
    static constexpr int NO_BARS = 3;
    static constexpr Color DISABLED_COLOR{0, 0, 0};
    static constexpr Color ENABLED_COLOR{31, 31, 31};
    static constexpr Color PRESSED_COLOR{63, 63, 63};
    static constexpr Color BORDER_COLOR{255, 255, 255, 127};

    ViewportAnimation() : ViewportAnimation("ViewportAnimation") {}
    explicit ViewportAnimation(std::string name)
        : ViewportAnimation(std::move(name), nullptr, {}) {}

    virtual int getScrollBar() const { return scrollBar_; }
    virtual int getIncrement() const { return increment_; }
    virtual int getViewportX() const { return viewportX_; }
    virtual int getViewportY() const { return viewportY_; }
    // The content area left after the bar strips are set aside.
    virtual int getViewableWidth() const;
    virtual int getViewableHeight() const;
    virtual int getScrollBarThickness() const { return thickness_; }
    // 0 to 3; anything else is ignored.
    virtual void setScrollBar(int mode);
    virtual void setIncrement(int increment) { increment_ = increment; }
    // Clamped into the content for the viewable size of the moment.
    virtual void setViewportX(int x);
    virtual void setViewportY(int y);
    virtual void setViewportLocation(int x, int y);
    // 0 or less switches both bars off.
    virtual void setScrollBarThickness(int thickness);
    // None stores the class default.
    virtual void setDisabledColor(std::optional<Color> color);
    virtual void setEnabledColor(std::optional<Color> color);
    virtual void setPressedColor(std::optional<Color> color);
    virtual void setBorderColor(std::optional<Color> color);

    // Draws the bars.
    void update(Graphics& g) override;
    // Keyboard scrolling, only while enabled.
    void handleKeyEvent(KeyEvent& event) override;
    // Arrows, track and thumb.
    void handleMouseEvent(MouseEvent& event) override;
    void handleFocusEvent(FocusEvent&) override {}

    virtual int getContentWidth() const = 0;
    virtual int getContentHeight() const = 0;
    // None for no bars at all.
    virtual std::shared_ptr<Image> getScrollBarImage() const = 0;

    // The keys the viewport scrolls on: Page Up/Down, End, Home, the arrows and keypad 2/4/6/8.
    static bool isViewportKey(int code);

    // Where a bar's thumb lies along its bar, and how long it is.
    struct Thumb {
        int position = 0;
        int length = 0;
    };
    Thumb getHorizontalThumb() const;
    Thumb getVerticalThumb() const;
    bool isHorizontalBarShown() const;
    bool isVerticalBarShown() const;

protected:
    // For a content that draws text: its font and colour defaults.
    ViewportAnimation(std::string name, std::shared_ptr<Font> defaultFont, Color defaultColor);

private:
    struct Cells {
        int cw = 0, ch = 0;
    };
    Cells cells() const;
    bool barsPossible() const;
    static Thumb thumb(int offset, int content, int view, int cell);
    void drawHorizontalBar(Graphics& g, const Image& sheet, Cells c, int vw, int vh);
    void drawVerticalBar(Graphics& g, const Image& sheet, Cells c, int vw, int vh);
    void fillThumb(Graphics& g, int x, int y, int w, int h, bool held);

    int scrollBar_ = BOTH_BARS;
    int thickness_ = 0;
    int increment_ = 4;
    int viewportX_ = 0;
    int viewportY_ = 0;
    int mpx_ = 0;
    int mpy_ = 0;
    bool upPressed_ = false;
    bool downPressed_ = false;
    bool leftPressed_ = false;
    bool rightPressed_ = false;
    bool hrzBarPressed_ = false;
    bool vrtBarPressed_ = false;
    Color disabledColor_ = DISABLED_COLOR;
    Color enabledColor_ = ENABLED_COLOR;
    Color pressedColor_ = PRESSED_COLOR;
    Color borderColor_ = BORDER_COLOR;
};

} // namespace quarn
