#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarn {

// SHA-1 digests of texts as 40 lower-case hexadecimal digits. A text is hashed over its
// ISO-8859-1 bytes (a character above 255 counts as '?'). A missing text is std::nullopt; an
// operation that cannot give a digest gives std::nullopt. Only class operations.
class SecureHash {
public:
    SecureHash() = delete;

    // The digest of the text.
    static std::optional<std::string> createHash(std::optional<std::string_view> text);
    // The digest of the two texts interleaved character by character, the rest of the longer one
    // appended (abc and 12345 give the digest of a1b2c345); none when either is missing.
    static std::optional<std::string> createHash(std::optional<std::string_view> first,
                                                 std::optional<std::string_view> second);
    // True for a present text of exactly 40 hexadecimal digits in either case.
    static bool isSecureHash(std::optional<std::string_view> text);
    // Every step-th digit of the digest (40 / step of them), upper-cased when asked; none for a
    // missing text or a step outside 1 to 10.
    static std::optional<std::string> createDividedHash(std::optional<std::string_view> text,
                                                        int step, bool upperCase = false);
};

} // namespace quarn
