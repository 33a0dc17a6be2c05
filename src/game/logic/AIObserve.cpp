#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "knowledge/Talents.h"
#include "logic/AI.h"

#include <cstdlib>

namespace quarn {

bool AI::ignoreInvisibility = false;
std::atomic<bool> AI::skipAllAnimations{false};

namespace {

constexpr int kLineOfSightMode = 1;
// Beyond this many cells on either axis only a beast sees into the shadow.
constexpr int kDarkSightRange = 2;

bool inSight(const Area& area, int x0, int y0, int x1, int y1) {
    return area.lineOfSight(x0, y0, x1, y1, kLineOfSightMode) ||
           area.lineOfSight(x1, y1, x0, y0, kLineOfSightMode);
}

bool isDark(const Area& area, int x, int y) {
    return area.getShadowTile(x, y) == Area::SHADOW_TILE;
}

} // namespace

bool AI::canSee(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& viewer,
                const std::shared_ptr<Creature>& target) {
    if (!area || !viewer || !target || viewer->isBlinded() || target->isInvisible()) {
        return false;
    }
    return canSee(area, viewer, target->getX(), target->getY());
}

bool AI::canSeeBeforeOrAfterMove(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Creature>& viewer,
                                 const std::shared_ptr<Creature>& mover, int dx, int dy) {
    if (!area || !viewer || !mover || viewer->isBlinded()) {
        return false;
    }
    if (mover->isInvisible() && !(ignoreInvisibility && mover->isEnemy(viewer))) {
        return false;
    }
    const bool beast = viewer->isBeast();
    const int vx = viewer->getX();
    const int vy = viewer->getY();
    const int mx = mover->getX();
    const int my = mover->getY();
    if ((beast || !isDark(*area, mx, my)) && inSight(*area, vx, vy, mx, my)) {
        return true;
    }
    return (beast || !isDark(*area, mx + dx, my + dy)) && inSight(*area, vx, vy, mx + dx, my + dy);
}

bool AI::canMoveSilently(const std::shared_ptr<Area>& area,
                         const std::shared_ptr<Creature>& creature) {
    if (!area || !creature || creature->isFriend(Singletons::player) ||
        !creature->isTalentKnown(Talents::SILENT_MOVE) || creature->getEnergy() <= 0) {
        return false;
    }
    if (creature->isHidden()) {
        return true;
    }
    for (int i = 0; i < creature->getEnemyCount(); ++i) {
        auto enemy = area->getCreature(creature->getEnemy(i));
        if (enemy &&
            inSight(*area, creature->getX(), creature->getY(), enemy->getX(), enemy->getY())) {
            return false;
        }
    }
    return true;
}

} // namespace quarn
