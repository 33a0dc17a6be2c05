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
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}
};

} // namespace quarn
