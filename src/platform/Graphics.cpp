#include "platform/Graphics.h"

#include "platform/Compositing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quarn {

// A draw a deferred context has queued: a fill, a source-over fill, a source-over of a block at
// an integer place, a copy of a block to an integer place (the source composite), or a bilinear
// source-over of a block through a map. The rectangle is what it may write.
struct Graphics::Queued {
    enum class Kind : std::uint8_t { Fill, FillOver, Blend, Copy, Affine };
    Kind kind;
    std::uint32_t value; // the fill's premultiplied pixel, or the constant alpha 0..255
    int x0, y0, x1, y1;
    compositing::Block block; // for Blend, the pixel for (x0, y0) first
    compositing::Affine map;
    std::shared_ptr<const Image> source; // keeps the block's pixels
    // Where the block's bordered copy goes when the queue is done, if it gets one (-1).
    std::ptrdiff_t borderAt = -1;
    // For FillOver, how much of the first and last column and row the rectangle covers, in
    // 256ths of a pixel (256 all of it): an antialiased fill's edges fall inside pixels.
    std::uint16_t firstColumn = 256, lastColumn = 256, firstRow = 256, lastRow = 256;
};

namespace {

// Queued draws are done in bands of this many rows of the target, all the draws reaching a band
// before the next band: a band of a large frame stays in the processor's cache.
constexpr int BAND_ROWS = 32;

} // namespace

