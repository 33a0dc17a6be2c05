/*
 * Pins down what startTurn and finishTurn do to a creature, with the dice fixed so that each
 * outcome is known beforehand. One fixture has a hero and a fighter without a level and covers
 * free and lost turns, readiness to defend, hunger and rings. The other has a walled level for
 * what needs a place: amulets, friends, traps and landings. A typical case prepares the creature,
 * installs its planned draws, makes one call and then reads flags, health, effects and log lines.
 * Several tables reuse one creature, so state left by a case must be reset before the next.
 */
#include "support/game/EventRecorder.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/LockProbe.h"
#include "support/game/TestCreature.h"

#include "creatures/Beast.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Trap.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "util/Random.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D2;
using test::D6;
using test::ScriptedRandom;
using test::TestCreature;

// The parry modifier is what lets the fighter be ready to parry, and the expectations on
// canParry() rest on this sword. No shield goes with it, so canBlock() stays false even when the
// turn is kept.
std::shared_ptr<Weapon> sword() {
    auto w = std::make_shared<Weapon>();
    w->setName(std::string("Sword"));
    w->setSize(1, 3);
    w->setMedium(true);
    w->setMaxParryModifier(2);
    return w;
}

// These tests pass a null area to finishTurn, so what they check must not depend on a cell or on
// neighbours.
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

// Two six-sided dice decide. A fast creature wins a free action from 8 upwards, a slow one loses
// its turn from 6 downwards; 4+4 against 3+4, and 3+3 against 3+4, stand on both sides of the two
// limits. With both natures the fast roll comes first: 6+6 would win, but the 1+1 after it loses
// the turn and takes the free action away.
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
        // The free action must be cleared by hand, because startTurn on a creature that still
        // holds one counts as the second call of a double action and decides nothing by dice. The
        // lost turn needs no such reset: "slow on 7" comes after a lost turn and expects it to be
        // gone.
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

// Sleep costs the turn without a roll, hence the empty script, and it drops block, dodge and parry
// although all three were set just before. The second half starts with a free action in hand, so
// startTurn is the second call of a double action: it clears both flags without dice and does not
// give the parry back, although the creature is awake and armed again.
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
    // Set together with the free action to show that the second call clears a pending lost turn as
    // well.
    creature->setMissTurn(true);
    {
        ScriptedRandom none{};
        creature->startTurn();
    }
    EXPECT_FALSE(creature->canActTwice());
    EXPECT_FALSE(creature->missNextTurn());
    EXPECT_FALSE(creature->canParry()) << "the second call decides nothing else";
}

// 5+5 makes 10, which is over the limit of 8, so the free action is won and the hero reads exactly
// one line about it.
TEST_F(CreatureTurnTest, TheHeroFeelsHastened) {
    hero->setFast(true);
    ScriptedRandom script{D6.shows(5), D6.shows(5)};
    hero->startTurn();
    EXPECT_EQ(combatLog->getPlainLines(), std::vector<std::string>{"You feel hastened."});
}

std::shared_ptr<Amulet> freeActionAmulet(bool blessed) {
    auto amulet = std::make_shared<Amulet>();
    amulet->setEffect(Amulets::FREE_ACTION);
    amulet->setBlessed(blessed);
    return amulet;
}

// The effect is a set of bits. A ring made with HASTE | HUNGER must still count as a ring of
// haste, which one of the cases below relies on.
std::shared_ptr<Ring> ringOf(int effect) {
    auto ring = std::make_shared<Ring>();
    ring->setEffect(effect);
    return ring;
}

