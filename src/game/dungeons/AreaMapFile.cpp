// Map files: Area members that read a map into a level and load code grids.

#include "dungeons/Area.h"

#include "creatures/Creature.h"
#include "defines/Singletons.h"
#include "dungeons/Boulder.h"
#include "dungeons/Breakable.h"
#include "dungeons/Decal.h"
#include "dungeons/Door.h"
#include "dungeons/Entrance.h"
#include "dungeons/Extra.h"
#include "dungeons/Gate.h"
#include "dungeons/Grave.h"
#include "dungeons/Lever.h"
#include "dungeons/Light.h"
#include "dungeons/Pillar.h"
#include "dungeons/Room.h"
#include "dungeons/Shroom.h"
#include "dungeons/Sign.h"
#include "dungeons/Spawner.h"
#include "dungeons/Storage.h"
#include "dungeons/Torch.h"
#include "dungeons/Trainer.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"
#include "dungeons/Triggerable.h"
#include "equipment/Item.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>

namespace quarn {

namespace {

// Turns a map tree, or a ready grid of cell codes, into a level. The row texts are translated into
// a grid stored column first, which GridLoader lays out as floor, features and, on request, random
// items and creatures. For a map tree, PropertyReader then adjusts single cells from the rows
// after the map, working on the tiles the loader placed, so it has to run second. Cultists and the
// boss check come last. In the editor, markers take the place of features that would otherwise be
// random or live.
constexpr int kRoomCells = 31;
using Grid = MapUtils::Grid;

// A character without a code, including the replacement character made by charactersOf, becomes
// rock.
std::int32_t codeOfCharacter(char32_t c) {
    switch (c) {
    case U'.':
        return MapUtils::FLOOR;
    case U'+':
        return MapUtils::DOOR;
    case U'U':
        return MapUtils::EXIT_UP;
    case U'D':
        return MapUtils::EXIT_DN;
    case U'^':
        return MapUtils::TRAP;
    case U'S':
        return MapUtils::SIGN;
    case U':':
        return MapUtils::GATE;
    case U'%':
        return MapUtils::LEVER;
    case U'*':
        return MapUtils::TORCH;
    case U'-':
        return MapUtils::GRAVE;
    case U'X':
        return MapUtils::DECAL;
    case U'|':
        return MapUtils::PILLAR;
    case U',':
        return MapUtils::SHROOM;
    case U'O':
        return MapUtils::BOULDER;
    case U'!':
        return MapUtils::TRAINER;
    case U'?':
        return MapUtils::STORAGE;
    case U'Z':
        return MapUtils::SPAWNER;
    case U'Q':
        return MapUtils::CRUSHER;
    case U'C':
        return MapUtils::CLOSER;
    case U'_':
        return MapUtils::ALARMER;
    case U'@':
        return MapUtils::CREATURE;
    default:
        return MapUtils::WALL;
    }
}

// The characters of a row text; a byte that starts no UTF-8 sequence counts as one character.
std::vector<char32_t> charactersOf(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        // Taken as unsigned, since a negative char would spoil the comparisons and shifts below.
        auto lead = static_cast<unsigned char>(text[i]);
        // The leading bits give the length: 0xC3 shifted by 5 is 6, so two bytes; 0xE2 shifted by
        // 4 is 14, so three.
        std::size_t length = lead < 0x80         ? 1
                             : (lead >> 5) == 6  ? 2
                             : (lead >> 4) == 14 ? 3
                             : (lead >> 3) == 30 ? 4
                                                 : 1;
        // A longer sequence is not decoded, as no map code needs it; one replacement character
        // keeps the following cells in their columns.
        out.push_back(length == 1 ? char32_t(lead) : char32_t(0xFFFD));
        // A sequence cut off by the end of the text advances just to that end.
        i += std::min(length, text.size() - i);
    }
    return out;
}

// The outer vector holds columns, so its size is the width.
int widthOf(const Grid* grid) {
    return grid ? int(grid->size()) : 0;
}

// Read from the first column, which stands for all of them.
int heightOf(const Grid* grid) {
    return grid && !grid->empty() ? int(grid->front().size()) : 0;
}

// Anything outside the grid, a missing grid and the missing end of a short column read as rock, so
// neighbours can be looked up without a range check.
std::int32_t codeAt(const Grid* grid, int x, int y) {
    if (!grid || x < 0 || y < 0 || x >= int(grid->size())) {
        return MapUtils::WALL;
    }
    const auto& column = (*grid)[std::size_t(x)];
    return y < int(column.size()) ? column[std::size_t(y)] : MapUtils::WALL;
}

// The direction and cell of the first FLOOR neighbour, tried west, east, north, south.
std::optional<std::pair<int, Location>> facingFloor(const Grid* grid, int x, int y) {
    const std::pair<int, Location> tries[] = {{MapUtils::WEST, Location(x - 1, y)},
                                              {MapUtils::EAST, Location(x + 1, y)},
                                              {MapUtils::NORTH, Location(x, y - 1)},
                                              {MapUtils::SOUTH, Location(x, y + 1)}};
    for (const auto& entry : tries) {
        // The code must be FLOOR itself. A door or trap cell does not count, although the loader
        // gives it floor too.
        if (codeAt(grid, entry.second.x, entry.second.y) == MapUtils::FLOOR) {
            return entry;
        }
    }
    return std::nullopt;
}

// A new grave: in the editor without an inscription, so that nothing is drawn and no count
// of the hero's changes.
std::shared_ptr<Tile> makeGrave(bool editor) {
    if (editor) {
        auto node = XMLNode::create("grave");
        node->addAttribute("name", std::string("grave"));
        // The difficulty is shifted left by 6 and combined with the impassable flag in a single
        // status number, which the node carries as text.
        int status = Tile::IMPASSABLE | (Grave::BREAK_DIFFICULTY << 6);
        node->addAttribute("status", std::to_string(status));
        return std::make_shared<Grave>(node);
    }
    return std::make_shared<Grave>();
}

// The real feature that stands for a marker of kind 2 to 7; none for the others.
std::shared_ptr<Tile> featureForMarker(int marker, bool stairs) {
    switch (marker) {
    case Extra::RANDOM_DOOR:
        return std::make_shared<Door>();
    case Extra::RANDOM_TRAP:
        return std::make_shared<Trap>();
    case Extra::RANDOM_TRAINER:
        return std::make_shared<Trainer>();
    case Extra::RANDOM_STORAGE:
        return std::make_shared<Storage>();
    case Extra::RANDOM_EXIT_UP:
        return std::make_shared<Entrance>(stairs ? Entrance::STAIRS_UP : Entrance::LADDER_UP);
    case Extra::RANDOM_EXIT_DN:
        return std::make_shared<Entrance>(stairs ? Entrance::STAIRS_DOWN : Entrance::LADDER_DOWN);
    // A null result tells replaceMarker to leave the marker where it is.
    default:
        return nullptr;
    }
}

// Lays one grid into one level through a single call of load. The grid is borrowed by pointer and
// must outlive the loader; the level is shared.
class GridLoader {
public:
    GridLoader(const std::shared_ptr<Area>& target, const Grid* codes, bool stairsFlag,
               bool populateFlag, bool editorFlag)
        : level(target), grid(codes), stairs(stairsFlag), populate(populateFlag),
          editor(editorFlag) {}

