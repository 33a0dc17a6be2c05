#pragma once

#include "gfx/animations/ActionEvent.h"

namespace quarn {

// The one observer of a widget's commands. A widget does not own its listener.
class ActionListener {
public:
    virtual ~ActionListener() = default;
    virtual void actionPerformed(ActionEvent& event) = 0;
};

} // namespace quarn
