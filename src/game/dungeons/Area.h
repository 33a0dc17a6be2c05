#pragma once

#include "dungeons/Location.h"
#include "dungeons/MapUtils.h"
#include "xml/Extensible.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Boss;
class Creature;
class Item;
class Room;
class Tile;
class XMLNode;
class XMLTree;

// One dungeon level: one to four 31 x 31 rooms, the map features, items and creatures standing
// on its cells, the four per-cell layers the dungeon view draws (wall shapes, overlay, shadows,
// fog of war) and the links to the levels above and below.
//
// Cell (x, y) lies in room (y / 31) * width + x / 31 as its cell (x % 31, y % 31); its entry in
// each per-cell layer is y * totalWidth + x. A cell outside the level reads as unexplored rock
// with wall and overlay index -1, shadow 1 and fog 0; setters ignore it.
//
// Threads: no operation of the level takes a lock, and neither do its rooms, tiles or the grid
// helpers. Callers hold Sequencer::sceneLock(): the turn loop and the view on the render thread,
// the map editor and the windows on the main thread.
//
// Ownership: the level owns its rooms, layers and its three lists. `next` is owned, `prev` is
// not, so whoever holds the first level keeps the chain alive. A level whose creatures learn
// where they stand must itself be held by a std::shared_ptr.
class Area : public std::enable_shared_from_this<Area>, public Extensible {
public:
    using TilePtr = std::shared_ptr<Tile>;
    using ItemPtr = std::shared_ptr<Item>;
    using CreaturePtr = std::shared_ptr<Creature>;
    // An ordered run of cells; empty stands for "no path" or "no cells".
    using Path = std::vector<Location>;

    static constexpr int MAX_ROOMS = 4;
    static constexpr int CUSTOM_AREAS = 20;
    static constexpr int MAX_RADIUS = 12;

    // Wall and overlay indices.
    static constexpr int VOID_TILE = -1;
    static constexpr int FLOOR_TILE = 47;
    // Weights of the 3 x 3 block in scan order: NW, N, NE, W, centre, E, SW, S, SE.
    static constexpr std::array<int, 9> WALL_BITS{1, 2, 4, 8, 0, 16, 32, 64, 128};
    // Neighbour mask to shape 0 to 46 (diagonals count only without a straight neighbour
    // beside them).
    static const std::array<int, 256> WALL_MASK;
    static constexpr int OVERLAY_NE_TO_NW = 48;
    static constexpr int OVERLAY_NW_TO_NE = 52;
    static constexpr int OVERLAY_SE_TO_NE = 56;
    static constexpr int OVERLAY_NE_TO_SE = 60;
    static constexpr int OVERLAY_SE_TO_SW = 64;
    static constexpr int OVERLAY_SW_TO_SE = 68;
    static constexpr int OVERLAY_SW_TO_NW = 72;
    static constexpr int OVERLAY_NW_TO_SW = 76;

    // Shadow indices: 0 lit, 1 dark, 2 to 5 lit with a dark corner (N+W, N+E, W+S, E+S).
    static constexpr int LIGHT_TILE = 0;
    static constexpr int SHADOW_TILE = 1;
    // Weights of the straight neighbours in scan order: N 1, W 2, E 4, S 8.
    static constexpr std::array<int, 9> SHADOW_BITS{0, 1, 0, 2, 0, 4, 0, 8, 0};
    static constexpr std::array<int, 16> SHADOW_FLOOR_MASK{0, 0, 0, 2, 0, 3, 0, 0,
                                                           0, 0, 4, 0, 5, 0, 0, 1};
    static constexpr std::array<int, 16> SHADOW_WALL_MASK{0, 0, 0, 2, 0, 3, 0, 1,
                                                          0, 0, 4, 1, 5, 1, 1, 1};

    // Count words of the cell texts.
    static constexpr std::array<const char*, 6> NUMBERS{"zero",  "one",  "two",
                                                        "three", "four", "five"};

