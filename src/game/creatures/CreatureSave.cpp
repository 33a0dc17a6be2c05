// The creature's saved element: written inside every saved level and, for the hero, as the root
// of the hero's save.
#include "creatures/Creature.h"

#include "creatures/CreatureLock.h"
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "util/Debugger.h"
#include "util/Identifier.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <climits>
#include <string>
#include <vector>

namespace quarn {

namespace {

// The index is also the one handed to Ability(i, v) on loading, so the order must follow the
// Ability indices. The words are the attribute names of the save: after a rename, readInt finds
// nothing in an older save and that ability keeps the value it had.
constexpr const char* ABILITY_NAMES[Ability::ABILITIES] = {"strength", "agility", "stamina",
                                                           "charisma"};
// Ordered by Resistance index, under the same rule as the ability names, since writing and reading
// both go through this table.
constexpr const char* RESISTANCE_NAMES[Resistance::RESISTANCES] = {"physical", "disease", "poison",
                                                                   "fire",     "frost",   "shock"};

void writeInt(XMLNode& node, const char* name, int value) {
    node.addAttribute(name, std::to_string(value));
}

// An absent value writes no attribute at all, so that loading gets an absent value back rather
// than an empty text.
void writeText(XMLNode& node, const char* name, const std::optional<std::string>& value) {
    if (value) {
        node.addAttribute(name, value);
    }
}

// The comma is the separator and is not escaped, so an id must not contain one: "a,b" as a single
// id would come back from splitIDs as two.
std::string joinIDs(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) {
        if (!text.empty()) {
            text += ',';
        }
        text += id;
    }
    return text;
}

// Every piece between commas, the empty ones too; the empty text is the empty list.
std::vector<std::string> splitIDs(const std::optional<std::string>& text) {
    std::vector<std::string> ids;
    if (!text || text->empty()) {
        return ids;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text->find(',', start);
        // For the last piece comma is npos, and npos - start is still at least the length that
        // remains, so substr stops at the end of the text. "a,,b" gives "a", "" and "b"; "a,"
        // gives "a" and "", because start may equal the length.
        ids.push_back(text->substr(start, comma - start));
        if (comma == std::string::npos) {
            return ids;
        }
        start = comma + 1;
    }
}

// Calls store with the attribute's integer when the element has the attribute. A value that is
// no decimal integer is stored as the smallest integer, as the element's readers agree, and
// named in the log so that a damaged save can be traced.
template <typename Store>
void readInt(const XMLNode& node, const char* name, Store store) {
    const auto text = node.getAttribute(name);
    if (!text) {
        return;
    }
    const int value = node.getIntAttribute(name);
    // The smallest integer doubles as the mark of an unreadable value, so the text itself decides:
    // a written "-2147483648" is a real number and is not logged.
    if (value == INT_MIN && *text != "-2147483648") {
        Debugger::println(std::string("Creature.fromXMLNode: the ") + name + " of a " +
                              node.getName() + " is no number: " + *text,
                          3);
    }
    store(value);
}

// The parts of a creature each write a tree of their own. Copying the root gives a node that can
// hang under the creature's element without being shared with that tree.
std::shared_ptr<XMLNode> rootCopy(const std::shared_ptr<XMLTree>& tree) {
    return tree ? XMLNode::copy(tree->getRoot()) : nullptr;
}

} // namespace

std::shared_ptr<XMLTree> Creature::toXMLTree() const {
    // Held until the tree is complete, so that a setter taking the same mutex cannot change a
    // value halfway through the writing.
    CreatureLock guard(mutex);
    auto root = XMLNode::create(type);
    // Without the attribute, loading gives the creature a new unique id.
    if (!identifier.empty()) {
        root->addAttribute("id", identifier);
    }
    writeInt(*root, "x", x);
    writeInt(*root, "y", y);
    writeText(*root, "name", name);
    for (int i = 0; i < Ability::ABILITIES; ++i) {
        writeInt(*root, ABILITY_NAMES[i], abilities[std::size_t(i)].getValue());
    }
    for (int i = 0; i < Resistance::RESISTANCES; ++i) {
        writeInt(*root, RESISTANCE_NAMES[i], resistances[std::size_t(i)].getValue());
    }
    writeInt(*root, "health", health);
    writeInt(*root, "energy", energy);
    writeInt(*root, "hunger", hunger);
    writeInt(*root, "thirst", thirst);
    writeInt(*root, "properties", properties);
    writeInt(*root, "attributes", attributes);
    writeInt(*root, "experience", experience.getValue());
    writeInt(*root, "knownspells", knownSpells.getKnown());
    writeInt(*root, "knowntalents", knownTalents.getKnown());
    writeInt(*root, "lightradius", lightRadius);
    writeInt(*root, "basecolor", baseColor);
    writeInt(*root, "hairstyle", hairStyle);
    writeInt(*root, "haircolor", hairColor);
    writeInt(*root, "cloakcolor", cloakColor);
    root->addAttribute("friends", joinIDs(friends));
    root->addAttribute("enemies", joinIDs(enemies));

    // Equipment, item array and effects are used without a test and must exist by now; fromXMLNode
    // ends by creating whichever is still unset. Merchandise and dialogue are optional and are
    // tested first.
    root->addChild(rootCopy(equipment->toXMLTree()));
    root->addChild(rootCopy(itemArray->toXMLTree()));
    if (merchandise) {
        auto stock = rootCopy(merchandise->toXMLTree());
        // The stock is an ItemArray like the creature's own items, and readChild tells the two
        // apart by element name alone.
        stock->setName("merchandise");
        root->addChild(stock);
    }
    if (dialogue) {
        root->addChild(rootCopy(dialogue->toXMLTree()));
    }
    root->addChild(rootCopy(effects->toXMLTree()));
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(root);
    return tree;
}

