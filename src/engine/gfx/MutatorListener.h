/*
 * Lets an object follow a mutator's run through one callback.
 */
#pragma once

#include "gfx/MutatorEvent.h"

namespace quarn {

class MutatorListener {
public:
    virtual ~MutatorListener() = default;
    virtual void handleMutatorEvent(MutatorEvent& event) = 0;
};

} // namespace quarn
