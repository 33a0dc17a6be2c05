/*
 * Covers the grid primitives of MapUtils: carving, filling, smoothing, classifying cells, picking
 * them at random, turning the map and printing it. The tests write maps as text, turn them into a
 * grid with gridOf, call a method that changes or inspects that grid, and compare cells or a
 * printed picture. Grids are indexed by column, then row, while pictures read row by row, so the
 * helpers swap the two. Random picks are steered by a ScriptedRandom whose draws are used in
 * order.
 */
#include "support/game/GameTest.h"

#include "dungeons/MapUtils.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using Grid = MapUtils::Grid;

// A grid from a picture, one string per row: "#" rock, "." floor, "+" door, "^" trap,
// "|" pillar, digits 1 to 9 their value.
Grid gridOf(const std::vector<std::string>& rows) {
    // The width comes from the first row, so there must be at least one row and no later row may
    // be longer. Cells that a shorter row does not reach stay rock.
    Grid grid(rows.front().size(), std::vector<std::int32_t>(rows.size(), MapUtils::WALL));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            char c = rows[y][x];
            std::int32_t v = MapUtils::WALL;
            if (c == '.') {
                v = MapUtils::FLOOR;
            } else if (c == '+') {
                v = MapUtils::DOOR;
            } else if (c == '^') {
                v = MapUtils::TRAP;
            } else if (c == '|') {
                v = MapUtils::PILLAR;
            } else if (c >= '1' && c <= '9') {
                v = c - '0';
            }
            grid[x][y] = v;
        }
    }
    return grid;
}

Grid filled(int w, int h, std::int32_t value) {
    return Grid(std::size_t(w), std::vector<std::int32_t>(std::size_t(h), value));
}

// The optional is dereferenced unchecked, which suits grids with at least one column, since
// front() supplies the height.
std::string picture(const Grid& grid) {
    return *MapUtils::toString(&grid, int(grid.size()), int(grid.front().size()));
}

// Shows values from 0 to 9 as digits and codes such as rock as #, so floor appears as 0 and fill
// results can be read directly.
std::string debugPicture(const Grid& grid) {
    return *MapUtils::toDebugString(&grid, int(grid.size()), int(grid.front().size()));
}

class MapUtilsTest : public test::GameTest {};

TEST_F(MapUtilsTest, NoGridGivesTheNeutralResultsWithoutDrawing) {
    test::ScriptedRandom script{0.5}; // only the direction draw of the whole-grid pickers
    EXPECT_EQ(MapUtils::countValues(nullptr, 0), 0);
    EXPECT_EQ(MapUtils::clearFloors(nullptr), -1);
    EXPECT_FALSE(MapUtils::isFloorTile(nullptr, 1, 1));
    EXPECT_FALSE(MapUtils::isThickWall(nullptr, 1, 1, MapUtils::NORTH));
    EXPECT_EQ(MapUtils::getNumberOfDeadEnds(nullptr), 0);
    EXPECT_EQ(MapUtils::getNumberOfThickWalls(nullptr, MapUtils::EAST, 3, 3, 2), 0);
    EXPECT_FALSE(MapUtils::setFloorTileTo(nullptr, 0, 5));
    EXPECT_EQ(MapUtils::getRandomCornerLocation(nullptr), std::nullopt);
    EXPECT_EQ(MapUtils::getRandomThickWall(nullptr, MapUtils::WEST, 2, 2, 1), std::nullopt);
    EXPECT_EQ(MapUtils::getRandomStraightWall(nullptr), std::nullopt);
    EXPECT_EQ(MapUtils::getNearestTile(nullptr, 0, 0, MapUtils::WALL), std::nullopt);
    EXPECT_EQ(MapUtils::toString(nullptr, 3, 3), std::nullopt);
    EXPECT_EQ(MapUtils::toDebugString(nullptr, 3, 3), std::nullopt);
    // These return nothing; the point is that they come back from a missing grid.
    MapUtils::replaceValues(nullptr, 0, 1);
    MapUtils::carveRectangle(nullptr, 0, 0, 1, 1, 0);
    MapUtils::floodFill(nullptr, 0, 0, 1);
    MapUtils::floodFillDistance(nullptr, 0, 0, 3, 3);
    MapUtils::smoothenWalls(nullptr, 3, 3);
    MapUtils::rotateRight(nullptr);
}

// A rectangle and the number of cells it should carve, 0 where it is refused.
struct CarveCase {
    const char* what;
    int x, y, w, h;
    int carved;
};

