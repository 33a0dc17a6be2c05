// Links: quarn_game
//
// The tile element reader. Any text read as a tile element (or as a level holding tile
// elements) gives tiles only of the kind its element names; every tile writes an element that
// reads back into a tile writing the same text (the ids aside, which every item read into a
// container renews), its copy writes that text too (a trap's copy without its damage), and
// asking it for its picture and its lines never fails.
#include "dungeons/Tile.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using quarn::Tile;
using quarn::XMLNode;
using quarn::XMLTree;

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "tile_fuzz: %s\n--- first ---\n%s\n--- second ---\n%s\n", what,
                 first.c_str(), second.c_str());
    std::abort();
}

std::string written(const Tile& tile) {
    const auto tree = tile.toXMLTree();
    if (!tree) {
        return std::string();
    }
    for (const auto& child : tree->getRoot()->children()) {
        child->removeAttribute("id");
    }
    return tree->toString();
}

// The root element alone, its children left out.
std::string rootOnly(const std::string& text) {
    const auto root = XMLTree(text).getRoot();
    auto alone = XMLNode::create(root->getName());
    alone->setAttributes(root->getAttributes());
    return alone->toString();
}

void checkElement(const std::shared_ptr<XMLNode>& element) {
    const auto tile = Tile::createSubClass(element);
    if (!tile) {
        return;
    }
    if (!Tile::isSubClass(tile->getType())) {
        fail("a tile of a kind no level may hold", element->toString(), tile->getType());
    }
    if (tile->getType() != element->getName()) {
        fail("the tile is of another kind than its element", element->toString(), tile->getType());
    }
    const std::string once = written(*tile);
    const auto again = Tile::createSubClass(XMLTree(once).getRoot());
    if (!again) {
        fail("a written tile does not read back", element->toString(), once);
    }
    if (written(*again) != once) {
        fail("a tile read back writes another element", once, written(*again));
    }
    // A copy leaves a negative cell behind (its own or its light's) and keeps the rest; a
    // trap's copy has no damage until its kind is set again. A container's copy fills itself
    // with new random items from the item lists, which the harness does not load.
    const bool negativeCell =
        once.find("x=\"-") != std::string::npos || once.find("y=\"-") != std::string::npos;
    if (!negativeCell && tile->getType() == "trap") {
        if (rootOnly(written(*tile->duplicate())) != rootOnly(once)) {
            fail("a copy writes another element", once, written(*tile->duplicate()));
        }
    } else if (!negativeCell && tile->getType() != "storage" &&
               written(*tile->duplicate()) != once) {
        fail("a copy writes another element", once, written(*tile->duplicate()));
    }
    // Pictures index the sheet of 16 x 19 frames or nothing.
    const int image = tile->getImageIndex();
    if (image < -1 || image >= 16 * 19) {
        fail("a picture outside the sheet", once, std::to_string(image));
    }
    (void)tile->onLook();
    (void)tile->onEntry();
    (void)tile->getPrefixedName(true);
    (void)tile->getTheName(false);
    tile->setLocation(tile->getX(), tile->getY());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Damaged numbers are logged; a run makes millions of them.
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const XMLTree tree(std::string(reinterpret_cast<const char*>(data), size));
    const auto root = tree.getRoot();
    if (!root) {
        return 0;
    }
    checkElement(root);
    // A level element holds its tiles as children; walked by count, as the level reader does.
    auto child = root->getChild();
    for (int i = 0; child && i < root->countChildren(); ++i, child = child->getNext()) {
        checkElement(child);
    }
    return 0;
}
