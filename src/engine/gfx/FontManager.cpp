/*
 * Measures text, loads font files and formats decimals without keeping state between calls. Each
 * measurement builds a temporary FontMetrics for the font it is given. loadFont picks between a
 * file on disk and the archive's bytes, and reports failure from both routes in one place.
 * getDecimalString rounds on printed digits rather than by arithmetic.
 */
#include "gfx/FontManager.h"

#include "platform/FontMetrics.h"
#include "util/Debugger.h"
#include "util/FileManager.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace quarn {

int FontManager::getAscent(const std::shared_ptr<Font>& font) {
    return FontMetrics(font).getAscent();
}

int FontManager::getDescent(const std::shared_ptr<Font>& font) {
    return FontMetrics(font).getDescent();
}

int FontManager::getMaxHeight(const std::shared_ptr<Font>& font) {
    return FontMetrics(font).getHeight();
}

// With a height of ascent + descent + leading, this leaves ascent + leading, so it exceeds
// getAscent by the leading.
int FontManager::getBaseHeight(const std::shared_ptr<Font>& font) {
    FontMetrics m(font);
    return m.getHeight() - m.getDescent();
}

int FontManager::getCharWidth(const std::shared_ptr<Font>& font, char32_t character) {
    return FontMetrics(font).charWidth(character);
}

int FontManager::getStringWidth(const std::shared_ptr<Font>& font, const std::string& text) {
    return FontMetrics(font).stringWidth(text);
}

std::shared_ptr<Font> FontManager::loadFont(const std::string& path, int style, double size) {
    std::shared_ptr<Font> font;
    if (Debugger::isPacked() && !FileManager::fileExists(path)) {
        // fontconfig reads fonts from files only: the archive's copy goes to a private file.
        if (auto bytes = FileManager::readBinaryFile(path)) {
            // The error-code overloads keep a file system failure from throwing; it then shows up
            // as a stream that could not be opened or written.
            std::error_code ec;
            auto dir = std::filesystem::temp_directory_path(ec) / "quarn-fonts";
            std::filesystem::create_directories(dir, ec);
            auto file = dir / std::filesystem::path(path).filename();
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
            // Closing flushes the buffered bytes, so the test below also catches a late write
            // failure, and the font is read from a finished file.
            out.close();
            if (out) {
                font = Font::loadFile(file.string(), style, size);
            }
        }
    } else {
        font = Font::loadFile(Debugger::getFullPath(path), style, size);
    }
    if (!font) {
        Debugger::println("FontManager.loadFont: Can't read font file " + path, 2);
    }
    return font;
}

std::shared_ptr<Font> FontManager::loadFont(const std::string& path, int style, double size,
                                            const std::string&) {
    return loadFont(path, style, size);
}

std::string FontManager::getDecimalString(double value, int digits) {
    int places = digits < 1 ? 1 : (digits > 15 ? 15 : digits);
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value < 0 ? "-\u221E" : "\u221E");
    }
    // Round half to even at the last place, on the decimal digits the value prints as.
    char buffer[400];
    // The sign is put back at the end. The 40 extra places show whether a 5 is an exact tie. The
    // longest text, 309 whole digits, the point and 55 places, fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.*f", places + 40, std::fabs(value));
    std::string text = buffer;
    std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = text.substr(point + 1);
    std::string kept = fraction.substr(0, std::size_t(places));
    std::string rest = fraction.substr(std::size_t(places));
    bool roundUp = false;
    if (rest[0] > '5') {
        roundUp = true;
    } else if (rest[0] == '5') {
        // Only an exact tie looks at the last kept digit: to 2 places 0.125 stays .12 and 0.375
        // becomes .38, while 2.675 is stored slightly below the tie and gives 2.67.
        bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
        int last = (kept.empty() ? whole.back() : kept.back()) - '0';
        roundUp = beyond || (last % 2 == 1);
    }
    // Joined without the point, so that a carry runs from the fraction into the whole part: 9.99
    // to 1 place goes from 99 through 00 to 100, which splits into 10 and 0 and prints as 10.
    std::string digitsText = whole + kept;
    if (roundUp) {
        int i = int(digitsText.size()) - 1;
        while (i >= 0 && digitsText[std::size_t(i)] == '9') {
            digitsText[std::size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            digitsText.insert(digitsText.begin(), '1');
        } else {
            ++digitsText[std::size_t(i)];
        }
    }
    whole = digitsText.substr(0, digitsText.size() - std::size_t(places));
    kept = digitsText.substr(digitsText.size() - std::size_t(places));
    while (!kept.empty() && kept.back() == '0') {
        kept.pop_back();
    }
    if (whole == "0" && !kept.empty()) {
        whole.clear();
    }
    // A negative value that rounds to nothing loses its sign: -0.04 to 1 place prints 0, not -0.
    bool zero = (whole.empty() || whole == "0") && kept.empty();
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += whole.empty() && kept.empty() ? "0" : whole;
    if (!kept.empty()) {
        out += "." + kept;
    }
    return out;
}

} // namespace quarn