// Every worn amulet of free action and ring of haste is tried, each with its own roll, also
// once an earlier one has granted the free action; only a free action won by the effects or a
// fast nature spares the jewellery its rolls.
TEST_F(CreatureTurnTest, EveryWornItemOfHasteTakesItsOwnTry) {
    // 4+4 makes 8 and wins, 3+4 makes 7 and loses, the same limit as for a fast nature. Both names
    // are initializer lists, which do not copy their elements when passed on, so they have to
    // outlive the calls of the lambda below.
    const auto win = {D6.shows(4), D6.shows(4)};
    const auto lose = {D6.shows(3), D6.shows(4)};
    // Joins rolls of two dice into the flat list that the script hands out. The order is that of
    // the tries: a fast nature first, then the amulet, the first ring and the second ring. With
    // win and lose in that order the result is 4, 4, 3, 4.
    auto draws = [](std::initializer_list<std::initializer_list<test::Draw>> rolls) {
        std::vector<test::Draw> all;
        for (const auto& roll : rolls) {
            all.insert(all.end(), roll.begin(), roll.end());
        }
        return all;
    };
    // A null item stands for an empty slot. The number of rolls matters as much as the result: a
    // slot that should not roll has no draws in the list.
    struct Case {
        const char* what;
        std::shared_ptr<Amulet> amulet;
        std::shared_ptr<Ring> first, second;
        bool fast;
        std::vector<test::Draw> draws;
        bool free;
    };
    const std::vector<Case> cases = {
        {"nothing worn", nullptr, nullptr, nullptr, false, {}, false},
        {"a blessed amulet needs no roll, both rings still roll", freeActionAmulet(true),
         ringOf(Rings::HASTE), ringOf(Rings::HASTE), false, draws({lose, lose}), true},
        {"the amulet wins, both rings still roll", freeActionAmulet(false), ringOf(Rings::HASTE),
         ringOf(Rings::HASTE), false, draws({win, lose, lose}), true},
        {"the first ring wins, the second still rolls", nullptr, ringOf(Rings::HASTE),
         ringOf(Rings::HASTE), false, draws({win, lose}), true},
        {"the second ring wins after the amulet and the first lost", freeActionAmulet(false),
         ringOf(Rings::HASTE), ringOf(Rings::HASTE | Rings::HUNGER), false,
         draws({lose, lose, win}), true},
        {"every try lost", freeActionAmulet(false), nullptr, ringOf(Rings::HASTE), false,
         draws({lose, lose}), false},
        {"other jewellery rolls nothing",
         std::make_shared<Amulet>(),
         ringOf(Rings::REGENERATION),
         nullptr,
         false,
         {},
         false},
        {"a fast nature that won spares the jewellery", freeActionAmulet(false),
         ringOf(Rings::HASTE), ringOf(Rings::HASTE), true, draws({win}), true},
        {"a fast nature that lost leaves the tries to the jewellery", nullptr, nullptr,
         ringOf(Rings::HASTE), true, draws({lose, win}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        creature->setFast(c.fast);
        creature->setFreeTurn(false);
        // All three slots are set in each case, null included, so that no jewellery from the case
        // before stays on and takes a roll of its own.
        creature->setEquippedItem(Equipment::AMULET, c.amulet);
        creature->setEquippedItem(Equipment::RING_1, c.first);
        creature->setEquippedItem(Equipment::RING_2, c.second);
        {
            ScriptedRandom script(c.draws);
            creature->startTurn();
        }
        EXPECT_EQ(creature->canActTwice(), c.free);
    }
}

// Ending a free action stops quick shooting and costs a step of hunger and thirst, but the effects
// do not tick: the grace stays at 5. Once the free action is gone, the next end of turn brings the
// grace to 4 and hunger from 1619 to 1618.
TEST_F(CreatureTurnTest, AFreeActionEndsWithHungerAndThirstOnly) {
    creature->getEffects()->addMagicEffect(Effects::DIVINE_GRACE, 5, 0, std::nullopt);
    creature->setQuickShooting(true);
    creature->setFreeTurn(true);
    creature->finishTurn(nullptr);
    EXPECT_FALSE(creature->isQuickShooting());
    EXPECT_EQ(creature->getHunger(), 1619);
    EXPECT_EQ(creature->getThirst(), 1619);
    EXPECT_EQ(creature->getEffects()->findEffect(Effects::DIVINE_GRACE)->getDuration(), 5);
    // Cleared by hand, because no startTurn runs between the two ends of turn.
    creature->setFreeTurn(false);
    creature->finishTurn(nullptr);
    EXPECT_EQ(creature->getEffects()->findEffect(Effects::DIVINE_GRACE)->getDuration(), 4);
    EXPECT_EQ(creature->getHunger(), 1618);
}

// A blessed ring gives back 2 points, where the unblessed one in the landing test gives 1. So 10
// becomes 12, one below the maximum stops at the maximum, and 0 stays 0, because the ring must not
// bring back a dead wearer.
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

// Blessed comes before cursed, so a cursed amulet is written amuletOf(effect, false, true).
std::shared_ptr<Amulet> amuletOf(int effect, bool blessed = false, bool cursed = false) {
    auto amulet = std::make_shared<Amulet>();
    amulet->setEffect(effect);
    amulet->setName(Amulets::getName(effect));
    amulet->setBlessed(blessed);
    amulet->setIdentified(true);
    amulet->setCursed(cursed);
    return amulet;
}

// The level is ten cells wide and nine high with a wall all round, so the free cells run from 1 to
// 8 across and from 1 to 7 down. The hero stands in a corner and the wearer at 5, 5; creatures
// added by the tests go to other cells.
class AmuletTurnTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        level = test::levelOf({"##########", "#........#", "#........#", "#........#", "#........#",
                               "#........#", "#........#", "#........#", "##########"});
        hero = Player::create();
        hero->setStamina(10);
        hero->setHealth(13);
        level->addCreature(hero, 1, 1);
        wearer = TestCreature::make("Wearer");
        level->addCreature(wearer, 5, 5);
    }
    // Ends the wearer's turn with no effects to tick.
    void endTurn(const std::shared_ptr<Creature>& who) { who->finishTurn(level); }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> wearer;
};

