#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The heritages of the account.
class HeritageScreen : public StandInScreen {
public:
    HeritageScreen(int w, int h) : StandInScreen(w, h, "Heritages") {}
};

} // namespace quarn
