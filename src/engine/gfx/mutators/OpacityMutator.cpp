/*
 * Fades a node by blending linearly between the two opacities of the key frame that locate()
 * returns for the time.
 */
#include "gfx/mutators/OpacityMutator.h"

#include "gfx/Animation.h"

namespace quarn {

OpacityMutator::OpacityMutator(Animation* node, MutatorListener* listener)
    : Mutator(node, listener) {}

void OpacityMutator::mutate(std::int64_t time) {
    Animation* node = getAnimation();
    if (!node) {
        return;
    }
    double f = 0;
    bool atEnd = false;
    const auto* frame = static_cast<const OpacityKeyFrame*>(locate(time, f, atEnd));
    if (!frame) {
        return;
    }
    const OpacityKeyFrame& k = *frame;
    // Nothing is truncated here: from 1 to 0, f = 0.25 gives 0.75. The end uses the stop value
    // itself, free of rounding error.
    node->setOpacity(atEnd ? k.getStopOpacity()
                           : k.getStartOpacity() + (k.getStopOpacity() - k.getStartOpacity()) * f);
}

} // namespace quarn
