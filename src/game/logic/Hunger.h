#pragma once

#include "logic/MeterBands.h"

#include <array>
#include <memory>

namespace quarn {

class Creature;

// The hunger meter's bands and their names. The meter itself is kept by the creature.
class Hunger : public MeterBands {
public:
    Hunger() = delete;

    static constexpr int FAMISHED = 0;
    static constexpr int STARVING = 1;
    static constexpr int HUNGRY = 2;
    static constexpr int NOT_HUNGRY = 3;
    static constexpr int SATIATED = 4;
    static constexpr int BLOATED = 5;
    static constexpr int CHOKING = 6;

    // The name of each level as the status line shows it; the comfortable level has none.
    static constexpr std::array<const char*, LEVELS> HUNGER_LEVELS = {
        "Famished", "Starving", "Hungry", "", "Satiated", "Bloated", "Choking", "Dying"};

    static bool isFamished(int v) { return isInLevel(v, FAMISHED); }
    static bool isStarving(int v) { return isInLevel(v, STARVING); }
    static bool isHungry(int v) { return isInLevel(v, HUNGRY); }
    static bool isNotHungry(int v) { return isInLevel(v, NOT_HUNGRY); }
    static bool isSatiated(int v) { return isInLevel(v, SATIATED); }
    static bool isBloated(int v) { return isInLevel(v, BLOATED); }
    static bool isChoking(int v) { return isInLevel(v, CHOKING); }
    // Below 0 or above 2519.
    static bool isDying(int v) { return isOutside(v); }

    // One turn of drain: nothing for the undead, illusions, the immobile and the hero's friends.
    // A creature whose meter was already outside its range loses 1 health.
    static void consume(Creature* creature);
};

} // namespace quarn
