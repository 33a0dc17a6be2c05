/*
 * Checks the layers a level derives from its cells: wall shapes, overlay edges, shadows, explored
 * cells and fog. The tests draw a small text picture, let levelOf build the level, add lights or a
 * hero, and compare tile numbers with values worked out by hand. A change of floor or the removal
 * of a light leaves stored shapes and shadows as they were, so createWalls or createShadows has to
 * follow before the new state can be read. Fog differs: setKnown brings it up to date at once.
 */
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestTile.h"

#include "creatures/Player.h"
#include "dungeons/Area.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::levelOf;
using test::TestTile;

// The 31 x 31 picture of one room, rows given from the top, the rest rock.
std::vector<std::string> room(std::vector<std::string> rows) {
    rows.resize(31, std::string(31, '#'));
    for (auto& row : rows) {
        // Short rows gain rock on the right and longer ones lose their tail, so "#.#" keeps its
        // three cells and gets 28 of rock.
        row.resize(31, '#');
    }
    return rows;
}

// A room of open floor from (1, 1) to (29, 29).
std::vector<std::string> openRoom() {
    std::vector<std::string> rows(31, "#" + std::string(29, '.') + "#");
    rows.front() = rows.back() = std::string(31, '#');
    return rows;
}

// Shadows are not recomputed here, so a call of createShadows has to follow. The tile is returned
// for the test that takes the light away again.
std::shared_ptr<TestTile> lightAt(Area& level, int x, int y, int radius) {
    auto torch = TestTile::make("torch");
    torch->setLightRadius(radius);
    level.addTile(torch, x, y);
    return torch;
}

// The shadow indices of a rectangle, one text row per level row.
std::string shadowsOf(const Area& level, int x, int y, int w, int h) {
    std::string text;
    for (int cy = y; cy < y + h; ++cy) {
        for (int cx = x; cx < x + w; ++cx) {
            text += char('0' + level.getShadowTile(cx, cy));
        }
        text += '\n';
    }
    return text;
}

int knownCount(const Area& level) {
    int count = 0;
    for (int y = 0; y < level.getTotalHeight(); ++y) {
        for (int x = 0; x < level.getTotalWidth(); ++x) {
            count += level.isKnown(x, y) ? 1 : 0;
        }
    }
    return count;
}

class AreaLayersTest : public test::GameTest {};

// Rebuilds the table by a second route: reduce the neighbour masks, sort the distinct results and
// take the position of each as its number. The bits are 1 NW, 2 N, 4 NE, 8 W, 16 E, 32 SW, 64 S
// and 128 SE; mask 32 lands at index 13 and mask 128 at index 34, as the shape cases of the next
// test expect.
TEST_F(AreaLayersTest, WallMaskIsTheNumberOfTheReducedMask) {
    // Floor at a straight neighbour swallows the diagonals next to it: N with NW, 2 + 1, becomes
    // 2, the same as N alone.
    auto reduce = [](int m) {
        if (m & (2 | 8)) {
            m &= ~1;
        }
        if (m & (2 | 16)) {
            m &= ~4;
        }
        if (m & (64 | 8)) {
            m &= ~32;
        }
        if (m & (64 | 16)) {
            m &= ~128;
        }
        return m;
    };
    // The set drops duplicates and sorts, and that order is the numbering: the masks 0, 1, 2, 4,
    // 5, 8, 10 get the numbers 0 to 6.
    std::set<int> reduced;
    for (int m = 0; m < 256; ++m) {
        reduced.insert(reduce(m));
    }
    ASSERT_EQ(reduced.size(), 47u);
    std::vector<int> order(reduced.begin(), reduced.end());
    for (int m = 0; m < 256; ++m) {
        int number = int(std::find(order.begin(), order.end(), reduce(m)) - order.begin());
        EXPECT_EQ(Area::WALL_MASK[std::size_t(m)], number) << "mask " << m;
    }
}

struct WallCase {
    const char* what;
    std::vector<std::string> rows; // the centre cell (1, 1) is rock unless said
    int wall;
};

