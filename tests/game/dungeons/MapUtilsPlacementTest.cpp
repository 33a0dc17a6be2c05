/*
 * Pins down where corridors, doors, gates, entrances, traps and other features land on a map grid.
 * Most tests draw a small map as text, queue the random draws in a ScriptedRandom, call one
 * MapUtils method and compare the cells and the returned count. That count is the number of free
 * floor cells: callers pass it in, and it drops by one for a feature placed. Because the draws are
 * used in order, a change in how many draws a method makes, or when, shifts the later results.
 * Gates also depend on the hero held in Singletons::player.
 */
#include "GridFixtures.h"

#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Corridor.h"
#include "dungeons/MapUtils.h"
#include "support/game/GameTest.h"
#include "support/game/ScriptedRandom.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::Draw;
using test::Grid;
using test::gridFromPicture;
using test::pictureOf;
using test::solidGrid;

// Ends each row with a line break, the last one included, to match the form that pictureOf
// returns.
std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) {
        text += row + "\n";
    }
    return text;
}

// A 5 x 5 floor inside a ring of rock: 25 floor cells from (1, 1) to (5, 5), hence the count of 25
// passed with it. Nine of them, (2, 2) to (4, 4), are the centre of an open 3 x 3 block.
const std::vector<std::string> kOpenRoom = {
    "#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######",
};

class MapUtilsPlacementTest : public test::GameTest {
protected:
    // A hero of that level for the gate rule; 0 for no hero.
    static void heroOfLevel(int level) {
        // Dropping the old hero first is what makes level 0 mean no hero, whatever the previous
        // case left behind.
        Singletons::player.reset();
        if (level > 0) {
            Singletons::player = std::make_shared<Player>();
            Singletons::player->setLevel(level);
        }
    }
};

TEST_F(MapUtilsPlacementTest, CorridorMeasuresAndNamesItsEnds) {
    const Corridor corridor(1, 2, 4, 6);
    // The straight-line distance: 3 columns and 4 rows apart give the square root of 9 + 16, which
    // is 5.
    EXPECT_DOUBLE_EQ(corridor.getDistance(), 5.0);
    EXPECT_EQ(corridor.toString(), "Corridor [entry=Location [1, 2], exit=Location [4, 6]]");
    EXPECT_DOUBLE_EQ(Corridor(3, 3, 3, 3).getDistance(), 0.0);
}

TEST_F(MapUtilsPlacementTest, NoGridGivesTheNeutralResults) {
    test::ScriptedRandom script{};
    EXPECT_EQ(MapUtils::findShortestCorridor(nullptr, MapUtils::FLOOR), std::nullopt);
    MapUtils::carveCorridor(nullptr, 1, 1, 9, 1);
    // With no grid the count passed in is not handed back; -1 marks the failure instead.
    EXPECT_EQ(MapUtils::addEntrances(nullptr, 10, 2), -1);
    EXPECT_EQ(MapUtils::addTraps(nullptr, 100, 10), -1);
    EXPECT_EQ(MapUtils::addTriggers(nullptr, 100, 10), -1);
    EXPECT_EQ(MapUtils::addGraves(nullptr, 100, 10), -1);
    EXPECT_EQ(MapUtils::addBoulders(nullptr, 100, 10), -1);
    EXPECT_EQ(MapUtils::addTrainers(nullptr, 100, 10), -1);
    EXPECT_EQ(MapUtils::addStorages(nullptr, 100, 10), -1);
    EXPECT_EQ(MapUtils::addShrooms(nullptr, 100), -1);
    EXPECT_EQ(MapUtils::addTorches(nullptr, 100), -1);
    // A divisor below 1 places nothing rather than dividing by zero.
    Grid grid = gridFromPicture(kOpenRoom);
    EXPECT_EQ(MapUtils::addTraps(&grid, 25, 0), 25);
    EXPECT_EQ(MapUtils::addGraves(&grid, 25, -3), 25);
    EXPECT_EQ(pictureOf(grid), joined(kOpenRoom));
}

// A map before and after carving from (x1, y1) to (x2, y2).
struct StraightCorridorCase {
    const char* what;
    std::vector<std::string> before;
    int x1, y1, x2, y2;
    std::vector<std::string> after;
};

