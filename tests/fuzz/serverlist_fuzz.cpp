// Links: quarn_game
//
// The server list: a local "servers.xml" merged with a fetched public list. The input is the two
// texts, split at the first NUL byte (no NUL: the whole input is both). Whatever they hold, the
// merge gives none or a list with entries, every entry's port is a port, and the merged list
// writes as a text that reads back into the same list.
#include "screens/ServerList.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "serverlist_fuzz: %s\n--- list ---\n%s\n", what, text.c_str());
    std::abort();
}

void checkEntries(const quarn::XMLTree& list) {
    const auto root = list.getRoot();
    auto entry = root->getChild();
    for (int i = 0; i < root->countChildren() && entry; ++i, entry = entry->getNext()) {
        const int port = quarn::ServerList::portOf(entry);
        if (port < 0 || port > 65535) {
            fail("an entry's port lies outside the ports", list.toString());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Damaged lists are logged; a run makes millions of them.
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string local = cut == std::string::npos ? input : input.substr(0, cut);
    const std::string fetched = cut == std::string::npos ? input : input.substr(cut + 1);

    const auto merged = quarn::ServerList::merge(local, fetched);
    if (!merged) {
        return 0;
    }
    if (!quarn::ServerList::hasEntries(*merged)) {
        fail("the merge kept a list without entries", merged->toString());
    }
    checkEntries(*merged);
    const std::string text = merged->toString();
    const quarn::XMLTree again(text);
    if (!again.getRoot() || again.toString() != text) {
        fail("the merged list does not read back as written", text);
    }
    return 0;
}
