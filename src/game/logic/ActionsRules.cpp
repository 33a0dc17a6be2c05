#include "logic/ActionsRules.h"

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Tile.h"
#include "equipment/Item.h"
#include "equipment/Weapon.h"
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
    return area.onEntry(x, y);
}

std::optional<std::string> cellLookText(const Area& area, int x, int y) {
    return area.onLook(x, y);
}

std::string cellHitText(const Area& area, int x, int y) {
    return text(area.onHit(x, y));
}

int countCreaturesWithin(const Area& area, int x, int y, int radius) {
    const auto around = area.getCreaturesWithin(x, y, radius);
    return around ? int(around->size()) : 0;
}

} // namespace quarn::actions

namespace quarn::actions {

bool meleeAttack(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& attacker,
                 int x, int y, int talent) {
    return Actions::attackAt(area, attacker, x, y, talent);
}

bool mayAttack(const std::shared_ptr<Creature>& attacker, const std::shared_ptr<Creature>& victim) {
    return Actions::canAttackCheck(attacker, victim);
}

void meleeBlow(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& attacker,
               const std::shared_ptr<Creature>& victim, const std::shared_ptr<Weapon>& weapon,
               int talent, bool offhand) {
    Combat::handleMeleeAttack(area, attacker, victim, weapon ? weapon : Weapon::FIST(), talent,
                              offhand);
}

void wearWeapon(const std::shared_ptr<Creature>& owner, const std::shared_ptr<Weapon>& weapon) {
    Combat::handleDamageToWeapon(owner, weapon, false);
}

} // namespace quarn::actions

namespace quarn::actions {

void shirtEncounter(const std::shared_ptr<Area>& area, int event) {
    if (area) {
        area->handleShirtEncounter(event);
    }
}

} // namespace quarn::actions

namespace quarn::actions {

std::string cellTheHitText(const Area& area, int x, int y) {
    return text(area.onTheHit(x, y));
}

} // namespace quarn::actions
