#pragma once

#include "platform/Graphics.h"
#include "platform/Image.h"

namespace quarn {

// Lays one cell of a sheet side by side, unscaled, along a run: whole cells first, then the
// leading part of one more cell, cut to what is left. The widgets' frames, tracks and
// backgrounds are tiled this way, never stretched.
class TileDrawing {
public:
    TileDrawing() = delete;

    // The cell (sx, sy, cw, ch) of the image repeated to the right from (dx, dy) over length
    // pixels; the last piece is the cell's left part.
    static void tileHorizontally(Graphics& g, const Image& image, int sx, int sy, int cw, int ch,
                                 int dx, int dy, int length);
    // The same downward; the last piece is the cell's top part.
    static void tileVertically(Graphics& g, const Image& image, int sx, int sy, int cw, int ch,
                               int dx, int dy, int length);
    // One cell copied one to one to (dx, dy).
    static void drawCell(Graphics& g, const Image& image, int sx, int sy, int cw, int ch, int dx,
                         int dy);
};

} // namespace quarn
