#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The death screen of a fallen hero.
class DeathScreen : public StandInScreen {
public:
    DeathScreen(int w, int h) : StandInScreen(w, h, "Death") {}

    // Shows the high scores in place of the hero's last moments.
    void showHighscores() { highscoresShown = true; }
    bool areHighscoresShown() const { return highscoresShown; }

private:
    bool highscoresShown = false;
};

} // namespace quarn
