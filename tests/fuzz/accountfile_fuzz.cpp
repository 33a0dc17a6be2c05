// Links: quarn_game
//
// An offline account's saved file as the log-in finds it, beside its good copy. Without a NUL
// byte the input is the file and a good copy lies beside it: any content either reads as a hero
// that verifies (and becomes the new copy), or is kept aside byte for byte as the damaged file
// while the good copy takes its place. With one, the text before the first NUL byte is the file
// (missing when empty) and the text after it the copy: a missing file comes back from a copy
// that verifies and from nothing else, and whatever the player has then saves and reads back
// whole as the next copy.
#include "FuzzFolder.h"
#include "application/AccountFile.h"
#include "defines/DataFile.h"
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

quarn::FileManager::Bytes bytes(const std::string& path) {
    return quarn::FileManager::readBinaryFile(path).value_or(quarn::FileManager::Bytes{});
}

quarn::FileManager::Bytes bytesOf(const std::string& text) {
    return quarn::FileManager::Bytes(text.begin(), text.end());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    // In memory: each input makes the reader write and sync up to four files.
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
    using Outcome = AccountFile::Outcome;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string copy = FILE_NAME + AccountFile::COPY_SUFFIX;
    const std::string aside = FILE_NAME + AccountFile::DAMAGED_SUFFIX;
    const auto nul = input.find('\0');
    const std::string fileText = input.substr(0, nul);
    const std::string copyText = nul == std::string::npos ? goodCopy : input.substr(nul + 1);
    const bool missing = fileText.empty() && nul != std::string::npos;
    const bool copyIsGood =
        quarn::DataFile::examine(copyText).state == quarn::DataFile::State::GOOD;
    quarn::FileManager::deleteFile(aside);
    quarn::FileManager::deleteFile(FILE_NAME);
    if (!quarn::FileManager::writeFile(copy, copyText) ||
        (!missing && !quarn::FileManager::writeFile(FILE_NAME, fileText))) {
        fail("the files cannot be set up");
    }
    const auto result = AccountFile::read(FILE_NAME, false);
    switch (result.outcome) {
    case Outcome::READ:
        if (missing || !result.tree || read(copy) != result.tree->toString()) {
            fail("a file that read is not the new copy");
        }
        if (bytes(FILE_NAME) != bytesOf(fileText)) {
            fail("a file that read was changed");
        }
        break;
    case Outcome::RESTORED:
        if (!copyIsGood || !result.tree || result.tree->toString() != read(FILE_NAME) ||
            result.missing != missing) {
            fail("the good copy did not take the file's place");
        }
        if (missing ? quarn::FileManager::fileExists(aside) : bytes(aside) != bytesOf(fileText)) {
            fail("the damaged file was not kept as it was");
        }
        break;
    case Outcome::LOST:
        if (missing || copyIsGood || quarn::FileManager::fileExists(FILE_NAME) ||
            bytes(aside) != bytesOf(fileText)) {
            fail("a damaged file without a good copy was not kept aside");
        }
        break;
    case Outcome::ABSENT:
        if (!missing || copyIsGood || quarn::FileManager::fileExists(FILE_NAME) ||
            bytes(copy) != bytesOf(copyText)) {
            fail("a missing file was not restored, or its damaged copy was touched");
        }
        break;
    default:
        fail("a file without a failing file system was neither read, restored, lost nor absent");
    }
    // What the player has saves whole and is the next copy.
    if (result.tree) {
        const std::string text = result.tree->toString();
        if (!AccountFile::write(FILE_NAME, text) || read(FILE_NAME) != text || read(copy) != text) {
            fail("a verified hero did not save and read back whole as the next copy");
        }
    }
    return 0;
}
