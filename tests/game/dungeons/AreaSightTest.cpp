/*
 * Checks how Area decides what can be seen, walked and reached, on levels drawn as rows of text.
 * Lines of sight and the cells of a line come first, then what a single cell lets through, then
 * shortest paths with their flags, creatures in the way and choices between equal routes. Many
 * results are compared as text through cellsOf, and scripted draws fix the random choices, one
 * draw for each step of a path that is found. A separate search over the picture supplies cells at
 * a known distance for the test of the length limit.
 */
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestTile.h"

#include "creatures/Creature.h"
#include "dungeons/Area.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::levelOf;
using test::TestTile;
using Path = Area::Path;

// The identifier is what addFriend is given later. The health above 0 counts too, because a
// creature with health 0 no longer blocks a path.
std::shared_ptr<Creature> creatureAt(Area& level, const std::string& id, int x, int y) {
    auto c = std::make_shared<Creature>();
    c->setIdentifier(id);
    c->setHealth(5);
    level.addCreature(c, x, y);
    return c;
}

std::string cellsOf(const Path& path) {
    std::string text;
    for (const Location& cell : path) {
        text += "(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
    }
    return text;
}

class AreaSightTest : public test::GameTest {};

TEST_F(AreaSightTest, TheWalkDependsOnItsDirection) {
    auto open = levelOf({".....", ".....", "....."});
    // At x = 1 the ideal height is 0.5 and at x = 3 it is 1.5, and each half is rounded towards
    // the target. Going out that gives 1 and 2, coming back 0 and 1. The two walks therefore cross
    // different cells, and rock on (1, 1) stops the first but not the second.
    EXPECT_EQ(cellsOf(open->getLocationsWithinPath(0, 0, 4, 2)), "(0,0)(1,1)(2,1)(3,2)(4,2)");
    EXPECT_EQ(cellsOf(open->getLocationsWithinPath(4, 2, 0, 0)), "(4,2)(3,1)(2,1)(1,0)(0,0)");
    auto walled = levelOf({".....", ".#...", "....."});
    // Tolerance 0 and 1 act alike, as the first blocked cell ends the view. With 2, one blocked
    // cell is let pass and the second ends it.
    for (int tolerance : {0, 1}) {
        EXPECT_FALSE(walled->lineOfSight(0, 0, 4, 2, tolerance));
        EXPECT_TRUE(walled->lineOfSight(4, 2, 0, 0, tolerance));
    }
    EXPECT_TRUE(walled->lineOfSight(0, 0, 4, 2, 2)) << "the second blocked cell fails at 2";
    EXPECT_FALSE(walled->lineOfSight(Location(0, 0), Location(4, 2)));
    EXPECT_TRUE(walled->lineOfSight(Location(4, 2), 0, 0));
    EXPECT_TRUE(walled->lineOfSight(4, 2, Location(0, 0)));
}

// One line from (x0, y0) to (x1, y1); t0, t1 and t2 are the answers expected at tolerance 0, 1 and
// 2.
struct LineCase {
    const char* what;
    std::vector<std::string> rows;
    int x0, y0, x1, y1;
    bool t0, t1, t2;
};