// The cairo context shared by a Graphics and all its copies, and for a deferred context the
// draws queued into its image.
struct Graphics::Target final : PendingDraws {
    Target(std::shared_ptr<Image> img, bool isDeferred)
        : image(std::move(img)), deferred(isDeferred) {
        cr = cairo_create(image->surface());
        if (deferred) {
            queued.swap(roomForQueues());
        }
    }
    ~Target() {
        try {
            finish();
        } catch (...) {
            // Out of memory while a context goes: its queued draws are lost, but no image is
            // left pointing at it.
            forget(queued);
            queued.clear();
        }
        if (deferred) {
            if (queued.capacity() > roomForQueues().capacity()) {
                queued.swap(roomForQueues());
            }
        }
        if (layout) {
            g_object_unref(layout);
        }
        cairo_destroy(cr);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Takes the image for queued draws: what others queued into it, or queued reading it, is
    // done first, and the pixels are handed over from cairo.
    void beginQueueing() {
        if (image->pendingWriter() == this) {
            return;
        }
        image->settleForWrite();
        cairo_surface_flush(image->surface());
        image->setPendingWriter(this);
    }

    // Queues a draw reading the source: its own queued draws land first, and a queue of another
    // image that reads it finishes, so that the source's reader is this queue.
    void queue(Queued draw) {
        const Image* source = draw.source.get(); // kept alive by the draw, then the queue
        if (source) {
            source->settle();
            PendingDraws* reader = source->pendingReader();
            if (reader && reader != this) {
                reader->finish();
            }
        }
        beginQueueing();
        top = std::min(top, draw.y0);
        bottom = std::max(bottom, draw.y1);
        left = std::min(left, draw.x0);
        right = std::max(right, draw.x1);
        queued.push_back(std::move(draw));
        if (source) {
            source->setPendingReader(this);
        }
    }

    void finish() override;
    // once takes the copies when they are too many to keep for the next frame.
    std::uint32_t* roomForBorders(std::vector<std::uint32_t>& once);
    void forget(const std::vector<Queued>& draws);
    void run(const Queued& draw, int fromRow, int toRow) const;
    static void fillOver(const Queued& draw, std::uint32_t* pixels, std::ptrdiff_t stride, int y0,
                         int y1);
    static std::vector<Queued>& roomForQueues();

    std::shared_ptr<Image> image;
    cairo_t* cr = nullptr;
    PangoLayout* layout = nullptr;
    bool clipped = false;
    bool deferred = false;
    std::vector<Queued> queued;
    int top = INT32_MAX, bottom = INT32_MIN, left = INT32_MAX, right = INT32_MIN;
    // Reused from one finish to the next: where each band's draws start in order, and the
    // draws' indices band by band.
    std::vector<int> bandStart;
    std::vector<int> next;
    std::vector<int> order;
    // One bordered copy per turned block: where it goes in the room, and the copy once made.
    struct Border {
        compositing::Block source;
        std::size_t at;
        compositing::Block copy;
    };
    std::vector<Border> borders;
    struct BlockKey {
        const std::uint32_t* pixels;
        std::ptrdiff_t stride;
        int width, height;
        bool operator==(const BlockKey&) const = default;
    };
    struct BlockHash {
        std::size_t operator()(const BlockKey& k) const {
            std::size_t h = std::hash<const std::uint32_t*>()(k.pixels);
            for (std::size_t part :
                 {std::size_t(k.stride), std::size_t(k.width), std::size_t(k.height)}) {
                h = h * 1000003u ^ part;
            }
            return h;
        }
    };
    std::unordered_map<BlockKey, int, BlockHash> borderOf;
};

// Turned and scaled blocks reach several bands, and a frame often turns one tile many times:
// the bordered copy the vector rows read is made once per block, when the first band reaches
// it, so that it is still in the cache for the next ones. This finds the room for the copies and
// numbers them in each draw's borderAt.
std::uint32_t* Graphics::Target::roomForBorders(std::vector<std::uint32_t>& once) {
    borders.clear();
    borderOf.clear();
    std::size_t size = 0;
    for (Queued& d : queued) {
        d.borderAt = -1;
        if (d.kind != Queued::Kind::Affine || !compositing::prefersBordered(d.block, d.map)) {
            continue;
        }
        BlockKey key{d.block.pixels, d.block.stride, d.block.width, d.block.height};
        auto [known, added] = borderOf.try_emplace(key, int(borders.size()));
        d.borderAt = known->second;
        if (!added) {
            continue;
        }
        borders.push_back({d.block, size, {}});
        size += compositing::borderedSize(d.block);
    }
    // Only used while a queue is being done, which does not start another: one per thread, kept
    // from frame to frame unless a frame needed an unusual amount.
    constexpr std::size_t KEPT = std::size_t(1) << 22;
    thread_local std::vector<std::uint32_t> kept;
    std::vector<std::uint32_t>& room = size <= KEPT ? kept : once;
    if (room.size() < size) {
        room.resize(size);
    }
    return room.data();
}

// The images stop pointing at this queue.
void Graphics::Target::forget(const std::vector<Queued>& draws) {
    for (const Queued& d : draws) {
        if (d.source && d.source->pendingReader() == this) {
            d.source->setPendingReader(nullptr);
        }
    }
    if (image->pendingWriter() == this) {
        image->setPendingWriter(nullptr);
    }
}

// A frame's context lasts one frame; the room its queue grew to is kept for the next one on the
// same thread, so a frame does not start by allocating it again.
std::vector<Graphics::Queued>& Graphics::Target::roomForQueues() {
    thread_local std::vector<Queued> room;
    return room;
}

void Graphics::Target::run(const Queued& draw, int fromRow, int toRow) const {
    int y0 = std::max(draw.y0, fromRow), y1 = std::min(draw.y1, toRow);
    if (y0 >= y1) {
        return;
    }
    std::uint32_t* pixels = image->rawData();
    std::ptrdiff_t stride = image->stride() / 4;
    switch (draw.kind) {
    case Queued::Kind::Fill:
        compositing::fillRect(pixels + y0 * stride + draw.x0, stride, draw.x1 - draw.x0, y1 - y0,
                              draw.value);
        break;
    case Queued::Kind::FillOver:
        fillOver(draw, pixels, stride, y0, y1);
        break;
    case Queued::Kind::Blend:
        // A band's rows are in the cache already; a single draw's are fetched ahead.
        compositing::overRect(pixels + y0 * stride + draw.x0, stride,
                              draw.block.pixels + (y0 - draw.y0) * draw.block.stride,
                              draw.block.stride, draw.x1 - draw.x0, y1 - y0, draw.value, !deferred);
        break;
    case Queued::Kind::Copy:
        for (int y = y0; y < y1; ++y) {
            std::memcpy(pixels + y * stride + draw.x0,
                        draw.block.pixels + (y - draw.y0) * draw.block.stride,
                        std::size_t(draw.x1 - draw.x0) * sizeof(std::uint32_t));
        }
        break;
    case Queued::Kind::Affine:
        compositing::affineOver({pixels, stride, draw.x0, y0, draw.x1, y1}, draw.block, draw.map,
                                draw.value);
        break;
    }
}

// Rows y0 to y1 of a source-over fill: each pixel takes the fill's pixel scaled by how much of
// it the rectangle covers, as cairo's coverage of a box: min(255, column * row / 256).
void Graphics::Target::fillOver(const Queued& draw, std::uint32_t* pixels, std::ptrdiff_t stride,
                                int y0, int y1) {
    auto coverage = [](int column, int row) {
        return std::uint32_t(std::min(255, column * row >> 8));
    };
    auto rows = [&](int from, int to, int row) {
        if (from >= to) {
            return;
        }
        std::uint32_t* line = pixels + from * stride;
        int h = to - from;
        int last = draw.x1 - 1;
        if (draw.x0 == last) {
            compositing::fillOverRect(line + draw.x0, stride, 1, h, draw.value,
                                      coverage(draw.firstColumn, row));
            return;
        }
        compositing::fillOverRect(line + draw.x0, stride, 1, h, draw.value,
                                  coverage(draw.firstColumn, row));
        compositing::fillOverRect(line + draw.x0 + 1, stride, last - draw.x0 - 1, h, draw.value,
                                  coverage(256, row));
        compositing::fillOverRect(line + last, stride, 1, h, draw.value,
                                  coverage(draw.lastColumn, row));
    };
    int lastRow = draw.y1 - 1;
    if (draw.y0 == lastRow) {
        rows(y0, y1, draw.firstRow);
        return;
    }
    if (y0 == draw.y0) {
        rows(y0, y0 + 1, draw.firstRow);
    }
    rows(std::max(y0, draw.y0 + 1), std::min(y1, lastRow), 256);
    if (y1 == draw.y1) {
        rows(lastRow, y1, draw.lastRow);
    }
}

void Graphics::Target::finish() {
    if (queued.empty()) {
        forget(queued);
        return;
    }
    // Whatever can fail to allocate comes first, while the draws are still queued: should it
    // fail, they stay queued and nothing points anywhere stale.
    std::vector<std::uint32_t> once;
    std::uint32_t* room = roomForBorders(once);
    int first = top / BAND_ROWS, bands = (bottom - 1) / BAND_ROWS - first + 1;
    bandStart.assign(std::size_t(bands) + 1, 0);
    for (const Queued& d : queued) {
        for (int b = d.y0 / BAND_ROWS; b <= (d.y1 - 1) / BAND_ROWS; ++b) {
            ++bandStart[std::size_t(b - first) + 1];
        }
    }
    for (int b = 0; b < bands; ++b) {
        bandStart[std::size_t(b) + 1] += bandStart[std::size_t(b)];
    }
    order.resize(std::size_t(bandStart.back()));
    next.assign(bandStart.begin(), bandStart.end() - 1);
    for (int i = 0; i < int(queued.size()); ++i) {
        const Queued& d = queued[std::size_t(i)];
        for (int b = d.y0 / BAND_ROWS; b <= (d.y1 - 1) / BAND_ROWS; ++b) {
            order[std::size_t(next[std::size_t(b - first)]++)] = i;
        }
    }
    // Taken off the queue: the images the draws release may be their last references.
    std::vector<Queued> draws;
    draws.swap(queued);
    const char* pixelBytes = reinterpret_cast<const char*>(image->rawData());
    std::size_t rowBytes = std::size_t(image->stride());
    for (int b = 0; b < bands; ++b) {
        int fromRow = (first + b) * BAND_ROWS;
        // While this band is drawn, the next one is fetched a few lines after each draw, so that
        // its first draw (a fill, usually) does not wait for memory.
        int nextRow = std::min(fromRow + BAND_ROWS, image->getHeight());
        int nextEnd = std::min(nextRow + BAND_ROWS, image->getHeight());
        std::size_t ahead = std::size_t(nextRow) * rowBytes;
        std::size_t aheadEnd = std::size_t(nextEnd) * rowBytes;
        int drawsHere = bandStart[std::size_t(b) + 1] - bandStart[std::size_t(b)];
        std::size_t perDraw =
            drawsHere > 0 ? (aheadEnd - ahead) / std::size_t(64 * drawsHere) + 1 : 0;
        for (int k = bandStart[std::size_t(b)]; k < bandStart[std::size_t(b) + 1]; ++k) {
            for (std::size_t i = 0; i < perDraw && ahead < aheadEnd; ++i, ahead += 64) {
                __builtin_prefetch(pixelBytes + ahead, 1);
            }
            Queued& d = draws[std::size_t(order[std::size_t(k)])];
            if (d.borderAt >= 0) {
                Border& border = borders[std::size_t(d.borderAt)];
                if (!border.copy.bordered) {
                    border.copy = compositing::copyBordered(border.source, room + border.at);
                }
                d.block = border.copy;
                d.borderAt = -1;
            }
            run(d, fromRow, fromRow + BAND_ROWS);
        }
    }
    forget(draws);
    cairo_surface_mark_dirty_rectangle(image->surface(), left, top, right - left, bottom - top);
    // The queue keeps its room for the next draws.
    draws.clear();
    if (queued.empty()) {
        queued.swap(draws);
    }
    top = left = INT32_MAX;
    bottom = right = INT32_MIN;
}

namespace {

cairo_matrix_t toCairo(const Graphics::Transform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.xx, t.yx, t.xy, t.yy, t.x0, t.y0);
    return m;
}

Graphics::Transform fromCairo(const cairo_matrix_t& m) {
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// Whether two images' pixels share memory (one is a view of the other, or they are the same):
// the own pixel paths read and write in one pass, so they leave such draws to cairo.
bool sharePixels(const Image& a, const Image& b) {
    auto span = [](const Image& i) {
        auto begin = reinterpret_cast<std::uintptr_t>(i.rawData());
        return std::pair{begin, begin + std::uintptr_t(i.stride()) * std::uintptr_t(i.getHeight())};
    };
    auto [a0, a1] = span(a);
    auto [b0, b1] = span(b);
    return a0 < b1 && b0 < a1;
}

std::uint32_t alphaByte(double alpha) {
    return std::uint32_t(std::lround(alpha * 255));
}

bool isIntegerTranslation(const Graphics::Transform& t) {
    return t.xx == 1 && t.yy == 1 && t.xy == 0 && t.yx == 0 && t.x0 == std::floor(t.x0) &&
           t.y0 == std::floor(t.y0) && std::abs(t.x0) <= Image::MAX_DIMENSION &&
           std::abs(t.y0) <= Image::MAX_DIMENSION;
}

} // namespace

// Queues the draw on a deferred context, or does it now.
void Graphics::draw(Queued draw) {
    Target& target = *target_;
    if (target.deferred) {
        target.queue(std::move(draw));
        return;
    }
    target.image->settleForWrite();
    if (draw.source) {
        draw.source->settle();
    }
    cairo_surface_flush(target.image->surface());
    target.run(draw, draw.y0, draw.y1);
    cairo_surface_mark_dirty_rectangle(target.image->surface(), draw.x0, draw.y0, draw.x1 - draw.x0,
                                       draw.y1 - draw.y0);
}

// Source-over (or the source composite, a plain copy) of a source rectangle at an integer offset
// without scaling, turning or clip, done on the pixels directly: it is most of what a frame draws
// (tiles, widget buffers).
bool Graphics::blitTranslated(const Image& image, int dx, int dy, int sx, int sy, int w, int h) {
    const Transform& t = transform_;
    const Image& dest = *target_->image;
    const bool copies = composite_ == Composite::Source;
    if ((composite_ != Composite::SourceOver && !copies) || !clips_.empty() ||
        !isIntegerTranslation(t) || sharePixels(dest, image)) {
        return false;
    }
    // Where the source rectangle leaves the image, the source composite clears: cairo does that.
    if (copies && (sx < 0 || sy < 0 || sx + w > image.getWidth() || sy + h > image.getHeight())) {
        return false;
    }
    // The source composite replaces the covered pixels whatever the constant alpha, as cairo's
    // path does.
    std::uint32_t alpha = copies ? 255 : alphaByte(alpha_);
    if (alpha == 0) {
        return true;
    }
    // Keep the source rectangle inside the image and the destination inside the target.
    int x = dx + int(t.x0);
    int y = dy + int(t.y0);
    if (sx < 0) {
        w += sx, x -= sx, sx = 0;
    }
    if (sy < 0) {
        h += sy, y -= sy, sy = 0;
    }
    w = std::min(w, image.getWidth() - sx);
    h = std::min(h, image.getHeight() - sy);
    if (x < 0) {
        w += x, sx -= x, x = 0;
    }
    if (y < 0) {
        h += y, sy -= y, y = 0;
    }
    w = std::min(w, dest.getWidth() - x);
    h = std::min(h, dest.getHeight() - y);
    if (w <= 0 || h <= 0) {
        return true;
    }
    std::ptrdiff_t srcRow = image.stride() / 4;
    draw({copies ? Queued::Kind::Copy : Queued::Kind::Blend,
          alpha,
          x,
          y,
          x + w,
          y + h,
          {image.rawData() + sy * srcRow + sx, srcRow, w, h},
          {},
          image.shared_from_this()});
    return true;
}

// Bilinear source-over of a source rectangle under any other transform or scale, without clip,
// done on the pixels directly: turned, scaled and sub-pixel tiles are the rest of a frame.
bool Graphics::blitTransformed(const Image& image, int dx, int dy, int dw, int dh, int sx, int sy,
                               int sw, int sh) {
    const Image& dest = *target_->image;
    if (composite_ != Composite::SourceOver || !clips_.empty() || !bilinear_ ||
        sharePixels(dest, image)) {
        return false;
    }
    std::uint32_t alpha = alphaByte(alpha_);
    // Only the part of the source rectangle inside the image is drawn, as on cairo's path.
    int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
    int x1 = std::min(sx + sw, image.getWidth()), y1 = std::min(sy + sh, image.getHeight());
    if (alpha == 0 || x1 <= x0 || y1 <= y0) {
        return true;
    }
    // Destination pixel to source pixel: the inverse transform, then user space to the
    // rectangle's place in the source: (u - d) * s / d' + (s0 - view origin).
    const Transform& t = transform_;
    double det = t.xx * t.yy - t.xy * t.yx;
    if (!std::isfinite(det) || det == 0) {
        return true; // a collapsed transform covers no pixel
    }
    double kx = double(sw) / dw, ky = double(sh) / dh;
    compositing::Affine m;
    m.xx = kx * t.yy / det;
    m.xy = -kx * t.xy / det;
    m.x0 = kx * ((t.xy * t.y0 - t.yy * t.x0) / det - dx) + (sx - x0);
    m.yx = -ky * t.yx / det;
    m.yy = ky * t.xx / det;
    m.y0 = ky * ((t.yx * t.x0 - t.xx * t.y0) / det - dy) + (sy - y0);
    std::ptrdiff_t srcRow = image.stride() / 4;
    compositing::Block block{image.rawData() + y0 * srcRow + x0, srcRow, x1 - x0, y1 - y0};
    compositing::Target bounds =
        compositing::affineBounds({nullptr, 0, 0, 0, dest.getWidth(), dest.getHeight()}, block, m);
    if (bounds.x1 > bounds.x0 && bounds.y1 > bounds.y0) {
        draw({Queued::Kind::Affine, alpha, bounds.x0, bounds.y0, bounds.x1, bounds.y1, block, m,
              image.shared_from_this()});
    }
    return true;
}

namespace {

// One edge of a fill, as cairo takes it: in 24.8 fixed point, the far edge as the near one plus
// the length (its rectangle is a move and relative lines), rounded to the nearest 256th.
struct FixedSpan {
    std::int64_t from, to;
};

FixedSpan fixedSpan(double start, double length) {
    auto fixed = [](double v) { return std::int64_t(std::nearbyint(v * 256)); };
    std::int64_t a = fixed(start), b = a + fixed(length);
    return {std::min(a, b), std::max(a, b)};
}

// The pixels a span covers and how much of its first and last pixel (in 256ths). Without
// antialiasing, a pixel is covered wholly when its centre lies inside (halves round down).
struct PixelSpan {
    int first, end; // pixels first .. end - 1
    int firstCover, lastCover;
};

PixelSpan pixelSpan(FixedSpan s, bool antialias) {
    if (!antialias) {
        return {int((s.from + 127) >> 8), int((s.to + 127) >> 8), 256, 256};
    }
    int first = int(s.from >> 8), end = int((s.to + 255) >> 8);
    if (end - first == 1) {
        int cover = int(s.to - s.from);
        return {first, end, cover, cover};
    }
    return {first, end, int((std::int64_t(first) + 1) * 256 - s.from),
            int(s.to - (std::int64_t(end) - 1) * 256)};
}

// The span cut to 0 .. size, with the coverage of the pixels that are now its ends.
PixelSpan clampSpan(PixelSpan s, int size) {
    auto cover = [&s](int pixel) {
        return pixel == s.first ? s.firstCover : pixel == s.end - 1 ? s.lastCover : 256;
    };
    PixelSpan out{std::max(s.first, 0), std::min(s.end, size), 256, 256};
    if (out.first < out.end) {
        out.firstCover = cover(out.first);
        out.lastCover = cover(out.end - 1);
    }
    return out;
}

// A channel of the source colour as cairo hands it on: premultiplied, through 16 bits.
std::uint32_t premultiplied(double channel, double alpha) {
    return std::uint32_t(channel * alpha * 65535.0 + 0.5) >> 8;
}

} // namespace

// A fill of a rectangle under a translation or an axis-aligned scale, done on the pixels
// directly: frames and widget buffers start with one, and dark panes and particles are much of
// the rest. The pixels are cairo's: the same edges, coverage and colour rounding.
bool Graphics::fillDirect(int x, int y, int width, int height) {
    const Transform& t = transform_;
    bool clearing = composite_ == Composite::Clear;
    bool opaque = color_.a == 255 && alpha_ == 1.0;
    if ((composite_ == Composite::Source && !opaque) || !clips_.empty() || t.xy != 0 || t.yx != 0) {
        return false;
    }
    const Image& dest = *target_->image;
    PixelSpan columns, rows;
    if (isIntegerTranslation(t)) {
        // In 64 bits: the rectangle may reach far outside the target.
        std::int64_t x0 = std::int64_t(x) + std::int64_t(t.x0);
        std::int64_t y0 = std::int64_t(y) + std::int64_t(t.y0);
        std::int64_t x1 = std::min<std::int64_t>(x0 + width, dest.getWidth());
        std::int64_t y1 = std::min<std::int64_t>(y0 + height, dest.getHeight());
        columns = {int(std::max<std::int64_t>(x0, 0)), int(std::max<std::int64_t>(x1, 0)), 256,
                   256};
        rows = {int(std::max<std::int64_t>(y0, 0)), int(std::max<std::int64_t>(y1, 0)), 256, 256};
    } else {
        double left = t.xx * x + t.x0, top = t.yy * y + t.y0;
        double w = t.xx * width, h = t.yy * height;
        // Far outside cairo's fixed point the two would part; such fills are left to it.
        constexpr double REACH = 1 << 22;
        for (double v : {left, top, left + w, top + h}) {
            if (!std::isfinite(v) || std::abs(v) > REACH) {
                return false;
            }
        }
        columns = clampSpan(pixelSpan(fixedSpan(left, w), antialias_), dest.getWidth());
        rows = clampSpan(pixelSpan(fixedSpan(top, h), antialias_), dest.getHeight());
    }
    if (columns.first >= columns.end || rows.first >= rows.end) {
        return true;
    }
    bool partial = columns.firstCover < 256 || columns.lastCover < 256 || rows.firstCover < 256 ||
                   rows.lastCover < 256;
    Queued fill{
        Queued::Kind::Fill, 0, columns.first, rows.first, columns.end, rows.end, {}, {}, nullptr};
    if (clearing || opaque) {
        if (!clearing) {
            fill.value = 0xFF000000u | std::uint32_t(color_.r) << 16 |
                         std::uint32_t(color_.g) << 8 | std::uint32_t(color_.b);
        }
        if (!partial) {
            draw(std::move(fill));
            return true;
        }
        if (composite_ != Composite::SourceOver) {
            return false; // a cleared or replaced edge pixel keeps part of the old one: cairo's
        }
    }
    if (!clearing && !opaque) {
        double a = color_.a / 255.0 * alpha_;
        fill.value = premultiplied(1.0, a) << 24 | premultiplied(color_.r / 255.0, a) << 16 |
                     premultiplied(color_.g / 255.0, a) << 8 | premultiplied(color_.b / 255.0, a);
        if (fill.value == 0) {
            return true;
        }
    }
    fill.kind = Queued::Kind::FillOver;
    fill.firstColumn = std::uint16_t(columns.firstCover);
    fill.lastColumn = std::uint16_t(columns.lastCover);
    fill.firstRow = std::uint16_t(rows.firstCover);
    fill.lastRow = std::uint16_t(rows.lastCover);
    draw(std::move(fill));
    return true;
}

Graphics Graphics::deferred(std::shared_ptr<Image> target) {
    Graphics g(nullptr);
    if (target) {
        g.target_ = std::make_shared<Target>(std::move(target), true);
        g.released_ = false;
    }
    return g;
}

void Graphics::flush() {
    if (target_) {
        target_->finish();
    }
}

Graphics::Graphics(std::shared_ptr<Image> target) {
    if (target) {
        target_ = std::make_shared<Target>(std::move(target), false);
    } else {
        released_ = true;
    }
}

void Graphics::release() {
    released_ = true;
}

const std::shared_ptr<Image>& Graphics::getTarget() const {
    static const std::shared_ptr<Image> none;
    return target_ ? target_->image : none;
}

void Graphics::setFont(std::shared_ptr<Font> font) {
    if (font) {
        font_ = std::move(font);
    }
}

void Graphics::setComposite(Composite composite, double alpha) {
    composite_ = composite;
    alpha_ = std::clamp(std::isnan(alpha) ? 1.0 : alpha, 0.0, 1.0);
}

void Graphics::translate(double dx, double dy) {
    cairo_matrix_t m = toCairo(transform_);
    cairo_matrix_translate(&m, dx, dy);
    transform_ = fromCairo(m);
}

void Graphics::rotate(double radians) {
    cairo_matrix_t m = toCairo(transform_);
    cairo_matrix_rotate(&m, radians);
    transform_ = fromCairo(m);
}

void Graphics::scale(double sx, double sy) {
    cairo_matrix_t m = toCairo(transform_);
    cairo_matrix_scale(&m, sx, sy);
    transform_ = fromCairo(m);
}

void Graphics::clipRect(int x, int y, int width, int height) {
    clips_.push_back({transform_, x, y, std::max(width, 0), std::max(height, 0)});
}

cairo_t* Graphics::prepare() {
    if (released_ || !target_) {
        return nullptr;
    }
    // cairo draws now: whatever is queued into the image, or queued reading it, comes first.
    target_->image->settleForWrite();
    cairo_t* cr = target_->cr;
    if (!clips_.empty() || target_->clipped) {
        cairo_reset_clip(cr);
        for (const ClipRect& c : clips_) {
            cairo_matrix_t m = toCairo(c.transform);
            cairo_set_matrix(cr, &m);
            cairo_rectangle(cr, c.x, c.y, c.width, c.height);
            cairo_clip(cr);
        }
        target_->clipped = !clips_.empty();
    }
    cairo_matrix_t m = toCairo(transform_);
    cairo_set_matrix(cr, &m);
    cairo_new_path(cr);
    switch (composite_) {
    case Composite::SourceOver:
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        break;
    case Composite::Clear:
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        break;
    case Composite::Source:
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        break;
    }
    cairo_set_antialias(cr, antialias_ ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, color_.r / 255.0, color_.g / 255.0, color_.b / 255.0,
                          color_.a / 255.0 * alpha_);
    return cr;
}

void Graphics::finishShape(bool fill) {
    cairo_t* cr = target_->cr;
    if (fill) {
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
}

void Graphics::fillRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || released_ || !target_) {
        return;
    }
    if (fillDirect(x, y, width, height)) {
        return;
    }
    if (cairo_t* cr = prepare()) {
        cairo_rectangle(cr, x, y, width, height);
        finishShape(true);
    }
}

