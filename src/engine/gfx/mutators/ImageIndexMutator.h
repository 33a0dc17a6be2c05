#pragma once

#include "gfx/Mutator.h"
#include "gfx/mutators/ImageIndexKeyFrame.h"

namespace quarn {

class ImageAnimation;

// Sets the shown cell of an image strip node; integers truncated toward zero.
class ImageIndexMutator : public Mutator {
public:
    ImageIndexMutator(ImageAnimation* node, MutatorListener* listener);
    // Ignored while running.
    void addKeyFrame(const ImageIndexKeyFrame& keyFrame) {
        appendKeyFrame(std::make_unique<ImageIndexKeyFrame>(keyFrame));
    }

protected:
    void mutate(std::int64_t time) override;
    const char* kindName() const override { return "ImageIndexMutator"; }

private:
    ImageAnimation* node_;
};

} // namespace quarn
