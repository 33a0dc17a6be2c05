#include "logic/Actions.h"

#include "creatures/Creature.h"
#include "dungeons/Snareable.h"
#include "dungeons/Tile.h"
#include "dungeons/Trap.h"

namespace quarn {

bool Actions::canSnare(const std::shared_ptr<Tile>& tile,
                       const std::shared_ptr<Creature>& creature) {
    auto* snare = dynamic_cast<Snareable*>(tile.get());
    // A trap whose armed bit is clear (a trigger unset it, or its map cell said so) is inert.
    if (const auto* trap = dynamic_cast<const Trap*>(tile.get()); trap && !trap->isTrapped()) {
        return false;
    }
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
