// Links: quarn_game
//
// The inventory grid reader. Any text read as an "itemarray" element gives a grid whose
// written element reads back into the same element (the ids aside, which every read item
// renews), and whose placement, sorting, stacking, gold and queries neither crash nor lose
// an item.
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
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
#include <vector>

namespace {

using quarn::ItemArray;
using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "itemarray_fuzz: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

std::string withoutIds(const ItemArray& grid) {
    auto tree = grid.toXMLTree();
    for (const auto& child : tree->getRoot()->children()) {
        child->removeAttribute("id");
    }
    return tree->toString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Skipped children and damaged values are logged; a run makes millions of them.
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
    ItemArray grid(tree.getRoot());
    for (int i = 0; i < grid.getItemCount(); ++i) {
        if (grid.getItem(i)->getType().empty()) {
            fail("the grid lists an item of no kind", text, std::to_string(i));
        }
    }
    const std::string once = withoutIds(grid);
    ItemArray again(XMLTree(once).getRoot());
    const std::string twice = withoutIds(again);
    if (twice != once) {
        fail("a written grid reads back as another", once, twice);
    }
    // Every operation walks whatever was read; sorting hands back, never drops, an item.
    const int count = grid.getItemCount();
    grid.getUsedSpace();
    grid.getCombinedGoldCoins();
    grid.containsRangedWeapons();
    grid.getRandomItem();
    grid.addGoldCoins(120);
    grid.removeGoldCoins(75);
    ItemArray copy(grid);
    std::vector<std::shared_ptr<quarn::Item>> misfits;
    const int before = copy.getItemCount();
    copy.sortItems(&misfits);
    if (copy.getItemCount() + static_cast<int>(misfits.size()) != before) {
        fail("sorting lost an item", once, std::to_string(count));
    }
    for (int i = 0; i < grid.getItemCount(); ++i) {
        grid.stackItem(grid.getItem(i)->duplicate());
    }
    return 0;
}
