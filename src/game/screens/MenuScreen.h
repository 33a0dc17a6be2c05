#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The in-game menu.
class MenuScreen : public StandInScreen {
public:
    MenuScreen(int width, int height) : StandInScreen(width, height, "Menu") {}
};

} // namespace quarn
