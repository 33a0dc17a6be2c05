#include "animations/LootTipAnimation.h"

#include "defines/Singletons.h"

namespace quarn {

LootTipAnimation::LootTipAnimation(int x, int y, int pivotPoint)
    : Animation("LootTipAnimation"), anchorX(x), anchorY(y), pivot(pivotPoint) {
    setLocation(x, y);
}

std::shared_ptr<LootTipAnimation> LootTipAnimation::create() {
    auto view = std::make_shared<LootTipAnimation>();
    Singletons::lootTips = view;
    return view;
}

} // namespace quarn
