#pragma once

#include "platform/Font.h"

#include <memory>
#include <string>

namespace quarn {

// Whole-pixel metrics of a font, measured on an offscreen context of the calling thread (so
// measuring from several threads at once is safe). Line metrics are measured once per Font.
class FontMetrics {
public:
    explicit FontMetrics(std::shared_ptr<Font> font);

    const std::shared_ptr<Font>& getFont() const { return font_; }
    // Baseline to the top of the tallest ordinary glyph.
    int getAscent() const;
    // Baseline to the bottom of the lowest descender.
    int getDescent() const;
    // Extra space between lines.
    int getLeading() const;
    // Ascent + descent + leading.
    int getHeight() const;
    // Advance widths; 0 without a font.
    int stringWidth(const std::string& utf8) const;
    int charWidth(char32_t codePoint) const;

private:
    friend class Font;
    static Font::LineMetrics measureLine(const Font& font);

    std::shared_ptr<Font> font_;
};

} // namespace quarn
