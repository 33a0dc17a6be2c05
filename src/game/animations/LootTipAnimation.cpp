#include "animations/LootTipAnimation.h"

#include "defines/Singletons.h"

namespace quarn {

std::shared_ptr<LootTipAnimation> LootTipAnimation::create() {
    auto view = std::make_shared<LootTipAnimation>();
    Singletons::lootTips = view;
    return view;
}

} // namespace quarn