// The rectangle must start at 0 or later, and start plus size must stay below 31. Width 30 from
// column 0 passes and carves 30 x 5 = 150 cells, while width 31 is refused outright instead of
// being clipped.
TEST_F(MapUtilsTest, CarveRectangleRefusesARectangleThatTouchesTheLastColumnOrRow) {
    const std::vector<CarveCase> cases = {
        {"reaches the last column", 0, 0, 31, 5, 0},
        {"one column short of it", 0, 0, 30, 5, 150},
        {"reaches the last row", 2, 1, 3, 30, 0},
        {"negative start", -1, 0, 3, 3, 0},
        {"inner", 29, 29, 1, 1, 1},
    };
    for (const CarveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid = filled(31, 31, MapUtils::WALL);
        MapUtils::carveRectangle(&grid, c.x, c.y, c.w, c.h, MapUtils::FLOOR);
        EXPECT_EQ(MapUtils::countValues(&grid, MapUtils::FLOOR), c.carved);
        // For the accepted edge case, the last carved cell is checked, then its neighbours just
        // past the right and lower sides.
        if (c.carved == 150) {
            EXPECT_EQ(grid[29][4], MapUtils::FLOOR);
            EXPECT_EQ(grid[30][4], MapUtils::WALL);
            EXPECT_EQ(grid[0][5], MapUtils::WALL);
        }
    }
}

TEST_F(MapUtilsTest, FloodFillTakesTheFourConnectedRegionOnly) {
    // A winding region that needs both the north and the south pushes of the row walk, and a
    // second region that touches it only at a corner.
    Grid grid = gridOf({
        "#######",
        "#...#.#",
        "#.#.#.#",
        "#.#...#",
        "#.#####",
        "#....##",
        "#####.#",
    });
    // The floor cell at (5, 6) touches the region only diagonally at (4, 5), so it keeps its 0.
    MapUtils::floodFill(&grid, 3, 1, 7);
    EXPECT_EQ(debugPicture(grid), "#######\n"
                                  "#777#7#\n"
                                  "#7#7#7#\n"
                                  "#7#777#\n"
                                  "#7#####\n"
                                  "#7777##\n"
                                  "#####0#\n");
    // Filling from a cell that already holds the fill value must finish and change nothing.
    Grid again = grid;
    MapUtils::floodFill(&again, 3, 1, 7);
    EXPECT_EQ(again, grid);
}

// The start counts as 1, so a remaining 0 means the cell was not reached.
TEST_F(MapUtilsTest, DistanceMapCountsStepsFromOneWithDiagonalSteps) {
    Grid corridor = gridOf({"#######", "#.....#", "#######"});
    MapUtils::floodFillDistance(&corridor, 1, 1, 7, 3);
    EXPECT_EQ(debugPicture(corridor), "#######\n#12345#\n#######\n");

    Grid diagonal = gridOf({"..#", "#..", "##."});
    MapUtils::floodFillDistance(&diagonal, 0, 0, 3, 3);
    // (1, 1) gets 2 straight from (0, 0), and (2, 2) gets 3 from there. Without diagonal steps
    // they would be 3 and 5.
    EXPECT_EQ(debugPicture(diagonal), "12#\n#23\n##3\n");

    Grid negativeStart = gridOf({"#..", "..."});
    Grid before = negativeStart;
    // The start (0, 0) is rock, so no distances are written.
    MapUtils::floodFillDistance(&negativeStart, 0, 0, 3, 2);
    EXPECT_EQ(negativeStart, before);

    Grid apart = gridOf({".#.", "###"});
    MapUtils::floodFillDistance(&apart, 0, 0, 3, 2);
    EXPECT_EQ(apart[2][0], 0) << "a floor cell that cannot be reached keeps 0";
}

// The number written is the steps from the start modulo 512, plus 1: 511 steps give 512, and 512
// steps give 1 again. In a long map a small number therefore does not prove that a cell is near
// the start.
TEST_F(MapUtilsTest, DistanceMapStartsAgainAtOneAfterFiveHundredAndTwelve) {
    Grid corridor = filled(600, 1, MapUtils::FLOOR);
    MapUtils::floodFillDistance(&corridor, 0, 0, 600, 1);
    EXPECT_EQ(corridor[510][0], 511);
    EXPECT_EQ(corridor[511][0], 512);
    EXPECT_EQ(corridor[512][0], 1);
    EXPECT_EQ(corridor[513][0], 2);
}

