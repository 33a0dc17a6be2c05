#pragma once

#include "dungeons/Corridor.h"
#include "dungeons/Location.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// Code grids: the common form of generator output, map-file contents and the editor's grids.
// A grid holds columns of cells, grid[x][y]; negative values are the cell codes, 0 is floor and
// positive values are scratch (region labels, step counts). Every operation takes the grid by
// pointer and treats a null pointer as "no grid", doing nothing and answering its neutral
// result. Scan order is row by row from the north-west, each row west to east; every count,
// pick and tie follows it. Random picks take one uniform draw r and the member of index
// floor(r * count).
class MapUtils {
public:
    using Grid = std::vector<std::vector<std::int32_t>>;

    static constexpr std::int32_t WALL = -1;
    static constexpr std::int32_t FLOOR = 0;
    static constexpr std::int32_t DOOR = -2;
    static constexpr std::int32_t EXIT_UP = -3;
    static constexpr std::int32_t EXIT_DN = -4;
    static constexpr std::int32_t TRAP = -5;
    static constexpr std::int32_t SIGN = -6;
    static constexpr std::int32_t GATE = -7;
    static constexpr std::int32_t LEVER = -8;
    static constexpr std::int32_t TORCH = -9;
    static constexpr std::int32_t GRAVE = -10;
    static constexpr std::int32_t DECAL = -11;
    static constexpr std::int32_t PILLAR = -12;
    static constexpr std::int32_t SHROOM = -13;
    static constexpr std::int32_t BOULDER = -14;
    static constexpr std::int32_t TRAINER = -15;
    static constexpr std::int32_t STORAGE = -16;
    static constexpr std::int32_t SPAWNER = -17;
    static constexpr std::int32_t CRUSHER = -18;
    static constexpr std::int32_t CLOSER = -19;
    static constexpr std::int32_t ALARMER = -20;
    static constexpr std::int32_t CREATURE = -21;

    static constexpr char16_t CHR_WALL = u'#';
    static constexpr char16_t CHR_FLOOR = u'.';
    static constexpr char16_t CHR_DOOR = u'+';
    static constexpr char16_t CHR_EXIT_UP = u'<';
    static constexpr char16_t CHR_EXIT_DN = u'>';
    static constexpr char16_t CHR_TRAP = u'^';
    static constexpr char16_t CHR_SIGN = u'=';
    static constexpr char16_t CHR_GATE = u':';
    static constexpr char16_t CHR_LEVER = u'%';
    static constexpr char16_t CHR_TORCH = u'*';
    static constexpr char16_t CHR_GRAVE = u'-';
    static constexpr char16_t CHR_DECAL = u'X';
    static constexpr char16_t CHR_PILLAR = u'|';
    static constexpr char16_t CHR_SHROOM = u',';
    static constexpr char16_t CHR_BOULDER = u'O';
    static constexpr char16_t CHR_TRAINER = u'!';
    static constexpr char16_t CHR_STORAGE = u'?';
    static constexpr char16_t CHR_SPAWNER = u'Z';
    static constexpr char16_t CHR_TRIGGER = u'_';
    static constexpr char16_t CHR_CREATURE = u'@';
    // The characters the map files use instead.
    static constexpr char16_t ALT_EXIT_UP = u'U';
    static constexpr char16_t ALT_EXIT_DN = u'D';
    static constexpr char16_t ALT_SIGN = u'S';
    static constexpr char16_t ALT_CRUSHER = u'Q';
    static constexpr char16_t ALT_CLOSER = u'C';

    static constexpr int NORTH = 0;
    static constexpr int SOUTH = 1;
    static constexpr int EAST = 2;
    static constexpr int WEST = 3;
    static constexpr int DIRECTIONS = 4;

    // The ceiling of a distance map: a cell whose valued neighbours all hold it starts at 1.
    static constexpr std::int32_t MAX_DISTANCE = 512;

    MapUtils() = delete;

