#pragma once

#include "platform/InputEvent.h"

namespace quarn {

class Animation;

// Observes the input a node receives, after the node's own handler has run.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void handleKeyEvent(KeyEvent& event, Animation* node) = 0;
    virtual void handleMouseEvent(MouseEvent& event, Animation* node) = 0;
    virtual void handleFocusEvent(FocusEvent& event, Animation* node) = 0;
};

} // namespace quarn
