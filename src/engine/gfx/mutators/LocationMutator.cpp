/*
 * Moves a node along the straight line between the two points of the key frame that locate()
 * returns for the time.
 */
#include "gfx/mutators/LocationMutator.h"

#include "gfx/Animation.h"

namespace quarn {

LocationMutator::LocationMutator(Animation* node, MutatorListener* listener)
    : Mutator(node, listener) {}

void LocationMutator::mutate(std::int64_t time) {
    Animation* node = getAnimation();
    if (!node) {
        return;
    }
    double f = 0;
    bool atEnd = false;
    const auto* frame = static_cast<const LocationKeyFrame*>(locate(time, f, atEnd));
    if (!frame) {
        return;
    }
    const LocationKeyFrame& k = *frame;
    // The end takes the stop point itself, so neither rounding nor truncation can leave the node a
    // pixel short.
    if (atEnd) {
        node->setLocation(k.getStopX(), k.getStopY());
        return;
    }
    // Both axes share f, which keeps the path straight: from (0, 0) to (100, 50), f = 0.25 gives
    // (25, 12), with 12.5 cut to 12.
    node->setLocation(int(k.getStartX() + double(k.getStopX() - k.getStartX()) * f),
                      int(k.getStartY() + double(k.getStopY() - k.getStartY()) * f));
}

} // namespace quarn
