// The dungeon view's mouse: clicks on the cells around the hero become the same commands as the
// keys (steps, attacks, rests, uses, stairs), the targeting cursor follows the pointer and is
// confirmed or cancelled by a click, a held button repeats its command, and the middle button
// and the wheel open and close the windows. The handlers run under the scene lock that the
// surface takes for one input event or one frame; they take none of their own.

#include "animations/GameAnimation.h"

#include "animations/DialogueAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/TargetingCursor.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Item.h"
#include "gfx/MouseCursor.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "logic/AI.h"
#include "logic/Actions.h"
#include "states/CreatureLoopState.h"
#include "states/ProcessInputState.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdlib>

namespace quarn {

int GameAnimation::cellOffset(int pixel, int size, double scale) const {
    const int tile = ImageDefines::TILE_WIDTH;
    const int a = static_cast<int>((pixel - size / 2) / (scale != 0.0 ? scale : 1.0));
    // Integer division rounds towards zero, so half a cell either way is the hero's own.
    return a > 0 ? (a + tile / 2) / tile : (a - tile / 2) / tile;
}

void GameAnimation::setMouseTickDelay(const MouseEvent& event) {
    Sequencer* surface = Animation::gfx;
    if (!surface) {
        return;
    }
    const int px = std::abs(event.getX() - getWidth() / 2);
    const int py = std::abs(event.getY() - getHeight() / 2);
    const int half = ImageDefines::TILE_WIDTH / 2;
    if (px <= half && py <= half) {
        surface->setMouseTickDelay(Sequencer::DEFAULT_MOUSE_TICK_DELAY / 2);
        return;
    }
    const int d = static_cast<int>(std::sqrt(static_cast<double>(px) * px + double(py) * py));
    // The surface raises anything below its minimum.
    surface->setMouseTickDelay(Sequencer::DEFAULT_MOUSE_TICK_DELAY - d / 2);
}

std::shared_ptr<MouseCursor> GameAnimation::getCursor() {
    const Sequencer* surface = Animation::gfx;
    if (!surface || surface->getMouseCursor() == surface->getDefaultCursor()) {
        return nullptr;
    }
    return surface->getMouseCursor();
}

void GameAnimation::handleMouseEvent(MouseEvent& event) {
    if (!Singletons::player) {
        return;
    }
    // A conversation takes the mouse off the level until it is over; a tutorial page does not.
    if (dialogueVisible && dialogueAnimation->getData()) {
        return;
    }
    int cellX = cellOffset(event.getX(), getWidth(), getScaleX());
    int cellY = cellOffset(event.getY(), getHeight(), getScaleY());
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
    case Sequencer::MOUSE_TICKED: {
        setMouseTickDelay(event);
        if (cellX != 0 && cellY != 0) {
            // Only between the two slopes of 1:2 does a click stay diagonal.
            const int px = std::abs(event.getX() - getWidth() / 2);
            const int py = std::abs(event.getY() - getHeight() / 2);
            if (px >= 2 * py) {
                cellY = 0;
            } else if (py >= 2 * px) {
                cellX = 0;
            }
        }
        cellX = std::clamp(cellX, -1, 1);
        cellY = std::clamp(cellY, -1, 1);
        if (event.getButton() == MouseEvent::BUTTON1) {
            handleLeftPress(event, cellX, cellY);
        } else if (event.getButton() == MouseEvent::BUTTON3) {
            handleRightPress(event, cellX, cellY);
        }
        // The middle button acts on its release.
        break;
    }
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() == MouseEvent::BUTTON1) {
            handleLeftRelease();
        } else if (event.getButton() == MouseEvent::BUTTON2) {
            handleMiddleButtonPressed(event);
        }
        break;
    case MouseEvent::MOUSE_MOVED:
        if (isCursorVisible()) {
            cursor->setLocation(cellX, cellY);
        }
        if (Singletons::tooltip) {
            Singletons::tooltip->setVisible(false);
        }
        break;
    case MouseEvent::MOUSE_DRAGGED:
        if (event.getX() < 0 || event.getY() < 0 || event.getX() >= getWidth() ||
            event.getY() >= getHeight()) {
            clearMouseCursors();
        }
        setMouseTickDelay(event);
        break;
    case MouseEvent::MOUSE_WHEEL:
        handleMiddleButtonPressed(event);
        break;
    default:
        break;
    }
}

