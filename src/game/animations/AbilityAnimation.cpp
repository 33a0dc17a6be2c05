/*
 * Shows one ability of the hero as text in a framed gauge and switches to the modifier while the
 * pointer is over it. Creature events, becoming visible and the pointer entering or leaving lead
 * to refresh, which reads the hero and passes both numbers to setValue. That builds a string
 * according to mouseOver, and showValue fits its font to valueRoom, which the constructor works
 * out once from the caption's width.
 */
#include "animations/AbilityAnimation.h"

#include "animations/GaugeFrame.h"
#include "animations/HudPointer.h"
#include "creatures/Ability.h"
#include "creatures/Player.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/FontManager.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/LabelAnimation.h"
#include "platform/InputEvent.h"
#include "util/FalseAlarms.h"

#include <algorithm>

namespace quarn {

namespace {

struct Layout {
    int width, height;
    int captionX, captionY, captionW, captionH;
    int valueX, valueY, valueW, valueH;
};

// Both layouts use the same label order, so the code below needs no further test of the
// resolution. The constructor places the labels from it once, while the window size getters ask
// again on each call.
const Layout& layout() {
    // The value ends two pixels short of the next gauge's frame, which overlaps this one; the
    // caption stands close to the frame, to give the value room.
    static constexpr Layout normal{128, 48, 11, 11, 50, 24, 60, 11, 53, 24};
    static constexpr Layout high{186, 64, 16, 13, 75, 36, 85, 13, 85, 35};
    return ImageDefines::isHighResolution() ? high : normal;
}

// The array order has to agree with the ability constants that refresh switches on, because the
// ability serves as the index. Outside 0..3 the result is null, and the constructor then adds no
// caption.
const char* caption(int ability) {
    static constexpr const char* CAPTIONS[] = {"STR:", "AGI:", "STA:", "CHA:"};
    return ability >= 0 && ability < 4 ? CAPTIONS[ability] : nullptr;
}

// Uses the same index order and the same null result outside 0..3 as caption.
const char* explanation(int ability) {
    static constexpr const char* TEXTS[] = {
        AbilityAnimation::STRENGTH_TEXT, AbilityAnimation::AGILITY_TEXT,
        AbilityAnimation::STAMINA_TEXT, AbilityAnimation::CHARISMA_TEXT};
    return ability >= 0 && ability < 4 ? TEXTS[ability] : nullptr;
}

} // namespace

AbilityAnimation::AbilityAnimation(int which, int x, int y)
    : WindowAnimation(ImageDefines::getDefaultWindowPath(), x, y, getWindowWidth(),
                      getWindowHeight(), "AbilityAnimation"),
      ability(which) {
    setFrameInsets(GaugeFrame::LEFT, GaugeFrame::RIGHT);
    setClickable(true);
    const Layout& l = layout();
    // What the value may take: from a pixel after the caption's text to its own right edge.
    int valueLeft = l.valueX;
    if (const char* text = caption(which)) {
        auto label =
            std::make_shared<LabelAnimation>(l.captionX, l.captionY, l.captionW, l.captionH);
        label->setFont(FontDefines::getDefaultValueFont());
        label->setText(std::string(text));
        label->setVisible(true);
        addChild(label);
        // The value's room shrinks only where the caption reaches past the value label's left
        // edge. In the normal layout a text 52 wide ends at 11 + 2 + 52 = 65, which replaces 60;
        // one of 47 or less changes nothing.
        valueLeft = std::max(valueLeft,
                             l.captionX + 2 +
                                 FontManager::getStringWidth(label->getFont(), std::string(text)));
    }
    // With valueLeft at 65 in the normal layout this gives 60 + 53 - 2 - 65 = 46.
    valueRoom = l.valueX + l.valueW - 2 - valueLeft;
    value = std::make_shared<LabelAnimation>(l.valueX, l.valueY, l.valueW, l.valueH);
    value->setFont(FontDefines::getDefaultValueFont());
    value->setColor(Color(255, 255, 255));
    value->setAlign(LabelAnimation::ALIGN_RIGHT);
    value->setVisible(true);
    addChild(value);
    // Has to come after the value label and valueRoom are set, since showValue uses both. It
    // leaves "0 / 0" until a refresh finds a hero.
    setValue(0, 0);
}

AbilityAnimation::~AbilityAnimation() = default;

int AbilityAnimation::getWindowWidth() {
    return layout().width;
}

int AbilityAnimation::getWindowHeight() {
    return layout().height;
}

// Seven is the neutral value and counts as positive: 4 gives "-3" and 7 gives "+0".
std::string AbilityAnimation::getModifierText(int v) {
    // GCC 12 warns falsely of an overlapping copy for a literal put in front of a fresh string.
    QUARN_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    if (v < 7) {
        return "-" + std::to_string(7 - v);
    }
    return "+" + std::to_string(v - 7);
    QUARN_GCC_FALSE_ALARM_END
}

// A raised value gets the prefix "$2", a lowered one "$1", and an equal one none. For 9 over 7 the
// text is "$29$7 / 7", the "$7" keeping the prefix off the base; under the pointer it is "$2+2".
void AbilityAnimation::setValue(int modified, int base) {
    const std::string colour = modified > base ? "$2" : modified < base ? "$1" : "";
    if (mouseOver) {
        showValue(colour + getModifierText(modified));
        return;
    }
    const std::string m = std::to_string(modified);
    const std::string b = std::to_string(base);
    showValue(colour.empty() ? m + " / " + b : colour + m + "$7 / " + b);
}

// Starts from the default font every time, so a shorter text gets its full size back after a
// longer one was shrunk.
void AbilityAnimation::showValue(const std::string& text) {
    // Two two-digit numbers set wider than the room beside the caption: a size smaller then.
    value->setFont(FontDefines::shrinkToWidth(FontDefines::getDefaultValueFont(),
                                              LabelAnimation::getShadowString(text), valueRoom));
    value->setText(text);
}

// Without a hero, or with an ability outside the four, the last text stays.
void AbilityAnimation::refresh() {
    const auto hero = Singletons::player;
    if (!hero) {
        return;
    }
    switch (ability) {
    case Ability::STRENGTH:
        setValue(hero->getModifiedStrength(), hero->getStrength());
        break;
    case Ability::AGILITY:
        setValue(hero->getModifiedAgility(), hero->getAgility());
        break;
    case Ability::STAMINA:
        setValue(hero->getModifiedStamina(), hero->getStamina());
        break;
    case Ability::CHARISMA:
        setValue(hero->getModifiedCharisma(), hero->getCharisma());
        break;
    default:
        break;
    }
}

// Rereads the hero when shown, because changes made while the gauge was detached did not reach it.
void AbilityAnimation::setVisible(bool visible) {
    WindowAnimation::setVisible(visible);
    if (visible) {
        listening.attach();
        refresh();
    } else {
        listening.detach();
    }
}

// The event only triggers a reread of this gauge's own ability, so a change to another ability
// does no more than set the same text again.
void AbilityAnimation::handleCreatureEvent(const CreatureEvent& event) {
    switch (event.getID()) {
    case CreatureEvent::STRENGTH_MODIFIED:
    case CreatureEvent::AGILITY_MODIFIED:
    case CreatureEvent::STAMINA_MODIFIED:
    case CreatureEvent::CHARISMA_MODIFIED:
    case CreatureEvent::EQUIPMENT_CHANGED:
    case CreatureEvent::EFFECTS_CHANGED:
    case CreatureEvent::STATUS_CHANGED:
        refresh();
        break;
    default:
        break;
    }
}

std::shared_ptr<MouseCursor> AbilityAnimation::getCursor() {
    // A special cursor (aiming, trading) stays while the pointer crosses the gauge.
    if (gfx && gfx->getMouseCursor() && gfx->getMouseCursor() != gfx->getDefaultCursor()) {
        return gfx->getMouseCursor();
    }
    return nullptr;
}

void AbilityAnimation::handleMouseEvent(MouseEvent& event) {
    // Adds the gauge's absolute position to the event's, then centres the tool tip on the pointer,
    // ten pixels above it. The left edge stops at 0: a pointer at 50 with a tip 200 wide would
    // otherwise give -50.
    const auto place = [&] {
        const int x = getAbsoluteX() + event.getX();
        const int y = getAbsoluteY() + event.getY();
        HudPointer::showToolTipAt(std::max(0, x - HudPointer::getToolTipWidth() / 2),
                                  y - HudPointer::getToolTipHeight() - 10);
    };
    switch (event.getID()) {
    case MouseEvent::MOUSE_ENTERED:
        HudPointer::clearViewCursors();
        // Has to be set before refresh, as setValue chooses between modifier and number pair by
        // it; the exit case keeps the same order.
        mouseOver = true;
        refresh();
        if (const char* text = explanation(ability)) {
            HudPointer::setToolTipText(std::string(text));
        }
        // Follows the text, since placing reads the tool tip's width and height.
        place();
        break;
    case MouseEvent::MOUSE_MOVED:
        place();
        break;
    case MouseEvent::MOUSE_EXITED:
        HudPointer::hideToolTip();
        mouseOver = false;
        refresh();
        break;
    default:
        break;
    }
}

} // namespace quarn
