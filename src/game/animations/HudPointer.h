#pragma once

#include <optional>
#include <string>

namespace quarn {

// What the HUD's pieces share about the pointer: the special cursors of the dungeon view and
// of the town are reset when the pointer comes onto a piece, and the one shared tool tip
// explains it.
class HudPointer {
public:
    HudPointer() = delete;

    static void clearViewCursors();
    // Gives the shared tool tip its text (none clears it).
    static void setToolTipText(const std::optional<std::string>& text);
    // Places the tip at (x, y) in screen coordinates and shows it.
    static void showToolTipAt(int x, int y);
    static void hideToolTip();
    static int getToolTipWidth();
    static int getToolTipHeight();
};

} // namespace quarn