void GameAnimation::handleLeftPress(const MouseEvent& event, int cellX, int cellY) {
    if (event.getID() == MouseEvent::MOUSE_PRESSED && !isCursorVisible()) {
        leftPressed = true;
    }
    if (waitForAnimation) {
        // A click elsewhere hurries the creatures' animations and waits for the hero's turn.
        if (isCreatureLoopRunning() && !ctrlPressed && (cellX != 0 || cellY != 0)) {
            AI::skipAllAnimations = true;
            holdMouseEvent(event);
            stopActionAnimations();
        }
        return;
    }
    if (waitForJump) {
        // Only the four straight directions jump; the prompt stays open for anything else.
        int direction = -1;
        if (cellX == 0 && cellY == -1) {
            direction = Actions::NORTH;
        } else if (cellX == 0 && cellY == 1) {
            direction = Actions::SOUTH;
        } else if (cellX == 1 && cellY == 0) {
            direction = Actions::EAST;
        } else if (cellX == -1 && cellY == 0) {
            direction = Actions::WEST;
        }
        if (direction >= 0) {
            waitForJump = false;
            jump(direction);
        }
        return;
    }
    const std::shared_ptr<Player> hero = Singletons::player;
    auto* requests = getInputRequests();
    if (waitForTravel || hero->getHealth() <= 0 || !isAwaitingHero() || !requests) {
        return;
    }
    if (isCursorVisible()) {
        finishCursorAction();
    } else if (leftPressed && !talentWindowVisible && !castWindowVisible && !lootWindowVisible &&
               !inventoryVisible) {
        if (cellX == 0 && cellY == 0) {
            requests->rest();
        } else if (ctrlPressed) {
            requests->use(cellX, cellY);
        } else {
            requests->move(cellX, cellY);
            lootAnimation->setCursorLocation(0, 0);
        }
    }
}

void GameAnimation::handleRightPress(const MouseEvent& event, int cellX, int cellY) {
    if (isCursorVisible()) {
        sendEscape(event);
        return;
    }
    if (waitForTravel) {
        if (cellX == 0 && cellY == 0) {
            confirmTravel();
        }
        return;
    }
    if (lootWindowVisible) {
        sendAction(event, KeyDefines::ALT, false);
        return;
    }
    const std::shared_ptr<Player> hero = Singletons::player;
    auto* requests = getInputRequests();
    if (hero->getHealth() <= 0 || waitForAnimation || !isAwaitingHero() || !requests ||
        talentWindowVisible || castWindowVisible || inventoryVisible) {
        return;
    }
    if (cellX == 0 && cellY == 0 && !dialogueVisible) {
        requests->enter(0, 0);
    } else {
        // Also the hero's own cell while a tutorial page is open.
        requests->use(cellX, cellY);
    }
}

void GameAnimation::handleLeftRelease() {
    const Sequencer* surface = Animation::gfx;
    if (surface && surface->getMouseCursor() &&
        surface->getMouseCursor() != surface->getDefaultCursor()) {
        const auto* carried =
            std::any_cast<std::shared_ptr<Item>>(&surface->getMouseCursor()->getDragObject());
        if (carried && *carried) {
            const std::shared_ptr<Item> item = *carried;
            if (inventoryAnimation->contains(item)) {
                // Let go over the level, the hero's item is sold to the merchant in a trade and
                // dropped otherwise; while the hero may not act it goes back to the backpack.
                if (!canHeroAct()) {
                    inventoryAnimation->clearMouseCursor();
                } else if (inventoryVisible &&
                           getInventoryMode() == InventoryAnimation::SELL_ITEM) {
                    sellItem(item, true);
                } else {
                    dropItem(item);
                }
            } else if (lootAnimation->contains(item)) {
                lootAnimation->clearMouseCursor();
            }
        }
    }
    leftPressed = false;
}

void GameAnimation::handleMiddleButtonPressed(MouseEvent& event) {
    if (!Singletons::player) {
        return;
    }
    if (isCursorVisible()) {
        if (!turnCursorToItemTarget()) {
            sendEscape(event);
        }
        return;
    }
    const int centre = getWidth() / 2;
    const int quarter = getMinimumWindowWidth() / 4;
    if (event.getX() < centre - quarter) {
        sendAction(event, KeyDefines::EXERT, true);
    } else if (event.getX() < centre + quarter) {
        if (lootWindowVisible) {
            sendAction(event, KeyDefines::ALT, false);
        } else if (castWindowVisible || talentWindowVisible) {
            sendEscape(event);
        } else {
            sendAction(event, KeyDefines::ALT, true);
        }
    } else {
        sendAction(event, KeyDefines::EQUIP, true);
    }
}

void GameAnimation::sendEscape(const MouseEvent& cause) {
    // No key character: the Escape of a mouse button closes and cancels but opens no menu.
    KeyEvent escape(KeyEvent::KEY_PRESSED, cause.getWhen(), cause.getModifiers(),
                    KeyEvent::VK_ESCAPE, KeyEvent::CHAR_UNDEFINED);
    handleKeyEvent(escape);
}

void GameAnimation::sendAction(const MouseEvent& cause, int action, bool pressed) {
    const auto& keys = Singletons::keyConfig;
    if (!keys) {
        return;
    }
    // A view that no shared pointer owns has no source to give its keys; it sends none.
    const auto self = weak_from_this().lock();
    std::optional<KeyEvent> key =
        pressed ? keys->createKeyPressedEvent(self, cause.getModifiers(), action)
                : keys->createKeyReleasedEvent(self, cause.getModifiers(), action);
    // An action bound to no key does nothing.
    if (key) {
        handleKeyEvent(*key);
    }
}

} // namespace quarn
