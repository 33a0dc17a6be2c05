/*
 * Pins down when Actions::isSnared counts a creature as held, and whom
 * Actions::revealHiddenCreature tells about being revealed. The hold depends on the trap in the
 * creature's own cell together with its talents and states, so the table test builds a new level
 * and creature for each case, while the other tests use the fixture's level. The tests that create
 * a hero install it as Singletons::player and set that back to null before they end.
 */
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Trap.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

using test::GameTest;
using test::TestCreature;

class SnareHold : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        level = test::levelOf({"....", "...."});
    }

    std::shared_ptr<Area> level;
};

TEST_F(SnareHold, OnlyASnareThatCatchesTheCreatureAndIsNotAutomaticHoldsIt) {
    enum class Who { Creature, Hero };
    struct Case {
        const char* what;
        int trap; // -1 for a cell without a tile
        Who who;
        std::function<void(Creature&)> prepare;
        bool held;
    };
    const auto none = [](Creature&) {};
    const auto trapMaster = [](Creature& c) { c.setTalentKnown(Talents::TRAP_MASTER, true); };
    const auto levitated = [](Creature& c) { c.addStatusEffect(Effects::LEVITATED); };
    const auto ethereal = [](Creature& c) { c.setEthereal(true); };
    const auto strider = [](Creature& c) { c.setStrider(true); };
    // Several rows pair up to show that an exemption covers some traps and not others: a trap
    // master escapes the bear trap but not the spiked pit, and levitation helps over a pit but not
    // in a web.
    const Case cases[] = {
        {"bare floor", -1, Who::Creature, none, false},
        {"bear trap", Trap::BEAR_TRAP, Who::Creature, none, true},
        {"bear trap, hero", Trap::BEAR_TRAP, Who::Hero, none, true},
        {"bear trap, trap master", Trap::BEAR_TRAP, Who::Hero, trapMaster, false},
        {"spiked pit, trap master", Trap::SPIKED_PIT, Who::Hero, trapMaster, true},
        {"spike trap lets anyone go", Trap::SPIKE_TRAP, Who::Creature, none, false},
        {"magic trap lets anyone go", Trap::MAGIC_TRAP, Who::Hero, none, false},
        {"water pit", Trap::WATER_PIT, Who::Creature, none, true},
        {"spider web", Trap::SPIDER_WEB, Who::Creature, none, true},
        {"levitating over a pit", Trap::SPIKED_PIT, Who::Creature, levitated, false},
        {"levitating into a web", Trap::SPIDER_WEB, Who::Creature, levitated, true},
        {"ethereal in a web", Trap::SPIDER_WEB, Who::Creature, ethereal, false},
        {"strider in a bear trap", Trap::BEAR_TRAP, Who::Creature, strider, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto area = test::levelOf({"....", "...."});
        std::shared_ptr<Creature> creature;
        if (c.who == Who::Hero) {
            auto hero = Player::create();
            Singletons::player = hero;
            creature = hero;
        } else {
            // Clears the hero of an earlier row, so that the orc is judged with no player set.
            Singletons::player = nullptr;
            creature = TestCreature::make("Orc");
        }
        c.prepare(*creature);
        area->addCreature(creature, 2, 1);
        // The -1 row fails this test and keeps its bare cell; otherwise the trap goes on the cell
        // where the creature already stands.
        if (c.trap >= 0) {
            area->addTile(std::make_shared<Trap>(c.trap), 2, 1);
        }
        EXPECT_EQ(Actions::isSnared(area, creature), c.held);
    }
    Singletons::player = nullptr;
}

TEST_F(SnareHold, ATrapOnAnotherCellOrNoLevelHoldsNoOne) {
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 0, 0);
    // One cell to the right of the orc, so a trap that is merely adjacent must not count.
    level->addTile(std::make_shared<Trap>(Trap::BEAR_TRAP), 1, 0);
    EXPECT_FALSE(Actions::isSnared(level, orc));
    EXPECT_FALSE(Actions::isSnared(nullptr, orc));
    EXPECT_FALSE(Actions::isSnared(level, nullptr));

    // Stepping onto it: now it holds.
    orc->setLocation(1, 0);
    // The answer follows the present location: the same orc and trap gave false at 0, 0 and give
    // true at 1, 0, with no step in between to record a catch.
    EXPECT_TRUE(Actions::isSnared(level, orc));
}

TEST_F(SnareHold, RevealingTellsOnlyTheHeroAndOnlyOnce) {
    auto hero = Player::create();
    Singletons::player = hero;
    auto orc = TestCreature::make("Orc");
    level->addCreature(hero, 0, 0);
    level->addCreature(orc, 3, 1);
    // Discards anything logged while the two were placed, as the checks below compare the whole
    // log.
    combatLog->takePlainLines();

    // Both are hidden first, so that revealing the orc can be seen to leave the hero hidden.
    hero->setHidden(true);
    orc->setHidden(true);
    Actions::revealHiddenCreature(orc);
    EXPECT_FALSE(orc->isHidden());
    EXPECT_TRUE(hero->isHidden());
    EXPECT_TRUE(combatLog->takePlainLines().empty()) << "another creature is revealed silently";

    Actions::revealHiddenCreature(hero);
    EXPECT_FALSE(hero->isHidden());
    EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{"You are no longer hidden."}));

    // A second reveal, or one of nobody, says nothing.
    Actions::revealHiddenCreature(hero);
    Actions::revealHiddenCreature(nullptr);
    EXPECT_FALSE(hero->isHidden());
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    Singletons::player = nullptr;
}

} // namespace
} // namespace quarn
