#include "logic/AI.h"

#include "creatures/Creature.h"
#include "dungeons/Area.h"

#include <cstdlib>

namespace quarn {

namespace {
// Beyond this many cells on either axis only a beast sees into the shadow.
constexpr int kDarkSightRange = 2;
constexpr int kLineOfSightMode = 1;
} // namespace

bool AI::canSee(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& c, int x,
                int y) {
    if (!area || !c || c->isBlinded()) {
        return false;
    }
    bool far =
        std::abs(c->getX() - x) > kDarkSightRange || std::abs(c->getY() - y) > kDarkSightRange;
    if (!c->isBeast() && far && area->getShadowTile(x, y) == Area::SHADOW_TILE) {
        return false;
    }
    return area->lineOfSight(c->getX(), c->getY(), x, y, kLineOfSightMode) ||
           area->lineOfSight(x, y, c->getX(), c->getY(), kLineOfSightMode);
}

} // namespace quarn
