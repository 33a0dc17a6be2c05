// Map files: the Area members that write a level as a map.

#include "dungeons/Area.h"

#include "creatures/Creature.h"
#include "defines/Singletons.h"
#include "dungeons/Breakable.h"
#include "dungeons/Extra.h"
#include "dungeons/Room.h"
#include "dungeons/Sign.h"
#include "dungeons/Tile.h"
#include "dungeons/Trigger.h"
#include "dungeons/Triggerable.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <map>
#include <set>

namespace quarn {

namespace {

// Turns a one-room level into an area element and hands it to Singletons::writeData.
// saveCustomArea walks the cells row by row; getMapCharacter picks one character for each from its
// tile or light, or from the ground where there is neither, and each row becomes a floor element.
// A random map ends there. A fixed map walks the cells again and adds props elements for what a
// character can't hold, such as names, subtypes, flags and trigger targets.
constexpr int kRoomCells = 31;

// Several markers share a character with a real tile, such as RANDOM_DOOR and a door, both '+'.
// The two spawn markers both give '@', so only the Player props of a fixed map tell where the hero
// arrives.
char markerCharacter(int marker) {
    switch (marker) {
    case Extra::PLAYER_SPAWN:
    case Extra::RANDOM_SPAWN:
        return '@';
    case Extra::RANDOM_DOOR:
        return '+';
    case Extra::RANDOM_STORAGE:
        return '?';
    case Extra::RANDOM_TRAINER:
        return '!';
    case Extra::RANDOM_TRAP:
        return '^';
    case Extra::RANDOM_EXIT_UP:
        return 'U';
    case Extra::RANDOM_EXIT_DN:
        return 'D';
    default:
        return '.';
    }
}

char tileCharacter(const Tile& tile) {
    static const std::map<std::string, char> kinds = {
        {"door", '+'},    {"trap", '^'},    {"sign", 'S'},    {"gate", ':'},   {"lever", '%'},
        {"torch", '*'},   {"grave", '-'},   {"decal", 'X'},   {"pillar", '|'}, {"shroom", ','},
        {"boulder", 'O'}, {"trainer", '!'}, {"storage", '?'}, {"spawner", 'Z'}};
    const std::string& kind = tile.getType();
    if (kind == "entrance") {
        int exit = tile.getSubType();
        // Subtypes 0 and 2 share 'U' and the others share 'D'. The exact number survives in the
        // subtype attribute of a fixed map, since entrance is not among the kinds keepsProperties
        // leaves out.
        return exit == 0 || exit == 2 ? 'U' : 'D';
    }
    if (kind == "trigger") {
        int trigger = tile.getSubType();
        return trigger == Trigger::CLOSE_TRIGGER   ? 'C'
               : trigger == Trigger::CRUSH_TRIGGER ? 'Q'
                                                   : '_';
    }
    if (kind == "extra") {
        return markerCharacter(tile.getSubType());
    }
    auto found = kinds.find(kind);
    // A kind with no character of its own, such as light or blood, is written as plain floor.
    return found == kinds.end() ? '.' : found->second;
}

// The kinds whose state a fixed map keeps in a property element.
bool keepsProperties(const Tile& tile) {
    // Lists the exceptions, so a kind that is not named here, a new one included, gets a props
    // element.
    static const std::set<std::string> without = {"extra",  "blood",  "boulder", "gate",
                                                  "lever",  "grave",  "light",   "torch",
                                                  "pillar", "shroom", "spawner"};
    return without.count(tile.getType()) == 0;
}

std::shared_ptr<XMLNode> cellProperties(int x, int y) {
    auto props = XMLNode::create("props");
    props->addAttribute("x", std::to_string(x));
    props->addAttribute("y", std::to_string(y));
    return props;
}

std::shared_ptr<XMLNode> tileProperties(const std::shared_ptr<Tile>& tile) {
    auto props = cellProperties(tile->getX(), tile->getY());
    if (tile->getLightRadius() > 0) {
        props->addAttribute("lradius", std::to_string(tile->getLightRadius()));
    }
    props->addAttribute("subtype", std::to_string(tile->getSubType()));
    bool breakable = dynamic_cast<Breakable*>(tile.get()) != nullptr;
    // Each state is asked for only where the tile can have it, and a flag that is false is left
    // out: a missing attribute stands for false.
    const std::tuple<const char*, bool> flags[] = {
        {"broken", breakable && tile->isBroken()},
        {"closed", tile->isClosable() && tile->isClosed()},
        {"locked", tile->isLockable() && tile->isLocked()},
        {"trapped", tile->isTrapable() && tile->isTrapped()},
        {"hidden", tile->isHidable() && tile->isHidden()},
        {"triggered", tile->isTriggerable() && tile->isTriggered()}};
    for (const auto& [attribute, set] : flags) {
        if (set) {
            props->addAttribute(attribute, std::string("true"));
        }
    }
    auto* triggerable = dynamic_cast<Triggerable*>(tile.get());
    // The target cell is written only while the tile is triggered and has one, so tx and ty appear
    // together or not at all.
    if (tile->isTriggerable() && tile->isTriggered() && triggerable) {
        if (auto target = triggerable->getTriggerTarget()) {
            props->addAttribute("tx", std::to_string(target->x));
            props->addAttribute("ty", std::to_string(target->y));
        }
    }
    if (std::dynamic_pointer_cast<Sign>(tile) && tile->getDesc()) {
        props->addAttribute("desc", tile->getDesc());
    }
    return props;
}

} // namespace

// A tile hides the ground below it: isFloor is asked only for a cell with no tile or light, so '#'
// means rock with nothing on it.
char Area::getMapCharacter(int x, int y) const {
    if (auto top = getTileOrLight(x, y)) {
        return tileCharacter(*top);
    }
    return isFloor(x, y) ? '.' : '#';
}

bool Area::saveCustomArea(const std::string& path) const {
    return saveCustomArea(path, true);
}

bool Area::saveCustomArea(const std::string& path, bool random) const {
    // Rows and positions cover one room only; a larger level is refused before anything is built
    // or written.
    if (width != 1 || height != 1) {
        return false;
    }
    auto root = XMLNode::create("area");
    root->addAttribute("random", std::string(random ? "true" : "false"));
    // Counted in cells here, while toXMLTree counts rooms: the same one-room level has width 31 in
    // a map and 1 in a save.
    root->addAttribute("width", std::to_string(kRoomCells));
    root->addAttribute("height", std::to_string(kRoomCells));
    const std::pair<const char*, const std::optional<std::string>*> sheets[] = {
        {"tileset", &tileset}, {"overset", &overset}, {"floorset", &floorset}};
    for (const auto& [attribute, value] : sheets) {
        if (*value) {
            root->addAttribute(attribute, *value);
        }
    }
    std::optional<Location> arrival;
    auto room = getRoom(0, 0);
    for (int y = 0; y < kRoomCells; ++y) {
        std::string data;
        for (int x = 0; x < kRoomCells; ++x) {
            data += getMapCharacter(x, y);
            auto marker = std::dynamic_pointer_cast<Extra>(getTileOrLight(x, y));
            if (marker && marker->getSubType() == Extra::PLAYER_SPAWN) {
                // With more than one such marker the last in row order wins.
                arrival = Location(x, y);
            }
        }
        auto row = XMLNode::create("floor");
        row->addAttribute("data", data);
        row->addAttribute("overlay", std::to_string(room ? room->getOverlay(y) : 0));
        root->addChild(row);
    }
    if (!random) {
        // The arrival has to be written from the marker, since keepsProperties leaves extras out
        // and the walk below would drop it.
        if (arrival) {
            auto props = cellProperties(arrival->x, arrival->y);
            props->addAttribute("name", std::string("Player"));
            root->addChild(props);
        }
        for (int y = 0; y < kRoomCells; ++y) {
            for (int x = 0; x < kRoomCells; ++x) {
                // Only the creature standing on the cell: a boss covers many cells but is
                // written once, at its own.
                auto creature = getCreature(x, y);
                if (creature && creature->isAt(x, y)) {
                    if (creature->getUnmodifiedName()) {
                        auto props = cellProperties(creature->getX(), creature->getY());
                        props->addAttribute("name", creature->getUnmodifiedName());
                        root->addChild(props);
                    }
                    // A cell with a creature ends here, named or not, so the tile under it is
                    // recorded by its row character alone.
                    continue;
                }
                auto top = getTileOrLight(x, y);
                if (top && keepsProperties(*top)) {
                    root->addChild(tileProperties(top));
                }
            }
        }
    }
    XMLTree tree;
    tree.setRoot(root);
    return Singletons::writeData(path, tree);
}

} // namespace quarn