TEST_F(MapUtilsTest, SmoothingPassesHaveTheirThresholdsAndReadOnlyTheOldGrid) {
    // The centre cell (2, 2): its block holds four rock cells, then five.
    Grid four = gridOf({".....", ".##..", ".#.#.", ".....", "....."});
    MapUtils::smoothenWalls(&four, 5, 5);
    // The centre is floor in both grids, so the block count alone decides: four rock cells leave
    // it open, five close it.
    EXPECT_EQ(four[2][2], MapUtils::FLOOR);
    Grid five = gridOf({".....", ".###.", ".#.#.", ".....", "....."});
    MapUtils::smoothenWalls(&five, 5, 5);
    EXPECT_EQ(five[2][2], MapUtils::WALL);

    Grid ring = filled(5, 5, MapUtils::WALL);
    // This cell is surrounded by rock and would close if the edge were smoothed like the inside.
    ring[0][2] = MapUtils::FLOOR;
    MapUtils::smoothenWalls(&ring, 5, 5);
    EXPECT_EQ(ring[0][2], MapUtils::FLOOR) << "the outer ring is never written";

    // (1, 1) turns to rock; (2, 1) still counts it as floor, four rock cells, so it opens.
    Grid copied = gridOf({"###..", "#.#..", "##..."});
    // Reading cells already updated in the same pass would give (2, 1) a fifth rock cell and keep
    // it closed.
    MapUtils::smoothenWalls(&copied, 5, 3);
    EXPECT_EQ(picture(copied), "###..\n##...\n##...\n");

    // Three floor cells in the block (itself included) turn a floor cell to rock, four keep it.
    Grid three = gridOf({"#####", "#.###", "##.##", "###.#", "#####"});
    MapUtils::smoothenFloors(&three, 5, 5);
    EXPECT_EQ(three[2][2], MapUtils::WALL);
    Grid kept = gridOf({"#####", "#..##", "##.##", "###.#", "#####"});
    MapUtils::smoothenFloors(&kept, 5, 5);
    EXPECT_EQ(kept[2][2], MapUtils::FLOOR);
    // Eight floor neighbours do not open a rock cell: this pass closes floor but does not dig.
    Grid rock = gridOf({".....", ".....", "..#..", ".....", "....."});
    MapUtils::smoothenFloors(&rock, 5, 5);
    EXPECT_EQ(rock[2][2], MapUtils::WALL);
}

// A 3 x 3 map and the three answers expected for its middle cell.
struct ClassCase {
    const char* what;
    std::vector<std::string> rows;
    bool corner, deadEnd, nonBlocking;
};

// The classes overlap: a dead end also counts as a corner, because rock on two adjoining sides is
// enough for that. A trap in place of rock on one side is not.
TEST_F(MapUtilsTest, CellClassesOfTheCentreCell) {
    const std::vector<ClassCase> cases = {
        {"trap west is no rock", {"###", "^..", "..."}, false, false, true},
        {"rock west and north", {"###", "#..", "..."}, true, false, true},
        {"dead end", {"###", "#.#", "#.#"}, true, true, false},
        {"door to the north", {"#+#", "...", "..."}, false, false, false},
        {"open", {"...", "...", "..."}, false, false, true},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid = gridOf(c.rows);
        EXPECT_EQ(MapUtils::isCornerTile(&grid, 1, 1), c.corner);
        EXPECT_EQ(MapUtils::isDeadEnd(&grid, 1, 1), c.deadEnd);
        EXPECT_EQ(MapUtils::isNonBlocking(&grid, 1, 1), c.nonBlocking);
        EXPECT_FALSE(MapUtils::isCornerTile(&grid, 0, 1)) << "the outer ring never qualifies";
    }
    Grid open = gridOf({"...", "...", "..."});
    EXPECT_TRUE(MapUtils::isFloorTile(&open, 1, 1));
    // A door in one corner of the 3 x 3 block is enough to disqualify the centre.
    open[2][2] = MapUtils::DOOR;
    EXPECT_FALSE(MapUtils::isFloorTile(&open, 1, 1));
}

