#pragma once

#include "Sheet.h"

#include <optional>
#include <string>

namespace quarn {

// Draws the interface sheets of the widget set: buttons, check boxes, scroll bars, text
// fields, selection and value fields, window frames and the mouse cursor. Each sheet is laid
// out in the cells the widgets cut it into; the tile size (32 or 48) picks the cell sizes.
class WidgetSheets {
public:
    // Three rows (disabled, normal, pressed) of three cells (left cap, middle, right cap).
    static Sheet button(int tileSize);
    // Four rows: disabled unchecked, disabled checked, enabled unchecked, enabled checked.
    static Sheet checkBox(int tileSize);
    // Six columns by three rows: the horizontal bar on the left, the vertical one on the right.
    static Sheet scrollBar(int tileSize);
    // One row of three cells: left cap, middle, right cap.
    static Sheet textField(int tileSize);
    // Three by three: left arrow, caption background, right arrow; rows are the arrow states.
    static Sheet selectField(int tileSize);
    static Sheet valueField(int tileSize);
    // Three by three frame cells: corners, edges and the centre.
    static Sheet window(int tileSize);
    // The pointer, its tip at the top-left pixel.
    static Sheet cursor();

    // The sheet for a file name below "images/32x32/", "images/48x48/" or "images/shared/"
    // (such as "interface/defaultButton.png"); none for a name that is not a widget sheet.
    static std::optional<Sheet> byName(const std::string& name, int tileSize);
};

} // namespace quarn
