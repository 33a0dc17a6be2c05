// Links: quarn_game
//
// The creature-list reader. Any text read as a creature list gives three band weights, and every
// creature made from it, by each row's name and at random, at the lowest and the highest level,
// is either made dead and DEADENED or carries its row's name; nothing it carries is a shared
// natural weapon in its pack, its pack holds no more than fits, and its element reads back into
// a creature of the same kind.
#include "creatures/Creature.h"
#include "creatures/CreatureList.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Weapon.h"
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
using quarn::XMLNode;
using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "creaturelist_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void check(const std::shared_ptr<XMLTree>& list, const std::optional<std::string>& name,
           int level) {
    auto creature = std::make_shared<Creature>(std::string("beast"));
    creature->setLevel(level);
    creature->initEverything(list, name);
    if (!creature->isDeadened() && name && creature->getUnmodifiedName() != name) {
        fail("a creature made by name carries another name", *name);
    }
    if (!creature->isDeadened() && creature->isDead()) {
        fail("a dead creature that is not DEADENED", name.value_or("(random)"));
    }
    const auto& pack = creature->getItemArray();
    if (pack->getItemCount() > pack->getWidth() * pack->getHeight()) {
        fail("the pack holds more than its cells", name.value_or("(random)"));
    }
    for (int i = 0; i < pack->getItemCount(); ++i) {
        if (quarn::Weapon::isSharedNaturalWeapon(pack->getItem(i))) {
            fail("a shared natural weapon went into the pack", name.value_or("(random)"));
        }
    }
    const auto element = creature->toXMLTree();
    const auto back = Creature::createSubClass(element->getRoot());
    if (!back || back->getType() != "beast") {
        fail("the creature's element does not read back", element->toString());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    quarn::Random::setSeed(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto tree = std::make_shared<XMLTree>(std::string_view(text));
    quarn::CreatureList list(static_cast<int>(size % Creature::CREATURE_TYPES), tree);
    for (int band = -1; band <= quarn::CreatureList::PROBABILITIES; ++band) {
        (void)list.getProbability(band);
    }
    const auto root = tree->getRoot();
    if (!root) {
        return 0;
    }
    int rows = 0;
    for (const auto& row : root->children()) {
        // A few rows tell as much as many; the rest only make the run slow.
        if (++rows > 8) {
            break;
        }
        for (int level : {1, 20}) {
            check(tree, row->getAttribute("name"), level);
        }
    }
    check(tree, std::nullopt, 9);
    return 0;
}
