/*
 * Lowers a creature's meter by one turn's drain and takes health when the meter was already
 * outside its range. The drain starts at 1, may grow with haste, and then passes through
 * getConsumption once for each ring slot, so the effects of two rings combine. The Meter argument
 * supplies the accessors, ring bit and texts, which lets the same steps serve either meter.
 */
#include "logic/MeterDrain.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/CreatureLock.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/Singletons.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "knowledge/Rings.h"
#include "logic/MeterBands.h"

#include <string>

namespace quarn {

namespace {

// Creatures that fail this test keep their meter as it is and lose no health through it.
bool drains(const Creature& c) {
    return !c.isUndead() && !c.isIllusion() && !c.isImmobile() && !c.isFriend(Singletons::player);
}

} // namespace

void MeterDrain::consume(Creature* creature, const Meter& meter) {
    if (!creature || !drains(*creature)) {
        return;
    }
    // Held from reading the meter to storing it, so no other holder of this lock can change the
    // value in between.
    CreatureLock guard(creature->lock());
    const int before = (creature->*meter.get)();
    int drain = 1;
    if (meter.countsHaste) {
        // Each hastened effect adds 1, so two of them raise the drain from 1 to 3.
        drain += creature->getEffects()->countEffects(Effects::HASTENED);
    }
    // The first ring's result is the second ring's input: two rings with this meter's bit give 1 *
    // 3 * 3 = 9. A drain of 0 stays 0, as the later steps only multiply or clear it.
    if (const auto& worn = creature->getEquipment()) {
        drain = getConsumption(
            drain, std::dynamic_pointer_cast<Ring>(worn->getItem(Equipment::RING_1)), false, meter);
        drain = getConsumption(
            drain, std::dynamic_pointer_cast<Ring>(worn->getItem(Equipment::RING_2)), true, meter);
    }
    // Below the lowest value the meter saturates rather than wrapping.
    const long long after = static_cast<long long>(before) - drain;
    (creature->*meter.set)(after < -2147483647LL - 1 ? -2147483647 - 1 : int(after));
    // Judged on the value before the drain. A meter at 0 drops to -1 without harm this turn, and
    // the loss of health starts on the next.
    if (!MeterBands::isOutside(before)) {
        return;
    }
    const bool over = (creature->*meter.get)() > MeterBands::MAX_VALUE;
    auto* hero = creature->isHero() ? dynamic_cast<Player*>(creature) : nullptr;
    if (hero) {
        CreatureLock::println(over ? meter.overLine : meter.underLine);
    }
    creature->adjustHealth(-1, std::nullopt);
    if (hero && hero->isDead()) {
        hero->setCauseOfDeath(Singletons::getPronounString(0, true).value_or("He") +
                              (over ? meter.overDeath : meter.underDeath));
    }
}

int MeterDrain::getConsumption(int drain, const std::shared_ptr<Ring>& ring, bool secondRing,
                               const Meter& meter) {
    if (!ring || !Singletons::player) {
        return drain;
    }
    // The effect is a set of bits, so one ring can pass several of the tests below.
    const int effect = ring->getEffect();
    if ((effect & Rings::HASTE) != 0 && !ring->isBlessed()) {
        drain *= 2;
    }
    if ((effect & meter.ringBit) != 0) {
        drain *= 3;
    }
    if ((effect & Rings::SUSTENANCE) != 0) {
        // An unblessed ring works in the first slot on even turns and in the second on odd ones:
        // on turn 10 the first stops the drain, on turn 11 the second. One in each slot stops it
        // on every turn. The hero's turn count is used for other creatures too.
        const bool evenTurn = Singletons::player->getStatistic(Statistics::TURNS_PLAYED) % 2 == 0;
        if (ring->isBlessed() || evenTurn != secondRing) {
            drain = 0;
        }
    }
    return drain;
}

} // namespace quarn
