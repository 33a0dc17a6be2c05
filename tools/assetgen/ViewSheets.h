#pragma once

#include "Sheet.h"

#include <optional>
#include <string>

namespace quarn {

// The dungeon view's own pictures: the targeting cursor's marker and the frames of the cast
// projectiles.
class ViewSheets {
public:
    static constexpr int CURSOR_FRAMES = 3;
    // Both tile sizes ship the marker at this frame size.
    static constexpr int CURSOR_FRAME = 48;
    static constexpr int SPELL_COLOURS = 12;
    static constexpr int SPELL_KINDS = 5;

    // 144 by 48 at both sizes: corner brackets around the aimed cell, neutral (pale grey),
    // friend (green, rounded) and enemy (red, with inward spikes).
    static Sheet targetingCursor();
    // 12 by 5 frames of the tile size: colour red, green, blue, orange, yellow, magenta, black,
    // white, cyan, teal, earth, magic across; kind effect, blast, first buff, second buff and
    // dispel down. Every projectile points up, its trail below it.
    static Sheet spellAnims(int tileSize);

    // The sheet for a file name below "images/32x32/" or "images/48x48/"; none for a name
    // that is not one of these.
    static std::optional<Sheet> byName(const std::string& name, int tileSize);
};

} // namespace quarn