    static void replaceValues(Grid* grid, std::int32_t from, std::int32_t to);
    // [0]
    static int countValues(const Grid* grid, std::int32_t value);
    // Every cell of 0 or more becomes FLOOR; answers how many [-1].
    static int clearFloors(Grid* grid);
    // Only a rectangle strictly inside (x + w below the width, y + h below the height).
    static void carveRectangle(Grid* grid, int x, int y, int w, int h, std::int32_t value);

    // The 4-connected region of the start's value takes the new value.
    static void floodFill(Grid* grid, int x, int y, std::int32_t value);
    // FLOOR cells 8-connected to the start become 1 + their steps from it (wrapping at 512).
    static void floodFillDistance(Grid* grid, int x, int y, int w, int h);

    // One cellular-automaton pass each over the inner cells.
    static void smoothenWalls(Grid* grid, int w, int h);
    static void smoothenFloors(Grid* grid, int w, int h);

    // Floor tiles: the whole 3 x 3 block is floor.
    static bool isFloorTile(const Grid* grid, int x, int y);
    static int getNumberOfFloorTiles(const Grid* grid);
    // Sets the floor tile of that index in scan order; false when there are not that many.
    static bool setFloorTileTo(Grid* grid, int index, std::int32_t value);
    // Inner corners.
    static bool isCornerTile(const Grid* grid, int x, int y);
    static int getNumberOfCornerTiles(const Grid* grid);
    static std::optional<Location> getRandomCornerLocation(const Grid* grid);
    // Floor with exactly three walls around it.
    static bool isDeadEnd(const Grid* grid, int x, int y);
    static int getNumberOfDeadEnds(const Grid* grid);
    static std::optional<Location> getRandomDeadEnd(const Grid* grid);
    // Floor where an obstacle blocks no passage.
    static bool isNonBlocking(const Grid* grid, int x, int y);
    static int getNumberOfNonBlockingTiles(const Grid* grid);
    static std::optional<Location> getRandomNonBlockingLocation(const Grid* grid);
    // A wall in a run of three with three floor cells ahead (a place for a torch).
    static bool isStraightWall(const Grid* grid, int x, int y, int direction);
    static int getNumberOfStraightWalls(const Grid* grid, int direction);
    static std::optional<Location> getRandomStraightWall(const Grid* grid, int direction);
    static std::optional<Location> getRandomStraightWall(const Grid* grid);
    // A wall backed by rock toward the direction with floor behind it (a place to dig).
    static bool isThickWall(const Grid* grid, int x, int y, int direction);
    static int getNumberOfThickWalls(const Grid* grid, int direction);
    static int getNumberOfThickWalls(const Grid* grid, int direction, int x, int y, int radius);
    static std::optional<Location> getRandomThickWall(const Grid* grid, int direction);
    static std::optional<Location> getRandomThickWall(const Grid* grid);
    static std::optional<Location> getRandomThickWall(const Grid* grid, int direction, int x, int y,
                                                      int radius);

    // The cell holding the value nearest to (x, y) in king's moves; ties to the first.
    static std::optional<Location> getNearestTile(const Grid* grid, int x, int y,
                                                  std::int32_t value);

    // Turns in place; a grid that is not square stays as it is.
    static void flip(Grid* grid);
    static void mirror(Grid* grid);
    static void rotateLeft(Grid* grid);
    static void rotateRight(Grid* grid);

    // One line per row of the CHR_ characters ("#" for anything unlisted) [none].
    static std::optional<std::string> toString(const Grid* grid, int w, int h);
    // Cells of 0 or more as decimal numbers, negative cells as "#" [none].
    static std::optional<std::string> toDebugString(const Grid* grid, int w, int h);

    // Level content written onto a grid: the links between caves, corridors with their doors
    // and the occasional gate, the ways up and down and the features. The placers take the
    // grid's count of FLOOR cells still free and answer it less one per feature placed (-1 for
    // no grid); a divisor below 1 places nothing.

