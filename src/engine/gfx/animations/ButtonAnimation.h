#pragma once

#include "gfx/animations/StripControlAnimation.h"

#include <optional>
#include <string>

namespace quarn {

// A push button drawn from a strip of three rows (disabled, normal, pressed), each cut into a
// left cap, a middle piece tiled to the width and a right cap when the button has a caption.
// It reports a press, and the traversal keys, to its one action listener; it never moves the
// focus itself.
class ButtonAnimation : public StripControlAnimation {
public:
    // Without its strip (it could not be loaded) the button has no height and is never drawn.
    ButtonAnimation(const std::string& imagePath, int x, int y, int width, ActionListener* listener,
                    std::string name = "ButtonAnimation");

    const std::optional<std::string>& getText() const { return caption(); }
    Rectangle getClickBounds() const { return clickBounds_; }
    bool isPressed() const { return isLeftPressed(); }

    // None: an image-only button.
    void setText(std::optional<std::string> text) { setCaption(std::move(text)); }
    // Where a click counts; stored only.
    void setClickBounds(int x, int y, int width, int height) {
        clickBounds_ = {x, y, width, height};
    }
    // The outline frames exactly the width by height area at (x, y).
    void setFocusBounds(int x, int y, int width, int height) {
        setFocusFrame({x, y, width - 1, height - 1});
    }

    // Notifies the listener (when enabled), then plays the click sound for the button's own
    // command and the tab sound for any other.
    void processActionEvent(ActionEvent& event) override;
    void handleMouseEvent(MouseEvent& event) override;

protected:
    // Enter or Space: the command, with the look of a press.
    void activate() override;
    int stateRow() const override;
    void render(Graphics& g, int width, int height) override;

private:
    // A press or release changes the row shown.
    void press(bool pressed);

    Rectangle clickBounds_;
};

} // namespace quarn
