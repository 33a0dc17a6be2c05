/*
 * Keeps ARGB pixels in a cairo image surface and converts between straight colours at the
 * interface and premultiplied ones in memory. PNG input passes headerFits, then cairo's decoder,
 * then toArgb, and adopt() wraps the result in an Image. Methods that read pixels first call
 * settle(), and those that write call settleForWrite(), so that queued draws finish before the
 * pixels are touched. Views share the pixels and, through owner(), the queues of the image they
 * came from.
 */
#include "platform/Image.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>

namespace quarn {

namespace {

// Scales each colour by alpha, adding 127 to round to nearest: 0x80FF6400 becomes 0x80803200, as
// (100 * 128 + 127) / 255 is 50. Alpha 255 needs no change and alpha 0 drops the colour.
std::uint32_t premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 255) {
        return argb;
    }
    if (a == 0) {
        return 0;
    }
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) |
           mul(argb & 0xFF);
}

// Reverses premultiply as far as rounding allows: at alpha 128 a stored 50 gives (50 * 255 + 64) /
// 128 = 100. At low alpha much is lost: at alpha 1 a colour of 100 was stored as 0 and stays 0.
std::uint32_t unpremultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 255) {
        return p;
    }
    if (a == 0) {
        return 0;
    }
    auto div = [a](std::uint32_t c) {
        std::uint32_t v = (c * 255 + a / 2) / a;
        // A colour above its alpha, such as 120 at alpha 100, would give 306 and spill into the
        // next channel.
        return v > 255 ? 255u : v;
    };
    return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
}

struct ByteReader {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t offset;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    // offset never passes size, so the subtraction cannot wrap. A short read fails as a whole and
    // copies nothing.
    if (reader->size - reader->offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(out, reader->bytes + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Brings any decoded surface into a fresh ARGB32 surface (PNGs without alpha decode as RGB24).
cairo_surface_t* toArgb(cairo_surface_t* decoded) {
    // Takes over the decoded surface: each path either returns it or destroys it. cairo reports
    // failure through the status of the surface, not with null.
    if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(decoded);
        return nullptr;
    }
    int w = cairo_image_surface_get_width(decoded);
    int h = cairo_image_surface_get_height(decoded);
    if (w <= 0 || h <= 0 || w > Image::MAX_DIMENSION || h > Image::MAX_DIMENSION) {
        cairo_surface_destroy(decoded);
        return nullptr;
    }
    // Already in the wanted format, so it is handed back without a copy.
    if (cairo_image_surface_get_format(decoded) == CAIRO_FORMAT_ARGB32) {
        return decoded;
    }
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, decoded, 0, 0);
    // Replaces the target pixels instead of blending; a source without alpha comes out opaque.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(decoded);
    if (cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(argb);
        return nullptr;
    }
    return argb;
}

// Reads width and height from a PNG header (signature, then the IHDR chunk) so that a damaged
// or hostile file cannot make the decoder allocate an unbounded surface.
bool headerFits(const std::uint8_t* bytes, std::size_t size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height
    // (4). The size is tested first, so short input is not read past its end.
    if (size < 24 || std::memcmp(bytes, signature, 8) != 0 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        return false;
    }
    auto be32 = [bytes](std::size_t at) {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
    };
    std::uint32_t w = be32(16);
    std::uint32_t h = be32(20);
    // Compared unsigned, so a value with the top bit set counts as too large, not as negative.
    return w > 0 && h > 0 && w <= std::uint32_t(Image::MAX_DIMENSION) &&
           h <= std::uint32_t(Image::MAX_DIMENSION);
}

} // namespace

// Takes over the caller's reference to the surface. The pixel address, size and stride are cached
// here for direct access.
Image::Image(Token, cairo_surface_t* surface, std::shared_ptr<Image> parent)
    : surface_(surface), parent_(std::move(parent)) {
    cairo_surface_flush(surface_);
    data_ = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_));
    width_ = cairo_image_surface_get_width(surface_);
    height_ = cairo_image_surface_get_height(surface_);
    stride_ = cairo_image_surface_get_stride(surface_);
}

Image::~Image() {
    // For a view this runs before parent_ is released, so the view's surface goes before the
    // pixels it points to.
    cairo_surface_destroy(surface_);
}

