#pragma once

#include "gfx/Animation.h"

#include <string>

namespace quarn {

// A plain container: draws nothing and ignores input. Its size matters only for hit testing
// and pivots; its visible children are drawn whatever its size.
class LayerAnimation : public Animation {
public:
    LayerAnimation(int x, int y, int width, int height, std::string name = "LayerAnimation");

    void update(Graphics&) override {}
    // Drawn from its properties and setters alone, which mark the scene when they change it.
    bool changesByItself() const override { return false; }
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}
};

} // namespace quarn