// Each end of turn takes one from the cooldown until it reaches zero: 2, 1, 0 and then 0 again. A
// notice goes out for a real step and not for a turn that finds the cooldown at zero, so three
// turns give two notices.
TEST_F(AmuletTurnTest, TheCooldownRunsDownWithANotice) {
    auto amulet = amuletOf(Amulets::ABJURATION);
    amulet->setCooldown(2);
    wearer->setEquippedItem(Equipment::AMULET, amulet);
    test::EventRecorder heard;
    wearer->addCreatureListener(&heard);
    for (int expected : {1, 0, 0}) {
        endTurn(wearer);
        EXPECT_EQ(amulet->getCooldown(), expected);
    }
    int notices = 0;
    for (const auto& h : heard.take()) {
        // Counts this one kind of event, so that anything else the listener hears during the turns
        // does not disturb the sum.
        notices += h.id == CreatureEvent::EFFECTS_CHANGED ? 1 : 0;
    }
    EXPECT_EQ(notices, 2) << "none once the cooldown is over";
}

// The amulet takes 1 health at the end of a turn, and the one draw in each script goes to the
// sound cue. From 2 the hero comes to 1 and no cause of death is set; the step from 1 to 0 writes
// it.
TEST_F(AmuletTurnTest, AsphyxiaChokesTheHeroToDeath) {
    hero->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::ASPHYXIA));
    hero->setHealth(2);
    {
        ScriptedRandom script{{0.0, "lose-health cue"}};
        endTurn(hero);
    }
    EXPECT_EQ(hero->getHealth(), 1);
    EXPECT_FALSE(hero->getCauseOfDeath());
    {
        ScriptedRandom script{{0.0, "lose-health cue"}};
        endTurn(hero);
    }
    EXPECT_EQ(hero->getHealth(), 0);
    EXPECT_EQ(hero->getCauseOfDeath(),
              std::string("He died of asphyxiation caused by an amulet of asphyxia."));
}

