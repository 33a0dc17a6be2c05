/*
 * Compares Sha1 digests, written as lowercase hex, with published results.
 */
#include "platform/Sha1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quarn {
namespace {

std::string hex(const Sha1::Digest& digest) {
    std::string text;
    char pair[3];
    for (auto byte : digest) {
        // Two digits with a leading zero, so byte 10 gives "0a"; pair also has room for the
        // terminator.
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

TEST(Sha1Test, MatchesTheStandardTestVectors) {
    // The 56 byte text leaves no room for padding and length in its 64 byte block, so a second is
    // needed.
    const struct {
        std::string bytes;
        const char* digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1'000'000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {std::string("\xE9"), "1599e9fa41ec68c80230491902786bee889f5bcb"},
    };
    for (const auto& c : cases) {
        const auto digest = Sha1::digest(c.bytes);
        ASSERT_TRUE(digest.has_value());
        EXPECT_EQ(hex(*digest), c.digest) << c.bytes.substr(0, 20);
    }
}

} // namespace
} // namespace quarn
