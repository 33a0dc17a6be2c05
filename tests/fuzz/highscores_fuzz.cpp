// Links: quarn_game
//
// The server's high-score reply as the session bounds it before the high-score screen walks it:
// any text that parses gives a tree whose list holds at most the shown number of entries, each
// with a decimal "value", copied from the reply's first entries in their order.
#include "application/Client.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "highscores_fuzz: %s\n", what);
    std::abort();
}

bool decimal(const std::string& text) {
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    int value = 0;
    const auto [last, error] = std::from_chars(begin, end, value);
    return begin != end && error == std::errc() && last == end;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarn::XMLTree reply(std::string(reinterpret_cast<const char*>(data), size));
    if (!reply.getRoot()) {
        return 0;
    }
    const auto bounded = quarn::Client::boundHighscores(reply);
    if (!bounded || !bounded->getRoot()) {
        fail("a reply with a root lost it");
    }
    const auto list = bounded->getRoot()->getChild();
    if (!list) {
        if (reply.getRoot()->getChild()) {
            fail("the list was lost");
        }
        return 0;
    }
    if (list->countChildren() > quarn::Client::HIGHSCORE_ENTRIES) {
        fail("more entries than are ever shown");
    }
    const auto original = reply.getRoot()->getChild();
    int from = 0;
    for (int i = 0; i < list->countChildren(); ++i) {
        const auto entry = list->getChild(i);
        const auto value = entry->getAttribute("value");
        if (!value || !decimal(*value)) {
            fail("an entry without a decimal value");
        }
        // Entries keep their order and come from the first ones of the reply.
        while (from < quarn::Client::HIGHSCORE_ENTRIES && original->getChild(from) &&
               original->getChild(from)->getAttribute("value") != value) {
            ++from;
        }
        if (from >= quarn::Client::HIGHSCORE_ENTRIES || !original->getChild(from)) {
            fail("an entry that was not among the first of the reply");
        }
        ++from;
    }
    return 0;
}
