/*
 * Path search and the listing of nearby creatures on an Area are checked against slow, plain
 * reference code run over the same level. SetUp places the crowd, open() decides from the level's
 * own queries whether a cell may be crossed, and steps() floods outwards over such cells to get
 * the length that the real search must match. The look-around test builds its expected list cell
 * by cell in the same spirit. The last test uses a long corridor of its own and compares both the
 * path and the number of random draws, because a failed search must use up as many draws as the
 * reference does.
 */
#include "creatures/Effects.h"
#include "dungeons/Area.h"
#include "dungeons/MapUtils.h"
#include "dungeons/Tile.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::TestCreature;

// A level of walls, doors, a trap and a pillar with a crowd on it: a creature stacked on
// another, a dead one, an invisible one and a friend of the walker at (1, 1).
class AreaPathCrowd : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        level = test::levelOf({
            "##########",
            "#....#...#",
            "#.##.+.^.#",
            "#.#..#.P.#",
            "#.#.##'#.#",
            "#........#",
            "##########",
        });
        walker = add(1, 1);
        ally = add(4, 3);
        walker->addFriend(ally);
        add(1, 4);
        add(1, 4); // two on one cell: the later one answers for it
        auto dead = add(3, 5);
        // This has to follow add(), which ends by setting full health.
        dead->setHealth(0);
        auto ghost = add(6, 5);
        ghost->getEffects()->addEffect(Effects::INVISIBLE, 20, 0, std::nullopt);
        // An assertion here stops the test body from running, since the invisible cases would
        // prove nothing if the effect had not taken hold.
        ASSERT_TRUE(ghost->isInvisible());
    }

    // Places a creature at full health and returns it, so that a caller can change it afterwards.
    // Nothing checks whether the cell is taken, which is how two creatures come to share one.
    std::shared_ptr<TestCreature> add(int x, int y) {
        auto c = TestCreature::make();
        level->addCreature(c, x, y);
        c->setHealth(c->getMaxHealth());
        return c;
    }

    // Whether a path may pass the cell, from the level's own cell queries.
    bool open(int x, int y, bool doors, bool traps, bool friends) const {
        // With doors set, a closed door is let through even where isPassable refuses it; a wall
        // fails both tests.
        if (!level->isPassable(x, y) && !(doors && level->isClosedDoorTile(x, y))) {
            return false;
        }
        if (auto there = level->getCreature(x, y)) {
            // An invisible creature does not block at all, and a friend blocks unless friends is
            // set. The friendship is declared on the walker in SetUp but asked here of the
            // creature in the way.
            if (!there->isInvisible() && !(friends && there->isFriend(walker))) {
                return false;
            }
        }
        // Only a visible trap can close a cell, so a hidden one is crossed with either setting.
        return traps || !level->isVisibleTrapTile(x, y);
    }

    // Steps from the start to every cell over open cells, the goal open whatever holds it.
    std::optional<int> steps(int x0, int y0, int x1, int y1, bool doors, bool traps,
                             bool friends) const {
        const int w = level->getTotalWidth();
        const int h = level->getTotalHeight();
        // Cells lie row by row at y * w + x, and -1 marks one that has not been reached.
        std::vector<int> dist(std::size_t(w * h), -1);
        std::deque<Location> todo{Location(x0, y0)};
        dist[std::size_t(y0 * w + x0)] = 0;
        while (!todo.empty()) {
            // Cells leave at the front and join at the back, so they come out in order of distance
            // and the first number a cell gets is already its shortest.
            const Location c = todo.front();
            todo.pop_front();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = c.x + dx;
                    const int ny = c.y + dy;
                    // The bounds must be tested before dist is indexed. The cell itself, at dx =
                    // dy = 0, drops out here too because it already has a distance.
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h ||
                        dist[std::size_t(ny * w + nx)] >= 0) {
                        continue;
                    }
                    // The goal is exempt, so a pillar or a creature on it can still be walked up
                    // to. The flood may run on through the goal, but that cannot change the goal's
                    // own distance, which is fixed on first contact.
                    if ((nx != x1 || ny != y1) && !open(nx, ny, doors, traps, friends)) {
                        continue;
                    }
                    dist[std::size_t(ny * w + nx)] = dist[std::size_t(c.y * w + c.x)] + 1;
                    todo.emplace_back(nx, ny);
                }
            }
        }
        const int d = dist[std::size_t(y1 * w + x1)];
        return d >= 0 ? std::optional<int>(d) : std::nullopt;
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<TestCreature> walker;
    std::shared_ptr<TestCreature> ally;
};