// Two dice are thrown at the end of the turn: a 2 sets the amulet off, and for a cursed one a 3
// does too. A wearer who can still move is paralysed for as many turns as a third die shows. One
// who is already paralysed turns to stone and dies, unless it is huge. The last draw tells the
// branches apart: a die for the duration, or the cue for lost health.
TEST_F(AmuletTurnTest, StoneFormParalysesOrPetrifies) {
    struct Case {
        const char* what;
        bool cursed, paralysed, huge, hero;
        std::vector<test::Draw> draws;
        bool dead;
        // The duration expected afterwards: 0 means no paralysis at all, and -1 is the permanent
        // entry laid by the test itself, which petrification leaves as it was.
        int paralysedTurns;
    };
    const std::vector<Case> cases = {
        {"2 paralyses",
         false,
         false,
         false,
         false,
         {D6.shows(1), D6.shows(1), D6.shows(4)},
         false,
         4},
        {"3 does nothing", false, false, false, false, {D6.shows(1), D6.shows(2)}, false, 0},
        {"3 paralyses the cursed wearer",
         true,
         false,
         false,
         false,
         {D6.shows(1), D6.shows(2), D6.shows(3)},
         false,
         3},
        {"the paralysed turn to stone",
         false,
         true,
         false,
         false,
         {D6.shows(1), D6.shows(1), {0.0, "lose-health cue"}},
         true,
         -1},
        {"the huge are paralysed afresh: the permanent entry merges into 2 - 1 turns",
         false,
         true,
         true,
         false,
         {D6.shows(1), D6.shows(1), D6.shows(2)},
         false,
         1},
        {"the hero turns to stone",
         false,
         true,
         false,
         true,
         {D6.shows(1), D6.shows(1), {0.0, "lose-health cue"}},
         true,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Creature> who = hero;
        if (!c.hero) {
            who = TestCreature::make("Statue");
            level->addCreature(who, 3, 3);
        }
        who->setHuge(c.huge);
        who->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::STONE_FORM, false, c.cursed));
        if (c.paralysed) {
            // A duration of -1 is permanent, and power 0 tells this entry from the paralysis of
            // the amulet, which has power 5. When the huge wearer is paralysed again the two
            // become one: -1 and a rolled 2 add up to 1 turn, now with power 5.
            who->getEffects()->addStatusEffect(Effects::PARALYSED, -1, 0, std::nullopt);
        }
        {
            ScriptedRandom script(c.draws);
            endTurn(who);
        }
        EXPECT_EQ(who->isDead(), c.dead);
        auto stone = who->getEffects()->findEffect(Effects::PARALYSED);
        if (c.paralysedTurns == 0) {
            EXPECT_EQ(stone, nullptr);
        } else {
            ASSERT_NE(stone, nullptr);
            // The amulet acts after the effects have ticked, so a rolled 4 is still 4 here and not
            // 3.
            EXPECT_EQ(stone->getDuration(), c.paralysedTurns);
            EXPECT_EQ(stone->getPowerLevel(), c.dead ? 0 : 5);
        }
    }
    EXPECT_EQ(hero->getCauseOfDeath(),
              std::string("He died of petrification caused by amulet of stone form."));
}

