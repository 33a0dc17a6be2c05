#pragma once

#include "gfx/Mutator.h"
#include "gfx/mutators/OpacityKeyFrame.h"

namespace quarn {

class Animation;

// Sets the node's opacity; values the node refuses (outside 0..1) leave it as it was.
class OpacityMutator : public Mutator {
public:
    OpacityMutator(Animation* node, MutatorListener* listener);
    // Ignored while running.
    void addKeyFrame(const OpacityKeyFrame& keyFrame) {
        appendKeyFrame(std::make_unique<OpacityKeyFrame>(keyFrame));
    }

protected:
    void mutate(std::int64_t time) override;
    const char* kindName() const override { return "OpacityMutator"; }
};

} // namespace quarn
