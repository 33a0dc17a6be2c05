#pragma once

#include "screens/RewardListScreen.h"

namespace quarn {

// The account's unlocked rewards: the 30 heritages on the first page, the 20 heirlooms on the
// second. The page survives hiding, so the screen opens where the player left it.
class HeritageScreen : public RewardListScreen {
public:
    static constexpr const char* BANNER_IMAGE = "interface/heritageBanner.png";

    HeritageScreen(int w, int h);

    void actionPerformed(ActionEvent& event) override;

    // 0 for the heritages, 1 for the heirlooms.
    int getPage() const { return page; }
    const std::shared_ptr<ButtonAnimation>& getNextButton() const { return nextButton; }

protected:
    void refreshBoxes() override;
    std::string describe(int i) const override;
    void enableButtons(bool enabled) override;

private:
    std::shared_ptr<ButtonAnimation> nextButton;
    int page = 0;
};

} // namespace quarn