    // The shortest link from a cell holding `from` to a target: a cell holding `to`, or for -1
    // any cell of 0 or more other than `from`. Ties go to the first pair in scan order.
    static std::optional<Corridor> findShortestCorridor(const Grid* grid, std::int32_t from);
    static std::optional<Corridor> findShortestCorridor(const Grid* grid, std::int32_t from,
                                                        std::int32_t to);
    // Opens the cells between the two ends: two half runs with a door where each first passes
    // through rock, joined by a straight leg; a short or diagonal link may take a gate worked by
    // a lever when the hero has reached level 5.
    static void carveCorridor(Grid* grid, const Corridor& corridor);
    static void carveCorridor(Grid* grid, int x1, int y1, int x2, int y2);
    // The way up among the first or last quarter of the floor tiles and, for 2 exits, the way
    // down in the other quarter.
    static int addEntrances(Grid* grid, int count, int exits);
    // count / divisor features on FLOOR cells picked by index.
    static int addTraps(Grid* grid, int count, int divisor);
    static int addTriggers(Grid* grid, int count, int divisor);
    // count / divisor features on non-blocking cells.
    static int addGraves(Grid* grid, int count, int divisor);
    static int addBoulders(Grid* grid, int count, int divisor);
    static int addTrainers(Grid* grid, int count, int divisor);
    static int addStorages(Grid* grid, int count, int divisor);
    // Mushroom patches on a quarter of the corner tiles.
    static int addShrooms(Grid* grid, int count);
    // Torches on a third of the straight walls of each facing.
    static int addTorches(Grid* grid, int count);

private:
    // The width (columns) and height (length of a column) of the grid; 0 for no grid.
    static int widthOf(const Grid* grid);
    static int heightOf(const Grid* grid);

    // The character of a code in the text form.
    static char16_t characterOf(std::int32_t code);
    static std::int32_t at(const Grid& grid, int x, int y);
    static bool insideInner(const Grid& grid, int x, int y);
    static bool isWallAt(const Grid& grid, int x, int y) { return at(grid, x, y) == WALL; }
    static bool isFloorAt(const Grid& grid, int x, int y) { return at(grid, x, y) == FLOOR; }
    static void setDistance(Grid& grid, int x, int y, int w, int h);
    static void addLocationsToList(const Grid& grid, int x, int y, int w, int h,
                                   std::vector<Location>& queue);
    // Counts the members of a class in scan order and returns the member of that index.
    template <typename Test>
    static int countMembers(const Grid& grid, Test test);
    template <typename Test>
    static std::optional<Location> pickMember(const Grid* grid, Test test);
    template <typename Source>
    static void transform(Grid* grid, Source source);
    static std::optional<Location> stepOf(int direction);

    // Helpers of the level-content block.
    static bool isInside(const Grid& grid, int x, int y);
    static void setCell(Grid& grid, int x, int y, std::int32_t value);
    // The cell of that index among the cells holding the value, in scan order.
    static std::optional<Location> findNthValue(const Grid& grid, std::int32_t value, int index);
    // The two half runs along a row (or a column, `alongColumn`), with a door at the first cell
    // of each run that lies in a one-wide passage through rock when `doors` is set.
    static void carveRuns(Grid& grid, Location first, Location second, bool alongColumn,
                          bool doors);
    static void carveLine(Grid& grid, Location from, Location to);
    // The gate of a short link at the middle of its join, and its lever.
    static void placeGate(Grid& grid, int column, int row);
    static bool heroMayMeetGate();
    static int placeOnFloorByIndex(Grid* grid, int count, int divisor, bool triggers);
    // `picks` features of the code on members of the class, each pick against the grid as the
    // earlier ones left it; with `picksFromClass` the picks are the class's size at the start
    // divided by `picksDivisor`. Every member of the class holds `memberCode`.
    static int placeByClass(Grid* grid, int count, int picks, std::int32_t code,
                            std::int32_t memberCode, const std::function<bool(int, int)>& member,
                            bool picksFromClass, int picksDivisor);
    static int placeOnNonBlocking(Grid* grid, int count, int divisor, std::int32_t code);
};

} // namespace quarn
