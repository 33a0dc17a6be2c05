#pragma once

#include "gfx/Mutator.h"
#include "gfx/mutators/LocationKeyFrame.h"

namespace quarn {

class Animation;

// Moves the node through its overridable setLocation; integers truncated toward zero.
class LocationMutator : public Mutator {
public:
    LocationMutator(Animation* node, MutatorListener* listener);
    // Ignored while running.
    void addKeyFrame(const LocationKeyFrame& keyFrame) {
        appendKeyFrame(std::make_unique<LocationKeyFrame>(keyFrame));
    }

protected:
    void mutate(std::int64_t time) override;
    const char* kindName() const override { return "LocationMutator"; }
};

} // namespace quarn
