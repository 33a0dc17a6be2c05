// Links: quarn_core
//
// An update archive as the launcher unpacks it. Whatever the bytes, nothing is written outside
// the target folder, no link is made, no file is set-user-id, set-group-id or writable by others,
// and the files left hold no more than the progress counter counted, which stays within the limit.
#include "FuzzFolder.h"
#include "util/Debugger.h"
#include "util/FileManager.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t LIMIT = 1 << 20;

[[noreturn]] void fail(const char* what, const fs::path& path) {
    std::fprintf(stderr, "updatearchive_fuzz: %s: %s\n", what, path.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    quarn::fuzz::makeFolder("updatearchive");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = quarn::fuzz::folderPath();
    const fs::path archive = folder / "update.zip";
    const fs::path target = folder / "client";
    std::error_code ignored;
    fs::remove_all(target, ignored);
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    quarn::FileManager::extractZip(archive.string(), target.string(), LIMIT);

    std::int64_t written = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path() != archive && entry.path() != target) {
            fail("written outside the target folder", entry.path());
        }
    }
    if (fs::exists(target, ignored)) {
        for (auto walk = fs::recursive_directory_iterator(target);
             walk != fs::recursive_directory_iterator(); ++walk) {
            struct stat info {};
            if (::lstat(walk->path().c_str(), &info) != 0) {
                fail("cannot look at", walk->path());
            }
            if (S_ISLNK(info.st_mode)) {
                fail("a link was made", walk->path());
            }
            if (S_ISREG(info.st_mode)) {
                if ((info.st_mode & (S_ISUID | S_ISGID | S_IWOTH)) != 0) {
                    fail("set-id or writable by others", walk->path());
                }
                written += static_cast<std::int64_t>(info.st_size);
            }
        }
    }
    const std::int64_t counted = quarn::FileManager::bytesExtracted.load();
    if (written > counted || counted > LIMIT) {
        fail("more unpacked than counted, or more counted than the limit", target);
    }
    return 0;
}
