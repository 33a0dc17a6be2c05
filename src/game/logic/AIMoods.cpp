/*
 * Plays out turns in which a mood or an effect rules the creature. Each method looks for something
 * to approach or escape and leaves the step itself to move(), moveTowards() or moveAwayFrom(),
 * whose result it returns. Confusion, fear and charm first need their effect on the creature, and
 * the last two find the other party through the effect's source. When the effect or the target is
 * missing, the answer is false and no rest is taken instead.
 */
#include "logic/AI.h"

#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "logic/Actions.h"
#include "util/Random.h"

namespace quarn {

namespace {

// How far a greedy creature looks for loot.
constexpr int kGreedRadius = 6;

// A creature without an effects list counts as one without the effect.
Effects::Ptr effectOf(const Creature& creature, int kind) {
    const auto& effects = creature.getEffects();
    return effects ? effects->findEffect(kind) : nullptr;
}

// The creature that the effect's source names, if it is still on the level.
std::shared_ptr<Creature> sourceOf(const Area& area, const Effects::Ptr& effect) {
    return effect ? area.getCreature(effect->getSource()) : nullptr;
}

// -1, 0 or 1 with equal chance.
int randomOffset() {
    // The cast cuts off the fraction: 0.2 gives 0 and so -1, 0.5 gives 1 and so 0, 0.9 gives 2 and
    // so 1.
    return static_cast<int>(Random::uniform() * 3) - 1;
}

} // namespace

bool AI::beConfused(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    // Blinded but clear-headed: the turn is lost, nothing moves.
    if (!area || !creature || !effectOf(*creature, Effects::CONFUSED)) {
        return false;
    }
    int dx = 0;
    int dy = 0;
    // Both offsets are drawn again until one is non-zero, which leaves the eight neighbours
    // equally likely. With 0, 0 the creature would be its own occupant in move().
    while (dx == 0 && dy == 0) {
        dx = randomOffset();
        dy = randomOffset();
    }
    // The direction is random already, so applyConfusion is passed as false.
    return move(area, creature, dx, dy, 0, false);
}

bool AI::beAfraid(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return false;
    }
    auto fear = effectOf(*creature, Effects::AFRAID);
    if (!fear) {
        return false;
    }
    const auto frightener = sourceOf(*area, fear);
    SoundDefines::playHorrorSound(creature);
    // The sound has played by now, even if the frightener is gone and no step follows. Traps are
    // allowed, so flight may lead onto one.
    return frightener && moveAwayFrom(area, creature, frightener, true);
}

bool AI::beCharmed(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return false;
    }
    auto charm = effectOf(*creature, Effects::CHARMED);
    // An enslaved daemon behaves like a charmed creature; the plain charm is looked up first and
    // wins if both are present.
    if (!charm) {
        charm = effectOf(*creature, Effects::ENSLAVE_DAEMON);
    }
    if (!charm) {
        return false;
    }
    const auto charmer = sourceOf(*area, charm);
    // The search starts from the charmer, so the creature goes for whatever threatens its charmer
    // most closely. No enemy means no step.
    const auto enemy = charmer ? area->getNearestEnemy(charmer) : nullptr;
    SoundDefines::playCharmedSound(creature);
    return moveTowards(area, creature, enemy);
}

bool AI::beEnvious(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return false;
    }
    // The same search as in beLustful(), with the flag turned round.
    const auto rival = area->getNearestCreatureOfGender(creature, false);
    SoundDefines::playEnviousSound(creature);
    return moveTowards(area, creature, rival);
}

bool AI::beFrenzied(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return false;
    }
    const auto victim = area->getNearestCreature(creature);
    SoundDefines::playFrenziedSound(creature);
    return moveTowards(area, creature, victim);
}

bool AI::beReckless(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return false;
    }
    const auto enemy = area->getNearestEnemy(creature);
    SoundDefines::playRecklessSound(creature);
    return moveTowards(area, creature, enemy);
}

bool AI::beGreedy(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return false;
    }
    // Loot underfoot comes first and takes the turn without a sound. Next comes an item within the
    // radius, and the nearest enemy only when there is none.
    if (auto here = area->getTopItem(creature->getX(), creature->getY())) {
        Actions::lootItem(area, creature, here);
        return false;
    }
    SoundDefines::playGreedySound(creature);
    if (auto item = area->getNearestItem(creature, kGreedRadius)) {
        return moveTowards(area, creature, item);
    }
    return moveTowards(area, creature, area->getNearestEnemy(creature));
}

bool AI::beLustful(const std::shared_ptr<Area>& area, const std::shared_ptr<Creature>& creature) {
    if (!area || !creature) {
        return false;
    }
    const auto mate = area->getNearestCreatureOfGender(creature, true);
    SoundDefines::playLustfulSound(creature);
    return moveTowards(area, creature, mate);
}

} // namespace quarn
