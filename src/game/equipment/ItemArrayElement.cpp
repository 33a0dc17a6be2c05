// The saved form of an inventory grid: a creature's backpack and stock, the town's shops.
#include "equipment/ItemArray.h"

#include "equipment/Item.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <string>

namespace quarn {

// Delegating first gives valid members to read into, and a missing size attribute then leaves that
// dimension at 0. The virtual call runs this class's own version, since a derived part does not
// exist yet.
ItemArray::ItemArray(const std::shared_ptr<XMLNode>& node) : ItemArray(0, 0, false) {
    fromXMLNode(node);
}

std::shared_ptr<XMLTree> ItemArray::toXMLTree() const {
    std::lock_guard guard(lock_);
    auto root = XMLNode::create("itemarray");
    root->addAttribute("width", std::to_string(width_));
    root->addAttribute("height", std::to_string(height_));
    root->addAttribute("usetemp", useTemp_ ? "true" : "false");
    // List order is kept because fromXMLNode appends in the order of the children, so indexes
    // survive a save. The selection is not written.
    for (const auto& item : items_) {
        root->addChild(XMLNode::copy(item->toXMLTree()->getRoot()));
    }
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(root);
    return tree;
}

std::string ItemArray::toString() const {
    return toXMLTree()->toString();
}

void ItemArray::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    std::lock_guard guard(lock_);
    if (node->getAttribute("width")) {
        width_ = node->getIntAttribute("width");
    }
    if (node->getAttribute("height")) {
        height_ = node->getIntAttribute("height");
    }
    if (const auto flag = node->getAttribute("usetemp")) {
        // Case-sensitive: "True" or any other word switches the flag off, while a missing
        // attribute leaves it alone.
        useTemp_ = *flag == "true" || *flag == "yes" || *flag == "y";
    }
    for (const auto& child : node->children()) {
        if (auto item = Item::createSubClass(child)) {
            item->setTempLocation(0, 0);
            items_.push_back(item);
        } else {
            // A child that makes no item is reported and passed over, so the remaining children
            // still load.
            Debugger::println("ItemArray.fromXMLNode: skipped the child \"" + child->getName() +
                                  "\", which makes no item",
                              Debugger::ERROR);
        }
    }
}

} // namespace quarn
