#pragma once

#include <memory>

namespace quarn {

// A long-lived view of the game screen, reachable through the registry.
class LootTipAnimation {
public:
    virtual ~LootTipAnimation() = default;
    // Makes the view and registers it, as building the game screen does.
    static std::shared_ptr<LootTipAnimation> create();
};

} // namespace quarn