TEST_F(MapUtilsTest, StraightAndThickWallsByDirection) {
    Grid grid = gridOf({
        "...#...",
        ".......",
        "#######",
        "#######",
    });
    // Row 2: a run of rock with three floor cells ahead to the north; two ahead must be no
    // rock, which fails under the rock at (3, 0).
    EXPECT_TRUE(MapUtils::isStraightWall(&grid, 2, 2, MapUtils::NORTH));
    EXPECT_FALSE(MapUtils::isStraightWall(&grid, 3, 2, MapUtils::NORTH));
    EXPECT_FALSE(MapUtils::isStraightWall(&grid, 0, 2, MapUtils::NORTH)) << "side outside";
    // 4 is not one of the directions, so the answer is false.
    EXPECT_FALSE(MapUtils::isStraightWall(&grid, 2, 2, 4));
    // Row 2 offers columns 1, 2, 4 and 5: both ends lack a neighbour, and column 3 fails under the
    // rock.
    EXPECT_EQ(MapUtils::getNumberOfStraightWalls(&grid, MapUtils::NORTH), 4);
    // Thick toward the south: rock behind to the south, floor to the north.
    EXPECT_TRUE(MapUtils::isThickWall(&grid, 0, 2, MapUtils::SOUTH));
    EXPECT_FALSE(MapUtils::isThickWall(&grid, 0, 3, MapUtils::SOUTH)) << "nothing behind";
    EXPECT_FALSE(MapUtils::isThickWall(&grid, 0, 2, MapUtils::NORTH));
    EXPECT_EQ(MapUtils::getNumberOfThickWalls(&grid, MapUtils::SOUTH), 7);
    // The last three arguments limit the count to a square around (0, 2) reaching 1 cell out.
    // Columns 0 and 1 remain, the part beyond the edge being ignored.
    EXPECT_EQ(MapUtils::getNumberOfThickWalls(&grid, MapUtils::SOUTH, 0, 2, 1), 2);
    EXPECT_EQ(MapUtils::getNumberOfThickWalls(&grid, -1), 0);
}

// The index is the draw times the number of members, rounded down, and members are numbered row by
// row. With three corners, 0.4 gives index 1 and 0.99 gives index 2.
TEST_F(MapUtilsTest, PickersDrawOnceAndTakeTheMemberOfThatIndexInScanOrder) {
    Grid grid = gridOf({
        "#####",
        "#.#.#",
        "#####",
        "#.###",
        "#####",
    });
    // The three floor cells are closed in on all four sides; a dead end needs a way out, so none
    // qualifies.
    ASSERT_EQ(MapUtils::getNumberOfDeadEnds(&grid), 0);
    {
        // One draw is supplied although there is no member to pick, and the result is still empty.
        test::ScriptedRandom script{0.99};
        EXPECT_EQ(MapUtils::getRandomDeadEnd(&grid), std::nullopt);
    }
    ASSERT_EQ(MapUtils::getNumberOfCornerTiles(&grid), 3);
    {
        test::ScriptedRandom script{0.0, 0.4, 0.99};
        EXPECT_EQ(MapUtils::getRandomCornerLocation(&grid), Location(1, 1));
        EXPECT_EQ(MapUtils::getRandomCornerLocation(&grid), Location(3, 1));
        EXPECT_EQ(MapUtils::getRandomCornerLocation(&grid), Location(1, 3));
    }
    Grid room = gridOf({"#####", "#####", ".....", ".....", "....."});
    {
        // The direction first (0.0: north), then the member: row 1, backed by row 0.
        test::ScriptedRandom script{0.0, 0.5};
        EXPECT_EQ(MapUtils::getRandomThickWall(&room), Location(2, 1));
    }
    {
        test::ScriptedRandom script{0.99};
        // With the direction given, the only draw picks the member. Within 1 cell of (4, 1) the
        // candidates are (3, 1) and (4, 1), and 0.99 takes the second.
        EXPECT_EQ(MapUtils::getRandomThickWall(&room, MapUtils::NORTH, 4, 1, 1), Location(4, 1));
    }
}

TEST_F(MapUtilsTest, SetFloorTileToCountsTheFloorTilesOfTheGridAsItIsNow) {
    Grid grid = filled(7, 4, MapUtils::FLOOR);
    // Centres need a full block around them, which leaves columns 1 to 5 in rows 1 and 2.
    ASSERT_EQ(MapUtils::getNumberOfFloorTiles(&grid), 10);
    EXPECT_TRUE(MapUtils::setFloorTileTo(&grid, 0, MapUtils::TRAP));
    EXPECT_EQ(grid[1][1], MapUtils::TRAP);
    // The trap spoils every floor tile whose block holds it: (3, 1) is now the first.
    EXPECT_TRUE(MapUtils::setFloorTileTo(&grid, 1, MapUtils::TRAP));
    // Six floor tiles remain, in columns 3 to 5, and index 1 is (4, 1). This second trap lies in
    // the block of all six, so no later index can succeed.
    EXPECT_EQ(grid[4][1], MapUtils::TRAP);
    EXPECT_FALSE(MapUtils::setFloorTileTo(&grid, 2, MapUtils::TRAP));
    EXPECT_FALSE(MapUtils::setFloorTileTo(&grid, -1, MapUtils::TRAP));
}