    // Cells are loaded row by row, which fixes the order of tiles and of random draws. Walls and
    // overlay follow when the whole grid is laid, and items and creatures come after them because
    // they need to know the free cells.
    void load() {
        int w = widthOf(grid);
        int h = heightOf(grid);
        std::vector<Location> boulders;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The grid may be larger than the level; the surplus is ignored.
                if (!level->contains(x, y)) {
                    continue;
                }
                std::int32_t code = codeAt(grid, x, y);
                // loadCell gives a boulder cell its floor alone. The boulders themselves are added
                // after all other tiles of the grid.
                if (code == MapUtils::BOULDER) {
                    boulders.emplace_back(x, y);
                }
                loadCell(code, x, y);
            }
        }
        for (const auto& cell : boulders) {
            level->addTile(std::make_shared<Boulder>(), cell.x, cell.y);
        }
        level->createWalls();
        level->createOverlay();
        // The editor flag wins over populate: an edited level gets no random contents and keeps
        // its crush tripwires.
        if (populate && !editor) {
            spreadItemsAndCreatures();
            removeBlockedCrushers();
        }
    }

private:
    // A null tile leaves bare floor, which is what becomes of a lever or close tripwire on a map
    // without a gate.
    void floorWith(const std::shared_ptr<Tile>& tile, int x, int y) {
        level->setFloor(x, y, true);
        if (tile) {
            level->addTile(tile, x, y);
        }
    }

    // The markers used in the editor for doors, traps, exits and other things that are settled
    // when the map is played.
    std::shared_ptr<Tile> marker(int kind) const { return std::make_shared<Extra>(kind); }

    // A lever or close tripwire aimed at the nearest gate; none without a gate.
    template <typename Feature>
    std::shared_ptr<Tile> aimedAtGate(std::shared_ptr<Feature> feature, int x, int y) const {
        // The search runs on the grid and not on the level, so a gate further down the map is
        // found before its tile exists.
        auto gate = MapUtils::getNearestTile(grid, x, y, MapUtils::GATE);
        if (!gate) {
            return nullptr;
        }
        feature->setTriggerTarget(*gate);
        return feature;
    }

    // The cell gets no floor, as torch and pillar belong to the rock. The feature faces the first
    // floor neighbour and is dropped when there is none.
    void wallFeature(bool torch, int x, int y) {
        auto facing = facingFloor(grid, x, y);
        if (!facing) {
            return;
        }
        if (!torch) {
            level->addTile(std::make_shared<Pillar>(facing->first), x, y);
            return;
        }
        auto wallTorch = std::make_shared<Torch>(facing->first);
        level->addTile(wallTorch, x, y);
        // The light is a tile of its own on the cell the torch faces. That cell has the code
        // FLOOR, so loading it later lays no other tile there.
        level->addTile(std::shared_ptr<Tile>(wallTorch->getLight()), facing->second.x,
                       facing->second.y);
    }

    // Draws its own coin for stairs or ladder, so the way down can differ from the way up, which
    // follows the stairs flag. The editor marker uses no random number.
    std::shared_ptr<Tile> exitDown() const {
        if (editor) {
            return marker(Extra::RANDOM_EXIT_DN);
        }
        bool stairsDown = Random::uniform() < 0.5;
        return std::make_shared<Entrance>(stairsDown ? Entrance::STAIRS_DOWN
                                                     : Entrance::LADDER_DOWN);
    }

    // The editor gets a spawn marker and a populated level a random creature. Otherwise the floor
    // stays bare, and PropertyReader can fill it from a property row.
    void creatureSpot(int x, int y) {
        level->setFloor(x, y, true);
        if (editor) {
            level->addTile(marker(Extra::RANDOM_SPAWN), x, y);
        } else if (populate) {
            if (auto creature = Creature::createRandomCreature()) {
                level->addCreature(creature, x, y);
            }
        }
    }

    // Most codes set floor first and then lay their tile. Torch and pillar leave their cell rock,
    // and so do WALL and unknown codes.
    void loadCell(std::int32_t code, int x, int y) {
        switch (code) {
        case MapUtils::FLOOR:
            level->setFloor(x, y, true);
            break;
        case MapUtils::DOOR:
            floorWith(editor ? marker(Extra::RANDOM_DOOR) : std::make_shared<Door>(), x, y);
            break;
        case MapUtils::EXIT_UP:
            floorWith(editor ? marker(Extra::RANDOM_EXIT_UP)
                             : std::make_shared<Entrance>(stairs ? Entrance::STAIRS_UP
                                                                 : Entrance::LADDER_UP),
                      x, y);
            break;
        case MapUtils::EXIT_DN:
            floorWith(exitDown(), x, y);
            break;
        case MapUtils::TRAP:
            floorWith(editor ? marker(Extra::RANDOM_TRAP) : std::make_shared<Trap>(), x, y);
            break;
        case MapUtils::SIGN:
            floorWith(std::make_shared<Sign>(), x, y);
            break;
        case MapUtils::GATE:
            floorWith(std::make_shared<Gate>(), x, y);
            break;
        case MapUtils::LEVER:
            floorWith(aimedAtGate(std::make_shared<Lever>(), x, y), x, y);
            break;
        case MapUtils::TORCH:
            wallFeature(true, x, y);
            break;
        case MapUtils::GRAVE:
            floorWith(makeGrave(editor), x, y);
            break;
        case MapUtils::DECAL:
            floorWith(std::make_shared<Decal>(Decal::DEDODU), x, y);
            break;
        case MapUtils::PILLAR:
            wallFeature(false, x, y);
            break;
        case MapUtils::SHROOM:
            floorWith(std::make_shared<Shroom>(), x, y);
            break;
        case MapUtils::BOULDER:
            // The tile is missing here on purpose: load adds it once the grid is through.
            level->setFloor(x, y, true);
            break;
        case MapUtils::TRAINER:
            floorWith(editor ? marker(Extra::RANDOM_TRAINER) : std::make_shared<Trainer>(), x, y);
            break;
        case MapUtils::STORAGE:
            floorWith(editor ? marker(Extra::RANDOM_STORAGE) : std::make_shared<Storage>(), x, y);
            break;
        case MapUtils::SPAWNER:
            floorWith(std::make_shared<Spawner>(), x, y);
            break;
        case MapUtils::CRUSHER:
            // In a populated level removeBlockedCrushers may take this tripwire away again.
            floorWith(std::make_shared<Trigger>(Trigger::CRUSH_TRIGGER), x, y);
            break;
        case MapUtils::CLOSER:
            floorWith(aimedAtGate(std::make_shared<Trigger>(Trigger::CLOSE_TRIGGER), x, y), x, y);
            break;
        case MapUtils::ALARMER:
            floorWith(std::make_shared<Trigger>(Trigger::ALARM_TRIGGER), x, y);
            break;
        case MapUtils::CREATURE:
            creatureSpot(x, y);
            break;
        default:
            break;
        }
    }

    // The free cells are listed once. An item laid down leaves its cell free and a creature set
    // down takes its cell, so taking that cell out of the list keeps it what the level would
    // list again at each draw, and the draws pick the same cells.
    void spreadItemsAndCreatures() {
        auto cells = level->freeCells();
        // One item and one creature for every full 30 free cells: 95 cells give 3 of each, fewer
        // than 30 give none.
        const int parts = int(cells.size()) / 30;
        for (int i = 0; i < parts; ++i) {
            // Item i comes from slice i, which spreads the items down the level, while the
            // creature below is drawn from the whole list. The number of parts stays fixed as the
            // list shrinks: 90 cells make slices of 30, and after one creature 89 cells make
            // slices of 29.
            auto cell = Area::drawFromSlice(cells, i, parts);
            auto item = Item::createRandomItem();
            if (cell && item) {
                level->addItem(item, cell->x, cell->y);
            }
            cell = Area::drawFromSlice(cells, 0, 1);
            auto creature = Creature::createRandomCreature();
            if (cell && creature) {
                level->addCreature(creature, cell->x, cell->y);
                // A creature that is dead on arrival leaves its cell free, as freeCells would also
                // judge it, so the cell stays in the list.
                if (!creature->isDead()) {
                    // The cell was drawn from this list a moment ago, so the search finds it and
                    // erase gets a valid position.
                    cells.erase(std::find(cells.begin(), cells.end(), *cell));
                }
            }
        }
    }

    // A crush tripwire needs a way past on both axes, or it would trap whoever stands there.
    void removeBlockedCrushers() {
        // Walks from the end, because removing a tile shifts the ones behind it; going forward
        // would skip the next tile.
        for (int i = level->getTileCount() - 1; i >= 0; --i) {
            auto trigger = std::dynamic_pointer_cast<Trigger>(level->getTile(i));
            if (!trigger || trigger->getSubType() != Trigger::CRUSH_TRIGGER) {
                continue;
            }
            int x = trigger->getX();
            int y = trigger->getY();
            // One passable neighbour per axis is enough. In a corridor one cell wide both cells
            // across it are closed, so the tripwire goes.
            bool northSouth = level->isPassable(x, y - 1) || level->isPassable(x, y + 1);
            bool westEast = level->isPassable(x - 1, y) || level->isPassable(x + 1, y);
            if (!northSouth || !westEast) {
                level->removeTile(trigger);
            }
        }
    }

    std::shared_ptr<Area> level;
    // Not owned. A lookup through codeAt turns positions beyond it into rock.
    const Grid* grid;
    // Decides between stairs and ladder for the way up; exitDown does not consult it.
    bool stairs;
    bool populate;
    bool editor;
};

