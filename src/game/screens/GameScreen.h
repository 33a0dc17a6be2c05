#pragma once

#include "screens/StandInScreen.h"

#include <memory>

namespace quarn {

class Area;
class GameAnimation;

// The screen the game is played on. It builds and publishes what the rest of the game reaches
// through the registry (the dungeon view, the loot tip, the combat log, the console and the
// shared tooltip) in their places of the drawing order; the town, the editor and the HUD grow
// in between.
class GameScreen : public StandInScreen {
public:
    GameScreen(int width, int height);

    // Attaches the screen to the current hero and prepares play: a hero without a level gets a
    // first dungeon level with its up entrance. Without a hero the game is closed instead.
    void enterGame();
    // Detaches from the hero and hides the screen.
    void exitGame();

    // Shows the screen with the map editor instead of the game views.
    void enterEditor(bool newMap);
    // Closes the editor and shows the game views again.
    void exitEditor();

private:
    // The level the hero entered play on, held while the hero plays (a creature only refers to
    // its level); the dungeon view holds the level it shows as well.
    std::shared_ptr<Area> playLevel;
    // Built once, for the program's lifetime, and registered for the rules.
    std::shared_ptr<GameAnimation> dungeonView;

    void showGameAnimations();
    void hideGameAnimations();
};

} // namespace quarn
