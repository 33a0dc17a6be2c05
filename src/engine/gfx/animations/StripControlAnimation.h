#pragma once

#include "gfx/animations/ActionListener.h"
#include "gfx/animations/WidgetAnimation.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

// What the button and the check box share: a strip of equal state rows from the shared image
// cache, an optional caption in gold with a hard and four soft shadow passes (grey while
// disabled), a focus outline in two lines, the mouse button held over it, and one action
// listener. Without a caption the control is the strip's row alone; with one its look is kept
// in the widget's picture.
class StripControlAnimation : public WidgetAnimation {
public:
    // "SansSerif", bold, 14. Inline, so that it is made before any static that copies it.
    static inline const std::shared_ptr<Font> DEFAULT_FONT =
        std::make_shared<Font>(Font::SANS_SERIF, Font::BOLD, 14);
    static constexpr Color DEFAULT_COLOR{223, 159, 0};
    static constexpr Color DISABLE_COLOR{191, 191, 191};
    static constexpr Color HARD_SHADOW{0, 0, 0};
    static constexpr Color SOFT_SHADOW{0, 0, 0, 127};

    const std::optional<std::string>& getActionCommand() const { return actionCommand_; }
    ActionListener* getActionListener() const { return actionListener_; }
    // As kept: the outline covers width + 1 by height + 1 pixels.
    Rectangle getFocusBounds() const { return focusBounds_; }
    Color getFocusColor() const { return focusColor_; }
    const std::shared_ptr<Image>& getImage() const { return image_; }

    // The shadow is the same colour with half the alpha.
    void setFocusColor(int red, int green, int blue, int alpha);
    // The width is at least the strip's; the height is always one row of the strip.
    using Animation::setBounds;
    void setBounds(int x, int y, int width, int height) override;
    // Stored only: it draws nothing.
    void setActionCommand(std::optional<std::string> command) {
        actionCommand_ = std::move(command);
    }
    void setActionListener(ActionListener* listener) { actionListener_ = listener; }

    void update(Graphics& g) override;
    // Enter and Space activate the control; Escape, Tab and Shift+Tab send the traversal
    // commands.
    void handleKeyEvent(KeyEvent& event) override;
    void handleFocusEvent(FocusEvent& event) override;

    // The caption with its hard shadow and four soft shadow passes, then in the colour.
    static void drawShadowedText(Graphics& g, const std::string& text, int x, int y, Color color);
    // The one-pixel focus outline and the line inside it.
    static void drawFocusFrame(Graphics& g, const Rectangle& frame, Color color, Color shadow);

protected:
    // Loads the strip, sizes the control to its width and one of its rows, takes the focus
    // colour, the default font and colour, and makes the control focusable.
    StripControlAnimation(const std::string& imagePath, int rows, int x, int y, int width,
                          ActionListener* listener, std::string name, Color focus);

    const std::optional<std::string>& caption() const { return caption_; }
    void setCaption(std::optional<std::string> caption);
    void setFocusFrame(Rectangle frame);
    bool isLeftPressed() const { return leftPressed_; }
    void setLeftPressed(bool pressed) { leftPressed_ = pressed; }
    int rowHeight() const { return image_ ? image_->getHeight() / rows_ : 0; }
    // The row of the strip the control shows now.
    virtual int stateRow() const = 0;
    // Draws the whole look, caption included, into the picture.
    virtual void render(Graphics& g, int width, int height) = 0;
    // The caption's colour in the control's state.
    Color captionColor() const { return isEnabled() ? getColor() : DISABLE_COLOR; }
    void drawFocusFrame(Graphics& g) const;
    void send(std::optional<std::string> command);
    virtual void processActionEvent(ActionEvent& event) = 0;
    virtual void activate() = 0;

private:
    int rows_;
    std::shared_ptr<Image> image_;
    std::optional<std::string> caption_;
    Color focusColor_;
    Color focusShadow_;
    Rectangle focusBounds_;
    bool leftPressed_ = false;
    std::optional<std::string> actionCommand_;
    ActionListener* actionListener_ = nullptr;
};

} // namespace quarn
