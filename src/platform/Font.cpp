/*
 * Turns a family name, style and size into a Pango description that drawing and measuring both
 * read. The constructor maps logical family names onto fontconfig's generic ones, then fills the
 * description, which the Font owns until its destructor frees it. A font from a file is first
 * registered with fontconfig, then made by the family name found in it.
 */
#include "platform/Font.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace quarn {

namespace {

// Matching ignores case, but an unmatched name is returned as it was given. "DialogInput" gives
// monospace; "Dialog" and an empty name give sans-serif.
std::string resolveFamily(const std::string& family) {
    std::string lower = family;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "sansserif" || lower == "sans-serif" || lower == "dialog" || lower.empty()) {
        return "sans-serif";
    }
    if (lower == "timesroman" || lower == "serif") {
        return "serif";
    }
    if (lower == "monospaced" || lower == "monospace" || lower == "dialoginput" ||
        lower == "courier") {
        return "monospace";
    }
    return family;
}

cairo_font_options_t* makeOptions(bool antialias) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options,
                                     antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Outlines stay unhinted while metrics are hinted, so advances come to whole pixels without
    // glyph shapes being bent to the grid.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    return options;
}

} // namespace

// resolved_ reads family_, not the moved-from argument, so family_ must stay declared before it.
// The mask keeps style_ within 0..3, the range toString indexes with.
Font::Font(std::string family, int style, double size)
    : family_(std::move(family)), resolved_(resolveFamily(family_)), style_(style & 3),
      size_(size < 1 ? 1 : size), description_(pango_font_description_new()) {
    pango_font_description_set_family(description_, resolved_.c_str());
    pango_font_description_set_weight(description_,
                                      isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description_,
                                     isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is in device units, not points, so no resolution scales it: 16 becomes
    // 16384 Pango units.
    pango_font_description_set_absolute_size(description_, size_ * PANGO_SCALE);
}

Font::~Font() {
    pango_font_description_free(description_);
}

std::shared_ptr<Font> Font::deriveFont(int style, double size) const {
    return std::make_shared<Font>(family_, style, size);
}

std::string Font::toString() const {
    static const char* styles[] = {"plain", "bold", "italic", "bolditalic"};
    char size[32];
    std::snprintf(size, sizeof size, "%g", size_);
    return "Font[family=" + family_ + ",style=" + styles[style_] + ",size=" + size + "]";
}

const cairo_font_options_t* Font::fontOptions(bool antialias) {
    // Built on first use and shared from then on, so callers must not destroy them.
    static const cairo_font_options_t* smooth = makeOptions(true);
    static const cairo_font_options_t* sharp = makeOptions(false);
    return antialias ? smooth : sharp;
}

std::shared_ptr<Font> Font::loadFile(const std::string& file, int style, double size) {
    // Ask fontconfig what the file holds; a file that is no font yields no pattern.
    static std::mutex registering;
    std::lock_guard<std::mutex> guard(registering);
    int count = 0;
    FcPattern* pattern =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count);
    if (!pattern) {
        return nullptr;
    }
    FcChar8* family = nullptr;
    std::string name;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family) {
        // Copied now, because the string belongs to the pattern destroyed below.
        name = reinterpret_cast<const char*>(family);
    }
    FcPatternDestroy(pattern);
    if (name.empty() ||
        !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()))) {
        return nullptr;
    }
    return std::make_shared<Font>(name, style, size);
}

} // namespace quarn