TEST_F(AreaPathCrowd, PathsAreShortestAndPassOnlyOpenCells) {
    const std::vector<Location> goals = {{1, 1}, {2, 1}, {8, 1}, {8, 5}, {3, 3}, {1, 5},
                                         {7, 3}, {6, 1}, {4, 5}, {5, 2}, {6, 4}, {3, 4}};
    // Each bit is one permission, so the eight values cover every combination: 5, for example,
    // allows doors and friends but not traps.
    for (int flags = 0; flags < 8; ++flags) {
        const bool doors = flags & 1;
        const bool traps = flags & 2;
        const bool friends = flags & 4;
        for (const Location& goal : goals) {
            SCOPED_TRACE("flags " + std::to_string(flags) + " to " + goal.toString());
            const auto path = level->getShortestPath(1, 1, goal.x, goal.y, doors, traps, friends);
            const auto expected = steps(1, 1, goal.x, goal.y, doors, traps, friends);
            // An empty path stands for two cases: a goal that cannot be reached and a goal that is
            // the start itself.
            if (!expected || *expected == 0) {
                EXPECT_TRUE(path.empty());
                continue;
            }
            // The path holds both ends, hence one cell more than steps. The goal (1, 5) shows it:
            // the pair at (1, 4) blocks the direct way, so the shortest route is (2, 1), (3, 1),
            // (4, 2), (3, 3), (3, 4), (2, 5), (1, 5), which is 7 steps and 8 cells. Stopping on a
            // mismatch also keeps front() and back() off an empty path.
            ASSERT_EQ(int(path.size()), *expected + 1);
            EXPECT_EQ(path.front(), Location(1, 1));
            EXPECT_EQ(path.back(), goal);
            for (std::size_t i = 1; i < path.size(); ++i) {
                EXPECT_LE(std::abs(path[i].x - path[i - 1].x), 1);
                EXPECT_LE(std::abs(path[i].y - path[i - 1].y), 1);
                // The last cell is left out because the goal need not be open.
                if (i + 1 < path.size()) {
                    EXPECT_TRUE(open(path[i].x, path[i].y, doors, traps, friends))
                        << path[i].toString();
                }
            }
        }
    }
    // A second walk over the same level finds the same lengths: nothing was left changed.
    EXPECT_EQ(level->getShortestPath(1, 1, 8, 5, true, true, true).size(),
              std::size_t(*steps(1, 1, 8, 5, true, true, true) + 1));
}

TEST_F(AreaPathCrowd, ALookAroundListsWhomEachCellHoldsRowByRow) {
    struct Case {
        int x, y, radius;
        bool centre;
    };
    // The cases include a centre left out, squares hanging over the edge, squares wholly off the
    // level and the stacked pair. Around (2, 3) with radius 3 the list starts with the walker in
    // row 1, the ally in row 3 and the later of the pair in row 4.
    const std::vector<Case> cases = {
        {4, 3, 1, false}, {4, 3, 1, true},  {2, 3, 3, false}, {5, 3, 20, true},
        {-5, 3, 3, true}, {-9, 3, 3, true}, {1, 4, 1, true},  {9, 6, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " r" +
                     std::to_string(c.radius) + (c.centre ? " with centre" : ""));
        std::vector<std::shared_ptr<Creature>> expected;
        // Rows form the outer loop, so the expected order is top to bottom and then left to right.
        for (int cy = c.y - c.radius; cy <= c.y + c.radius; ++cy) {
            for (int cx = c.x - c.radius; cx <= c.x + c.radius; ++cx) {
                if (!c.centre && cx == c.x && cy == c.y) {
                    continue;
                }
                // Coordinates off the level are passed on purpose, so getCreature has to answer
                // for them with no creature.
                auto there = level->getCreature(cx, cy);
                if (there && !there->isInvisible()) {
                    expected.push_back(there);
                }
            }
        }
        const auto found = level->getCreaturesWithin(c.x, c.y, c.radius, c.centre);
        // Finding nobody is reported as no value, not as an empty list.
        if (expected.empty()) {
            EXPECT_FALSE(found.has_value());
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, expected);
        }
    }
}

// A winding corridor two cells wide and more than a thousand steps long, as large as a level of
// four rooms holds: the path numbering wraps on it, and each step of it has more than one cell.
constexpr int kWindingWidth = 60;
// Each bend is two rows, with 19 walls between the bends and one closing row at either end: 61
// rows in all.
constexpr int kWindingBends = 20;

// Builds the picture from top to bottom. Bend b takes rows 1 + 3b and 2 + 3b, a spacing that the
// search for targets further down relies on.
std::vector<std::string> serpentine() {
    std::vector<std::string> rows{std::string(kWindingWidth, '#')};
    for (int bend = 0; bend < kWindingBends; ++bend) {
        rows.push_back("#" + std::string(kWindingWidth - 2, '.') + "#");
        rows.push_back("#" + std::string(kWindingWidth - 2, '.') + "#");
        if (bend + 1 < kWindingBends) {
            std::string wall(kWindingWidth, '#');
            // The gap is at the right end, x = 58, after an even bend and at x = 1 after an odd
            // one, which forces the way through the full width of each bend.
            wall[bend % 2 == 0 ? kWindingWidth - 2 : 1] = '.';
            rows.push_back(wall);
        }
    }
    rows.push_back(std::string(kWindingWidth, '#'));
    return rows;
}

