#pragma once

#include "screens/StandInScreen.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Player;

// Creating a new hero.
class HeroScreen : public StandInScreen {
public:
    HeroScreen(int w, int h) : StandInScreen(w, h, "Hero creation") {}

    // The typed hero name; none while the field is empty.
    std::optional<std::string> getHeroName() const { return heroName; }
    // The new hero built from the form; none while the form is not complete.
    std::shared_ptr<Player> getPlayer() const { return nullptr; }
    // Shown again after the death screen (the journey goes on with a new hero).
    void setVisibleAfterDeathScreen() { setVisible(true); }

private:
    std::optional<std::string> heroName;
};

} // namespace quarn