    // w x h rooms when both are positive and w * h <= 4; otherwise each clamped into 1 to 2.
    Area(int w, int h);
    // Name, description, size, rooms, layers and duplicates of every tile, item and creature;
    // neither the links, the sheets, the arrival cell nor the boss.
    Area(const Area& source);
    Area& operator=(const Area&) = delete;
    virtual ~Area();

    const std::optional<std::string>& getName() const { return name; }
    const std::optional<std::string>& getDesc() const { return desc; }
    // None and the exact text "null" clear the field.
    void setName(const std::optional<std::string>& text);
    void setDesc(const std::optional<std::string>& text);
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getTotalWidth() const { return totalWidth; }
    int getTotalHeight() const { return totalHeight; }
    const std::optional<std::string>& getTileset() const { return tileset; }
    const std::optional<std::string>& getOverset() const { return overset; }
    const std::optional<std::string>& getFloorset() const { return floorset; }
    const std::shared_ptr<Boss>& getBoss() const { return boss; }
    // The hero's arrival cell named by a map file.
    const std::optional<Location>& getSpawn() const { return spawn; }
    void setSpawn(const std::optional<Location>& cell) { spawn = cell; }
    // Looks the boss up: the first creature of the list of kind Boss, or none. The level's
    // readers run it; a boss added later is not the level's boss.
    void checkAndSetBoss();

    // Rooms by room coordinates; none and ignored outside the level.
    std::shared_ptr<Room> getRoom(int rx, int ry) const;
    void setRoom(std::shared_ptr<Room> room, int rx, int ry);