void Graphics::drawRect(int x, int y, int width, int height) {
    if (width < 0 || height < 0) {
        return;
    }
    if (cairo_t* cr = prepare()) {
        cairo_rectangle(cr, x + 0.5, y + 0.5, width, height);
        finishShape(false);
    }
}

void Graphics::clearRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    Composite saved = composite_;
    composite_ = Composite::Clear;
    if (!released_ && target_ && fillDirect(x, y, width, height)) {
        composite_ = saved;
        return;
    }
    if (cairo_t* cr = prepare()) {
        cairo_rectangle(cr, x, y, width, height);
        finishShape(true);
    }
    composite_ = saved;
}

void Graphics::drawLine(int x1, int y1, int x2, int y2) {
    if (cairo_t* cr = prepare()) {
        if (x1 == x2 && y1 == y2) {
            cairo_rectangle(cr, x1, y1, 1, 1);
            finishShape(true);
            return;
        }
        cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
        cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        finishShape(false);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }
}

namespace {

void ovalPath(cairo_t* cr, double x, double y, double w, double h) {
    if (w <= 0 || h <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double aw, double ah) {
    double rx = std::min(std::max(aw, 0.0) / 2, w / 2);
    double ry = std::min(std::max(ah, 0.0) / 2, h / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    auto corner = [cr, rx, ry](double cx, double cy, double from) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    corner(x + w - rx, y + ry, -M_PI / 2);
    corner(x + w - rx, y + h - ry, 0);
    corner(x + rx, y + h - ry, M_PI / 2);
    corner(x + rx, y + ry, M_PI);
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, const std::vector<int>& xs, const std::vector<int>& ys,
                 double offset) {
    std::size_t n = std::min(xs.size(), ys.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0) {
            cairo_move_to(cr, xs[i] + offset, ys[i] + offset);
        } else {
            cairo_line_to(cr, xs[i] + offset, ys[i] + offset);
        }
    }
    if (n > 0) {
        cairo_close_path(cr);
    }
}

} // namespace

void Graphics::fillOval(int x, int y, int width, int height) {
    if (cairo_t* cr = prepare()) {
        ovalPath(cr, x, y, width, height);
        finishShape(true);
    }
}

void Graphics::drawOval(int x, int y, int width, int height) {
    if (cairo_t* cr = prepare()) {
        ovalPath(cr, x + 0.5, y + 0.5, width, height);
        finishShape(false);
    }
}

void Graphics::fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (cairo_t* cr = prepare()) {
        roundRectPath(cr, x, y, width, height, arcWidth, arcHeight);
        finishShape(true);
    }
}

