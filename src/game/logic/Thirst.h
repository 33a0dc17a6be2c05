#pragma once

#include "logic/MeterBands.h"

#include <array>
#include <memory>

namespace quarn {

class Creature;

// The thirst meter's bands and their names. The meter itself is kept by the creature.
class Thirst : public MeterBands {
public:
    Thirst() = delete;

    static constexpr int PARCHED = 0;
    static constexpr int DEHYDRATED = 1;
    static constexpr int THIRSTY = 2;
    static constexpr int NOT_THIRSTY = 3;
    static constexpr int SATIATED = 4;
    static constexpr int HYDRATED = 5;
    static constexpr int DRENCHED = 6;

    // The name of each level as the status line shows it; the comfortable level has none.
    static constexpr std::array<const char*, LEVELS> THIRST_LEVELS = {
        "Parched", "Dehydrated", "Thirsty", "", "Satiated", "Hydrated", "Drenched", "Dying"};

    static bool isParched(int v) { return isInLevel(v, PARCHED); }
    static bool isDehydrated(int v) { return isInLevel(v, DEHYDRATED); }
    static bool isThirsty(int v) { return isInLevel(v, THIRSTY); }
    static bool isNotThirsty(int v) { return isInLevel(v, NOT_THIRSTY); }
    static bool isSatiated(int v) { return isInLevel(v, SATIATED); }
    static bool isHydrated(int v) { return isInLevel(v, HYDRATED); }
    static bool isDrenched(int v) { return isInLevel(v, DRENCHED); }
    // Below 0 or above 2519.
    static bool isDying(int v) { return isOutside(v); }

    // One turn of drain: nothing for the undead, illusions, the immobile and the hero's friends.
    // A creature whose meter was already outside its range loses 1 health.
    static void consume(Creature* creature);
};

} // namespace quarn