TEST_F(AreaSightTest, LinesByTolerance) {
    // The start and the end count as cells of the line, and a cell outside the level counts as
    // blocked. A knight's move needs just one of its two middle cells: from (0, 0) to (2, 1)
    // either (1, 0) or (1, 1) will do, and when both are rock they count as one blocked cell, so
    // tolerance 2 still sees past. A diagonal step ignores the rocks on either side of it.
    const std::vector<LineCase> cases = {
        {"diagonal neighbours between walls", {".#", "#."}, 0, 0, 1, 1, true, true, true},
        {"knight's move past one wall", {"...", ".#."}, 0, 0, 2, 1, true, true, true},
        {"knight's move down", {"..", "#.", ".."}, 0, 0, 1, 2, true, true, true},
        {"knight's move between walls", {".#.", ".#."}, 0, 0, 2, 1, false, false, true},
        {"end is a wall", {"...#"}, 0, 0, 3, 0, false, false, true},
        {"two walls on the way", {".##."}, 0, 0, 3, 0, false, false, false},
        {"from rock to itself", {"#."}, 0, 0, 0, 0, false, false, true},
        {"from rock", {"#.."}, 0, 0, 2, 0, false, false, true},
        {"leaving the level", {"..."}, 1, 0, 1, -1, false, false, true},
        {"far out of the level", {"..."}, 1, 0, 1, -2, false, false, false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = levelOf(c.rows);
        EXPECT_EQ(level->lineOfSight(c.x0, c.y0, c.x1, c.y1, 0), c.t0);
        EXPECT_EQ(level->lineOfSight(c.x0, c.y0, c.x1, c.y1, 1), c.t1);
        EXPECT_EQ(level->lineOfSight(c.x0, c.y0, c.x1, c.y1, 2), c.t2);
        EXPECT_EQ(level->lineOfSight(c.x0, c.y0, c.x1, c.y1), c.t0);
    }
    auto level = levelOf({"..."});
    EXPECT_FALSE(level->lineOfSight(0, 0, 1 << 30, 0, 1 << 30)) << "beyond reach: blocked";
    // From INT32_MIN to 0 is 2147483648 cells, one more than a 32-bit int can hold, so the
    // distance cannot be taken by plain int subtraction.
    EXPECT_TRUE(level->getLocationsWithinPath(INT32_MIN, 0, 0, 0, 5).empty());
}

// The fields up to impassable describe the cell and its extra tile; walk and sight are the answers
// expected from isPassable without and with its third argument.
struct PassCase {
    const char* what;
    bool floor, tile, closed, broken, impassable;
    bool walk, sight;
};

TEST_F(AreaSightTest, TheTopTileDecidesWhatACellLetsThrough) {
    // With no tile the floor decides. With one the floor stops counting, as the open tile on rock
    // shows: closed stops both walking and sight, impassable stops walking but not sight, and
    // broken cancels closed.
    const std::vector<PassCase> cases = {
        {"bare floor", true, false, false, false, false, true, true},
        {"bare rock", false, false, false, false, false, false, false},
        {"open tile on rock", false, true, false, false, false, true, true},
        {"pillar", true, true, false, false, true, false, true},
        {"closed door", true, true, true, false, false, false, false},
        {"wall torch", false, true, true, false, true, false, false},
        {"broken closed door", true, true, true, true, false, true, true},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.what);
        Area level(1, 1);
        level.setFloor(3, 3, c.floor);
        if (c.tile) {
            auto tile = TestTile::make("extra");
            tile->setClosed(c.closed);
            tile->setBroken(c.broken);
            tile->setImpassable(c.impassable);
            level.addTile(tile, 3, 3);
        }
        EXPECT_EQ(level.isPassable(3, 3), c.walk);
        EXPECT_EQ(level.isPassable(3, 3, true), c.sight);
    }
}

TEST_F(AreaSightTest, CellsOfALineStopAtTheBudget) {
    auto level = levelOf({"...#."});
    EXPECT_EQ(cellsOf(level->getLocationsWithinPath(0, 0, 4, 0)), "(0,0)(1,0)(2,0)");
    EXPECT_EQ(cellsOf(level->getLocationsWithinPath(0, 0, 4, 0, 1)), "(0,0)(1,0)(2,0)");
    // At tolerance 2 the rock on (3, 0) is passed over but not listed, and the line goes on to (4,
    // 0). At 1 it ends in front of the rock.
    EXPECT_EQ(cellsOf(level->getLocationsWithinPath(0, 0, 4, 0, 2)), "(0,0)(1,0)(2,0)(4,0)");
    EXPECT_EQ(cellsOf(level->getLocationsWithinPath(Location(0, 0), 4, 0)), "(0,0)(1,0)(2,0)");
    EXPECT_TRUE(level->getLocationsWithinPath(3, 0, 4, 0).empty()) << "a blocked start";
    EXPECT_EQ(cellsOf(level->getLocationsWithinPath(3, 0, 4, 0, 2)), "(4,0)");

    // A knight's move lists its start even when it is blocked, then the open middle cell.
    auto knight = levelOf({"#..", ".#."});
    EXPECT_EQ(cellsOf(knight->getLocationsWithinPath(0, 0, 2, 1, 2)), "(0,0)(1,0)(2,1)");
    EXPECT_EQ(cellsOf(knight->getLocationsWithinPath(0, 1, 2, 0, 2)), "(0,1)(1,0)(2,0)");
}

