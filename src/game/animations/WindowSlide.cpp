/*
 * Stops the mover, drops its old key frames and starts a single new one from the window's present
 * position, spending the full time even on a short remainder.
 */
#include "animations/WindowSlide.h"

#include "gfx/Animation.h"
#include "gfx/mutators/LocationKeyFrame.h"
#include "gfx/mutators/LocationMutator.h"

namespace quarn {

void WindowSlide::carryOn(LocationMutator& mover, const Animation& window, int restX, int restY,
                          int time) {
    if (window.getX() == restX && window.getY() == restY) {
        return;
    }
    mover.stop();
    mover.clearKeyFrames();
    mover.addKeyFrame(LocationKeyFrame(time, window.getX(), window.getY(), restX, restY));
    mover.start();
}

} // namespace quarn
