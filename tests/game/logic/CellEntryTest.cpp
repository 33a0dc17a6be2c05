#include "animations/MoveAnimation.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Trap.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;

// A hero of plain abilities (every modifier 0, energy full) in a corridor of one row.
class CellEntry : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Actions::trapWarningShown = false;
        view = installDungeonView();
        level = test::levelOf({"########", "#......#", "########"});
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        hero->setHealth(hero->getMaxHealth());
        hero->setMoveSoundPath(std::string("sounds/actions/humanMove0.wav"));
        level->addCreature(hero, 1, 1);
    }
    void TearDown() override {
        Actions::trapWarningShown = false;
        GameTest::TearDown();
    }

    std::shared_ptr<MoveAnimation> move() const {
        return std::dynamic_pointer_cast<MoveAnimation>(Singletons::getMoveAnimation());
    }

    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(CellEntry, ATiredHeroCannotTryToLeaveABearTrap) {
    auto trap = std::make_shared<Trap>(Trap::BEAR_TRAP);
    trap->setHidden(false);
    level->addTile(trap, 1, 1);
    ASSERT_TRUE(Actions::isSnared(level, hero));
    hero->adjustEnergy(-hero->getEnergy());
    lines();
    ScriptedRandom none{};
    EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false)) << "the attempt uses the turn";
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You are too tired to break free from the bear trap."}));
    EXPECT_TRUE(hero->isAt(1, 1));
}

TEST_F(CellEntry, ATrapMasterIsNotHeldByABearTrapNorSpringsIt) {
    hero->setTalentKnown(Talents::TRAP_MASTER, true);
    auto trap = std::make_shared<Trap>(Trap::BEAR_TRAP);
    level->addTile(trap, 2, 1);
    const int health = hero->getHealth();
    EXPECT_TRUE(Actions::move(level, hero, 1, 0, 0, false)) << "no warning for the master";
    EXPECT_TRUE(hero->isAt(2, 1));
    EXPECT_TRUE(trap->isHidden());
    EXPECT_EQ(hero->getHealth(), health);
    EXPECT_FALSE(Actions::isSnared(level, hero));
}

TEST_F(CellEntry, ACriticallyFailedJumpStillLandsOnTheSpikedPit) {
    auto pit = std::make_shared<Trap>(Trap::SPIKED_PIT);
    level->addTile(pit, 3, 1);
    const int health = hero->getHealth();
    lines();
    // Snake eyes fail critically; the fall costs 2 of a D3; the pit's own harm is unplanned.
    test::PlannedRandom planned({D6.shows(1).value, D6.shows(1).value, D3.shows(2).value});
    EXPECT_TRUE(Actions::jumpAt(level, hero, Actions::EAST));
    EXPECT_TRUE(hero->isAt(3, 1));
    const auto written = lines();
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], "You jump over a floor but you land face first on the floor.");
    EXPECT_LT(hero->getHealth(), health - 2) << "the fall and then the pit";
    EXPECT_FALSE(pit->isHidden()) << "the pit's entry rules ran";
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy() - 1);
    ASSERT_TRUE(move());
    EXPECT_EQ(move()->getStopX(), 2) << "the flight is shown to the middle cell";
}

TEST_F(CellEntry, JumpsOverBlockedCellsAreRefused) {
    level->addCreature(TestCreature::make("Orc"), 2, 1);
    ScriptedRandom none{};
    EXPECT_FALSE(Actions::jumpAt(level, hero, Actions::EAST)) << "a creature in the way";
    EXPECT_FALSE(Actions::jumpAt(level, hero, Actions::NORTH)) << "rock";
    EXPECT_FALSE(Actions::jumpAt(level, hero, 7));
    EXPECT_TRUE(hero->isAt(1, 1));
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy());
}

TEST_F(CellEntry, AChargeRunsThreeCellsAndEndsNextToTheTarget) {
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 3, 1);
    lines();
    EXPECT_TRUE(Actions::chargeAt(level, hero, 3, 1));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You charge at " +
                                                 orc->getPrefixedName(false).value_or("?") + "."}));
    ASSERT_TRUE(move());
    EXPECT_TRUE(move()->isCharge());
    EXPECT_EQ(move()->getTarget(), orc);
    EXPECT_EQ(Location(move()->getMoveX(), move()->getMoveY()), Location(2, 1));
    EXPECT_EQ(Location(move()->getStopX(), move()->getStopY()), Location(2, 1));
    EXPECT_TRUE(hero->isEnemy(orc));
    EXPECT_TRUE(hero->isAt(1, 1)) << "the view moves the charger at the end";
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy() - 1);

    Actions::finishCharge(level, hero, 2, 1, orc);
    EXPECT_TRUE(hero->isAt(2, 1));
}

TEST_F(CellEntry, ChargesAtNothingOrNextDoorAreRefused) {
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 2, 1);
    lines();
    output->take();
    EXPECT_FALSE(Actions::chargeAt(level, hero, 2, 1));
    EXPECT_FALSE(Actions::chargeAt(level, hero, 5, 1));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You can't charge adjacent targets.",
                                                 "You can't charge there."}));
    EXPECT_EQ(output->take(), (std::vector<std::string>{"sounds/actions/cantUse.wav",
                                                        "sounds/actions/cantUse.wav"}));
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy());
}

TEST_F(CellEntry, LandingAfterLevitationRunsTheCell) {
    auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    level->addTile(trap, 1, 1);
    lines();
    Actions::handleLevitationEnded(level, hero);
    const auto written = lines();
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], "You land on " + trap->getPrefixedName(false).value_or("?") + ".");
    EXPECT_FALSE(trap->isHidden());
}

TEST_F(CellEntry, FreeSearchesComeFromKeenEyeAndTheRing) {
    auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    level->addTile(trap, 2, 1);
    hero->setTalentKnown(Talents::KEEN_EYE, true);
    lines();
    {
        // One free search: it fails the check, and the re-roll Keen Eye grants, and says
        // nothing.
        ScriptedRandom script{D6.shows(1), D6.shows(2), D6.shows(2), D6.shows(2)};
        Actions::handleFreeActions(level, hero);
    }
    EXPECT_TRUE(lines().empty());
    {
        ScriptedRandom script{D6.shows(6), D6.shows(6)};
        Actions::handleFreeActions(level, hero);
    }
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You notice something and find " +
                                        trap->getPrefixedName(false).value_or("?") + " nearby."}));
}

} // namespace
} // namespace quarn
