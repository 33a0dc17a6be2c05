#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The heritages of the account.
class HeritageScreen : public StandInScreen {
public:
    HeritageScreen(int width, int height) : StandInScreen(width, height, "Heritages") {}
};

} // namespace quarn
