#include "logic/ActionsRules.h"

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Light.h"
#include "dungeons/Tile.h"
#include "equipment/Item.h"
#include "logic/Actions.h"
#include "logic/ActionsSupport.h"
#include "logic/Combat.h"
#include "logic/Damage.h"

#include <cstdlib>

namespace quarn::actions {

bool isHero(const std::shared_ptr<Creature>& creature) {
    return creature && creature == std::static_pointer_cast<Creature>(Singletons::player);
}

void tell(const std::shared_ptr<Creature>& creature, const std::optional<std::string>& line) {
    if (isHero(creature)) {
        say(line);
    }
}

void tellEvenEmpty(const std::shared_ptr<Creature>& creature,
                   const std::optional<std::string>& line) {
    if (isHero(creature) && Singletons::combatLog) {
        Singletons::combatLog->println(line);
    }
}

bool nearHero(int x, int y, int radius) {
    const auto& hero = Singletons::player;
    return hero && std::abs(hero->getX() - x) <= radius && std::abs(hero->getY() - y) <= radius;
}

void explode(const std::shared_ptr<Tile>& tile, int x, int y) {
    if (tile && Singletons::gameAnimation) {
        Singletons::gameAnimation->showTileExplosion(x, y, tile->getImageIndex());
    }
}

void recordCauseOfDeath(const std::shared_ptr<Creature>& creature,
                        const std::optional<std::string>& cause) {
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

std::optional<std::string> cellEntryText(const Area& area, int x, int y) {
    const auto& hero = Singletons::player;
    const bool blind = hero && hero->isBlinded();
    if (auto corpse = area.getDeadCreature(x, y)) {
        if (blind) {
            return "You step on something that feels like a corpse.";
        }
        return "You see " + text(corpse->getPrefixedName(false)) + " here.";
    }
    auto tile = area.getTile(x, y);
    if (tile) {
        if (auto line = tile->onEntry()) {
            return line;
        }
    }
    if (blind) {
        return std::nullopt;
    }
    auto item = area.getTopItem(x, y);
    return item ? item->onEntry() : std::nullopt;
}

std::optional<std::string> cellLookText(const Area& area, int x, int y) {
    auto tile = area.getTile(x, y);
    if (tile && (tile->isVisible() || tile->getImageIndex() != -1)) {
        if (auto line = tile->onLook()) {
            return line;
        }
    }
    auto item = area.getTopItem(x, y);
    return item ? item->onLook() : std::nullopt;
}

std::string cellHitText(const Area& area, int x, int y) {
    if (!area.contains(x, y)) {
        return "a wall";
    }
    auto tile = area.getTile(x, y);
    if (tile && tile->isVisible() && !dynamic_cast<const Light*>(tile.get())) {
        return text(tile->getPrefixedName(false));
    }
    return area.isWall(x, y) ? "a wall" : "a floor";
}

int countCreaturesWithin(const Area& area, int x, int y, int radius) {
    int found = 0;
    for (int i = 0; i < area.getCreatureCount(); ++i) {
        const auto c = area.getCreature(i);
        if (!c || c->isDead() || c->isInvisible() || c->isAt(x, y)) {
            continue;
        }
        if (c->isAt(x, y, radius)) {
            ++found;
        }
    }
    return found;
}

} // namespace quarn::actions

namespace quarn::actions {

bool meleeAttack(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& attacker,
                 int x, int y, int) {
    return area && attacker && area->getCreature(x, y);
}

bool mayAttack(const std::shared_ptr<Creature>& attacker, const std::shared_ptr<Creature>& victim) {
    return attacker && victim;
}

void meleeBlow(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&,
               const std::shared_ptr<Creature>&, const std::shared_ptr<Weapon>&, int, bool) {}

void wearWeapon(const std::shared_ptr<Creature>& owner, const std::shared_ptr<Weapon>& weapon) {
    Combat::handleDamageToWeapon(owner, weapon, false);
}

} // namespace quarn::actions

namespace quarn::actions {

void shirtEncounter(const std::shared_ptr<Area>&, int) {
    // The level's scripted shirt encounters are not made yet; nothing answers the event.
}

} // namespace quarn::actions

namespace quarn::actions {

std::string cellTheHitText(const Area& area, int x, int y) {
    if (!area.contains(x, y)) {
        return "the wall";
    }
    auto tile = area.getTile(x, y);
    if (tile && tile->isVisible() && !dynamic_cast<const Light*>(tile.get())) {
        return text(tile->getTheName(false));
    }
    return area.isWall(x, y) ? "the wall" : "the floor";
}

} // namespace quarn::actions