// Asks for presence alone, so an attribute holding 0 or an empty text counts as given.
bool hasAttribute(const XMLNode& node, const std::string& name) {
    return node.getAttribute(name).has_value();
}

// The cell properties of the table, in its order, applied to the cell's top tile.
void applyTileProperties(const std::shared_ptr<Tile>& tile, const XMLNode& props) {
    if (hasAttribute(props, "lradius")) {
        tile->setLightRadius(props.getIntAttribute("lradius"));
    }
    if (hasAttribute(props, "subtype")) {
        // Set before the flag table is built, so the capabilities read there are those of the new
        // subtype.
        tile->setSubType(props.getIntAttribute("subtype"));
    }
    // The writer writes a flag only when it is set, so an absent flag reads as clear: a map
    // read and written again keeps its bytes.
    if (dynamic_cast<Breakable*>(tile.get())) {
        tile->setBroken(props.getBooleanAttribute("broken"));
    }
    // Pairs an attribute with the tile's ability to take it and the setter to call. The abilities
    // are all read while the table is built, before any of these flags changes.
    const std::tuple<const char*, bool, void (Tile::*)(bool)> flags[] = {
        {"closed", tile->isClosable(), &Tile::setClosed},
        {"locked", tile->isLockable(), &Tile::setLocked},
        {"trapped", tile->isTrapable(), &Tile::setTrapped},
        {"hidden", tile->isHidable(), &Tile::setHidden},
        {"triggered", tile->isTriggerable(), &Tile::setTriggered}};
    for (const auto& [attribute, capable, setter] : flags) {
        if (capable) {
            (tile.get()->*setter)(props.getBooleanAttribute(attribute));
        }
    }
    auto* triggerable = dynamic_cast<Triggerable*>(tile.get());
    // Both coordinates are needed. With one missing, the target stays as it was, for instance the
    // nearest gate found while loading.
    if (triggerable && hasAttribute(props, "tx") && hasAttribute(props, "ty")) {
        triggerable->setTriggerTarget(
            Location(props.getIntAttribute("tx"), props.getIntAttribute("ty")));
    }
    if (auto sign = std::dynamic_pointer_cast<Sign>(tile); sign && hasAttribute(props, "desc")) {
        sign->setDesc(props.getAttribute("desc"));
    }
}

