#include "logic/Actions.h"

namespace quarn {

void Actions::spawnLasher(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                          int) {
    // Makes nothing yet: the creature it makes comes from the creature lists, and placing it
    // runs the cell-entry rules of the turn loop, neither of which exists so far.
}

} // namespace quarn
