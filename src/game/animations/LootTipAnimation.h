#pragma once

#include "gfx/Animation.h"

#include <memory>

namespace quarn {

// The one floating panel that describes an item, reachable through the registry. So far only
// its anchor and pivot: the panel itself grows here.
class LootTipAnimation : public Animation {
public:
    // Which point of the panel lies on the anchor.
    static constexpr int PIVOT_CENTER = 0;
    static constexpr int PIVOT_NORTH_WEST = 1;
    static constexpr int PIVOT_NORTH_EAST = 2;
    static constexpr int PIVOT_SOUTH_WEST = 3;
    static constexpr int PIVOT_SOUTH_EAST = 4;

    LootTipAnimation() : LootTipAnimation(0, 0, PIVOT_CENTER) {}
    LootTipAnimation(int x, int y, int pivot);

    // Makes the panel and registers it, as building the game screen does.
    static std::shared_ptr<LootTipAnimation> create();

    int getAnchorX() const { return anchorX; }
    int getAnchorY() const { return anchorY; }
    int getPivot() const { return pivot; }

    void update(Graphics&) override {}
    void handleKeyEvent(KeyEvent&) override {}
    void handleMouseEvent(MouseEvent&) override {}
    void handleFocusEvent(FocusEvent&) override {}

private:
    int anchorX;
    int anchorY;
    int pivot;
};

} // namespace quarn