    bool contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < totalWidth && y < totalHeight;
    }
    bool isFloor(int x, int y) const;
    bool isWall(int x, int y) const { return !isFloor(x, y); }
    bool isKnown(int x, int y) const;
    bool isOverlay(int x, int y) const;
    void setFloor(int x, int y, bool open);
    void setOverlay(int x, int y, bool on);
    // Sets or clears the explored bit, then refreshes the fog of the 3 x 3 block around it.
    void setKnown(int x, int y, bool known);
    // Explores every cell of the square of that radius around the cell.
    void setKnown(int x, int y, int radius);

    // Tiles. Blood pools form the run at the front of the list, newest first.
    void addTile(const TilePtr& tile, int x, int y);
    // With the flag set the tile goes right after the blood run, below every other tile.
    void addTile(const TilePtr& tile, int x, int y, bool belowOthers);
    // The cell's top tile (the one nearest the end of the list), or none. A torch's light is
    // passed over: it is never drawn and nothing acts on it, so to every rule its cell holds what
    // lies under it.
    TilePtr getTile(int x, int y) const;
    // The top tile with a torch's light counted: what the map file and the editor see of a cell,
    // and what clearing a cell removes first.
    TilePtr getTileOrLight(int x, int y) const;
    TilePtr getTile(int index) const;
    int getTileCount() const { return int(tiles.size()); }
    bool removeTile(const TilePtr& tile);
    TilePtr removeTile(int x, int y);
    // Every tile of the cell, a torch with its light and a symbol with all its outer pieces.
    void removeAllTiles(int x, int y);
    int getBloodCount() const;
    TilePtr getBloodTile(int x, int y) const;
    TilePtr getDecalTile(int x, int y) const;

    // Items. A stackable item is poured into the piles of its cell first.
    void addItem(const ItemPtr& item, int x, int y);
    // Appends the item as a pile of its own.
    void addStack(const ItemPtr& item, int x, int y);
    ItemPtr getItem(int index) const;
    int getItemCount() const { return int(items.size()); }
    ItemPtr getTopItem(int x, int y) const;
    ItemPtr getBottomItem(int x, int y) const;
    // Bottom first.
    std::vector<ItemPtr> getItems(int x, int y) const;
    int getItemCountAt(int x, int y) const;
    // Removes the cell's top item, clearing its corpses with blood unless the newest corpse
    // there is the boss's.
    ItemPtr removeItem(int x, int y);
    bool removeItem(const ItemPtr& item);
    // Every item of the cell except the crown, clearing the corpses with blood.
    void removeAllItems(int x, int y);

    // Creatures, the hero and corpses included, in the order they take their turns.
    void addCreature(const CreaturePtr& creature, int x, int y);
    CreaturePtr getCreature(int index) const;
    int getCreatureCount() const { return int(creatures.size()); }
    CreaturePtr getCreature(int x, int y) const { return getCreature(x, y, false); }
    // Unless exactOnly is set a living boss whose body covers the cell comes first; then the
    // newest living creature standing exactly there.
    CreaturePtr getCreature(int x, int y, bool exactOnly) const;
    // The newest creature, living or dead, with that id.
    CreaturePtr getCreature(const std::optional<std::string>& id) const;
    CreaturePtr getDeadCreature(int x, int y) const;
    // What getTile(x, y) and getCreature(x, y) give for every cell of the square from (x0, y0)
    // to (x1, y1), row by row, found in one walk over each list: a look at many cells costs no
    // more walks than a look at one. Empty when the corners are the wrong way round.
    struct CellContents {
        TilePtr tile;
        CreaturePtr creature;
    };
    std::vector<CellContents> getSquareContents(int x0, int y0, int x1, int y1) const;
    CreaturePtr removeCreature(int x, int y);
    bool removeCreature(const CreaturePtr& creature);
    void removeAllCreatures(int x, int y);
    void removeAllDeadCreatures(int x, int y);
    // Corpse clearing: nothing during the first phase of the final battle; with blood a
    // spatter and a pool when a corpse lies there; then every corpse goes.
    void removeAllDeadCreatures(int x, int y, bool blood);
    bool containsNamedCreature(const std::string& creatureName) const;

    // All rooms, layers and lists emptied; sheets, arrival cell, boss, links and names stay.
    void clearAllElements();
    // The cell's floor and explored bits (not its overlay), its layers and everything on it.
    void clearAllElements(int x, int y);
    void clearAllElements(int x, int y, int w, int h);
    // The first cell in scan order whose top tile is a way up (down), else the arrival cell.
    std::optional<Location> getEntranceUp() const;
    std::optional<Location> getEntranceDown() const;
    // A character picture of the level, one line per row.
    std::string toString() const;

    // The chain of levels. Each setter sets one link only.
    std::shared_ptr<Area> getNextArea() const { return next; }
    std::shared_ptr<Area> getPrevArea() const { return prev.lock(); }
    void setNextArea(std::shared_ptr<Area> level) { next = std::move(level); }
    void setPrevArea(const std::shared_ptr<Area>& level) { prev = level; }
    std::shared_ptr<Area> getFirstArea();
    std::shared_ptr<Area> getLastArea();
    int countAreas() const;
    int getAreaIndex() const;

    // Wall shapes and overlay.
    int getWallTile(int x, int y) const { return layerValue(walls, x, y, VOID_TILE); }
    int getOverlayTile(int x, int y) const { return layerValue(overlay, x, y, VOID_TILE); }
    void createWalls();
    void createWalls(int x, int y, int w, int h);
    void createWalls(int x, int y);
    void createOverlay();
    void createOverlay(int x, int y, int w, int h);
    void createOverlay(int x, int y);
    // Any cell of the 3 x 3 block carries an overlay piece: the wall cannot be dug.
    bool isGranite(int x, int y) const;

    // Light and fog of war, from the hero's point of view.
    void createShadows();
    void createShadows(int x, int y, int w, int h);
    void createShadows(int x, int y);
    // One light source of radius r at the cell.
    void fillShadows(int x, int y, int radius);
    // Lights the walls and closable tiles around a lit floor cell.
    void fillWallsWithLight(int x, int y, bool explore);
    // Inside the level and not dark (soft corners count as lit).
    bool isLit(int x, int y) const;
    virtual int getShadowTile(int x, int y) const;
    int getFogOfWarTile(int x, int y) const { return layerValue(fogOfWar, x, y, 0); }
    void createFogOfWar();

    // Sight and passability. Seeing through (`seeThrough`) ignores impassable tiles that are
    // not closed.
    bool isPassable(int x, int y, bool seeThrough) const;
    bool isPassable(int x, int y) const { return isPassable(x, y, false); }
    // The line may cross blocked cells up to the tolerance (it fails at blocked cell number
    // tolerance, at the first for 0 and 1).
    virtual bool lineOfSight(int x0, int y0, int x1, int y1, int tolerance) const;
    bool lineOfSight(int x0, int y0, int x1, int y1) const {
        return lineOfSight(x0, y0, x1, y1, 0);
    }
    bool lineOfSight(const Location& from, int x1, int y1) const;
    bool lineOfSight(int x0, int y0, const Location& to) const;
    bool lineOfSight(const Location& from, const Location& to) const;
    // The see-through cells of the line; empty for none.
    Path getLocationsWithinPath(int x0, int y0, int x1, int y1, int tolerance) const;
    Path getLocationsWithinPath(int x0, int y0, int x1, int y1) const;
    Path getLocationsWithinPath(const Location& from, int x1, int y1) const;
    Path getLocationsWithinPath(int x0, int y0, const Location& to) const;
    Path getLocationsWithinPath(const Location& from, const Location& to) const;

    // Paths and steps.
    bool isDoor(int x, int y) const;
    bool isClosedDoorTile(int x, int y) const;
    bool isVisibleTrapTile(int x, int y) const;
    // A shortest path in king's moves, start first; empty for none. The flags let closed
    // doors, visible traps and triggers, and creatures that count the mover a friend be
    // crossed. Equally short routes are chosen between at random.
    Path getShortestPath(int x0, int y0, int x1, int y1, bool doors, bool traps,
                         bool friends) const;
    Path getShortestPath(int x0, int y0, int x1, int y1) const;
    Path getShortestPath(int x0, int y0, int x1, int y1, bool doors) const;
    Path getShortestPath(int x0, int y0, int x1, int y1, bool doors, bool traps) const;
    // A random walkable cell of the 3 x 3 block without a visible living creature.
    std::optional<Location> getRandomAdjacentLocation(int x, int y) const;

    // ---- The level element of the hero's save
    // The most rooms a saved level element may ask for; larger counts are read as damage.
    static constexpr int MAX_SAVED_ROOMS = 16;
    // A level read from its element, with the four per-cell layers computed afresh; none gives
    // a level without rooms.
    explicit Area(const std::shared_ptr<XMLNode>& element);
    // The "area" element: rooms, tiles, items and creatures (the hero left out).
    std::shared_ptr<XMLTree> toXMLTree() const override;
    // Replaces the rooms and the three lists with those of the element. Damaged sizes give one
    // all-rock room and empty lists, with a log line.
    void fromXMLNode(const std::shared_ptr<XMLNode>& element) override;

    // ---- Map files
    // A map is read only when both sizes are multiples of 31 giving 1 to MAX_ROOMS rooms.
    static bool isMapSize(int w, int h);
    // Draws the stairs flag (below 0.5), then reads in play mode.
    static std::shared_ptr<Area> createAreaFromFile(const std::string& path);
    static std::shared_ptr<Area> createAreaFromFile(const std::string& path, bool stairs);
    // The checked map file (Singletons::readData) read by createAreaFromData.
    static std::shared_ptr<Area> createAreaFromFile(const std::string& path, bool stairs,
                                                    bool editor);
    // A new level, never none: the map's, or an ordinary cave with one exit when the map is
    // unreadable.
    static std::shared_ptr<Area> createAreaFromData(const std::shared_ptr<XMLTree>& tree,
                                                    bool stairs, bool editor);
    // The rows of a map as a code grid, before any turn; none when the map is unreadable.
    static std::optional<MapUtils::Grid> readMapGrid(const std::shared_ptr<XMLNode>& root);
    // Loads a code grid into the level: floor, features by cell code, creatures and, with the
    // population flag (never in the editor), random items and creatures. Adds to the level
    // without clearing it; nothing for no level or no grid.
    static void randomizeArea(const std::shared_ptr<Area>& level, const MapUtils::Grid* grid,
                              bool stairs);
    static void randomizeArea(const std::shared_ptr<Area>& level, const MapUtils::Grid* grid,
                              bool stairs, bool populate);
    static void randomizeArea(const std::shared_ptr<Area>& level, const MapUtils::Grid* grid,
                              bool stairs, bool populate, bool editor);
    // Writes the level as a map file through the data store; false for a level that is not one
    // room (nothing written) and when the write fails (the old file stays).
    bool saveCustomArea(const std::string& path) const;
    bool saveCustomArea(const std::string& path, bool random) const;
    // The map-file character of the cell, from its top tile and floor bit.
    char getMapCharacter(int x, int y) const;

    // ---- Level selection
    static std::shared_ptr<Area> createArea(int exits, bool stairs, bool special);
    static std::shared_ptr<Area> createArea(int exits, bool stairs);
    static std::shared_ptr<Area> createArea(int exits);
    static std::shared_ptr<Area> createMerchantArea(int exits, bool stairs);
    static std::shared_ptr<Area> createMerchantArea(int exits);
    // One of the shipped maps; its exits are as the map has them.
    static std::shared_ptr<Area> createCustomArea(bool stairs);
    // An ordinary cave of one block, its sections across and down drawn first.
    static std::shared_ptr<Area> createOrdinaryCave(int exits, bool stairs);

    // Free cells: walkable, without a tile and without a living creature (a boss covers every
    // cell of its body). Counted and drawn in row order, north to south, west to east.
    int getPassableTiles() const;
    // In the square of that radius around the cell, tiles allowed.
    int getPassableTiles(int x, int y, int radius) const;
    // One free cell, drawn from all of them; none when there is none (the draw still happens).
    std::optional<Location> getRandomLocation() const;
    // One free cell of slice number part when the free cells are cut into parts equal slices
    // (the remainder is never chosen); none for a part outside the slices.
    std::optional<Location> getRandomLocation(int part, int parts) const;
    // One free cell of the square (tiles allowed); none, without a draw, when there is none.
    std::optional<Location> getRandomLocation(int x, int y, int radius) const;
    // The free cells of getPassableTiles(), in row order: for a caller that places many things
    // and keeps the list up to date itself instead of having it listed again for each.
    std::vector<Location> freeCells() const;
    // The draw of getRandomLocation(part, parts) from such a list.
    static std::optional<Location> drawFromSlice(const std::vector<Location>& cells, int part,
                                                 int parts);

    // Cell shapes. Non-blocking: walkable with a walkable neighbour north or south and one west
    // or east, so something placed there leaves a way past it.
    bool isNonBlocking(int x, int y) const;
    // Walkable, one cell inside the border, with rock west or east and north or south.
    bool isCornerTile(int x, int y) const;
    // Rock in the middle of three with two rows of floor in front of it on the side the
    // direction names (0 room north, 1 south, 2 east, 3 west).
    bool isStraightWall(int x, int y, int direction) const;
    // Counts over the level: without a tile and (for floor cells) without a living creature.
    int getNumberOfNonBlockingTiles() const;
    int getNumberOfCornerTiles() const;
    int getNumberOfStraightWalls(int direction) const;
    // One member drawn in row order; none when there is none (the draw still happens).
    std::optional<Location> getRandomNonBlockingLocation() const;
    std::optional<Location> getRandomCornerLocation() const;
    // None without a draw for a direction outside 0 to 3.
    std::optional<Location> getRandomWallLocation(int direction) const;
    // The direction drawn first.
    std::optional<Location> getRandomWallLocation() const;
    // A free non-blocking cell without tile or item, at least two cells from (x, y) within the
    // square and in sight of it; none, without a draw, when there is none.
    std::optional<Location> getRandomLocationWithin(int x, int y, int radius) const;
    std::optional<Location> getRandomLocationWithin(const Location& centre, int radius) const;
    // Near the way up (or down), radius at least 3; none without an exit or arrival cell.
    std::optional<Location> getRandomSignLocation(int radius, bool down) const;
    std::optional<Location> getRandomSignLocation(int radius) const;
    std::optional<Location> getRandomSignLocation() const;
    // The cells an area effect centred on (x, y) reaches, radius 1 to 3, in row order; with
    // `free` only cells without a living creature. Empty for none.
    Path getLocationsWithinRadius(int x, int y, int radius, bool free) const;
    Path getLocationsWithinRadius(int x, int y, int radius) const;
    // Where a creature on (x, y) pushed toward (dx, dy) lands, or none.
    std::optional<Location> getKnockBackLocation(int x, int y, int dx, int dy) const;
    // The next cell of a creature fleeing toward (dx, dy); with `traps` cells with a visible
    // trap may be chosen.
    std::optional<Location> getRunAwayLocation(int x, int y, int dx, int dy, bool traps) const;
    std::optional<Location> getRunAwayLocation(int x, int y, int dx, int dy) const;
    // A nearest free lit cell in sight of (x, y), at most limit - 1 away, drawn among the
    // nearest; none when there is none.
    std::optional<Location> getMirrorImageLocation(int x, int y, int limit) const;
    std::optional<Location> getSummonDaemonLocation(int x, int y, int limit) const;
    // A free lit cell in sight within the radius, as far from (fx, fy) as the row-order
    // comparison of column and row distances makes it; logged at debug level.
    std::optional<Location> getPlaneShiftLocation(int x, int y, int fx, int fy, int radius) const;

    // ---- Searches around a seeker
    // Straight-line distance over cells, walls and sight ignored; only candidates strictly
    // inside the circle of the radius count, except that one at exactly the radius (or tied
    // with the best so far) wins a draw below 0.5. With `lit` the candidate's cell must be lit.
    // None without a seeker or a candidate.
    CreaturePtr getNearestCreature(const CreaturePtr& seeker) const;
    CreaturePtr getNearestCreature(const CreaturePtr& seeker, int radius) const;
    CreaturePtr getNearestCreature(const CreaturePtr& seeker, int radius, bool lit) const;
    CreaturePtr getNearestDeadCreature(const CreaturePtr& seeker) const;
    CreaturePtr getNearestDeadCreature(const CreaturePtr& seeker, int radius) const;
    CreaturePtr getNearestDeadCreature(const CreaturePtr& seeker, int radius, bool lit) const;
    // With `opposite` a creature of the other gender, else one of the seeker's own.
    CreaturePtr getNearestCreatureOfGender(const CreaturePtr& seeker, bool opposite) const;
    CreaturePtr getNearestCreatureOfGender(const CreaturePtr& seeker, bool opposite,
                                           int radius) const;
    CreaturePtr getNearestCreatureOfGender(const CreaturePtr& seeker, bool opposite, int radius,
                                           bool lit) const;
    // A creature that counts the seeker as a friend.
    CreaturePtr getNearestFriend(const CreaturePtr& seeker) const;
    CreaturePtr getNearestFriend(const CreaturePtr& seeker, int radius) const;
    CreaturePtr getNearestFriend(const CreaturePtr& seeker, int radius, bool lit) const;
    // A creature that counts the seeker as an enemy and is not held by the seeker's charm or
    // enslavement.
    CreaturePtr getNearestEnemy(const CreaturePtr& seeker) const;
    CreaturePtr getNearestEnemy(const CreaturePtr& seeker, int radius) const;
    CreaturePtr getNearestEnemy(const CreaturePtr& seeker, int radius, bool lit) const;
    // An invisible creature that counts the seeker as an enemy, within 6 lit cells.
    CreaturePtr getNearestInvisibleEnemy(const CreaturePtr& seeker) const;
    // The nearest visible living creature hostile towards the hero, measured from the hero,
    // on a lit cell.
    CreaturePtr getNearestPlayerTarget(int radius) const;
    ItemPtr getNearestItem(const CreaturePtr& seeker) const;
    ItemPtr getNearestItem(const CreaturePtr& seeker, int radius) const;
    ItemPtr getNearestItem(const CreaturePtr& seeker, int radius, bool lit) const;
    ItemPtr getNearestMeleeWeapon(const CreaturePtr& seeker) const;
    ItemPtr getNearestMeleeWeapon(const CreaturePtr& seeker, int radius) const;
    ItemPtr getNearestMeleeWeapon(const CreaturePtr& seeker, int radius, bool lit) const;
    ItemPtr getNearestFoodItem(const CreaturePtr& seeker) const;
    ItemPtr getNearestFoodItem(const CreaturePtr& seeker, int radius) const;
    ItemPtr getNearestFoodItem(const CreaturePtr& seeker, int radius, bool lit) const;
    // A mushroom patch, hidden ones included.
    TilePtr getNearestMushroom(const CreaturePtr& seeker) const;
    TilePtr getNearestMushroom(const CreaturePtr& seeker, int radius) const;
    TilePtr getNearestMushroom(const CreaturePtr& seeker, int radius, bool lit) const;
    // The visible creatures of the 3 x 3 block (of the square of the radius), row by row; a
    // boss once per cell of its body. None, never empty, when there is no one; none for a
    // radius below 1.
    std::optional<std::vector<CreaturePtr>> getAdjacentCreatures(int x, int y,
                                                                 bool centre = false) const;
    std::optional<std::vector<CreaturePtr>> getCreaturesWithin(int x, int y, int radius,
                                                               bool centre = false) const;

    // ---- Companions, travel and cell texts
    // Called on the new level: the leader's friends standing on the old level follow it and
    // are set down around it here. False when some friend found was not set down or none of
    // its friends stood on the old level; true when it had no friends.
    bool transferFriendsFrom(const std::shared_ptr<Area>& old, const CreaturePtr& leader);
    // The leader's friends taken off this level, each following the leader; none for none.
    std::optional<std::vector<CreaturePtr>> removeFriends(const CreaturePtr& leader);
    // Sets the friends down on free cells within 1, 2 or 3 of the leader; how many fitted.
    int addFriends(const CreaturePtr& leader, const std::vector<CreaturePtr>& friends);
    // No enemy of the hero that is visible sees it (or is seen by it).
    bool isEnterPossible() const;
    // No one counts the hero an enemy or is hostile to it, the whole floor is explored and the
    // way up can be reached (unless the path is not needed).
    bool isTravelPossible(bool pathNotNeeded = false) const;
    // What the hero finds on stepping onto the cell, or none.
    std::optional<std::string> onEntry(int x, int y) const;
    // What the hero sees looking at the cell, or none.
    std::optional<std::string> onLook(int x, int y) const;
    // What a missile or spell hits on the cell: "a wall", "a floor" or the visible feature.
    std::optional<std::string> onHit(int x, int y) const;
    std::optional<std::string> onTheHit(int x, int y) const;

    // ---- Scripted encounters
    // The group that may wait at the way up when the bottom level is cleared.
    void handleRandomEncounter();
    // 1 the prince with his guards, 2 the master assassin with his men, around the centre.
    void handleEndGameEncounter(int kind);
    // The seven once-per-account shirt events, 1 to 7.
    void handleShirtEncounter(int event);

