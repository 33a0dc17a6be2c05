#pragma once

#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/WidgetAnimation.h"
#include "platform/Color.h"
#include "platform/Font.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

// A pop-up text box: an inner text area without bars over a translucent dark fill with a grey
// outline, the box sized to the text. Its users set the text, read the size it needs and place
// and show it themselves.
class ToolTipAnimation : public WidgetAnimation {
public:
    static constexpr int DEFAULT_MARGIN = 8;
    static constexpr int MINIMUM_WIDTH = 128;
    static constexpr int MINIMUM_HEIGHT = 64;
    // "SansSerif", plain, 12.
    static const std::shared_ptr<Font> DEFAULT_FONT;
    static constexpr Color DEFAULT_COLOR{255, 255, 255};
    static constexpr Color FILL_COLOR{0, 0, 0, 191};
    static constexpr Color BORDER_COLOR{127, 127, 127};

    ToolTipAnimation() : ToolTipAnimation(320, 320) {}
    ToolTipAnimation(int width, int height, std::string name = "ToolTipAnimation");

    void update(Graphics& g) override;
    std::optional<std::string> getText() const { return textArea_->getText(); }
    int getMargin() const { return margin_; }
    // The box the text needs, margins included.
    int getContentWidth() const;
    int getContentHeight() const;
    const std::shared_ptr<TextAreaAnimation>& getTextArea() const { return textArea_; }

    // The font and colour (setFont, setColor) reach the text area only when the tip is built.
    void setFillColor(std::optional<Color> color);
    void setBorderColor(std::optional<Color> color);
    void setText(std::optional<std::string> text);
    // 0..32; anything else is ignored.
    void setMargin(int margin);

    // Widths below 128 and heights below 64 are raised to them.
    void setX(int x) override;
    void setY(int y) override;
    void setWidth(int width) override;
    void setHeight(int height) override;
    void setSize(int width, int height) override;
    void setLocation(int x, int y) override;
    // Taken only when width >= 128 and height >= 64; otherwise nothing changes.
    using Animation::setBounds;
    void setBounds(int x, int y, int width, int height) override;

    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

private:
    // Draws the look into the cleared picture of the widget's size.
    void render(Graphics& g, int width, int height);

    int margin_ = DEFAULT_MARGIN;
    Color fillColor_ = FILL_COLOR;
    Color borderColor_ = BORDER_COLOR;
    std::shared_ptr<TextAreaAnimation> textArea_;
};

} // namespace quarn
