// Links: quarn_game
//
// The saved level element of the hero's save. Any text read as a level gives at most sixteen
// rooms and every cell layer of the size its rooms make; from the first writing on the element
// reads back into the same element (the items' ids aside, which every read item renews).
#include "dungeons/Area.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using quarn::Area;
using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "level_fuzz: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

std::string withoutIds(const Area& level) {
    auto tree = level.toXMLTree();
    for (const auto& node : tree->toVector()) {
        node->removeAttribute("id");
    }
    return tree->toString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    quarn::Random::setSeed(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    XMLTree tree{std::string_view(text)};
    if (!tree.getRoot()) {
        return 0;
    }
    Area level(tree.getRoot());
    const int rooms = level.getWidth() * level.getHeight();
    if (rooms < 1 || rooms > Area::MAX_SAVED_ROOMS) {
        fail("a level outside one to sixteen rooms", text, std::to_string(rooms));
    }
    if (level.getTotalWidth() != 31 * level.getWidth() ||
        level.getTotalHeight() != 31 * level.getHeight()) {
        fail("the cells do not match the rooms", text, std::to_string(level.getTotalWidth()));
    }
    (void)level.toString();
    const std::string once = withoutIds(level);
    Area again(XMLTree(level.toXMLTree()->toString()).getRoot());
    if (withoutIds(again) != once) {
        fail("a written level reads back into another element", once, withoutIds(again));
    }
    return 0;
}
