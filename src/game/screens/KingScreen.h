#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The victory screen of a crowned hero (or queen).
class KingScreen : public StandInScreen {
public:
    KingScreen(int width, int height) : StandInScreen(width, height, "Victory") {}
};

} // namespace quarn