// Applies property rows to a level that GridLoader has already filled. It keeps a reference to the
// same grid the loader used, which must outlive it.
class PropertyReader {
public:
    PropertyReader(const std::shared_ptr<Area>& target, const Grid& codes, bool stairsFlag,
                   bool editorFlag)
        : level(target), grid(codes), stairs(stairsFlag), editor(editorFlag) {}

    // A row without both coordinates is ignored. Where a tile stands, the row changes that tile;
    // on a bare creature cell outside the editor, it places a creature or the hero's start.
    void read(const XMLNode& props) {
        if (!hasAttribute(props, "x") || !hasAttribute(props, "y")) {
            return;
        }
        int x = props.getIntAttribute("x");
        int y = props.getIntAttribute("y");
        auto tile = level->getTile(x, y);
        // Asked of the grid, because in the level such a cell may be nothing but floor.
        bool creatureSpot = codeAt(&grid, x, y) == MapUtils::CREATURE;
        auto name = props.getAttribute("name");
        if (tile) {
            // The exchange comes first, so that the properties reach the new feature and not the
            // marker just removed.
            tile = replaceMarker(tile, x, y);
            applyTileProperties(tile, props);
            auto markerTile = std::dynamic_pointer_cast<Extra>(tile);
            // A row without a name compares unequal to the text, so the marker keeps its kind.
            if (creatureSpot && markerTile && name == std::string("Player")) {
                markerTile->setSubType(Extra::PLAYER_SPAWN);
            }
        } else if (!editor && creatureSpot) {
            placeCreature(name, x, y);
        }
    }

private:
    // Returns the tile that stands on the cell afterwards. The caller must go on with the result,
    // since the tile passed in may have left the level.
    std::shared_ptr<Tile> replaceMarker(const std::shared_ptr<Tile>& tile, int x, int y) {
        auto markerTile = std::dynamic_pointer_cast<Extra>(tile);
        if (!markerTile) {
            return tile;
        }
        auto feature = featureForMarker(markerTile->getSubType(), stairs);
        if (!feature) {
            return tile;
        }
        level->removeTile(tile);
        level->addTile(feature, x, y);
        return feature;
    }

