#pragma once

#include "gfx/Mutator.h"
#include "gfx/mutators/ScaleKeyFrame.h"

namespace quarn {

class Animation;

// Scales the node on both axes; a negative factor is stored as 0.
class ScaleMutator : public Mutator {
public:
    ScaleMutator(Animation* node, MutatorListener* listener);
    // Ignored while running.
    void addKeyFrame(const ScaleKeyFrame& keyFrame) {
        appendKeyFrame(std::make_unique<ScaleKeyFrame>(keyFrame));
    }

protected:
    void mutate(std::int64_t time) override;
    const char* kindName() const override { return "ScaleMutator"; }
};

} // namespace quarn
