#pragma once

#include "gfx/animations/StripControlAnimation.h"

#include <optional>
#include <string>

namespace quarn {

// A check box drawn from a strip of four rows (disabled unchecked, disabled checked, unchecked,
// checked), with an optional title right of the box. Every toggle, by key or click, reports
// "FOCUS_TRAVERSE_SELECT" to the one action listener.
class CheckBoxAnimation : public StripControlAnimation {
public:
    // Without its strip (it could not be loaded) the check box has no height and is never drawn.
    CheckBoxAnimation(const std::string& imagePath, int x, int y, int width,
                      ActionListener* listener, std::string name = "CheckBoxAnimation");

    const std::optional<std::string>& getTitle() const { return caption(); }
    bool isChecked() const { return checked_; }

    void setTitle(std::optional<std::string> title) { setCaption(std::move(title)); }
    // Sends nothing.
    void setChecked(bool checked) { changeLook(checked_, checked); }
    // Kept as given: the outline covers width + 1 by height + 1 pixels from (x, y).
    void setFocusBounds(int x, int y, int width, int height) {
        setFocusFrame({x, y, width, height});
    }

    // Notifies the listener (when enabled), then plays the check sound for a toggle and the tab
    // sound for the traversal commands.
    void processActionEvent(ActionEvent& event) override;
    void handleMouseEvent(MouseEvent& event) override;

protected:
    int stateRow() const override;
    void render(Graphics& g, int width, int height) override;

protected:
    // Enter or Space: a toggle.
    void activate() override { toggle(); }

private:
    void toggle();

    bool checked_ = false;
};

} // namespace quarn
