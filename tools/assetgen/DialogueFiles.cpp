/*
 * Stamps dialogue trees with a digest of their own serialised text. The folder pass lists and
 * sorts the sources, makes the target, then reads, signs and writes one file after another. It
 * stops at the first failure and leaves the files already written in place.
 */
#include "DialogueFiles.h"

#include "util/SecureHash.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace quarn {

namespace {

constexpr const char* kChecksum = "checksum";

} // namespace

std::optional<std::string> DialogueFiles::sign(const std::string& text) {
    XMLTree tree(text);
    auto root = tree.getRoot();
    if (!root) {
        return std::nullopt;
    }
    // The digest covers the engine's own text form of the tree without the stamp, which goes
    // last, exactly as the data store takes it apart again.
    root->removeAttribute(kChecksum);
    auto digest = SecureHash::createHash(tree.toString());
    if (!digest) {
        return std::nullopt;
    }
    // The stamp goes on only after hashing, since a digest cannot cover itself.
    root->addAttribute(kChecksum, *digest);
    return tree.toString();
}

bool DialogueFiles::signFolder(const std::filesystem::path& source,
                               const std::filesystem::path& target, std::string& error) {
    std::error_code fault;
    std::vector<std::filesystem::path> files;
    // If the folder cannot be opened, the loop runs zero times and `fault` is reported below.
    for (const auto& entry : std::filesystem::directory_iterator(source, fault)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml") {
            files.push_back(entry.path());
        }
    }
    if (fault) {
        error = "cannot list " + source.string() + ": " + fault.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the first reported failure repeatable.
    std::sort(files.begin(), files.end());
    // The return value is false for an existing folder too, so only `fault` tells failure.
    std::filesystem::create_directories(target, fault);
    if (fault) {
        error = "cannot make " + target.string() + ": " + fault.message();
        return false;
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // Buffer iterators leave the stream state alone, so `in` is false here when opening
        // failed.
        auto signedText = in ? sign(text) : std::nullopt;
        if (!signedText) {
            error = file.string() + " is no dialogue tree";
            return false;
        }
        const auto out = target / file.filename();
        std::ofstream written(out, std::ios::binary | std::ios::trunc);
        written << *signedText;
        written.close();
        // Closing flushes the buffer, so this check also catches late write errors.
        if (!written) {
            error = "cannot write " + out.string();
            return false;
        }
    }
    return true;
}

} // namespace quarn
