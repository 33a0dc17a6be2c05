// Links: quarn_game
//
// The king list "data/kings.xml", read in a game folder of its own. Whatever the file holds, the
// reader answers a list with a root; a file that does not verify is replaced by the built-in list,
// which then verifies; and a king-kind creature made from the answer by the row "King" is either
// made dead and DEADENED or carries that name, and its element reads back as the current king.
#include "FuzzFolder.h"
#include "creatures/Creature.h"
#include "creatures/King.h"
#include "defines/Singletons.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* PATH = "data/kings.xml";

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "kings_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    quarn::Random::setSeed(1);
    const auto& folder = quarn::fuzz::makeFolder("kings");
    std::filesystem::create_directories(folder / "data");
    quarn::Debugger::setBasePath(folder.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!quarn::FileManager::writeFile(PATH, text)) {
        fail("cannot write the list", PATH);
    }
    const bool verified = quarn::Singletons::readData(PATH) != nullptr;
    const auto list = quarn::King::createKingList();
    if (!list || !list->getRoot()) {
        fail("the reader answered no list", text);
    }
    const auto onDisk = quarn::Singletons::readData(PATH);
    if (!onDisk) {
        fail("the file does not verify after reading", text);
    }
    if (!verified) {
        auto builtIn = quarn::King::builtInKingList();
        quarn::Singletons::createChecksum(*builtIn);
        if (onDisk->toString() != builtIn->toString()) {
            fail("a damaged file was not replaced by the built-in list", onDisk->toString());
        }
    }
    auto king = std::make_shared<quarn::Creature>(std::string("king"));
    king->setLevel(20);
    king->initEverything(list, std::string("King"));
    if (!king->isDeadened() && king->getUnmodifiedName() != std::optional<std::string>("King")) {
        fail("a king made by name carries another name", text);
    }
    const auto element = king->toXMLTree();
    const auto back = quarn::Creature::createSubClass(element->getRoot());
    if (!back || back != std::static_pointer_cast<quarn::Creature>(quarn::Singletons::king)) {
        fail("the king's element does not read back as the current king", element->toString());
    }
    return 0;
}
