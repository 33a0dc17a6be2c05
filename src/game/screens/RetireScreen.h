#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// Retiring the hero from adventuring.
class RetireScreen : public StandInScreen {
public:
    RetireScreen(int w, int h) : StandInScreen(w, h, "Retire") {}
};

} // namespace quarn