TEST_F(AreaSightTest, ShortPathsAndTheirEnds) {
    auto level = levelOf({"....", "....", "...."});
    EXPECT_TRUE(level->getShortestPath(1, 1, 1, 1).empty());
    // Set up after the search from a cell to itself, which has no step to draw for.
    test::ScriptedRandom script{0.5};
    EXPECT_EQ(cellsOf(level->getShortestPath(1, 1, 2, 1)), "(1,1)(2,1)");
    creatureAt(*level, "orc", 3, 1);
    script.add({0.5, 0.5});
    EXPECT_EQ(cellsOf(level->getShortestPath(1, 1, 3, 1)), "(1,1)(2,1)(3,1)")
        << "a creature on the target does not block it";
}

struct FlagCase {
    const char* what;
    char cell; // the middle of the corridor
    bool doors, traps;
    bool found;
};

TEST_F(AreaSightTest, PathFlagsOpenDoorsAndTraps) {
    const std::vector<FlagCase> cases = {
        {"closed door", '+', false, false, false},
        {"closed door, doors open", '+', true, false, true},
        {"open door", '\'', false, false, true},
        {"hidden trap", ',', false, false, true},
        {"visible trap", '^', false, false, false},
        {"visible trap, traps open", '^', false, true, true},
        {"visible trigger", '_', false, false, false},
        {"pillar", 'P', true, true, false},
        {"rock", '#', true, true, false},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Rock above and below leaves (2, 1) as the sole way from (1, 1) to (3, 1), so the cell
        // under test decides alone. A path found has 3 cells and 2 steps, hence two draws.
        auto level = levelOf({"#####", std::string("#.") + c.cell + ".#", "#####"});
        if (c.found) {
            test::ScriptedRandom script{0.1, 0.1};
            EXPECT_EQ(level->getShortestPath(1, 1, 3, 1, c.doors, c.traps).size(), 3u);
        } else {
            // The last argument, which lets friendly creatures be passed, is set as well to show
            // that it opens no door, trap or rock.
            EXPECT_TRUE(level->getShortestPath(1, 1, 3, 1, c.doors, c.traps, true).empty());
        }
    }
    auto broken = levelOf({"#####", "#.+.#", "#####"});
    broken->getTile(2, 1)->setBroken(true);
    test::ScriptedRandom script{0.1, 0.1};
    EXPECT_EQ(broken->getShortestPath(1, 1, 3, 1).size(), 3u) << "a broken door never blocks";
    auto pillarEnds = levelOf({"#####", "#P.P#", "#####"});
    script.add({0.1, 0.1});
    EXPECT_EQ(pillarEnds->getShortestPath(1, 1, 3, 1).size(), 3u) << "start and target are open";
}

