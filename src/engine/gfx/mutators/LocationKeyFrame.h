/*
 * Holds the start and stop position of one step of a movement, which LocationMutator blends axis
 * by axis.
 */
#pragma once

#include "gfx/KeyFrame.h"

namespace quarn {

// Positions in the parent's frame, in pixels.
class LocationKeyFrame : public KeyFrame {
public:
    // The start point comes first, then the stop point, each as x and y: (time, 0, 0, 100, 50)
    // moves right by 100 and down by 50.
    LocationKeyFrame(std::int64_t time, int startX, int startY, int stopX, int stopY)
        : KeyFrame(time), startX_(startX), startY_(startY), stopX_(stopX), stopY_(stopY) {}
    int getStartX() const { return startX_; }
    int getStartY() const { return startY_; }
    int getStopX() const { return stopX_; }
    int getStopY() const { return stopY_; }

private:
    int startX_;
    int startY_;
    int stopX_;
    int stopY_;
};

} // namespace quarn
