/*
 * Tests how the next level is chosen: a stored user map, a user map picked by dice, a server
 * query, a special level, a cave or a shipped map. Most tests plan the random draws, call Area's
 * creation functions, and look at the level's text, the hero's stored next map or the log. To
 * prove which generator ran, one test runs that generator directly on the same later draws and
 * compares the two texts. The fixture works in a temporary folder tree, so the map files present
 * are those a test writes.
 */
#include "support/game/GameTest.h"
#include "support/game/PlannedRandom.h"

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Dungeon.h"
#include "dungeons/Lair.h"
#include "dungeons/Maze.h"
#include "dungeons/Mine.h"
#include "dungeons/Sign.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"
#include "util/FileManager.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::PlannedRandom;

// Gives a draw in the middle of the interval for one face, away from the rounding edges. For a 6
// on six sides it is 5.5 / 6, about 0.917; scaled by 6 and cut to a whole number that is 5, the
// sixth face.
double face(int sides, int shown) {
    return (shown - 0.5) / sides;
}

// Starting at 100 keeps the number at three digits for i up to 899, so the names sort in the order
// of i. Index 0 ends in M100.qhm.
std::string userMapName(int i) {
    std::string digits = std::to_string(100 + i);
    return "20261219T085658M" + digits + ".qhm";
}

class OnlineClient : public test::RecordingClient {
public:
    bool isOffline() override { return false; }
};

class LevelSelection : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
        std::filesystem::create_directories(dir / "maps");
    }

    // Saves the same small level under each name: floor on cells 1 to 5 of row 1 and one more cell
    // at (2, 2). A later test recognises the map by that first row.
    void writeUserMaps(int count) {
        auto level = std::make_shared<Area>(1, 1);
        for (int x = 1; x < 6; ++x) {
            level->setFloor(x, 1, true);
        }
        level->setFloor(2, 2, true);
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(level->saveCustomArea("maps/" + userMapName(i), false));
        }
    }

    // The level the generator makes from the draws after the plan.
    static std::string generated(const std::vector<double>& plan,
                                 const std::function<std::shared_ptr<Area>()>& make) {
        // The plan is in force while the level is made and turned into text, and ends on return,
        // so the caller can then install its own.
        PlannedRandom planned(plan);
        return make()->toString();
    }

    // Fills a single-room level from a generator's grid. The grid is passed by address, so the
    // generator that owns it must still be alive during the call.
    static std::shared_ptr<Area> loaded(MapUtils::Grid& grid) {
        auto level = std::make_shared<Area>(1, 1);
        Area::randomizeArea(level, &grid, false);
        return level;
    }

    std::shared_ptr<Player> hero;
};

TEST_F(LevelSelection, AUserMapIsPickedForTheNextLevelByTheCountsThreshold) {
    struct Case {
        int maps;
        int first;
        int second;
        bool picked;
    };
    // Each pair of rows sits on either side of a threshold for the sum of two dice. It takes 12
    // with 6 maps, 11 with 7, 10 with 13 and 9 with 25.
    const Case cases[] = {{6, 6, 5, false},  {6, 6, 6, true},  {7, 5, 5, false},  {7, 5, 6, true},
                          {13, 4, 5, false}, {13, 5, 5, true}, {25, 4, 4, false}, {25, 4, 5, true}};
    for (const auto& c : cases) {
        // The folder is emptied first, so that maps from the previous case do not add to the
        // count.
        std::filesystem::remove_all(dir / "maps");
        std::filesystem::create_directories(dir / "maps");
        writeUserMaps(c.maps);
        // Names that do not end exactly in ".qhm" neither count nor are chosen.
        FileManager::writeFile("maps/00000000T000000M000.QHM", "x");
        FileManager::writeFile("maps/notes.txt", "x");
        // Cleared because a name left by the previous case would be loaded instead of a roll being
        // made.
        hero->setNextArea(std::nullopt);
        // The first two draws are the dice. After a successful roll, 0.99 selects the last map:
        // with 25 maps, 24.75 is cut to index 24, which is maps - 1.
        PlannedRandom planned({face(6, c.first), face(6, c.second), 0.99, face(6, 1), 0.0});
        Area::createArea(2, false, true);
        EXPECT_EQ(hero->getNextArea(),
                  c.picked ? std::optional<std::string>(userMapName(c.maps - 1)) : std::nullopt)
            << c.maps << " maps, roll " << c.first + c.second;
    }
    // One exit, or special levels not allowed: no pick, no roll for it.
    for (auto [exits, special] : {std::pair{1, true}, std::pair{2, false}}) {
        // Two sixes make 12, more than the 9 needed with the 25 maps still in the folder, so a
        // roll here would show up as a pick. The first pass also uses up the name stored by the
        // last case above.
        PlannedRandom planned({face(6, 6), face(6, 6), 0.0});
        Area::createArea(exits, false, special);
        EXPECT_FALSE(hero->getNextArea());
    }
}

