#pragma once

#include <memory>

namespace quarn {

// A long-lived view of the game screen, reachable through the registry.
class TownAnimation {
public:
    virtual ~TownAnimation() = default;
    // Makes the view and registers it, as building the game screen does.
    static std::shared_ptr<TownAnimation> create();
    // A fresh dungeon for the hero: a new first level shown in the dungeon view, the friends
    // brought along without their quarrels, and the reset used up. Nothing without a hero.
    virtual void resetDungeon();
};

} // namespace quarn