TEST_F(AreaLayersTest, WallShapeOfARockCellComesFromItsFloorNeighbours) {
    // N, W and NW make 2 + 8 + 1 = 11, which loses its diagonal to become 10, at index 6. The
    // whole south side, 32 + 64 + 128, shrinks to 64, at index 21.
    const std::vector<WallCase> cases = {
        {"no floor around", {"###", "###", "###"}, Area::VOID_TILE},
        {"NW only", {".##", "###", "###"}, 1},
        {"NE only", {"##.", "###", "###"}, 3},
        {"SW only", {"###", "###", ".##"}, 13},
        {"SE only", {"###", "###", "##."}, 34},
        {"N and NW", {"..#", "###", "###"}, 2},
        {"N only", {"#.#", "###", "###"}, 2},
        {"N, W and NW", {"..#", ".##", "###"}, 6},
        {"south side", {"###", "###", "..."}, 21},
        {"floor itself", {"###", "#.#", "###"}, Area::FLOOR_TILE},
        {"floor among floor", {"...", "...", "..."}, Area::FLOOR_TILE},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A border of rock above and on both sides moves the centre of the pattern from (1, 1) to
        // (2, 2), where the shape is read.
        std::vector<std::string> rows = {std::string(5, '#')};
        for (const auto& row : c.rows) {
            rows.push_back("#" + row + "#");
        }
        auto level = levelOf(rows);
        EXPECT_EQ(level->getWallTile(2, 2), c.wall);
    }
}

TEST_F(AreaLayersTest, CellsOutsideTheLevelCountAsRockAndTheCornerFormsClip) {
    auto level = levelOf(room({"###", "#.#"}));
    EXPECT_EQ(level->getWallTile(0, 0), 34) << "the missing neighbours count as rock";
    EXPECT_EQ(level->getWallTile(3, 0), Area::VOID_TILE);

    // Only the clipped 2 x 2 block of the corner is computed again.
    level->setFloor(1, 1, false);
    // setFloor does not touch the wall shapes. The one floor cell moves from (1, 1) to (0, 2), but
    // (2, 0) and (0, 2) keep what they derived from the old one.
    level->setFloor(0, 2, true);
    level->createWalls(0, 0);
    EXPECT_EQ(level->getWallTile(0, 0), Area::VOID_TILE);
    EXPECT_EQ(level->getWallTile(1, 1), 13) << "floor at its south-west only";
    EXPECT_EQ(level->getWallTile(2, 0), 13) << "outside the block: still the old shape";
    EXPECT_EQ(level->getWallTile(0, 2), 3) << "outside the block: still the old shape";
    // Centres outside the level or on its last corner must be clipped. The form without arguments
    // then refreshes the whole level, which clears the stale shapes.
    level->createWalls(-1, 0);
    level->createWalls(31, 30);
    level->createWalls(30, 30);
    level->createWalls();
    EXPECT_EQ(level->getWallTile(0, 2), Area::FLOOR_TILE);
    EXPECT_EQ(level->getWallTile(2, 0), Area::VOID_TILE);
}

struct OverlayCase {
    const char* what;
    std::vector<std::string> rows;
    int x, y;
    int overlay;
};

