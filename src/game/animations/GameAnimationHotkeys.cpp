// The talent list and the spell book at the view's left, and the six hotkeys: with one of the two
// windows open a hotkey binds its selection, with neither it uses what it holds.

#include "animations/GameAnimation.h"

#include "animations/ActionBarAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/InventoryAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "defines/TutorialDefines.h"
#include "gfx/mutators/LocationMutator.h"
#include "knowledge/Amulets.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "sfx/SoundManager.h"

#include <string>

namespace quarn {

namespace {

using combatlog::refuse;
using combatlog::say;

// An unknown number gives an empty name, so a log line is still built.
std::string spellName(int bit) {
    return Spells::getName(bit).value_or("");
}

std::string arcaneName(int bit) {
    return Amulets::getSpellName(bit).value_or("");
}

std::string talentName(int bit) {
    return Talents::getName(bit).value_or("");
}

// Slots count from 0 but are shown from 1: slot 0 reads "Hotkey 1".
std::string slotName(int slot) {
    return "Hotkey " + std::to_string(slot + 1);
}

} // namespace

void GameAnimation::unbindHotkey(int slot) {
    say(slotName(slot) + " is now unbound.");
    bindHotkey(slot, 0, 0);
}

// A slot holds a spell or a talent, with 0 for the other, and two zeros empty it. The hero is used
// unchecked, as handleHotkey has already made sure of one.
void GameAnimation::bindHotkey(int slot, int spell, int talent) {
    Singletons::player->setHotkey(slot, spell, talent);
    actionBar->setRepaint(true);
}

// The methods below rely on this check for a hero and a slot in range. If both windows count as
// open, the cast window goes first.
void GameAnimation::handleHotkey(int slot) {
    const auto& hero = Singletons::player;
    if (!hero || slot < 0 || slot >= Player::HOTKEYS || isCursorVisible() || inventoryVisible) {
        return;
    }
    if (castWindowVisible && getCastWindow()->getSchool() == CastWindowAnimation::ARCANE_TAB) {
        bindArcaneSpell(slot);
    } else if (castWindowVisible) {
        bindSpell(slot);
    } else if (talentWindowVisible) {
        bindTalent(slot);
    } else {
        useHotkey(slot);
    }
}

void GameAnimation::bindArcaneSpell(int slot) {
    const auto& hero = Singletons::player;
    // This number serves only for the log and to tell that there is an arcane spell. The slot
    // itself stores the ARCANE_SPELLS marker, not the particular spell.
    const int arcane = getCastWindow()->getArcaneSpell();
    if (arcane <= 0) {
        return;
    }
    const int hs = hero->getHotkeyedSpell(slot);
    const int ht = hero->getHotkeyedTalent(slot);
    const std::string bound = slotName(slot) + " is now bound to " + arcaneName(arcane);
    // The order of the branches decides the log line: another spell is replaced, then a talent,
    // then the same binding is taken away, and last an empty slot is filled.
    if (hs != 0 && hs != Spells::ARCANE_SPELLS) {
        say(bound + " instead of " + spellName(hs) + ".");
    } else if (ht != 0) {
        say(bound + " instead of " + talentName(ht) + ".");
        getTalentWindow()->setRepaint(true);
    } else if (hs == Spells::ARCANE_SPELLS) {
        // A second press takes the binding away again.
        unbindHotkey(slot);
        getCastWindow()->setRepaint(true);
        SoundDefines::playDefaultClickSound();
        return;
    } else {
        say(bound + ".");
    }
    // The marker may sit on one slot only. This cannot be the pressed slot, since one that already
    // held the marker has returned above. Moving it from slot 0 to slot 2 logs that Hotkey 3 is
    // bound, then that Hotkey 1 is unbound.
    if (const int other = hero->getHotkey(Spells::ARCANE_SPELLS, 0); other >= 0) {
        unbindHotkey(other);
    }
    bindHotkey(slot, Spells::ARCANE_SPELLS, 0);
    getCastWindow()->setRepaint(true);
    SoundDefines::playDefaultClickSound();
}

void GameAnimation::bindSpell(int slot) {
    const auto& hero = Singletons::player;
    const int spell = getCastWindow()->getSpell();
    if (spell <= 0) {
        return;
    }
    const int hs = hero->getHotkeyedSpell(slot);
    const int ht = hero->getHotkeyedTalent(slot);
    const int arcane = getCastWindow()->getArcaneSpell();
    const std::string bound = slotName(slot) + " is now bound to " + spellName(spell);
    // While an arcane spell is still at hand the log can name it. Otherwise the next branch uses a
    // general name.
    if (hs == Spells::ARCANE_SPELLS && arcane > 0) {
        say(bound + " instead of " + arcaneName(arcane) + ".");
    } else if (hs != 0 && hs != spell) {
        // The amulet that gave the arcane binding may be gone by now.
        say(bound + " instead of " +
            (hs == Spells::ARCANE_SPELLS ? std::string("arcane spell") : spellName(hs)) + ".");
    } else if (ht != 0) {
        say(bound + " instead of " + talentName(ht) + ".");
        getTalentWindow()->setRepaint(true);
    } else if (hs == spell) {
        // The slot already holds this very spell, so the second press empties it and nothing is
        // bound.
        unbindHotkey(slot);
        getCastWindow()->setRepaint(true);
        SoundDefines::playDefaultClickSound();
        return;
    } else {
        say(bound + ".");
    }
    // A spell moves to the new slot and is not doubled. The search has to come before the binding,
    // as afterwards it could find the new slot and miss the old one. A negative result means that
    // no slot holds it.
    if (const int other = hero->getHotkey(spell, 0); other >= 0 && other != slot) {
        unbindHotkey(other);
    }
    bindHotkey(slot, spell, 0);
    getCastWindow()->setRepaint(true);
    SoundDefines::playDefaultClickSound();
}

void GameAnimation::bindTalent(int slot) {
    const auto& hero = Singletons::player;
    const int talent = getTalentWindow()->getTalent();
    if (talent <= 0) {
        return;
    }
    // Refused before anything is logged or changed, so the slot keeps what it held.
    if (!Talents::isActiveTalent(talent)) {
        refuse("You can't bind a hotkey to a passive talent.");
        return;
    }
    const int hs = hero->getHotkeyedSpell(slot);
    const int ht = hero->getHotkeyedTalent(slot);
    const int arcane = getCastWindow()->getArcaneSpell();
    const std::string n = slotName(slot);
    if (hs == Spells::ARCANE_SPELLS && arcane > 0) {
        say(n + " is now bound to " + talentName(talent) + " instead of " + arcaneName(arcane) +
            ".");
        // The slot loses a spell to a talent, so the cast window is repainted as well as the
        // talent window.
        getCastWindow()->setRepaint(true);
    } else if (hs != 0) {
        say(n + " rebound from " +
            (hs == Spells::ARCANE_SPELLS ? std::string("arcane spell") : spellName(hs)) + " to " +
            talentName(talent) + ".");
        getCastWindow()->setRepaint(true);
    } else if (ht != 0 && ht != talent) {
        say(n + " rebound from " + talentName(ht) + " to " + talentName(talent) + ".");
    } else if (ht == talent) {
        // Pressing the key of the selected talent again frees the slot, as it does for spells.
        unbindHotkey(slot);
        getTalentWindow()->setRepaint(true);
        SoundDefines::playDefaultClickSound();
        return;
    } else {
        say(n + " is now bound to " + talentName(talent) + ".");
    }
    // As with spells, the talent's former slot is emptied first, so that one key at most uses it.
    if (const int other = hero->getHotkey(0, talent); other >= 0 && other != slot) {
        unbindHotkey(other);
    }
    bindHotkey(slot, 0, talent);
    getTalentWindow()->setRepaint(true);
    SoundDefines::playDefaultClickSound();
}

// Uses what the slot holds by selecting it in its window, open or not, and then starting the cast
// or the talent. An empty slot does nothing.
void GameAnimation::useHotkey(int slot) {
    const auto& hero = Singletons::player;
    const int spell = hero->getHotkeyedSpell(slot);
    const int talent = hero->getHotkeyedTalent(slot);
    if (spell > 0) {
        // Silence stops arcane spells too, unless the hero knows the silent cast talent. The check
        // comes before the selection, so a refused key leaves the cast window as it was.
        if (hero->isSilenced() && !hero->isTalentKnown(Talents::SILENT_CAST)) {
            refuse("You can't cast spells while silenced.");
            return;
        }
        // The cast calls below are given no spell, so the choice has to be made in the cast window
        // first. The marker names no single spell, and therefore only the arcane tab is chosen.
        if (spell == Spells::ARCANE_SPELLS) {
            getCastWindow()->setSchool(CastWindowAnimation::ARCANE_TAB);
        } else {
            getCastWindow()->selectSpell(spell);
        }
        // With shift held the spell goes to the hero and not to a target.
        if (shiftPressed) {
            selfCastSpell(false);
        } else {
            castSpellAt(false);
        }
    } else if (talent > 0) {
        getTalentWindow()->selectTalent(talent);
        // The talent is read back from the window, so what is used is what the window now has
        // selected.
        useTalent(getTalentWindow()->getTalent(), false);
    }
}

} // namespace quarn
