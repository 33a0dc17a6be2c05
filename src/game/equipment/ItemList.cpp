/*
 * Supplies the item lists as trees and fills in the values of their built-in rows. A kind such as
 * Potion passes its rows to readOrBuild and gets back a tree, which an ItemList can then hold with
 * its type and weight. The row helpers also derive the thumbnail path from the image path.
 */
#include "equipment/ItemList.h"

#include "defines/Singletons.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

// The parameter has been moved from by the time the body runs, so the body must read data_.
ItemList::ItemList(int type, std::shared_ptr<XMLTree> data) : type_(type), data_(std::move(data)) {
    if (data_ && data_->getRoot()) {
        probability_ = data_->getRoot()->getIntAttribute("probability");
    } else {
        Debugger::println("ItemList: list " + std::to_string(type_) + " has no root",
                          Debugger::DEBUG);
    }
}

std::shared_ptr<XMLTree> ItemList::readOrBuild(const std::string& path, const std::string& name,
                                               int probability, const Rows& rows) {
    // A readable file wins over the built-in rows, and rows is not even called then.
    if (auto tree = Singletons::readData(path)) {
        return tree;
    }
    auto root = XMLNode::create("list");
    root->addAttribute("name", name);
    root->addAttribute("probability", std::to_string(probability));
    for (const auto& item : rows()) {
        root->addChild(item->toXMLTree()->getRoot());
    }
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(root);
    // A fresh base path has no data folder yet.
    const auto folder = path.rfind('/');
    if (folder != std::string::npos && !FileManager::fileExists(path.substr(0, folder))) {
        FileManager::createDirectory(path.substr(0, folder));
    }
    // The tree is complete before it is written, so a failed write costs the file but not the
    // list.
    if (!Singletons::writeData(path, *tree)) {
        Debugger::println("ItemList.readOrBuild: could not write " + path, Debugger::ERROR);
    }
    return tree;
}

void ItemList::applyRow(Item& item, const Row& row) {
    item.setName(row.name);
    // The null check has to come first, because a std::string must not be built from a null
    // pointer.
    item.setDesc(row.desc ? std::optional<std::string>(row.desc) : std::nullopt);
    item.setSize(row.width, row.height);
    item.setBaseCost(row.baseCost);
    item.setProperties(row.properties);
    item.setProbability(row.probability);
    const auto image = row.image ? std::optional<std::string>(row.image) : std::nullopt;
    item.setLargeImagePath(image);
    item.setSmallImagePath(thumbOf(image));
}

// "items/sword.png" becomes "items/thumbs/sword.png", and "sword.png" becomes "thumbs/sword.png".
std::optional<std::string> ItemList::thumbOf(const std::optional<std::string>& image) {
    if (!image) {
        return std::nullopt;
    }
    const auto slash = image->find('/');
    if (slash == std::string::npos) {
        return "thumbs/" + *image;
    }
    return image->substr(0, slash + 1) + "thumbs/" + image->substr(slash + 1);
}

} // namespace quarn