// Owns the surface from here on, and destroys it if it is in an error state.
std::shared_ptr<Image> Image::adopt(cairo_surface_t* surface) {
    if (!surface) {
        return nullptr;
    }
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_shared<Image>(Token{}, surface, nullptr);
}

std::shared_ptr<Image> Image::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_DIMENSION || height > MAX_DIMENSION) {
        return nullptr;
    }
    // cairo zero-fills new image surfaces: fully transparent.
    return adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

std::shared_ptr<Image> Image::load(const std::string& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
        return nullptr;
    }
    std::uint8_t header[24];
    std::size_t got = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    // A file shorter than 24 bytes gives a smaller count and is rejected here. cairo then opens
    // the path again and reads from the start.
    if (!headerFits(header, got)) {
        return nullptr;
    }
    return adopt(toArgb(cairo_image_surface_create_from_png(file.c_str())));
}

std::shared_ptr<Image> Image::decode(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size == 0) {
        return nullptr;
    }
    if (!headerFits(bytes, size)) {
        return nullptr;
    }
    ByteReader reader{bytes, size, 0};
    return adopt(toArgb(cairo_image_surface_create_from_png_stream(readBytes, &reader)));
}

void Image::settle() const {
    if (PendingDraws* writer = pendingWriter()) {
        writer->finish();
    }
}

void Image::settleForWrite() const {
    // Writers finish first, then the queue that reads these pixels, since its draws must see them
    // as they were before the coming write.
    settle();
    if (PendingDraws* reader = pendingReader()) {
        reader->finish();
    }
}

const std::uint32_t* Image::data() const {
    settle();
    return data_;
}

std::uint32_t* Image::writableData() {
    settleForWrite();
    return data_;
}

cairo_surface_t* Image::surface() const {
    settle();
    return surface_;
}

bool Image::savePng(const std::string& file) const {
    settle();
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::optional<std::vector<std::uint8_t>> Image::encodePng() const {
    settle();
    cairo_surface_flush(surface_);
    std::vector<std::uint8_t> out;
    if (cairo_surface_write_to_png_stream(surface_, writeBytes, &out) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return out;
}

std::uint32_t Image::getRGB(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    settle();
    // stride_ is in bytes, so a quarter of it is the row step in pixels: with stride 400, pixel
    // (3, 2) is at 2 * 100 + 3 = 203. In a view the step is the parent's, wider than the view.
    return unpremultiply(data_[std::size_t(y) * std::size_t(stride_ / 4) + std::size_t(x)]);
}

void Image::setRGB(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    settleForWrite();
    data_[std::size_t(y) * std::size_t(stride_ / 4) + std::size_t(x)] = premultiply(argb);
    // cairo must be told of pixels changed behind its back, or it may go on using what it cached.
    cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
}

void Image::markDirty() {
    cairo_surface_mark_dirty(surface_);
}

std::shared_ptr<Image> Image::getSubimage(int x, int y, int width, int height) {
    // Subtracting from the image's size avoids the overflow that x + width could have with a large
    // x.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > width_ - width || y > height_ - height) {
        return nullptr;
    }
    // The byte address of the view's first pixel: (10, 5) at stride 400 is 5 * 400 + 10 * 4 = 2040
    // bytes in.
    auto* origin = reinterpret_cast<unsigned char*>(data_) + std::size_t(y) * std::size_t(stride_) +
                   std::size_t(x) * 4;
    cairo_surface_t* view =
        cairo_image_surface_create_for_data(origin, CAIRO_FORMAT_ARGB32, width, height, stride_);
    if (cairo_surface_status(view) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(view);
        return nullptr;
    }
    // cairo does not own memory passed in this way, so the view holds its parent to keep the
    // pixels alive.
    return std::make_shared<Image>(Token{}, view, shared_from_this());
}

std::shared_ptr<Image> Image::copy() const {
    auto out = create(width_, height_);
    if (!out) {
        return nullptr;
    }
    settle();
    // Copied by rows because the strides can differ: a view steps by its parent's stride, the copy
    // by its own.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(reinterpret_cast<unsigned char*>(out->data_) + std::size_t(y) * out->stride_,
                    reinterpret_cast<const unsigned char*>(data_) + std::size_t(y) * stride_,
                    std::size_t(width_) * 4);
    }
    out->markDirty();
    return out;
}

} // namespace quarn
