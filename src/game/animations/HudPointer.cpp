/*
 * Passes cursor resets and tool tip calls on to the shared objects in Singletons, looked up afresh
 * on each call. Where the object is absent the call does nothing, and the size getters answer 0.
 */
#include "animations/HudPointer.h"

#include "animations/GameAnimation.h"
#include "animations/InventoryHost.h"
#include "animations/TownAnimation.h"
#include "defines/Singletons.h"
#include "gfx/animations/ToolTipAnimation.h"

namespace quarn {

void HudPointer::clearViewCursors() {
    // The dungeon view joins once it holds item windows of its own.
    if (auto view = std::dynamic_pointer_cast<InventoryHost>(Singletons::gameAnimation)) {
        // Reached only if the game view implements InventoryHost; otherwise the cast gives null.
        view->clearMouseCursors();
    }
    if (Singletons::townAnimation) {
        Singletons::townAnimation->clearMouseCursors();
    }
}

void HudPointer::setToolTipText(const std::optional<std::string>& text) {
    if (Singletons::tooltip) {
        Singletons::tooltip->setText(text);
    }
}

void HudPointer::showToolTipAt(int x, int y) {
    if (auto tip = Singletons::tooltip) {
        // Moved before it is shown, so that it does not appear at its old place first.
        tip->setLocation(x, y);
        tip->setVisible(true);
    }
}

void HudPointer::hideToolTip() {
    if (Singletons::tooltip) {
        Singletons::tooltip->setVisible(false);
    }
}

int HudPointer::getToolTipWidth() {
    return Singletons::tooltip ? Singletons::tooltip->getContentWidth() : 0;
}

int HudPointer::getToolTipHeight() {
    return Singletons::tooltip ? Singletons::tooltip->getContentHeight() : 0;
}

} // namespace quarn
