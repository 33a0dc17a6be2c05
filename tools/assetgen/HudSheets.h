#pragma once

#include "Sheet.h"

#include <optional>
#include <string>

namespace quarn {

// The pictures of the HUD: the level-up banner, the six resistance icons, the health bar with
// its fill and energy pips, the status-effect icons and their clock faces; and those of the
// spell and talent windows and the action bar: school tabs, spell and talent icons, hotkey
// badges and the bar's slots.
class HudSheets {
public:
    static constexpr int EFFECT_GRID = 10;
    static constexpr int CLOCK_FACES = 11;

    // Whether an effect icon number has a picture: the 72 effects, 1 to 12 arrows and the five
    // special states; the other cells stay empty.
    static bool isUsedEffectIcon(int icon);

    static Sheet levelScreen(int tileSize);
    // 0 physical, 1 disease, 2 poison, 3 fire, 4 frost, 5 shock.
    static Sheet resistanceIcon(int kind, int tileSize);
    static Sheet healthBar(int tileSize);
    static Sheet healthLevel(int tileSize);
    static Sheet energyLevel(int tileSize);
    static Sheet effectIcons(int tileSize);
    static Sheet effectClock(int tileSize);

    // The spell and talent windows and the action bar.
    static Sheet spellSchools(int tileSize);
    // Ten tiles a row: rows 0 to 2 the spells of each school in bit order; row 3 the eight
    // arcane spells, then the arcane hotkey without an amulet and an amulet without a spell.
    static Sheet spellIcons(int tileSize);
    // Eight tiles a row, talent bit i at (i mod 8, i / 8).
    static Sheet talentIcons(int tileSize);
    // Badges for hotkeys 1 to 6 down, plain on the left and on a selected row on the right.
    static Sheet hotkeys(int tileSize);
    static Sheet actionBar(int tileSize);
    // The small signs in front of the hunger and thirst lines: a loaf of bread and a drop.
    static Sheet hungerIcon(int tileSize);
    static Sheet thirstIcon(int tileSize);
    // The trainer overlay's lines from a talent down to the ones that need it: the first
    // dependent row's on the left, a further row's (continuing the line above) on the right.
    static Sheet talentConnectors(int tileSize);

    // The sheet for a file name below "images/32x32/" or "images/48x48/"; none for a name
    // that is not one of these.
    static std::optional<Sheet> byName(const std::string& name, int tileSize);
};

} // namespace quarn