// Floor beside the region is numbered like a wall, counting region cells as neighbours: north and
// east give 2 + 4 + 16 = 22, reduced to 18, at index 10. Straight walls take a transition piece
// whose variant follows the parity of column and row, so (2, 1) adds 2 and (1, 2) adds 1.
TEST_F(AreaLayersTest, OverlayEdgesAndTransitionPieces) {
    // "~" floor and "=" rock of the overlay region.
    const std::vector<OverlayCase> cases = {
        {"floor inside the region", {"~~~", "~~~"}, 1, 1, Area::VOID_TILE},
        {"floor with no region near", {"....", "...."}, 0, 0, Area::VOID_TILE},
        {"region north and east", {"~~~", ".~~", "..."}, 0, 1, 10},
        {"rock of the region", {"###", "#=#", "..."}, 1, 1, Area::VOID_TILE},
        // Straight walls, even column and odd row: parity 2.
        {"south side, region west", {"####", "#=##", "...."}, 2, 1, Area::OVERLAY_NW_TO_NE + 2},
        {"south side, region east", {"####", "###=", "...."}, 2, 1, Area::OVERLAY_NE_TO_NW + 2},
        {"north side, region west", {"....", "==##", "####"}, 2, 1, Area::OVERLAY_SW_TO_SE + 2},
        {"north side, region east", {"....", "###=", "####"}, 2, 1, Area::OVERLAY_SE_TO_SW + 2},
        {"west side, region north", {"###", ".=#", ".##", ".##"}, 1, 2, Area::OVERLAY_NE_TO_SE + 1},
        {"west side, region south", {"###", ".##", ".##", ".=#"}, 1, 2, Area::OVERLAY_SE_TO_NE + 1},
        {"east side, region north", {"###", "#=.", "##.", "##."}, 1, 2, Area::OVERLAY_NW_TO_SW + 1},
        {"east side, region south", {"###", "##.", "##.", "#=."}, 1, 2, Area::OVERLAY_SW_TO_NW + 1},
        {"corner wall", {"####", "#=#.", "#..."}, 2, 1, Area::VOID_TILE},
    };
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = levelOf(c.rows);
        EXPECT_EQ(level->getOverlayTile(c.x, c.y), c.overlay);
    }
    // The cases compare with named constants; this line pins the absolute number, 52 + 2, so
    // renumbering the pieces cannot pass unnoticed.
    auto level = levelOf({"####", "#=##", "...."});
    EXPECT_EQ(level->getOverlayTile(2, 1), 54);
}

TEST_F(AreaLayersTest, GraniteIsAnyOverlayPieceAroundTheCell) {
    auto region = levelOf(room({"######", "#~~..#", "######"}));
    // The floor cell just east of the region carries the edge piece. The checks below depend on
    // their distance from it and would mean nothing without it.
    ASSERT_GT(region->getOverlayTile(3, 1), 0);
    EXPECT_TRUE(region->isGranite(4, 0)) << "next to the edge piece";
    EXPECT_TRUE(region->isGranite(2, 2));
    EXPECT_FALSE(region->isGranite(5, 0)) << "the nearest piece is two columns away";
    EXPECT_FALSE(region->isGranite(-5, 0));
    auto plain = levelOf(openRoom());
    for (int x = 0; x < 31; ++x) {
        EXPECT_FALSE(plain->isGranite(x, 0));
    }
}

TEST_F(AreaLayersTest, WithoutAHeroEveryLightShinesAndNothingIsExplored) {
    auto level = levelOf(openRoom());
    lightAt(*level, 10, 10, 2);
    lightAt(*level, 20, 20, 0);
    level->createShadows();
    // The window begins one cell outside the lit square, which spans 8 to 12 both ways. 0 is
    // light, 1 is shadow, and 2 to 5 are the soft corners NW, NE, SW and SE.
    EXPECT_EQ(shadowsOf(*level, 7, 7, 7, 7), "1111111\n"
                                             "1200031\n"
                                             "1000001\n"
                                             "1000001\n"
                                             "1000001\n"
                                             "1400051\n"
                                             "1111111\n");
    EXPECT_EQ(level->getShadowTile(20, 20), Area::SHADOW_TILE) << "radius 0 is no light";
    EXPECT_EQ(knownCount(*level), 0);
    EXPECT_TRUE(level->isLit(12, 8)) << "soft corner 3 counts as lit";
    EXPECT_FALSE(level->isLit(13, 8));
    EXPECT_FALSE(level->isLit(-1, 8));
}

