#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The library's own name for its type.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
typedef struct _cairo_surface cairo_surface_t;

namespace quarn {

// Draws that a drawing context has queued rather than done (see Graphics::deferred). An image
// that such draws read or write asks them to finish before anything else touches its pixels.
class PendingDraws {
public:
    virtual void finish() = 0;

protected:
    PendingDraws() = default;
    PendingDraws(const PendingDraws&) = default;
    PendingDraws& operator=(const PendingDraws&) = default;
    ~PendingDraws() = default;
};

// A translucent ARGB image in memory (a cairo image surface, premultiplied inside). Images are
// shared through shared_ptr; a sub-image is a view onto its parent's pixels and keeps the parent
// alive. Pixel access reads and writes straight (not premultiplied) 0xAARRGGBB values.
// An Image is not synchronised: one thread draws into it at a time.
class Image : public std::enable_shared_from_this<Image> {
public:
    // Largest width or height accepted from a decoded file, so a damaged header cannot ask for
    // an unbounded allocation.
    static constexpr int MAX_DIMENSION = 16384;

    // A new image of the given size, every pixel fully transparent; none for a size of 0 or
    // less or above MAX_DIMENSION.
    static std::shared_ptr<Image> create(int width, int height);
    // Decodes a PNG file (path as given); none on any failure.
    static std::shared_ptr<Image> load(const std::string& file);
    // Decodes PNG bytes; none on any failure.
    static std::shared_ptr<Image> decode(const std::uint8_t* bytes, std::size_t size);
    static std::shared_ptr<Image> decode(const std::vector<std::uint8_t>& bytes) {
        return decode(bytes.data(), bytes.size());
    }

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image();

    // Writes the image as PNG to the file (path as given); false on failure.
    bool savePng(const std::string& file) const;
    // The image encoded as PNG; none on failure.
    std::optional<std::vector<std::uint8_t>> encodePng() const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    // Straight ARGB of a pixel; 0 outside the image.
    std::uint32_t getRGB(int x, int y) const;
    // Sets a pixel from straight ARGB; ignored outside the image.
    void setRGB(int x, int y, std::uint32_t argb);

    // A view of the rectangle that shares this image's pixels; none unless the rectangle lies
    // inside the image and has a positive size.
    std::shared_ptr<Image> getSubimage(int x, int y, int width, int height);
    // A deep copy with pixels of its own.
    std::shared_ptr<Image> copy() const;

    // The premultiplied pixel rows, for fast loops: row y starts at data() + y * stride() / 4.
    // data() is for reading; writing goes through writableData(), then markDirty(). Both
    // first finish any queued draws that would change what they see.
    const std::uint32_t* data() const;
    std::uint32_t* writableData();
    int stride() const { return stride_; }
    // Tells cairo that pixels were changed through writableData().
    void markDirty();

    // The cairo surface, for the drawing layer, with queued draws into it finished.
    cairo_surface_t* surface() const;

    // For the drawing layer's queues: the pixels without finishing anything, and the queue
    // that writes into this image's pixels or reads them (one of each at a time, kept on the
    // image that owns the pixels, so views share them).
    std::uint32_t* rawData() const { return data_; }
    PendingDraws* pendingWriter() const { return owner().writer_.load(std::memory_order_acquire); }
    PendingDraws* pendingReader() const { return owner().reader_.load(std::memory_order_acquire); }
    void setPendingWriter(PendingDraws* queue) const {
        owner().writer_.store(queue, std::memory_order_release);
    }
    void setPendingReader(PendingDraws* queue) const {
        owner().reader_.store(queue, std::memory_order_release);
    }
    // Finishes the queued draws into the pixels (before reading them), and also those that read
    // them (before writing them).
    void settle() const;
    void settleForWrite() const;

private:
    struct Token {};

public:
    Image(Token, cairo_surface_t* surface, std::shared_ptr<Image> parent);

private:
    static std::shared_ptr<Image> adopt(cairo_surface_t* surface);
    const Image& owner() const { return parent_ ? parent_->owner() : *this; }

    cairo_surface_t* surface_ = nullptr;
    std::shared_ptr<Image> parent_;
    std::uint32_t* data_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    mutable std::atomic<PendingDraws*> writer_{nullptr};
    mutable std::atomic<PendingDraws*> reader_{nullptr};
};

} // namespace quarn
