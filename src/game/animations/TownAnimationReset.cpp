// The dungeon reset, which the inn allows and the dungeon view asks for after the hero leaves a
// boss's level.

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "util/Debugger.h"

namespace quarn {

namespace {

// A generator that never gives an up entrance must not hang the game.
constexpr int LEVEL_TRIES = 100;

} // namespace

void TownAnimation::resetDungeon() {
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero) {
        return;
    }
    const auto old = hero->getArea();
    if (old) {
        for (int i = 0; i < hero->getFriendCount(); ++i) {
            if (auto companion = old->getCreature(hero->getFriend(i))) {
                companion->removeAllEnemies();
            }
        }
    }
    hero->removeAllEnemies();

    auto level = Area::createArea(2, true, true);
    auto entrance = level ? level->getEntranceUp() : std::nullopt;
    for (int tries = 1; (!level || !entrance) && tries < LEVEL_TRIES; ++tries) {
        level = Area::createArea(2, true);
        entrance = level ? level->getEntranceUp() : std::nullopt;
    }
    if (!level || !entrance) {
        Debugger::println("TownAnimation.resetDungeon: no level with an up entrance",
                          Debugger::ERROR);
        return;
    }
    level->addCreature(hero, entrance->x, entrance->y);
    hero->setArea(level);
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->setArea(level);
    }
    if (old && !level->transferFriendsFrom(old, hero) && Singletons::combatLog) {
        Singletons::combatLog->println(
            std::string("Some of your friends may have gotten lost in the process."));
    }
    hero->setDungeonCleared(false);
    hero->setResetDungeon(false);
}

} // namespace quarn
