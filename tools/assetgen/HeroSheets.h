#pragma once

#include "Sheet.h"

namespace quarn {

// The two sprite sheets the hero preview composes a standing hero from. Cells are 80 x 90
// pixels in the 32-pixel set and 120 x 135 in the 48-pixel one; cells are transparent except
// for their layer, which lines up with the other layers' cells.
class HeroSheets {
public:
    static constexpr int COLUMNS = 16;
    static constexpr int ROWS = 5;
    static constexpr int CLOAK_COLUMNS = 3;
    static constexpr int CLOAK_ROWS = 7;

    static int cellWidth(int tileSize);
    static int cellHeight(int tileSize);

    // 16 x 5 cells: columns 0-7 male, 8-15 female; rows 0-3 hair (row 3 hair colour 0 up to
    // row 0 colour 3, column = style), row 4 the bodies (column = base colour).
    static Sheet heroCreate(int tileSize);
    // 3 x 7 cells: column 0 the left front piece, 1 the right front piece, 2 the whole cloak
    // seen behind the body; row = colour gray, red, green, blue, purple, black, white.
    static Sheet heroCloaks(int tileSize);
};

} // namespace quarn
