/*
 * Keeps the state that map features share and turns it into message text and XML. A saved element
 * enters through createSubClass, which checks its name and hands it to the TileKinds table;
 * fromXMLNode then fills the common fields. The light radius, subtype and kind data share one
 * status word with the flags, so their setters go through setField, which leaves the other bits
 * alone. Saving starts from toTileXMLTree, to which a kind can add its own parts.
 */
#include "dungeons/Tile.h"

#include "dungeons/TileKinds.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quarn {

namespace {

constexpr int SUB_TYPE_SHIFT = 2;
constexpr int SUB_DATA_SHIFT = 6;
constexpr int FIELD_MOST = 15;
constexpr int RADIUS_MOST = 3;

// Only ASCII letters change: the names are plain words, and bytes of other characters stay
// as they are so that UTF-8 text survives.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool startsWithVowel(const std::string& text) {
    return !text.empty() && std::string_view("AEIOUaeiou").find(text.front()) != std::string::npos;
}

// An empty text is kept as a present value; it is not the same as none.
std::optional<std::string> storedText(const std::optional<std::string>& text) {
    if (!text || *text == "null") {
        return std::nullopt;
    }
    return text;
}

} // namespace

Tile::Tile(std::string kind) : type(std::move(kind)) {}

// Copying the enable_shared_from_this base does not carry over the owner: the copy gets its own
// once a shared_ptr holds it. A negative cell in the source leaves the copy at 0, 0.
Tile::Tile(const Tile& other)
    : Extensible(other), std::enable_shared_from_this<Tile>(other), name(other.name),
      desc(other.desc), type(other.type), status(other.status) {
    // Through the rule of the setter, not the virtual one: a kind's copy places its own parts.
    Tile::setLocation(other.x, other.y);
}

// The search value is a string_view so that the table's C strings are compared by content, not by
// address.
bool Tile::isSubClass(const std::optional<std::string>& kindWord) {
    return kindWord && std::find(SUB_CLASSES.begin(), SUB_CLASSES.end(),
                                 std::string_view(*kindWord)) != SUB_CLASSES.end();
}

std::shared_ptr<Tile> Tile::createSubClass(const std::shared_ptr<XMLNode>& node) {
    if (!node || node->getName().empty() || !isSubClass(node->getName())) {
        return nullptr;
    }
    // A listed name is not yet a result: the table may have no maker for it, and then this is null
    // as well.
    return TileKinds::create(node);
}

std::optional<std::string> Tile::getTheName(bool capital) const {
    if (!name) {
        return std::nullopt;
    }
    return (capital ? "The " : "the ") + lowerCase(*name);
}

std::optional<std::string> Tile::getPrefixedName(bool capital) const {
    if (!name) {
        return std::nullopt;
    }
    // The spelling decides, not the sound: "archery target" takes "an", while "hourglass" would
    // take "a".
    const bool vowel = startsWithVowel(*name);
    std::string article = vowel ? (capital ? "An" : "an") : (capital ? "A" : "a");
    return article + " " + lowerCase(*name);
}

void Tile::setName(const std::optional<std::string>& text) {
    name = storedText(text);
}

void Tile::setDesc(const std::optional<std::string>& text) {
    desc = storedText(text);
}

void Tile::setLocation(int column, int row) {
    if (column < 0 || row < 0) {
        return;
    }
    x = column;
    y = row;
}

int Tile::getLightRadius() const {
    return status & L_RADIUS_MASK;
}

void Tile::setLightRadius(int radius) {
    setField(L_RADIUS_MASK, 0, RADIUS_MOST, radius);
}

int Tile::getSubType() const {
    return (status & SUB_TYPE_MASK) >> SUB_TYPE_SHIFT;
}

void Tile::setSubType(int subType) {
    setField(SUB_TYPE_MASK, SUB_TYPE_SHIFT, FIELD_MOST, subType);
}

int Tile::getSubData() const {
    return (status & SUB_DATA_MASK) >> SUB_DATA_SHIFT;
}

void Tile::setSubData(int data) {
    setField(SUB_DATA_MASK, SUB_DATA_SHIFT, FIELD_MOST, data);
}

// Clears the field before writing, so old bits cannot mix with new ones. With status 14 (radius 2,
// subtype 3), setSubType(5) keeps 14 & ~60 = 2, adds 5 << 2 = 20 and stores 22. The clamp protects
// the neighbours: an unclamped subtype of 16 would become 64, the lowest bit of the kind data.
void Tile::setField(int mask, int shift, int most, int value) {
    const int clamped = std::clamp(value, 0, most);
    status = (status & ~mask) | (clamped << shift);
}

std::shared_ptr<XMLTree> Tile::toXMLTree() const {
    return toTileXMLTree();
}

std::shared_ptr<XMLTree> Tile::toTileXMLTree() const {
    // Built node by node, so that a name or description is entity-coded on its way out and can
    // never add attributes or elements of its own.
    auto node = XMLNode::create(type);
    if (name) {
        node->addAttribute("name", name);
    }
    if (desc) {
        node->addAttribute("desc", desc);
    }
    node->addAttribute("x", std::to_string(x));
    node->addAttribute("y", std::to_string(y));
    node->addAttribute("status", std::to_string(status));
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(node);
    return tree;
}

// Writes the cell and the status word straight into the fields, so overrides of setLocation,
// setSubType or setTriggered do not run. A kind that derives something from these values must
// bring it up to date after this call, as Torch does for a new light.
void Tile::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    setName(node->getAttribute("name"));
    setDesc(node->getAttribute("desc"));
    if (node->getAttribute("x")) {
        x = node->getIntAttribute("x");
    }
    if (node->getAttribute("y")) {
        y = node->getIntAttribute("y");
    }
    if (node->getAttribute("status")) {
        status = node->getIntAttribute("status");
    }
}

} // namespace quarn
