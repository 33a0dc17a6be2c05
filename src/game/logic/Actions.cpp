#include "logic/Actions.h"

namespace quarn {

void Actions::spawnLasher(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                          int) {
    // Makes nothing yet: the creature it makes comes from the creature lists, and placing it
    // runs the cell-entry rules of the turn loop, neither of which exists so far.
}

void Actions::handleTileEntry(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                              int) {
    // Applies nothing yet: snares, triggers and spawning tiles are run by the step rules of the
    // turn loop, which are built with it.
}

} // namespace quarn
