#pragma once

#include <memory>

namespace quarn {

class Creature;

// A map feature that releases creatures.
class Spawnable {
public:
    virtual ~Spawnable() = default;

    // The creature a critical break failure releases; none for none.
    virtual std::shared_ptr<Creature> getSpawn() = 0;
    // Every break attempt acts as a critical failure.
    virtual bool spawnAlways() = 0;
    // After any creature has entered the cell (after the snare and trigger steps).
    virtual void handleTileEntry() = 0;
    // Once per game turn, after every creature has acted, for each such tile of the current
    // level in list order.
    virtual void handleEndOfTurn() = 0;

protected:
    Spawnable() = default;
    Spawnable(const Spawnable&) = default;
    Spawnable& operator=(const Spawnable&) = default;
};

} // namespace quarn
