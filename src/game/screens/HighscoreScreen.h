#pragma once

#include "screens/StandInScreen.h"

#include <cstdint>

namespace quarn {

// The high-score list.
class HighscoreScreen : public StandInScreen {
public:
    HighscoreScreen(int w, int h) : StandInScreen(w, h, "High scores") {}

    // Milliseconds of the last list received; 0 before the first.
    std::int64_t getUpdateTime() const { return updateTime; }
    void setUpdateTime(std::int64_t time) { updateTime = time; }

private:
    std::int64_t updateTime = 0;
};

} // namespace quarn
