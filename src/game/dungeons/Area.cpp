/*
 * Implements one dungeon level. Rooms of 31 by 31 cells hold the floor, overlay and known bits;
 * the wall, overlay, shadow and fog layers are worked out by the create functions, which do not
 * run by themselves when a floor or overlay bit changes. Walls come first, because the overlay,
 * light and fog steps read the wall layer. Tiles, items and creatures sit in lists where a later
 * entry lies on top, so searches for the top one start at the end. Singletons::player ties light
 * to exploration on the hero's own level.
 */
#include "dungeons/Area.h"

#include "animations/GameAnimation.h"
#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Blood.h"
#include "dungeons/Decal.h"
#include "dungeons/Entrance.h"
#include "dungeons/Light.h"
#include "dungeons/Room.h"
#include "dungeons/Tile.h"
#include "dungeons/Torch.h"
#include "equipment/Item.h"
#include "equipment/Stackable.h"
#include "equipment/Tool.h"
#include "util/Random.h"

#include <algorithm>
#include <cstdlib>

namespace quarn {

// Neighbour mask to shape: the number, in ascending order, of the mask's reduced form (a
// diagonal counts only when neither straight neighbour beside it does).
const std::array<int, 256> Area::WALL_MASK = {
    0,  1,  2,  2,  3,  4,  2,  2,  5,  5,  6,  6,  7,  7,  6,  6,  8,  9,  10, 10, 8,  9,  10, 10,
    11, 11, 12, 12, 11, 11, 12, 12, 13, 14, 15, 15, 16, 17, 15, 15, 5,  5,  6,  6,  7,  7,  6,  6,
    18, 19, 20, 20, 18, 19, 20, 20, 11, 11, 12, 12, 11, 11, 12, 12, 21, 22, 23, 23, 24, 25, 23, 23,
    26, 26, 27, 27, 28, 28, 27, 27, 29, 30, 31, 31, 29, 30, 31, 31, 32, 32, 33, 33, 32, 32, 33, 33,
    21, 22, 23, 23, 24, 25, 23, 23, 26, 26, 27, 27, 28, 28, 27, 27, 29, 30, 31, 31, 29, 30, 31, 31,
    32, 32, 33, 33, 32, 32, 33, 33, 34, 35, 36, 36, 37, 38, 36, 36, 39, 39, 40, 40, 41, 41, 40, 40,
    8,  9,  10, 10, 8,  9,  10, 10, 11, 11, 12, 12, 11, 11, 12, 12, 42, 43, 44, 44, 45, 46, 44, 44,
    39, 39, 40, 40, 41, 41, 40, 40, 18, 19, 20, 20, 18, 19, 20, 20, 11, 11, 12, 12, 11, 11, 12, 12,
    21, 22, 23, 23, 24, 25, 23, 23, 26, 26, 27, 27, 28, 28, 27, 27, 29, 30, 31, 31, 29, 30, 31, 31,
    32, 32, 33, 33, 32, 32, 33, 33, 21, 22, 23, 23, 24, 25, 23, 23, 26, 26, 27, 27, 28, 28, 27, 27,
    29, 30, 31, 31, 29, 30, 31, 31, 32, 32, 33, 33, 32, 32, 33, 33};

namespace {

// Cells per room side. Dividing a level coordinate by it gives the room, and the remainder gives
// the cell inside: x = 40 is column 9 of room 1.
constexpr int kRoomSize = 31;

std::optional<std::string> storedText(const std::optional<std::string>& text) {
    // The exact word null counts as no text, so a level cannot bear that name.
    if (!text || *text == "null") {
        return std::nullopt;
    }
    return text;
}

template <typename T>
bool standsOn(const T& thing, int x, int y) {
    // A null entry simply does not match. A creature matches on its own coordinates, so a boss
    // that covers several cells is found here at one of them.
    return thing && thing->getX() == x && thing->getY() == y;
}

// Compares pointers, not contents, and removes the first match; the others keep their order, which
// is their stacking order.
template <typename List, typename Entry>
bool eraseEntry(List& list, const Entry& entry) {
    auto it = std::find(list.begin(), list.end(), entry);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

bool isCrown(const std::shared_ptr<Item>& item) {
    return dynamic_cast<const Tool*>(item.get()) && item->getName() == std::string("Crown");
}

} // namespace

// The sums are made in 64 bits, so a radius near the int limit does not wrap. Centre 5, radius 8
// and size 31 give 0 to 13; centre 40 and radius 3 give 37 to 30, an empty span over which the
// callers' loops do not run. Callers reject negative radii.
Area::Span Area::spanWithin(int centre, int radius, int size) {
    std::int64_t first = std::max<std::int64_t>(std::int64_t(centre) - radius, 0);
    std::int64_t last = std::min<std::int64_t>(std::int64_t(centre) + radius, size - 1);
    return {int(first), int(last)};
}

// A rectangle that sticks out is refused as a whole, not clipped. Zero width or height passes, and
// the loops over w * h cells then do nothing, so they do not divide by a zero width. The 64-bit
// sums keep x + w from overflowing.
bool Area::rectangleInside(int x, int y, int w, int h) const {
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && std::int64_t(x) + w <= totalWidth &&
           std::int64_t(y) + h <= totalHeight;
}

// Accepts a margin of one cell, because a cell just outside still has neighbours in the level, and
// bounds the coordinates so that adding or subtracting 1 cannot overflow.
bool Area::nearLevel(int x, int y) const {
    return x >= -1 && y >= -1 && x <= totalWidth && y <= totalHeight;
}

bool Area::withinReach(int x, int y) const {
    // Far enough outside every level that a line there is blocked anyway, near enough that
    // the walk's arithmetic cannot overflow.
    constexpr int kReach = 1 << 20;
    // Two accepted points differ by less than 2^21 on an axis, so the doubled differences in
    // walkLine stay below 2^22.
    return x > -kReach && y > -kReach && x < kReach && y < kReach;
}

// ---- Construction ------------------------------------------------------------------------

Area::Area(int w, int h) {
    if (w > 0 && h > 0 && std::int64_t(w) * h <= MAX_ROOMS) {
        width = w;
        height = h;
    } else {
        // A refused size is not an error: both sides are clamped to 1 or 2 rooms, so 0 by 5
        // becomes 1 by 2, and the level may be smaller than asked for.
        width = std::clamp(w, 1, 2);
        height = std::clamp(h, 1, 2);
    }
    for (int i = 0; i < width * height; ++i) {
        rooms.push_back(std::make_shared<Room>());
    }
    totalWidth = width * kRoomSize;
    totalHeight = height * kRoomSize;
    auto cells = std::size_t(totalWidth) * std::size_t(totalHeight);
    walls.assign(cells, 0);
    overlay.assign(cells, 0);
    shadows.assign(cells, 0);
    fogOfWar.assign(cells, 0);
}

// Makes a deep copy: rooms, tiles, items and creatures are duplicated, not shared. The fresh
// enable_shared_from_this base keeps the copy from claiming the source's owner. Boss, spawn and
// the links to other levels are not taken over.
Area::Area(const Area& source)
    : std::enable_shared_from_this<Area>(), Extensible(), name(source.name), desc(source.desc),
      width(source.width), height(source.height), totalWidth(source.totalWidth),
      totalHeight(source.totalHeight), walls(source.walls), overlay(source.overlay),
      shadows(source.shadows), fogOfWar(source.fogOfWar) {
    for (const auto& room : source.rooms) {
        rooms.push_back(room ? std::make_shared<Room>(*room) : std::make_shared<Room>());
    }
    copyTiles(source.tiles);
    for (const auto& item : source.items) {
        items.push_back(item->duplicate());
    }
    for (const auto& creature : source.creatures) {
        creatures.push_back(creature->duplicate());
    }
}

Area::~Area() = default;

void Area::copyTiles(const std::vector<TilePtr>& sourceTiles) {
    // A torch's copy brings a copy of its light: the list takes that one in place of a second
    // copy of the listed light, so that torch and list share the light as in the source.
    std::vector<TilePtr> copies;
    // Pairs a torch's original light with the light inside the copied torch. The exchange waits
    // for a second pass because a light may stand before its torch in the list.
    std::vector<std::pair<const Tile*, TilePtr>> lights;
    for (const auto& tile : sourceTiles) {
        copies.push_back(tile->duplicate());
        auto torch = std::dynamic_pointer_cast<Torch>(tile);
        auto copy = std::dynamic_pointer_cast<Torch>(copies.back());
        if (torch && copy && torch->getLight()) {
            lights.emplace_back(torch->getLight().get(), copy->getLight());
        }
    }
    for (std::size_t i = 0; i < sourceTiles.size(); ++i) {
        for (const auto& [original, owned] : lights) {
            if (sourceTiles[i].get() == original) {
                // For a source list of light L and torch T the first pass gives a copy of L and a
                // copy of T that owns another light; that other light now takes the place of L's
                // copy. The index is unchanged, so the stacking order holds.
                copies[i] = owned;
            }
        }
    }
    tiles = std::move(copies);
}

void Area::setName(const std::optional<std::string>& text) {
    name = storedText(text);
}

void Area::setDesc(const std::optional<std::string>& text) {
    desc = storedText(text);
}

// Takes the first Boss in list order, dead or alive. addCreature and removeCreature leave the boss
// pointer as it is, so this is the call that brings it in line with the list.
void Area::checkAndSetBoss() {
    boss = nullptr;
    for (const auto& creature : creatures) {
        if (auto found = std::dynamic_pointer_cast<Boss>(creature)) {
            boss = found;
            return;
        }
    }
}

// ---- Rooms and cell bits -----------------------------------------------------------------

std::shared_ptr<Room> Area::getRoom(int rx, int ry) const {
    if (rx < 0 || ry < 0 || rx >= width || ry >= height) {
        return nullptr;
    }
    return rooms[std::size_t(ry * width + rx)];
}

// A null room is refused so that no slot becomes empty, as clearAllElements uses each room without
// a test. The layers still describe the old room until the create functions run.
void Area::setRoom(std::shared_ptr<Room> room, int rx, int ry) {
    if (!room || rx < 0 || ry < 0 || rx >= width || ry >= height) {
        return;
    }
    rooms[std::size_t(ry * width + rx)] = std::move(room);
}

// Null outside the level, which the bit functions turn into false or into doing nothing. In a
// level of two by two rooms, cell (40, 35) gives 1 * 2 + 1, room 3.
Room* Area::roomOf(int x, int y) const {
    if (!contains(x, y)) {
        return nullptr;
    }
    return rooms[std::size_t((y / kRoomSize) * width + x / kRoomSize)].get();
}

int Area::layerValue(const std::vector<std::int32_t>& layer, int x, int y, int outside) const {
    return contains(x, y) ? layer[std::size_t(cellIndex(x, y))] : outside;
}

bool Area::isFloor(int x, int y) const {
    Room* room = roomOf(x, y);
    return room && room->isFloor(x % kRoomSize, y % kRoomSize);
}

bool Area::isKnown(int x, int y) const {
    Room* room = roomOf(x, y);
    return room && room->isKnown(x % kRoomSize, y % kRoomSize);
}

bool Area::isOverlay(int x, int y) const {
    Room* room = roomOf(x, y);
    return room && room->isOverlay(x % kRoomSize, y % kRoomSize);
}

void Area::setFloor(int x, int y, bool open) {
    if (Room* room = roomOf(x, y)) {
        room->setFloor(x % kRoomSize, y % kRoomSize, open);
    }
}

void Area::setOverlay(int x, int y, bool on) {
    if (Room* room = roomOf(x, y)) {
        room->setOverlay(x % kRoomSize, y % kRoomSize, on);
    }
}

// ---- Tiles -------------------------------------------------------------------------------

bool Area::isBloodTile(const TilePtr& tile) {
    return tile && tile->getType() == "blood";
}

bool Area::isDecal(const TilePtr& tile) {
    return dynamic_cast<const Decal*>(tile.get()) != nullptr;
}

void Area::addTile(const TilePtr& tile, int x, int y) {
    addTile(tile, x, y, false);
}

// Keeps the list in three parts, bottom to top: blood, then tiles put below others, then the rest.
// Blood goes to index 0, and belowOthers inserts just after the blood run: with two blood tiles
// and a door the new tile gets index 2, under the door. getBloodCount and getBloodTile rely on the
// blood standing together at the front.
void Area::addTile(const TilePtr& tile, int x, int y, bool belowOthers) {
    if (!tile) {
        return;
    }
    tile->setLocation(x, y);
    if (belowOthers) {
        tiles.insert(tiles.begin() + getBloodCount(), tile);
    } else if (isBloodTile(tile)) {
        tiles.insert(tiles.begin(), tile);
    } else {
        tiles.push_back(tile);
    }
}

// Searches from the end, so the tile added last wins. Lights are skipped so that a light does not
// hide another tile on its cell.
Area::TilePtr Area::getTile(int x, int y) const {
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        if (standsOn(*it, x, y) && !std::dynamic_pointer_cast<Light>(*it)) {
            return *it;
        }
    }
    return nullptr;
}

Area::TilePtr Area::getTileOrLight(int x, int y) const {
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        if (standsOn(*it, x, y)) {
            return *it;
        }
    }
    return nullptr;
}

