/*
 * Scales a node by blending the x and y factors of the key frame that locate() returns for the
 * time, each axis between its own start and stop value.
 */
#include "gfx/mutators/ScaleMutator.h"

#include "gfx/Animation.h"

namespace quarn {

ScaleMutator::ScaleMutator(Animation* node, MutatorListener* listener) : Mutator(node, listener) {}

void ScaleMutator::mutate(std::int64_t time) {
    Animation* node = getAnimation();
    if (!node) {
        return;
    }
    double f = 0;
    bool atEnd = false;
    const auto* frame = static_cast<const ScaleKeyFrame*>(locate(time, f, atEnd));
    if (!frame) {
        return;
    }
    const ScaleKeyFrame& k = *frame;
    // The exact stop factors are set at the end, so rounding in the blend does not remain in the
    // node's final size.
    if (atEnd) {
        node->setScale(k.getStopScaleX(), k.getStopScaleY());
        return;
    }
    node->setScale(k.getStartScaleX() + (k.getStopScaleX() - k.getStartScaleX()) * f,
                   k.getStartScaleY() + (k.getStopScaleY() - k.getStartScaleY()) * f);
}

} // namespace quarn
