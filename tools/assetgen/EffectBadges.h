#pragma once

#include "Rgba.h"

typedef struct _cairo cairo_t;

namespace quarn {

// The glyphs of the status-effect badges: one picture per family of effects (blessings,
// arcane spells, daemonic spells, curses, poisons, diseases, lost abilities) and one per
// state (on fire, chilled, hastened, slowed, levitated, invisible, ...), drawn in a light ink
// so that a badge reads by its glyph and the ground's colour is only the second cue.
class EffectBadges {
public:
    // The ground of a badge: its family's colour, or the colour a state is known by.
    static Rgba groundOf(int icon);
    // Draws the glyph of the icon into the cell of `size` pixels whose corner is the origin.
    static void paintGlyph(cairo_t* c, int icon, double size);
};

} // namespace quarn
