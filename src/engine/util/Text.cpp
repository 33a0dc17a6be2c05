/*
 * Converts between UTF-8, code points and Latin-1 bytes. Counting, decoding and the Latin-1 form
 * all read through next, so they agree on where each character ends, even in malformed text.
 * encode works in the other direction and replaces values that UTF-8 cannot carry.
 */
#include "util/Text.h"

namespace quarn {

// Needs pos below the size of the text. The lead byte is consumed at once, but pos passes the
// continuation bytes only after every check, so an early return costs exactly one byte and the
// callers' loops still advance.
char32_t Text::next(std::string_view utf8, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(utf8[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards would exceed 0x10FFFF, so no range
    // takes them.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return REPLACEMENT_CHARACTER;
    }
    std::size_t at = pos;
    for (int i = 0; i < length; ++i, ++at) {
        if (at >= utf8.size()) {
            return REPLACEMENT_CHARACTER;
        }
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if ((byte & 0xC0) != 0x80) {
            return REPLACEMENT_CHARACTER;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    // The minimum catches overlong forms that the lead byte lets through: E0 80 80 yields 0, which
    // is below 0x800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return REPLACEMENT_CHARACTER;
    }
    pos = at;
    return value;
}

std::size_t Text::codePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) {
        next(utf8, pos);
    }
    return count;
}

std::u32string Text::decode(std::string_view utf8) {
    std::u32string characters;
    // Each character takes at least one byte, so this reservation is enough.
    characters.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        characters.push_back(next(utf8, pos));
    }
    return characters;
}

std::string Text::encode(std::u32string_view characters) {
    std::string utf8;
    utf8.reserve(characters.size());
    for (char32_t c : characters) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = REPLACEMENT_CHARACTER;
        }
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

std::string Text::toLatin1(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = next(utf8, pos);
        // U+FFFD is above 0xFF, so malformed bytes become question marks too.
        bytes.push_back(c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c))
                                  : LATIN1_REPLACEMENT);
    }
    return bytes;
}

} // namespace quarn