private:
    // A range of cells along one axis.
    struct Span {
        int first;
        int last;
    };
    // centre - radius to centre + radius within 0 to size - 1, without overflowing.
    static Span spanWithin(int centre, int radius, int size);
    bool rectangleInside(int x, int y, int w, int h) const;
    // Inside the level or on the ring of cells around it.
    bool nearLevel(int x, int y) const;
    // Close enough to any level for a line walk.
    bool withinReach(int x, int y) const;

    int cellIndex(int x, int y) const { return y * totalWidth + x; }
    Room* roomOf(int x, int y) const;
    int layerValue(const std::vector<std::int32_t>& layer, int x, int y, int outside) const;

    static bool isBloodTile(const TilePtr& tile);
    static bool isDecal(const TilePtr& tile);
    // Duplicates of the tiles, a torch's light shared with the list as in the source.
    void copyTiles(const std::vector<TilePtr>& sourceTiles);
    // A new blood pool for a cleared corpse.
    static TilePtr makeBloodPool();
    void removeTopTileWithPartners(const TilePtr& top);
    void removeSymbolAround(const TilePtr& decal);
    // A light takes its torch along, a torch its light.
    void removeTorchPartner(const TilePtr& tile);
    std::optional<Location> findEntrance(bool up) const;
    // Walkable and without a living creature on it.
    bool isFreeCell(int x, int y) const;
    // The free cells of the square (tiles allowed) in row order.
    std::vector<Location> freeCellsAround(int x, int y, int radius) const;
    bool isWalkable(int x, int y) const { return isPassable(x, y, false); }
    bool isFreeOfCreatures(int x, int y) const;
    // The cells of the square of that radius around (x, y) inside the level that pass the
    // test, in row order.
    template <typename Test>
    Path cellsInSquare(int x, int y, int radius, Test test) const;
    template <typename Test>
    Path cellsOfLevel(Test test) const;
    // The cell of index floor(r * count) for one draw r; none when the list is empty.
    static std::optional<Location> drawCell(const Path& cells);
    // Walkable, lit, free and in sight of (x, y) either way: where an image or a summoned
    // creature may appear.
    bool isAppearanceCell(int x, int y, int cx, int cy) const;

    // Pours the item into the piles of its cell; true when nothing of it is left.
    bool stackItem(const ItemPtr& item, int x, int y);
    // The corpse rule of item removal: blood unless the newest corpse is the boss's.
    void clearCorpsesUnlessBoss(int x, int y);

    void setWallTile(int x, int y);
    void setOverlayTile(int x, int y);
    void setTransitionPiece(int x, int y);
    void setShadowTile(int x, int y);
    void createFogOfWarTile(int x, int y);
    int neighbourMask(int x, int y, bool (Area::*test)(int, int) const) const;
    bool isSeenFromHero(int x, int y) const;
    bool seeThrough(int x, int y) const { return isPassable(x, y, true); }
    // For a knight's move whose ends qualify: the see-through middle cell that lets the line
    // hold at once; none otherwise.
    std::optional<Location> knightsMiddle(int x0, int y0, int x1, int y1, int tolerance) const;

    bool isCellOpenForPath(int x, int y, const CreaturePtr& mover, bool doors, bool traps,
                           bool friends) const;
    std::optional<Location> getRandomAdjacentStep(const MapUtils::Grid& grid, int x, int y,
                                                  int difference) const;

    // The level save.
    // False for damaged sizes, which become one room.
    bool readSizes(const XMLNode& element);
    void readSheets(const XMLNode& element);
    void makeRooms(const XMLNode& element);
    void readContents(const XMLNode& element);
    void makeLayers();
    // Reads the sheets of a map or save, keeping only paths inside the image folder.
    static std::optional<std::string> sheetAttribute(const XMLNode& element,
                                                     const std::string& attribute,
                                                     const std::optional<std::string>& kept);

    std::optional<std::string> name;
    std::optional<std::string> desc;
    int width = 1;
    int height = 1;
    std::shared_ptr<Area> next;
    std::weak_ptr<Area> prev;
    std::vector<std::shared_ptr<Room>> rooms;
    std::vector<TilePtr> tiles;
    std::vector<ItemPtr> items;
    std::vector<CreaturePtr> creatures;
    int totalWidth = 0;
    int totalHeight = 0;
    std::vector<std::int32_t> walls;
    std::vector<std::int32_t> overlay;
    std::vector<std::int32_t> shadows;
    std::vector<std::int32_t> fogOfWar;
    std::optional<std::string> tileset;
    std::optional<std::string> overset;
    std::optional<std::string> floorset;
    std::optional<Location> spawn;
    std::shared_ptr<Boss> boss;
};

} // namespace quarn
