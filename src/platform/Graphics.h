#pragma once

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Image.h"

#include <memory>
#include <string>
#include <vector>

// The library's own name for its type.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
typedef struct _cairo cairo_t;

namespace quarn {

// A drawing context over an Image (cairo underneath). A Graphics is a cheap value: copying it
// (or copy()) gives an independent context on the same target with the same state: colour,
// font, composite and constant alpha, transform, clip and quality hints. Changes to a copy do
// not reach the original. release() ends a context; drawing through it afterwards does nothing.
// A context and its copies belong to one thread at a time.
class Graphics {
public:
    // The composite rules: source-over with the constant alpha, clear (the covered pixels become
    // fully transparent), and source (the covered pixels are replaced).
    enum class Composite { SourceOver, Clear, Source };

    // A 2D affine transform: device = (xx * x + xy * y + x0, yx * x + yy * y + y0).
    struct Transform {
        double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
        bool operator==(const Transform&) const = default;
    };

    // A context drawing into the image, with the identity transform, opaque white, source-over
    // at alpha 1, antialiasing and bilinear filtering off, no clip and no font.
    explicit Graphics(std::shared_ptr<Image> target);
    Graphics(const Graphics&) = default;
    Graphics& operator=(const Graphics&) = default;
    Graphics(Graphics&&) = default;
    Graphics& operator=(Graphics&&) = default;
    ~Graphics() = default;

    // A context whose plain draws into the image (fills, and source-over of images unclipped)
    // are queued and done band by band of the image's rows when anything else needs its pixels
    // or the images it reads, or at flush(): a frame of thousands of small draws then stays in
    // the processor's cache. Copies share the queue. The result is what drawing at once gives.
    static Graphics deferred(std::shared_ptr<Image> target);
    // Does the queued draws now (nothing for a context that queues nothing).
    void flush();

    Graphics copy() const { return *this; }
    void release();
    bool isReleased() const { return released_; }
    const std::shared_ptr<Image>& getTarget() const;

    void setColor(Color color) { color_ = color; }
    Color getColor() const { return color_; }
    // None keeps the current font.
    void setFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Font>& getFont() const { return font_; }

    // alpha is clamped to 0..1.
    void setComposite(Composite composite, double alpha = 1.0);
    Composite getComposite() const { return composite_; }
    double getAlpha() const { return alpha_; }

    void setAntialias(bool on) { antialias_ = on; }
    bool isAntialias() const { return antialias_; }
    void setBilinear(bool on) { bilinear_ = on; }
    bool isBilinear() const { return bilinear_; }
    // Quality alpha interpolation: cairo always composites at full quality, so only stored.
    void setQualityAlpha(bool on) { qualityAlpha_ = on; }
    bool isQualityAlpha() const { return qualityAlpha_; }

    // Each is appended to the current transform (it applies first to what is drawn next).
    void translate(double dx, double dy);
    void rotate(double radians);
    void scale(double sx, double sy);
    Transform getTransform() const { return transform_; }
    void setTransform(const Transform& transform) { transform_ = transform; }

    // Intersects the clip with the rectangle, in the current transform.
    void clipRect(int x, int y, int width, int height);
    // Removes the clip.
    void resetClip() { clips_.clear(); }
    bool hasClip() const { return !clips_.empty(); }

    void fillRect(int x, int y, int width, int height);
    // The outline of the rectangle, one pixel wide, covering x..x+width and y..y+height.
    void drawRect(int x, int y, int width, int height);
    // Fills the rectangle with full transparency whatever the composite.
    void clearRect(int x, int y, int width, int height);
    void drawLine(int x1, int y1, int x2, int y2);
    void fillOval(int x, int y, int width, int height);
    void drawOval(int x, int y, int width, int height);
    void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);
    void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);
    // A closed polygon through the points xs[i], ys[i].
    void fillPolygon(const std::vector<int>& xs, const std::vector<int>& ys);
    void drawPolygon(const std::vector<int>& xs, const std::vector<int>& ys);

    // UTF-8 text in the current font and colour, its baseline starting at x, y. Nothing without
    // a font.
    void drawString(const std::string& utf8, int x, int y);

    // The whole image with its top-left corner at x, y.
    void drawImage(const Image& image, int x, int y);
    // The whole image scaled into the rectangle.
    void drawImage(const Image& image, int x, int y, int width, int height);
    // The source rectangle (sx, sy, sw, sh) of the image drawn into the destination rectangle
    // (dx, dy, dw, dh), scaled when the sizes differ.
    void drawImage(const Image& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                   int sh);

private:
    struct Target;
    struct Queued;
    struct ClipRect {
        Transform transform;
        int x, y, width, height;
    };

    // Brings the shared cairo context to this context's state; null when released.
    cairo_t* prepare();
    void finishShape(bool fill);
    void draw(Queued draw);
    bool blitTranslated(const Image& image, int dx, int dy, int sx, int sy, int w, int h);
    bool fillDirect(int x, int y, int width, int height);
    bool blitTransformed(const Image& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                         int sh);

    std::shared_ptr<Target> target_;
    Transform transform_;
    Color color_{255, 255, 255};
    std::shared_ptr<Font> font_;
    Composite composite_ = Composite::SourceOver;
    double alpha_ = 1.0;
    bool antialias_ = false;
    bool bilinear_ = false;
    bool qualityAlpha_ = false;
    bool released_ = false;
    std::vector<ClipRect> clips_;
};

} // namespace quarn
