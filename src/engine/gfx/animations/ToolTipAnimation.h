#pragma once

#include "gfx/Animation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "platform/Color.h"
#include "platform/Font.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

// A pop-up text box: an inner text area without bars over a translucent dark fill with a grey
// outline, the box sized to the text. Its users set the text, read the size it needs and place
// and show it themselves.
class ToolTipAnimation : public Animation {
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
    // Drawn from its properties and setters alone, which mark the scene when they change it.
    bool changesByItself() const override { return false; }
    const std::shared_ptr<Font>& getFont() const { return font_; }
    Color getColor() const { return color_; }
    std::optional<std::string> getText() const { return textArea_->getText(); }
    int getMargin() const { return margin_; }
    // The box the text needs, margins included.
    int getContentWidth() const;
    int getContentHeight() const;
    const std::shared_ptr<TextAreaAnimation>& getTextArea() const { return textArea_; }

    // These reach the text area only when the tip is built.
    void setFont(std::shared_ptr<Font> font);
    void setColor(std::optional<Color> color);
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
    std::shared_ptr<Image> buffer_;
    std::atomic<bool> redraw_{true};
    std::shared_ptr<Font> font_;
    Color color_ = DEFAULT_COLOR;
    int margin_ = DEFAULT_MARGIN;
    Color fillColor_ = FILL_COLOR;
    Color borderColor_ = BORDER_COLOR;
    std::shared_ptr<TextAreaAnimation> textArea_;
};

} // namespace quarn
