// Links: quarn_game
//
// The dialogue element of a saved creature. Any text that reads as a tree gives a record whose
// element, read again, gives a record that writes the same element (fields come back
// unchanged), and whose file is read only from the dialogue folder.
#include "creatures/Dialogue.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using quarn::Dialogue;
using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "dialogue_fuzz: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    XMLTree tree(text);
    Dialogue first(tree.getRoot());
    const std::string written = first.toXMLTree()->toString();
    XMLTree reread(written);
    Dialogue second(reread.getRoot());
    if (second.getFile() != first.getFile() || second.getEntry() != first.getEntry() ||
        second.getAlias() != first.getAlias()) {
        fail("fields changed on the way back", written, second.toXMLTree()->toString());
    }
    if (second.toXMLTree()->toString() != written) {
        fail("written twice differently", written, second.toXMLTree()->toString());
    }
    if (first.getFile() && !Dialogue::isDialoguePath(*first.getFile()) &&
        first.getData()->getRoot()) {
        fail("read a file outside the dialogue folder", *first.getFile(), "");
    }
    return 0;
}
