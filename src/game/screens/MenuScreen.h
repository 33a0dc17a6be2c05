#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The in-game menu.
class MenuScreen : public StandInScreen {
public:
    MenuScreen(int w, int h) : StandInScreen(w, h, "Menu") {}
};

} // namespace quarn