TEST_F(LevelSelection, AStoredNextAreaIsReadOnceAndClearedWhateverTheRequest) {
    writeUserMaps(1);
    hero->setNextArea(userMapName(0));
    ASSERT_TRUE(hero->getNextArea());
    // A damaged map read meanwhile (a dropped one in the editor) falls back on a cave of its own
    // and leaves the hero's choice alone.
    Area::createAreaFromData(std::make_shared<XMLTree>("<area width=\"0\"/>"), false, true);
    EXPECT_EQ(hero->getNextArea(), std::optional<std::string>(userMapName(0)));
    auto level = Area::createArea(1);
    EXPECT_FALSE(hero->getNextArea());
    // A row of text is 31 characters and a line break, so row 1 starts at 32. It holds one wall,
    // the five floor cells that writeUserMaps opened, and 25 more of rock, 31 in all.
    EXPECT_EQ(level->toString().substr(32, 31), "#....." + std::string(25, '#'))
        << "the user map, not a cave";
    EXPECT_EQ(logLines("Loading custom dungeon maps/" + userMapName(0)).size(), 1u);
    EXPECT_NE(Area::createArea(1)->toString(), level->toString()) << "then a cave again";

    // The hero takes only a user map's name of a file that exists.
    for (const std::string& name :
         {std::string("20261219T085658M999.qhm"), std::string("2026121xT085658M000.qhm"),
          std::string("../20261219T08565M000.qhm"), std::string("20261219T085658M000.qh")}) {
        // The first name has the right form but no such file. The others have a letter among the
        // digits, a step to a parent folder, and a cut-off extension.
        hero->setNextArea(name);
        EXPECT_FALSE(hero->getNextArea()) << name;
    }
}

TEST_F(LevelSelection, OnlineTheNextLevelIsAskedOfTheServerWithoutARoll) {
    auto online = std::make_shared<OnlineClient>();
    Singletons::client = online;
    // Were the pick rolled, the first draws would not make a merchant's level.
    PlannedRandom planned({face(6, 6), face(6, 1)});
    // A 6 and then a 1 select the merchant's level, as the dice test below also shows, but only if
    // no earlier roll has consumed them.
    auto level = Area::createArea(2, false, true);
    EXPECT_EQ(online->codes, std::vector<int>{ButtonDefines::DOWNLOAD_MAP_BUTTON});
    // Asserted so that creature 0 exists before its name is read.
    ASSERT_GT(level->getCreatureCount(), 0);
    EXPECT_EQ(level->getCreature(0)->getUnmodifiedName(), std::optional<std::string>("Merchant"));
    EXPECT_EQ(logLines("Sending map query to the server.").size(), 1u);
}

