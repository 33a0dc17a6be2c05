/*
 * Describes the thirst meter to the shared drain code: one constant record of accessors, ring
 * constant and messages goes to MeterDrain::consume with the creature.
 */
#include "logic/Thirst.h"

#include "creatures/Creature.h"
#include "knowledge/Rings.h"
#include "logic/MeterDrain.h"

namespace quarn {

void Thirst::consume(Creature* creature) {
    // Static, so the record is built once, on the first call, and reused for later creatures.
    static const MeterDrain::Meter meter{&Creature::getThirst,
                                         &Creature::setThirst,
                                         false,
                                         Rings::THIRST,
                                         "You feel like drowned to death.",
                                         "You feel like dying of thirst.",
                                         " drank too much and drowned to death.",
                                         " drank too little and died of thirst."};
    MeterDrain::consume(creature, meter);
}

} // namespace quarn
