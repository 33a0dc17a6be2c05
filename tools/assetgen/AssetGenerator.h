#pragma once

#include "AssetManifest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// Writes the files of the manifest into a game folder.
class AssetGenerator {
public:
    // The bytes of one entry's file; none when the entry cannot be made (which is a fault of
    // the tool, reported with the reason in the error text).
    static std::optional<std::vector<std::uint8_t>> make(const AssetEntry& entry,
                                                         std::string& error);
    // Writes every entry below the folder, replacing older files; false after the first
    // failure, with the reason in the error text.
    static bool generate(const std::string& folder, std::string& error);
};

} // namespace quarn
