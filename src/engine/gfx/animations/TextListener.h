/*
 * Receives the report that a text was set, through one callback.
 */
#pragma once

#include "gfx/animations/TextEvent.h"

namespace quarn {

class TextListener {
public:
    virtual ~TextListener() = default;
    virtual void textValueChanged(TextEvent& event) = 0;
};

} // namespace quarn
