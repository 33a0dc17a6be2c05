#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The victory screen of a crowned hero (or queen).
class KingScreen : public StandInScreen {
public:
    KingScreen(int w, int h) : StandInScreen(w, h, "Victory") {}
};

} // namespace quarn
