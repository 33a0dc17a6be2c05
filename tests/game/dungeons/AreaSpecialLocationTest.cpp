/*
 * Checks the Area methods that choose a place for something: torches, signs, area effects,
 * creatures knocked back or fleeing, mirror images and plane shifts. Most tests start from the
 * same closed room, take cells away with tiles, items, creatures or darkness, and see which place
 * is still offered. Scripted draws make the random picks exact: cells are offered row by row, so
 * 0.0 takes the first and 0.99999 the last. Blockers and light must be in place before the search
 * they are meant to influence.
 */
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include "dungeons/Area.h"
#include "dungeons/Entrance.h"
#include "equipment/Coin.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::Draw;
using test::levelOf;
using test::ScriptedRandom;
using test::TestCreature;

class AreaSpecialLocationTest : public test::GameTest {
protected:
    static void standAt(Area& level, int x, int y) {
        level.addCreature(TestCreature::make(), x, y);
    }
};

// Rock around a floor of 9 by 9 cells. The floor runs from 1 to 9 both ways with (5, 5) in the
// middle, and the expected cells below depend on that.
const std::vector<std::string> kRoom = {
    "###########", "#.........#", "#.........#", "#.........#", "#.........#", "#.........#",
    "#.........#", "#.........#", "#.........#", "#.........#", "###########",
};

