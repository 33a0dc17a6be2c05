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

// A check box drawn from a strip of four rows (disabled unchecked, disabled checked, unchecked,
// checked), with an optional title right of the box. Every toggle, by key or click, reports
// "FOCUS_TRAVERSE_SELECT" to the one action listener.
class CheckBoxAnimation : public Animation {
public:
    // "SansSerif", bold, 14.
    static const std::shared_ptr<Font> DEFAULT_FONT;
    static constexpr Color DEFAULT_COLOR{223, 159, 0};
    static constexpr Color DISABLE_COLOR{191, 191, 191};
    static constexpr Color HARD_SHADOW{0, 0, 0};
    static constexpr Color SOFT_SHADOW{0, 0, 0, 127};

    // Without its strip (it could not be loaded) the check box has no height and is never drawn.
    CheckBoxAnimation(const std::string& imagePath, int x, int y, int width,
                      ActionListener* listener, std::string name = "CheckBoxAnimation");

    const std::shared_ptr<Font>& getFont() const { return font_; }
    Color getColor() const { return color_; }
    const std::optional<std::string>& getTitle() const { return title_; }
    bool isChecked() const { return checked_; }
    const std::optional<std::string>& getActionCommand() const { return actionCommand_; }
    ActionListener* getActionListener() const { return actionListener_; }
    // As kept: the outline covers width + 1 by height + 1 pixels.
    Animation::Rectangle getFocusBounds() const { return focusBounds_; }
    Color getFocusColor() const { return focusColor_; }
    const std::shared_ptr<Image>& getImage() const { return image_; }
    bool hasFocus() const { return focusGained_; }

    void setFont(std::shared_ptr<Font> font);
    void setColor(std::optional<Color> color);
    void setTitle(std::optional<std::string> title);
    using Animation::setEnabled;
    void setEnabled(bool flag) override;
    void setFocusColor(int red, int green, int blue, int alpha);
    // The width is at least the strip's; the height is always a quarter of the strip's.
    using Animation::setBounds;
    void setBounds(int x, int y, int width, int height) override;
    // Sends nothing.
    void setChecked(bool checked);
    // Stored only: every toggle sends "FOCUS_TRAVERSE_SELECT".
    void setActionCommand(std::optional<std::string> command) {
        actionCommand_ = std::move(command);
    }
    void setActionListener(ActionListener* listener) { actionListener_ = listener; }
    // Kept as given: the outline covers width + 1 by height + 1 pixels from (x, y).
    void setFocusBounds(int x, int y, int width, int height);

    void update(Graphics& g) override;
    // Drawn from its properties and setters alone, which mark the scene when they change it.
    bool changesByItself() const override { return false; }
    // Notifies the listener (when enabled), then plays the check sound for a toggle and the tab
    // sound for the traversal commands.
    virtual void processActionEvent(ActionEvent& event);
    void handleKeyEvent(KeyEvent& event) override;
    void handleMouseEvent(MouseEvent& event) override;
    void handleFocusEvent(FocusEvent& event) override;

private:
    void send(std::string command);
    void toggle();
    int stateRow() const;
    void render();

    std::shared_ptr<Font> font_;
    Color color_ = DEFAULT_COLOR;
    std::optional<std::string> title_;
    Color focusColor_;
    Color focusShadow_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> buffer_;
    std::atomic<bool> redraw_{true};
    bool leftPressed_ = false;
    bool focusGained_ = false;
    bool checked_ = false;
    std::optional<std::string> actionCommand_;
    ActionListener* actionListener_ = nullptr;
    Animation::Rectangle focusBounds_;
};

} // namespace quarn
