/*
 * Drives the hit of Bestow Curse directly through Magic::handleSpellHit and checks which curses
 * land, their strength and length, and what is logged. Each test starts with a hero and an orc on
 * a small level. The random draws are scripted, and their order must follow the order in which the
 * spell takes them: two dice for the roll, a pick of the curse when no gem decides it, then one D6
 * per curse for its length. Where the log is compared, older lines are taken out first, so only
 * the spell's own remain.
 */
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Tool.h"
#include "knowledge/Rings.h"
#include "knowledge/Spells.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D6;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;

class BestowCurse : public GameTest {
protected:
    // The view kept here records the visual effects that the last argument of handleSpellHit asks
    // for. The orc stands at (3, 1), the cell the hits aim at except where an empty one is tested.
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = test::levelOf({".....", "....."});
        hero = Player::create();
        level->addCreature(hero, 0, 0);
        victim = TestCreature::make("Orc");
        level->addCreature(victim, 3, 1);
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> victim;
};

TEST_F(BestowCurse, TheRollDecidesBetweenARandomCurseAndAgony) {
    struct Case {
        const char* name;
        int result;
        std::vector<test::Draw> draws;
        int curse;
        int power;
    };
    const std::vector<Case> cases = {
        // 2 + 2 + power 2 misses 7: the Curse of Agony, at full power.
        {"resisted",
         Dice::SUCCESS,
         {D6.shows(2), D6.shows(2), D6.shows(1)},
         Effects::CURSE_OF_AGONY,
         2},
        // 3 + 2 + 2 reaches 7; the draw picks the last curse, at half the power.
        {"cursed",
         Dice::SUCCESS,
         {D6.shows(3), D6.shows(2), 0.95, D6.shows(1)},
         Effects::CURSE_OF_WRATH,
         1},
        // A critical cast needs no roll.
        {"critical", Dice::CRITICAL_SUCCESS, {0.0, D6.shows(1)}, Effects::CURSE_OF_AGONY, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh orc, because a curse left from the case before would still be
        // found on the old one. The old orc leaves first, so that the cell is free.
        level->removeCreature(victim);
        victim = TestCreature::make("Orc");
        level->addCreature(victim, 3, 1);
        combatLog->takePlainLines();
        {
            // The arguments after the result are the power, 2, and then the target cell, (3, 1).
            ScriptedRandom script(c.draws);
            Magic::handleSpellHit(level, hero, Spells::BESTOW_CURSE, c.result, 2, 3, 1, false);
        }
        const auto curse = victim->getEffects()->findEffect(c.curse);
        // A missing curse must end the test here, as the lines below dereference the pointer.
        ASSERT_TRUE(curse);
        EXPECT_EQ(curse->getPowerLevel(), c.power);
        // The length is the last D6 plus the full power, times ten: (1 + 2) * 10 = 30. Only the
        // strength is halved for a rolled curse, so the three cases share one length.
        EXPECT_EQ(curse->getDuration(), (1 + 2) * 10);
        EXPECT_EQ(curse->getSource(), std::optional<std::string>(hero->getID()));
        // The curse's own line comes before the hit line.
        EXPECT_EQ(combatLog->takePlainLines(),
                  (std::vector<std::string>{"Orc is cursed.",
                                            "Bestow curse hits " +
                                                victim->getTheName(false).value_or("?") + "."}));
    }
    EXPECT_TRUE(view->spellEffects.empty()) << "the effect was not asked for";
}

TEST_F(BestowCurse, TheSinGemsCarriedChooseTheCursesAndStay) {
    for (const int soul : {4, 8}) { // greed, sloth
        auto gem = Item::createItem("Black Soul Gem", true);
        ASSERT_TRUE(gem);
        // The soul numbers count from one while FIRST_SOUL_TYPE is already the first type, so 4
        // becomes FIRST_SOUL_TYPE + 3.
        std::dynamic_pointer_cast<Tool>(gem)->setSubType(Tool::FIRST_SOUL_TYPE + soul - 1);
        ASSERT_TRUE(hero->getItemArray()->addItem(gem));
    }
    ASSERT_TRUE(hero->getItemArray()->contains(std::string("Soul Gem of Greed")));
    ASSERT_TRUE(hero->getItemArray()->contains(std::string("Soul Gem of Sloth")));
    struct Case {
        const char* name;
        std::vector<test::Draw> draws;
        std::vector<int> curses;
        // Power 3 is halved in whole numbers, so the gem curses get 1, while Agony keeps the full
        // 3.
        int power;
    };
    const std::vector<Case> cases = {
        // 3 + 2 + power 3 reaches 7: one D6 for each curse, in the order of the sins.
        {"roll reaches seven",
         {D6.shows(3), D6.shows(2), D6.shows(1), D6.shows(2)},
         {Effects::CURSE_OF_GREED, Effects::CURSE_OF_SLOTH},
         1},
        {"roll misses", {D6.shows(2), D6.shows(1), D6.shows(4)}, {Effects::CURSE_OF_AGONY}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level->removeCreature(victim);
        victim = TestCreature::make("Orc");
        level->addCreature(victim, 3, 1);
        {
            ScriptedRandom script(c.draws);
            Magic::handleSpellHit(level, hero, Spells::BESTOW_CURSE, Dice::SUCCESS, 3, 3, 1, false);
        }
        // Counting matters most for the missed roll, where the gems must not add their own curses
        // to Agony.
        EXPECT_EQ(victim->getEffects()->countCurseEffects(), int(c.curses.size()));
        for (std::size_t i = 0; i < c.curses.size(); ++i) {
            const auto curse = victim->getEffects()->findEffect(c.curses[i]);
            ASSERT_TRUE(curse) << c.curses[i];
            EXPECT_EQ(curse->getPowerLevel(), c.power);
        }
        // Each curse has its own D6: greed lasts (1 + 3) * 10 = 40 and sloth (2 + 3) * 10 = 50.
        if (c.curses.size() == 2) {
            EXPECT_EQ(victim->getEffects()->findEffect(c.curses[0])->getDuration(), (1 + 3) * 10);
            EXPECT_EQ(victim->getEffects()->findEffect(c.curses[1])->getDuration(), (2 + 3) * 10);
        }
        // The hero is not renewed between the cases, so the count covers a roll that succeeds and
        // then one that misses.
        EXPECT_EQ(hero->getItemArray()->getItemCount(), 2) << "the gems are not used up";
    }
}

TEST_F(BestowCurse, ACreatureImmuneToCursesTakesNoneEvenOnAFailedRoll) {
    victim->getEquipment()->setItem(
        Equipment::RING_1, Item::createItem(Rings::getName(Rings::IMMUNITY).value_or("?"), true));
    ASSERT_TRUE(victim->isImmuneToCurse());
    combatLog->takePlainLines();
    // Nothing is scripted, since immunity is expected to settle the matter before the roll or a
    // length is drawn.
    ScriptedRandom none{};
    Magic::handleSpellHit(level, hero, Spells::BESTOW_CURSE, Dice::SUCCESS, 2, 3, 1, false);
    // Here the hit is told first and the lack of effect second, while a curse that lands is told
    // before the hit.
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"Bestow curse hits the orc.",
                                        "Bestow curse has no effect on the orc."}));
    EXPECT_EQ(victim->getEffects()->countCurseEffects(), 0);
}

