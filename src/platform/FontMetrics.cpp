/*
 * Measures fonts and text in whole pixels through Pango. Widths are laid out afresh on each call,
 * on a layout the calling thread keeps for itself. Line metrics are instead stored in the Font:
 * the first getter to need them goes through Font::lineMetrics, which calls back into measureLine
 * once, and every FontMetrics on that Font then reads the same numbers.
 */
#include "platform/FontMetrics.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

namespace quarn {

namespace {

// One measuring layout per thread: Pango contexts are not shared between threads.
class Measurer {
public:
    Measurer() {
        context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_context_set_font_options(context_, Font::fontOptions(true));
        layout_ = pango_layout_new(context_);
        // Measured as drawn: one line, whatever line-break characters the text holds.
        pango_layout_set_single_paragraph_mode(layout_, TRUE);
    }
    ~Measurer() {
        g_object_unref(layout_);
        g_object_unref(context_);
    }
    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;

    PangoContext* context() const { return context_; }

    // length counts bytes, not characters. The logical rectangle is used rather than the ink one,
    // so spaces count too. The result is rounded to the nearest pixel: 10752 units are 10.5 pixels
    // and give 11.
    int width(const Font& font, const char* text, int length) {
        pango_layout_set_font_description(layout_, font.description());
        pango_layout_set_text(layout_, text, length);
        PangoRectangle logical;
        pango_layout_get_extents(layout_, nullptr, &logical);
        return PANGO_PIXELS(logical.width);
    }

private:
    PangoContext* context_;
    PangoLayout* layout_;
};

// Built at a thread's first measurement and destroyed when that thread ends.
Measurer& measurer() {
    thread_local Measurer instance;
    return instance;
}

// U+20AC, for example, takes the three-byte branch and becomes E2 82 AC. Values from 0x110000 up
// are outside Unicode and give an empty string, which charWidth reports as width 0.
std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

const Font::LineMetrics& Font::lineMetrics() const {
    // Threads arriving during the first measurement wait for it, so line_ is never read half
    // written. measureLine must not ask the same Font for its line metrics, or it would wait on
    // itself.
    std::call_once(measured_, [this] { line_ = FontMetrics::measureLine(*this); });
    return line_;
}

Font::LineMetrics FontMetrics::measureLine(const Font& font) {
    PangoFontMetrics* metrics =
        pango_context_get_metrics(measurer().context(), font.description(), nullptr);
    double ascent = double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    double descent = double(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    double height = double(pango_font_metrics_get_height(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    Font::LineMetrics line;
    // Whole pixels, rounded up so that a line of this height holds every ordinary glyph.
    line.ascent = int(std::ceil(ascent - 0.05));
    // Taking off 0.05 keeps a tiny excess from costing a whole pixel: 12.03 gives 12, while 12.2
    // gives 13.
    line.descent = int(std::ceil(descent - 0.05));
    // Taken from the unrounded values; a height below ascent plus descent gives no leading rather
    // than a negative one.
    double gap = height - ascent - descent;
    line.leading = gap > 0 ? int(std::lround(gap)) : 0;
    return line;
}

FontMetrics::FontMetrics(std::shared_ptr<Font> font) : font_(std::move(font)) {}

int FontMetrics::getAscent() const {
    return font_ ? font_->lineMetrics().ascent : 0;
}
int FontMetrics::getDescent() const {
    return font_ ? font_->lineMetrics().descent : 0;
}
int FontMetrics::getLeading() const {
    return font_ ? font_->lineMetrics().leading : 0;
}
// A sum of separately rounded parts, so it can exceed the font's own height: ascent 14.3, descent
// 3.4 and height 17.7 give 15 + 4 + 0 = 19.
int FontMetrics::getHeight() const {
    return getAscent() + getDescent() + getLeading();
}

int FontMetrics::stringWidth(const std::string& utf8) const {
    if (!font_ || utf8.empty()) {
        return 0;
    }
    return measurer().width(*font_, utf8.data(), int(utf8.size()));
}

// The character is measured alone, so kerning with its neighbours is not included and a sum of
// these can differ from stringWidth.
int FontMetrics::charWidth(char32_t codePoint) const {
    if (!font_) {
        return 0;
    }
    std::string text = encodeUtf8(codePoint);
    return text.empty() ? 0 : measurer().width(*font_, text.data(), int(text.size()));
}

} // namespace quarn