    // The name Player sets the start cell and adds no creature. Another name places that creature
    // or nothing, without a random substitute, and a missing name asks for a random creature.
    void placeCreature(const std::optional<std::string>& name, int x, int y) {
        if (name == std::string("Player")) {
            level->setSpawn(Location(x, y));
            return;
        }
        if (name) {
            auto creature = Creature::createNamedCreature(name);
            // A creature created without health is not put into the level.
            if (creature && creature->getHealth() > 0) {
                level->addCreature(creature, x, y);
            }
            return;
        }
        if (auto creature = Creature::createRandomCreature()) {
            level->addCreature(creature, x, y);
        }
    }

    std::shared_ptr<Area> level;
    const Grid& grid;
    bool stairs;
    bool editor;
};

// Grid and overlay get the same turns in the same order, or the overlay would no longer match the
// cells beneath it.
void turnAtRandom(Grid& grid, Room& room) {
    // Zero to three quarter turns: a draw of 0.6 gives 2.4, cut to 2.
    int turns = int(Random::uniform() * 4);
    for (int i = 0; i < turns; ++i) {
        MapUtils::rotateRight(&grid);
        room.rotateOverlayRight();
    }
    // Half of the maps stay as turned; the other half are flipped or mirrored with equal chance.
    if (Random::uniform() < 0.5) {
        if (Random::uniform() < 0.5) {
            MapUtils::flip(&grid);
            room.flipOverlay();
        } else {
            MapUtils::mirror(&grid);
            room.mirrorOverlay();
        }
    }
    // In half of the cases the exits trade places. Only codes are exchanged, so this has to happen
    // before the grid is loaded. If a kind occurs more than once, the last one in row order is
    // used.
    if (Random::uniform() < 0.5) {
        std::optional<Location> up;
        std::optional<Location> down;
        for (int y = 0; y < heightOf(&grid); ++y) {
            for (int x = 0; x < widthOf(&grid); ++x) {
                if (codeAt(&grid, x, y) == MapUtils::EXIT_UP) {
                    up = Location(x, y);
                } else if (codeAt(&grid, x, y) == MapUtils::EXIT_DN) {
                    down = Location(x, y);
                }
            }
        }
        // A map with a single kind of exit stays as it is, or it would lose that one for the
        // other.
        if (up && down) {
            grid[std::size_t(up->x)][std::size_t(up->y)] = MapUtils::EXIT_DN;
            grid[std::size_t(down->x)][std::size_t(down->y)] = MapUtils::EXIT_UP;
        }
    }
}

