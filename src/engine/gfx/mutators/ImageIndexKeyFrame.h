/*
 * Holds the first and last cell index of one step of an image strip animation, stored as given
 * without a range check.
 */
#pragma once

#include "gfx/KeyFrame.h"

namespace quarn {

class ImageIndexKeyFrame : public KeyFrame {
public:
    ImageIndexKeyFrame(std::int64_t time, int startIndex, int stopIndex)
        : KeyFrame(time), startIndex_(startIndex), stopIndex_(stopIndex) {}
    int getStartIndex() const { return startIndex_; }
    int getStopIndex() const { return stopIndex_; }

private:
    int startIndex_;
    int stopIndex_;
};

} // namespace quarn
