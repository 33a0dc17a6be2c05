/*
 * Steps an image strip node through its cells by blending the indices of the key frame that
 * locate() returns for the time.
 */
#include "gfx/mutators/ImageIndexMutator.h"

#include "gfx/animations/ImageAnimation.h"

namespace quarn {

ImageIndexMutator::ImageIndexMutator(ImageAnimation* node, MutatorListener* listener)
    : Mutator(node, listener), node_(node) {}

void ImageIndexMutator::mutate(std::int64_t time) {
    ImageAnimation* node = node_;
    // node_ keeps the derived type that setImageIndex() needs, but it is used only while the base
    // class still has a node.
    if (!node || !getAnimation()) {
        return;
    }
    double f = 0;
    bool atEnd = false;
    const auto* frame = static_cast<const ImageIndexKeyFrame*>(locate(time, f, atEnd));
    if (!frame) {
        return;
    }
    const ImageIndexKeyFrame& k = *frame;
    // From 0 to 4, f = 0.99 gives 3.96 and so cell 3; the atEnd case below sets cell 4 exactly.
    int index = int(k.getStartIndex() + double(k.getStopIndex() - k.getStartIndex()) * f);
    node->setImageIndex(atEnd ? k.getStopIndex() : index);
}

} // namespace quarn
