/*
 * Loads the creature lists from XML files or built-in trees and keeps them for the life of the
 * process. The table in kinds() drives the work: getLists() walks its rows once, calls each row's
 * builder for a tree and wraps that tree in a CreatureList, which parses the band weights from the
 * root. emptyList() writes the weights as the same comma-separated text that the constructor reads
 * back.
 */
#include "creatures/CreatureList.h"

#include "creatures/Creature.h"
#include "creatures/CreatureRows.h"
#include "defines/Singletons.h"
#include "util/ArrayUtils.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <mutex>

namespace quarn {

// Row order matters, since getLists() numbers the lists by position: moving a row changes its
// list's type and its place in the vector.
const std::array<CreatureList::Kind, 7>& CreatureList::kinds() {
    static const std::array<Kind, 7> table = {{
        {"beast", "data/beasts.xml", "Beast list", "21,17,13", &CreatureRows::createBeastList,
         &CreatureRows::builtInBeastList},
        {"human", "data/humans.xml", "Human list", "3,7,13", &CreatureRows::createHumanList,
         &CreatureRows::builtInHumanList},
        {"daemon", "data/daemons.xml", "Daemon list", "3,7,13", &CreatureRows::createDaemonList,
         &CreatureRows::builtInDaemonList},
        {"undead", "data/undeads.xml", "Undead list", "3,7,13", &CreatureRows::createUndeadList,
         &CreatureRows::builtInUndeadList},
        {"orc", "data/orcs.xml", "Orc list", "3,7,13", &CreatureRows::createOrcList,
         &CreatureRows::builtInOrcList},
        {"monster", "data/monsters.xml", "Monster list", "0,0,1", &CreatureRows::createMonsterList,
         &CreatureRows::builtInMonsterList},
        {"boss", "data/bosses.xml", "Boss list", "0,0,0", &CreatureRows::createBossList,
         &CreatureRows::builtInBossList},
    }};
    return table;
}

CreatureList::CreatureList(int type, std::shared_ptr<XMLTree> data)
    : type_(type), data_(std::move(data)) {
    const auto root = data_ ? data_->getRoot() : nullptr;
    if (!root) {
        return;
    }
    const auto values = ArrayUtils::stringToArray(root->getAttribute("probabilities"), ',');
    // The count is checked before copying because the array has room for three numbers only.
    // "21,17,13" gives band 0 the weight 21 and band 2 the weight 13.
    if (values && values->size() == std::size_t(PROBABILITIES)) {
        std::copy(values->begin(), values->end(), probabilities_.begin());
    }
}

int CreatureList::getProbability(int band) const {
    return band >= 0 && band < PROBABILITIES ? probabilities_[std::size_t(band)] : 0;
}

const std::vector<std::shared_ptr<CreatureList>>& CreatureList::getLists() {
    static std::vector<std::shared_ptr<CreatureList>> lists;
    static std::once_flag loaded;
    // Nothing called in here may call getLists() again, as re-entering the same once_flag can
    // deadlock.
    std::call_once(loaded, [] {
        int index = 0;
        for (const auto& kind : kinds()) {
            // Numbers run from 0 for "beast" to 6 for "boss".
            lists.push_back(std::make_shared<CreatureList>(index++, kind.builder()));
        }
        // The last step of the model's start-up: the picture every polymorphed creature shows.
        Creature::polymorphed = Creature::createPolymorphedImage();
    });
    return lists;
}

std::shared_ptr<XMLTree> CreatureList::emptyList(const std::string& title,
                                                 const std::string& probabilities) {
    auto root = XMLNode::create("list");
    root->addAttribute("name", title);
    root->addAttribute("probabilities", probabilities);
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(root);
    return tree;
}

std::shared_ptr<XMLTree> CreatureList::readOrBuild(const std::string& path,
                                                   std::shared_ptr<XMLTree> (*builtIn)()) {
    if (auto tree = Singletons::readData(path)) {
        return tree;
    }
    auto tree = builtIn();
    // A fresh base path has no data folder yet.
    const auto folder = path.rfind('/');
    // For "data/orcs.xml" the last slash is at 4, so the folder is "data"; a path without a slash
    // skips this step. Only a missing folder is created, and that must happen before the write
    // below.
    if (folder != std::string::npos && !FileManager::fileExists(path.substr(0, folder))) {
        FileManager::createDirectory(path.substr(0, folder));
    }
    if (!Singletons::writeData(path, *tree)) {
        Debugger::println("CreatureList.readOrBuild: could not write " + path, Debugger::ERROR);
    }
    return tree;
}

} // namespace quarn
