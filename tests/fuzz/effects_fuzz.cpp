// Links: quarn_game
//
// The status-effect list reader. Any text read as an "effects" element keeps only entries of
// the kinds 1 to 72, names every one of them from the name table, and writes a list that reads
// back into the same element; a tick pass over what was read never fails.
#include "creatures/Creature.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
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

using quarn::Effects;
using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "effects_fuzz: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Dropped kinds are logged; a run makes millions of them.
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
    quarn::Creature carrier(std::string("human"));
    carrier.setHealth(1000);
    Effects list(tree.getRoot(), carrier);
    for (int i = 0; i < list.getEffectCount(); ++i) {
        const auto effect = list.getEffect(i);
        if (effect->getType() < 1 || effect->getType() > 72 || !effect->getName()) {
            fail("an entry of no kind was kept", text, std::to_string(effect->getType()));
        }
    }
    const std::string once = list.toXMLTree()->toString();
    Effects again(XMLTree(once).getRoot(), carrier);
    const std::string twice = again.toXMLTree()->toString();
    if (twice != once) {
        fail("a written list reads back as another", once, twice);
    }
    again.processEffects();
    return 0;
}