Area::TilePtr Area::getTile(int index) const {
    if (index < 0 || index >= getTileCount()) {
        return nullptr;
    }
    return tiles[std::size_t(index)];
}

bool Area::removeTile(const TilePtr& tile) {
    return tile && eraseEntry(tiles, tile);
}

Area::TilePtr Area::removeTile(int x, int y) {
    TilePtr top = getTile(x, y);
    removeTile(top);
    return top;
}

int Area::getBloodCount() const {
    int count = 0;
    while (count < getTileCount() && isBloodTile(tiles[std::size_t(count)])) {
        ++count;
    }
    return count;
}

Area::TilePtr Area::getBloodTile(int x, int y) const {
    for (int i = 0; i < getTileCount() && isBloodTile(tiles[std::size_t(i)]); ++i) {
        if (standsOn(tiles[std::size_t(i)], x, y)) {
            return tiles[std::size_t(i)];
        }
    }
    return nullptr;
}

Area::TilePtr Area::getDecalTile(int x, int y) const {
    for (const auto& tile : tiles) {
        if (isDecal(tile) && standsOn(tile, x, y)) {
            return tile;
        }
    }
    return nullptr;
}

// Lights are included, and each round takes at least the top tile off, so the loop ends. Partners
// can lie on other cells: clearing one piece of a symbol also takes other pieces around it.
void Area::removeAllTiles(int x, int y) {
    while (TilePtr top = getTileOrLight(x, y)) {
        removeTopTileWithPartners(top);
    }
}

void Area::removeTopTileWithPartners(const TilePtr& top) {
    if (isDecal(top)) {
        removeSymbolAround(top);
    } else {
        removeTorchPartner(top);
    }
    // The top tile may be gone already, as removeSymbolAround can take it along with the rest;
    // removing it again merely returns false.
    removeTile(top);
}

