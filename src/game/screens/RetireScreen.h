#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// Retiring the hero from adventuring.
class RetireScreen : public StandInScreen {
public:
    RetireScreen(int width, int height) : StandInScreen(width, height, "Retire") {}
};

} // namespace quarn
