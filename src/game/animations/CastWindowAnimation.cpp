/*
 * Lists the hero's known spells on one tab per school, plus an arcane tab for the spell of the
 * worn amulet. A spell appears here in three forms: a row that counts known spells only, a bit
 * number (school * SPELLS_PER_SCHOOL + slot), and the mask 1 << number. Each tab remembers its row
 * in indexes, and school is the current tab. Mouse, cursor and outside selection all go through
 * setSchool and setSpell, which also request the repaint and update the description. Painting and
 * row lookup must count known spells in the same order, or a click would hit another spell than
 * the one shown.
 */
#include "animations/CastWindowAnimation.h"

#include "animations/events/MouseInterfaceEvent.h"
#include "creatures/Player.h"
#include "defines/ColorDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "knowledge/Amulets.h"
#include "knowledge/Spells.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"

namespace quarn {

namespace {

// Pixel layout of the tab strip for one resolution. The ends must ascend, since tabAt takes the
// first one to the right of the pointer, and TABS must not exceed their number.
struct Tabs {
    int stripTop, stripWidth, stripHeight;
    std::array<int, 4> rightEnds;
    int arcaneBadgeTop;
};

const Tabs& tabs() {
    static constexpr Tabs normal{87, 192, 13, {59, 102, 141, 208}, 125};
    static constexpr Tabs high{130, 258, 18, {82, 142, 192, 281}, 184};
    return ImageDefines::isHighResolution() ? high : normal;
}

// The icon column in the arcane row for the amulet's spell; -1 for an effect without one.
int arcaneIcon(int effect) {
    // The position in this list is the icon column, so the order has to follow the icon sheet.
    static constexpr std::array<int, 8> ARCANE = {
        Amulets::ABJURATION, Amulets::CONJURATION, Amulets::DIVINATION, Amulets::ENCHANTMENT,
        Amulets::EVOCATION,  Amulets::ILLUSION,    Amulets::NECROMANCY, Amulets::TRANSMUTATION};
    for (std::size_t i = 0; i < ARCANE.size(); ++i) {
        if (ARCANE[i] == effect) {
            return int(i);
        }
    }
    return -1;
}

} // namespace

CastWindowAnimation::CastWindowAnimation()
    : ListWindowAnimation("Cast spell:", "CastWindowAnimation") {
    schools = ImageDefines::loadImage(SPELL_SCHOOLS);
    spells = ImageDefines::loadImage(SPELL_ICONS);
}

// Gives the remembered row of a tab, unlike the overload without a parameter, which gives a bit
// number.
int CastWindowAnimation::getIndex(int tab) const {
    return tab >= 0 && tab < TABS ? indexes[std::size_t(tab)] : -1;
}

int CastWindowAnimation::bitOfRow(int tab, int row) const {
    const auto hero = Singletons::player;
    if (!hero || tab < 0 || tab >= ARCANE_TAB) {
        return -1;
    }
    for (int i = 0, r = 0; i < Spells::SPELLS_PER_SCHOOL; ++i) {
        const int bit = tab * Spells::SPELLS_PER_SCHOOL + i;
        // The row counter advances for known spells only, because && skips r++ for the others.
        // With slots 0 and 2 known, row 1 resolves to slot 2. A row past the last known spell
        // falls through to -1.
        if (hero->isSpellKnown(1 << bit) && r++ == row) {
            return bit;
        }
    }
    return -1;
}

int CastWindowAnimation::getIndex() const {
    // On the arcane tab this is -1, as bitOfRow covers the ordinary schools only.
    return bitOfRow(school, indexes[std::size_t(school)]);
}

int CastWindowAnimation::getKnownSpells(int tab) const {
    const auto hero = Singletons::player;
    if (!hero || tab < 0 || tab >= TABS) {
        return 0;
    }
    if (tab == ARCANE_TAB) {
        return getArcaneSpell() > 0 ? 1 : 0;
    }
    int known = 0;
    for (int i = 0; i < Spells::SPELLS_PER_SCHOOL; ++i) {
        known += hero->isSpellKnown(1 << (tab * Spells::SPELLS_PER_SCHOOL + i)) ? 1 : 0;
    }
    return known;
}

int CastWindowAnimation::getSpell() const {
    const int bit = getIndex();
    // The test comes first because shifting by -1 is undefined; 0 means no spell.
    return bit < 0 ? 0 : 1 << bit;
}

int CastWindowAnimation::getArcaneSpell() const {
    const auto hero = Singletons::player;
    if (!hero || !hero->getEquipment()) {
        return 0;
    }
    const auto amulet =
        std::dynamic_pointer_cast<Amulet>(hero->getEquipment()->getItem(Equipment::AMULET));
    // Zero covers an empty slot, an item that is not an amulet and an amulet without an arcane
    // spell.
    return amulet && Amulets::isArcaneItem(amulet->getEffect()) ? amulet->getEffect() : 0;
}

int CastWindowAnimation::tabAt(int x, int y) {
    const Tabs& t = tabs();
    const int top = getCombinedHeight() + t.stripTop;
    // The clickable band reaches down to the top of the list instead of stopping at stripHeight.
    if (y < top || y > getCombinedHeight() + getListTop() || x < getWindowMargin()) {
        return -1;
    }
    for (int tab = 0; tab < TABS; ++tab) {
        // Right ends are exclusive. At normal resolution x = 100 is past 59 but short of 102 and
        // gives tab 1, while x = 102 already belongs to tab 2.
        if (x < t.rightEnds[std::size_t(tab)]) {
            return tab;
        }
    }
    return -1;
}

void CastWindowAnimation::describe() {
    if (school == ARCANE_TAB) {
        const int arcane = getArcaneSpell();
        setDescription(arcane > 0 ? Amulets::getSpellDesc(arcane) : std::nullopt);
        return;
    }
    // The remembered row is 0 even for a school without known spells, so it is checked against the
    // count before a description is looked up.
    setDescription(indexes[std::size_t(school)] < getKnownSpells(school)
                       ? Spells::getDesc(getSpell())
                       : std::nullopt);
}

void CastWindowAnimation::setSchool(int tab) {
    // Tabs do not wrap: a step beyond the first or last one is ignored here, so callers can pass
    // school - 1 or school + 1 unchecked.
    if (tab < 0 || tab >= TABS) {
        return;
    }
    if (tab != school) {
        school = tab;
        setRepaint(true);
    }
    // Runs even when the tab stays the same, so selecting it again picks up a changed amulet or
    // newly learnt spell.
    describe();
}

void CastWindowAnimation::setSpell(int tab, int row) {
    if (tab < 0 || tab >= TABS) {
        return;
    }
    if (tab == ARCANE_TAB) {
        setSchool(ARCANE_TAB);
        return;
    }
    const int known = getKnownSpells(tab);
    // Rows wrap around. With three known spells, row 3 becomes 0 and row -1 becomes 2; with none
    // known the row is 0.
    int next = 0;
    if (row >= 0 && row < known) {
        next = row;
    } else if (row < 0 && known > 0) {
        next = known - 1;
    }
    if (next != indexes[std::size_t(tab)]) {
        indexes[std::size_t(tab)] = next;
        setRepaint(true);
    }
    // Read through the current tab, as the view makes the tab current first.
    setDescription(known > 0 ? Spells::getDesc(getSpell()) : std::nullopt);
}

void CastWindowAnimation::selectSpell(int bit) {
    if (bit <= 0) {
        return;
    }
    // Tested before the bit search, since this value selects the arcane tab and not a row of a
    // school.
    if (bit == Spells::ARCANE_SPELLS) {
        setSchool(ARCANE_TAB);
        return;
    }
    const auto hero = Singletons::player;
    const int number = [bit] {
        // Stops at bit 30, the highest that a positive int can hold. A value with several bits
        // matches nothing and gives -1.
        for (int i = 0; i < 31; ++i) {
            if (bit == 1 << i) {
                return i;
            }
        }
        return -1;
    }();
    // A spell the hero does not know has no row, so the current selection is left as it was.
    if (!hero || number < 0 || number >= ARCANE_TAB * Spells::SPELLS_PER_SCHOOL ||
        !hero->isSpellKnown(bit)) {
        return;
    }
    const int tab = number / Spells::SPELLS_PER_SCHOOL;
    setSchool(tab);
    // Reverses bitOfRow by trying row after row until the bit number matches; -1 marks the end of
    // the known spells.
    for (int row = 0, found = bitOfRow(tab, 0); found >= 0; found = bitOfRow(tab, ++row)) {
        if (found == number) {
            setSpell(tab, row);
            return;
        }
    }
}

void CastWindowAnimation::moveCursor(int dx, int dy) {
    // A diagonal step changes neither tab nor row, though the sound still plays.
    if (dx != 0 && dy == 0) {
        setSchool(school + dx);
    } else if (dx == 0 && dy != 0) {
        setSpell(school, indexes[std::size_t(school)] + dy);
    }
    SoundDefines::playDefaultTabSound();
}

void CastWindowAnimation::handleMouseEvent(MouseEvent& event) {
    const int x = event.getX(), y = event.getY();
    const int row = rowAt(x, y, true);
    const bool onSpell = row >= 0 && row < getKnownSpells(school);
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        // Tabs are tested before rows, so a press on the strip does not also arm a spell.
        if (const int tab = tabAt(x, y); tab >= 0) {
            setSchool(tab);
            SoundDefines::playDefaultTabSound();
        } else if (onSpell) {
            mousePressIndex = row;
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        // A cast needs press and release on the same row; dragging to another row before letting
        // go cancels it.
        if (mousePressIndex >= 0 && row == mousePressIndex) {
            if (event.getButton() == MouseEvent::BUTTON1 ||
                event.getButton() == MouseEvent::BUTTON3) {
                // The event is given the window but no row, so the spell must be current by now;
                // MOUSE_MOVED sees to that by selecting the hovered row. Locking the weak pointer
                // yields null, and does not throw, if no shared pointer owns the window.
                MouseInterfaceEvent cast(event.getButton() == MouseEvent::BUTTON1
                                             ? MouseInterfaceEvent::SPELL_CAST_1
                                             : MouseInterfaceEvent::SPELL_CAST_2,
                                         nullptr, weak_from_this().lock(), nullptr);
                processMouseInterfaceEvent(cast);
            }
        }
        if (event.getButton() == MouseEvent::BUTTON2) {
            sendEscape(event);
        }
        mousePressIndex = -1;
        break;
    case MouseEvent::MOUSE_MOVED:
        // Without the onSpell test, hovering over an empty row would wrap the selection to the
        // first or last spell.
        if (onSpell && school != ARCANE_TAB) {
            setSpell(school, row);
        }
        break;
    case MouseEvent::MOUSE_WHEEL:
        setSchool(event.getWheelRotation() > 0 ? school - 1 : school + 1);
        SoundDefines::playDefaultTabSound();
        break;
    default:
        break;
    }
}

void CastWindowAnimation::drawContent(Graphics& g) {
    const Tabs& t = tabs();
    if (schools) {
        // The image stacks one strip per tab, with that tab highlighted by its position: at normal
        // resolution tab 2 is cut from y = 26.
        g.drawImage(*schools, 0, t.stripTop, t.stripWidth, t.stripHeight, 0, school * t.stripHeight,
                    t.stripWidth, t.stripHeight);
    }
    const auto hero = Singletons::player;
    if (!hero) {
        return;
    }
    if (school == ARCANE_TAB) {
        const int arcane = getArcaneSpell();
        if (arcane <= 0) {
            return;
        }
        Row row;
        row.selected = true;
        row.fill = ColorDefines::GREEN_FILL_COLOR;
        row.edge = ColorDefines::GREEN_EDGE_COLOR;
        row.name = Amulets::getSpellName(arcane).value_or("");
        const int icon = arcaneIcon(arcane);
        // Without an icon column the image is withheld, so the column of -1 is not used to cut
        // from the sheet.
        row.icons = icon >= 0 ? spells.get() : nullptr;
        row.iconX = icon;
        row.iconY = ARCANE_TAB;
        drawRow(g, row);
        const int hotkey = hero->getArcaneSpellHotkey();
        if (hotkey >= 0 && hotkey < HOTKEY_SLOTS && hotkeyImage) {
            const int bw = hotkeyImage->getWidth() / 2;
            const int bh = hotkeyImage->getHeight() / HOTKEY_SLOTS;
            // The badge image has two columns and one line per hotkey slot; this takes the right
            // column.
            g.drawImage(*hotkeyImage, ImageDefines::isHighResolution() ? 294 : 198,
                        t.arcaneBadgeTop, bw, bh, bw, hotkey * bh, bw, bh);
        }
        return;
    }
    // Counts known spells as bitOfRow does, so the line painted at r is the one a click on row r
    // resolves to. Unknown spells leave no gap.
    int r = 0;
    for (int i = 0; i < Spells::SPELLS_PER_SCHOOL; ++i) {
        const int bit = 1 << (school * Spells::SPELLS_PER_SCHOOL + i);
        if (!hero->isSpellKnown(bit)) {
            continue;
        }
        Row row;
        row.index = r;
        row.selected = r == indexes[std::size_t(school)];
        row.fill = ColorDefines::GREEN_FILL_COLOR;
        row.edge = ColorDefines::GREEN_EDGE_COLOR;
        row.name = Spells::getName(bit).value_or("");
        row.icons = spells.get();
        // The icon column is the slot within the school, not the visible row, so it does not shift
        // when earlier spells are unknown.
        row.iconX = i;
        row.iconY = school;
        for (int k = 0; k < HOTKEY_SLOTS; ++k) {
            // Each slot is compared on its own, so a spell assigned to several hotkeys is marked
            // for all of them.
            row.hotkeys[std::size_t(k)] = hero->getHotkeyedSpell(k) == bit;
        }
        drawRow(g, row);
        ++r;
    }
}

} // namespace quarn
