/*
 * Turns text into a form made only of ASCII characters and back. Encoding copies plain runs whole,
 * writes five special characters as names and sends the rest through readCodePoint to become
 * decimal references. Decoding walks from ampersand to ampersand, and joins two references into
 * one character when they form a surrogate pair. Both directions let lone surrogates through as
 * three-byte sequences, which is what keeps them intact.
 */
#include "xml/EntityCodec.h"

#include <charconv>
#include <cstdint>

namespace quarn::xml_detail {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Reads one character at text[pos]; sets length to the bytes it took. Malformed sequences give
// REPLACEMENT with length 1.
char32_t readCodePoint(std::string_view text, std::size_t pos, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    length = 1;
    std::size_t need = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return REPLACEMENT;
    }
    // need counts the bytes after the lead, so the last one sits at pos + need and must lie inside
    // the text.
    if (pos + need >= text.size()) {
        return REPLACEMENT;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(byte)) {
            return REPLACEMENT;
        }
        cp = (cp << 6) | (byte & 0x3F);
    }
    // Surrogates pass this check: ED A0 80 gives 0xD800, which is written as reference 55296 and
    // decodes to the same three bytes.
    if (cp < min || cp > 0x10FFFF) {
        return REPLACEMENT;
    }
    length = need + 1;
    return cp;
}

void appendReference(std::string& out, unsigned unit) {
    // The callers pass at most 0xFFFF, five digits, so the buffer is large enough and the
    // conversion cannot fail.
    char digits[8];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, unit);
    (void)ec;
    out += "&#";
    out.append(digits, end);
    out += ';';
}

// Accepts surrogates as well, giving them three bytes; decodeEntities relies on this for those
// without a partner.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Also serves as the test for special characters: null means that the character has no name.
const char* namedEntity(char c) {
    switch (c) {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '=':
        return "&equal;";
    default:
        return nullptr;
    }
}

bool isHighSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

bool needsEntities(std::string_view text) {
    for (char c : text) {
        // Testing bytes is enough, since each byte of a multi-byte character is above 127.
        if (static_cast<unsigned char>(c) > 127 || namedEntity(c) != nullptr) {
            return true;
        }
    }
    return false;
}

void appendEntities(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n) {
        // Copy the longest run that needs no coding in one piece.
        std::size_t run = pos;
        while (run < n && static_cast<unsigned char>(text[run]) <= 127 &&
               namedEntity(text[run]) == nullptr) {
            ++run;
        }
        out.append(text.data() + pos, run - pos);
        pos = run;
        if (pos >= n) {
            break;
        }
        const char c = text[pos];
        if (const char* name = namedEntity(c)) {
            out += name;
            ++pos;
            continue;
        }
        // The run stopped at a character without a name, so this byte is above 127.
        std::size_t length = 1;
        const char32_t cp = readCodePoint(text, pos, length);
        pos += length;
        if (cp >= 0x10000) {
            // For U+1F600, v is 0xF600: the upper ten bits give 0xD83D and the lower ten 0xDE00,
            // written as references 55357 and 56832.
            const char32_t v = cp - 0x10000;
            appendReference(out, 0xD800 + (v >> 10));
            appendReference(out, 0xDC00 + (v & 0x3FF));
        } else {
            appendReference(out, cp);
        }
    }
}

std::optional<std::string> decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    const std::size_t n = text.size();
    // A high surrogate from a reference waits for a low one from the very next reference.
    unsigned pendingHigh = 0;
    // Must run before anything else is appended, or a waiting surrogate would come out after the
    // text that follows it.
    auto flushPending = [&] {
        if (pendingHigh != 0) {
            appendUtf8(out, pendingHigh);
            pendingHigh = 0;
        }
    };
    while (pos < n) {
        const std::size_t amp = text.find('&', pos);
        // Without a further ampersand, amp is npos and so differs from pos; the rest is copied and
        // the loop ends. Past this block, pos is at the ampersand.
        if (amp != pos) {
            flushPending();
            const std::size_t end = amp == std::string_view::npos ? n : amp;
            out.append(text.data() + pos, end - pos);
            pos = end;
            if (pos >= n) {
                break;
            }
        }
        const std::size_t semi = text.find(';', amp);
        if (semi == std::string_view::npos) {
            return std::nullopt;
        }
        if (amp + 1 < n && text[amp + 1] == '#') {
            const char* first = text.data() + amp + 2;
            const char* last = text.data() + semi;
            std::int32_t number = 0;
            auto [ptr, ec] = std::from_chars(first, last, number);
            // The whole stretch up to the semicolon must be the number: an empty one, 12x or a
            // value beyond 32 bits fails. A minus sign is accepted.
            if (first == last || ec != std::errc() || ptr != last) {
                return std::nullopt;
            }
            // Keeps the low 16 bits: 65601 becomes 65, and -1 becomes 65535.
            const unsigned unit = static_cast<std::uint16_t>(number);
            if (pendingHigh != 0 && isLowSurrogate(unit)) {
                // The reverse of the split in appendEntities: 55357 and 56832 give 0x10000 +
                // 0xF400 + 0x200, which is 0x1F600.
                appendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                pendingHigh = 0;
            } else {
                // Of two high surrogates in a row, the first is written alone and the second
                // starts waiting.
                flushPending();
                if (isHighSurrogate(unit)) {
                    pendingHigh = unit;
                } else {
                    appendUtf8(out, unit);
                }
            }
        } else {
            flushPending();
            // Includes the ampersand and the semicolon, so the comparisons below match the whole
            // entity, in exact case.
            const std::string_view entity = text.substr(amp, semi - amp + 1);
            if (entity == "&quot;") {
                out += '"';
            } else if (entity == "&amp;") {
                out += '&';
            } else if (entity == "&lt;") {
                out += '<';
            } else if (entity == "&gt;") {
                out += '>';
            } else if (entity == "&equal;") {
                out += '=';
            }
            // Any other name is dropped without output.
        }
        pos = semi + 1;
    }
    // The text may end while a high surrogate is still waiting.
    flushPending();
    return out;
}

} // namespace quarn::xml_detail
