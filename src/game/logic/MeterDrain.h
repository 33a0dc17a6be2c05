#pragma once

#include <memory>

namespace quarn {

class Creature;
class Ring;

// The per-turn drain of a hunger or thirst meter, shared by Hunger and Thirst.
class MeterDrain {
public:
    // What tells the two meters apart.
    struct Meter {
        int (Creature::*get)() const;
        void (Creature::*set)(int);
        // Haste speeds up hunger only.
        bool countsHaste;
        // The ring effect that triples this meter's drain.
        int ringBit;
        const char* overLine;
        const char* underLine;
        const char* overDeath;
        const char* underDeath;
    };

    MeterDrain() = delete;

    static void consume(Creature* creature, const Meter& meter);
    // The drain after the worn ring (none allowed) of the first or second ring slot: an
    // unblessed ring of haste doubles it, the meter's own ring triples it, a ring of sustenance
    // stops it (unblessed, on every other of the hero's turns, the slots taking turns).
    static int getConsumption(int drain, const std::shared_ptr<Ring>& ring, bool secondRing,
                              const Meter& meter);
};

} // namespace quarn
