// Links: quarn_game
//
// The dialogue element of a saved creature. Any text that reads as a tree gives a record whose
// element, read again, gives a record that writes the same element (fields come back
// unchanged), and whose file is read only from the dialogue folder.
#include "creatures/Dialogue.h"
#include "util/Debugger.h"
#include "util/Text.h"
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

bool isText(const std::optional<std::string>& value) {
    return !value || quarn::Text::encode(quarn::Text::decode(*value)) == *value;
}

bool isText(const Dialogue& dialogue) {
    return isText(dialogue.getFile()) && isText(dialogue.getEntry()) && isText(dialogue.getAlias());
}

bool sameFields(const Dialogue& a, const Dialogue& b) {
    return a.getFile() == b.getFile() && a.getEntry() == b.getEntry() &&
           a.getAlias() == b.getAlias();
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
    // Bytes that are no UTF-8 are written as the replacement character, so only fields of
    // proper text come back as they were read; from the first writing on, every field does.
    if (isText(first) && !sameFields(first, second)) {
        fail("fields changed on the way back", written, second.toXMLTree()->toString());
    }
    const std::string rewritten = second.toXMLTree()->toString();
    if (rewritten != written) {
        fail("written twice differently", written, rewritten);
    }
    XMLTree again(rewritten);
    Dialogue third(again.getRoot());
    if (!sameFields(second, third)) {
        fail("fields changed on the second way back", rewritten, third.toXMLTree()->toString());
    }
    if (first.getFile() && !Dialogue::isDialoguePath(*first.getFile()) &&
        first.getData()->getRoot()) {
        fail("read a file outside the dialogue folder", *first.getFile(), "");
    }
    return 0;
}
