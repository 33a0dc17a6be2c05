// Links: quarn_game
//
// The saved creature element. Any text read through the kind table (or, for another element
// name, as a human) gives a creature whose element, from the first writing on, reads back into
// the same element (the items' ids aside, which every read item renews); the sprite, the names
// and the derived values are asked of whatever was read, and an illusion's sheet never lies
// outside the image folder.
#include "creatures/Creature.h"
#include "creatures/Human.h"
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

using quarn::Creature;
using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "creature_fuzz: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

// The element's text with the items' ids taken out; the creature keeps its own.
std::string withoutItemIds(const Creature& creature) {
    auto tree = creature.toXMLTree();
    for (const auto& node : tree->toVector()) {
        if (node != tree->getRoot()) {
            node->removeAttribute("id");
        }
    }
    return tree->toString();
}

std::shared_ptr<Creature> read(const std::shared_ptr<quarn::XMLNode>& root) {
    if (auto creature = Creature::createSubClass(root)) {
        return creature;
    }
    return std::make_shared<quarn::Human>(root);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Damaged values and refused paths are logged; a run makes millions of them.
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
    const auto creature = read(tree.getRoot());
    if (creature->getID().empty() || creature->getID() == "null") {
        fail("a creature was read without an id", text, creature->getID());
    }
    const auto sheet = creature->getTilesetImagePath();
    if (sheet && !quarn::Item::isSafeImagePath(*sheet)) {
        fail("a sheet path leaves the image folder", text, *sheet);
    }
    const std::string once = withoutItemIds(*creature);
    const auto again = read(XMLTree(once).getRoot());
    const std::string twice = withoutItemIds(*again);
    if (twice != once) {
        fail("a written creature reads back as another", once, twice);
    }
    // The names, the picture and the derived values walk whatever was read.
    creature->getImage();
    creature->getTheName(true);
    creature->getPrefixedName(false);
    creature->getSuffixedName(true);
    creature->getMaxHealth();
    creature->getLightRadius();
    creature->getModifiedPhysicalResistance(true);
    creature->isFriendlyTowards(again);
    creature->isHostileTowards(again);
    return 0;
}
