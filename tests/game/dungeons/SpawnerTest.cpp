/*
 * Exercises a pit tile through its two events: stepping on it, which removes it, shows a burst and
 * releases a lasher, and the end of a turn, which rolls two D6 and may release a snake. The
 * fixture puts a level on show and a pit at cell 6,4. The pit overrides both release methods to
 * note the level, so the tests can count releases without real creatures. The last test uses a
 * plain Spawner to run the real releases.
 */
#include "dungeons/Spawner.h"

#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "dungeons/Area.h"
#include "dungeons/Entrance.h"
#include "support/game/GameTest.h"
#include "support/game/PlannedRandom.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::FakeGameAnimation;
using test::ScriptedRandom;

// A pit that keeps the levels it let something out on instead of making creatures (not
// owning them: the level owns the pit).
class RecordingPit : public Spawner {
public:
    // Both lists hold bare addresses that are only counted or compared, so a pit kept alive by a
    // test needs no share in its level.
    std::vector<const Area*> lashers;
    std::vector<const Area*> snakes;

protected:
    // Reached through handleTileEntry(), while releaseSnake() is reached through
    // handleEndOfTurn(); an entry in the wrong list would mean the two events were mixed up.
    void releaseLasher(const std::shared_ptr<Area>& level) override {
        lashers.push_back(level.get());
    }
    void releaseSnake(const std::shared_ptr<Area>& level) override {
        snakes.push_back(level.get());
    }
};

class SpawnerTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = std::make_shared<Area>(1, 1);
        // The level must be the one on show, since a pit on any other level ignores being stepped
        // on.
        view->setArea(level);
        pit = std::make_shared<RecordingPit>();
        level->addTile(pit, 6, 4);
    }

    std::shared_ptr<FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<RecordingPit> pit;
};

TEST_F(SpawnerTest, ANamelessPitThatABoulderSeals) {
    Spawner hole;
    EXPECT_EQ(hole.getType(), "spawner");
    EXPECT_EQ(hole.getName(), std::nullopt);
    EXPECT_EQ(hole.getPrefixedName(true), std::nullopt);
    EXPECT_EQ(hole.getTheName(false), std::nullopt);
    EXPECT_EQ(hole.getImageIndex(), 271);
    EXPECT_EQ(hole.onLook(), "You see a dark pit.");
    EXPECT_EQ(hole.onEntry(), std::nullopt);
    EXPECT_FALSE(hole.isImpassable());
    EXPECT_EQ(hole.onCrush(true), "The boulder lands on a pit and seals it shut.");
    EXPECT_EQ(hole.onCrush(false), "A boulder falls down on a pit and seals it shut.");
    EXPECT_TRUE(hole.breakOnCrush());
    EXPECT_TRUE(hole.removeOnCrush());
    EXPECT_FALSE(hole.triggerOnCrush());
    EXPECT_EQ(hole.getSpawn(), nullptr);
    EXPECT_FALSE(hole.spawnAlways());

    // With no name set, the element carries only cell and status. Reading it back goes through
    // Tile::createSubClass(), which has to pick Spawner from the element name alone.
    hole.setLocation(7, 8);
    EXPECT_EQ(hole.toXMLTree()->toString(), "<spawner x=\"7\" y=\"8\" status=\"0\"/>\n");
    const auto back = Tile::createSubClass(hole.toXMLTree()->getRoot());
    ASSERT_NE(dynamic_cast<Spawner*>(back.get()), nullptr);
    EXPECT_EQ(back->toXMLTree()->toString(), hole.toXMLTree()->toString());
    ASSERT_NE(dynamic_cast<Spawner*>(hole.duplicate().get()), nullptr);
}

TEST_F(SpawnerTest, SteppingOnThePitMakesItVanishAndBurstOnce) {
    pit->handleTileEntry();
    EXPECT_EQ(level->getTile(6, 4), nullptr);
    EXPECT_EQ(level->getTileCount(), 0);
    // One burst at cell 6,4 showing picture 271, the pit's own picture from getImageIndex().
    const std::vector<FakeGameAnimation::TileBurst> burst = {{6, 4, 271}};
    EXPECT_EQ(view->tileBursts, burst);
    ASSERT_EQ(pit->lashers.size(), 1U);
    EXPECT_EQ(pit->lashers[0], level.get());

    // A second creature on the same cell later finds nothing.
    pit->handleTileEntry();
    EXPECT_EQ(pit->lashers.size(), 1U);
    EXPECT_EQ(view->tileBursts.size(), 1U);
}