// The three friends on the level differ in what counts: the skeleton is undead and hurt, the
// zombie undead and whole, the squire hurt but living. The skeleton alone takes a roll, so the
// script holds a single draw. It shows 2, but 1 point is missing, and the text floating over 6, 6
// reports the 1 really gained.
TEST_F(AmuletTurnTest, ABlessedAmuletOfNecromancyMendsUndeadFriends) {
    auto view = installDungeonView();
    auto hurt = TestCreature::make("Skeleton");
    auto whole = TestCreature::make("Zombie");
    auto living = TestCreature::make("Squire");
    for (const auto& c : {hurt, whole, living}) {
        c->setUndead(c != living);
        // The comparisons count as 0 or 1, which gives x = 6 for hurt, 7 for whole and 8 for
        // living, side by side on one row.
        level->addCreature(c, 6 + int(c == whole) + 2 * int(c == living), 6);
        wearer->addFriend(c);
    }
    // A friend known by a string alone, to which no creature placed here belongs. The mending has
    // to pass over it.
    wearer->addFriend(std::string("elsewhere"));
    hurt->setHealth(hurt->getMaxHealth() - 1);
    living->setHealth(1);
    // The wounds of the setting up float their own texts.
    view->combatTexts.clear();

    wearer->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::NECROMANCY));
    {
        ScriptedRandom none{};
        endTurn(wearer);
    }
    EXPECT_TRUE(view->combatTexts.empty()) << "only a blessed amulet mends";

    wearer->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::NECROMANCY, true));
    {
        ScriptedRandom script{D2.shows(2)};
        endTurn(wearer);
    }
    EXPECT_EQ(hurt->getHealth(), hurt->getMaxHealth()) << "2 rolled, 1 missing";
    EXPECT_EQ(living->getHealth(), 1);
    EXPECT_EQ(view->combatTexts,
              (std::vector<test::FakeGameAnimation::CombatText>{{"$2+1", 6, 6, 1500}}));
}

// The planned draws first, then a seeded sequence for whatever the creature lists draw.
class LeadingDraws : public Random::Source {
public:
    LeadingDraws(std::vector<double> first, std::uint64_t seed)
        : leading(std::move(first)), rest(seed) {}
    // Once the planned draws are used up, each further one comes from the seeded sequence, which
    // begins at its own first number however many were planned.
    double next() override { return taken < leading.size() ? leading[taken++] : rest.nextDouble(); }

private:
    std::vector<double> leading;
    std::size_t taken = 0;
    Random rest;
};

// One die is thrown for a try, and a cursed amulet gets a second try when the first fails. Neither
// a 2 nor a 3 brings a rat, so the hero and the wearer remain the two creatures on the level.
TEST_F(AmuletTurnTest, PestilenceRollsOnceOrTwiceWhenCursed) {
    struct Case {
        const char* what;
        bool cursed;
        std::vector<test::Draw> draws;
    };
    const std::vector<Case> cases = {
        {"a 2 spreads nothing", false, {D6.shows(2)}},
        {"cursed: a second chance", true, {D6.shows(2), D6.shows(3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wearer->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::PESTILENCE, false, c.cursed));
        ScriptedRandom script(c.draws);
        endTurn(wearer);
    }
    EXPECT_EQ(level->getCreatureCount(), 2);
}

// 0.34 of six sides is 2.04, which makes a 3, and 0.0 makes a 1, the number that brings the rat,
// here on the second try. What follows depends on the wearer: the hero reads a line in the log,
// one creature, set apart by its name alone, becomes a friend of the rat in both directions, and
// the others are its enemies in both directions.
TEST_F(AmuletTurnTest, PestilenceBringsAGiantRatBesideTheWearer) {
    struct Case {
        const char* wearer;
        bool hero;
        bool befriended;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"Hero", true, false, {"A giant rat appears out of thin air."}},
        {"Ryan the Trickster", false, true, {}},
        {"Wearer", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wearer);
        std::shared_ptr<Creature> who = hero;
        if (!c.hero) {
            who = TestCreature::make(c.wearer);
            level->addCreature(who, 7, 7);
        }
        who->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::PESTILENCE, false, true));
        // Counted after the wearer has joined the level, so that the rat is the one creature
        // added.
        const int before = level->getCreatureCount();
        // A 3 and then, the amulet being cursed, a 1.
        Random::setSource(std::make_shared<LeadingDraws>(std::vector<double>{0.34, 0.0}, seed));
        endTurn(who);
        // The planned source is taken away before the first check that can leave the test early.
        Random::setSource(nullptr);
        ASSERT_EQ(level->getCreatureCount(), before + 1);
        // The newcomer stands at the end of the level's list, so its index is the count less one.
        auto rat = level->getCreature(level->getCreatureCount() - 1);
        EXPECT_EQ(rat->getUnmodifiedName(), std::optional<std::string>("Giant rat"));
        EXPECT_TRUE(rat->isAt(who->getX(), who->getY(), 1)) << "beside the wearer";
        EXPECT_FALSE(rat->isAt(who->getX(), who->getY()));
        EXPECT_EQ(rat->isFriend(who), c.befriended);
        EXPECT_EQ(who->isFriend(rat), c.befriended);
        EXPECT_EQ(rat->isEnemy(who), !c.befriended);
        EXPECT_EQ(who->isEnemy(rat), !c.befriended);
        EXPECT_EQ(combatLog->takePlainLines(), c.lines);
    }
}