Area::TilePtr Area::makeBloodPool() {
    return std::make_shared<Blood>();
}

void Area::removeTorchPartner(const TilePtr& tile) {
    if (std::dynamic_pointer_cast<Light>(tile)) {
        // The light has no link back: its torch is the one, searched from the end, that owns it.
        for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
            auto torch = std::dynamic_pointer_cast<Torch>(*it);
            if (torch && torch->getLight() == tile) {
                removeTile(*it);
                // Removal invalidates the iterators, so the search must not go on.
                return;
            }
        }
    } else if (auto torch = std::dynamic_pointer_cast<Torch>(tile)) {
        removeTile(torch->getLight());
    }
}

// Finds the top-left corner from the piece's sub-type, then walks the ring of eight cells, leaving
// out the centre, i = 4. Sub-type 4 at (10, 10) has offset (2, 1), so the corner is (8, 9) and the
// ring spans columns 8 to 10 and rows 9 to 11. An unknown sub-type is taken for the corner itself.
// A piece goes if it is the top tile of its cell.
void Area::removeSymbolAround(const TilePtr& decal) {
    // How far west and north of the symbol's top-left corner each outer piece lies.
    static constexpr Location kOffsets[8] = {{0, 0}, {1, 0}, {2, 0}, {0, 1},
                                             {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    int subType = decal->getSubType();
    Location offset = subType >= 0 && subType < 8 ? kOffsets[subType] : Location(0, 0);
    int left = decal->getX() - offset.x;
    int top = decal->getY() - offset.y;
    for (int i = 0; i < 9; ++i) {
        if (i == 4) {
            continue;
        }
        int cx = left + i % 3;
        int cy = top + i / 3;
        TilePtr piece = getTile(cx, cy);
        if (isDecal(piece)) {
            removeTile(piece);
        }
    }
}

// Scans row by row from the top left and takes the first entrance in the wanted direction that is
// the top tile of its cell. Without one the answer is the spawn point, which may itself be empty.
std::optional<Location> Area::findEntrance(bool up) const {
    for (int y = 0; y < totalHeight; ++y) {
        for (int x = 0; x < totalWidth; ++x) {
            auto exit = std::dynamic_pointer_cast<Entrance>(getTile(x, y));
            if (exit && (up ? exit->goingUp() : exit->goingDown())) {
                return Location(x, y);
            }
        }
    }
    return spawn;
}

std::optional<Location> Area::getEntranceUp() const {
    return findEntrance(true);
}

std::optional<Location> Area::getEntranceDown() const {
    return findEntrance(false);
}

// ---- Items -------------------------------------------------------------------------------

void Area::addItem(const ItemPtr& item, int x, int y) {
    if (!item) {
        return;
    }
    item->setLocation(x, y);
    // A stackable item is first poured into piles on the cell. If they take all of it, the item
    // ends with count 0 and is not listed; a remainder is listed as a pile of its own. addStack
    // skips this step.
    if (dynamic_cast<Stackable*>(item.get()) && stackItem(item, x, y)) {
        return;
    }
    items.push_back(item);
}

void Area::addStack(const ItemPtr& item, int x, int y) {
    if (!item) {
        return;
    }
    item->setLocation(x, y);
    items.push_back(item);
}

// Piles match when they share the cell and the large picture; an item without a picture does not
// merge. Pouring 5 onto a pile of 18 with stack size 20 gives 23, too many, so the pile is filled
// to 20 and 3 are left for the next pile. True means that nothing is left, false that the caller
// still has to place the item.
bool Area::stackItem(const ItemPtr& item, int x, int y) {
    auto* poured = dynamic_cast<Stackable*>(item.get());
    const auto& picture = item->getLargeImagePath();
    if (!poured || !picture) {
        return false;
    }
    for (const auto& pile : items) {
        auto* stack = dynamic_cast<Stackable*>(pile.get());
        if (!stack || pile == item || !standsOn(pile, x, y) ||
            pile->getLargeImagePath() != picture) {
            continue;
        }
        int sum = poured->getItemCount() + stack->getItemCount();
        if (sum <= stack->getStackSize()) {
            stack->setItemCount(sum);
            poured->setItemCount(0);
            return true;
        }
        int taken = std::max(0, stack->getStackSize() - stack->getItemCount());
        stack->setItemCount(stack->getStackSize());
        poured->setItemCount(poured->getItemCount() - taken);
    }
    return false;
}

Area::ItemPtr Area::getItem(int index) const {
    if (index < 0 || index >= getItemCount()) {
        return nullptr;
    }
    return items[std::size_t(index)];
}

Area::ItemPtr Area::getTopItem(int x, int y) const {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (standsOn(*it, x, y)) {
            return *it;
        }
    }
    return nullptr;
}

Area::ItemPtr Area::getBottomItem(int x, int y) const {
    for (const auto& item : items) {
        if (standsOn(item, x, y)) {
            return item;
        }
    }
    return nullptr;
}

std::vector<Area::ItemPtr> Area::getItems(int x, int y) const {
    std::vector<ItemPtr> found;
    for (const auto& item : items) {
        if (standsOn(item, x, y)) {
            found.push_back(item);
        }
    }
    return found;
}

int Area::getItemCountAt(int x, int y) const {
    return int(std::count_if(items.begin(), items.end(),
                             [&](const ItemPtr& item) { return standsOn(item, x, y); }));
}

// Taking an item from a cell clears the corpses there and leaves blood. If the uppermost corpse is
// the boss, none of them is touched.
void Area::clearCorpsesUnlessBoss(int x, int y) {
    CreaturePtr corpse = getDeadCreature(x, y);
    if (corpse && boss && corpse == std::static_pointer_cast<Creature>(boss)) {
        return;
    }
    removeAllDeadCreatures(x, y, true);
}

Area::ItemPtr Area::removeItem(int x, int y) {
    ItemPtr top = getTopItem(x, y);
    if (top) {
        clearCorpsesUnlessBoss(x, y);
        eraseEntry(items, top);
    }
    return top;
}

bool Area::removeItem(const ItemPtr& item) {
    if (!item) {
        return false;
    }
    clearCorpsesUnlessBoss(item->getX(), item->getY());
    return eraseEntry(items, item);
}

void Area::removeAllItems(int x, int y) {
    std::vector<ItemPtr> here = getItems(x, y);
    for (auto it = here.rbegin(); it != here.rend(); ++it) {
        if (isCrown(*it)) {
            continue;
        }
        // Only the first round can find corpses; later rounds find none and so add no second blood
        // pool.
        removeAllDeadCreatures(x, y, true);
        eraseEntry(items, *it);
    }
}

// ---- Creatures ---------------------------------------------------------------------------

void Area::addCreature(const CreaturePtr& creature, int x, int y) {
    if (!creature) {
        return;
    }
    // Locking the weak pointer gives null when no shared pointer owns this level, where
    // shared_from_this would throw.
    creature->setArea(weak_from_this().lock());
    creature->setLocation(x, y);
    creatures.push_back(creature);
}

Area::CreaturePtr Area::getCreature(int index) const {
    if (index < 0 || index >= getCreatureCount()) {
        return nullptr;
    }
    return creatures[std::size_t(index)];
}

// Finds the living only. Unless exactOnly is set, the boss answers first for each cell it covers
// and hides another creature there; with exactOnly it is found at its own coordinates like the
// others.
Area::CreaturePtr Area::getCreature(int x, int y, bool exactOnly) const {
    if (!exactOnly && boss && !boss->isDead() && boss->isLocatedOver(x, y)) {
        return boss;
    }
    for (auto it = creatures.rbegin(); it != creatures.rend(); ++it) {
        if (standsOn(*it, x, y) && !(*it)->isDead()) {
            return *it;
        }
    }
    return nullptr;
}

// Unlike the search by cell, this one also returns the dead.
Area::CreaturePtr Area::getCreature(const std::optional<std::string>& id) const {
    if (!id) {
        return nullptr;
    }
    for (auto it = creatures.rbegin(); it != creatures.rend(); ++it) {
        if ((*it)->getID() == *id) {
            return *it;
        }
    }
    return nullptr;
}

Area::CreaturePtr Area::getDeadCreature(int x, int y) const {
    for (auto it = creatures.rbegin(); it != creatures.rend(); ++it) {
        if (standsOn(*it, x, y) && (*it)->isDead()) {
            return *it;
        }
    }
    return nullptr;
}

Area::CreaturePtr Area::removeCreature(int x, int y) {
    for (auto it = creatures.rbegin(); it != creatures.rend(); ++it) {
        if (standsOn(*it, x, y)) {
            CreaturePtr found = *it;
            // A reverse iterator refers to the element before its base, so the base of the next
            // one points at the found creature itself. The pointer is copied first because the
            // erase destroys the list entry.
            creatures.erase(std::next(it).base());
            return found;
        }
    }
    return nullptr;
}

bool Area::removeCreature(const CreaturePtr& creature) {
    return creature && eraseEntry(creatures, creature);
}

void Area::removeAllCreatures(int x, int y) {
    // A living boss that was taken off the list still covers its cells: stop rather than
    // find it for ever.
    while (CreaturePtr found = getCreature(x, y)) {
        if (!removeCreature(found)) {
            break;
        }
    }
}

void Area::removeAllDeadCreatures(int x, int y) {
    std::erase_if(creatures,
                  [&](const CreaturePtr& c) { return standsOn(c, x, y) && c->isDead(); });
}

// While the hero's isFinalPhaseOne holds, corpses stay and no blood appears; the overload without
// the flag ignores that. The pool is added before the removal because getDeadCreature has to see
// the corpse to decide on it.
void Area::removeAllDeadCreatures(int x, int y, bool blood) {
    if (Singletons::player && Singletons::player->isFinalPhaseOne()) {
        return;
    }
    if (blood && getDeadCreature(x, y)) {
        if (Singletons::gameAnimation) {
            Singletons::gameAnimation->showBloodSpatter(x, y);
        }
        addTile(makeBloodPool(), x, y);
    }
    removeAllDeadCreatures(x, y);
}

bool Area::containsNamedCreature(const std::string& creatureName) const {
    return std::any_of(creatures.begin(), creatures.end(),
                       [&](const CreaturePtr& c) { return c->getName() == creatureName; });
}

// ---- Whole level ---------------------------------------------------------------------------

void Area::clearAllElements() {
    for (const auto& room : rooms) {
        room->clearAllElements();
    }
    std::fill(walls.begin(), walls.end(), 0);
    std::fill(overlay.begin(), overlay.end(), 0);
    std::fill(shadows.begin(), shadows.end(), 0);
    std::fill(fogOfWar.begin(), fogOfWar.end(), 0);
    tiles.clear();
    items.clear();
    creatures.clear();
}

void Area::clearAllElements(int x, int y) {
    Room* room = roomOf(x, y);
    if (!room) {
        return;
    }
    room->clearAllElements(x % kRoomSize, y % kRoomSize);
    auto index = std::size_t(cellIndex(x, y));
    walls[index] = 0;
    overlay[index] = 0;
    shadows[index] = 0;
    fogOfWar[index] = 0;
    removeAllTiles(x, y);
    removeAllItems(x, y);
    removeAllCreatures(x, y);
    removeAllDeadCreatures(x, y);
}

void Area::clearAllElements(int x, int y, int w, int h) {
    if (!rectangleInside(x, y, w, h)) {
        return;
    }
    // One counter walks the rectangle row by row: with w = 3, i = 5 is column 2 of row 1. The
    // create functions below use the same scheme.
    for (int i = 0; i < w * h; ++i) {
        clearAllElements(x + i % w, y + i / w);
    }
}

namespace {

char tileCharacter(const Tile& tile) {
    static const std::pair<const char*, char> kCharacters[] = {
        {"door", '+'},    {"trap", '^'},    {"sign", '='},    {"gate", ':'},
        {"lever", '%'},   {"torch", '*'},   {"pillar", '|'},  {"shroom", ','},
        {"boulder", 'O'}, {"trainer", '!'}, {"storage", '?'}, {"trigger", '_'}};
    if (const auto* exit = dynamic_cast<const Entrance*>(&tile)) {
        return exit->goingUp() ? '<' : '>';
    }
    const std::string& kind = tile.getType();
    for (const auto& [word, character] : kCharacters) {
        if (kind == word) {
            return character;
        }
    }
    return '.';
}

} // namespace

// Draws one character a cell, the first that applies of living creature, item, top tile and bare
// ground, and ends each row with a line break. One room therefore takes 32 * 31 = 992 characters.
// Corpses and lights do not show.
std::string Area::toString() const {
    std::string text;
    text.reserve(std::size_t((totalWidth + 1) * totalHeight));
    for (int y = 0; y < totalHeight; ++y) {
        for (int x = 0; x < totalWidth; ++x) {
            if (getCreature(x, y)) {
                text += '@';
            } else if (getTopItem(x, y)) {
                text += '$';
            } else if (TilePtr top = getTile(x, y)) {
                text += tileCharacter(*top);
            } else {
                text += isFloor(x, y) ? '.' : '#';
            }
        }
        text += '\n';
    }
    return text;
}

// ---- The chain -----------------------------------------------------------------------------

std::shared_ptr<Area> Area::getFirstArea() {
    std::shared_ptr<Area> level = weak_from_this().lock();
    while (level && level->getPrevArea()) {
        level = level->getPrevArea();
    }
    return level;
}

std::shared_ptr<Area> Area::getLastArea() {
    std::shared_ptr<Area> level = weak_from_this().lock();
    while (level && level->next) {
        level = level->next;
    }
    return level;
}

int Area::countAreas() const {
    const Area* first = this;
    // The links up are weak and the links down own, so the chain forms no ownership cycle and the
    // first level keeps the others alive.
    for (auto up = prev.lock(); up; up = up->prev.lock()) {
        first = up.get();
    }
    int count = 1;
    for (const Area* level = first; level->next; level = level->next.get()) {
        ++count;
    }
    return count;
}

int Area::getAreaIndex() const {
    int index = 0;
    for (auto up = prev.lock(); up; up = up->prev.lock()) {
        ++index;
    }
    return index;
}

// ---- Wall shapes and overlay ---------------------------------------------------------------

namespace {

// The 3 x 3 block around a cell, clipped to the level, as a rectangle.
struct Block {
    int x;
    int y;
    int w;
    int h;
};

// The centre must lie inside the level, so each side loses at most one row or column. In a level
// of 31 by 31, (0, 0) gives x 0, y 0 and size 2 by 2; (30, 30) gives x 29, y 29 and the same size.
Block clippedBlock(int x, int y, int totalWidth, int totalHeight) {
    Block b{x - 1, y - 1, 3, 3};
    if (b.x < 0) {
        b.x = 0;
        --b.w;
    }
    if (b.y < 0) {
        b.y = 0;
        --b.h;
    }
    if (b.x + b.w > totalWidth) {
        --b.w;
    }
    if (b.y + b.h > totalHeight) {
        --b.h;
    }
    return b;
}

} // namespace

// Adds the weight of each neighbour that passes the test; cells outside the level add nothing. The
// loop also visits the cell itself, but setWallTile, createOverlay and createFogOfWarTile ask only
// about cells that fail the test, so the centre adds nothing and the sum can serve as an index
// into WALL_MASK.
int Area::neighbourMask(int x, int y, bool (Area::*test)(int, int) const) const {
    int mask = 0;
    for (int i = 0; i < 9; ++i) {
        int cx = x - 1 + i % 3;
        int cy = y - 1 + i / 3;
        if (contains(cx, cy) && (this->*test)(cx, cy)) {
            mask += WALL_BITS[std::size_t(i)];
        }
    }
    return mask;
}

// A wall cell gets its shape from the floor around it; one that touches no floor becomes
// VOID_TILE, which createFogOfWarTile then leaves at 0.
void Area::setWallTile(int x, int y) {
    int index = cellIndex(x, y);
    if (isFloor(x, y)) {
        walls[std::size_t(index)] = FLOOR_TILE;
        return;
    }
    int shape = WALL_MASK[std::size_t(neighbourMask(x, y, &Area::isFloor))];
    walls[std::size_t(index)] = shape == 0 ? VOID_TILE : shape;
}

void Area::createWalls() {
    createWalls(0, 0, totalWidth, totalHeight);
}

void Area::createWalls(int x, int y, int w, int h) {
    if (!rectangleInside(x, y, w, h)) {
        return;
    }
    for (int i = 0; i < w * h; ++i) {
        setWallTile(x + i % w, y + i / w);
    }
}

void Area::createWalls(int x, int y) {
    if (!contains(x, y)) {
        return;
    }
    Block b = clippedBlock(x, y, totalWidth, totalHeight);
    createWalls(b.x, b.y, b.w, b.h);
}

void Area::setOverlayTile(int x, int y) {
    int shape = WALL_MASK[std::size_t(neighbourMask(x, y, &Area::isOverlay))];
    overlay[std::size_t(cellIndex(x, y))] = shape == 0 ? VOID_TILE : shape;
}

void Area::setTransitionPiece(int x, int y) {
    // A straight wall with floor on one side meets the overlay region along the wall: the
    // piece that joins both, by the side the region lies on and the cell's parity. The tests
    // use the bounds of one room, as map files set overlay bits in the first room only.
    int parity = (x % 2) + 2 * (y % 2);
    int piece = VOID_TILE;
    // Shapes 21 and 2 look west before east, 5 and 8 north before south, and the first side with
    // overlay decides. Other shapes get no joining piece.
    switch (getWallTile(x, y)) {
    case 21:
        if (x > 0 && isOverlay(x - 1, y)) {
            piece = OVERLAY_NW_TO_NE;
        } else if (x < 30 && isOverlay(x + 1, y)) {
            piece = OVERLAY_NE_TO_NW;
        }
        break;
    case 5:
        if (y > 0 && isOverlay(x, y - 1)) {
            piece = OVERLAY_NE_TO_SE;
        } else if (y < 30 && isOverlay(x, y + 1)) {
            piece = OVERLAY_SE_TO_NE;
        }
        break;
    case 2:
        if (x > 0 && isOverlay(x - 1, y)) {
            piece = OVERLAY_SW_TO_SE;
        } else if (x < 30 && isOverlay(x + 1, y)) {
            piece = OVERLAY_SE_TO_SW;
        }
        break;
    case 8:
        if (y > 0 && isOverlay(x, y - 1)) {
            piece = OVERLAY_NW_TO_SW;
        } else if (y < 30 && isOverlay(x, y + 1)) {
            piece = OVERLAY_SW_TO_NW;
        }
        break;
    default:
        break;
    }
    // The parity, 0 to 3, picks one of four consecutive values from the piece's constant on: cell
    // (5, 3) adds 1 + 2 = 3. VOID_TILE stays as it is, so a cell without a piece is not shifted to
    // another value.
    overlay[std::size_t(cellIndex(x, y))] = piece == VOID_TILE ? VOID_TILE : piece + parity;
}

void Area::createOverlay() {
    createOverlay(0, 0, totalWidth, totalHeight);
}

// The wall layer must be current, as the joining pieces depend on getWallTile. The edge of the
// region is put on the plain floor beside it; cells that carry the overlay bit themselves get
// VOID_TILE.
void Area::createOverlay(int x, int y, int w, int h) {
    if (!rectangleInside(x, y, w, h)) {
        return;
    }
    for (int i = 0; i < w * h; ++i) {
        int cx = x + i % w;
        int cy = y + i / w;
        if (isFloor(cx, cy) && !isOverlay(cx, cy)) {
            setOverlayTile(cx, cy);
        } else if (isWall(cx, cy) && !isOverlay(cx, cy)) {
            setTransitionPiece(cx, cy);
        } else {
            overlay[std::size_t(cellIndex(cx, cy))] = VOID_TILE;
        }
    }
}

void Area::createOverlay(int x, int y) {
    if (!contains(x, y)) {
        return;
    }
    Block b = clippedBlock(x, y, totalWidth, totalHeight);
    createOverlay(b.x, b.y, b.w, b.h);
}

bool Area::isGranite(int x, int y) const {
    if (!nearLevel(x, y)) {
        return false;
    }
    for (int i = 0; i < 9; ++i) {
        int cx = x - 1 + i % 3;
        int cy = y - 1 + i / 3;
        if (contains(cx, cy) && getOverlayTile(cx, cy) > 0) {
            return true;
        }
    }
    return false;
}

// ---- Light and fog of war ------------------------------------------------------------------

void Area::createShadows() {
    createShadows(0, 0, totalWidth, totalHeight);
}

// Works in three passes: darken the rectangle, let the sources shine, then give the lit cells
// their edge shapes. The shapes must wait for the last source, since they depend on which
// neighbours stayed dark. Sources of the whole level take part, because one outside the rectangle
// can shine into it.
void Area::createShadows(int x, int y, int w, int h) {
    if (!rectangleInside(x, y, w, h)) {
        return;
    }
    for (int i = 0; i < w * h; ++i) {
        shadows[std::size_t(cellIndex(x + i % w, y + i / w))] = SHADOW_TILE;
    }
    // By index: a source never changes the lists, and the list may not be copied per turn.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const TilePtr& tile = tiles[i];
        if (int radius = tile->getLightRadius(); radius > 0) {
            fillShadows(tile->getX(), tile->getY(), radius);
        }
    }
    for (std::size_t i = 0; i < creatures.size(); ++i) {
        const CreaturePtr& creature = creatures[i];
        if (int radius = creature->getLightRadius(); radius > 0) {
            fillShadows(creature->getX(), creature->getY(), radius);
        }
    }
    for (int i = 0; i < w * h; ++i) {
        int cx = x + i % w;
        int cy = y + i / w;
        if (shadows[std::size_t(cellIndex(cx, cy))] == LIGHT_TILE) {
            setShadowTile(cx, cy);
        }
    }
}

