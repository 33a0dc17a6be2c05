#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quarn {

// The dialogue trees are written by hand in the source tree without a checksum; the game reads
// them only when their root carries the digest of their own text. Signing copies each one into
// the game folder with that digest, so editing a text never needs a hand-made one.
class DialogueFiles {
public:
    // The text with the root's "checksum" set to the digest the data store verifies (any old
    // stamp is replaced); none for a text without a root element.
    static std::optional<std::string> sign(const std::string& text);
    // Every "*.xml" of `source` signed into `target` (made when missing) under the same name.
    // False with `error` naming the first file that cannot be read, parsed or written.
    static bool signFolder(const std::filesystem::path& source, const std::filesystem::path& target,
                           std::string& error);
};

} // namespace quarn