// Puts a cultist on each corner piece of a symbol drawn with decals. The cells are collected
// first, so no creature is added while the tiles are being walked.
void placeCultists(const std::shared_ptr<Area>& level) {
    std::vector<Location> corners;
    for (int i = 0; i < level->getTileCount(); ++i) {
        auto decal = std::dynamic_pointer_cast<Decal>(level->getTile(i));
        int part = decal ? decal->getSubType() : -1;
        if (part == Decal::SYMBOL_NW || part == Decal::SYMBOL_NE || part == Decal::SYMBOL_SW ||
            part == Decal::SYMBOL_SE) {
            corners.emplace_back(decal->getX(), decal->getY());
        }
    }
    for (const auto& cell : corners) {
        if (auto cultist = Creature::createNamedCreature(std::string("Cultist"))) {
            level->addCreature(cultist, cell.x, cell.y);
        }
    }
}

} // namespace

// Both sides must be whole multiples of 31 and the rooms within MAX_ROOMS. A map of 62 x 31 counts
// 2 rooms, while a width of 40 leaves 9 over and fails. The lower bound also rejects zero and
// negative sizes, which the remainder alone would let through.
bool Area::isMapSize(int w, int h) {
    if (w < kRoomCells || h < kRoomCells || w % kRoomCells != 0 || h % kRoomCells != 0) {
        return false;
    }
    return std::int64_t(w / kRoomCells) * (h / kRoomCells) <= MAX_ROOMS;
}