TEST_F(LevelSelection, TheKindAndCaveSectionsFollowTheDice) {
    // Without a player there is no stored next map to load, and the planned draws go straight to
    // choosing the kind of level.
    Singletons::player.reset();
    // These draws follow the selection in both runs. If createArea takes exactly the selection
    // draws first, its generator sees the same sequence as the one called directly, and the texts
    // agree.
    const std::vector<double> tail = {0.3, 0.6, 0.1, 0.8, 0.45};
    auto with = [&](std::vector<double> head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    struct Case {
        std::string what;
        std::vector<double> selection;
        std::vector<double> after;
        std::function<std::shared_ptr<Area>()> make;
    };
    // A first die of 6 asks for a special level. The second die then gives the merchant on 1 and
    // the lair on 2; on 3 a third die decides, with 6 for the maze and 5 for the mine. A first die
    // of 5 or 1 leads to a cave, whose sections come from one more draw: 0.3 gives 2 x 2, 0.25
    // gives 1 x 2 and 0.1 gives 2 x 1.
    const std::vector<Case> cases = {
        {"lair",
         {face(6, 6), face(6, 2)},
         {},
         [] {
             Lair lair(2);
             return loaded(lair.getArray());
         }},
        {"maze",
         {face(6, 6), face(6, 3), face(6, 6)},
         {},
         [] {
             Maze maze(2);
             return loaded(maze.getArray());
         }},
        {"mine",
         {face(6, 6), face(6, 3), face(6, 5)},
         {},
         [] {
             Mine mine(2);
             return loaded(mine.getArray());
         }},
        {"cave 2 x 2",
         {face(6, 5), 0.3},
         {},
         [] {
             Dungeon cave(31, 31, 2, 2, 2);
             return loaded(cave.getArray());
         }},
        {"cave 1 x 2",
         {face(6, 5), 0.25},
         {},
         [] {
             Dungeon cave(31, 31, 1, 2, 2);
             return loaded(cave.getArray());
         }},
        {"cave 2 x 1",
         {face(6, 1), 0.1},
         {},
         [] {
             Dungeon cave(31, 31, 2, 1, 2);
             return loaded(cave.getArray());
         }},
        {"merchant",
         {face(6, 6), face(6, 1)},
         {},
         [] { return Area::createMerchantArea(2, false); }},
    };
    for (const auto& c : cases) {
        std::string expected = generated(with({}), c.make);
        PlannedRandom planned(with(c.selection));
        EXPECT_EQ(Area::createArea(2, false, true)->toString(), expected) << c.what;
    }
    // Without special levels the first draw is already the cave's.
    std::string expected = generated(with({}), [] {
        Dungeon cave(31, 31, 1, 1, 1);
        return loaded(cave.getArray());
    });
    // A lone 0.05 gives a cave of one section. With no dice in the plan, a roll for the kind of
    // level would use up the cave's draws and change the text.
    PlannedRandom planned(with({0.05}));
    EXPECT_EQ(Area::createArea(1, false, false)->toString(), expected);
}

TEST_F(LevelSelection, TheMerchantsLevelHoldsOnlyTheMerchantsPeopleAndThreeSigns) {
    for (std::uint64_t levelSeed : {1u, 2u, 3u, 4u}) {
        Random::setSeed(levelSeed);
        auto level = Area::createMerchantArea(2, true);
        // One merchant and three to five henchmen. The merchant is creature 0, so the loop over
        // the henchmen starts at 1.
        ASSERT_GE(level->getCreatureCount(), 4) << levelSeed;
        ASSERT_LE(level->getCreatureCount(), 6) << levelSeed;
        auto merchant = level->getCreature(0);
        EXPECT_EQ(merchant->getUnmodifiedName(), std::optional<std::string>("Merchant"));
        for (int i = 1; i < level->getCreatureCount(); ++i) {
            auto henchman = level->getCreature(i);
            EXPECT_EQ(henchman->getUnmodifiedName(), std::optional<std::string>("Henchman"));
            // Friendship is checked from both sides, as each creature answers for itself.
            EXPECT_TRUE(henchman->isFriend(merchant));
            EXPECT_TRUE(merchant->isFriend(henchman));
            EXPECT_TRUE(henchman->isAt(merchant->getX(), merchant->getY(), 4));
        }
        std::vector<std::string> signs;
        for (int i = 0; i < level->getTileCount(); ++i) {
            auto tile = level->getTile(i);
            EXPECT_FALSE(std::dynamic_pointer_cast<Trap>(tile)) << levelSeed;
            EXPECT_FALSE(std::dynamic_pointer_cast<Trigger>(tile)) << levelSeed;
            if (std::dynamic_pointer_cast<Sign>(tile)) {
                signs.push_back(tile->getDesc().value_or(""));
            }
        }
        // The signs are gathered in tile order, so their order is tested along with their wording
        // and number.
        EXPECT_EQ(signs, (std::vector<std::string>{"Get your enchanted items here!",
                                                   "Identify items for 20 gold coins!",
                                                   "Almost certain death waits down there!"}))
            << levelSeed;
    }
}

TEST_F(LevelSelection, AShippedMapIsAlwaysOneOfTheTwentyWhateverTheFolderHolds) {
    std::filesystem::create_directories(dir / "data/dungeons");
    FileManager::writeFile("data/dungeons/castle.xml", "x");
    FileManager::writeFile("data/dungeons/cd_other.txt", "x");
    // The draw is scaled by 20 and cut to a whole number: 0.99 gives 19.8 and so map 19, and 0.5
    // gives map 10. The two extra files written above must not change that.
    for (auto [draw, index] : {std::pair{0.0, 0}, std::pair{0.99, 19}, std::pair{0.5, 10}}) {
        PlannedRandom planned({draw});
        Area::createCustomArea(false);
        EXPECT_EQ(logLines("Loading custom dungeon data/dungeons/cd_quarn_dungeon_" +
                           std::to_string(index) + ".xml")
                      .size(),
                  1u)
            << draw;
    }
    // With the folder gone the choice still works, so it does not depend on a listing: 0.26 times
    // 20 is 5.2, giving map 5. That index was not drawn above, so its single log line belongs to
    // this call.
    std::filesystem::remove_all(dir / "data/dungeons");
    PlannedRandom planned({0.26});
    Area::createCustomArea(false);
    EXPECT_EQ(logLines("Loading custom dungeon data/dungeons/cd_quarn_dungeon_5.xml").size(), 1u);
}

} // namespace
} // namespace quarn
