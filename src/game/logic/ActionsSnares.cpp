// Snares that hold a creature on its cell, and coming out of hiding.

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Snareable.h"
#include "dungeons/Tile.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Dice.h"

namespace quarn {

bool Actions::isSnared(const std::shared_ptr<Area>& area,
                       const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return false;
    }
    const auto tile = area->getTile(creature->getX(), creature->getY());
    if (!canSnare(tile, creature)) {
        return false;
    }
    // A difficulty of 2 always succeeds, so such a snare does not hold anyone.
    return dynamic_cast<Snareable&>(*tile).getSnareDifficulty(creature) != Dice::AUTOMATIC;
}

void Actions::revealHiddenCreature(const std::shared_ptr<Creature>& creature) {
    if (!creature || !creature->isHidden()) {
        return;
    }
    creature->setHidden(false);
    creature->redrawImage();
    if (creature == Singletons::player) {
        actions::say("You are no longer hidden.");
    }
}

} // namespace quarn
