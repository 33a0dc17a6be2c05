/*
 * Decides whether one creature sees another before or after a step, and ends animations early by
 * sending the game view a stop event. It also holds two shared switches, one for skipping
 * animations and one for seeing through the invisibility of enemies.
 */
#include "logic/AI.h"

#include "creatures/Creature.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "gfx/Animation.h"
#include "gfx/AnimationEvent.h"
#include "gfx/AnimationListener.h"

#include "animations/GameAnimation.h"

namespace quarn {

std::atomic<bool> AI::skipAllAnimations{false};
bool AI::ignoreInvisibility = false;

namespace {
constexpr int kLineOfSightMode = 1;

bool lineBetween(const Area& area, int x0, int y0, int x1, int y1) {
    // A line traced from one end may cross other cells than the line traced back, so either
    // direction counts.
    return area.lineOfSight(x0, y0, x1, y1, kLineOfSightMode) ||
           area.lineOfSight(x1, y1, x0, y0, kLineOfSightMode);
}
} // namespace

bool AI::canSeeBeforeOrAfterMove(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& viewer,
                                 const std::shared_ptr<Creature>& mover, int dx, int dy) {
    if (!area || !viewer || !mover || viewer->isBlinded()) {
        return false;
    }
    // The switch uncovers only enemies of the viewer; other invisible creatures stay hidden.
    if (mover->isInvisible() && !(ignoreInvisibility && mover->isEnemy(viewer))) {
        return false;
    }
    const int vx = viewer->getX();
    const int vy = viewer->getY();
    const bool beast = viewer->isBeast();
    auto sees = [&](int x, int y) {
        // Beasts ignore shadow, but they still need a free line.
        return (beast || area->getShadowTile(x, y) != Area::SHADOW_TILE) &&
               lineBetween(*area, vx, vy, x, y);
    };
    return sees(mover->getX(), mover->getY()) || sees(mover->getX() + dx, mover->getY() + dy);
}

void AI::sendStopEvent(const std::shared_ptr<Animation>& animation) {
    if (!animation) {
        return;
    }
    // The view lands the flight it carries as if it had been drawn to its end.
    auto* view = dynamic_cast<AnimationListener*>(Singletons::gameAnimation.get());
    if (!view) {
        return;
    }
    // The event takes a raw pointer, and the caller's shared pointer keeps the animation alive
    // during the call.
    AnimationEvent event(AnimationEvent::ANIMATION_STOPPED, animation.get());
    view->handleAnimationEvent(event);
}

} // namespace quarn
