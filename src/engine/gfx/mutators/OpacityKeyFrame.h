/*
 * Holds the opacity at the start and stop of one step of a fade; the values are stored unchecked,
 * and OpacityMutator blends between them.
 */
#pragma once

#include "gfx/KeyFrame.h"

namespace quarn {

class OpacityKeyFrame : public KeyFrame {
public:
    OpacityKeyFrame(std::int64_t time, double startOpacity, double stopOpacity)
        : KeyFrame(time), startOpacity_(startOpacity), stopOpacity_(stopOpacity) {}
    double getStartOpacity() const { return startOpacity_; }
    double getStopOpacity() const { return stopOpacity_; }

private:
    double startOpacity_;
    double stopOpacity_;
};

} // namespace quarn