TEST_F(AreaSightTest, CreaturesInTheWayBlockUnlessFriendlyOrUnseen) {
    auto level = levelOf({"#####", "#...#", "#####"});
    auto mover = creatureAt(*level, "hero", 1, 1);
    // In a corridor one cell wide the guard cannot be walked around, so an empty path means that
    // the guard blocks it.
    auto standing = creatureAt(*level, "guard", 2, 1);
    EXPECT_TRUE(level->getShortestPath(1, 1, 3, 1).empty());
    EXPECT_TRUE(level->getShortestPath(1, 1, 3, 1, false, false, true).empty())
        << "the guard does not count the mover a friend";
    mover->addFriend("guard");
    EXPECT_TRUE(level->getShortestPath(1, 1, 3, 1, false, false, true).empty())
        << "it is the standing creature's list that counts";
    standing->addFriend("hero");
    test::ScriptedRandom script{0.1, 0.1};
    EXPECT_EQ(level->getShortestPath(1, 1, 3, 1, false, false, true).size(), 3u);
    EXPECT_TRUE(level->getShortestPath(1, 1, 3, 1).empty()) << "not without the flag";

    standing->setHidden(true);
    script.add({0.1, 0.1});
    EXPECT_EQ(level->getShortestPath(1, 1, 3, 1).size(), 3u) << "a hidden creature never blocks";
    // Made visible again before the health drops, so that being dead is the one reason left for
    // the open way.
    standing->setHidden(false);
    standing->setHealth(0);
    script.add({0.1, 0.1});
    EXPECT_EQ(level->getShortestPath(1, 1, 3, 1).size(), 3u) << "nor does a corpse";
}

TEST_F(AreaSightTest, EquallyShortRoutesAreChosenByTheDraws) {
    // Around the rock at (2, 1): over (2, 0) or under through (2, 2), both three cells long,
    // also diagonally between rocks.
    auto level = levelOf({"#.#.#", "#.#.#", "##.##"});
    {
        test::ScriptedRandom script{0.5};
        EXPECT_EQ(cellsOf(level->getShortestPath(1, 1, 2, 2)), "(1,1)(2,2)")
            << "a diagonal step between two rocks";
    }
    auto fork = levelOf({"..#..", ".#.#.", "....."});
    {
        // The draws have no real choice here: four columns in four steps means one column to the
        // right each time, and the rocks leave a single cell for each step.
        test::ScriptedRandom script{0.0, 0.0, 0.0, 0.0};
        EXPECT_EQ(cellsOf(fork->getShortestPath(0, 0, 4, 0)), "(0,0)(1,0)(2,1)(3,0)(4,0)");
    }
    auto two = levelOf({"#.#", ".#.", "#.#"});
    {
        // The path is drawn backwards from the target. The first draw chooses between (1, 0) and
        // (1, 2), with 0.0 taking the upper and 0.99 the lower cell; the second finds just the
        // start left.
        test::ScriptedRandom script{0.0, 0.5};
        EXPECT_EQ(cellsOf(two->getShortestPath(0, 1, 2, 1)), "(0,1)(1,0)(2,1)");
    }
    {
        test::ScriptedRandom script{0.99, 0.5};
        EXPECT_EQ(cellsOf(two->getShortestPath(0, 1, 2, 1)), "(0,1)(1,2)(2,1)");
    }
}

// King's-move distances from the start over the "." cells of a picture; -1 where unreachable.
std::vector<std::vector<int>> distancesOf(const std::vector<std::string>& rows, Location start) {
    // The -1 also marks cells not visited yet, so each cell enters the queue once, at its shortest
    // distance. All rows must be as long as the first.
    std::vector<std::vector<int>> d(rows.size(), std::vector<int>(rows[0].size(), -1));
    std::vector<Location> queue{start};
    d[std::size_t(start.y)][std::size_t(start.x)] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        // Copied and not referenced, because emplace_back below may move the queue's storage while
        // the cell is still in use.
        Location c = queue[head];
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int x = c.x + dx;
                int y = c.y + dy;
                // The bounds are tested first, since the two lookups after them are valid just for
                // cells inside the picture.
                if (y < 0 || x < 0 || y >= int(rows.size()) || x >= int(rows[0].size()) ||
                    rows[std::size_t(y)][std::size_t(x)] != '.' ||
                    d[std::size_t(y)][std::size_t(x)] >= 0) {
                    continue;
                }
                d[std::size_t(y)][std::size_t(x)] = d[std::size_t(c.y)][std::size_t(c.x)] + 1;
                queue.emplace_back(x, y);
            }
        }
    }
    return d;
}

