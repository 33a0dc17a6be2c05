/*
 * Turns a time into an angle for the node by blending linearly between the two angles of the key
 * frame that locate() returns.
 */
#include "gfx/mutators/AngleMutator.h"

#include "gfx/Animation.h"

namespace quarn {

AngleMutator::AngleMutator(Animation* node, MutatorListener* listener) : Mutator(node, listener) {}

void AngleMutator::mutate(std::int64_t time) {
    Animation* node = getAnimation();
    if (!node) {
        return;
    }
    double f = 0;
    bool atEnd = false;
    // The cast relies on addKeyFrame() accepting only AngleKeyFrame.
    const auto* frame = static_cast<const AngleKeyFrame*>(locate(time, f, atEnd));
    if (!frame) {
        return;
    }
    const AngleKeyFrame& k = *frame;
    // From 0 to 45 with f = 0.5 this gives 22.5, cut to 22.
    int angle = int(k.getStartAngle() + double(k.getStopAngle() - k.getStartAngle()) * f);
    node->setAngle(atEnd ? k.getStopAngle() : angle);
}

} // namespace quarn