TEST_F(AreaLayersTest, ASourceTheHeroCannotSeeLightsNothing) {
    auto hero = Player::create();
    auto level = levelOf(room({
        "###########",
        "#...#.....#",
        "#...#.....#",
        "#...#.....#",
        "###########",
    }));
    level->addCreature(hero, 1, 1);
    lightAt(*level, 7, 2, 3);
    level->createShadows();
    EXPECT_EQ(level->getShadowTile(7, 2), Area::SHADOW_TILE);
    EXPECT_EQ(level->getShadowTile(3, 2), Area::SHADOW_TILE) << "even cells the hero sees";
    EXPECT_EQ(knownCount(*level), 0);

    // Radius 1 covers (0, 0) to (2, 2), and its one cell strictly inside is (1, 1). Rock beside
    // such an inner cell is explored, hence (0, 0), while (3, 0) touches just the edge cell (2,
    // 1).
    hero->setLightRadius(1);
    level->createShadows();
    EXPECT_EQ(level->getShadowTile(1, 1), Area::LIGHT_TILE);
    EXPECT_TRUE(level->isKnown(2, 2)) << "the hero's own light explores";
    EXPECT_TRUE(level->isKnown(0, 0)) << "walls around the hero's cell";
    EXPECT_FALSE(level->isKnown(3, 2)) << "outside the square";
    EXPECT_FALSE(level->isKnown(3, 0)) << "rock beside an edge cell only";
    EXPECT_EQ(level->getShadowTile(7, 2), Area::SHADOW_TILE);

    // Through an opening the hero sees the torch: it lights and explores its square.
    level->setFloor(4, 2, true);
    level->createWalls();
    level->createShadows();
    EXPECT_EQ(level->getShadowTile(7, 2), Area::LIGHT_TILE);
    EXPECT_TRUE(level->isKnown(9, 1));
}

