#include "animations/GameAnimation.h"

#include "animations/CombatLogAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "defines/TutorialDefines.h"
#include "interfaces/ClientInterface.h"
#include "states/WaitForInputState.h"

namespace quarn {

void GameAnimation::update(Graphics& g) {
    if (!area) {
        return;
    }
    // A step never runs in a frame that begins with a repaint pending: what the last step
    // changed is on screen before the next one.
    State* state = stateMachine.getState();
    if (state && !getRepaint()) {
        state->proceed();
    }
    // A held event waits until the hero's command is awaited: a frame that only draws a
    // pending repaint leaves the wait state asleep, and the event would be handled for nothing.
    const auto* waiting = dynamic_cast<const WaitForInputState*>(state);
    const bool awaited = !waiting || waiting->getState() == WaitForInputState::READY;
    if (state && state == waitForInputState && awaited) {
        // One held event a frame, keys first.
        if (delayedKeyEvent) {
            KeyEvent key = *delayedKeyEvent;
            delayedKeyEvent.reset();
            handleKeyEvent(key);
        } else if (delayedMouseEvent) {
            MouseEvent mouse = *delayedMouseEvent;
            delayedMouseEvent.reset();
            handleMouseEvent(mouse);
        }
    }
    AreaAnimation::update(g);
}

bool GameAnimation::changesByItself() const {
    if (AreaAnimation::changesByItself()) {
        return true;
    }
    const State* state = stateMachine.getState();
    if (!area || !state) {
        return false;
    }
    const auto* waiting = dynamic_cast<const WaitForInputState*>(state);
    const bool awaited = waiting && waiting->getState() == WaitForInputState::READY;
    return !awaited || delayedKeyEvent || delayedMouseEvent;
}

void GameAnimation::setCenterLocation(int x, int y) {
    AreaAnimation::setCenterLocation(x, y);
    if (area && particleEffects) {
        particleEffects->setLocation(getDisplayX(), getDisplayY());
    }
}

bool GameAnimation::holdKeyEvent(const KeyEvent& event) {
    if (delayedKeyEvent) {
        return false;
    }
    delayedKeyEvent = event;
    return true;
}

bool GameAnimation::holdMouseEvent(const MouseEvent& event) {
    if (delayedMouseEvent) {
        return false;
    }
    delayedMouseEvent = event;
    return true;
}

void GameAnimation::render(Graphics& g, const CellRect& cells) {
    checkDeath();
    AreaAnimation::render(g, cells);
}

// Every turn of the hero ends with a repaint, so the death is seen in the first repainted frame
// after the hero's health fell and the last animation ended.
void GameAnimation::checkDeath() {
    const auto& hero = Singletons::player;
    if (!hero || hero->getHealth() > 0 || waitForDeath || waitForAnimation) {
        return;
    }
    if (Singletons::combatLog) {
        Singletons::combatLog->println("You die. Press $7[Enter]$0 to continue.");
    }
    if (Singletons::client) {
        Singletons::client->buttonPressed(ButtonDefines::SAVE_HERO_BUTTON);
    }
    showTutorial(TutorialDefines::FACE_OF_DEATH);
    waitForDeath = true;
    // Death's page must not open under the pack and the loot beside it.
    if (inventoryVisible) {
        toggleInventory(0);
        if (lootWindowVisible) {
            hideLootAnimation();
            hideTip();
        }
    }
}

int GameAnimation::getMinimumWindowWidth() const {
    return ImageDefines::isHighResolution() ? 1440 : 960;
}

int GameAnimation::getHorizontalWindowOffset() const {
    return ImageDefines::isHighResolution() ? 13 : 4;
}

int GameAnimation::getVerticalWindowOffset() const {
    return ImageDefines::isHighResolution() ? 145 + (getHeight() - 900) / 2
                                            : 104 + (getHeight() - 600) / 2;
}

int GameAnimation::getActionBarLeftOffset() const {
    return ImageDefines::isHighResolution() ? 391 : 260;
}

int GameAnimation::getActionBarBottomOffset() const {
    return ImageDefines::isHighResolution() ? 195 + (getHeight() - 900) / 2
                                            : 133 + (getHeight() - 600) / 2;
}

} // namespace quarn
