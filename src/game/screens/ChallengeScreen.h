#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The challenges of the account.
class ChallengeScreen : public StandInScreen {
public:
    ChallengeScreen(int w, int h) : StandInScreen(w, h, "Challenges") {}
};

} // namespace quarn