TEST_F(SpawnerTest, APitThatIsNotTheTopTileOfItsCellOnTheShownLevelDoesNothing) {
    // Another feature on top of it.
    level->addTile(std::make_shared<Entrance>(Entrance::LADDER_UP), 6, 4);
    // The pit is still on the level, but the ladder lies above it, so the entry is ignored and
    // both tiles stay.
    pit->handleTileEntry();
    EXPECT_TRUE(pit->lashers.empty());
    EXPECT_EQ(level->getTileCount(), 2);

    // Another level on show.
    view->setArea(std::make_shared<Area>(1, 1));
    level->removeTile(6, 4);
    pit->handleTileEntry();
    EXPECT_TRUE(pit->lashers.empty());

    // No level, no view.
    view->setArea(nullptr);
    pit->handleTileEntry();
    Singletons::gameAnimation.reset();
    pit->handleTileEntry();
    {
        // The script holds no draws, so the end of turn without a view must not roll at all.
        ScriptedRandom none{};
        pit->handleEndOfTurn();
    }
    EXPECT_TRUE(pit->lashers.empty());
    EXPECT_TRUE(view->tileBursts.empty());
}

struct TurnCase {
    const char* what;
    int first;
    int second;
    bool boss;
    bool snake;
};

// The total decides. Without a boss only double one (2) lets a snake out and 3 does not; with a
// boss on the level 3 and 4 do as well, and 5 does not.
TEST_F(SpawnerTest, ASnakeCrawlsOutOnALowRollOntoAFreeCell) {
    const std::vector<TurnCase> cases = {
        {"double one", 1, 1, false, true},       {"three", 1, 2, false, false},
        {"three with a boss", 1, 2, true, true}, {"four with a boss", 2, 2, true, true},
        {"five with a boss", 2, 3, true, false}, {"twelve", 6, 6, false, false},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Level and pit are new for each row, so neither a boss nor a noted snake carries over to
        // the next.
        level = std::make_shared<Area>(1, 1);
        view->setArea(level);
        pit = std::make_shared<RecordingPit>();
        level->addTile(pit, 6, 4);
        if (c.boss) {
            // The boss stands away from 6,4 to keep the pit's cell free, and the level reports it
            // only through getBoss(), which is checked after checkAndSetBoss().
            level->addCreature(std::make_shared<Boss>(), 20, 20);
            level->checkAndSetBoss();
            ASSERT_NE(level->getBoss(), nullptr);
        }
        {
            ScriptedRandom script{D6.shows(c.first), D6.shows(c.second)};
            pit->handleEndOfTurn();
        }
        EXPECT_EQ(pit->snakes.size(), c.snake ? 1U : 0U);
    }
}

TEST_F(SpawnerTest, AnOccupiedCellLetsNothingOutButTheDiceAreStillRolled) {
    auto standing = std::make_shared<Creature>();
    level->addCreature(standing, 6, 4);
    ASSERT_EQ(level->getCreature(6, 4), standing);
    {
        // Double one would release a snake on a free cell, so the creature standing there is the
        // only thing that stops it. An empty script afterwards shows that both dice were drawn
        // before the result was dropped.
        ScriptedRandom script{D6.shows(1), D6.shows(1)};
        pit->handleEndOfTurn();
        EXPECT_EQ(script.remaining(), 0);
    }
    EXPECT_TRUE(pit->snakes.empty());
}

TEST_F(SpawnerTest, ARemovedPitRollsNothingAndLetsNothingOut) {
    level->removeTile(6, 4);
    {
        ScriptedRandom none{};
        pit->handleEndOfTurn();
    }
    EXPECT_TRUE(pit->snakes.empty());
}

TEST_F(SpawnerTest, ThePitLetsOutARealSnakeFromTheListsAndStillVanishes) {
    auto real = std::make_shared<Spawner>();
    // A plain Spawner is needed here because RecordingPit replaces the very methods that make the
    // creatures.
    level->addTile(real, 2, 2);
    {
        test::PlannedRandom draws({D6.shows(1).value, D6.shows(1).value});
        real->handleEndOfTurn();
    }
    ASSERT_EQ(level->getCreatureCount(), 1);
    const auto snake = level->getCreature(2, 2);
    ASSERT_TRUE(snake);
    EXPECT_EQ(snake->getUnmodifiedName(), "Snake");
    EXPECT_EQ(snake->getType(), "beast");
    EXPECT_FALSE(snake->isDeadened());
    // Unlike the snake at the end of a turn, the lasher is not held back by an occupied cell.
    real->handleTileEntry();
    EXPECT_EQ(level->getTile(2, 2), nullptr);
    // The pit's lasher (or slicer) bursts out where the snake stood; in solid rock there is no
    // cell to push the snake to, so it goes straight through it.
    ASSERT_EQ(level->getCreatureCount(), 2);
    // The dead snake still counts among the level's two creatures, but the cell now answers with
    // the newcomer.
    const auto lasher = level->getCreature(2, 2);
    ASSERT_TRUE(lasher);
    EXPECT_TRUE(lasher->getUnmodifiedName() == std::optional<std::string>("Lasher") ||
                lasher->getUnmodifiedName() == std::optional<std::string>("Slicer"));
    EXPECT_TRUE(snake->isDead());
}

} // namespace
} // namespace quarn
