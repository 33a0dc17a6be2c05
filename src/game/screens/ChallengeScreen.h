#pragma once

#include "screens/RewardListScreen.h"

namespace quarn {

// The challenges the account has completed, one box for each of the 30 challenges.
class ChallengeScreen : public RewardListScreen {
public:
    static constexpr const char* BANNER_IMAGE = "interface/challengeBanner.png";

    ChallengeScreen(int w, int h);

    void actionPerformed(ActionEvent& event) override;

protected:
    void refreshBoxes() override;
    std::string describe(int i) const override;
};

} // namespace quarn
