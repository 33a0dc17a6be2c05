#pragma once

// A game folder of a harness's own for the files its reader reads and writes. It lies in memory
// where the system has a memory file system: most inputs make the reader replace a file, and each
// replacement syncs the file, which on a disk makes every input wait for it. Removed when the
// process ends.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace quarn::fuzz {

inline std::filesystem::path& folderPath() {
    static std::filesystem::path path;
    return path;
}

// Makes the folder (once) for the harness of that name and returns it.
inline const std::filesystem::path& makeFolder(const std::string& harness) {
    std::filesystem::path& path = folderPath();
    if (!path.empty()) {
        return path;
    }
    std::error_code ec;
    const std::filesystem::path memory = "/dev/shm";
    const auto parent =
        std::filesystem::is_directory(memory, ec) ? memory : std::filesystem::temp_directory_path();
    std::string pattern = (parent / ("quarn-" + harness + "-fuzz-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror((harness + "_fuzz: mkdtemp").c_str());
        std::abort();
    }
    path = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folderPath(), ignored);
    });
    return path;
}

} // namespace quarn::fuzz
