/*
 * Holds the angles at which one step of an angle animation starts and stops; AngleMutator blends
 * between them, and the base class takes the time.
 */
#pragma once

#include "gfx/KeyFrame.h"

namespace quarn {

class AngleKeyFrame : public KeyFrame {
public:
    AngleKeyFrame(std::int64_t time, int startAngle, int stopAngle)
        : KeyFrame(time), startAngle_(startAngle), stopAngle_(stopAngle) {}
    int getStartAngle() const { return startAngle_; }
    int getStopAngle() const { return stopAngle_; }

private:
    int startAngle_;
    int stopAngle_;
};

} // namespace quarn