TEST_F(MapUtilsTest, NearestTileBreaksTiesByScanOrder) {
    Grid grid = gridOf({"..+..", ".....", "+.#.+"});
    EXPECT_EQ(MapUtils::getNearestTile(&grid, 2, 1, MapUtils::DOOR), Location(2, 0));
    EXPECT_EQ(MapUtils::getNearestTile(&grid, 0, 1, MapUtils::DOOR), Location(0, 2));
    // Taking (2, 0) shows that the scan runs along rows; going down column 0 first would have met
    // (0, 2).
    EXPECT_EQ(MapUtils::getNearestTile(&grid, 1, 1, MapUtils::DOOR), Location(2, 0))
        << "(2, 0) and (0, 2) both lie one step away";
    EXPECT_EQ(MapUtils::getNearestTile(&grid, 0, 0, MapUtils::GATE), std::nullopt);
}

TEST_F(MapUtilsTest, TurnsMoveTheCornersAndComeBackAfterAFullTurn) {
    Grid grid = gridOf({"1..", "...", "..2"});
    grid[1][0] = 3; // north edge, middle
    Grid turned = grid;
    MapUtils::rotateRight(&turned);
    EXPECT_EQ(debugPicture(turned), "001\n003\n200\n") << "north edge becomes the east edge";
    // Three more quarter turns complete the circle.
    for (int i = 0; i < 3; ++i) {
        MapUtils::rotateRight(&turned);
    }
    EXPECT_EQ(turned, grid);
    MapUtils::rotateLeft(&turned);
    EXPECT_EQ(debugPicture(turned), "002\n300\n100\n");
    // A right turn undoes the left turn, so the two are exact opposites.
    MapUtils::rotateRight(&turned);
    EXPECT_EQ(turned, grid);
    Grid flipped = grid;
    // flip swaps top and bottom, while mirror below swaps left and right.
    MapUtils::flip(&flipped);
    EXPECT_EQ(debugPicture(flipped), "002\n000\n130\n");
    Grid mirrored = grid;
    MapUtils::mirror(&mirrored);
    EXPECT_EQ(debugPicture(mirrored), "031\n000\n200\n");

    // Grids that are not square are left alone by all four operations, even by flip and mirror.
    // The door in one corner makes a move visible, since plain floor would look the same after any
    // turn.
    Grid wide = filled(31, 21, MapUtils::FLOOR);
    wide[0][0] = MapUtils::DOOR;
    Grid before = wide;
    for (auto turn :
         {MapUtils::flip, MapUtils::mirror, MapUtils::rotateLeft, MapUtils::rotateRight}) {
        turn(&wide);
        EXPECT_EQ(wide, before);
    }
}

TEST_F(MapUtilsTest, TextFormsUseTheCodeCharacters) {
    Grid two = gridOf({"#."});
    EXPECT_EQ(picture(two), "#.\n");
    Grid codes = gridOf({"|7^"});
    // The two text forms complement each other: here the label 7 prints as # and the codes get
    // their characters, while the debug form shows the 7 and hides the codes.
    EXPECT_EQ(picture(codes), "|#^\n");
    EXPECT_EQ(debugPicture(codes), "#7#\n");
    Grid every = filled(22, 1, 0);
    for (int code = 0; code < 22; ++code) {
        // Codes run downwards from 0, so the position in the expected string is the code with its
        // sign dropped.
        every[std::size_t(code)][0] = -code;
    }
    EXPECT_EQ(picture(every), ".#+<>^=:%*-X|,O!?Z___@\n");
    EXPECT_EQ(*MapUtils::toString(&two, 5, 3), "#.\n") << "clipped to the grid";
}

TEST_F(MapUtilsTest, ClearFloorsCountsLabelsAndKeepsTheCodes) {
    Grid grid = gridOf({"12.", "+#^"});
    // The 3 covers the plain floor cell as well as the labels 1 and 2, which become floor.
    EXPECT_EQ(MapUtils::clearFloors(&grid), 3);
    EXPECT_EQ(picture(grid), "...\n+#^\n");
    MapUtils::replaceValues(&grid, MapUtils::FLOOR, MapUtils::TRAP);
    // Three former floor cells plus the trap that was already there.
    EXPECT_EQ(MapUtils::countValues(&grid, MapUtils::TRAP), 4);
}

} // namespace
} // namespace quarn