TEST_F(AreaPathCrowd, ATargetPastTheNumberingsWrapIsNotFoundWithTheDrawsOfTheFullNumbering) {
    const auto rows = serpentine();
    auto winding = test::levelOf(rows);
    const int w = int(rows.front().size());
    const int h = int(rows.size());
    ASSERT_LE(w, winding->getTotalWidth());
    ASSERT_LE(h, winding->getTotalHeight());
    // The reference: the whole region numbered by the map utilities, then the walk back.
    MapUtils::Grid numbered(static_cast<std::size_t>(w),
                            std::vector<std::int32_t>(static_cast<std::size_t>(h)));
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // The picture is indexed by row first, the grid by column first.
            numbered[std::size_t(x)][std::size_t(y)] =
                rows[std::size_t(y)][std::size_t(x)] == '.' ? MapUtils::FLOOR : MapUtils::WALL;
        }
    }
    MapUtils::floodFillDistance(&numbered, 1, 1, w, h);
    const auto at = [&](int x, int y) { return numbered[std::size_t(x)][std::size_t(y)]; };
    // The draws: varied, so that the choice among equal cells matters.
    std::vector<double> draws;
    // The values run 0, 0.919, 0.838 and so on, staying below 1. A walk from number 512 down to 1
    // takes 511 of them, so 2000 are enough.
    for (int i = 0; i < 2000; ++i) {
        draws.push_back(double((i * 7919) % 1000) / 1000.0);
    }
    const auto reference = [&](int tx, int ty, std::size_t& used) {
        used = 0;
        Area::Path path;
        // The start and the cell numbered 1 after the wrap both end here, before any draw is
        // taken.
        if (at(tx, ty) <= 1) {
            return path;
        }
        path.emplace_back(tx, ty);
        Location current(tx, ty);
        while (current != Location(1, 1)) {
            std::vector<Location> candidates;
            // Neighbours are gathered row by row from the upper left. This order is part of the
            // result, because the draw picks by position in the list.
            for (int i = 0; i < 9; ++i) {
                const int cx = current.x - 1 + i % 3;
                const int cy = current.y - 1 + i / 3;
                if (cx >= 0 && cy >= 0 && cx < w && cy < h &&
                    at(cx, cy) == at(current.x, current.y) - 1) {
                    candidates.emplace_back(cx, cy);
                }
            }
            // After the wrap a walk runs down to a 1 that is not the start and finds no way on.
            // The path is dropped, but used keeps the draws already taken.
            if (candidates.empty()) {
                return Area::Path{};
            }
            // A draw is spent even on a single candidate. With three candidates a draw of 0.838
            // gives 2.514 and so picks index 2.
            const auto pick = std::size_t(draws[used++] * double(candidates.size()));
            current = candidates[pick];
            path.insert(path.begin(), current);
        }
        return path;
    };
    // Targets by their number in the reference: before the wrap, at it and past it.
    struct Case {
        const char* what;
        std::int32_t number;
        bool lap; // the number is counted again after the wrap
        bool found;
    };
    const Case cases[] = {
        {"200 steps away", 201, false, true},
        {"511 steps away, the last number", 512, false, true},
        {"first cell numbered 1 again", 1, true, false},
        {"first cell numbered 2 again", 2, true, false},
        {"first cell numbered 3 again", 3, true, false},
        {"first cell numbered 89 again", 89, true, false},
        {"first cell numbered 512 again", 512, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first cell of that number in the corridor's order of steps.
        std::optional<Location> target;
        // The scan follows the upper row of each bend in walking direction and turns true at the
        // first 1 that is not the start. It is set before the comparison below, so the case for
        // number 1 can match that very cell.
        bool wrapped = false;
        for (int bend = 0; bend < kWindingBends && !target; ++bend) {
            const int y = 1 + 3 * bend;
            const bool east = bend % 2 == 0;
            for (int i = 1; i < w - 1 && !target; ++i) {
                const int x = east ? i : w - 1 - i;
                if (at(x, y) == 1 && Location(x, y) != Location(1, 1)) {
                    wrapped = true;
                }
                // For 201, for example, the gaps after the first three bends are numbered 58, 115
                // and 172, and the fourth bend, walked leftwards, reaches 201 at (29, 10).
                if (at(x, y) == c.number && wrapped == c.lap) {
                    target = Location(x, y);
                }
            }
        }
        ASSERT_TRUE(target);
        std::size_t expectedDraws = 0;
        const auto expected = reference(target->x, target->y, expectedDraws);
        // This checks the reference itself, so that two empty paths cannot agree by accident where
        // one should be found.
        EXPECT_EQ(!expected.empty(), c.found);
        // Made anew for each target, so that the search starts from the first draw, as the
        // reference does.
        test::PlannedRandom planned(draws);
        const auto path = winding->getShortestPath(1, 1, target->x, target->y);
        EXPECT_EQ(path, expected);
        EXPECT_EQ(planned.used(), expectedDraws) << "the draws a replay depends on";
    }
}

} // namespace
} // namespace quarn
