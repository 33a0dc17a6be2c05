/*
 * Checks what the wands of crushing, excavation, shifting and entrapment do to tiles, creatures
 * and messages when they hit a cell. The fixture builds a small room for each test, and the tests
 * send an identified wand through Magic::handleWandHit, either with zap or directly when they need
 * a planned roll or the same wand twice. Results are read back from the level's tiles and
 * creatures, the combat log, the recorded animations and the sound output. Reading the log or the
 * sounds with a take call also empties them, so each check sees only what happened since the last
 * one.
 */
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Boulder.h"
#include "dungeons/Light.h"
#include "dungeons/Torch.h"
#include "dungeons/Trap.h"
#include "equipment/Item.h"
#include "equipment/Wand.h"
#include "knowledge/Wands.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D3;
using test::ScriptedRandom;
using test::TestCreature;
using Burst = test::FakeGameAnimation::TileBurst;
using Shown = test::FakeGameAnimation::WandEffect;

// A 7 x 5 room in the north-west corner of its 31 x 31 block, rock all around it; the hero in
// its middle row.
class TerrainWands : public test::GameTest {
protected:
    // The picture is 9 by 7, so floor runs from x 1 to 7 and y 1 to 5, and column 8 is rock.
    // Health is filled after stamina is set, so that it matches the final maximum. The log and the
    // sounds are drained last, which keeps messages from the setup out of a test's expectations.
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = test::levelOf({"#########", "#.......#", "#.......#", "#.......#", "#.......#",
                               "#.......#", "#########"});
        hero = Player::create();
        hero->setName("Hero");
        hero->setStamina(30);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 2, 3);
        hero->setArea(level);
        Singletons::player = hero;
        combatLog->takePlainLines();
        output->take();
    }

    std::shared_ptr<TestCreature> creature(const std::string& name, int x, int y) {
        auto c = TestCreature::make(name);
        c->setStamina(30);
        c->setHealth(c->getMaxHealth());
        level->addCreature(c, x, y);
        return c;
    }

    // Both the hero's knowledge of the effect and the wand's own identified flag are set, because
    // the expected messages call the wand by its real name. Each call makes a new wand with three
    // charges, so a test that counts charges has to keep the returned one.
    std::shared_ptr<Wand> known(int effect) {
        hero->setWandKnown(effect, true);
        auto w = std::make_shared<Wand>();
        w->setEffect(effect);
        w->setName(Wands::getName(effect));
        w->setCharges(3);
        w->setIdentified(true);
        return w;
    }

    // The random plan is empty and lasts for this one call. A test whose outcome hangs on a roll
    // sets up its own plan and calls Magic::handleWandHit itself.
    void zap(int effect, int x, int y) {
        test::PlannedRandom rest({});
        Magic::handleWandHit(level, hero, known(effect), x, y);
    }

    // The trap is added as the top tile of its cell and nothing is triggered here, so it can be
    // laid under a creature that already stands there.
    std::shared_ptr<Trap> trap(int kind, int x, int y, bool hidden) {
        auto t = std::make_shared<Trap>(kind);
        t->setHidden(hidden);
        level->addTile(t, x, y);
        return t;
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(TerrainWands, CrushingDropsABoulderOnlyWhereOneCanFall) {
    zap(Wands::CRUSHING, 5, 3);
    EXPECT_TRUE(std::dynamic_pointer_cast<Boulder>(level->getTile(5, 3)));
    EXPECT_TRUE(view->wandEffects.empty());
    combatLog->takePlainLines();

    // Column 8 is the rock east of the room. A boulder needs open floor, so the cell keeps both
    // its wall and its missing tile, and the log says so.
    zap(Wands::CRUSHING, 8, 3);
    EXPECT_EQ(level->getTile(8, 3), nullptr);
    EXPECT_TRUE(level->isWall(8, 3));
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The wand of crushing has no effect on the wall."});
}

TEST_F(TerrainWands, ExcavationDigsRockInsideTheBorderIntoABoulder) {
    // Read before the zap, because digging changes the wall tile of this cell and the burst must
    // show the rock as it looked before.
    const int wallPicture = level->getWallTile(8, 3) + 64 * 0 + 128 * 1;
    // Although x = 8 is the edge of the drawn picture, it lies well inside the 31 x 31 block and
    // can be dug. Column 0 is the real border of the level, which the second zap tries.
    zap(Wands::EXCAVATION, 8, 3);
    EXPECT_FALSE(level->isWall(8, 3));
    EXPECT_TRUE(std::dynamic_pointer_cast<Boulder>(level->getTile(8, 3)));
    EXPECT_EQ(view->tileBursts, (std::vector<Burst>{{8, 3, wallPicture}}));
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The wall crumbles and breaks into a boulder."});
    // The neighbouring wall shapes follow the new floor cell.
    EXPECT_EQ(level->getWallTile(8, 3), 47);

    // The outer border of the level stays rock.
    zap(Wands::EXCAVATION, 0, 3);
    EXPECT_TRUE(level->isWall(0, 3));
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The wand of excavation has no effect on the wall."});
}

TEST_F(TerrainWands, ExcavationOpensSpikedPitsUnderWhatStandsOnTheFloor) {
    struct Case {
        const char* name;
        std::function<void()> place;
        std::string line;
        bool pit;
    };
    // The expected line names a visible trap but not a hidden one, so a hidden trap reads like
    // bare floor. The boulder is the one case that ends without a pit: it is destroyed and the
    // floor stays whole.
    const std::vector<Case> cases = {
        {"a visible spike trap", [&] { trap(Trap::SPIKE_TRAP, 5, 3, false); },
         "The spike trap collapses into a spiked pit.", true},
        {"a hidden trap", [&] { trap(Trap::SPIKE_TRAP, 5, 3, true); },
         "The floor collapses into a spiked pit.", true},
        {"bare floor", [] {}, "The floor collapses into a spiked pit.", true},
        {"a boulder", [&] { level->addTile(std::make_shared<Boulder>(), 5, 3); },
         "The boulder crumbles to dust.", false},
        {"a pit already", [&] { trap(Trap::SPIKED_PIT, 5, 3, false); },
         "The wand of excavation has no effect on the spiked pit.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so the old room is torn down before a new one
        // is built. The last room is left for the framework's own TearDown.
        TearDown();
        SetUp();
        // The lambdas reach the level through the fixture, so they must run after SetUp has
        // replaced it.
        c.place();
        zap(Wands::EXCAVATION, 5, 3);
        // The cast gives null for an empty cell and for a tile of another kind alike, which is why
        // the boulder case also checks that no tile is left.
        const auto top = std::dynamic_pointer_cast<Trap>(level->getTile(5, 3));
        EXPECT_EQ(top != nullptr, c.pit);
        if (c.pit) {
            ASSERT_TRUE(top);
            EXPECT_EQ(top->getSubType(), Trap::SPIKED_PIT);
            EXPECT_FALSE(top->isHidden());
        } else {
            EXPECT_EQ(level->getTile(5, 3), nullptr);
        }
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{c.line});
    }
}

// The light that a wall torch casts on the floor in front of it is no feature of that cell: a wand
// acts there as on bare floor, and the torch goes on lighting it.
TEST_F(TerrainWands, ATorchsLightIsBareFloorToTheWands) {
    struct Case {
        const char* name;
        int effect;
        std::vector<std::string> lines;
        int trapKind; // what lies on the lit cell afterwards
    };
    const std::vector<Case> cases = {
        {"excavation",
         Wands::EXCAVATION,
         {"The floor collapses into a spiked pit."},
         Trap::SPIKED_PIT},
        {"entrapment", Wands::ENTRAPMENT, {}, Trap::SPIDER_WEB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto torch = std::make_shared<Torch>(Torch::SOUTH);
        // The radius is set before the light is placed and compared again at the end, to show that
        // the zap left the light unchanged.
        torch->setLightRadius(2);
        level->addTile(torch, 5, 0);
        level->addTile(std::shared_ptr<Tile>(torch->getLight()), 5, 1);
        {
            // The planned D3 of 1 gives the entrapment cloud radius 1. The same plan is in place
            // for the excavation case.
            test::PlannedRandom rest({D3.shows(1).value});
            Magic::handleWandHit(level, hero, known(c.effect), 5, 1);
        }
        const auto top = std::dynamic_pointer_cast<Trap>(level->getTile(5, 1));
        ASSERT_TRUE(top);
        EXPECT_EQ(top->getSubType(), c.trapKind);
        // An empty list means that the messages of this case are not compared, not that the log
        // must be empty.
        if (!c.lines.empty()) {
            EXPECT_EQ(combatLog->takePlainLines(), c.lines);
        }
        // The new trap is now the top tile at (5, 1), so the light is looked for among all tiles
        // of the level rather than by its cell.
        bool lit = false;
        for (int i = 0; i < level->getTileCount(); ++i) {
            lit = lit || level->getTile(i) == torch->getLight();
        }
        EXPECT_TRUE(lit) << "the torch keeps its light";
        EXPECT_EQ(torch->getLight()->getLightRadius(), 2);
    }
}

TEST_F(TerrainWands, ExcavationDropsWalkersNotFloatersAndClearsOnlyCorpses) {
    const auto goblin = creature("Goblin", 5, 3);
    const auto bat = creature("Bat", 5, 1);
    bat->getEffects()->addMagicEffect(Effects::LEVITATED, 20, 1, std::nullopt);
    const auto corpse = creature("Orc", 4, 1);
    // Health drops to zero after the orc has been placed, which makes it a corpse lying in the
    // cell together with the sword.
    corpse->setHealth(0);
    const auto sword = Item::createItem("Sword", true);
    level->addStack(sword, 4, 1);
    zap(Wands::EXCAVATION, 5, 3);
    const auto goblinLines = combatLog->takePlainLines();
    // Only the first two lines are fixed, collapse before fall; the fall may add more. The size is
    // asserted first so that the indexing below stays in range.
    ASSERT_GE(goblinLines.size(), 2u);
    EXPECT_EQ(goblinLines[0], "The floor collapses into a spiked pit.");
    EXPECT_EQ(goblinLines[1], "The goblin falls down into the spiked pit.");

    // The levitated bat hangs over this cell, so the floor opens as if it were empty: one line, no
    // fall and no lost health.
    zap(Wands::EXCAVATION, 5, 1);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The floor collapses into a spiked pit."});
    EXPECT_EQ(bat->getHealth(), bat->getMaxHealth());

    // The pit swallows the corpse, but the item stack in the same cell must survive.
    zap(Wands::EXCAVATION, 4, 1);
    EXPECT_EQ(level->getDeadCreature(4, 1), nullptr);
    EXPECT_EQ(level->getItems(4, 1), std::vector<std::shared_ptr<Item>>{sword});

    // The last battle's first phase: nothing at all.
    hero->setChallenge(Player::FINAL_PHASE_1, true);
    // Cell (6, 2) is open floor and (8, 2) is rock that could otherwise be dug, so the flag is
    // checked against both the pit and the digging.
    zap(Wands::EXCAVATION, 6, 2);
    EXPECT_EQ(level->getTile(6, 2), nullptr);
    zap(Wands::EXCAVATION, 8, 2);
    EXPECT_TRUE(level->isWall(8, 2));
}

TEST_F(TerrainWands, ShiftingSwapsAndEachCellActsOnItsNewcomer) {
    const auto ogre = creature("Ogre", 5, 3);
    // Each trap sounds its own cue when it takes its newcomer.
    trap(Trap::BEAR_TRAP, 2, 3, false);
    // The hero starts on the bear trap at (2, 3) and the ogre on this one at (5, 3). After the
    // swap each stands on the other's trap, so both must lose health.
    trap(Trap::SPIKE_TRAP, 5, 3, false);
    const int heroHealth = hero->getHealth();
    zap(Wands::SHIFTING, 5, 3);
    EXPECT_TRUE(hero->isAt(5, 3));
    EXPECT_TRUE(ogre->isAt(2, 3));
    const auto lines = combatLog->takePlainLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "The wand of shifting hits the ogre.");
    EXPECT_EQ(lines[1], "You switch places with the ogre.");
    // The zapper's new cell acts first, then the ogre's.
    const auto cues = output->take();
    // Four sounds are counted but only the first and third are named, since those are the traps'
    // own cues and their order shows which cell acted first.
    ASSERT_EQ(cues.size(), 4u);
    EXPECT_EQ(cues[0], "sounds/actions/spikeTrap.wav");
    EXPECT_EQ(cues[2], "sounds/actions/bearTrap.wav");
    EXPECT_LT(hero->getHealth(), heroHealth);
    EXPECT_LT(ogre->getHealth(), ogre->getMaxHealth());
    // The target cell is animated first, then the cell the hero came from.
    EXPECT_EQ(view->wandEffects,
              (std::vector<Shown>{{Wands::SHIFTING, 5, 3}, {Wands::SHIFTING, 2, 3}}));
}

TEST_F(TerrainWands, ShiftingMovesToFreeFloorAndNotIntoADoor) {
    auto door = test::TestTile::make("door");
    door->setName(std::string("Door"));
    door->setImpassable(true);
    level->addTile(door, 4, 1);
    zap(Wands::SHIFTING, 4, 1);
    EXPECT_TRUE(hero->isAt(2, 3));
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"The wand of shifting hits the door.",
                                        "The wand of shifting has no effect on the door."}));

    // The count is taken after the failed shift into the door, so the single extra clear belongs
    // to the successful move.
    const int clears = view->cursorClears;
    zap(Wands::SHIFTING, 6, 5);
    EXPECT_TRUE(hero->isAt(6, 5));
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"The wand of shifting hits the floor.",
                                        "You shift to a new location."}));
    EXPECT_EQ(view->cursorClears, clears + 1);
}

