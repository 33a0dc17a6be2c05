// Links: quarn_game
//
// An offline account's saved file as the log-in finds it, with a good last copy beside it: any
// content either reads as a hero that verifies (and becomes the new copy), or is kept aside
// byte for byte as the damaged file while the last good copy takes its place.
#include "FuzzFolder.h"
#include "application/AccountFile.h"
#include "defines/Singletons.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string FILE_NAME = "users/ann.herodata";
std::string goodCopy;

void fail(const char* what) {
    std::fprintf(stderr, "accountfile_fuzz: %s\n", what);
    std::abort();
}

std::string read(const std::string& path) {
    return quarn::FileManager::readFile(path).value_or("<none>");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    // In memory: each input makes the reader write and sync up to two files.
    const std::string folder = quarn::fuzz::makeFolder("accountfile").string();
    quarn::Debugger::setBasePath(folder + "/");
    std::filesystem::create_directories(folder + "/users");
    quarn::XMLTree hero("<hero name=\"Conan\" health=\"30\">\n  <item id=\"7\"/>\n</hero>\n");
    quarn::Singletons::createChecksum(hero);
    goodCopy = hero.toString();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quarn::AccountFile;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string copy = FILE_NAME + AccountFile::COPY_SUFFIX;
    const std::string aside = FILE_NAME + AccountFile::DAMAGED_SUFFIX;
    quarn::FileManager::deleteFile(aside);
    if (!quarn::FileManager::writeFile(copy, goodCopy) ||
        !quarn::FileManager::writeFile(FILE_NAME, input)) {
        fail("the files cannot be set up");
    }
    const auto result = AccountFile::read(FILE_NAME, false);
    switch (result.outcome) {
    case AccountFile::Outcome::READ:
        if (!result.tree || read(copy) != result.tree->toString()) {
            fail("a file that read is not the new copy");
        }
        if (quarn::FileManager::readBinaryFile(FILE_NAME).value_or(quarn::FileManager::Bytes{}) !=
            quarn::FileManager::Bytes(input.begin(), input.end())) {
            fail("a file that read was changed");
        }
        break;
    case AccountFile::Outcome::RESTORED:
        if (!result.tree || result.tree->toString() != goodCopy || read(FILE_NAME) != goodCopy) {
            fail("the last good copy did not take the file's place");
        }
        if (quarn::FileManager::readBinaryFile(aside).value_or(quarn::FileManager::Bytes{}) !=
            quarn::FileManager::Bytes(input.begin(), input.end())) {
            fail("the damaged file was not kept as it was");
        }
        break;
    default:
        fail("a file that is there, beside a good copy, was neither read nor restored");
    }
    return 0;
}
