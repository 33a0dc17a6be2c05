// Links: quarn_core
//
// The XML text form. Any text either gives a tree without root, written as the empty text, or
// a tree whose written form reads back as a tree that writes the same text again (the writer's
// layout is a fixed point), and whose written form stays in proportion to the text read.
#include "util/Debugger.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "xml_fuzz: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

// Every element costs the reader at least three units ("<a>") and the writer at most two lines
// of MAX_DEPTH times two blanks besides what it read; a coded unit takes at most eight units.
std::size_t writtenBound(std::size_t textSize) {
    return 8 * textSize + (4 * XMLTree::MAX_DEPTH + 8) * (textSize / 3 + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Damaged values are logged; a run makes millions of them.
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const XMLTree tree{std::string_view(text)};
    const std::string written = tree.toString();
    if (!tree.getRoot()) {
        if (!written.empty()) {
            fail("a tree without root writes text", text, written);
        }
        return 0;
    }
    if (written.size() > writtenBound(size)) {
        fail("the written form outgrows the text", text, written);
    }
    const XMLTree again{std::string_view(written)};
    if (!again.getRoot()) {
        fail("the written form does not read", text, written);
    }
    const std::string rewritten = again.toString();
    if (rewritten != written) {
        fail("the written form is not a fixed point", written, rewritten);
    }
    return 0;
}
