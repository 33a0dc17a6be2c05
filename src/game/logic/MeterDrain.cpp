#include "logic/MeterDrain.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/CreatureLock.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "logic/MeterBands.h"

#include <string>

namespace quarn {

namespace {

constexpr int HASTENED = 55;

bool drains(const Creature& c) {
    return !c.isUndead() && !c.isIllusion() && !c.isImmobile() && !c.isFriend(Singletons::player);
}

void logLater(const std::string& line) {
    CreatureLock::later([line] {
        if (Singletons::combatLog) {
            Singletons::combatLog->println(line);
        }
    });
}

} // namespace

void MeterDrain::consume(Creature* creature, const Meter& meter) {
    if (!creature || !drains(*creature)) {
        return;
    }
    CreatureLock guard(creature->lock());
    const int before = (creature->*meter.get)();
    int drain = 1;
    if (meter.countsHaste && creature->isAffectedBy(HASTENED)) {
        ++drain;
    }
    // Below the lowest value the meter saturates rather than wrapping.
    const long long after = static_cast<long long>(before) - drain;
    (creature->*meter.set)(after < -2147483647LL - 1 ? -2147483647 - 1 : int(after));
    if (!MeterBands::isOutside(before)) {
        return;
    }
    const bool over = (creature->*meter.get)() > MeterBands::MAX_VALUE;
    auto* hero = creature->isHero() ? dynamic_cast<Player*>(creature) : nullptr;
    if (hero) {
        logLater(over ? meter.overLine : meter.underLine);
    }
    creature->adjustHealth(-1, std::nullopt);
    if (hero && hero->isDead()) {
        hero->setCauseOfDeath(Singletons::getPronounString(0, true).value_or("He") +
                              (over ? meter.overDeath : meter.underDeath));
    }
}

} // namespace quarn