// Loads over the present state. An integer attribute that the element lacks leaves its field as it
// was, except experience, known spells and known talents, which are reset first. A null node
// changes nothing.
void Creature::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    const XMLNode& element = *node;
    const auto id = element.getAttribute("id");
    // An empty id names nothing either: friend lists and targets could never find it.
    identifier = !id || id->empty() || *id == "null" ? Identifier::createUniqueID() : *id;
    readInt(element, "x", [this](int v) { x = v; });
    readInt(element, "y", [this](int v) { y = v; });
    setName(element.getAttribute("name"));
    readInt(element, "health", [this](int v) { health = v; });
    readInt(element, "energy", [this](int v) { energy = v; });
    readInt(element, "hunger", [this](int v) { hunger = v; });
    readInt(element, "thirst", [this](int v) { thirst = v; });
    for (int i = 0; i < Ability::ABILITIES; ++i) {
        readInt(element, ABILITY_NAMES[i],
                [this, i](int v) { abilities[std::size_t(i)] = Ability(i, v); });
    }
    for (int i = 0; i < Resistance::RESISTANCES; ++i) {
        readInt(element, RESISTANCE_NAMES[i],
                [this, i](int v) { resistances[std::size_t(i)] = Resistance(i, v); });
    }
    readInt(element, "properties", [this](int v) { properties = v; });
    readInt(element, "attributes", [this](int v) { attributes = v; });
    // Reset before reading, so that an element without the attribute does not leave the experience
    // of the earlier state in place. The known spells and talents below are handled the same way.
    experience = Experience();
    readInt(element, "experience", [this](int v) { experience = Experience(v); });
    knownSpells.setKnown(0);
    readInt(element, "knownspells", [this](int v) { knownSpells.setKnown(v); });
    knownTalents.setKnown(0);
    readInt(element, "knowntalents", [this](int v) { knownTalents.setKnown(v); });
    readInt(element, "lightradius", [this](int v) { lightRadius = v; });
    readInt(element, "basecolor", [this](int v) { baseColor = v; });
    readInt(element, "hairstyle", [this](int v) { hairStyle = v; });
    readInt(element, "haircolor", [this](int v) { hairColor = v; });
    readInt(element, "cloakcolor", [this](int v) { cloakColor = v; });
    // Both lists are replaced in any case: a missing attribute gives an empty list.
    friends = splitIDs(element.getAttribute("friends"));
    enemies = splitIDs(element.getAttribute("enemies"));

    // The children come after the attributes because Equipment and Effects are built with a
    // reference to this creature, which by then has its saved values.
    for (const auto& child : element.children()) {
        readChild(child);
    }
    // Reached when the element had no equipment child and the creature had none before. The
    // listener is registered here just as readChild does for loaded equipment.
    if (!equipment) {
        equipment = std::make_shared<Equipment>(*this);
        equipment->addEquipmentListener(this);
    }
    if (!itemArray) {
        itemArray = std::make_shared<ItemArray>(7, 7);
    }
    if (!effects) {
        effects = std::make_shared<Effects>(*this);
    }
    redraw = true;
}

// Dispatches on the element name and ignores names it does not know. If a kind occurs twice, the
// later child replaces the earlier one.
void Creature::readChild(const std::shared_ptr<XMLNode>& child) {
    const std::string& kind = child->getName();
    if (kind == "equipment") {
        // The old equipment may be held elsewhere and outlive this replacement, so it is unhooked
        // first and no longer reports to this creature.
        if (equipment) {
            equipment->removeEquipmentListener(this);
        }
        equipment = std::make_shared<Equipment>(child, *this);
        equipment->addEquipmentListener(this);
    } else if (kind == "itemarray") {
        itemArray = std::make_shared<ItemArray>(child);
    } else if (kind == "merchandise") {
        merchandise = std::make_shared<ItemArray>(child);
    } else if (kind == "dialogue") {
        dialogue = std::make_shared<Dialogue>(child);
    } else if (kind == "effects") {
        effects = std::make_shared<Effects>(child, *this);
    }
}

} // namespace quarn