TEST_F(BestowCurse, AnEmptyCellOrAnotherSpellTakesNoEffect) {
    combatLog->takePlainLines();
    ScriptedRandom none{};
    // Nobody stands at (1, 1). The visual effect is still played, because the last argument asks
    // for it.
    Magic::handleSpellHit(level, hero, Spells::BESTOW_CURSE, Dice::SUCCESS, 2, 1, 1, true);
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"Bestow curse hits the floor.",
                                        "Bestow curse has no effect on the floor."}));
    EXPECT_EQ(view->spellEffects.size(), 1U);
    // A power of -1, a missing caster and spell 0 are each refused without a combat line. The
    // first two also ask for a visual effect, so the count staying at 1 shows that they stop
    // before it.
    Magic::handleSpellHit(level, hero, Spells::BESTOW_CURSE, Dice::SUCCESS, -1, 3, 1, true);
    Magic::handleSpellHit(level, nullptr, Spells::BESTOW_CURSE, Dice::SUCCESS, 2, 3, 1, true);
    Magic::handleSpellHit(level, hero, 0, Dice::SUCCESS, 2, 3, 1, false);
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    EXPECT_EQ(view->spellEffects.size(), 1U);
    EXPECT_FALSE(logLines("Magic.handleSpellHit is trying to handle 0").empty());
    EXPECT_EQ(victim->getEffects()->getEffectCount(), 0);
}

} // namespace
} // namespace quarn
