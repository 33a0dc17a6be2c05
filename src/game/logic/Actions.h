#pragma once

#include <memory>

namespace quarn {

class Area;
class Creature;

// The few actions of the turn rules that map features call back.
class Actions {
public:
    Actions() = delete;

    // Makes a "Lasher" (a draw below 0.5) or a "Slicer" and places it on the cell, stunned for
    // a turn, with its lines for the hero (naming the consumer it swallows, if any); the
    // creature that stood there is pushed to a free neighbouring cell or killed. Nothing for
    // no level.
    static void spawnLasher(const std::shared_ptr<Area>& level,
                            const std::shared_ptr<Creature>& consumer, int x, int y);

    // What the tile on (x, y) does to the creature that has just come onto it: the entry cue
    // near the hero, snares, trigger actions and spawning tiles.
    static void handleTileEntry(const std::shared_ptr<Area>& level,
                                const std::shared_ptr<Creature>& creature, int x, int y);
};

} // namespace quarn
