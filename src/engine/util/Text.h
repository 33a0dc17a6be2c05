#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quarn {

// The one place where our UTF-8 strings meet characters and single-byte encodings. A character
// here is one Unicode code point. Malformed UTF-8 (a stray continuation byte, a truncated or
// overlong sequence, a surrogate) decodes as one U+FFFD per offending byte, so no input is lost
// silently and every byte counts as at most one character.
class Text {
public:
    static constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
    // What a character outside ISO-8859-1 becomes in a Latin-1 byte string: the question mark.
    static constexpr char LATIN1_REPLACEMENT = '?';

    Text() = delete;

    // The number of characters of a UTF-8 text.
    static std::size_t codePointCount(std::string_view utf8);
    // The characters of a UTF-8 text.
    static std::u32string decode(std::string_view utf8);
    // The UTF-8 form of characters; a value that is no Unicode scalar becomes U+FFFD.
    static std::string encode(std::u32string_view characters);
    // One byte per character: characters 0 to 255 as themselves, every other one as '?'.
    static std::string toLatin1(std::string_view utf8);

private:
    // Reads the character at utf8[pos] and advances pos past it.
    static char32_t next(std::string_view utf8, std::size_t& pos);
};

} // namespace quarn
