/*
 * Describes the hunger meter to the shared MeterDrain routine, which does the turn's work on the
 * creature.
 */
#include "logic/Hunger.h"

#include "creatures/Creature.h"
#include "knowledge/Rings.h"
#include "logic/MeterDrain.h"

namespace quarn {

void Hunger::consume(Creature* creature) {
    // Built once, on the first call, and reused for every creature. The values are matched to the
    // fields of Meter by position, so their order must follow that type.
    static const MeterDrain::Meter meter{&Creature::getHunger,
                                         &Creature::setHunger,
                                         true,
                                         Rings::HUNGER,
                                         "You feel like choking to death.",
                                         "You feel like dying of hunger.",
                                         " ate too much and choked to death.",
                                         " ate too little and died of hunger."};
    MeterDrain::consume(creature, meter);
}

} // namespace quarn
