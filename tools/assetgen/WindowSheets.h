#pragma once

#include "Sheet.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {

// The pictures of the item windows and the loot tip: the inventory's equipment panel, its
// weapon-set indicator and mouse-button hints, and the dollar sign of the price line. Drawn at
// each tile size, never scaled from the other.
class WindowSheets {
public:
    // 232 x 198 / 344 x 294: the nine slot sockets with a faint glyph per kind, and the
    // weapon-set switch; everything else transparent.
    static Sheet equipmentSlots(int tileSize);
    // 18 x 19 / 28 x 29: set 1 above, set 2 below, the two halves sharing their middle row.
    static Sheet weaponSlots(int tileSize);
    // 232 x 16 / 344 x 24: what the three mouse buttons do over the window.
    static Sheet mouseMenutip(int tileSize);
    // 12 x 14 / 18 x 21: the coin sign drawn in front of a price.
    static Sheet dollarSign(int tileSize);
    // The town's info line: a pile of coins for the gold, crossed blades for the chance of a
    // random encounter; 19 x 19 or 28 x 28.
    static Sheet goldCoinsIcon(int tileSize);
    static Sheet encounterIcon(int tileSize);

    // The file names below "images/32x32/" and "images/48x48/".
    static const std::vector<std::string>& names();
    // The sheet for such a name; none for a name that is not one of these.
    static std::optional<Sheet> byName(const std::string& name, int tileSize);

    // Where the slot sockets lie in the panel (x, y, w, h), by the inventory's slot numbers;
    // the tests check the sheet against these.
    struct Box {
        int x, y, w, h;
    };
    static Box slotBox(int slot, int tileSize);
    // The switch area and the indicator's place, in panel coordinates.
    static Box switchBox(int tileSize);
    static Box indicatorBox(int tileSize);
};

} // namespace quarn
