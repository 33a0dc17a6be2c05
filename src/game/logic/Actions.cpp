#include "logic/Actions.h"

#include "creatures/Creature.h"
#include "dungeons/Snareable.h"
#include "dungeons/Tile.h"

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

bool Actions::canSnare(const std::shared_ptr<Tile>& tile,
                       const std::shared_ptr<Creature>& creature) {
    auto* snare = dynamic_cast<Snareable*>(tile.get());
    return snare && creature && canSnare(*snare, *creature);
}

bool Actions::canSnare(Snareable& snare, const Creature& creature) {
    if (creature.isImmuneToSnare()) {
        return false;
    }
    if (creature.isLevitated() && !snare.canSnareFloaters()) {
        return false;
    }
    return !creature.isEthereal() || snare.canDamageEthereals();
}

} // namespace quarn