TEST_F(TerrainWands, ShiftingAtOnesOwnCellDislocatesOrFailsWithoutAFreeCell) {
    auto w = known(Wands::SHIFTING);
    w->setCursed(true);
    {
        // A draw of 0.0 picks the first candidate. Scanning starts at the top row, so that is (1,
        // 1).
        test::PlannedRandom rest({0.0});
        Magic::handleWandHit(level, hero, w, 2, 3);
    }
    // The first free cell in row order.
    EXPECT_TRUE(hero->isAt(1, 1));
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"Poof, you have been dislocated."});

    // Every other cell taken: nothing moves.
    for (int y = 1; y <= 5; ++y) {
        // Boulders fill 34 of the 35 floor cells, leaving only the hero's own, so no destination
        // remains.
        for (int x = 1; x <= 7; ++x) {
            if (!hero->isAt(x, y)) {
                level->addTile(std::make_shared<Boulder>(), x, y);
            }
        }
    }
    // Read after the first zap, so that the difference of one below is the cost of the failed
    // attempt alone.
    const int charges = w->getCharges();
    {
        test::PlannedRandom rest({});
        Magic::handleWandHit(level, hero, w, 1, 1);
    }
    EXPECT_TRUE(hero->isAt(1, 1));
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    // The failure goes to the program log and not to the player's combat log. One entry is
    // expected because the first zap found a cell.
    EXPECT_EQ(logLines("Magic.handleWandOfShifting failed to relocate Hero").size(), 1u);
    EXPECT_EQ(w->getCharges(), charges - 1);
}

