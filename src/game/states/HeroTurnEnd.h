#pragma once

#include <memory>

namespace quarn {

class Area;
class Player;

// What follows every action of the hero that used its turn, after the hero's own end-of-turn
// work: at most one tutorial hint (which includes noticing that the dungeon is cleared), the
// scripted final phase of the game and the profile's reward checks. Runs on the render thread.
class HeroTurnEnd {
public:
    HeroTurnEnd() = delete;

    // The three steps in their order; nothing without a level or a hero.
    static void run(const std::shared_ptr<Area>& area, const std::shared_ptr<Player>& hero);

    // Shows the first hint that is not seen yet and whose condition holds; the dungeon-cleared
    // test is one link of the chain.
    static void showTutorialHint(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Player>& hero);
    // True when the chain ends here (the level allows travel and either the dungeon was cleared
    // already, or the level goes on down, or the hero has just cleared it).
    static bool checkDungeonCleared(const std::shared_ptr<Area>& area,
                                    const std::shared_ptr<Player>& hero);
    static void handleFinalPhase(const std::shared_ptr<Area>& area,
                                 const std::shared_ptr<Player>& hero);
    static void checkRewards(const std::shared_ptr<Area>& area,
                             const std::shared_ptr<Player>& hero);

    // A creature within the 5 by 5 square around the hero that the hero's line (one blocked
    // cell allowed) reaches.
    static bool isCreatureAdjacent(const std::shared_ptr<Area>& area,
                                   const std::shared_ptr<Player>& hero);
};

} // namespace quarn
