/*
 * Resolves a target to a cell and decides whether a creature may aim at it. A creature target is
 * looked up through its weak pointer on every call, so its position is current, while a place
 * keeps the cell it was given. The aimsAtCreature flag is checked before the location throughout,
 * and it stays set when the creature is gone.
 */
#include "logic/Target.h"

#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "dungeons/Area.h"
#include "knowledge/Talents.h"

#include <cstdlib>

#include "creatures/Creature.h"

namespace quarn {

Target::Target(int x, int y) : location(Location(x, y)) {}

Target::Target(const std::optional<Location>& place) : location(place) {}

// The flag records that a creature was given, which an expired weak pointer alone could not show
// later.
Target::Target(const std::shared_ptr<Creature>& aimedAt)
    : aimsAtCreature(aimedAt != nullptr), creature(aimedAt) {}

int Target::getX() const {
    if (aimsAtCreature) {
        // The lock keeps the creature alive while it is read. The 0 for a lost creature is also a
        // possible coordinate, so it cannot serve as a test for one.
        const auto c = creature.lock();
        return c ? c->getX() : 0;
    }
    return location ? location->x : 0;
}

int Target::getY() const {
    if (aimsAtCreature) {
        const auto c = creature.lock();
        return c ? c->getY() : 0;
    }
    return location ? location->y : 0;
}

// A creature target whose creature is gone prints as "Target [null at 0, 0]".
std::string Target::toString() const {
    if (aimsAtCreature) {
        const auto c = creature.lock();
        return "Target [" + (c ? c->toString() : std::string("null")) + " at " +
               std::to_string(getX()) + ", " + std::to_string(getY()) + "]";
    }
    if (!location) {
        return "Target [null]";
    }
    return "Target [Location [" + std::to_string(location->x) + ", " + std::to_string(location->y) +
           "]]";
}

// A null level gives a place target. When a creature is found, the cell itself is not stored, so
// the target moves with it.
Target::Target(const std::shared_ptr<Area>& level, int x, int y) {
    auto standing = level ? level->getCreature(x, y) : nullptr;
    if (standing) {
        aimsAtCreature = true;
        creature = standing;
    } else {
        location = Location(x, y);
    }
}

bool Target::canBeTargeted(const std::shared_ptr<Area>& level,
                           const std::shared_ptr<Creature>& source, int radius, int spell) const {
    if (!level || !source) {
        return false;
    }
    int x = 0;
    int y = 0;
    if (aimsAtCreature) {
        auto aimed = creature.lock();
        if (!aimed || aimed == source || aimed->isDead() || aimed->isInvisible()) {
            return false;
        }
        x = aimed->getX();
        y = aimed->getY();
    } else if (location) {
        x = location->x;
        y = location->y;
    } else {
        return false;
    }
    // The light is tested at the target's cell, not at the source's.
    if (!level->isLit(x, y)) {
        return false;
    }
    const int sx = source->getX();
    const int sy = source->getY();
    // One clear direction is enough; the target is refused only if both lines are blocked.
    if (!level->lineOfSight(sx, sy, x, y, 1) && !level->lineOfSight(x, y, sx, sy, 1)) {
        return false;
    }
    // Widened before subtracting, so that far apart int coordinates cannot overflow.
    const long long dx = std::llabs(static_cast<long long>(x) - sx);
    const long long dy = std::llabs(static_cast<long long>(y) - sy);
    const bool reach =
        source->isAffectedBy(Effects::DIVINE_REACH) || source->isTalentKnown(Talents::FOCUSED_CAST);
    // Next to the source includes diagonals. Spell 0 skips this limit, and a spell that passes it
    // must still meet the radius.
    if (spell != 0 && !reach && (dx > 1 || dy > 1)) {
        return false;
    }
    // With radius 3, an offset of 3, 3 is within reach and 4, 0 is not.
    return dx <= radius && dy <= radius;
}

} // namespace quarn
