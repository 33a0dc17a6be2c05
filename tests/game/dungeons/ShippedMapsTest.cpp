/*
 * Checks the map files that ship with the game, both as text and as the areas built from them. The
 * fixture copies the files under the test's own directory; the tests then read a map's XML, pull
 * out its 31 rows, count symbols and flood-fill the open cells. After that they load the same file
 * as an area and compare entrances, creatures, traps and decals with what the rows promise. A
 * mismatch can therefore come from the map data or from the loader.
 */
#include "support/game/GameTest.h"

#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Decal.h"
#include "dungeons/Trap.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace quarn {
namespace {

// The maps the build wrote into the game folder, copied below the test's base path.
class ShippedMaps : public test::GameTest {
protected:
    // The base SetUp runs first because the copy goes below its directory. The data folder is made
    // beforehand, as copy creates only the last level of the target; without the recursive option
    // it takes the files directly in the source folder and no nested ones.
    void SetUp() override {
        GameTest::SetUp();
        std::filesystem::path shipped = std::filesystem::path(QUARN_CLIENT_DIR) / "data/dungeons";
        ASSERT_TRUE(std::filesystem::is_directory(shipped)) << shipped;
        std::filesystem::create_directories(dir / "data");
        std::filesystem::copy(shipped, dir / "data/dungeons");
    }

    // The first 31 children of the root are the rows, from top to bottom; children from 31 on are
    // property entries. The attribute is dereferenced unchecked, so the root must really have 31
    // rows with data. Cells are then addressed as rows[y][x], the reverse of the grids in code.
    static std::vector<std::string> rowsOf(const XMLNode& root) {
        std::vector<std::string> rows;
        for (int y = 0; y < 31; ++y) {
            rows.push_back(*root.getChild(y)->getAttribute("data"));
        }
        return rows;
    }

    static int count(const std::vector<std::string>& rows, char c) {
        int n = 0;
        for (const auto& row : rows) {
            n += int(std::count(row.begin(), row.end(), c));
        }
        return n;
    }

    // Every cell that is not rock reaches every other one by steps north, south, east, west.
    static bool allOpenCellsJoined(const std::vector<std::string>& rows) {
        // The range test has to come first: the fill probes neighbours of border cells, and the
        // index would otherwise run outside the row.
        auto open = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < 31 && y < 31 &&
                   std::string("#*|").find(rows[std::size_t(y)][std::size_t(x)]) ==
                       std::string::npos;
        };
        std::set<std::pair<int, int>> cells;
        for (int y = 0; y < 31; ++y) {
            for (int x = 0; x < 31; ++x) {
                if (open(x, y)) {
                    cells.insert({x, y});
                }
            }
        }
        // A map with no open cell counts as a failure, and the early return also keeps begin()
        // below from being dereferenced on an empty set.
        if (cells.empty()) {
            return false;
        }
        std::set<std::pair<int, int>> seen{*cells.begin()};
        std::deque<std::pair<int, int>> queue{*cells.begin()};
        while (!queue.empty()) {
            auto [x, y] = queue.front();
            queue.pop_front();
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                // The insert reports whether the cell is new, so a cell enters the queue once and
                // the fill ends.
                if (open(x + dx, y + dy) && seen.insert({x + dx, y + dy}).second) {
                    queue.push_back({x + dx, y + dy});
                }
            }
        }
        // The fill visits only open cells, so equal sizes mean that it reached them all; a
        // walled-off pocket leaves seen smaller.
        return seen.size() == cells.size();
    }
};

TEST_F(ShippedMaps, TheTwentyRandomMapsVerifyAndHaveTheirExitsAndSpots) {
    for (int i = 0; i < Area::CUSTOM_AREAS; ++i) {
        std::string path = "data/dungeons/cd_quarn_dungeon_" + std::to_string(i) + ".xml";
        auto tree = Singletons::readData(path);
        ASSERT_TRUE(tree) << path << " does not verify";
        auto root = tree->getRoot();
        EXPECT_EQ(root->getAttribute("random"), std::optional<std::string>("true")) << path;
        EXPECT_EQ(root->getIntAttribute("width"), 31);
        EXPECT_EQ(root->getIntAttribute("height"), 31);
        // Exactly 31 children means rows and nothing else, so these maps carry no property
        // entries.
        EXPECT_EQ(root->countChildren(), 31) << path << " has properties";
        auto rows = rowsOf(*root);
        EXPECT_EQ(count(rows, 'U'), 1) << path;
        // Map 5 is the one without a way down; the loaded area must agree, as the last check of
        // the loop shows.
        EXPECT_EQ(count(rows, 'D'), i == 5 ? 0 : 1) << path;
        if (i == 0) {
            EXPECT_EQ(count(rows, '@'), 15);
        }
        EXPECT_TRUE(allOpenCellsJoined(rows)) << path;
        EXPECT_EQ(rows.front(), std::string(31, '#'));
        EXPECT_EQ(rows.back(), std::string(31, '#'));

        auto level = Area::createAreaFromFile(path, true);
        EXPECT_TRUE(level->getEntranceUp()) << path;
        EXPECT_EQ(bool(level->getEntranceDown()), i != 5) << path;
    }
}