// A creature on a spike trap whose levitation has one turn left, and its landing.
TEST_F(AmuletTurnTest, ACreatureWhoseLevitationEndsLandsOnItsCellAtOnce) {
    // The effect ticks at the end of the turn: with 1 turn left it runs out and the creature comes
    // down, with 2 it holds for another turn. The bat keeps flying without it and stays off the
    // trap. A landing leaves up to three traces: the trap is no longer hidden, health is below the
    // maximum, and the hero reads a line.
    struct Case {
        const char* what;
        bool hero;
        int turnsLeft;
        bool winged; // a beast that flies on its own wings
        bool lands;
    };
    const std::vector<Case> cases = {
        {"the hero's last turn aloft", true, 1, false, true},
        {"the hero still aloft", true, 2, false, false},
        {"a creature's last turn aloft", false, 1, false, true},
        {"a bat outlasts the effect on its wings", false, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Creature> who = hero;
        // The two branches make pointers to different classes, so both are turned into the common
        // base pointer that the conditional needs.
        if (!c.hero) {
            who = c.winged ? std::shared_ptr<Creature>(std::make_shared<Beast>("Dread bat"))
                           : std::shared_ptr<Creature>(TestCreature::make("Floater"));
            level->addCreature(who, 3, 3);
        }
        Singletons::player = hero;
        who->setStamina(20);
        // Starting from full health lets the check after the turn read any loss as the work of the
        // spikes.
        who->setHealth(who->getMaxHealth());
        auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
        trap->setHidden(true);
        level->addTile(trap, who->getX(), who->getY());
        who->getEffects()->addStatusEffect(Effects::LEVITATED, c.turnsLeft, 0, std::nullopt);
        // Empties the log, so that the lines read after the turn were written during it.
        combatLog->takePlainLines();

        endTurn(who);

        const auto lines = combatLog->takePlainLines();
        const bool told =
            std::find(lines.begin(), lines.end(), "You land on a spike trap.") != lines.end();
        EXPECT_EQ(told, c.lands && c.hero) << "only the hero reads where it landed";
        EXPECT_EQ(!trap->isHidden(), c.lands) << "landing springs the trap";
        EXPECT_EQ(who->getHealth() < who->getMaxHealth(), c.lands) << "and the spikes hurt";
        // The hero serves in two cases and must start each without leftovers. After "still aloft"
        // he has 1 turn of levitation left; the trap is taken up first, so nothing lies under him
        // when that is removed.
        level->removeTile(trap);
        while (auto left = who->getEffects()->findEffect(Effects::LEVITATED)) {
            who->getEffects()->removeEffect(left);
        }
        if (!c.hero) {
            level->removeCreature(who);
        }
    }
    Singletons::player = nullptr;
}

// The end of a turn in its steps: the effects tick, a creature whose levitation ended lands, then
// its regeneration ring and its amulet act. The landing waits for the creature's own lock, and a
// creature that died in the ticks does not land: no trap springs, no cause of death is changed.
TEST_F(AmuletTurnTest, TheLandingComesBeforeTheRingsAndTheAmuletAndOnlyForTheLiving) {
    // The order of the steps is read from the changes in health. A wearer who lands starts at full
    // health, so the ring can give back its 1 point only once the spikes have hurt; then the
    // amulet takes 1. The record is a loss, then +1, then -1. In the other cases the might runs
    // out at 1 health and kills during the ticks, and the trap has to stay hidden.
    struct Case {
        const char* what;
        bool hero;
        bool dies; // divine might wears off in the same ticks and takes its last health
        bool lands;
        std::vector<int> changes; // the health changes after the landing's, in order
        std::optional<std::string> cause;
    };
    const std::vector<Case> cases = {
        {"the hero lands, then the ring heals and the amulet chokes",
         true,
         false,
         true,
         {1, -1},
         std::nullopt},
        {"a creature lands, then its ring and its amulet",
         false,
         false,
         true,
         {1, -1},
         std::nullopt},
        {"the hero dead in the ticks does not land",
         true,
         true,
         false,
         {},
         std::string("He just died when divine might wore off.")},
        {"a creature dead in the ticks does not land", false, true, false, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Creature> who = hero;
        if (!c.hero) {
            who = TestCreature::make("Floater");
            level->addCreature(who, 3, 3);
        }
        Singletons::player = hero;
        // The hero is the player in each case, and in the third he dies. Left in place, that cause
        // would show up in the fourth, where another creature dies and none may be written for
        // him.
        hero->setCauseOfDeath(std::nullopt);
        who->setStamina(20);
        if (c.dies) {
            who->getEffects()->addMagicEffect(Effects::DIVINE_MIGHT, 1, 0, std::nullopt);
        }
        // Set after the might has been added, so that exactly 1 point is left when it wears off.
        who->setHealth(c.dies ? 1 : who->getMaxHealth());
        auto ring = std::make_shared<Ring>();
        ring->setEffect(Rings::REGENERATION);
        who->setEquippedItem(Equipment::RING_1, ring);
        who->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::ASPHYXIA));
        auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
        trap->setHidden(true);
        level->addTile(trap, who->getX(), who->getY());
        // Added last, so ticked first: the levitation is over before the might.
        who->getEffects()->addStatusEffect(Effects::LEVITATED, 1, 0, std::nullopt);
        combatLog->takePlainLines();
        std::vector<int> changes;
        int last = who->getHealth();
        // Turns each event into the difference from the last known health. It is attached once the
        // setting up is done, so that setHealth and the added effects do not count as changes.
        test::OnCreatureEvent health(CreatureEvent::HEALTH_MODIFIED, [&] {
            changes.push_back(who->getHealth() - last);
            last = who->getHealth();
        });
        who->addCreatureListener(&health);

        endTurn(who);

        // The listener lives for one pass of the loop, while the hero lives on, so it has to be
        // detached before the pass ends.
        who->removeCreatureListener(&health);
        const auto lines = combatLog->takePlainLines();
        const bool told =
            std::find(lines.begin(), lines.end(), "You land on a spike trap.") != lines.end();
        EXPECT_EQ(told, c.lands && c.hero);
        EXPECT_EQ(!trap->isHidden(), c.lands) << "landing springs the trap";
        if (c.lands) {
            // front() and begin() + 1 below both need at least one element, so an empty record
            // must end the test here.
            ASSERT_FALSE(changes.empty());
            EXPECT_LT(changes.front(), 0) << "the spikes first";
            EXPECT_EQ(std::vector<int>(changes.begin() + 1, changes.end()), c.changes);
        } else {
            EXPECT_TRUE(who->isDead());
        }
        EXPECT_EQ(hero->getCauseOfDeath(), c.cause) << "no cause of death written over";
        level->removeTile(trap);
        // Removes the first entry until none is left. The hero goes on into a later case, where an
        // effect carried over would tick as well.
        while (who->getEffects()->getEffectCount() > 0) {
            who->getEffects()->removeEffect(0);
        }
        who->setEquippedItem(Equipment::RING_1, nullptr);
        who->setEquippedItem(Equipment::AMULET, nullptr);
        if (!c.hero) {
            level->removeCreature(who);
        }
    }
    Singletons::player = nullptr;
}

} // namespace
} // namespace quarn