std::optional<Location> cellAtDistance(const std::vector<std::vector<int>>& d, int distance) {
    for (std::size_t y = 0; y < d.size(); ++y) {
        for (std::size_t x = 0; x < d[y].size(); ++x) {
            if (d[y][x] == distance) {
                return Location(int(x), int(y));
            }
        }
    }
    return std::nullopt;
}

TEST_F(AreaSightTest, NoPathBeyondFiveHundredAndElevenSteps) {
    // A corridor winding through a 2 x 2 level: rows 1, 3, 5 ... joined at alternate ends.
    std::vector<std::string> rows(62, std::string(62, '#'));
    // Rows 1, 5, 9 and so on are joined to the next at column 60, rows 3, 7, 11 and so on at
    // column 1, so the way runs to and fro. Turns are cut diagonally: the joint at (60, 2) is 59
    // steps from (1, 1), not 60.
    for (int y = 1; y < 61; y += 2) {
        for (int x = 1; x < 61; ++x) {
            rows[std::size_t(y)][std::size_t(x)] = '.';
        }
        if (y + 2 < 61) {
            rows[std::size_t(y + 1)][std::size_t((y / 2) % 2 == 0 ? 60 : 1)] = '.';
        }
    }
    auto level = levelOf(rows);
    ASSERT_EQ(level->getWidth(), 2);
    auto d = distancesOf(rows, Location(1, 1));
    auto at511 = cellAtDistance(d, 511);
    auto at520 = cellAtDistance(d, 520);
    ASSERT_TRUE(at511 && at520);
    // One draw per step back: 511 for the path found; the far target is numbered 9 after the
    // wrap, and the walk back fails after 8 steps at the cell numbered 1 again.
    test::ScriptedRandom script(std::vector<test::Draw>(511 + 8, test::Draw(0.5)));
    Path longest = level->getShortestPath(1, 1, at511->x, at511->y);
    // 511 steps make 512 cells, because the start is listed too.
    ASSERT_EQ(longest.size(), 512u);
    EXPECT_EQ(longest.front(), Location(1, 1));
    EXPECT_TRUE(level->getShortestPath(1, 1, at520->x, at520->y).empty());
}

TEST_F(AreaSightTest, RandomAdjacentCellsAreFreeAndInsideTheLevel) {
    auto level = levelOf({"..#", "#..", "..."});
    {
        // (0, 0) itself, (1, 0) and (1, 1): the cells outside the level are never offered.
        test::ScriptedRandom script{0.0, 0.4, 0.99};
        // A draw is scaled to an index into the three cells, taken row by row: 0.0 x 3 gives 0,
        // 0.4 x 3 = 1.2 gives 1 and 0.99 x 3 = 2.97 gives 2.
        EXPECT_EQ(level->getRandomAdjacentLocation(0, 0), Location(0, 0));
        EXPECT_EQ(level->getRandomAdjacentLocation(0, 0), Location(1, 0));
        EXPECT_EQ(level->getRandomAdjacentLocation(0, 0), Location(1, 1));
    }
    creatureAt(*level, "a", 0, 0);
    auto ghost = creatureAt(*level, "b", 1, 0);
    ghost->setHidden(true);
    creatureAt(*level, "c", 1, 1);
    {
        test::ScriptedRandom script{0.99};
        EXPECT_EQ(level->getRandomAdjacentLocation(0, 0), Location(1, 0)) << "only the unseen one";
    }
    ghost->setHidden(false);
    EXPECT_EQ(level->getRandomAdjacentLocation(0, 0), std::nullopt) << "no draw for no cell";
    EXPECT_EQ(level->getRandomAdjacentLocation(-5, -5), std::nullopt);
}

} // namespace
} // namespace quarn
