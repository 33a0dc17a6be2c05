// Entering and leaving play on the game screen.

#include "screens/GameScreen.h"

#include "animations/GameAnimation.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "util/Debugger.h"

namespace quarn {

namespace {

// A generated first level without an up entrance is replaced; the tries are bounded so that a
// broken generator cannot hang the dispatcher.
constexpr int FIRST_LEVEL_TRIES = 100;

} // namespace

void GameScreen::enterGame() {
    screenRoot->setEnabled(true, true);
    screenRoot->setOpacity(1.0);
    const auto hero = Singletons::player;
    if (!hero) {
        exitGame();
        return;
    }
    // The dungeon chain a load read is kept while the hero plays on it.
    if (auto chain = hero->takeLoadedDungeon()) {
        playLevel = chain;
    }
    if (!hero->getArea()) {
        auto level = Area::createArea(2, true, true);
        auto entrance = level ? level->getEntranceUp() : std::nullopt;
        for (int tries = 1; (!level || !entrance) && tries < FIRST_LEVEL_TRIES; ++tries) {
            level = Area::createArea(2, true);
            entrance = level ? level->getEntranceUp() : std::nullopt;
        }
        if (!level || !entrance) {
            Debugger::println("GameScreen.enterGame: no first level with an up entrance",
                              Debugger::ERROR);
            return;
        }
        // On the level's list, as every creature is: the level draws, lights and moves only
        // what it holds.
        level->addCreature(hero, entrance->x, entrance->y);
        playLevel = level;
        Debugger::println("GameScreen.enterGame: " + level->toString(), Debugger::DEBUG);
    }
    if (!playLevel) {
        playLevel = hero->getArea();
    }
    if (dungeonView) {
        dungeonView->setArea(hero->getArea());
        dungeonView->initAnimation();
        dungeonView->setVisible(true);
    }
}

void GameScreen::exitGame() {
    if (dungeonView) {
        dungeonView->exitAnimation();
        dungeonView->setVisible(false);
    }
    playLevel.reset();
    setVisible(false);
}

} // namespace quarn
