/*
 * Compile-time palette with no state: the deleted constructor leaves a set of constants that
 * drawing code reads by name. Entries hold red, green and blue, and some add a fourth number for
 * opacity, where 255 is solid, 127 about half and 63 about a quarter.
 */
#pragma once

#include "platform/Color.h"

namespace quarn {

// The game's named colours.
class ColorDefines {
public:
    ColorDefines() = delete;

    // Where the fourth number is missing, Color itself settles the opacity.
    static constexpr Color BACKGROUND_COLOR{55, 55, 55, 255};
    static constexpr Color OVERLAY_COLOR{0, 0, 0, 127};
    static constexpr Color ORANGE_TEXT_COLOR{223, 159, 0};
    static constexpr Color WHITE_TEXT_COLOR{255, 255, 255};
    static constexpr Color GREEN_TEXT_COLOR{0, 255, 0};
    static constexpr Color RED_TEXT_COLOR{255, 63, 63};
    static constexpr Color LEVEL_UP_TEXT_COLOR{204, 196, 120};
    static constexpr Color ENCHANT_TEXT_COLOR{23, 157, 230};
    static constexpr Color POISON_TEXT_COLOR{31, 223, 95};
    static constexpr Color DESC_COLOR{225, 229, 153};
    static constexpr Color GOLD_COLOR{233, 209, 83};
    // Of the gray, red and green families, the fill is the member with a fourth number. Red and
    // green use one value for both edge and grid, while gray keeps its grid darker, 47 against 79.
    static constexpr Color GRAY_FILL_COLOR{0, 0, 0, 127};
    static constexpr Color GRAY_EDGE_COLOR{79, 79, 79};
    static constexpr Color GRAY_GRID_COLOR{47, 47, 47};
    static constexpr Color RED_FILL_COLOR{255, 0, 0, 127};
    static constexpr Color RED_EDGE_COLOR{255, 47, 47};
    static constexpr Color RED_GRID_COLOR{255, 47, 47};
    static constexpr Color GREEN_FILL_COLOR{0, 255, 0, 127};
    static constexpr Color GREEN_EDGE_COLOR{47, 255, 47};
    static constexpr Color GREEN_GRID_COLOR{47, 255, 47};
    // Repeats the value of GREEN_EDGE_COLOR, as the next entry repeats GREEN_FILL_COLOR; they are
    // separate constants, so changing one leaves its twin alone.
    static constexpr Color INNER_HILITE_COLOR{47, 255, 47};
    static constexpr Color OUTER_HILITE_COLOR{0, 255, 0, 127};
    static constexpr Color LOOT_TIP_FILL_COLOR{0, 0, 0, 191};
    static constexpr Color LOOT_TIP_BORDER_COLOR{127, 127, 127};
    static constexpr Color EXPLOSION_COLOR{127, 127, 127, 255};
    static constexpr Color GRID_COLOR{255, 255, 255, 63};
    static constexpr Color SELECTION_COLOR{0, 0, 255, 63};
    static constexpr Color RED_SELECT_COLOR{255, 0, 0, 63};
    static constexpr Color GREEN_SELECT_COLOR{0, 255, 0, 63};
};

} // namespace quarn
