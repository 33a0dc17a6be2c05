#pragma once

#include "gfx/Mutator.h"
#include "gfx/mutators/AngleKeyFrame.h"

namespace quarn {

class Animation;

// Sets the node's angle (brought into 0..359); integers truncated toward zero.
class AngleMutator : public Mutator {
public:
    AngleMutator(Animation* node, MutatorListener* listener);
    // Ignored while running.
    void addKeyFrame(const AngleKeyFrame& keyFrame) {
        appendKeyFrame(std::make_unique<AngleKeyFrame>(keyFrame));
    }

protected:
    void mutate(std::int64_t time) override;
    const char* kindName() const override { return "AngleMutator"; }
};

} // namespace quarn