TEST_F(ShippedMaps, TheCastleHasNoExitAndTwentyNineNamedDefenders) {
    auto root = Singletons::readData("data/dungeons/castle.xml")->getRoot();
    EXPECT_EQ(root->getAttribute("random"), std::optional<std::string>("false"));
    auto rows = rowsOf(*root);
    EXPECT_EQ(count(rows, 'U') + count(rows, 'D'), 0);
    // Thirty marks but 29 creatures, and an entrance although no 'U' is drawn: a mark does not
    // stand for a creature one to one.
    EXPECT_EQ(count(rows, '@'), 30);
    EXPECT_TRUE(allOpenCellsJoined(rows));

    auto level = Area::createAreaFromFile("data/dungeons/castle.xml");
    EXPECT_EQ(level->getEntranceUp(), Location(15, 28));
    ASSERT_EQ(level->getCreatureCount(), 29);
    const std::set<std::string> defenders = {"Guard", "Sentry", "Sorcerer", "Sorceress"};
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        auto name = level->getCreature(i)->getUnmodifiedName();
        // The name is optional and is dereferenced on the next line, so a nameless creature must
        // end the test here.
        ASSERT_TRUE(name);
        EXPECT_TRUE(defenders.count(*name)) << *name;
    }
}

TEST_F(ShippedMaps, TheTempleHoldsThreeRingsWithPitsTheBossAndItsCultists) {
    auto root = Singletons::readData("data/dungeons/dedodu.xml")->getRoot();
    EXPECT_EQ(root->getAttribute("random"), std::optional<std::string>("false"));
    auto rows = rowsOf(*root);
    EXPECT_EQ(count(rows, 'U'), 1);
    // Three rings of eight parts make 24. The fourteen '@' marks fit thirteen named cultists and
    // the boss's single entry.
    EXPECT_EQ(count(rows, 'X'), 24);
    EXPECT_EQ(count(rows, '@'), 14);
    EXPECT_TRUE(allOpenCellsJoined(rows));
    int bossEntries = 0;
    for (int i = 31; i < root->countChildren(); ++i) {
        // An entry without a name compares unequal and adds 0.
        bossEntries += root->getChild(i)->getAttribute("name") == std::string("Dedodu");
    }
    EXPECT_EQ(bossEntries, 1) << "the boss covers 25 cells but is written at its own only";

    auto level = Area::createAreaFromFile("data/dungeons/dedodu.xml");
    int cultists = 0;
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        cultists += level->getCreature(i)->getUnmodifiedName() == std::string("Cultist");
    }
    EXPECT_EQ(cultists, 13 + 12) << "thirteen by name and four on each ring's corners";
    ASSERT_TRUE(level->getBoss());
    EXPECT_EQ(level->getBoss()->getUnmodifiedName(), std::optional<std::string>("Dedodu"));
    // Each ring: eight parts in place around a water pit, a boulder in line to be pushed on it.
    int pits = 0;
    for (int i = 0; i < level->getTileCount(); ++i) {
        // The cast gives null for tiles of other kinds. Traps of any subtype are counted, so a
        // stray trap upsets both the subtype check and the total of three.
        auto trap = std::dynamic_pointer_cast<Trap>(level->getTile(i));
        if (!trap) {
            continue;
        }
        ++pits;
        EXPECT_EQ(trap->getSubType(), Trap::WATER_PIT);
        int x = trap->getX();
        int y = trap->getY();
        for (int part = 0; part < 8; ++part) {
            // The 3 by 3 block is numbered row by row and the pit holds cell 4, so later parts
            // move up by one: part 3 is cell 3 at (x - 1, y), part 4 is cell 5 at (x + 1, y).
            int cell = part < 4 ? part : part + 1;
            auto piece = level->getDecalTile(x - 1 + cell % 3, y - 1 + cell / 3);
            ASSERT_TRUE(piece);
            EXPECT_EQ(piece->getSubType(), part);
        }
        // The boulder lies three cells below the pit in the same column: the hero stands at y + 4
        // and pushes it up through y + 2 and y + 1.
        auto boulder = level->getTile(x, y + 3);
        ASSERT_TRUE(boulder);
        EXPECT_EQ(boulder->getType(), "boulder");
        EXPECT_TRUE(level->isPassable(x, y + 2));
        EXPECT_TRUE(level->isPassable(x, y + 4)) << "room to push from";
    }
    // Without this total, a level that lost its traps would pass, as the loop would have checked
    // nothing.
    EXPECT_EQ(pits, 3);
}

} // namespace
} // namespace quarn
