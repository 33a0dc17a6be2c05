#pragma once

#include "gfx/Animation.h"
#include "platform/Graphics.h"
#include "platform/InputEvent.h"

namespace quarn::test {

// A plain floor of one colour under the windows of a scene, as the game screen's background
// lies under them; it takes no input.
class Backdrop : public Animation {
public:
    Backdrop(int w, int h, Color colour) : Animation("Backdrop"), colour_(colour) {
        setBounds(0, 0, w, h);
        setVisible(true);
        setEnabled(true);
    }
    void update(Graphics& g) override {
        g.setColor(colour_);
        g.fillRect(0, 0, getWidth(), getHeight());
    }
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

private:
    Color colour_;
};

} // namespace quarn::test
