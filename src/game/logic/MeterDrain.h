#pragma once

namespace quarn {

class Creature;

// The per-turn drain of a hunger or thirst meter, shared by Hunger and Thirst.
class MeterDrain {
public:
    // What tells the two meters apart.
    struct Meter {
        int (Creature::*get)() const;
        void (Creature::*set)(int);
        // Haste speeds up hunger only.
        bool countsHaste;
        const char* overLine;
        const char* underLine;
        const char* overDeath;
        const char* underDeath;
    };

    MeterDrain() = delete;

    static void consume(Creature* creature, const Meter& meter);
};

} // namespace quarn
