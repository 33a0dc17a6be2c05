// The level element of the hero's save: Area members that write and read it.

#include "dungeons/Area.h"

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "dungeons/Light.h"
#include "dungeons/Room.h"
#include "dungeons/Tile.h"
#include "dungeons/Torch.h"
#include "equipment/Item.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

namespace {

// Writes a level as an area element and builds one back from it. The order of the children is the
// format: the first width times height are the rooms, told by position, and the tiles, items and
// creatures after them are told by element name. Reading therefore settles the sizes first, then
// takes the rooms, then the rest. The constructor reads the element before it allocates the
// per-cell layers, because their length comes from those sizes.
constexpr int kRoomCells = 31;

void appendRootOf(XMLNode& parent, const std::shared_ptr<XMLTree>& tree) {
    if (tree && tree->getRoot()) {
        parent.addChild(tree->getRoot());
    }
}

} // namespace

Area::Area(const std::shared_ptr<XMLNode>& element) : width(0), height(0) {
    fromXMLNode(element);
    makeLayers();
    createWalls();
    createOverlay();
    createShadows();
    createFogOfWar();
}

void Area::makeLayers() {
    // One entry for each cell: 2 x 2 rooms make 62 x 62, or 3844.
    auto cells = std::size_t(totalWidth) * std::size_t(totalHeight);
    walls.assign(cells, 0);
    overlay.assign(cells, 0);
    shadows.assign(cells, 0);
    fogOfWar.assign(cells, 0);
}

std::shared_ptr<XMLTree> Area::toXMLTree() const {
    auto root = XMLNode::create("area");
    if (name) {
        root->addAttribute("name", name);
    }
    if (desc) {
        root->addAttribute("desc", desc);
    }
    root->addAttribute("width", std::to_string(width));
    root->addAttribute("height", std::to_string(height));
    const std::pair<const char*, const std::optional<std::string>*> sheets[] = {
        {"tileset", &tileset}, {"overset", &overset}, {"floorset", &floorset}};
    for (const auto& [attribute, value] : sheets) {
        if (*value) {
            root->addAttribute(attribute, *value);
        }
    }
    for (const auto& room : rooms) {
        // An empty slot is written as a default room, because leaving it out would shift the later
        // children by one place and a tile would be read as a room.
        appendRootOf(*root, room ? room->toXMLTree() : Room().toXMLTree());
    }
    for (const auto& tile : tiles) {
        // Entries are used unchecked from here on, so the three lists must hold no null;
        // readContents adds none.
        appendRootOf(*root, tile->toXMLTree());
    }
    for (const auto& item : items) {
        appendRootOf(*root, item->toXMLTree());
    }
    for (const auto& creature : creatures) {
        if (!std::dynamic_pointer_cast<Player>(creature)) {
            appendRootOf(*root, creature->toXMLTree());
        }
    }
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(root);
    return tree;
}

void Area::fromXMLNode(const std::shared_ptr<XMLNode>& element) {
    tiles.clear();
    items.clear();
    creatures.clear();
    // Without an element the level is left with empty lists, while its name, sizes and rooms stay
    // as they were.
    if (!element) {
        return;
    }
    setName(element->getAttribute("name"));
    setDesc(element->getAttribute("desc"));
    readSheets(*element);
    // A refused size has already become 1 x 1, so one room matches it. The children are not read,
    // since without a usable room count nothing tells where the rooms end.
    if (!readSizes(*element)) {
        rooms.assign(1, std::make_shared<Room>());
        checkAndSetBoss();
        return;
    }
    makeRooms(*element);
    readContents(*element);
    checkAndSetBoss();
}

// A missing size keeps the current one, which is 0 in a new Area and so counts as damage. Both
// sides are tested on their own because -2 x -2 would give 4, and the product is taken in 64 bits
// because 65536 x 65536 would not fit in 32.
bool Area::readSizes(const XMLNode& element) {
    int w = element.getAttribute("width") ? element.getIntAttribute("width") : width;
    int h = element.getAttribute("height") ? element.getIntAttribute("height") : height;
    // The writer never exceeds four rooms; more than MAX_SAVED_ROOMS is damage, and nothing is
    // allocated for it.
    bool taken = w >= 1 && h >= 1 && std::int64_t(w) * h <= MAX_SAVED_ROOMS;
    if (!taken) {
        Debugger::println("Area.fromXMLNode: a level of " + std::to_string(w) + " x " +
                              std::to_string(h) + " rooms is damaged; read as one room of rock",
                          Debugger::ERROR);
        w = 1;
        h = 1;
    }
    width = w;
    height = h;
    // Set for a damaged level too, to 31 x 31, so the layers fit the single room.
    totalWidth = width * kRoomCells;
    totalHeight = height * kRoomCells;
    return taken;
}

// A missing attribute or a refused path gives back the value in kept; only the refusal is logged.
std::optional<std::string> Area::sheetAttribute(const XMLNode& element,
                                                const std::string& attribute,
                                                const std::optional<std::string>& kept) {
    auto value = element.getAttribute(attribute);
    if (!value) {
        return kept;
    }
    if (!Item::isSafeImagePath(*value)) {
        Debugger::println("Area: refused the " + attribute + " \"" + *value +
                              "\" outside the image folder",
                          Debugger::ERROR);
        return kept;
    }
    return value;
}

void Area::readSheets(const XMLNode& element) {
    tileset = sheetAttribute(element, "tileset", tileset);
    overset = sheetAttribute(element, "overset", overset);
    floorset = sheetAttribute(element, "floorset", floorset);
}

void Area::makeRooms(const XMLNode& element) {
    // Children past the end of a short element leave their rooms all rock.
    rooms.clear();
    auto children = element.children();
    int count = width * height;
    for (int i = 0; i < count; ++i) {
        rooms.push_back(std::size_t(i) < children.size()
                            ? std::make_shared<Room>(children[std::size_t(i)])
                            : std::make_shared<Room>());
    }
}

void Area::readContents(const XMLNode& element) {
    auto children = element.children();
    // Starts at the first child makeRooms did not take: index 4 for a level of 2 x 2 rooms. With
    // too few children the loop does not run.
    for (std::size_t i = std::size_t(width) * std::size_t(height); i < children.size(); ++i) {
        const auto& child = children[i];
        // The first family that knows the name takes the child; a name none of them knows is
        // skipped without a message.
        const std::string& kind = child->getName();
        if (kind == "null") {
            Debugger::println("Area.fromXMLNode: skipped a child named null", Debugger::ERROR);
        } else if (Tile::isSubClass(kind)) {
            auto tile = Tile::createSubClass(child);
            if (!tile) {
                continue;
            }
            tiles.push_back(tile);
            // A torch brings its own light, which goes into tiles as a separate entry right behind
            // it.
            auto torch = std::dynamic_pointer_cast<Torch>(tile);
            if (torch && torch->getLight()) {
                tiles.push_back(std::shared_ptr<Tile>(torch->getLight()));
            }
        } else if (Item::isSubClass(kind)) {
            if (auto item = Item::createSubClass(child)) {
                items.push_back(item);
            }
        } else if (Creature::isSubClass(kind)) {
            if (auto creature = Creature::createSubClass(child)) {
                creatures.push_back(creature);
            }
        }
    }
}

} // namespace quarn
