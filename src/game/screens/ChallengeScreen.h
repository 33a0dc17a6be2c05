#pragma once

#include "screens/StandInScreen.h"

namespace quarn {

// The challenges of the account.
class ChallengeScreen : public StandInScreen {
public:
    ChallengeScreen(int width, int height) : StandInScreen(width, height, "Challenges") {}
};

} // namespace quarn