// Gives no grid for a missing root or a wrong size; damage in single rows costs just those rows.
std::optional<MapUtils::Grid> Area::readMapGrid(const std::shared_ptr<XMLNode>& root) {
    if (!root) {
        return std::nullopt;
    }
    // A missing size reads as 0, which isMapSize refuses.
    int w = root->getAttribute("width") ? root->getIntAttribute("width") : 0;
    int h = root->getAttribute("height") ? root->getIntAttribute("height") : 0;
    if (!isMapSize(w, h)) {
        Debugger::println("Area.createAreaFromData: unreadable map of " + std::to_string(w) +
                              " x " + std::to_string(h) + " cells",
                          Debugger::ERROR);
        return std::nullopt;
    }
    // Indexed by column, then row, and filled with rock, so whatever the rows leave out is solid.
    Grid grid(std::size_t(w), std::vector<std::int32_t>(std::size_t(h), MapUtils::WALL));
    auto rows = root->children();
    for (int y = 0; y < h && std::size_t(y) < rows.size(); ++y) {
        auto data = rows[std::size_t(y)]->getAttribute("data");
        if (!data) {
            continue;
        }
        auto cells = charactersOf(*data);
        // A row that is too long is dropped whole rather than cut, and its cells stay rock. The
        // length is counted in characters, not bytes.
        if (int(cells.size()) > w) {
            continue;
        }
        // A short row leaves its missing cells rock.
        for (int x = 0; x < int(cells.size()); ++x) {
            grid[std::size_t(x)][std::size_t(y)] = codeOfCharacter(cells[std::size_t(x)]);
        }
    }
    return grid;
}

// Without a choice by the caller, a coin decides between stairs and ladders.
std::shared_ptr<Area> Area::createAreaFromFile(const std::string& path) {
    bool stairs = Random::uniform() < 0.5;
    return createAreaFromFile(path, stairs);
}

std::shared_ptr<Area> Area::createAreaFromFile(const std::string& path, bool stairs) {
    return createAreaFromFile(path, stairs, false);
}

