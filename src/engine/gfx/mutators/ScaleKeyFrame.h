/*
 * Holds the scale factors at the start and stop of one step of a scaling, separately for x and y,
 * so that ScaleMutator can stretch a node as well as resize it evenly.
 */
#pragma once

#include "gfx/KeyFrame.h"

namespace quarn {

class ScaleKeyFrame : public KeyFrame {
public:
    // Both axes alike.
    ScaleKeyFrame(std::int64_t time, double startScale, double stopScale)
        : ScaleKeyFrame(time, startScale, startScale, stopScale, stopScale) {}
    // Both start factors come before both stop factors: (time, 1, 1, 2, 0.5) doubles the width and
    // halves the height.
    ScaleKeyFrame(std::int64_t time, double startScaleX, double startScaleY, double stopScaleX,
                  double stopScaleY)
        : KeyFrame(time), startScaleX_(startScaleX), startScaleY_(startScaleY),
          stopScaleX_(stopScaleX), stopScaleY_(stopScaleY) {}
    double getStartScaleX() const { return startScaleX_; }
    double getStartScaleY() const { return startScaleY_; }
    double getStopScaleX() const { return stopScaleX_; }
    double getStopScaleY() const { return stopScaleY_; }

private:
    double startScaleX_;
    double startScaleY_;
    double stopScaleX_;
    double stopScaleY_;
};

} // namespace quarn
