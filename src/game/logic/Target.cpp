#include "logic/Target.h"

#include "creatures/Creature.h"

namespace quarn {

Target::Target(int x, int y) : location(Location(x, y)) {}

Target::Target(const std::optional<Location>& place) : location(place) {}

Target::Target(const std::shared_ptr<Creature>& aimedAt)
    : aimsAtCreature(aimedAt != nullptr), creature(aimedAt) {}

int Target::getX() const {
    if (aimsAtCreature) {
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

} // namespace quarn
