/*
 * Lists the talents the hero knows and lets mouse or cursor keep one of them selected. The
 * selection is stored as a row, counted over known talents only, while the hero and the talent
 * tables work with bits; bitOfRow translates from one to the other on each request. Nothing about
 * the known talents is cached, so drawing, selecting and clicking follow the hero's present state.
 */
#include "animations/TalentWindowAnimation.h"

#include "animations/events/MouseInterfaceEvent.h"
#include "creatures/Player.h"
#include "defines/ColorDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "knowledge/Talents.h"
#include "platform/InputEvent.h"

namespace quarn {

TalentWindowAnimation::TalentWindowAnimation()
    : ListWindowAnimation("Use talent:", "TalentWindowAnimation") {
    talents = ImageDefines::loadImage(TALENT_ICONS);
}

int TalentWindowAnimation::getKnownTalents() const {
    const auto hero = Singletons::player;
    int known = 0;
    for (int i = 0; hero && i < Talents::ENTRIES; ++i) {
        known += hero->isTalentKnown(1 << i) ? 1 : 0;
    }
    return known;
}

// The row counter moves on only at known talents, because the test before it stops the expression
// early. With bits 0, 3 and 5 known, row 1 gives 3.
int TalentWindowAnimation::bitOfRow(int row) const {
    const auto hero = Singletons::player;
    for (int i = 0, r = 0; hero && i < Talents::ENTRIES; ++i) {
        if (hero->isTalentKnown(1 << i) && r++ == row) {
            return i;
        }
    }
    return -1;
}

int TalentWindowAnimation::getIndex() const {
    return bitOfRow(index);
}

int TalentWindowAnimation::getTalent() const {
    const int bit = getIndex();
    return bit < 0 ? 0 : 1 << bit;
}

// Wraps at both ends: with four known talents, row 4 selects 0 and row -1 selects 3. With none
// known the row becomes 0 and the description is cleared.
void TalentWindowAnimation::setTalent(int row) {
    const int known = getKnownTalents();
    int next = 0;
    if (row >= 0 && row < known) {
        next = row;
    } else if (row < 0 && known > 0) {
        next = known - 1;
    }
    if (next != index) {
        index = next;
        setRepaint(true);
    }
    // Done even when the row is unchanged, as a newly learned talent can shift another one into
    // it. It must follow the change of index, which getTalent reads.
    setDescription(known > 0 ? Talents::getDesc(getTalent()) : std::nullopt);
}

// Takes a mask with a single bit, not a bit number. An unknown talent leaves the selection alone.
void TalentWindowAnimation::selectTalent(int bit) {
    const auto hero = Singletons::player;
    if (!hero || bit <= 0 || !hero->isTalentKnown(bit)) {
        return;
    }
    for (int row = 0, i = bitOfRow(0); i >= 0; i = bitOfRow(++row)) {
        if (1 << i == bit) {
            setTalent(row);
            return;
        }
    }
}

void TalentWindowAnimation::moveCursor(int dx, int dy) {
    // The list has one column, so a sideways step keeps the row but still plays the sound.
    if (dx == 0 && dy != 0) {
        setTalent(index + dy);
    }
    SoundDefines::playDefaultTabSound();
}

void TalentWindowAnimation::handleMouseEvent(MouseEvent& event) {
    const int row = rowAt(event.getX(), event.getY(), false);
    const bool onTalent = row >= 0 && row < getKnownTalents();
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (onTalent) {
            mousePressIndex = row;
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        // A click counts only when button 1 is released on the row where the press began. The
        // event is not given the talent, which getTalent supplies from the selection.
        if (mousePressIndex >= 0 && row == mousePressIndex &&
            event.getButton() == MouseEvent::BUTTON1) {
            MouseInterfaceEvent used(MouseInterfaceEvent::TALENT_USED, nullptr,
                                     weak_from_this().lock(), nullptr);
            processMouseInterfaceEvent(used);
        }
        if (event.getButton() == MouseEvent::BUTTON2) {
            sendEscape(event);
        }
        // Cleared on every release, so that a later release without its own press uses nothing.
        mousePressIndex = -1;
        break;
    case MouseEvent::MOUSE_MOVED:
        // Without this check a row of -1 would wrap round and select the last talent.
        if (onTalent) {
            setTalent(row);
        }
        break;
    case MouseEvent::MOUSE_WHEEL:
        sendEscape(event);
        break;
    default:
        break;
    }
}

void TalentWindowAnimation::drawContent(Graphics& g) {
    const auto hero = Singletons::player;
    if (!hero) {
        return;
    }
    // Rows are counted here just as in bitOfRow; the two must agree, or the highlighted row and
    // the selected talent would differ.
    int r = 0;
    for (int i = 0; i < Talents::ENTRIES; ++i) {
        const int bit = 1 << i;
        if (!hero->isTalentKnown(bit)) {
            continue;
        }
        Row row;
        row.index = r;
        row.selected = r == index;
        const bool active = Talents::isActiveTalent(bit);
        row.fill = active ? ColorDefines::GREEN_FILL_COLOR : ColorDefines::RED_FILL_COLOR;
        row.edge = active ? ColorDefines::GREEN_EDGE_COLOR : ColorDefines::RED_EDGE_COLOR;
        row.name = Talents::getName(bit).value_or("");
        row.icons = talents.get();
        // The sheet holds eight icons in a row, placed by bit number: bit 10 is column 2, row 1.
        row.iconX = i % 8;
        row.iconY = i / 8;
        for (int k = 0; k < HOTKEY_SLOTS; ++k) {
            row.hotkeys[std::size_t(k)] = hero->getHotkeyedTalent(k) == bit;
        }
        drawRow(g, row);
        ++r;
    }
}

} // namespace quarn
