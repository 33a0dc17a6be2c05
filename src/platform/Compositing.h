#pragma once

#include <cstddef>
#include <cstdint>

// The pixel loops behind Graphics' own drawing paths, on premultiplied ARGB32 pixels (a pixel is
// a uint32_t 0xAARRGGBB whose colour channels are already multiplied by its alpha). Most of a
// frame is tiles and widget buffers drawn with source-over, and doing those here rather than
// through cairo keeps a full scene within the frame budget. Only the drawing layer uses this.
namespace quarn::compositing {

// Source-over of one row: dst = s + dst * (255 - alpha of s) / 255, where s is the source pixel
// scaled by alpha / 255 (alpha 0..255). Every division by 255 is rounded exactly, so results do
// not depend on which build of the loop runs.
void overRow(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t alpha);
// The portable loop and, on x86-64, the AVX2 one; overRow picks one of them. For tests.
void overRowPlain(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t alpha);
bool hasOverRowAvx2();
void overRowAvx2(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t alpha);

// Source-over of a w x h block of rows (strides in pixels). With fetchAhead the destination
// rows are fetched ahead of the blend: tiles are narrow, so in a large image every row is a
// cache miss of its own otherwise.
void overRect(std::uint32_t* dst, std::ptrdiff_t dstStride, const std::uint32_t* src,
              std::ptrdiff_t srcStride, int w, int h, std::uint32_t alpha, bool fetchAhead = true);

// A source block: w x h pixels from pixels, rows stride pixels apart. A bordered block has a
// transparent pixel readable on every side of it (see copyBordered).
struct Block {
    const std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
    bool bordered = false;
};

// A destination: rows stride pixels apart, drawing confined to the rectangle
// [x0, x1) x [y0, y1) of it.
struct Target {
    std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// An affine map from destination pixel space to source space:
// (xx * x + xy * y + x0, yx * x + yy * y + y0).
struct Affine {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
};

// Every pixel of a w x h block of rows set to value.
void fillRect(std::uint32_t* dst, std::ptrdiff_t dstStride, int w, int h, std::uint32_t value);
// Source-over of one premultiplied pixel, scaled by coverage / 255 (0..255), onto every pixel of
// a w x h block of rows, with the rounding of overRow.
void fillOverRect(std::uint32_t* dst, std::ptrdiff_t dstStride, int w, int h, std::uint32_t pixel,
                  std::uint32_t coverage);

// affineOver draws small blocks from a copy with a transparent border; a caller drawing one
// block in several parts (bands) can make the copy once: whether it would be made, how many
// pixels it takes, and the copy into out (the result points into out).
bool prefersBordered(const Block& source, const Affine& toSource);
std::size_t borderedSize(const Block& source);
Block copyBordered(const Block& source, std::uint32_t* out);

// The part of the target's rectangle that affineOver may write for this block and map, in the
// same form as its result.
Target affineBounds(const Target& target, const Block& source, const Affine& toSource);

// Source-over of the source block seen through the map, each destination pixel taking the
// bilinear sample at its centre (outside the block counts as transparent, so the block's edges
// fade over one pixel rather than being cut), scaled by alpha / 255. Returns the bounding
// rectangle written as [x0, x1) x [y0, y1) in target's fields; empty (x1 <= x0) when nothing
// was drawn, also when the map is not finite.
Target affineOver(const Target& target, const Block& source, const Affine& toSource,
                  std::uint32_t alpha);
// The same one pixel at a time, without the vector rows; for tests.
Target affineOverPlain(const Target& target, const Block& source, const Affine& toSource,
                       std::uint32_t alpha);

// One bilinear sample from the four neighbours (top left, top right, bottom left, bottom
// right) with 7-bit weights wx, wy (0..127) toward the right and the bottom: each column is
// weighed and rounded, then the row. The vector rows compute the same. For tests.
std::uint32_t bilinear(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br,
                       int wx, int wy);

} // namespace quarn::compositing
