/*
 * Lets unowned observers receive a node's lifecycle events through
 * Animation::processAnimationEvent.
 */
#pragma once

#include "gfx/AnimationEvent.h"

namespace quarn {

class AnimationListener {
public:
    virtual ~AnimationListener() = default;
    virtual void handleAnimationEvent(AnimationEvent& event) = 0;
};

} // namespace quarn