// The two runs of a bent corridor meet halfway along the longer axis. From (2, 2) to (12, 8) the
// join is column (2 + 12) / 2 = 7; from (5, 1) to (7, 12) it is row (1 + 12) / 2 = 6, rounded
// down. Swapping the ends must give the same picture.
TEST_F(MapUtilsPlacementTest, LongCorridorsTakeADoorWhereEachRunFirstPassesThroughRock) {
    const std::vector<std::string> rock15x10(10, std::string(15, '#'));
    const std::vector<std::string> straight = {
        "###############", "###############", "###############", "###############",
        "###############", "##+.........+##", "###############", "###############",
        "###############", "###############",
    };
    const std::vector<std::string> bend = {
        "###############", "###############", "##+.....#######", "#######.#######",
        "#######.#######", "#######.#######", "#######.#######", "#######.#######",
        "#######.....+##", "###############",
    };
    const std::vector<std::string> room = {
        "################", "################", "#....###########", "#....###########",
        "#....###########", "#....###########", "#....###########", "################",
    };
    // The corridor starts inside the room at (3, 4), but the door stands at (5, 4), the first cell
    // cut out of rock. The cells crossed inside the room stay floor.
    const std::vector<std::string> roomJoined = {
        "################", "################", "#....###########", "#....###########",
        "#....+.......+##", "#....###########", "#....###########", "################",
    };
    const std::vector<std::string> upright = {
        "##########", "#####+####", "#####.####", "#####.####", "#####.####",
        "#####.####", "#####...##", "#######.##", "#######.##", "#######.##",
        "#######.##", "#######.##", "#######+##", "##########",
    };
    const std::vector<StraightCorridorCase> cases = {
        {"along a row: a door at each end, no join", rock15x10, 2, 5, 12, 5, straight},
        {"an L, west end first", rock15x10, 2, 2, 12, 8, bend},
        {"an L, east end first", rock15x10, 12, 8, 2, 2, bend},
        {"out of a room: the door where the passage narrows", room, 3, 4, 13, 4, roomJoined},
        {"mostly north-south, joined along the middle row",
         std::vector<std::string>(14, std::string(10, '#')), 5, 1, 7, 12, upright},
        {"mostly north-south, south end first", std::vector<std::string>(14, std::string(10, '#')),
         7, 12, 5, 1, upright},
    };
    for (const StraightCorridorCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedRandom script{}; // long corridors draw nothing
        Grid grid = gridFromPicture(c.before);
        MapUtils::carveCorridor(&grid, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(pictureOf(grid), joined(c.after));
    }
}

// As the case above, plus what decides on a gate: the hero's level (0 for none), a gate already on
// the map and the draws.
struct ShortCorridorCase {
    const char* what;
    int heroLevel;
    bool gateAlready;
    int x1, y1, x2, y2;
    std::vector<Draw> draws;
    std::vector<std::string> after;
};

// The first draw decides whether a gate is wanted, and it is listed even where level, hero or an
// existing gate rules one out. A second draw is listed only where a gate is placed, for the lever.
TEST_F(MapUtilsPlacementTest, ShortCorridorsTakeAGateOnlyForAHeroOfLevelFiveOnwards) {
    const std::vector<std::string> plain = {
        "############", "############", "############", "############",
        "############", "#####..#####", "######.#####", "######.#####",
        "######..####", "############", "############", "############",
    };
    std::vector<std::string> gated = plain;
    // The gate takes the middle row of the upright run, (5 + 8) / 2 = 6 rounded down, in the join
    // column 6. The lever ends up at (6, 8), with the second draw at 0.0 and, for swapped ends, at
    // 0.7.
    gated[6] = "######:#####";
    gated[8] = "######%.####";
    std::vector<std::string> secondGate = plain;
    // The gate at (1, 1) is the one put there beforehand; the corridor itself stays without one.
    secondGate[1] = "#:##########";
    const std::vector<std::string> upright = {
        "############", "############", "############", "######.#####",
        "######:#####", "######.#####", "######.#####", "############",
        "############", "############", "############", "############",
    };
    const std::vector<std::string> rock(12, std::string(12, '#'));
    const std::vector<ShortCorridorCase> cases = {
        {"level 6, a draw of 0.1: gate and lever", 6, false, 5, 5, 7, 8, {0.1, 0.0}, gated},
        {"the ends swapped", 6, false, 7, 8, 5, 5, {0.1, 0.7}, gated},
        {"level 5 is enough", 5, false, 5, 5, 7, 8, {0.1, 0.0}, gated},
        {"level 4: no gate", 4, false, 5, 5, 7, 8, {0.1}, plain},
        {"no hero: no gate", 0, false, 5, 5, 7, 8, {0.1}, plain},
        {"a draw of 0.5: no gate", 6, false, 5, 5, 7, 8, {0.5}, plain},
        {"a gate on the grid already", 6, true, 5, 5, 7, 8, {0.1}, secondGate},
        {"one column: a gate without a lever where nothing is non-blocking",
         6,
         false,
         6,
         3,
         6,
         6,
         {0.1, 0.3},
         upright},
        {"identical ends: one draw, nothing carved", 6, false, 4, 4, 4, 4, {0.1}, rock},
    };
    for (const ShortCorridorCase& c : cases) {
        SCOPED_TRACE(c.what);
        heroOfLevel(c.heroLevel);
        Grid grid = solidGrid(12, 12, MapUtils::WALL);
        if (c.gateAlready) {
            // Grids are indexed by column first, so this is the cell that shows as the second
            // character of the second row.
            grid[1][1] = MapUtils::GATE;
        }
        test::ScriptedRandom script{c.draws};
        MapUtils::carveCorridor(&grid, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(pictureOf(grid), joined(c.after));
    }
    // The hero is shared state that outlives this test body, and the last case leaves one of level
    // 6.
    Singletons::player.reset();
}

// Four floor cells lie on the left. (2, 1) to (6, 1) and (2, 2) to (6, 2) both measure 4 columns,
// and the pair in the upper row is reported.
TEST_F(MapUtilsPlacementTest, ShortestCorridorGoesToTheNearestTargetFirstPairWinningTies) {
    const Grid grid = gridFromPicture({
        "##########",
        "#..###1#2#",
        "#..###1###",
        "##########",
    });
    auto corridor = MapUtils::findShortestCorridor(&grid, MapUtils::FLOOR);
    ASSERT_TRUE(corridor);
    EXPECT_EQ(corridor->entry, Location(2, 1));
    EXPECT_EQ(corridor->exit, Location(6, 1));

    // The third argument narrows the search to one label, so the nearer cells labelled 1 are
    // passed over for the 2 at (8, 1).
    auto toTwo = MapUtils::findShortestCorridor(&grid, MapUtils::FLOOR, 2);
    ASSERT_TRUE(toTwo);
    EXPECT_EQ(toTwo->entry, Location(2, 1));
    EXPECT_EQ(toTwo->exit, Location(8, 1));

    // From a label, open floor counts as a target too.
    auto fromLabel = MapUtils::findShortestCorridor(&grid, 2);
    ASSERT_TRUE(fromLabel);
    // The label 1 at (6, 1) is 2 columns away and wins over the floor at (2, 1), which is 6 away.
    EXPECT_EQ(fromLabel->entry, Location(8, 1));
    EXPECT_EQ(fromLabel->exit, Location(6, 1));

    const Grid noLabels = gridFromPicture({"#####", "#...#", "#####"});
    // Floor alone offers no target when the search starts from floor, and a label that is not on
    // the grid gives no corridor either.
    EXPECT_EQ(MapUtils::findShortestCorridor(&noLabels, MapUtils::FLOOR), std::nullopt);
    EXPECT_EQ(MapUtils::findShortestCorridor(&grid, MapUtils::FLOOR, 7), std::nullopt);
}

// The count passed in, the number of exits wanted, the draws, the cells expected to hold each way
// and the count left over.
struct EntranceCase {
    const char* what;
    std::vector<std::string> before;
    int count, exits;
    std::vector<Draw> draws;
    std::vector<Location> up, down;
    int left;
};

// The first draw picks the quarter for the way up, the next one the tile in it. After a way up at
// (3, 2), the centres whose 3 x 3 block holds it drop out, leaving (2, 4), (3, 4) and (4, 4); the
// way down then takes the last of these. Without open blocks, a draw of 0.5 over 5 floor cells
// gives index 2, the cell (3, 1).
TEST_F(MapUtilsPlacementTest, WaysUpAndDownStandInOppositeQuartersOfTheFloorTiles) {
    const std::vector<std::string> passage = {"#######", "#.....#", "#######"};
    const std::vector<std::string> rock = {"#####", "#####", "#####"};
    const std::vector<EntranceCase> cases = {
        {"no exits: nothing, no draw", kOpenRoom, 25, 0, {}, {}, {}, 25},
        {"one exit, first quarter", kOpenRoom, 25, 1, {0.0, 0.99}, {{3, 2}}, {}, 24},
        {"one exit, last quarter", kOpenRoom, 25, 1, {0.5, 0.0}, {{2, 4}}, {}, 24},
        {"two exits: the way down counted again in the other quarter",
         kOpenRoom,
         25,
         2,
         {0.0, 0.99, 0.7},
         {{3, 2}},
         {{4, 4}},
         23},
        {"two exits, the way up south", kOpenRoom, 25, 2, {0.5, 0.0, 0.9}, {{2, 4}}, {{2, 2}}, 23},
        {"no open 3 x 3: a floor cell by index, no way down",
         passage,
         5,
         2,
         {0.5},
         {{3, 1}},
         {},
         4},
        {"no floor at all: the count stays", rock, 3, 2, {0.0}, {}, {}, 3},
    };
    for (const EntranceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid = gridFromPicture(c.before);
        test::ScriptedRandom script{c.draws};
        // The count drops only for exits really placed: the passage asks for two, gets one and
        // returns 4.
        EXPECT_EQ(MapUtils::addEntrances(&grid, c.count, c.exits), c.left);
        EXPECT_EQ(test::cellsHolding(grid, MapUtils::EXIT_UP), c.up);
        EXPECT_EQ(test::cellsHolding(grid, MapUtils::EXIT_DN), c.down);
    }
}

TEST_F(MapUtilsPlacementTest, TrapsGoOnFloorCellsByIndexOfTheCurrentCount) {
    Grid grid = solidGrid(20, 9, MapUtils::FLOOR);
    {
        test::ScriptedRandom script{};
        // 89 / 90 is 0 in whole numbers, so no trap is due and the script can stay empty.
        EXPECT_EQ(MapUtils::addTraps(&grid, 89, 90), 89);
    }
    {
        test::ScriptedRandom script{0.999, 0.999};
        // 180 / 90 gives two traps. 0.999 of 180 is index 179, the last cell (19, 8); the count is
        // then 179, and 0.999 of that is index 178, now the last floor cell at (18, 8).
        EXPECT_EQ(MapUtils::addTraps(&grid, 180, 90), 178);
    }
    EXPECT_EQ(test::cellsHolding(grid, MapUtils::TRAP), (std::vector<Location>{{18, 8}, {19, 8}}));

    // A count above the floor cells left: an index past them places nothing this time.
    Grid small = gridFromPicture({"#####", "#...#", "#####"});
    test::ScriptedRandom script{0.999, 0.0};
    // 20 / 10 gives two attempts on three floor cells. The first draw points at index 19 and
    // misses, leaving the count at 20; the second takes index 0 and brings it to 19.
    EXPECT_EQ(MapUtils::addTraps(&small, 20, 10), 19);
    EXPECT_EQ(test::cellsHolding(small, MapUtils::TRAP), (std::vector<Location>{{1, 1}}));
}

// The kind is the second draw, and the code is what the chosen cell must hold afterwards.
struct TriggerCase {
    const char* what;
    bool gate;
    double kind;
    std::int32_t code;
};

TEST_F(MapUtilsPlacementTest, TripwiresCloseGatesOnlyWhereAGateStands) {
    const std::vector<TriggerCase> cases = {
        {"below 0.1 crushes", false, 0.05, MapUtils::CRUSHER},
        {"below 0.1 crushes beside a gate too", true, 0.05, MapUtils::CRUSHER},
        {"0.15 closes the gate", true, 0.15, MapUtils::CLOSER},
        {"0.15 without a gate rings the alarm", false, 0.15, MapUtils::ALARMER},
        {"0.2 rings the alarm", true, 0.2, MapUtils::ALARMER},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid = gridFromPicture(kOpenRoom);
        if (c.gate) {
            // The gate replaces a wall cell on the edge, so the 25 floor cells and their order
            // stay the same with and without it.
            grid[3][0] = MapUtils::GATE;
        }
        // 25 / 20 gives one tripwire. The draw of 0.0 puts it on the first floor cell, (1, 1), and
        // the next draw chooses its kind.
        test::ScriptedRandom script{0.0, c.kind};
        EXPECT_EQ(MapUtils::addTriggers(&grid, 25, 20), 24);
        EXPECT_EQ(grid[1][1], c.code);
    }
}

using Placer = int (*)(Grid*, int, int);

// One of the placing functions that share a signature, with the code it should leave on the grid.
struct ClassPlacerCase {
    const char* what;
    Placer placer;
    std::int32_t code;
};

TEST_F(MapUtilsPlacementTest, GravesBouldersTrainersAndStoragesPickNonBlockingCellsOneByOne) {
    const std::vector<ClassPlacerCase> cases = {
        {"graves", &MapUtils::addGraves, MapUtils::GRAVE},
        {"boulders", &MapUtils::addBoulders, MapUtils::BOULDER},
        {"trainers", &MapUtils::addTrainers, MapUtils::TRAINER},
        {"storages", &MapUtils::addStorages, MapUtils::STORAGE},
    };
    for (const ClassPlacerCase& c : cases) {
        SCOPED_TRACE(c.what);
        Grid room = gridFromPicture(kOpenRoom);
        {
            // The second pick sees the first feature: (1, 1) is no longer free.
            test::ScriptedRandom script{0.0, 0.0};
            // 25 / 10 gives two pieces. Both draws are 0.0, so they would hit the same cell if the
            // candidates were not gathered afresh for each pick.
            EXPECT_EQ(c.placer(&room, 25, 10), 23);
        }
        EXPECT_EQ(test::cellsHolding(room, c.code), (std::vector<Location>{{1, 1}, {2, 1}}));

        // In a one-wide passage nothing is non-blocking: each pick draws and finds nothing.
        Grid passage = gridFromPicture({"############", "#..........#", "############"});
        test::ScriptedRandom script{0.5};
        // One attempt is due, 10 / 10, and it fails; the count must come back unchanged.
        EXPECT_EQ(c.placer(&passage, 10, 10), 10);
        EXPECT_EQ(test::countCells(passage, c.code), 0);
    }
}

TEST_F(MapUtilsPlacementTest, MushroomsTakeAQuarterOfTheCornersCountedOnce) {
    Grid grid = gridFromPicture(kOpenRoom);
    test::ScriptedRandom script{0.99};
    // The room has four corners, so a quarter is one mushroom. 0.99 of 4 is index 3, the last
    // corner in scan order.
    EXPECT_EQ(MapUtils::addShrooms(&grid, 25), 24);
    EXPECT_EQ(test::cellsHolding(grid, MapUtils::SHROOM), (std::vector<Location>{{5, 5}}));
}

TEST_F(MapUtilsPlacementTest, TorchesTakeAThirdOfTheStraightWallsOfEachFacing) {
    Grid grid = gridFromPicture({
        "########",
        "##..####",
        "##..####",
        "##..####",
        "##..####",
        "##..####",
        "##....##",
        "##....##",
        "##....##",
        "########",
    });
    // These counts fix how many draws are needed: thirds of 2, 0, 6 and 4, rounded down, are 0, 0,
    // 2 and 1. They are asserted first because the script below would not fit other numbers.
    ASSERT_EQ(MapUtils::getNumberOfStraightWalls(&grid, MapUtils::NORTH), 2);
    ASSERT_EQ(MapUtils::getNumberOfStraightWalls(&grid, MapUtils::SOUTH), 0);
    ASSERT_EQ(MapUtils::getNumberOfStraightWalls(&grid, MapUtils::EAST), 6);
    ASSERT_EQ(MapUtils::getNumberOfStraightWalls(&grid, MapUtils::WEST), 4);
    // Two picks facing east (the first torch takes its neighbour out of the run), one west.
    test::ScriptedRandom script{0.0, 0.0, 0.0};
    // With draws of 0.0 the first free wall is taken. East-facing walls run down column 1 from row
    // 2; a torch at (1, 2) leaves (1, 3) without rock beside it, so the next goes to (1, 4).
    EXPECT_EQ(MapUtils::addTorches(&grid, 20), 17);
    EXPECT_EQ(test::cellsHolding(grid, MapUtils::TORCH),
              (std::vector<Location>{{1, 2}, {4, 2}, {1, 4}}));
}

} // namespace
} // namespace quarn
