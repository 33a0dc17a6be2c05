#pragma once

#include "gfx/animations/ActionListener.h"
#include "gfx/animations/WidgetAnimation.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Image.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

// What the selection and the value field share: a sheet of 3 by 3 cells (left arrow, caption
// background, right arrow; arrow rows disabled, normal, pressed), a focus ring, a centred
// caption, the step keys and arrow clicks, and the action events with their sounds. The kinds
// say whether a step is possible, what it does and what the caption shows.
class ArrowFieldAnimation : public WidgetAnimation {
public:
    const std::optional<std::string>& getActionCommand() const { return actionCommand_; }
    ActionListener* getActionListener() const { return actionListener_; }
    Rectangle getLeftBounds() const { return leftBounds_; }
    Rectangle getRightBounds() const { return rightBounds_; }
    // As stored: width and height one less than given.
    Rectangle getFocusBounds() const { return focusBounds_; }
    Rectangle getTextBounds() const { return textBounds_; }
    bool isLeftPressed() const { return leftPressed_; }
    bool isRightPressed() const { return rightPressed_; }

    void setFocusColor(int red, int green, int blue, int alpha);
    // The width is at least the sheet's; the height is always a third of the sheet's.
    using Animation::setBounds;
    void setBounds(int x, int y, int width, int height) override;
    void setActionCommand(std::optional<std::string> command) {
        actionCommand_ = std::move(command);
    }
    void setActionListener(ActionListener* listener) { actionListener_ = listener; }
    void setLeftBounds(int x, int y, int width, int height);
    void setRightBounds(int x, int y, int width, int height);
    // The ring outlines exactly the width by height rectangle at (x, y).
    void setFocusBounds(int x, int y, int width, int height);

    void update(Graphics& g) override;
    // Notifies the listener (when enabled), then plays the click sound for the field's own
    // command and the tab sound for the focus commands.
    virtual void processActionEvent(ActionEvent& event);
    void handleKeyEvent(KeyEvent& event) override;
    void handleMouseEvent(MouseEvent& event) override;
    void handleFocusEvent(FocusEvent& event) override;

protected:
    ArrowFieldAnimation(const std::string& path, int x, int y, int width, ActionListener* listener,
                        std::string name, std::shared_ptr<Font> defaultFont, Color defaultColor);

    virtual bool canStepLeft() const = 0;
    virtual bool canStepRight() const = 0;
    virtual void stepLeft() = 0;
    virtual void stepRight() = 0;
    // Row of an arrow that is not held, while enabled.
    virtual int idleRow(bool left) const = 0;
    virtual bool showsFocusRing() const = 0;
    virtual std::optional<std::string> caption() const = 0;
    virtual Color captionColor() const = 0;

private:
    // Draws the look into the cleared picture of the widget's size.
    void render(Graphics& g, int width, int height);
    void send(std::optional<std::string> command);

    Color focusColor_;
    Color focusShadow_;
    bool leftPressed_ = false;
    bool rightPressed_ = false;
    Rectangle leftBounds_;
    Rectangle rightBounds_;
    Rectangle focusBounds_;
    Rectangle textBounds_;
    std::optional<std::string> actionCommand_;
    ActionListener* actionListener_ = nullptr;
    std::shared_ptr<Image> image_;
};

} // namespace quarn
