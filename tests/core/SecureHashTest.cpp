/*
 * Checks the hashing of text into forty hex digits, the mixing of two texts before hashing, the
 * test for a well-formed digest and the shortened digest. Input arrives as UTF-8 but is hashed by
 * character, one byte for each up to 255. An absent input gives an absent result, whereas an empty
 * text is hashed like any other.
 */
#include "util/SecureHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace quarn {
namespace {

TEST(SecureHashTest, DigestsTheLatin1BytesInLowerCaseHex) {
    const struct {
        const char* label;
        std::string text;
        const char* digest;
    } cases[] = {
        {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"pangram", "The quick brown fox jumps over the lazy dog",
         "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        // e-acute is the single byte 233, not its two UTF-8 bytes
        {"e-acute", "\xC3\xA9", "1599e9fa41ec68c80230491902786bee889f5bcb"},
        {"latin-1 word", "caf\xC3\xA9", "d2f52bc4406898fc722c0b4e314f9b46fc85cde4"},
        // a character above 255 is hashed as a question mark
        {"euro sign", "\xE2\x82\xAC", "5bab61eb53176449e25c2c82f172b82cb13ffb9d"},
        {"emoji between", "x\xF0\x9F\x98\x80y", "eaa8e95413753c8ba9f1851ef69aa4a626c3c4b9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto digest = SecureHash::createHash(c.text);
        ASSERT_TRUE(digest.has_value());
        EXPECT_EQ(*digest, c.digest);
        EXPECT_TRUE(SecureHash::isSecureHash(*digest));
    }
    EXPECT_FALSE(SecureHash::createHash(std::nullopt).has_value());
    // Callers holding optional texts pass them as they are.
    const std::optional<std::string> stored = "abc";
    const std::optional<std::string> missing;
    // Comparing an optional with plain text succeeds only when a value is present, so this also
    // proves that a digest came back.
    EXPECT_EQ(SecureHash::createHash(stored), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_FALSE(SecureHash::createHash(missing).has_value());
}

TEST(SecureHashTest, TwoTextFormHashesTheInterleavedText) {
    // Characters are taken in turn, starting with the first text, and the rest of the longer one
    // follows: abc with 12345 gives a1b2c3 and then 45. The last row splits its literals because a
    // letter a or b straight after the escape would be read as a further hex digit.
    const struct {
        std::string first;
        std::string second;
        std::string mixed;
    } cases[] = {
        {"abc", "12345", "a1b2c345"},
        {"12345", "abc", "1a2b3c45"},
        {"abc", "xyz", "axbycz"},
        {"", "secret", "secret"},
        {"secret", "", "secret"},
        // interleaving goes by characters, not by UTF-8 bytes
        {"\xC3\xA9\xC3\xA9", "ab",
         "\xC3\xA9"
         "a\xC3\xA9"
         "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecureHash::createHash(c.first, c.second), SecureHash::createHash(c.mixed))
            << c.first << " / " << c.second;
    }
    // The rows above would also match if both sides were absent; this pins the result to a real
    // digest.
    EXPECT_EQ(*SecureHash::createHash("abc", "12345"), "c7c1fa0e78463e66e06e986ce4ab60d50907d8bb");
    EXPECT_FALSE(SecureHash::createHash(std::nullopt, "x").has_value());
    EXPECT_FALSE(SecureHash::createHash("x", std::nullopt).has_value());
}

TEST(SecureHashTest, RecognisesFortyHexDigitsOfEitherCase) {
    const std::string digits = "a9993e364706816aba3e25717850c26c9cd0d89d";
    std::string upper = digits;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The row with the accented character is 38 digits plus two bytes, 40 bytes in all, so a byte
    // count alone cannot reject it.
    const struct {
        std::string text;
        bool expected;
    } cases[] = {
        {digits, true},
        {upper, true},
        {"0123456789abcdefABCDEF0123456789abcdefAB", true},
        {digits.substr(1), false},
        {digits + "0", false},
        {digits.substr(1) + "g", false},
        {digits.substr(1) + " ", false},
        {digits.substr(2) + "\xC3\xA9", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecureHash::isSecureHash(c.text), c.expected) << c.text;
    }
    EXPECT_FALSE(SecureHash::isSecureHash(std::nullopt));
}

TEST(SecureHashTest, DividedHashTakesEveryStepthDigit) {
    const std::string full = *SecureHash::createHash("a1b2c345");
    // The result has 40 / step digits, rounded down, taken at positions 0, step, 2 * step and so
    // on. Step 3 gives 13 digits, from positions 0 to 36, and leaves out the one at 39. Steps 1
    // and 10 are accepted, while 0 and 11 give no result.
    const struct {
        int step;
        bool upper;
        std::optional<std::string> expected;
    } cases[] = {
        {1, false, full},          {3, true, "C1083668EBD9D"}, {3, false, "c1083668ebd9d"},
        {7, false, "ce686"},       {10, true, "C49D"},         {0, false, std::nullopt},
        {11, false, std::nullopt}, {-1, true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecureHash::createDividedHash("a1b2c345", c.step, c.upper), c.expected)
            << "step " << c.step;
    }
    EXPECT_FALSE(SecureHash::createDividedHash(std::nullopt, 2).has_value());
}

} // namespace
} // namespace quarn