void Area::createShadows(int x, int y) {
    if (!contains(x, y)) {
        return;
    }
    Block b = clippedBlock(x, y, totalWidth, totalHeight);
    createShadows(b.x, b.y, b.w, b.h);
}

// The hero must exist; fillShadows checks that before calling. Both directions are tried because a
// line and its reverse can cross different cells: walkLine goes from (0, 0) to (4, 2) by way of
// (1, 1), (2, 1) and (3, 2), but back by way of (3, 1), (2, 1) and (1, 0).
bool Area::isSeenFromHero(int x, int y) const {
    const auto& hero = Singletons::player;
    int hx = hero->getX();
    int hy = hero->getY();
    return (hx == x && hy == y) || lineOfSight(hx, hy, x, y, 1) || lineOfSight(x, y, hx, hy, 1);
}

// On the hero's level a source the hero cannot see lights nothing; a visible one lights the floor
// in line with it and marks that floor as known. The wall layer must be current, as it decides
// what counts as floor.
void Area::fillShadows(int x, int y, int radius) {
    if (radius < 0 || !nearLevel(x, y)) {
        return;
    }
    // The hero's cell means something only on the hero's own level: elsewhere the light shines
    // as it does with no hero and explores nothing.
    bool explore = false;
    if (const auto& hero = Singletons::player; hero && hero->getArea().get() == this) {
        if (!isSeenFromHero(x, y)) {
            return;
        }
        explore = true;
    }
    // The square clipped to the level; a huge radius reaches the whole level and no further.
    Span columns = spanWithin(x, radius, totalWidth);
    Span rows = spanWithin(y, radius, totalHeight);
    for (int cy = rows.first; cy <= rows.last; ++cy) {
        for (int cx = columns.first; cx <= columns.last; ++cx) {
            if (getWallTile(cx, cy) != FLOOR_TILE ||
                !(lineOfSight(x, y, cx, cy, 1) || lineOfSight(cx, cy, x, y, 1))) {
                continue;
            }
            shadows[std::size_t(cellIndex(cx, cy))] = LIGHT_TILE;
            if (explore) {
                setKnown(cx, cy, true);
            }
            // Cells on the rim of the square do not light the walls around them, so light stays
            // within the radius: with radius 2 at x = 10 the inner columns are 9 to 11, and their
            // neighbours lie at 8 to 12 at most.
            bool inner =
                cy != y - radius && cy != y + radius && cx != x - radius && cx != x + radius;
            if (inner) {
                fillWallsWithLight(cx, cy, explore);
            }
        }
    }
}

