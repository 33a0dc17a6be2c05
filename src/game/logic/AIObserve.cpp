/*
 * Answers whether one creature sees another and whether a creature can move unnoticed. A blinded
 * viewer or an invisible target settles the first question at once; for the second, a hidden
 * creature passes straight away and others are checked against their listed enemies until one has
 * them in view.
 */
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "knowledge/Talents.h"
#include "logic/AI.h"

#include <cstdlib>

namespace quarn {

namespace {

constexpr int kLineOfSightMode = 1;

// One clear direction is enough, so swapping the two cells gives the same answer.
bool inSight(const Area& area, int x0, int y0, int x1, int y1) {
    return area.lineOfSight(x0, y0, x1, y1, kLineOfSightMode) ||
           area.lineOfSight(x1, y1, x0, y0, kLineOfSightMode);
}

} // namespace

bool AI::canSee(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& viewer,
                const std::shared_ptr<Creature>& target) {
    if (!area || !viewer || !target || viewer->isBlinded() || target->isInvisible()) {
        return false;
    }
    return canSee(area, viewer, target->getX(), target->getY());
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
        // An enemy that the area does not return is skipped and cannot spoil the silent move.
        if (enemy &&
            inSight(*area, creature->getX(), creature->getY(), enemy->getX(), enemy->getY())) {
            return false;
        }
    }
    return true;
}

} // namespace quarn