TEST_F(AreaSpecialLocationTest, CellShapesLeaveWaysPastCornersAndWallsForTorches) {
    auto level = levelOf({
        "#########",
        "#...#####",
        "#...#.###",
        "#...#####",
        "#########",
        "#.......#",
        "#########",
    });
    struct ShapeCase {
        const char* what;
        bool got, expected;
    };
    // The calls run while the table is built; the loop just compares. Directions 0 to 3 are north,
    // south, east and west, and a straight wall needs floor two deep in front: (2, 4) facing north
    // has (2, 3) and (2, 2), while (3, 4) facing south has (3, 5) and then rock. The wall on (4,
    // 2) counts as facing west despite the open cell (5, 2) at its back.
    const std::vector<ShapeCase> cases = {
        {"room cell non-blocking", level->isNonBlocking(2, 2), true},
        {"one-wide corridor blocks", level->isNonBlocking(3, 5), false},
        {"rock is not non-blocking", level->isNonBlocking(0, 0), false},
        {"inner corner", level->isCornerTile(1, 1), true},
        {"rock only to the west is no corner", level->isCornerTile(1, 2), false},
        {"the outer ring is never a corner", level->isCornerTile(0, 1), false},
        {"a wall facing north with floor two deep", level->isStraightWall(2, 4, 0), true},
        {"a wall facing south", level->isStraightWall(2, 0, 1), true},
        {"a wall over a one-row corridor", level->isStraightWall(3, 4, 1), false},
        {"a wall facing east", level->isStraightWall(0, 2, 2), true},
        {"a wall facing west", level->isStraightWall(4, 2, 3), true},
        {"direction 4", level->isStraightWall(2, 4, 4), false},
        {"floor is no wall", level->isStraightWall(2, 2, 0), false},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

TEST_F(AreaSpecialLocationTest, PicksCountTheirClassWithoutTilesOrTheLiving) {
    auto level = levelOf(kRoom);
    // 81 floor cells, all non-blocking; a tile and a living creature take two away, a corpse
    // does not.
    EXPECT_EQ(level->getNumberOfNonBlockingTiles(), 81);
    level->addTile(test::TestTile::make("decal"), 1, 1);
    standAt(*level, 2, 1);
    auto corpse = TestCreature::make();
    level->addCreature(corpse, 3, 1);
    corpse->setHealth(0);
    EXPECT_EQ(level->getNumberOfNonBlockingTiles(), 79);
    // The room has four corners, and the tile on (1, 1) takes one away.
    EXPECT_EQ(level->getNumberOfCornerTiles(), 3);
    {
        ScriptedRandom script{0.0};
        // (1, 1) holds a tile and (2, 1) a living creature, so the first cell that still counts is
        // the one with the corpse.
        EXPECT_EQ(level->getRandomNonBlockingLocation(), Location(3, 1));
    }
    {
        ScriptedRandom script{0.0};
        EXPECT_EQ(level->getRandomCornerLocation(), Location(9, 1));
    }
    // Seven straight walls face the room from each side (the end cells have rock in front);
    // a torch's tile takes one away.
    EXPECT_EQ(level->getNumberOfStraightWalls(0), 7);
    level->addTile(test::TestTile::make("torch"), 2, 10);
    EXPECT_EQ(level->getNumberOfStraightWalls(0), 6);
    {
        ScriptedRandom none{};
        EXPECT_EQ(level->getRandomWallLocation(4), std::nullopt);
        EXPECT_EQ(level->getRandomWallLocation(-1), std::nullopt);
    }
    {
        ScriptedRandom script{0.5, 0.0}; // direction 2: the west wall, facing east
        // 0.5 x 4 gives direction 2. The first wall cell is (0, 2) and not (0, 1), since the seven
        // cells of a side run from 2 to 8.
        EXPECT_EQ(level->getRandomWallLocation(), Location(0, 2));
    }
    auto rock = levelOf({"#####", "#####"});
    ScriptedRandom script{0.3, 0.3, 0.3};
    EXPECT_EQ(rock->getRandomNonBlockingLocation(), std::nullopt);
    EXPECT_EQ(rock->getRandomCornerLocation(), std::nullopt);
    EXPECT_EQ(rock->getRandomWallLocation(1), std::nullopt);
}

TEST_F(AreaSpecialLocationTest, PlacesWithinKeepTwoCellsAwayInSightAndClear) {
    auto level = levelOf(kRoom);
    {
        // No draws are supplied, as a radius below 2 leaves no cell that is two away.
        ScriptedRandom none{};
        EXPECT_EQ(level->getRandomLocationWithin(5, 5, 1), std::nullopt);
        EXPECT_EQ(level->getRandomLocationWithin(5, 5, -4), std::nullopt);
    }
    // Radius 2 offers only the ring of cells exactly two away: 16 of them.
    {
        ScriptedRandom script{0.0};
        EXPECT_EQ(level->getRandomLocationWithin(5, 5, 2), Location(3, 3));
    }
    {
        // The square of 25 cells less the inner 9 leaves 16, and 0.99999 x 16 = 15.99984 picks
        // index 15, the last.
        ScriptedRandom script{0.99999};
        EXPECT_EQ(level->getRandomLocationWithin(Location(5, 5), 2), Location(7, 7));
    }
    {
        // Its fifth cell (3, 4) and later ones move up one when (3, 3) holds an item, (4, 3) a
        // tile and (5, 3) a creature.
        level->addItem(std::make_shared<Coin>(), 3, 3);
        level->addTile(test::TestTile::make("decal"), 4, 3);
        standAt(*level, 5, 3);
        ScriptedRandom script{0.0};
        // The first three cells of the ring are taken, each in a different way, so index 0 now
        // falls on the fourth, (6, 3).
        EXPECT_EQ(level->getRandomLocationWithin(5, 5, 2), Location(6, 3));
    }
    // Out of sight behind a wall: none.
    auto split = levelOf({"########", "#.#....#", "#.#....#", "#.#....#", "########"});
    ScriptedRandom none{};
    // Cells such as (3, 2) are free floor two away, but the rock in column 2 hides them from (1,
    // 2). Within column 1 the floor ends after one cell each way.
    EXPECT_EQ(split->getRandomLocationWithin(1, 2, 2), std::nullopt);
}

TEST_F(AreaSpecialLocationTest, SignsStandAroundTheWayUpOrDownWithinThreeAtLeast) {
    auto level = levelOf(kRoom);
    {
        ScriptedRandom none{};
        EXPECT_EQ(level->getRandomSignLocation(2), std::nullopt) << "no exits, no spawn";
    }
    level->setSpawn(Location(5, 5));
    {
        // Radius 2 searches radius 3: its first cell lies three away.
        ScriptedRandom script{0.0};
        EXPECT_EQ(level->getRandomSignLocation(2), Location(2, 2));
    }
    {
        ScriptedRandom script{0.0};
        EXPECT_EQ(level->getRandomSignLocation(), Location(1, 1)) << "radius 6";
    }
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 9, 9);
    {
        ScriptedRandom script{0.99999};
        // The flag asks for the way down, now on (9, 9). The last cell in row order that keeps two
        // cells away is (7, 9), because (8, 9) is too near.
        EXPECT_EQ(level->getRandomSignLocation(3, true), Location(7, 9));
    }
    ScriptedRandom script{0.0};
    // The level has stairs down but no way up, so the search is centred on (5, 5) again and starts
    // three cells away.
    EXPECT_EQ(level->getRandomSignLocation(3, false), Location(2, 2)) << "the spawn stands in";
}

TEST_F(AreaSpecialLocationTest, AreaEffectsReachThreeAtMostAndSkipTheSquaresCorners) {
    auto level = levelOf(kRoom);
    // Radius 1 keeps its full square of 9. Radius 2 gives 25 - 4 = 21 and radius 3 gives 49 - 4 =
    // 45, both without the four corners, and a radius of 5 gives the same cells as 3.
    EXPECT_EQ(level->getLocationsWithinRadius(5, 5, 1).size(), 9u);
    EXPECT_EQ(level->getLocationsWithinRadius(5, 5, 2).size(), 21u);
    EXPECT_EQ(level->getLocationsWithinRadius(5, 5, 3).size(), 45u);
    EXPECT_EQ(level->getLocationsWithinRadius(5, 5, 5), level->getLocationsWithinRadius(5, 5, 3));
    // (3, 3) is a corner of the square and left out, so the list begins one cell further on.
    EXPECT_EQ(level->getLocationsWithinRadius(5, 5, 2).front(), Location(4, 3));
    EXPECT_TRUE(level->getLocationsWithinRadius(5, 5, 0).empty());
    EXPECT_TRUE(level->getLocationsWithinRadius(-1, 5, 2).empty());
    standAt(*level, 5, 5);
    EXPECT_EQ(level->getLocationsWithinRadius(5, 5, 1, false).size(), 9u);
    EXPECT_EQ(level->getLocationsWithinRadius(5, 5, 1, true).size(), 8u) << "the free flag";
    // Centred on the rock of a wall, the effect still reaches the room beside it.
    const auto fromWall = level->getLocationsWithinRadius(0, 5, 1);
    // The rock cells of the wall itself are not listed, not even the centre.
    EXPECT_EQ(fromWall, (Area::Path{{1, 4}, {1, 5}, {1, 6}}));
    // Behind a wall nothing is reached.
    auto split = levelOf({"#######", "#.#...#", "#.#...#", "#.#...#", "#######"});
    // Radius 3 would reach x = 4, but the rock at x = 2 keeps the effect in its own column.
    for (const Location& cell : split->getLocationsWithinRadius(1, 2, 3)) {
        EXPECT_EQ(cell.x, 1) << cell.toString();
    }
}

// A push from (5, 5) along (dx, dy), with a living creature standing on each blocked cell.
struct PushCase {
    const char* what;
    int dx, dy;
    std::vector<Location> blocked;
    std::vector<Draw> draws;
    std::optional<Location> expected;
};

TEST_F(AreaSpecialLocationTest, KnockBackLandsBehindOrBesideOnADiagonal) {
    // For a diagonal push of (1, 1) the cell behind is (6, 6), A is (6, 5), the step along x
    // alone, and B is (5, 6), the step along y alone. When (6, 6) is taken, a draw below 0.5
    // prefers A and a higher one B, and the other is used if the preferred cell is blocked. A
    // straight push has no such way round, so a creature or wall behind means no place.
    const std::vector<PushCase> cases = {
        {"straight behind", 1, 0, {}, {}, Location(6, 5)},
        {"(5, 0) acts as (1, 0)", 5, 0, {}, {}, Location(6, 5)},
        {"straight against a creature: none", 0, -3, {{5, 4}}, {}, std::nullopt},
        {"diagonal blocked, coin true: A", 1, 1, {{6, 6}}, {0.2}, Location(6, 5)},
        {"diagonal blocked, coin false: B", 1, 1, {{6, 6}}, {0.7}, Location(5, 6)},
        {"only A open", 1, 1, {{6, 6}, {5, 6}}, {0.7}, Location(6, 5)},
        {"only B open", 1, 1, {{6, 6}, {6, 5}}, {0.2}, Location(5, 6)},
        {"nothing open", 1, 1, {{6, 6}, {6, 5}, {5, 6}}, {0.2}, std::nullopt},
        {"no direction", 0, 0, {}, {}, std::nullopt},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = levelOf(kRoom);
        for (const Location& b : c.blocked) {
            standAt(*level, b.x, b.y);
        }
        ScriptedRandom script{c.draws};
        EXPECT_EQ(level->getKnockBackLocation(5, 5, c.dx, c.dy), c.expected);
    }
    auto level = levelOf(kRoom);
    ScriptedRandom none{};
    EXPECT_EQ(level->getKnockBackLocation(9, 5, 1, 0), std::nullopt) << "against the wall";
}

struct FlightCase {
    const char* what;
    int dx, dy;
    bool traps;
    std::vector<Location> trapsAt, blocked;
    std::vector<Draw> draws;
    std::optional<Location> expected;
};

TEST_F(AreaSpecialLocationTest, FlightAvoidsVisibleTrapsUnlessAllowed) {
    // Unlike a push, a straight flight may swerve: heading (1, 0) from (5, 5), its sides are (6,
    // 4) and (6, 6). The traps flag opens the cell straight ahead but not the sides. That is why A
    // on (6, 5) is taken although 0.7 prefers B, where a visible trap lies.
    const std::vector<FlightCase> cases = {
        {"straight ahead", 1, 0, false, {}, {}, {}, Location(6, 5)},
        {"a trap ahead, traps allowed", 1, 0, true, {{6, 5}}, {}, {}, Location(6, 5)},
        {"a trap ahead, coin true: north side", 1, 0, false, {{6, 5}}, {}, {0.2}, Location(6, 4)},
        {"a trap ahead, coin false: south side", 1, 0, false, {{6, 5}}, {}, {0.7}, Location(6, 6)},
        {"along a column the sides are west and east",
         0,
         1,
         false,
         {},
         {{5, 6}},
         {0.7},
         Location(6, 6)},
        {"B on a visible trap: A even with traps allowed",
         1,
         1,
         true,
         {{5, 6}},
         {{6, 6}},
         {0.7},
         Location(6, 5)},
        {"only B open", 1, 1, false, {{6, 5}}, {{6, 6}}, {0.2}, Location(5, 6)},
        {"traps on both sides: none", 1, 1, false, {{6, 5}, {5, 6}}, {{6, 6}}, {0.2}, std::nullopt},
        {"no direction", 0, 0, false, {}, {}, {}, std::nullopt},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = levelOf(kRoom);
        for (const Location& t : c.trapsAt) {
            auto trap = test::TestTile::make("trap");
            level->addTile(trap, t.x, t.y);
            // Makes sure the tile really counts as a visible trap, without which these cases would
            // show nothing about avoiding one.
            ASSERT_TRUE(level->isVisibleTrapTile(t.x, t.y));
        }
        for (const Location& b : c.blocked) {
            standAt(*level, b.x, b.y);
        }
        ScriptedRandom script{c.draws};
        EXPECT_EQ(level->getRunAwayLocation(5, 5, c.dx, c.dy, c.traps), c.expected);
    }
}

TEST_F(AreaSpecialLocationTest, MirrorImagesAppearOnTheNearestFreeLitCell) {
    auto level = levelOf(kRoom);
    // All dark, then one light of radius 1 in the middle (no light source stands there yet).
    level->createShadows();
    level->fillShadows(5, 5, 1);
    ASSERT_TRUE(level->isLit(4, 4));
    ASSERT_FALSE(level->isLit(3, 3));
    // Takes the lit centre itself, which leaves the eight lit cells around it: 0.0 picks the
    // first, (4, 4), and 0.99999 the last, (6, 6).
    standAt(*level, 5, 5);
    {
        ScriptedRandom script{0.0};
        EXPECT_EQ(level->getMirrorImageLocation(5, 5, 3), Location(4, 4));
    }
    {
        ScriptedRandom script{0.99999};
        EXPECT_EQ(level->getSummonDaemonLocation(5, 5, 3), Location(6, 6));
    }
    // Fills the eight lit cells one step away. The cells two steps away are free but still dark,
    // so the next search finds no place until the light grows to radius 2.
    for (const Location& c : {Location(4, 4), Location(5, 4), Location(6, 4), Location(4, 5),
                              Location(6, 5), Location(4, 6), Location(5, 6), Location(6, 6)}) {
        standAt(*level, c.x, c.y);
    }
    {
        ScriptedRandom none{};
        EXPECT_EQ(level->getMirrorImageLocation(5, 5, 3), std::nullopt) << "never in the dark";
    }
    level->fillShadows(5, 5, 2);
    ASSERT_TRUE(level->isLit(3, 3));
    {
        ScriptedRandom script{0.0};
        EXPECT_EQ(level->getMirrorImageLocation(5, 5, 3), Location(3, 3));
    }
    ScriptedRandom none{};
    EXPECT_EQ(level->getMirrorImageLocation(5, 5, 2), std::nullopt) << "at most limit - 1 away";
}

TEST_F(AreaSpecialLocationTest, PlaneShiftKeepsTheLaterCellWithAGreaterDistance) {
    auto level = levelOf({"#######", "#.....#", "#.....#", "#######"});
    level->fillShadows(3, 1, 3);
    // Eight of the ten floor cells are taken, so just (5, 1) and (1, 2) stay free.
    for (const Location& c : {Location(3, 1), Location(1, 1), Location(2, 1), Location(4, 1),
                              Location(2, 2), Location(3, 2), Location(4, 2), Location(5, 2)}) {
        standAt(*level, c.x, c.y);
    }
    ScriptedRandom none{};
    // Measured from (3, 1), the squared distances are 4 for (5, 1) and 4 + 1 = 5 for (1, 2), so
    // the later cell is the farther one. No draw is supplied for the choice.
    EXPECT_EQ(level->getPlaneShiftLocation(3, 1, 0, 0, 2), Location(1, 2));
    // The expected text holds the arguments and the candidates in row order, so a change to the
    // wording or the order of the log shows up here.
    EXPECT_EQ(logLines("Plane shift locations (3, 1, 0, 0, 2) = [Location [5, 1], Location [1, 2]]")
                  .size(),
              1u);
    EXPECT_EQ(logLines("Plane shift location = Location [1, 2]").size(), 1u);
    // With 0 as the last argument no cell is a candidate, and the empty list is still logged.
    EXPECT_EQ(level->getPlaneShiftLocation(3, 1, 0, 0, 0), std::nullopt);
    EXPECT_EQ(logLines("Plane shift locations (3, 1, 0, 0, 0) = []").size(), 1u);
}

} // namespace
} // namespace quarn
