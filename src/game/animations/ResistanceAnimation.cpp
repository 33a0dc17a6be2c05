/*
 * Shows a resistance of the hero on the HUD as an icon with a "head / body" pair of numbers.
 * Making the gauge visible attaches its listener and refreshes it; from then on creature events
 * lead back to refresh, which reads both numbers from the hero, may unlock a heritage in the
 * account and passes the result to setValue. The static size methods and the constructor draw on
 * the same layout table, so the window and its contents fit together.
 */
#include "animations/ResistanceAnimation.h"

#include "animations/GaugeFrame.h"
#include "animations/HudPointer.h"
#include "creatures/Player.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "gfx/animations/ImageAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "platform/InputEvent.h"

namespace quarn {

namespace {

struct Layout {
    int width, height;
    int iconX, iconY;
    int valueX, valueY, valueW, valueH;
};

// The tables are static, so the returned reference stays valid. A gauge reads its positions once,
// in the constructor, and keeps them afterwards.
const Layout& layout() {
    // The value ends three pixels short of the next gauge's frame, which overlaps this one.
    static constexpr Layout normal{96, 48, 12, 4, 13, 11, 67, 24};
    static constexpr Layout high{137, 64, 15, 1, 17, 13, 103, 36};
    return ImageDefines::isHighResolution() ? high : normal;
}

// The heritage a resistance unlocks, with the value that unlocks it; physical has none.
struct Unlock {
    int threshold;
    int heritage;
};

// A heritage of 0 means that there is nothing to unlock. Callers must test it before the
// threshold, because the threshold of 0 that comes with it would be met by a resistance of 0.
Unlock unlockOf(int resistance) {
    switch (resistance) {
    case ResistanceAnimation::DISEASE:
        return {RewardDefines::NATURAL_THRESHOLD, RewardDefines::DISEASE_RESISTANT};
    case ResistanceAnimation::POISON:
        return {RewardDefines::NATURAL_THRESHOLD, RewardDefines::POISON_RESISTANT};
    case ResistanceAnimation::FIRE:
        return {RewardDefines::ELEMENTAL_THRESHOLD, RewardDefines::FIRE_RESISTANT};
    case ResistanceAnimation::FROST:
        return {RewardDefines::ELEMENTAL_THRESHOLD, RewardDefines::FROST_RESISTANT};
    case ResistanceAnimation::SHOCK:
        return {RewardDefines::ELEMENTAL_THRESHOLD, RewardDefines::SHOCK_RESISTANT};
    default:
        return {0, 0};
    }
}

// Pass true for the head value and false for the body value. A number that is no known resistance
// gives 0 instead of failing.
int modified(const Player& hero, int resistance, bool head) {
    switch (resistance) {
    case ResistanceAnimation::PHYSICAL:
        return hero.getModifiedPhysicalResistance(head);
    case ResistanceAnimation::DISEASE:
        return hero.getModifiedDiseaseResistance(head);
    case ResistanceAnimation::POISON:
        return hero.getModifiedPoisonResistance(head);
    case ResistanceAnimation::FIRE:
        return hero.getModifiedFireResistance(head);
    case ResistanceAnimation::FROST:
        return hero.getModifiedFrostResistance(head);
    case ResistanceAnimation::SHOCK:
        return hero.getModifiedShockResistance(head);
    default:
        return 0;
    }
}

} // namespace

ResistanceAnimation::ResistanceAnimation(int which, int x, int y)
    : WindowAnimation(ImageDefines::getDefaultWindowPath(), x, y, getWindowWidth(),
                      getWindowHeight(), "ResistanceAnimation"),
      resistance(which) {
    setFrameInsets(GaugeFrame::LEFT, GaugeFrame::RIGHT);
    setClickable(true);
    const Layout& l = layout();
    // The number is used as an index into ICONS, so it is checked first. Outside 0 to 5 the gauge
    // gets no icon and getIcon returns null, but the value label is still made.
    if (which >= 0 && which < 6) {
        const auto path = ImageDefines::getImagePath(std::string(ICONS[which]));
        image = std::make_shared<ImageAnimation>(*path, l.iconX, l.iconY);
        image->setVisible(true);
        addChild(image);
    }
    // The value sets over the icon's right side, as it always has, but never wider than its
    // own label.
    valueRoom = l.valueW - 2;
    value = std::make_shared<LabelAnimation>(l.valueX, l.valueY, l.valueW, l.valueH);
    value->setFont(FontDefines::getDefaultValueFont());
    value->setColor(Color(255, 255, 255));
    value->setAlign(LabelAnimation::ALIGN_RIGHT);
    value->setVisible(true);
    addChild(value);
    // This has to come last, since setValue uses both the label and valueRoom.
    setValue(0, 0);
}

ResistanceAnimation::~ResistanceAnimation() = default;

int ResistanceAnimation::getWindowWidth() {
    return layout().width;
}

int ResistanceAnimation::getWindowHeight() {
    return layout().height;
}

// The font is worked out from the default one on each call, not from the label's current font, so
// a size reduced for "25 / 30" does not carry over to a later "5 / 0".
void ResistanceAnimation::setValue(int head, int body) {
    const std::string text = std::to_string(head) + " / " + std::to_string(body);
    // Two two-digit numbers set wider than the room beside the icon: a size smaller then.
    value->setFont(FontDefines::shrinkToWidth(FontDefines::getDefaultValueFont(), text, valueRoom));
    value->setText(text);
}

void ResistanceAnimation::refresh() {
    const auto hero = Singletons::player;
    if (!hero) {
        return;
    }
    int head = modified(*hero, resistance, true);
    int body = modified(*hero, resistance, false);
    const Unlock unlock = unlockOf(resistance);
    const auto account = Singletons::keyConfig;
    // Head or body alone is enough to reach the threshold. Without an account nothing is unlocked,
    // yet the values are still shown, and a heritage already held is not set again.
    if (unlock.heritage != 0 && account && (head >= unlock.threshold || body >= unlock.threshold) &&
        !account->getHeritage(unlock.heritage)) {
        account->setHeritage(unlock.heritage, true);
        // Both values are read again so that a change brought by the new heritage shows at once.
        head = modified(*hero, resistance, true);
        body = modified(*hero, resistance, false);
    }
    setValue(head, body);
}

void ResistanceAnimation::setVisible(bool visible) {
    WindowAnimation::setVisible(visible);
    // A hidden gauge is detached and misses events, so showing it has to read the hero afresh.
    if (visible) {
        listening.attach();
        refresh();
    } else {
        listening.detach();
    }
}

void ResistanceAnimation::handleCreatureEvent(const CreatureEvent& event) {
    const int id = event.getID();
    // The range test relies on the resistance event numbers lying next to each other. A gauge
    // refreshes on a change to any resistance, not just its own.
    if ((id >= CreatureEvent::PHYSICAL_MODIFIED && id <= CreatureEvent::SHOCK_MODIFIED) ||
        id == CreatureEvent::EQUIPMENT_CHANGED || id == CreatureEvent::EFFECTS_CHANGED) {
        refresh();
    }
}

void ResistanceAnimation::handleMouseEvent(MouseEvent& event) {
    // Adds the gauge's own position to the event's, then centres the tooltip over the pointer with
    // a gap of 10. With the pointer at x 200 and a tooltip 80 wide, it starts at 160.
    const auto place = [&] {
        const int x = getAbsoluteX() + event.getX();
        const int y = getAbsoluteY() + event.getY();
        HudPointer::showToolTipAt(x - HudPointer::getToolTipWidth() / 2,
                                  y - HudPointer::getToolTipHeight() - 10);
    };
    switch (event.getID()) {
    case MouseEvent::MOUSE_ENTERED:
        HudPointer::clearViewCursors();
        // The text is set before place() runs, because place() asks for the tooltip's width and
        // height.
        HudPointer::setToolTipText(std::string(TOOLTIP_TEXT));
        place();
        break;
    case MouseEvent::MOUSE_MOVED:
        place();
        break;
    case MouseEvent::MOUSE_EXITED:
        HudPointer::hideToolTip();
        break;
    default:
        break;
    }
}

} // namespace quarn
