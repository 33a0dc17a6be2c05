#include "platform/Graphics.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace quarn {

// The cairo context shared by a Graphics and all its copies.
struct Graphics::Target {
    explicit Target(std::shared_ptr<Image> img) : image(std::move(img)) {
        cr = cairo_create(image->surface());
    }
    ~Target() {
        if (layout) {
            g_object_unref(layout);
        }
        cairo_destroy(cr);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    std::shared_ptr<Image> image;
    cairo_t* cr = nullptr;
    PangoLayout* layout = nullptr;
    bool clipped = false;
};

namespace {

cairo_matrix_t toCairo(const Graphics::Transform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.xx, t.yx, t.xy, t.yy, t.x0, t.y0);
    return m;
}

Graphics::Transform fromCairo(const cairo_matrix_t& m) {
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// One row of premultiplied source-over: d = s * alpha + d * (1 - alpha of s * alpha), with the
// exact rounding of a division by 255, written so that the compiler vectorises it. There is an
// AVX2 build of it, picked on first use where the processor has it (chosen by hand rather than
// through an ifunc, whose resolver would run before the sanitizers' runtimes are ready).
inline std::uint32_t mulPairs(std::uint32_t pairs, std::uint32_t a) {
    std::uint32_t t = pairs * a + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

#define QUARN_OVER_ROW_BODY                                                                        \
    for (int i = 0; i < n; ++i) {                                                                  \
        std::uint32_t sp = src[i];                                                                 \
        if (alpha != 255) {                                                                        \
            sp = mulPairs(sp & 0x00FF00FFu, alpha) |                                               \
                 (mulPairs((sp >> 8) & 0x00FF00FFu, alpha) << 8);                                  \
        }                                                                                          \
        std::uint32_t ia = 255u - (sp >> 24);                                                      \
        std::uint32_t dp = dst[i];                                                                 \
        dst[i] =                                                                                   \
            sp + (mulPairs(dp & 0x00FF00FFu, ia) | (mulPairs((dp >> 8) & 0x00FF00FFu, ia) << 8));  \
    }

void overRowPlain(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t alpha) {
    QUARN_OVER_ROW_BODY
}

__attribute__((target("avx2"))) void overRowAvx2(std::uint32_t* dst, const std::uint32_t* src,
                                                 int n, std::uint32_t alpha) {
    QUARN_OVER_ROW_BODY
}

#undef QUARN_OVER_ROW_BODY

using OverRow = void (*)(std::uint32_t*, const std::uint32_t*, int, std::uint32_t);

OverRow overRow() {
    static const OverRow chosen = __builtin_cpu_supports("avx2") ? overRowAvx2 : overRowPlain;
    return chosen;
}

} // namespace

// Source-over of a source rectangle at an integer offset without scaling, turning or clip,
// done on the pixels directly: it is most of what a frame draws (tiles, widget buffers).
bool Graphics::blitTranslated(const Image& image, int dx, int dy, int sx, int sy, int w, int h) {
    const Transform& t = transform_;
    if (composite_ != Composite::SourceOver || !clips_.empty() || t.xx != 1 || t.yy != 1 ||
        t.xy != 0 || t.yx != 0 || t.x0 != std::floor(t.x0) || t.y0 != std::floor(t.y0)) {
        return false;
    }
    const Image& dest = *target_->image;
    if (&dest == &image || t.x0 < -Image::MAX_DIMENSION || t.x0 > Image::MAX_DIMENSION ||
        t.y0 < -Image::MAX_DIMENSION || t.y0 > Image::MAX_DIMENSION) {
        return false;
    }
    std::uint32_t alpha = std::uint32_t(std::lround(alpha_ * 255));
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
    cairo_surface_flush(dest.surface());
    int srcRow = image.stride() / 4;
    int dstRow = dest.stride() / 4;
    OverRow blend = overRow();
    for (int row = 0; row < h; ++row) {
        blend(dest.data() + std::size_t(y + row) * std::size_t(dstRow) + std::size_t(x),
              image.data() + std::size_t(sy + row) * std::size_t(srcRow) + std::size_t(sx), w,
              alpha);
    }
    cairo_surface_mark_dirty_rectangle(dest.surface(), x, y, w, h);
    return true;
}

Graphics::Graphics(std::shared_ptr<Image> target) {
    if (target) {
        target_ = std::make_shared<Target>(std::move(target));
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
    if (width <= 0 || height <= 0) {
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
    // Only the part of the source rectangle inside the image is drawn.
    int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
    int x1 = std::min(sx + sw, image.getWidth()), y1 = std::min(sy + sh, image.getHeight());
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    cairo_t* cr = prepare();
    // A view of the source rectangle: painting it needs no path, so a turned image gets no
    // rasterised edge mask (image edges are not antialiased, only interpolated).
    auto* origin = reinterpret_cast<unsigned char*>(image.data()) +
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