void Graphics::drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
    if (width < 0 || height < 0) {
        return;
    }
    if (cairo_t* cr = prepare()) {
        roundRectPath(cr, x + 0.5, y + 0.5, width, height, arcWidth, arcHeight);
        finishShape(false);
    }
}

void Graphics::fillPolygon(const std::vector<int>& xs, const std::vector<int>& ys) {
    if (cairo_t* cr = prepare()) {
        polygonPath(cr, xs, ys, 0.0);
        finishShape(true);
    }
}

void Graphics::drawPolygon(const std::vector<int>& xs, const std::vector<int>& ys) {
    if (cairo_t* cr = prepare()) {
        polygonPath(cr, xs, ys, 0.5);
        finishShape(false);
    }
}

void Graphics::drawString(const std::string& utf8, int x, int y) {
    if (!font_ || utf8.empty()) {
        return;
    }
    cairo_t* cr = prepare();
    if (!cr) {
        return;
    }
    if (!target_->layout) {
        target_->layout = pango_cairo_create_layout(cr);
        // A string is drawn as one line: a line-break character in it breaks nothing.
        pango_layout_set_single_paragraph_mode(target_->layout, TRUE);
    }
    PangoLayout* layout = target_->layout;
    pango_cairo_context_set_font_options(pango_layout_get_context(layout),
                                         Font::fontOptions(antialias_));
    pango_cairo_update_layout(cr, layout);
    pango_layout_set_font_description(layout, font_->description());
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    cairo_move_to(cr, x, y - baseline);
    pango_cairo_show_layout(cr, layout);
    cairo_new_path(cr);
}

