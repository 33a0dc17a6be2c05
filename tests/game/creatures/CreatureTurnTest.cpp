#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "knowledge/Rings.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::ScriptedRandom;
using test::TestCreature;

std::shared_ptr<Weapon> sword() {
    auto w = std::make_shared<Weapon>();
    w->setName(std::string("Sword"));
    w->setSize(1, 3);
    w->setMedium(true);
    w->setMaxParryModifier(2);
    return w;
}

class CreatureTurnTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
        hero->setLocation(30, 30);
        creature = TestCreature::make("Fighter");
        creature->setEquippedItem(Equipment::PRI_MH, sword());
    }
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> creature;
};

TEST_F(CreatureTurnTest, FastAndSlowCreaturesWinAndLoseTurns) {
    struct Case {
        const char* what;
        bool fast, slow;
        std::vector<test::Draw> draws;
        bool free, miss;
    };
    const std::vector<Case> cases = {
        {"fast on 8", true, false, {D6.shows(4), D6.shows(4)}, true, false},
        {"fast on 7", true, false, {D6.shows(3), D6.shows(4)}, false, false},
        {"slow on 6", false, true, {D6.shows(3), D6.shows(3)}, false, true},
        {"slow on 7", false, true, {D6.shows(3), D6.shows(4)}, false, false},
        {"fast and slow: the lost turn wins",
         true,
         true,
         {D6.shows(6), D6.shows(6), D6.shows(1), D6.shows(1)},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        creature->setFast(c.fast);
        creature->setSlow(c.slow);
        creature->setFreeTurn(false);
        {
            ScriptedRandom script(c.draws);
            creature->startTurn();
        }
        EXPECT_EQ(creature->canActTwice(), c.free);
        EXPECT_EQ(creature->missNextTurn(), c.miss);
        EXPECT_EQ(creature->canParry(), !c.miss) << "a lost turn takes the readiness";
        EXPECT_FALSE(creature->canBlock()) << "no shield, no block";
    }
}

TEST_F(CreatureTurnTest, AMissedTurnClearsTheDefenceStatesAndTheSecondCallEndsTheDoubleAction) {
    creature->setBlockState(true);
    creature->setDodgeState(true);
    creature->setParryState(true);
    creature->addStatusEffect(Effects::ASLEEP);
    {
        ScriptedRandom none{};
        creature->startTurn();
    }
    EXPECT_TRUE(creature->missNextTurn());
    EXPECT_FALSE(creature->canBlock());
    EXPECT_FALSE(creature->canDodge());
    EXPECT_FALSE(creature->canParry());

    creature->removeStatusEffect(Effects::ASLEEP);
    creature->setFreeTurn(true);
    creature->setMissTurn(true);
    {
        ScriptedRandom none{};
        creature->startTurn();
    }
    EXPECT_FALSE(creature->canActTwice());
    EXPECT_FALSE(creature->missNextTurn());
    EXPECT_FALSE(creature->canParry()) << "the second call decides nothing else";
}

TEST_F(CreatureTurnTest, TheHeroFeelsHastened) {
    hero->setFast(true);
    ScriptedRandom script{D6.shows(5), D6.shows(5)};
    hero->startTurn();
    EXPECT_EQ(combatLog->getPlainLines(), std::vector<std::string>{"You feel hastened."});
}

TEST_F(CreatureTurnTest, AFreeActionEndsWithHungerAndThirstOnly) {
    creature->getEffects()->addMagicEffect(Effects::DIVINE_GRACE, 5, 0, std::nullopt);
    creature->setQuickShooting(true);
    creature->setFreeTurn(true);
    creature->finishTurn(nullptr);
    EXPECT_FALSE(creature->isQuickShooting());
    EXPECT_EQ(creature->getHunger(), 1619);
    EXPECT_EQ(creature->getThirst(), 1619);
    EXPECT_EQ(creature->getEffects()->findEffect(Effects::DIVINE_GRACE)->getDuration(), 5);
    creature->setFreeTurn(false);
    creature->finishTurn(nullptr);
    EXPECT_EQ(creature->getEffects()->findEffect(Effects::DIVINE_GRACE)->getDuration(), 4);
    EXPECT_EQ(creature->getHunger(), 1618);
}

TEST_F(CreatureTurnTest, RingsOfRegenerationHealTheLivingBelowTheirMaximum) {
    auto ring = std::make_shared<Ring>();
    ring->setEffect(Rings::REGENERATION);
    ring->setBlessed(true);
    creature->setEquippedItem(Equipment::RING_1, ring);
    creature->setStamina(12);
    creature->setHealth(10);
    creature->finishTurn(nullptr);
    EXPECT_EQ(creature->getHealth(), 12);
    creature->setHealth(creature->getMaxHealth() - 1);
    creature->finishTurn(nullptr);
    EXPECT_EQ(creature->getHealth(), creature->getMaxHealth()) << "never above the maximum";
    creature->setHealth(0);
    creature->finishTurn(nullptr);
    EXPECT_EQ(creature->getHealth(), 0) << "the dead stay dead";
}

} // namespace
} // namespace quarn
