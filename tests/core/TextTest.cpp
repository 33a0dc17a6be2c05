/*
 * Pins down how UTF-8 text is turned into code points, back into bytes, and into Latin-1. Each
 * test walks a table, so a new case is one more row. Decoding is checked against literal
 * expectations, malformed input included, and encoding is then checked mainly as a round trip
 * through that decoder.
 */
#include "util/Text.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

struct DecodeCase {
    const char* label;
    std::string utf8;
    std::u32string characters;
};

TEST(TextTest, DecodesAndCountsCharacters) {
    // Malformed input gives one U+FFFD per byte here, so the cut-off E2 82 counts as two
    // characters and the surrogate ED A0 80 as three. Some literals are split because a hex escape
    // swallows every hex digit after it.
    const DecodeCase cases[] = {
        {"empty", "", U""},
        {"ascii", "abc", U"abc"},
        {"two-byte", "caf\xC3\xA9", U"caf\u00E9"},
        {"three-byte",
         "\xE2\x82\xAC"
         "1",
         U"\u20AC1"},
        {"four-byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"truncated at end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"truncated before ascii",
         "\xC3"
         "a",
         U"\uFFFDa"},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Text::decode(c.utf8), c.characters);
        EXPECT_EQ(Text::codePointCount(c.utf8), c.characters.size());
    }
}

TEST(TextTest, EncodeIsTheInverseOfDecodeForWellFormedText) {
    const std::string samples[] = {
        "", "plain", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80 x", "\xC3\xBF\xC4\x80"};
    for (const auto& sample : samples) {
        EXPECT_EQ(Text::encode(Text::decode(sample)), sample);
    }
    // Neither value has a UTF-8 form, so each is written as the three bytes of U+FFFD.
    EXPECT_EQ(Text::encode(std::u32string{char32_t{0x110000}, char32_t{0xD800}}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextTest, Latin1HasOneBytePerCharacterAndAQuestionMarkOutsideIt) {
    const struct {
        std::string utf8;
        std::string latin1;
    } cases[] = {
        {"abc", "abc"},
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xC3\xBF", "\xFF"}, // the last Latin-1 character
        {"\xC4\x80", "?"},    // the first one outside
        {"\xE2\x82\xAC"
         "5",
         "?5"},                    // euro sign
        {"\xF0\x9F\x98\x80", "?"}, // one character, one byte
        {"\x80", "?"},             // malformed byte
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::toLatin1(c.utf8), c.latin1) << c.utf8;
    }
}

} // namespace
} // namespace quarn
