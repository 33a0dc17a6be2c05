#pragma once

#include "platform/Clock.h"
#include "screens/StandInScreen.h"

#include <cstdint>
#include <memory>

namespace quarn {

class XMLTree;

// The high-score list.
class HighscoreScreen : public StandInScreen {
public:
    HighscoreScreen(int w, int h) : StandInScreen(w, h, "High scores") {}

    // Milliseconds of the last list received; 0 before the first.
    std::int64_t getUpdateTime() const { return updateTime; }
    void setUpdateTime(std::int64_t time) { updateTime = time; }

    // The server's list arrived (none, or without entries, counts as well).
    void showHighscores(const std::shared_ptr<XMLTree>& tree) {
        updateTime = Clock::millis();
        highscores = tree;
    }
    // The account's own list; the time of the server's list stays.
    void showOfflineHighscores() {}

private:
    std::int64_t updateTime = 0;
    std::shared_ptr<XMLTree> highscores;
};

} // namespace quarn
