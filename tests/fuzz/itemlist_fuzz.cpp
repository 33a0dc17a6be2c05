// Links: quarn_game
//
// The item element reader and the weighted draw over a list. Any text read as a list (or as one
// item element) gives items only of the thirteen kinds, never stores a picture path that leaves
// the image folder, keeps every pile within its stack size, names and describes every item and
// shows its rows without failing, writes every item as an element that reads back into the same
// element, and draws from the list without failing.
#include "equipment/Item.h"
#include "equipment/ItemList.h"
#include "equipment/Stackable.h"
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

using quarn::Item;
using quarn::Stackable;
using quarn::XMLNode;
using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "itemlist_fuzz: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

bool safe(const std::optional<std::string>& path) {
    return !path || Item::isSafeImagePath(*path);
}

// The element without its id, which every made item renews.
std::string withoutId(const Item& item) {
    auto tree = item.toXMLTree();
    tree->getRoot()->removeAttribute("id");
    return tree->toString();
}

void checkRow(const std::shared_ptr<XMLNode>& row) {
    const auto item = Item::createSubClass(row);
    if (!item) {
        return;
    }
    if (item->getType() != row->getName()) {
        fail("the item is of another kind than its element", row->toString(), item->getType());
    }
    if (!safe(item->getLargeImagePath()) || !safe(item->getSmallImagePath())) {
        fail("an unsafe picture path was stored", row->toString(),
             item->getLargeImagePath().value_or("") + " " + item->getSmallImagePath().value_or(""));
    }
    if (const auto* pile = dynamic_cast<const Stackable*>(item.get())) {
        const int count = pile->getItemCount();
        if (count < 0 || count > pile->getStackSize()) {
            fail("a pile holds more than its stack", row->toString(), std::to_string(count));
        }
        if (pile->getLargeFrame() < 0 || pile->getSmallFrame() < 0) {
            fail("a pile asks for a frame before its strip", row->toString(), "");
        }
    }
    // Every name form, the description and each row (one past the count too) must answer.
    std::string shown = item->getPrefixedName(true).value_or("") +
                        item->getTheName(false).value_or("") +
                        item->getUpperCaseName().value_or("") + item->onEntry().value_or("") +
                        item->getIdentifiedName().value_or("") + item->getDesc().value_or("");
    for (int i = -1; i <= item->getViewableRowCount(); ++i) {
        shown += item->getViewableRow(i).value_or("");
    }
    const std::string once = withoutId(*item);
    const auto again = Item::createSubClass(XMLTree(once).getRoot());
    if (!again) {
        fail("a written item does not read back", row->toString(), once);
    }
    const std::string twice = withoutId(*again);
    if (twice != once) {
        fail("a written item reads back as another", once, twice);
    }
    const auto copy = item->duplicate();
    if (!copy || withoutId(*copy).empty()) {
        fail("an item cannot be copied", once, "");
    }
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
    auto tree = std::make_shared<XMLTree>(std::string_view(text));
    const auto root = tree->getRoot();
    if (!root) {
        return 0;
    }
    checkRow(root);
    for (const auto& row : root->children()) {
        checkRow(row);
    }
    // The list's index only tells its kind; one draw of any index walks the same rows.
    const auto list =
        std::make_shared<quarn::ItemList>(static_cast<int>(size % Item::ITEM_TYPES), tree);
    Item::createRandomItem(list);
    return 0;
}
