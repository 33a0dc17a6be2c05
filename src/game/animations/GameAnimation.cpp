/*
 * Builds the dungeon view and points it at a level. The constructor makes the move, cast, throw
 * and shot animations first, then hangs the children and builds the windows. create() registers
 * the finished view in Singletons, and setArea() later swaps the level and centres on the hero.
 */
#include "animations/GameAnimation.h"

#include "animations/CastAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/MoveAnimation.h"
#include "animations/ShootAnimation.h"
#include "animations/TargetingCursor.h"
#include "animations/ThrowAnimation.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Location.h"
#include "gfx/mutators/LocationMutator.h"
#include "gfx/mutators/ScaleMutator.h"
#include "states/CreatureLoopState.h"
#include "states/ProcessInputState.h"
#include "states/WaitForInputState.h"

namespace quarn {

std::shared_ptr<GameAnimation> GameAnimation::create() {
    auto view = std::make_shared<GameAnimation>();
    // Registered only once the constructor has returned, so code run while the view is being built
    // cannot reach it through Singletons.
    Singletons::gameAnimation = view;
    return view;
}

GameAnimation::GameAnimation(int width, int height)
    : AreaAnimation(width, height, "GameAnimation"),
      moveAnimation(std::make_shared<MoveAnimation>(nullptr)),
      castAnimation(std::make_shared<CastAnimation>(nullptr)),
      throwAnimation(std::make_shared<ThrowAnimation>(nullptr)) {
    // Each slot gets its own object, so several arrows can fly at once.
    for (auto& shot : shootAnimations) {
        shot = std::make_shared<ShootAnimation>(nullptr);
    }
    hangChildren();
    buildItemWindows();
    buildGameWindows();
    buildDialogueWindow();
}

void GameAnimation::setArea(const std::shared_ptr<Area>& level) {
    AreaAnimation::setArea(level);
    // A target remembered on the level left is no target here.
    if (cursor) {
        cursor->clearLastTarget();
    }
    // Without a hero the centre is left alone.
    if (const auto& hero = Singletons::player) {
        setCenterLocation(hero->getX(), hero->getY());
    }
}

std::shared_ptr<Animation> GameAnimation::getShootAnimation(int kind) const {
    if (kind < 0 || kind >= SHOOT_ANIMATIONS) {
        return nullptr;
    }
    return shootAnimations[kind];
}

} // namespace quarn
