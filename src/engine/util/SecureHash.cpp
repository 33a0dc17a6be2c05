/*
 * Turns texts into hexadecimal digests and picks shorter ones out of them. Both createHash forms
 * convert to Latin-1 first and meet in hashLatin1, while createDividedHash selects from the
 * single-text result. A missing input or a failed digest passes outward as nullopt.
 */
#include "util/SecureHash.h"

#include "platform/Sha1.h"
#include "util/Text.h"

#include <algorithm>

namespace quarn {

namespace {
constexpr std::size_t kDigits = 40;
constexpr char kLowerHex[] = "0123456789abcdef";

std::optional<std::string> hashLatin1(std::string_view bytes) {
    const auto digest = Sha1::digest(bytes);
    if (!digest) {
        return std::nullopt;
    }
    std::string text;
    text.reserve(kDigits);
    // The high half of a byte comes first, so 0xA7 becomes a7; 20 bytes fill the 40 digits.
    for (std::uint8_t byte : *digest) {
        text.push_back(kLowerHex[byte >> 4]);
        text.push_back(kLowerHex[byte & 0x0F]);
    }
    return text;
}
} // namespace

std::optional<std::string> SecureHash::createHash(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    return hashLatin1(Text::toLatin1(*text));
}

std::optional<std::string> SecureHash::createHash(std::optional<std::string_view> first,
                                                  std::optional<std::string_view> second) {
    if (!first || !second) {
        return std::nullopt;
    }
    // Latin-1 has one byte per character, so interleaving the bytes interleaves the characters.
    const std::string a = Text::toLatin1(*first);
    const std::string b = Text::toLatin1(*second);
    const std::size_t common = std::min(a.size(), b.size());
    std::string mixed;
    mixed.reserve(a.size() + b.size());
    for (std::size_t i = 0; i < common; ++i) {
        mixed.push_back(a[i]);
        mixed.push_back(b[i]);
    }
    // With equal lengths, substr(common) starts at the end of b and gives an empty string, so
    // nothing is added.
    mixed.append(a.size() > common ? a.substr(common) : b.substr(common));
    return hashLatin1(mixed);
}

bool SecureHash::isSecureHash(std::optional<std::string_view> text) {
    // The presence test must stay first, because the later ones read the text.
    return text && text->size() == kDigits && std::all_of(text->begin(), text->end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

std::optional<std::string> SecureHash::createDividedHash(std::optional<std::string_view> text,
                                                         int step, bool upperCase) {
    // Also keeps zero out of the division below.
    if (step < 1 || step > 10) {
        return std::nullopt;
    }
    const auto digest = createHash(text);
    if (!digest || digest->size() != kDigits) {
        return std::nullopt;
    }
    std::string divided;
    // The division rounds down, so step 3 gives 13 digits, from positions 0, 3 and so on to 36;
    // the last position stays below 40.
    const std::size_t count = kDigits / static_cast<std::size_t>(step);
    for (std::size_t i = 0; i < count; ++i) {
        const char c = (*digest)[i * static_cast<std::size_t>(step)];
        // Decimal digits sort below 'a' and pass unchanged.
        divided.push_back(upperCase && c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return divided;
}

} // namespace quarn
