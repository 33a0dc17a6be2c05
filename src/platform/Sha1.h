#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarn {

// The SHA-1 message digest (FIPS 180) over raw bytes, computed by the platform's crypto library.
class Sha1 {
public:
    using Digest = std::array<std::uint8_t, 20>;

    Sha1() = delete;

    // The digest of the bytes; none when the library cannot compute it.
    static std::optional<Digest> digest(std::string_view bytes);
};

} // namespace quarn
