#pragma once

#include "animations/HeroListening.h"
#include "creatures/CreatureEvent.h"
#include "gfx/animations/LabelAnimation.h"

#include <array>

namespace quarn {

// A status line of the HUD: the hero's hunger, thirst, or level and experience.
class StatusAnimation : public LabelAnimation, public CreatureListener {
public:
    static constexpr int HUNGER_LEVEL = 1;
    static constexpr int THIRST_LEVEL = 2;
    static constexpr int EXPERIENCE = 3;
    // The colour code of each hunger or thirst level: red at the extremes, grey when fine.
    static constexpr std::array<int, 8> COLORS = {1, 0, 6, 6, 6, 0, 1, 1};

    StatusAnimation(int type, int x, int y, int width, int height);
    ~StatusAnimation() override;

    int getType() const { return type; }
    void setVisible(bool visible) override;
    void handleCreatureEvent(const CreatureEvent& event) override;

private:
    void refresh();

    int type;
    HeroListening listening{this};
};

} // namespace quarn
