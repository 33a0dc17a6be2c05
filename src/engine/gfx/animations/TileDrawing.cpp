/*
 * Tiles cells of an image without scaling them. Both run methods draw as many whole cells as fit
 * through drawCell, then cut one more cell to the remainder.
 */
#include "gfx/animations/TileDrawing.h"

namespace quarn {

void TileDrawing::drawCell(Graphics& g, const Image& image, int sx, int sy, int cw, int ch, int dx,
                           int dy) {
    g.drawImage(image, dx, dy, cw, ch, sx, sy, cw, ch);
}

void TileDrawing::tileHorizontally(Graphics& g, const Image& image, int sx, int sy, int cw, int ch,
                                   int dx, int dy, int length) {
    // Also keeps the division below from dividing by zero.
    if (cw <= 0 || ch <= 0 || length <= 0) {
        return;
    }
    int whole = length / cw;
    for (int i = 0; i < whole; ++i) {
        drawCell(g, image, sx, sy, cw, ch, dx + i * cw, dy);
    }
    // A 50-pixel run of 16-pixel cells takes three whole ones, and the last 2 pixels start at dx +
    // 48.
    int rest = length % cw;
    if (rest > 0) {
        g.drawImage(image, dx + whole * cw, dy, rest, ch, sx, sy, rest, ch);
    }
}

void TileDrawing::tileVertically(Graphics& g, const Image& image, int sx, int sy, int cw, int ch,
                                 int dx, int dy, int length) {
    if (cw <= 0 || ch <= 0 || length <= 0) {
        return;
    }
    int whole = length / ch;
    for (int i = 0; i < whole; ++i) {
        drawCell(g, image, sx, sy, cw, ch, dx, dy + i * ch);
    }
    int rest = length % ch;
    if (rest > 0) {
        g.drawImage(image, dx, dy + whole * ch, cw, rest, sx, sy, cw, rest);
    }
}

} // namespace quarn
