// Links: quarn_game
//
// The equipment reader. Any text read as an "equipment" element fills only the nine slots,
// each with an item of a kind, and writes an element that reads back into the same element
// (the ids aside, which every read item renews).
#include "creatures/Creature.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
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

using quarn::Equipment;
using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "equipment_fuzz: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

std::string withoutIds(const Equipment& equipment) {
    auto tree = equipment.toXMLTree();
    for (const auto& child : tree->getRoot()->children()) {
        child->removeAttribute("id");
    }
    return tree->toString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refused paths and damaged values are logged; a run makes millions of them.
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
    quarn::Creature owner(std::string("human"));
    Equipment equipment(tree.getRoot(), owner);
    for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
        const auto item = equipment.getItem(slot);
        if (item && item->getType().empty()) {
            fail("a slot holds an item of no kind", text, std::to_string(slot));
        }
    }
    const std::string once = withoutIds(equipment);
    Equipment again(XMLTree(once).getRoot(), owner);
    const std::string twice = withoutIds(again);
    if (twice != once) {
        fail("a written equipment reads back as another", once, twice);
    }
    // The sums and tests walk whatever was read.
    equipment.getStrength();
    equipment.getMaxParryModifier();
    equipment.isImmuneToSlow();
    equipment.getRandomItem();
    return 0;
}
