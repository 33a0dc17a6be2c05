#pragma once

#include "support/game/FakeGameAnimation.h"

#include <memory>

namespace quarn {
class Area;
} // namespace quarn

namespace quarn::scenario {

// The headless dungeon view of a scenario run: it draws nothing, and it resolves every flight
// as the dungeon view does when an animation ends or is stopped, so shots hit, thrown items land,
// spells take effect and charges finish on the level the run plays.
class ScenarioView : public test::FakeGameAnimation {
public:
    void setLevel(const std::shared_ptr<Area>& played) { level = played; }

    // A stop event of an unseen action: its own record lands at once.
    void handleAnimationEvent(AnimationEvent& event) override;
    // The end of a watched action: every record still carrying a flight lands, in the order
    // the view keeps them (move, cast, throw, then the shots).
    void landAll();

private:
    void land(Animation* record);

    std::shared_ptr<Area> level;
};

} // namespace quarn::scenario
