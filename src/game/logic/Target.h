#pragma once

#include "dungeons/Location.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Area;
class Creature;

// What a creature aims at: a creature, followed wherever it moves, or a fixed cell.
//
// The creature is not owned (creatures aim at each other, and their targets must not keep one
// another alive); a target whose creature is gone has no position.
class Target {
public:
    // A place target at the cell.
    Target(int x, int y);
    // A place target; none gives a target without a position.
    explicit Target(const std::optional<Location>& location);
    // A creature target; none gives a target without a position.
    explicit Target(const std::shared_ptr<Creature>& creature);
    // The creature on that cell of the level, else the cell.
    Target(const std::shared_ptr<Area>& level, int x, int y);

    bool isCreature() const { return aimsAtCreature; }
    std::shared_ptr<Creature> getCreature() const { return creature.lock(); }
    const std::optional<Location>& getLocation() const { return location; }

    // The creature's cell as it is now, else the place's; 0 without either.
    int getX() const;
    int getY() const;

    // Whether the source may aim at the target within the square radius: a creature that is
    // neither the source, dead nor invisible, or a place; on a lit cell; in sight either way;
    // and for a spell next to the source unless Divine Reach or Focused Cast lengthens it.
    bool canBeTargeted(const std::shared_ptr<Area>& level, const std::shared_ptr<Creature>& source,
                       int radius, int spell = 0) const;

    // "Target [Orc at 3, 4]" or "Target [Location [3, 4]]", for the debug log.
    std::string toString() const;

private:
    bool aimsAtCreature = false;
    std::weak_ptr<Creature> creature;
    std::optional<Location> location;
};

} // namespace quarn