void Graphics::drawImage(const Image& image, int x, int y) {
    drawImage(image, x, y, image.getWidth(), image.getHeight(), 0, 0, image.getWidth(),
              image.getHeight());
}

void Graphics::drawImage(const Image& image, int x, int y, int width, int height) {
    drawImage(image, x, y, width, height, 0, 0, image.getWidth(), image.getHeight());
}

void Graphics::drawImage(const Image& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                         int sh) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || released_ || !target_) {
        return;
    }
    if (dw == sw && dh == sh && blitTranslated(image, dx, dy, sx, sy, sw, sh)) {
        return;
    }
    if (blitTransformed(image, dx, dy, dw, dh, sx, sy, sw, sh)) {
        return;
    }
    // Only the part of the source rectangle inside the image is drawn.
    int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
    int x1 = std::min(sx + sw, image.getWidth()), y1 = std::min(sy + sh, image.getHeight());
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    cairo_t* cr = prepare();
    // A view of the source rectangle: painting it needs no path, so a turned image gets no
    // rasterised edge mask (image edges are not antialiased, only interpolated).
    image.settle();
    auto* origin = reinterpret_cast<unsigned char*>(image.rawData()) +
                   std::size_t(y0) * std::size_t(image.stride()) + std::size_t(x0) * 4;
    cairo_surface_t* view = cairo_image_surface_create_for_data(origin, CAIRO_FORMAT_ARGB32,
                                                                x1 - x0, y1 - y0, image.stride());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(view);
    cairo_surface_destroy(view);
    cairo_matrix_t m;
    // Pattern space from user space: p = (u - d) * s / d' + (s0 - view origin).
    cairo_matrix_init_translate(&m, sx - x0, sy - y0);
    cairo_matrix_scale(&m, double(sw) / dw, double(sh) / dh);
    cairo_matrix_translate(&m, -dx, -dy);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, bilinear_ ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    if (composite_ == Composite::SourceOver) {
        cairo_paint_with_alpha(cr, alpha_);
    } else {
        // Clear and source would reach the whole clip with a paint: keep them to the rectangle.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_rectangle(cr, dx, dy, dw, dh);
        cairo_fill(cr);
    }
}

} // namespace quarn
