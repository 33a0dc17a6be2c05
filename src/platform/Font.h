#pragma once

#include <memory>
#include <mutex>
#include <string>

// The library's own name for its type.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
typedef struct _PangoFontDescription PangoFontDescription;
// The library's own name for its type.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
typedef struct _cairo_font_options cairo_font_options_t;

namespace quarn {

// A font: a family, a style and a size in pixels (one point is drawn as one pixel). The three
// logical families "SansSerif", "TimesRoman" (also "Serif") and "Monospaced" map onto
// fontconfig's sans-serif, serif and monospace; any other name is handed to fontconfig as is.
// Immutable after construction, so one Font may be shared by every thread.
class Font {
public:
    static constexpr int PLAIN = 0;
    static constexpr int BOLD = 1;
    static constexpr int ITALIC = 2;

    static constexpr const char* SANS_SERIF = "SansSerif";
    static constexpr const char* SERIF = "TimesRoman";
    static constexpr const char* MONOSPACED = "Monospaced";

    // style: PLAIN, BOLD, ITALIC or BOLD | ITALIC (other bits are dropped); a size below 1 is
    // taken as 1.
    Font(std::string family, int style, double size);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a TrueType or OpenType file (path as given) and makes a font of its family in the
    // given style and size; none when the file is not a readable font.
    static std::shared_ptr<Font> loadFile(const std::string& file, int style, double size);

    const std::string& getFamily() const { return family_; }
    // The family fontconfig is asked for.
    const std::string& getResolvedFamily() const { return resolved_; }
    int getStyle() const { return style_; }
    double getSize() const { return size_; }
    bool isBold() const { return (style_ & BOLD) != 0; }
    bool isItalic() const { return (style_ & ITALIC) != 0; }
    std::shared_ptr<Font> deriveFont(int style, double size) const;

    // e.g. "Font[family=SansSerif,style=bold,size=16]"
    std::string toString() const;

    // For the drawing layer: the Pango description and the cairo font options that drawing and
    // measuring share, so that a measured width is the drawn width.
    PangoFontDescription* description() const { return description_; }
    static const cairo_font_options_t* fontOptions(bool antialias);

private:
    friend class FontMetrics;
    struct LineMetrics {
        int ascent = 0;
        int descent = 0;
        int leading = 0;
    };
    const LineMetrics& lineMetrics() const;

    std::string family_;
    std::string resolved_;
    int style_;
    double size_;
    PangoFontDescription* description_;
    mutable std::once_flag measured_;
    mutable LineMetrics line_;
};

} // namespace quarn
