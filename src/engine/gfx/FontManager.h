#pragma once

#include "platform/Font.h"

#include <memory>
#include <string>

namespace quarn {

// The engine's static font toolkit: text measurement outside drawing, loading a font file and
// a short decimal format. Measurements are whole pixels and 0 for a none font or text, and may
// be made from any thread.
class FontManager {
public:
    FontManager() = delete;

    static int getAscent(const std::shared_ptr<Font>& font);
    static int getDescent(const std::shared_ptr<Font>& font);
    // Ascent + descent + leading.
    static int getMaxHeight(const std::shared_ptr<Font>& font);
    // The line height minus the descent.
    static int getBaseHeight(const std::shared_ptr<Font>& font);
    static int getCharWidth(const std::shared_ptr<Font>& font, char32_t character);
    static int getStringWidth(const std::shared_ptr<Font>& font, const std::string& text);

    // A font read from a TrueType file below the base path (from the program's archive when
    // packed and missing there), in the style and size; none after a level-2 log line.
    static std::shared_ptr<Font> loadFont(const std::string& path, int style, double size);
    // The program has a single archive, so the owner names nothing further.
    static std::shared_ptr<Font> loadFont(const std::string& path, int style, double size,
                                          const std::string& owner);

    // At most max(digits, 1) fraction digits, no trailing zeros, no zero before the point for
    // values strictly between -1 and 1, the last digit rounded half to even.
    static std::string getDecimalString(double value, int digits);
};

} // namespace quarn
