/*
 * Runs a single flight: fly gives the location mutator one key frame and starts it, and the
 * mutator's end or stop comes back through handleMutatorEvent, which closes the flight.
 */
#include "animations/ActionAnimation.h"

#include "defines/ImageDefines.h"
#include "gfx/mutators/LocationMutator.h"

#include <cmath>
#include <numbers>

namespace quarn {

ActionAnimation::ActionAnimation(std::string name, AnimationListener* listener)
    : Animation(std::move(name)), locMutator(std::make_unique<LocationMutator>(this, this)) {
    setSize(ImageDefines::TILE_WIDTH, ImageDefines::TILE_HEIGHT);
    setPivot(0.5, 0.5);
    // The dungeon view listens; a flight made before the view has none.
    if (listener) {
        addAnimationListener(listener);
    }
}

ActionAnimation::~ActionAnimation() = default;

bool ActionAnimation::isRunning() const {
    return locMutator->isRunning();
}

void ActionAnimation::stop() {
    locMutator->stop();
}

void ActionAnimation::fire(int id) {
    AnimationEvent event(id, this);
    processAnimationEvent(event);
}

void ActionAnimation::fly(int x1, int y1, int x2, int y2, std::int64_t duration) {
    // Drops the leg of an earlier flight, so that a reused node flies only the new one.
    locMutator->clearKeyFrames();
    locMutator->addKeyFrame(LocationKeyFrame(duration, x1, y1, x2, y2));
    setLocation(x1, y1);
    locMutator->start();
    setVisible(true);
}

void ActionAnimation::handleMutatorEvent(MutatorEvent& event) {
    if (event.getSource() != locMutator.get() || (event.getID() != MutatorEvent::MUTATOR_ENDED &&
                                                  event.getID() != MutatorEvent::MUTATOR_STOPPED)) {
        return;
    }
    // Subclasses act in ending while the node is already hidden but the listener has not yet been
    // told.
    setVisible(false);
    ending();
    fire(AnimationEvent::ANIMATION_ENDED);
}

int ActionAnimation::angleTowards(int x1, int y1, int x2, int y2, int offset) {
    double degrees = std::atan2(double(y1 - y2), double(x1 - x2)) * 180.0 / std::numbers::pi;
    int angle = (int(degrees) + 270 + offset) % 360;
    // A negative offset can leave a negative remainder: straight down with offset -200 gives -90 +
    // 270 - 200 = -20, hence 340.
    return angle < 0 ? angle + 360 : angle;
}

} // namespace quarn
