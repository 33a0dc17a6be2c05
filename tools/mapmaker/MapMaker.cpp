/*
 * Turns text designs into the map files under data/dungeons. makeAll takes the .txt files in
 * sorted order and sends each through parse, which yields a Design, and build, which makes a level
 * from the tree of toMapTree and adds the creatures named in the design. The finished level is
 * saved, and for a closed design the saved file is read back and stamped. Random is shared state:
 * build seeds it from the map's file name before the level is made, so one design's numbers do not
 * depend on those before it.
 */
#include "MapMaker.h"

#include "creatures/Creature.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "util/FileManager.h"
#include "util/Random.h"
#include "xml/XMLAttribute.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace quarn {

namespace {

// Width and height of a map. The error texts in parse spell out 31 and have to change with it.
constexpr int kCells = 31;

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Digits only, so a sign or a point is refused and coordinates cannot be negative.
bool isNumber(const std::string& word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), ::isdigit);
}

// "x y key=value ..." with "desc=" taking the rest of the line.
std::optional<std::vector<std::pair<std::string, std::string>>>
parseProperty(const std::string& line) {
    // Puts x and y first, which build relies on when it reads entries 0 and 1. The description is
    // cut off before the words are split, as it may hold spaces and equals signs: "4 7 name=Rat
    // desc=old and grey" gives x 4, y 7, name Rat and the whole description.
    std::vector<std::pair<std::string, std::string>> property;
    std::string rest = line;
    std::string desc;
    if (auto at = rest.find("desc="); at != std::string::npos) {
        desc = rest.substr(at + 5);
        rest = rest.substr(0, at);
    }
    auto words = splitWords(rest);
    if (words.size() < 2 || !isNumber(words[0]) || !isNumber(words[1])) {
        return std::nullopt;
    }
    property.emplace_back("x", words[0]);
    property.emplace_back("y", words[1]);
    for (std::size_t i = 2; i < words.size(); ++i) {
        auto equals = words[i].find('=');
        if (equals == std::string::npos || equals == 0) {
            return std::nullopt;
        }
        property.emplace_back(words[i].substr(0, equals), words[i].substr(equals + 1));
    }
    if (!desc.empty()) {
        property.emplace_back("desc", desc);
    }
    return property;
}

std::uint64_t seedOf(const std::string& name) {
    // FNV-1a: the same design always draws the same numbers.
    std::uint64_t hash = 14695981039346656037ull;
    // unsigned char keeps bytes above 127 from being sign-extended, which would alter the hash
    // between platforms. The product wraps modulo 2^64, which is well defined for unsigned
    // numbers.
    for (unsigned char c : name) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// The game's own writer never writes "closed": a map made in the editor cannot start with
// its gates shut. A shipped map that does carries the word right after "random", as the
// reader's maps always had it, and is stamped anew.
bool markGatesClosed(const std::string& path) {
    const auto tree = Singletons::readData(path);
    if (!tree || !tree->getRoot()) {
        return false;
    }
    const auto& root = tree->getRoot();
    auto attributes = root->getAttributes().value_or(XMLNode::Attributes{});
    auto random = std::find_if(attributes.begin(), attributes.end(), [](const auto& attribute) {
        return attribute.getName() == "random";
    });
    // attributes is a copy, so setAttributes is what puts the change into the tree. Without a
    // "random" attribute the new one goes to the front.
    attributes.insert(random == attributes.end() ? attributes.begin() : random + 1,
                      XMLAttribute("closed", std::string("true")));
    root->setAttributes(attributes);
    return Singletons::writeData(path, *tree);
}

} // namespace

std::optional<MapMaker::Design> MapMaker::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    Design design;
    std::string line;
    while (std::getline(in, line) && (line.empty() || line[0] == ';')) {
    }
    auto header = splitWords(line);
    if (header.size() < 3 || header[0] != "map" ||
        (header[2] != "random" && header[2] != "fixed")) {
        error = "the first line must be \"map <file> random|fixed [closed]\"";
        return std::nullopt;
    }
    design.fileName = header[1];
    design.random = header[2] == "random";
    design.closed = header.size() > 3 && header[3] == "closed";
    // Takes the next 31 lines as they are: blank lines and those with ';' are not skipped inside
    // the grid. The count is tested before getline, so the line after the last row is left for the
    // properties. Rows in the message count from 0.
    while (int(design.rows.size()) < kCells && std::getline(in, line)) {
        if (int(line.size()) != kCells) {
            error = "row " + std::to_string(design.rows.size()) + " is not 31 cells long";
            return std::nullopt;
        }
        design.rows.push_back(line);
    }
    if (int(design.rows.size()) != kCells) {
        error = "fewer than 31 rows";
        return std::nullopt;
    }
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') {
            continue;
        }
        auto property = parseProperty(line);
        if (!property) {
            error = "a property line is not \"x y key=value ...\": " + line;
            return std::nullopt;
        }
        design.properties.push_back(*property);
    }
    return design;
}

std::shared_ptr<XMLTree> MapMaker::toMapTree(const Design& design) {
    auto root = XMLNode::create("area");
    root->addAttribute("random", std::string(design.random ? "true" : "false"));
    if (design.closed) {
        root->addAttribute("closed", std::string("true"));
    }
    root->addAttribute("width", std::to_string(kCells));
    root->addAttribute("height", std::to_string(kCells));
    for (const auto& row : design.rows) {
        auto floor = XMLNode::create("floor");
        floor->addAttribute("data", row);
        root->addChild(floor);
    }
    for (const auto& property : design.properties) {
        auto props = XMLNode::create("props");
        for (const auto& [name, value] : property) {
            props->addAttribute(name, value);
        }
        root->addChild(props);
    }
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(root);
    return tree;
}

std::shared_ptr<Area> MapMaker::build(const Design& design) {
    Random::setSeed(seedOf(design.fileName));
    auto level = Area::createAreaFromData(toMapTree(design), false, true);
    for (const auto& property : design.properties) {
        auto name = std::find_if(property.begin(), property.end(),
                                 [](const auto& entry) { return entry.first == "name"; });
        // Every property is already in the tree; this loop adds only creatures, so lines without a
        // name and the hero's are passed over.
        if (name == property.end() || name->second == "Player") {
            continue;
        }
        int x = std::stoi(property[0].second);
        int y = std::stoi(property[1].second);
        auto creature = Creature::createNamedCreature(name->second);
        // A name that yields no creature, or one without health, is left out silently.
        if (creature && creature->getHealth() > 0) {
            level->addCreature(creature, x, y);
        }
    }
    return level;
}

bool MapMaker::makeAll(const std::filesystem::path& designs, std::string& error) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(designs)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the run the same each time. The first failure
    // ends it, and maps written before that stay.
    std::sort(files.begin(), files.end());
    FileManager::createDirectory("data/dungeons");
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        auto design = parse(text.str(), error);
        if (!design) {
            error = file.filename().string() + ": " + error;
            return false;
        }
        auto level = build(*design);
        const std::string path = "data/dungeons/" + design->fileName;
        // The stamp comes after the save, as it edits the file just written; if the save fails it
        // is not tried.
        if (!level->saveCustomArea(path, design->random) ||
            (design->closed && !markGatesClosed(path))) {
            error = "could not write " + path;
            return false;
        }
    }
    return true;
}

} // namespace quarn