void Area::fillWallsWithLight(int x, int y, bool explore) {
    if (!nearLevel(x, y)) {
        return;
    }
    for (int i = 0; i < 9; ++i) {
        int cx = x - 1 + i % 3;
        int cy = y - 1 + i / 3;
        if (!contains(cx, cy)) {
            continue;
        }
        bool lit = getWallTile(cx, cy) < FLOOR_TILE;
        // A floor cell whose top tile can be closed is lit like a wall, from the floor beside it,
        // without needing a line of sight of its own.
        if (!lit && isFloor(cx, cy)) {
            TilePtr top = getTile(cx, cy);
            lit = top && top->isClosable();
        }
        if (lit) {
            shadows[std::size_t(cellIndex(cx, cy))] = LIGHT_TILE;
            if (explore) {
                setKnown(cx, cy, true);
            }
        }
    }
}

// Sums the dark straight neighbours, 1 for north, 2 for west, 4 for east and 8 for south: dark to
// the north and east gives 5. Cells beyond the level's border count as dark. Floor and walls have
// tables of their own, both indexed by this sum, 0 to 15.
void Area::setShadowTile(int x, int y) {
    static constexpr Location kStraight[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    static constexpr int kWeights[4] = {1, 2, 4, 8};
    int mask = 0;
    for (int i = 0; i < 4; ++i) {
        int cx = x + kStraight[i].x;
        int cy = y + kStraight[i].y;
        if (!contains(cx, cy) || shadows[std::size_t(cellIndex(cx, cy))] == SHADOW_TILE) {
            mask += kWeights[i];
        }
    }
    const auto& table = getWallTile(x, y) == FLOOR_TILE ? SHADOW_FLOOR_MASK : SHADOW_WALL_MASK;
    shadows[std::size_t(cellIndex(x, y))] = table[std::size_t(mask)];
}

bool Area::isLit(int x, int y) const {
    return contains(x, y) && shadows[std::size_t(cellIndex(x, y))] != SHADOW_TILE;
}

int Area::getShadowTile(int x, int y) const {
    return layerValue(shadows, x, y, SHADOW_TILE);
}

// The fog of a cell depends on which neighbours are known, so the whole block around it is
// refreshed; createFogOfWarTile skips cells outside.
void Area::setKnown(int x, int y, bool known) {
    Room* room = roomOf(x, y);
    if (!room) {
        return;
    }
    room->setKnown(x % kRoomSize, y % kRoomSize, known);
    for (int i = 0; i < 9; ++i) {
        createFogOfWarTile(x - 1 + i % 3, y - 1 + i / 3);
    }
}

// Reveals a square without regard to sight. The type of the third argument picks the overload:
// true marks one cell, while 1 marks up to nine.
void Area::setKnown(int x, int y, int radius) {
    if (radius < 0) {
        return;
    }
    Span columns = spanWithin(x, radius, totalWidth);
    Span rows = spanWithin(y, radius, totalHeight);
    for (int cy = rows.first; cy <= rows.last; ++cy) {
        for (int cx = columns.first; cx <= columns.last; ++cx) {
            setKnown(cx, cy, true);
        }
    }
}

// The result is 0 for a known cell, for a void cell and for an unknown cell with no known
// neighbour, so 0 alone does not mean that a cell is known. Reads the wall layer, which must be
// current.
void Area::createFogOfWarTile(int x, int y) {
    if (!contains(x, y)) {
        return;
    }
    int value = 0;
    if (!isKnown(x, y) && getWallTile(x, y) != VOID_TILE) {
        value = WALL_MASK[std::size_t(neighbourMask(x, y, &Area::isKnown))];
    }
    fogOfWar[std::size_t(cellIndex(x, y))] = value;
}

void Area::createFogOfWar() {
    for (int y = 0; y < totalHeight; ++y) {
        for (int x = 0; x < totalWidth; ++x) {
            createFogOfWarTile(x, y);
        }
    }
}

// ---- Sight ---------------------------------------------------------------------------------

bool Area::isPassable(int x, int y, bool seeThrough) const {
    if (!contains(x, y)) {
        return false;
    }
    // The top tile overrules the floor bit, which is not looked at when there is a tile. A closed,
    // unbroken tile blocks both uses; one that is merely impassable blocks movement but not
    // seeThrough.
    if (TilePtr top = getTile(x, y)) {
        if (top->isClosed() && !top->isBroken()) {
            return false;
        }
        return seeThrough || !top->isImpassable();
    }
    return isFloor(x, y);
}

namespace {

// The Bresenham walk from (x0, y0) to (x1, y1): visits every cell after the start in order
// and stops early when the visitor answers false.
template <typename Visit>
void walkLine(int x0, int y0, int x1, int y1, Visit visit) {
    int sx = x1 < x0 ? -1 : 1;
    int sy = y1 < y0 ? -1 : 1;
    int dx = 2 * std::abs(x1 - x0);
    int dy = 2 * std::abs(y1 - y0);
    int x = x0;
    int y = y0;
    // The longer axis advances by one each step, and the error term decides when the other
    // follows. From (0, 0) to (4, 2) dx is 8, dy is 4 and err starts at 0, so y rises on the first
    // step. A line from a point to itself takes the other branch and visits nothing.
    if (dx > dy) {
        int err = dy - dx / 2;
        while (x != x1) {
            if (err >= 0) {
                y += sy;
                err -= dx;
            }
            x += sx;
            err += dy;
            if (!visit(x, y)) {
                return;
            }
        }
    } else {
        int err = dx - dy / 2;
        while (y != y1) {
            if (err >= 0) {
                x += sx;
                err -= dy;
            }
            y += sy;
            err += dx;
            if (!visit(x, y)) {
                return;
            }
        }
    }
}

} // namespace

// Handles a move of two cells by one, where a line is open if one of the two cells between is.
// From (5, 5) to (7, 6) it tries (6, 5), then (6, 6). The goal must be see-through, and so must
// the start unless the tolerance is 2 or more. An empty answer is no refusal: the callers go on to
// the ordinary walk.
std::optional<Location> Area::knightsMiddle(int x0, int y0, int x1, int y1, int tolerance) const {
    bool across = std::abs(x1 - x0) == 2 && std::abs(y1 - y0) == 1;
    bool down = std::abs(x1 - x0) == 1 && std::abs(y1 - y0) == 2;
    if ((!across && !down) || !(seeThrough(x0, y0) || tolerance >= 2) || !seeThrough(x1, y1)) {
        return std::nullopt;
    }
    if (across) {
        int m = std::min(x0, x1) + 1;
        if (seeThrough(m, y0)) {
            return Location(m, y0);
        }
        if (seeThrough(m, y1)) {
            return Location(m, y1);
        }
        return std::nullopt;
    }
    int m = std::min(y0, y1) + 1;
    if (seeThrough(x0, m)) {
        return Location(x0, m);
    }
    if (seeThrough(x1, m)) {
        return Location(x1, m);
    }
    return std::nullopt;
}

// On the walk, the budget drops at a blocked cell, start and goal included, and the line fails
// when it reaches 0. Tolerances 0 and 1 therefore both allow no blocked cell, and 2 allows one.
bool Area::lineOfSight(int x0, int y0, int x1, int y1, int tolerance) const {
    if (!withinReach(x0, y0) || !withinReach(x1, y1)) {
        return false;
    }
    if (knightsMiddle(x0, y0, x1, y1, tolerance)) {
        return true;
    }
    int budget = tolerance;
    if (!seeThrough(x0, y0) && --budget <= 0) {
        return false;
    }
    bool holds = true;
    walkLine(x0, y0, x1, y1, [&](int x, int y) {
        if (!seeThrough(x, y) && --budget <= 0) {
            holds = false;
        }
        return holds;
    });
    return holds;
}

bool Area::lineOfSight(const Location& from, int x1, int y1) const {
    return lineOfSight(from.x, from.y, x1, y1, 0);
}

bool Area::lineOfSight(int x0, int y0, const Location& to) const {
    return lineOfSight(x0, y0, to.x, to.y, 0);
}

bool Area::lineOfSight(const Location& from, const Location& to) const {
    return lineOfSight(from.x, from.y, to.x, to.y, 0);
}

// Follows the same rules as lineOfSight but collects the cells, start included. On the walk,
// tolerated blocked cells are passed over without being listed, and a used-up budget returns what
// was gathered so far, so a path need not reach its goal: a caller that needs the goal has to
// compare the last cell.
Area::Path Area::getLocationsWithinPath(int x0, int y0, int x1, int y1, int tolerance) const {
    if (!withinReach(x0, y0) || !withinReach(x1, y1)) {
        return {};
    }
    if (auto middle = knightsMiddle(x0, y0, x1, y1, tolerance)) {
        return {Location(x0, y0), *middle, Location(x1, y1)};
    }
    Path cells;
    int budget = tolerance;
    if (seeThrough(x0, y0)) {
        cells.emplace_back(x0, y0);
    } else if (--budget <= 0) {
        return {};
    }
    walkLine(x0, y0, x1, y1, [&](int x, int y) {
        if (seeThrough(x, y)) {
            cells.emplace_back(x, y);
            return true;
        }
        return --budget > 0;
    });
    return cells;
}

Area::Path Area::getLocationsWithinPath(int x0, int y0, int x1, int y1) const {
    return getLocationsWithinPath(x0, y0, x1, y1, 0);
}

Area::Path Area::getLocationsWithinPath(const Location& from, int x1, int y1) const {
    return getLocationsWithinPath(from.x, from.y, x1, y1, 0);
}

Area::Path Area::getLocationsWithinPath(int x0, int y0, const Location& to) const {
    return getLocationsWithinPath(x0, y0, to.x, to.y, 0);
}

Area::Path Area::getLocationsWithinPath(const Location& from, const Location& to) const {
    return getLocationsWithinPath(from.x, from.y, to.x, to.y, 0);
}

// ---- Paths and steps -----------------------------------------------------------------------

bool Area::isDoor(int x, int y) const {
    TilePtr top = getTile(x, y);
    return top && top->getType() == "door";
}

bool Area::isClosedDoorTile(int x, int y) const {
    TilePtr top = getTile(x, y);
    return top && top->getType() == "door" && top->isClosed();
}

bool Area::isVisibleTrapTile(int x, int y) const {
    TilePtr top = getTile(x, y);
    return top && top->isVisible() && (top->getType() == "trap" || top->getType() == "trigger");
}

// Invisible creatures are ignored, so a path may lead into one. The doors flag admits closed
// doors, traps admits visible traps and triggers, and friends admits cells held by the mover's
// friends; a hidden trap does not bar the cell.
bool Area::isCellOpenForPath(int x, int y, const CreaturePtr& mover, bool doors, bool traps,
                             bool friends) const {
    if (!isPassable(x, y) && !(doors && isClosedDoorTile(x, y))) {
        return false;
    }
    if (CreaturePtr standing = getCreature(x, y)) {
        bool letThrough = standing->isInvisible() || (friends && standing->isFriend(mover));
        if (!letThrough) {
            return false;
        }
    }
    return traps || !isVisibleTrapTile(x, y);
}

// Fills outwards from the start, numbering cells by their steps, then walks from the goal back
// down the numbers. The path holds both ends, start first. It is empty when an end lies outside,
// when the goal cannot be reached and when start and goal are the same cell. Diagonal steps count
// as one and are not barred by the cells beside them.
Area::Path Area::getShortestPath(int x0, int y0, int x1, int y1, bool doors, bool traps,
                                 bool friends) const {
    if (!contains(x0, y0) || !contains(x1, y1)) {
        return {};
    }
    CreaturePtr mover = getCreature(x0, y0);
    // The fill numbers the cells by their steps from the start as MapUtils::floodFillDistance
    // does, but learns whether a cell is open (as isCellOpenForPath answers) only when the fill
    // reaches it, and stops once the goal has its number: creatures ask for paths many times a
    // turn, mostly to someone close by, and working out the whole level for each made a turn
    // cost the level's size times its crowd. The top tile and the creature of each cell come from
    // one walk of each list.
    constexpr std::int32_t kUnknown = -2;
    const std::size_t cells = std::size_t(totalWidth) * std::size_t(totalHeight);
    std::vector<const Tile*> topTile(cells, nullptr);
    for (const TilePtr& tile : tiles) {
        if (tile && contains(tile->getX(), tile->getY())) {
            topTile[std::size_t(cellIndex(tile->getX(), tile->getY()))] = tile.get();
        }
    }
    std::vector<const Creature*> standing(cells, nullptr);
    for (const CreaturePtr& c : creatures) {
        if (c && !c->isDead() && contains(c->getX(), c->getY())) {
            standing[std::size_t(cellIndex(c->getX(), c->getY()))] = c.get();
        }
    }
    // The boss can cover more than the one cell its own coordinates name, so it is asked
    // separately and, as in getCreature, takes precedence.
    const bool bossCovers = boss && !boss->isDead();
    auto isOpen = [&](int x, int y) {
        const std::size_t at = std::size_t(cellIndex(x, y));
        if (const Tile* top = topTile[at]) {
            const bool closedDoor = top->getType() == "door" && top->isClosed();
            if (!(!(top->isClosed() && !top->isBroken()) && !top->isImpassable()) &&
                !(doors && closedDoor)) {
                return false;
            }
        } else if (!isFloor(x, y)) {
            return false;
        }
        const Creature* there = standing[at];
        if (bossCovers && boss->isLocatedOver(x, y)) {
            there = boss.get();
        }
        if (there && !there->isInvisible() && !(friends && there->isFriend(mover))) {
            return false;
        }
        const Tile* top = topTile[at];
        return traps || !(top && top->isVisible() &&
                          (top->getType() == "trap" || top->getType() == "trigger"));
    };
    MapUtils::Grid grid(std::size_t(totalWidth),
                        std::vector<std::int32_t>(std::size_t(totalHeight), kUnknown));
    // The start and the goal are open whatever stands there.
    grid[std::size_t(x0)][std::size_t(y0)] = MapUtils::FLOOR;
    grid[std::size_t(x1)][std::size_t(y1)] = MapUtils::FLOOR;
    // Decides a cell on first sight and stores the answer, so isOpen runs at most once a cell.
    // FLOOR here means open but not numbered yet.
    auto value = [&](int x, int y) -> std::int32_t& {
        std::int32_t& v = grid[std::size_t(x)][std::size_t(y)];
        if (v == kUnknown) {
            v = isOpen(x, y) ? MapUtils::FLOOR : MapUtils::WALL;
        }
        return v;
    };
    // A cell's number is one more than the smallest number around it (numbers from
    // MAX_DISTANCE on do not count, so they wrap as the plain fill's do).
    auto number = [&](int x, int y) {
        // With no numbered cell around it, best stays 0 and the start gets 1. A cell next to a 3
        // and a 4 gets 4.
        std::int32_t best = 0;
        for (int i = 0; i < 9; ++i) {
            const int cx = x - 1 + i % 3;
            const int cy = y - 1 + i / 3;
            if (!contains(cx, cy)) {
                continue;
            }
            const std::int32_t v = grid[std::size_t(cx)][std::size_t(cy)];
            if (v > 0 && v < MapUtils::MAX_DISTANCE && (best == 0 || v < best)) {
                best = v;
            }
        }
        grid[std::size_t(x)][std::size_t(y)] = best + 1;
        return best + 1;
    };
    std::vector<Location> queue;
    // A cell keeps the value FLOOR until it is numbered, so it can enter the queue several times;
    // the check in the loop below passes over the repeats.
    auto enqueueAround = [&](int x, int y) {
        for (int i = 0; i < 9; ++i) {
            const int cx = x - 1 + i % 3;
            const int cy = y - 1 + i / 3;
            if (contains(cx, cy) && value(cx, cy) == MapUtils::FLOOR) {
                queue.emplace_back(cx, cy);
            }
        }
    };
    // The queue holds the cells in the order of their steps from the start, so every cell one
    // step nearer than the goal is numbered before the goal is; past the wrap the fill runs on.
    bool reached = number(x0, y0) < MapUtils::MAX_DISTANCE && x0 == x1 && y0 == y1;
    if (!reached) {
        enqueueAround(x0, y0);
    }
    for (std::size_t head = 0; !reached && head < queue.size(); ++head) {
        // Copied, and reached by index, because enqueueAround can make the queue grow and move its
        // memory.
        const Location cell = queue[head];
        if (grid[std::size_t(cell.x)][std::size_t(cell.y)] != MapUtils::FLOOR) {
            continue;
        }
        const std::int32_t n = number(cell.x, cell.y);
        if (cell.x == x1 && cell.y == y1 && n < MapUtils::MAX_DISTANCE) {
            reached = true;
            break;
        }
        enqueueAround(cell.x, cell.y);
    }
    // A goal still marked FLOOR was not reached, and one numbered 1 by the first step is the start
    // itself.
    if (grid[std::size_t(x1)][std::size_t(y1)] <= 1) {
        return {};
    }
    Path path{Location(x1, y1)};
    Location current(x1, y1);
    while (current.x != x0 || current.y != y0) {
        // Back at a 1 that is not the start, the walk has come round the numbering's wrap: in
        // a whole numbering no cell next to it holds 0, and the cells here that do (or hold
        // less) were never numbered, only looked at, so they lead nowhere.
        if (grid[std::size_t(current.x)][std::size_t(current.y)] <= 1) {
            return {};
        }
        // Steps to a neighbour numbered one lower, chosen at random among equals, so repeated
        // calls can give different paths of the same length. A goal numbered 4 passes 3 and 2 to
        // 1, a path of four cells.
        auto step = getRandomAdjacentStep(grid, current.x, current.y, -1);
        if (!step) {
            return {};
        }
        path.insert(path.begin(), *step);
        current = *step;
    }
    return path;
}

Area::Path Area::getShortestPath(int x0, int y0, int x1, int y1) const {
    return getShortestPath(x0, y0, x1, y1, false, false, false);
}

Area::Path Area::getShortestPath(int x0, int y0, int x1, int y1, bool doors) const {
    return getShortestPath(x0, y0, x1, y1, doors, false, false);
}

Area::Path Area::getShortestPath(int x0, int y0, int x1, int y1, bool doors, bool traps) const {
    return getShortestPath(x0, y0, x1, y1, doors, traps, false);
}

namespace {

std::optional<Location> pickOne(const std::vector<Location>& candidates) {
    if (candidates.empty()) {
        return std::nullopt;
    }
    // With four candidates, 0.6 gives 2.4 and so index 2. The limit to the last index guards
    // against a product that reaches the size itself. No random number is drawn for an empty list.
    auto index = std::size_t(Random::uniform() * double(candidates.size()));
    return candidates[std::min(index, candidates.size() - 1)];
}

} // namespace

// The grid is addressed by column, then row, unlike the layers, and the caller must give a cell
// inside it. A difference of -1 leads one step back towards the start of a fill.
std::optional<Location> Area::getRandomAdjacentStep(const MapUtils::Grid& grid, int x, int y,
                                                    int difference) const {
    std::int32_t wanted = grid[std::size_t(x)][std::size_t(y)] + difference;
    std::vector<Location> candidates;
    for (int i = 0; i < 9; ++i) {
        int cx = x - 1 + i % 3;
        int cy = y - 1 + i / 3;
        if (contains(cx, cy) && grid[std::size_t(cx)][std::size_t(cy)] == wanted) {
            candidates.emplace_back(cx, cy);
        }
    }
    return pickOne(candidates);
}

// The cell itself is a candidate too, if it is passable and no visible creature stands on it. An
// invisible creature does not bar its cell, so the result may be occupied.
std::optional<Location> Area::getRandomAdjacentLocation(int x, int y) const {
    if (!nearLevel(x, y)) {
        return std::nullopt;
    }
    std::vector<Location> candidates;
    for (int i = 0; i < 9; ++i) {
        int cx = x - 1 + i % 3;
        int cy = y - 1 + i / 3;
        if (!isPassable(cx, cy)) {
            continue;
        }
        CreaturePtr standing = getCreature(cx, cy);
        if (!standing || standing->isInvisible()) {
            candidates.emplace_back(cx, cy);
        }
    }
    return pickOne(candidates);
}

} // namespace quarn
