#pragma once

#include "gfx/Animation.h"
#include "gfx/animations/ActionListener.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Image.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

// A push button drawn from a strip of three rows (disabled, normal, pressed), each cut into a
// left cap, a middle piece tiled to the width and a right cap when the button has a caption.
// It reports a press, and the traversal keys, to its one action listener; it never moves the
// focus itself.
class ButtonAnimation : public Animation {
public:
    // "SansSerif", bold, 14.
    static const std::shared_ptr<Font> DEFAULT_FONT;
    static constexpr Color DEFAULT_COLOR{223, 159, 0};
    static constexpr Color DISABLE_COLOR{191, 191, 191};
    static constexpr Color HARD_SHADOW{0, 0, 0};
    static constexpr Color SOFT_SHADOW{0, 0, 0, 127};

    // Without its strip (it could not be loaded) the button has no height and is never drawn.
    ButtonAnimation(const std::string& imagePath, int x, int y, int width, ActionListener* listener,
                    std::string name = "ButtonAnimation");

    const std::shared_ptr<Font>& getFont() const { return font_; }
    Color getColor() const { return color_; }
    const std::optional<std::string>& getText() const { return text_; }
    const std::optional<std::string>& getActionCommand() const { return actionCommand_; }
    ActionListener* getActionListener() const { return actionListener_; }
    Rectangle getClickBounds() const { return clickBounds_; }
    // As kept: the outline covers width + 1 by height + 1 pixels.
    Rectangle getFocusBounds() const { return focusBounds_; }
    Color getFocusColor() const { return focusColor_; }
    const std::shared_ptr<Image>& getImage() const { return image_; }
    bool isPressed() const { return leftPressed_; }
    bool hasFocus() const { return focusGained_; }

    // None selects the default.
    void setFont(std::shared_ptr<Font> font);
    void setColor(std::optional<Color> color);
    // None: an image-only button.
    void setText(std::optional<std::string> text);
    using Animation::setEnabled;
    void setEnabled(bool flag) override;
    // The shadow is the same colour with half the alpha.
    void setFocusColor(int red, int green, int blue, int alpha);
    // The width is at least the strip's; the height is always a third of the strip's.
    using Animation::setBounds;
    void setBounds(int x, int y, int width, int height) override;
    void setActionCommand(std::optional<std::string> command) {
        actionCommand_ = std::move(command);
    }
    void setActionListener(ActionListener* listener) { actionListener_ = listener; }
    void setClickBounds(int x, int y, int width, int height) {
        clickBounds_ = {x, y, width, height};
    }
    // The outline frames exactly the width by height area at (x, y).
    void setFocusBounds(int x, int y, int width, int height);

    void update(Graphics& g) override;
    // Drawn from its properties and setters alone, which mark the scene when they change it.
    bool changesByItself() const override { return false; }
    // Notifies the listener (when enabled), then plays the click sound for the button's own
    // command and the tab sound for any other.
    virtual void processActionEvent(ActionEvent& event);
    void handleKeyEvent(KeyEvent& event) override;
    void handleMouseEvent(MouseEvent& event) override;
    void handleFocusEvent(FocusEvent& event) override;

    // The caption with its hard shadow and four soft shadow passes, then in the colour.
    static void drawShadowedText(Graphics& g, const std::string& text, int x, int y, Color color);
    // The one-pixel focus outline and the line inside it.
    static void drawFocusFrame(Graphics& g, const Rectangle& frame, Color color, Color shadow);

private:
    void send(std::optional<std::string> command);
    int stateRow() const;
    void render();

    std::shared_ptr<Font> font_;
    Color color_ = DEFAULT_COLOR;
    std::optional<std::string> text_;
    Color focusColor_;
    Color focusShadow_;
    Rectangle clickBounds_;
    Rectangle focusBounds_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> buffer_;
    std::atomic<bool> redraw_{true};
    bool leftPressed_ = false;
    bool focusGained_ = false;
    std::optional<std::string> actionCommand_;
    ActionListener* actionListener_ = nullptr;
};

} // namespace quarn
