/*
 * Keeps a creature's link to its conversation and loads the conversation tree on demand. getData
 * checks the path, reads the tree once and fills in a missing entry from the root; setFile drops
 * the tree so that the next call loads afresh. The text "null" from a setter or saved node is
 * treated as no value.
 */
#include "creatures/Dialogue.h"

#include "defines/Singletons.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace quarn {

namespace {

constexpr const char* FOLDER = "data/dialogues/";
constexpr const char* SUFFIX = ".xml";

// The text "null" stands for none.
std::optional<std::string> orNone(const std::optional<std::string>& text) {
    return text && *text == "null" ? std::nullopt : text;
}

} // namespace

Dialogue::Dialogue(std::optional<std::string> path) : file(std::move(path)) {}

Dialogue::Dialogue(const Dialogue& other)
    : Extensible(other), file(other.file), entry(other.entry) {}

Dialogue::Dialogue(const std::shared_ptr<XMLNode>& node) {
    fromXMLNode(node);
}

void Dialogue::setFile(const std::optional<std::string>& path) {
    file = orNone(path);
    // Only the tree is dropped; an entry already set stays and is not replaced by the new file's
    // own.
    data.reset();
}

void Dialogue::setEntry(const std::optional<std::string>& id) {
    entry = orNone(id);
}

void Dialogue::setAlias(const std::optional<std::string>& name) {
    alias = orNone(name);
}

bool Dialogue::isDialoguePath(const std::string& path) {
    const std::string folder = FOLDER;
    const std::string suffix = SUFFIX;
    // The length test refuses an empty name and keeps the suffix offset from wrapping below zero.
    // compare returns nonzero on a difference.
    if (path.size() <= folder.size() + suffix.size() || path.compare(0, folder.size(), folder) ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix)) {
        return false;
    }
    // Only letters and digits may stand between folder and suffix: "soulMate" passes, while "../x"
    // fails on its dots and slash.
    return std::all_of(path.begin() + std::ptrdiff_t(folder.size()),
                       path.end() - std::ptrdiff_t(suffix.size()),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::shared_ptr<XMLTree> Dialogue::getData() {
    if (!data) {
        std::shared_ptr<XMLTree> read;
        if (file && isDialoguePath(*file)) {
            read = Singletons::readData(*file);
        } else if (file) {
            // A saved game names the file; only the dialogue folder may be read through it.
            Debugger::println("Dialogue: refused to read " + *file, Debugger::ERROR);
        }
        // A failed read is kept as an empty tree, so it is not tried again until setFile is
        // called.
        data = read ? std::make_shared<XMLTree>(*read) : std::make_shared<XMLTree>();
    }
    if (!entry && data->getRoot()) {
        entry = orNone(data->getRoot()->getAttribute("entry"));
    }
    return data;
}

std::shared_ptr<XMLTree> Dialogue::toXMLTree() const {
    auto node = XMLNode::create("dialogue");
    // Pairs hold pointers to the fields, so the optionals are not copied.
    for (const auto& [key, value] :
         {std::pair{"file", &file}, std::pair{"entry", &entry}, std::pair{"alias", &alias}}) {
        if (*value) {
            node->addAttribute(key, *value);
        }
    }
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(node);
    return tree;
}

void Dialogue::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    setFile(node->getAttribute("file"));
    setEntry(node->getAttribute("entry"));
    setAlias(node->getAttribute("alias"));
}

std::string Dialogue::toString() const {
    return "Dialogue [file: " + file.value_or("null") + ", entry: " + entry.value_or("null") + "]";
}

} // namespace quarn
