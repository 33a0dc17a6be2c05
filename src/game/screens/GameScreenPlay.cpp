// Entering and leaving play and the editor on the game screen.

#include "screens/GameScreen.h"

#include "animations/EditorAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/HealthBarAnimation.h"
#include "animations/TownAnimation.h"
#include "creatures/Beast.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "logic/Target.h"
#include "util/Debugger.h"

namespace quarn {

namespace {

// A generated first level without an up entrance is replaced; the tries are bounded so that a
// broken generator cannot hang the dispatcher.
constexpr int FIRST_LEVEL_TRIES = 100;

// The account's dog comes along on a new hero's first steps, not to a hero who has played or
// already has company.
bool bringsTheDog(const Player& hero) {
    return hero.getStatistic(Statistics::TURNS_PLAYED) == 0 && hero.getFriendCount() == 0 &&
           Singletons::keyConfig && Singletons::keyConfig->getHeirloom(RewardDefines::CANIS_WOOFUS);
}

} // namespace

void GameScreen::enterGame() {
    screenRoot->setEnabled(true, true);
    screenRoot->setOpacity(1.0);
    const auto hero = Singletons::player;
    if (!hero) {
        exitGame();
        return;
    }
    heroListening.attach(hero);
    healthBar->listenToHero();
    // The dungeon chain a load read is kept while the hero plays on it.
    if (auto chain = hero->takeLoadedDungeon()) {
        playLevel = chain;
    }
    if (!hero->getArea() && !placeOnFirstLevel(hero)) {
        exitGame();
        return;
    }
    if (!playLevel) {
        playLevel = hero->getArea();
    }
    if (const auto level = hero->getArea()) {
        Debugger::println("GameScreen.enterGame: " + level->toString(), Debugger::DEBUG);
    }
    dungeonView->setArea(hero->getArea());
    dungeonView->initAnimation();
    townView->setMerchandise(hero->getTownItems());
    showGameAnimations();
}

bool GameScreen::placeOnFirstLevel(const std::shared_ptr<Player>& hero) {
    // The entrance is kept as a plain cell, not as an optional assigned in the loop: GCC 12 lost
    // track of those assignments and warned that the optional could be read uninitialised.
    std::shared_ptr<Area> level;
    Location entrance;
    bool found = false;
    for (int tries = 0; !found && tries < FIRST_LEVEL_TRIES; ++tries) {
        level = tries == 0 ? Area::createArea(2, true, true) : Area::createArea(2, true);
        if (const auto up = level ? level->getEntranceUp() : std::nullopt) {
            entrance = *up;
            found = true;
        }
    }
    if (!found) {
        Debugger::println("GameScreen.enterGame: no first level with an up entrance",
                          Debugger::ERROR);
        return false;
    }
    if (bringsTheDog(*hero)) {
        if (const auto next = level->getRandomAdjacentLocation(entrance.x, entrance.y)) {
            auto dog = std::make_shared<Beast>(Beast::PLAYER_DOG_NAME);
            level->addCreature(dog, next->x, next->y);
            dog->setTarget(std::make_shared<Target>(std::static_pointer_cast<Creature>(hero)));
            dog->addFriend(std::static_pointer_cast<Creature>(hero));
        }
    }
    // On the level's list, as every creature is: the level draws, lights and moves only what it
    // holds.
    level->addCreature(hero, entrance.x, entrance.y);
    playLevel = level;
    return true;
}

void GameScreen::exitGame() {
    updateEffects(nullptr);
    // The health bar stays registered: it follows whichever hero plays next.
    heroListening.detach();
    dungeonView->exitAnimation();
    playLevel.reset();
    setVisible(false);
}

void GameScreen::enterEditor(bool newMap) {
    screenRoot->setEnabled(true, true);
    screenRoot->setVisible(true);
    screenRoot->setOpacity(1.0);
    hideGameAnimations();
    editorView->initAnimation(newMap);
    // The editor takes the keyboard focus itself.
    editorView->setVisible(true);
}

void GameScreen::exitEditor() {
    editorView->setVisible(false);
    // Leaving saves the edited map.
    editorView->exitAnimation();
    showGameAnimations();
}

} // namespace quarn
