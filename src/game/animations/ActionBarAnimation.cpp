/*
 * Draws the hero's hotkeyed spells and talents as a column of icons and turns a click on one into
 * a hotkey event. Changes only set the repaint flag; the next update redraws the buffer from the
 * hero and copies it to the screen. The highlight of a pressed slot is drawn over that copy, so
 * pressing needs no repaint. Hit test, icons and highlight share the same left, top and offset
 * getters and must go on doing so to stay aligned.
 */
#include "animations/ActionBarAnimation.h"

#include "animations/HudPointer.h"
#include "animations/events/MouseInterfaceEvent.h"
#include "creatures/Player.h"
#include "defines/ColorDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "gfx/ImageManager.h"
#include "knowledge/Amulets.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"
#include "util/BitDefines.h"

#include <array>

namespace quarn {

namespace {

// The amulets whose spell the arcane hotkey casts, in the order of their icons.
constexpr std::array<int, 8> ARCANE_AMULETS = {
    Amulets::ABJURATION, Amulets::CONJURATION, Amulets::DIVINATION, Amulets::ENCHANTMENT,
    Amulets::EVOCATION,  Amulets::ILLUSION,    Amulets::NECROMANCY, Amulets::TRANSMUTATION};

} // namespace

ActionBarAnimation::ActionBarAnimation() {
    setName("ActionBarAnimation");
    setClickable(true);
    actionBar = ImageDefines::loadImage(ACTION_BAR);
    spells = ImageDefines::loadImage(SPELL_ICONS);
    talents = ImageDefines::loadImage(TALENT_ICONS);
    // Without the bar's image no size is set here, and update makes no buffer while width or
    // height is 0.
    if (actionBar) {
        setSize(actionBar->getWidth(), actionBar->getHeight());
    }
}

ActionBarAnimation::~ActionBarAnimation() = default;

int ActionBarAnimation::getActionIconLeft() {
    return ImageDefines::isHighResolution() ? 10 : 7;
}

int ActionBarAnimation::getActionIconTop() {
    return ImageDefines::isHighResolution() ? 34 : 27;
}

int ActionBarAnimation::getActionIconOffset() {
    return ImageDefines::isHighResolution() ? 62 : 43;
}

// Left and top edges belong to a slot, right and bottom edges do not. In normal resolution slot 2
// starts at y = 27 + 2 * 43 = 113. A point on no slot gives -1.
int ActionBarAnimation::slotAt(int x, int y) {
    const int tile = ImageDefines::TILE_WIDTH;
    const int left = getActionIconLeft();
    if (x < left || x >= left + tile) {
        return -1;
    }
    for (int k = 0; k < SLOTS; ++k) {
        const int top = getActionIconTop() + k * getActionIconOffset();
        if (y >= top && y < top + tile) {
            return k;
        }
    }
    return -1;
}

// Gives an index into the spell icon sheet, or -1 for a spell without an icon there. The arcane
// entry depends on the amulet worn, so its icon can change while the hotkey stays the same.
int ActionBarAnimation::getSpellIcon(const Player& hero, int spell) {
    if (spell == Spells::ARCANE_SPELLS) {
        // Missing equipment, an empty amulet place and an item of another type all end as a null
        // pointer here.
        const auto amulet = std::dynamic_pointer_cast<Amulet>(
            hero.getEquipment() ? hero.getEquipment()->getItem(Equipment::AMULET) : nullptr);
        if (!amulet) {
            return NO_AMULET_ICON;
        }
        for (std::size_t i = 0; i < ARCANE_AMULETS.size(); ++i) {
            if (amulet->getEffect() == ARCANE_AMULETS[i]) {
                // The arcane icons follow one another from 30 in the table's order: divination, at
                // index 2, gives 32, which redrawBuffer takes from column 2 of row 3.
                return 30 + int(i);
            }
        }
        return NO_ARCANE_SPELL_ICON;
    }
    const int bit = BitDefines::getBit(spell);
    return bit >= 0 && bit < Spells::ENTRIES ? bit : -1;
}

int ActionBarAnimation::getTalentIcon(int talent) {
    const int bit = BitDefines::getBit(talent);
    return bit >= 0 && bit < Talents::ENTRIES ? bit : -1;
}

void ActionBarAnimation::setVisible(bool visible) {
    Animation::setVisible(visible);
    if (visible) {
        listening.attach();
        // What happened while the bar was hidden went unheard, so the old buffer may be out of
        // date.
        repaint = true;
    } else {
        listening.detach();
    }
}

// A hidden bar does not attach here, since setVisible does so when it is shown; the repaint flag
// is kept until then.
void ActionBarAnimation::followHero() {
    if (isVisible()) {
        listening.attach();
    }
    repaint = true;
}

void ActionBarAnimation::handleCreatureEvent(const CreatureEvent& event) {
    if (event.getID() == CreatureEvent::HEALTH_MODIFIED ||
        event.getID() == CreatureEvent::ENERGY_MODIFIED) {
        // Setting a flag lets several events between two updates cost one redraw.
        repaint = true;
    }
}

void ActionBarAnimation::handleMouseEvent(MouseEvent& event) {
    switch (event.getID()) {
    case MouseEvent::MOUSE_PRESSED:
        if (event.getButton() == MouseEvent::BUTTON1) {
            const int slot = slotAt(event.getX(), event.getY());
            if (slot >= 0) {
                // Remembers the slot for the release and makes update draw the highlight.
                keyPressed = slot;
            }
        }
        break;
    case MouseEvent::MOUSE_RELEASED:
        if (event.getButton() == MouseEvent::BUTTON1 && keyPressed >= 0) {
            const int slot = slotAt(event.getX(), event.getY());
            const int pressed = keyPressed;
            // Cleared before the event goes out, so whatever handles it finds no slot pressed.
            // Releasing over another slot clears it too but sends nothing.
            keyPressed = -1;
            if (slot >= 0 && slot == pressed) {
                // The bar names itself, so that the view knows whose click it is.
                MouseInterfaceEvent hotkey(MouseInterfaceEvent::HOTKEY_1 + slot, nullptr,
                                           weak_from_this().lock(), nullptr);
                processMouseInterfaceEvent(hotkey);
            }
        }
        break;
    case MouseEvent::MOUSE_ENTERED:
        HudPointer::clearViewCursors();
        break;
    case MouseEvent::MOUSE_EXITED:
        // Leaving the bar cancels the press, so coming back and releasing does not fire the
        // hotkey.
        keyPressed = -1;
        break;
    default:
        break;
    }
}

void ActionBarAnimation::redrawBuffer() {
    Graphics g(buffer);
    g.clearRect(0, 0, buffer->getWidth(), buffer->getHeight());
    if (actionBar) {
        g.drawImage(*actionBar, 0, 0);
    }
    const auto hero = Singletons::player;
    const int tile = ImageDefines::TILE_WIDTH;
    // Without a hero the loop does not run and the bar is drawn without icons.
    for (int k = 0; hero && k < SLOTS; ++k) {
        const int x = getActionIconLeft();
        const int y = getActionIconTop() + k * getActionIconOffset();
        const int spell = hero->getHotkeyedSpell(k);
        if (spell > 0) {
            const int n = getSpellIcon(*hero, spell);
            if (n >= 0 && spells) {
                g.drawImage(*spells, x, y, tile, tile, (n % 10) * tile, (n / 10) * tile, tile,
                            tile);
            }
            // A spell takes precedence over a talent in the same slot, even when no icon could be
            // drawn for it.
            continue;
        }
        const int talent = hero->getHotkeyedTalent(k);
        if (talent > 0) {
            const int n = getTalentIcon(talent);
            if (n >= 0 && talents) {
                // This sheet has eight icons to a row, the spell sheet ten: talent icon 13 lies in
                // column 5 of row 1.
                g.drawImage(*talents, x, y, tile, tile, (n % 8) * tile, (n / 8) * tile, tile, tile);
            }
        }
    }
    g.release();
}

void ActionBarAnimation::update(Graphics& g) {
    // The flag is cleared only once the buffer has its size, so a failed attempt is repeated at
    // the next update.
    if (repaint && getWidth() > 0 && getHeight() > 0 &&
        ImageManager::ensureSize(buffer, getWidth(), getHeight())) {
        repaint = false;
        redrawBuffer();
    }
    if (buffer) {
        g.drawImage(*buffer, 0, 0);
    }
    if (keyPressed >= 0) {
        const int tile = ImageDefines::TILE_WIDTH;
        const int x = getActionIconLeft();
        const int y = getActionIconTop() + keyPressed * getActionIconOffset();
        g.setColor(ColorDefines::INNER_HILITE_COLOR);
        g.drawRect(x, y, tile - 1, tile - 1);
        g.setColor(ColorDefines::OUTER_HILITE_COLOR);
        // These four lines lie one pixel outside the icon's square and leave its corners open.
        g.drawLine(x, y - 1, x + tile - 1, y - 1);
        g.drawLine(x, y + tile, x + tile - 1, y + tile);
        g.drawLine(x - 1, y, x - 1, y + tile - 1);
        g.drawLine(x + tile, y, x + tile, y + tile - 1);
    }
}

} // namespace quarn