TEST_F(AreaLayersTest, OnlyAHeroOnTheLevelItselfExploresIt) {
    struct Case {
        const char* where;
        bool heroHere;
        bool heroElsewhere;
        bool explored;
    };
    // The hero always stands at (5, 5); the torch there is seen from that cell on any level.
    const Case cases[] = {
        {"the hero stands on this level", true, false, true},
        {"the hero stands at the same cell of another level", false, true, false},
        {"the hero stands on no level", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto hero = Player::create();
        auto level = levelOf(openRoom());
        auto other = levelOf(openRoom());
        if (c.heroHere) {
            level->addCreature(hero, 5, 5);
        } else if (c.heroElsewhere) {
            other->addCreature(hero, 5, 5);
        } else {
            // This gives the hero coordinates without entering a level, so a check of coordinates
            // alone would explore here and fail the case.
            hero->setLocation(5, 5);
        }
        lightAt(*level, 5, 5, 2);
        level->createShadows();
        EXPECT_EQ(level->getShadowTile(5, 5), Area::LIGHT_TILE) << "the torch lights anyway";
        EXPECT_EQ(level->getShadowTile(6, 6), Area::LIGHT_TILE);
        EXPECT_EQ(level->isKnown(6, 6), c.explored);
        EXPECT_EQ(knownCount(*level) > 0, c.explored);
    }
}

TEST_F(AreaLayersTest, RadiusOneLightsWallsOnlyAroundItsOwnCell) {
    auto level = levelOf(room({
        "##########",
        "#........#",
        "#........#",
        "#........#",
        "#........#",
        "#.....#..#",
        "#......#.#",
        "#........#",
        "##########",
    }));
    // The square spans 4 to 6 both ways. The rock at (6, 5) adjoins the light's own cell and is
    // lit; the rock at (7, 6) adjoins the edge cell (6, 6) and stays dark, which helps to give (6,
    // 6) its soft corner.
    lightAt(*level, 5, 5, 1);
    level->createShadows();
    EXPECT_TRUE(level->isLit(6, 6)) << "floor of the square";
    EXPECT_EQ(level->getShadowTile(6, 6), 5) << "dark east and south";
    EXPECT_EQ(level->getShadowTile(6, 5), Area::LIGHT_TILE) << "rock beside the light";
    EXPECT_EQ(level->getShadowTile(7, 6), Area::SHADOW_TILE) << "rock beside an edge cell";
}

TEST_F(AreaLayersTest, AClosedDoorIsLitFromACellStrictlyInsideTheSquare) {
    auto level = levelOf(room({
        "############",
        "#..........#",
        "#.....+.+..#",
        "#..........#",
        "############",
    }));
    // A closed door blocks sight of its own cell, so its light comes by way of a neighbour. The
    // square ends at column 6: a door there adjoins the inner cell (5, 2), but a door at column 7
    // adjoins edge cells at best.
    lightAt(*level, 4, 2, 2);
    level->createShadows();
    EXPECT_FALSE(level->lineOfSight(4, 2, 6, 2, 1));
    EXPECT_EQ(level->getShadowTile(6, 2), Area::LIGHT_TILE);
    auto farLevel = levelOf(room({
        "############",
        "#..........#",
        "#......+...#",
        "#..........#",
        "############",
    }));
    lightAt(*farLevel, 4, 2, 2);
    farLevel->createShadows();
    EXPECT_EQ(farLevel->getShadowTile(7, 2), Area::SHADOW_TILE) << "its neighbour is an edge cell";
}

TEST_F(AreaLayersTest, ShadowsOfARectangleAreRecomputedThere) {
    auto level = levelOf(room({"...", "...", "..."}));
    auto torch = lightAt(*level, 1, 1, 1);
    level->createShadows();
    // (0, 0) lies on the top row and the left column: the missing neighbours count as dark.
    EXPECT_EQ(shadowsOf(*level, 0, 0, 4, 4), "2031\n0001\n4051\n1111\n");
    // Removing the tile leaves the stored shadows alone. The 2 x 2 rectangle goes dark, while
    // column 2 and row 2 still show the light that is gone.
    level->removeTile(torch);
    level->createShadows(0, 0, 2, 2);
    EXPECT_EQ(shadowsOf(*level, 0, 0, 3, 3), "113\n110\n405\n") << "only the rectangle changes";
    // The form for one cell refreshes its neighbours too: (2, 1) turns from 0 to 1, but (2, 0) is
    // two rows up and keeps its 3.
    level->createShadows(1, 2);
    EXPECT_EQ(shadowsOf(*level, 0, 0, 3, 4), "113\n111\n111\n111\n");
    level->createShadows(30, 30, 2, 1);
    level->createShadows(-1, 0);
    EXPECT_EQ(level->getShadowTile(2, 0), 3);
}

TEST_F(AreaLayersTest, FogFollowsTheExploredCellsAtOnce) {
    auto level = levelOf(openRoom());
    // Fog is numbered like a wall, counting explored neighbours. For (5, 5) they are N and NE, 2 +
    // 4, which reduces to 2, at index 2.
    level->setKnown(5, 4, true);
    level->setKnown(6, 4, true);
    EXPECT_EQ(level->getFogOfWarTile(5, 5), 2) << "explored N and NE";
    EXPECT_EQ(level->getFogOfWarTile(5, 4), 0) << "an explored cell has no fog";
    EXPECT_EQ(level->getFogOfWarTile(7, 5), 1) << "explored NW only";
    level->setKnown(6, 4, false);
    EXPECT_EQ(level->getFogOfWarTile(7, 5), 0);
    EXPECT_EQ(level->getFogOfWarTile(6, 4), 5) << "explored to the west";

    auto rock = levelOf(room({"####", "#..#", "####"}));
    for (int x = 0; x < 31; ++x) {
        rock->setKnown(x, 2, true);
    }
    // (0, 3) touches the explored row 2 but has no floor around it, so it has no wall shape and
    // gets no fog. (1, 1) has that row to its south, index 21.
    EXPECT_EQ(rock->getFogOfWarTile(0, 3), 0) << "rock of no shape beside explored cells";
    EXPECT_EQ(rock->getFogOfWarTile(1, 1), 21);

    rock->setKnown(20, 20, 2);
    EXPECT_TRUE(rock->isKnown(18, 22));
    EXPECT_FALSE(rock->isKnown(17, 22));
    rock->setKnown(29, 29, 5);
    EXPECT_TRUE(rock->isKnown(30, 30));

    // A full recomputation finds what the step by step updates left.
    std::vector<int> before;
    for (int i = 0; i < 31 * 31; ++i) {
        before.push_back(rock->getFogOfWarTile(i % 31, i / 31));
    }
    rock->createFogOfWar();
    for (int i = 0; i < 31 * 31; ++i) {
        EXPECT_EQ(rock->getFogOfWarTile(i % 31, i / 31), before[std::size_t(i)]);
    }
}

} // namespace
} // namespace quarn