std::shared_ptr<Area> Area::createAreaFromFile(const std::string& path, bool stairs, bool editor) {
    return createAreaFromData(Singletons::readData(path), stairs, editor);
}

// Builds the level in a fixed order: overlay, random turn, grid, gates, property rows, cultists,
// boss. Each step works on what the earlier ones left. A map that cannot be read yields an
// ordinary cave in its place.
std::shared_ptr<Area> Area::createAreaFromData(const std::shared_ptr<XMLTree>& tree, bool stairs,
                                               bool editor) {
    auto root = tree ? tree->getRoot() : nullptr;
    auto grid = readMapGrid(root);
    if (!grid) {
        // The cave directly: a damaged map must not use up the user map chosen for the hero.
        return createOrdinaryCave(1, stairs);
    }
    int w = widthOf(&*grid);
    int h = heightOf(&*grid);
    // This one attribute both allows the random turn and asks for random items and creatures.
    bool random = root->getBooleanAttribute("random");
    // The level is sized in rooms, so 62 x 31 cells become 2 x 1.
    auto level = std::make_shared<Area>(w / kRoomCells, h / kRoomCells);
    level->readSheets(*root);
    bool oneRoom = level->getWidth() == 1 && level->getHeight() == 1;
    auto rows = root->children();
    auto room = level->getRoom(0, 0);
    for (int y = 0; y < h && std::size_t(y) < rows.size(); ++y) {
        const auto& row = rows[std::size_t(y)];
        // Overlay values are taken from map rows alone, and only for a map of one room, whose row
        // numbers are also the room's.
        if (oneRoom && row->getAttribute("data") && row->getAttribute("overlay")) {
            room->setOverlay(y, row->getIntAttribute("overlay"));
        }
    }
    // Has to follow the overlay, which is turned along with the grid, and precede the loading,
    // which reads the turned codes.
    if (!editor && random && oneRoom) {
        turnAtRandom(*grid, *room);
    }
    randomizeArea(level, &*grid, stairs, random, editor);
    // Closes the gates before the property rows are read, so a row for a closable gate has the
    // last word on it.
    if (root->getBooleanAttribute("closed")) {
        for (int i = 0; i < level->getTileCount(); ++i) {
            if (auto gate = std::dynamic_pointer_cast<Gate>(level->getTile(i))) {
                gate->setClosed(true);
            }
        }
    }
    // The map rows take the indexes 0 to h - 1. Only the first row after them is checked by name;
    // the rest are then read as properties as well.
    if (std::size_t(h) < rows.size() && rows[std::size_t(h)]->getName() == "props") {
        PropertyReader reader(level, *grid, stairs, editor);
        for (std::size_t i = std::size_t(h); i < rows.size(); ++i) {
            reader.read(*rows[i]);
        }
    }
    // Symbols in an edited map stay unmanned.
    if (!editor) {
        placeCultists(level);
    }
    // Comes last, when the creatures from the grid, the property rows and the symbols are all in
    // the level.
    level->checkAndSetBoss();
    return level;
}

// Without flags the level is populated and is not for the editor.
void Area::randomizeArea(const std::shared_ptr<Area>& level, const MapUtils::Grid* grid,
                         bool stairs) {
    randomizeArea(level, grid, stairs, true, false);
}

void Area::randomizeArea(const std::shared_ptr<Area>& level, const MapUtils::Grid* grid,
                         bool stairs, bool populate) {
    randomizeArea(level, grid, stairs, populate, false);
}

// Does nothing without a level or a grid. The loader lives for this one call, so the borrowed grid
// needs to last no longer than that.
void Area::randomizeArea(const std::shared_ptr<Area>& level, const MapUtils::Grid* grid,
                         bool stairs, bool populate, bool editor) {
    if (!level || !grid) {
        return;
    }
    GridLoader(level, grid, stairs, populate, editor).load();
}

} // namespace quarn
