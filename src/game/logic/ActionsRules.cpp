/*
 * Gives the other rules small guarded steps for messages, explosions, harm and status effects,
 * most of which quietly do nothing when a creature, tile or singleton they need is absent. The
 * hero test compares against the current player and gates both the messages and the cause of
 * death.
 */
#include "logic/ActionsRules.h"

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Tile.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Damage.h"

#include <cstdlib>

namespace quarn::actions {

bool isHero(const std::shared_ptr<Creature>& creature) {
    // Identity decides, not a flag on the creature. The null test comes first, since two null
    // pointers would otherwise match when there is no player.
    return creature && creature == std::static_pointer_cast<Creature>(Singletons::player);
}

void tell(const std::shared_ptr<Creature>& creature, const std::optional<std::string>& line) {
    if (isHero(creature)) {
        say(line);
    }
}

bool nearHero(int x, int y, int radius) {
    const auto& hero = Singletons::player;
    // The area is a square: with radius 2, a cell 2 away in both x and y still counts.
    return hero && std::abs(hero->getX() - x) <= radius && std::abs(hero->getY() - y) <= radius;
}

void explode(const std::shared_ptr<Tile>& tile, int x, int y) {
    if (tile && Singletons::gameAnimation) {
        Singletons::gameAnimation->showTileExplosion(x, y, tile->getImageIndex());
    }
}

void recordCauseOfDeath(const std::shared_ptr<Creature>& creature,
                        const std::optional<std::string>& cause) {
    // Health is read now, so call this after the harm has been applied.
    if (isHero(creature) && creature->getHealth() <= 0) {
        Singletons::player->setCauseOfDeath(cause);
    }
}

void harm(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature,
          const std::shared_ptr<Damage>& damage) {
    if (!creature || !damage) {
        return;
    }
    Damage::applyDamageEffects(area, nullptr, creature, Actions::getRandomDamage(creature, damage));
}

void addStatus(const std::shared_ptr<Creature>& creature, int kind, int duration, int power) {
    if (creature && creature->getEffects()) {
        creature->getEffects()->addStatusEffect(kind, duration, power, std::nullopt);
    }
}

} // namespace quarn::actions
