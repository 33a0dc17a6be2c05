/*
 * Draws one square of the HUD from one of three sources: an item, an effect or a special code.
 * Each setter clears the other two, and the getters ask in the order item, effect, code. update()
 * turns the source into an icon and a clock face and records both in drawn, which
 * changesByItself() compares with the present state to ask for a new frame. The mouse handler puts
 * the matching text from tooltips() into the shared tool tip.
 */
#include "animations/EffectAnimation.h"

#include "animations/HudPointer.h"
#include "creatures/Effect.h"
#include "defines/ImageDefines.h"
#include "equipment/Item.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"

#include <string>

namespace quarn {

EffectAnimation::EffectAnimation(int x, int y) {
    setName("EffectAnimation");
    setClickable(true);
    image = ImageDefines::loadImage(EFFECT_ICONS);
    clock = ImageDefines::loadImage(EFFECT_CLOCK);
    if (image) {
        // The sheet is ten icons wide and ten high, so a tenth of each side is one icon. Without
        // the sheet no size is set here.
        setSize(image->getWidth() / 10, image->getHeight() / 10);
    }
    setLocation(x, y);
}

EffectAnimation::~EffectAnimation() = default;

void EffectAnimation::setEffect(std::shared_ptr<Effect> shown) {
    effect = std::move(shown);
    shownItem.reset();
    specialEffect = 0;
    specialDuration = 0;
}

void EffectAnimation::setItem(std::shared_ptr<Item> shown) {
    shownItem = std::move(shown);
    effect.reset();
    specialEffect = 0;
    specialDuration = 0;
}

void EffectAnimation::setSpecialEffect(int code) {
    specialEffect = code;
    // The duration restarts at 0, so setSpecialDuration() must be called after this, not before,
    // for a clock to appear.
    specialDuration = 0;
    effect.reset();
    shownItem.reset();
}

int EffectAnimation::getIconNumber() const {
    if (shownItem) {
        return 0;
    }
    if (effect) {
        return effect->getType();
    }
    return specialEffect > 0 ? specialEffect : 0;
}

int EffectAnimation::getRemainingTurns() const {
    if (shownItem) {
        return 0;
    }
    if (effect) {
        return effect->getDuration();
    }
    return specialEffect > 0 ? specialDuration : 0;
}

int EffectAnimation::getClockFace() const {
    const int icon = getIconNumber();
    const int turns = getRemainingTurns();
    if (icon <= 0 || icon >= ICONS || turns < 1 || turns > CLOCK_FACES) {
        return -1;
    }
    // Faces count from 0: 1 turn gives face 0 and 11 turns give face 10, while 12 turns show no
    // clock yet.
    return turns - 1;
}

bool EffectAnimation::changesByItself() const {
    // Comparing faces rather than turns saves frames: from 20 turns down to 12 the face stays -1
    // and nothing is redrawn.
    return !drawn || *drawn != shown();
}

void EffectAnimation::update(Graphics& g) {
    // Recorded before the early returns, so that a square with nothing to draw also counts as
    // drawn; otherwise changesByItself() would stay true.
    drawn = shown();
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= 0) {
        return;
    }
    if (shownItem) {
        const auto large = shownItem->getLargeImage();
        if (!large) {
            return;
        }
        // Cuts the middle out of the large picture: 64 pixels in a square of 48 start at 8. A
        // negative offset draws nothing.
        const int sx = (large->getWidth() - w) / 2;
        const int sy = (large->getHeight() - h) / 2;
        if (sx >= 0 && sy >= 0) {
            g.drawImage(*large, 0, 0, w, h, sx, sy, w, h);
        }
        return;
    }
    const int icon = getIconNumber();
    // A number outside the sheet (a damaged save's effect) draws nothing.
    if (icon <= 0 || icon >= ICONS || !image) {
        return;
    }
    // Icon 27 lies in column 7 of row 2.
    g.drawImage(*image, 0, 0, w, h, (icon % 10) * w, (icon / 10) * h, w, h);
    const int face = getClockFace();
    if (face >= 0 && clock) {
        const bool high = ImageDefines::isHighResolution();
        const int size = high ? 36 : 24;
        g.drawImage(*clock, high ? 5 : 3, 1, size, size, face * size, 0, size, size);
    }
}

void EffectAnimation::handleMouseEvent(MouseEvent& event) {
    switch (event.getID()) {
    case MouseEvent::MOUSE_ENTERED: {
        // No window: a drag that comes here ends, as over the gauges, and its item goes back.
        HudPointer::clearViewCursors();
        // An item has no text; a special code counts only when set.
        const int icon = shownItem           ? -1
                         : effect            ? effect->getType()
                         : specialEffect > 0 ? specialEffect
                                             : -1;
        if (icon >= 0 && icon < ICONS) {
            HudPointer::setToolTipText(std::string(tooltips()[std::size_t(icon)]));
        } else {
            HudPointer::setToolTipText(std::nullopt);
        }
        // Entering also places the tip, without waiting for the first move.
        [[fallthrough]];
    }
    case MouseEvent::MOUSE_MOVED: {
        const int x = getAbsoluteX() + event.getX();
        const int y = getAbsoluteY() + event.getY();
        HudPointer::showToolTipAt(x - HudPointer::getToolTipWidth(), y);
        break;
    }
    case MouseEvent::MOUSE_EXITED:
        HudPointer::hideToolTip();
        break;
    default:
        break;
    }
}

} // namespace quarn