TEST_F(TerrainWands, EntrapmentSpinsWebsOnEveryOpenCellOfTheCloud) {
    // A cloud of radius 1 at (2, 1): the row above is rock, a blood pool and a boulder below.
    level->addTile(std::make_shared<Blood>(), 1, 2);
    // The boulder blocks its cell, while the blood pool at (1, 2) does not and gets a web on top.
    level->addTile(std::make_shared<Boulder>(), 3, 2);
    {
        test::PlannedRandom rest({D3.shows(1).value});
        Magic::handleWandHit(level, hero, known(Wands::ENTRAPMENT), 2, 1);
    }
    int webs = 0;
    for (int y = 0; y <= 2; ++y) {
        for (int x = 1; x <= 3; ++x) {
            const auto web = std::dynamic_pointer_cast<Trap>(level->getTile(x, y));
            if (web && web->getSubType() == Trap::SPIDER_WEB && !web->isHidden()) {
                ++webs;
            }
        }
    }
    // Six floor cells of the cloud, none on the rock row above and none under the boulder.
    EXPECT_EQ(webs, 5);
    // One animation is shown for each web laid: six floor cells less the boulder's make five.
    EXPECT_EQ(view->wandEffects.size(), 5u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Boulder>(level->getTile(3, 2)));
}

TEST_F(TerrainWands, EntrapmentAtRadiusOneInTheOpenLaysNineWebsOneUnderTheCaster) {
    level->addTile(std::make_shared<Blood>(), 4, 2);
    {
        test::PlannedRandom rest({D3.shows(1).value});
        // Radius 1 around (3, 3) covers x 2 to 4 and y 2 to 4, nine open cells including the
        // caster's at (2, 3). Neither the blood at (4, 2) nor the hero keeps a web away.
        Magic::handleWandHit(level, hero, known(Wands::ENTRAPMENT), 3, 3);
    }
    int webs = 0;
    for (int y = 2; y <= 4; ++y) {
        for (int x = 2; x <= 4; ++x) {
            const auto web = std::dynamic_pointer_cast<Trap>(level->getTile(x, y));
            webs += web && web->getSubType() == Trap::SPIDER_WEB ? 1 : 0;
        }
    }
    EXPECT_EQ(webs, 9);
    EXPECT_TRUE(std::dynamic_pointer_cast<Trap>(level->getTile(hero->getX(), hero->getY())));
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The wand of entrapment hits the floor."});
}

} // namespace
} // namespace quarn
