/*
 * Drives the daemon and soul spells in a small room and checks their dice, log lines and lasting
 * effects. Most tests cast through Magic::handleSpellHit; some call a single handler to reach
 * arguments the general call does not offer. Each spell's rolls are scripted in order, or left to
 * a seeded source where the number of draws depends on what is created. The log is emptied
 * whenever it is read, so every check of lines covers the casts since the last reading, and cases
 * that share the fixture put a new daemon in place first.
 */
#include "creatures/Beast.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Monster.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/RewardDefines.h"
#include "dungeons/Door.h"
#include "dungeons/Trap.h"
#include "equipment/Enchantable.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Tool.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using test::D6;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;
using Lines = std::vector<std::string>;

// Every draw of the shared source, written down: the planned prefix first, then a seeded source.
class RecordingSource : public Random::Source {
public:
    // The number of values already written down is also the index into the prefix, so the seeded
    // source is not advanced until the prefix is used up.
    double next() override {
        values.push_back(values.size() < prefix.size() ? prefix[values.size()]
                                                       : seeded.nextDouble());
        return values.back();
    }
    std::vector<double> prefix;
    std::vector<double> values;
    // The fixed seed makes the recorded run the same every time.
    Random seeded{11};
};

// Gives back the draws in the order they are listed, then 0.5.
class ReplaySource : public Random::Source {
public:
    explicit ReplaySource(std::vector<double> draws) : values(std::move(draws)) {}
    // Draws beyond the list are answered but not counted, so used can show that the list was
    // consumed but not that more was asked for.
    double next() override { return used < values.size() ? values[used++] : 0.5; }
    std::vector<double> values;
    std::size_t used = 0;
};

// The source answers every draw for the lifetime of the guard.
struct SourceGuard {
    explicit SourceGuard(std::shared_ptr<Random::Source> source) {
        Random::setSource(std::move(source));
    }
    ~SourceGuard() { Random::setSource(nullptr); }
    SourceGuard(const SourceGuard&) = delete;
    SourceGuard& operator=(const SourceGuard&) = delete;
};

// The hero in a small room and a daemon of level 8 (level modifier 2) three cells east.
class InfernalSpells : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        // The floor runs from x 1 to 5 and y 1 to 3, with walls around it. The hero at (1, 2) and
        // the daemon at (4, 2) leave the rows above and below free for targets.
        level = test::levelOf({"#######", "#.....#", "#.....#", "#.....#", "#######"});
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 1, 2);
        daemon = freshDaemon();
        // Throws away whatever the set-up has logged, so a test starts with an empty log.
        lines();
    }

    // Replaces the daemon by an unhurt one without effects, on the same cell. Tables need this
    // because one case may kill, bind or polymorph the daemon the next one aims at. The old one
    // must leave the level first to free the cell; on the first call there is none.
    std::shared_ptr<TestCreature> freshDaemon() {
        if (daemon) {
            level->removeCreature(daemon);
        }
        daemon = TestCreature::make("Imp");
        daemon->setDaemon(true);
        daemon->setLevel(8);
        daemon->setHealth(daemon->getMaxHealth());
        level->addCreature(daemon, 4, 2);
        return daemon;
    }

    Lines lines() { return combatLog->takePlainLines(); }

    // Without a caster the hero casts. That matters for the log: tests with the daemon as caster
    // expect no line saying that the spell hits.
    void cast(int spell, int result, int power, int x, int y,
              const std::shared_ptr<Creature>& caster = nullptr) {
        Magic::handleSpellHit(level, caster ? caster : hero, spell, result, power, x, y, false);
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> daemon;
};

// The damage is a D6 plus the power, 3 + 1 = 4, and comes first. The kill then needs 2D6 plus
// power to reach 10 plus the level modifier: 5 + 5 + 1 = 11 falls short of 12 but is enough once
// the level is ignored. A critical success kills without that roll, except when the daemon is
// huge.
TEST_F(InfernalSpells, BanishDaemonHurtsThenMayKillOutright) {
    struct Case {
        const char* name;
        bool announce;
        bool ignoreLevel;
        bool huge;
        int result;
        std::vector<test::Draw>
            draws; // the orb damage D6, the hurt cue, the 2D6 of the kill, its cue
        bool killed;
    };
    const std::vector<Case> cases = {
        // 5 + 5 + power 1 = 11 misses 10 + 2.
        {"level counts",
         true,
         false,
         false,
         Dice::SUCCESS,
         {D6.shows(3), 0.0, D6.shows(5), D6.shows(5)},
         false},
        {"level ignored",
         true,
         true,
         false,
         Dice::SUCCESS,
         {D6.shows(3), 0.0, D6.shows(5), D6.shows(5), 0.0},
         true},
        {"critical needs no roll",
         false,
         false,
         false,
         Dice::CRITICAL_SUCCESS,
         {D6.shows(3), 0.0, 0.0},
         true},
        {"huge: only the damage",
         true,
         false,
         true,
         Dice::CRITICAL_SUCCESS,
         {D6.shows(3), 0.0},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDaemon();
        daemon->setHuge(c.huge);
        {
            ScriptedRandom script(c.draws);
            // Called directly because cast offers neither the announcement nor the choice to
            // ignore the level.
            Magic::handleBanishDaemon(level, hero, 1, c.result, 4, 2, c.announce, c.ignoreLevel);
        }
        // Without the announcement the log stays empty, even though the daemon dies.
        EXPECT_EQ(lines(), c.announce ? Lines{"Banish daemon hits the imp."} : Lines{});
        if (c.killed) {
            EXPECT_TRUE(daemon->isDead());
        } else {
            EXPECT_EQ(daemon->getHealth(), daemon->getMaxHealth() - (3 + 1));
        }
    }
}

// The cause of death must name the step that killed. With 2 health the damage of 3 is enough, and
// no dice for the kill may follow. With 50 the hero survives the damage and dies of the second
// step.
TEST_F(InfernalSpells, ADaemonHeroBanishedHasTheRightCauseOfDeath) {
    hero->setDaemon(true);
    struct Case {
        const char* name;
        int health;
        std::vector<test::Draw> draws;
        const char* cause;
    };
    const std::vector<Case> cases = {
        // The damage kills: no instant-death roll follows.
        {"the damage kills", 2, {D6.shows(3), 0.0}, "He died of magic damage caused by "},
        // It survives 3 + 0 damage, then 6 + 6 reaches 10: killed outright.
        {"killed outright",
         50,
         {D6.shows(3), 0.0, D6.shows(6), D6.shows(6), 0.0},
         "He died of an instant death effect caused by "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hero->setHealth(c.health);
        // The previous case leaves its cause behind, so it is cleared to make sure the text comes
        // from this cast.
        hero->setCauseOfDeath(std::nullopt);
        {
            ScriptedRandom script(c.draws);
            cast(Spells::BANISH_DAEMON, Dice::SUCCESS, 0, 1, 2, daemon);
        }
        EXPECT_TRUE(hero->isDead());
        ASSERT_TRUE(hero->getCauseOfDeath());
        EXPECT_TRUE(hero->getCauseOfDeath()->starts_with(c.cause)) << *hero->getCauseOfDeath();
        EXPECT_TRUE(hero->getCauseOfDeath()->ends_with("'s banish daemon."))
            << *hero->getCauseOfDeath();
    }
}

// A polymorphed daemon does not count as a daemon, so it is passed over like an orc or bare floor.
// None of them costs a die, which means the target is examined before the damage is rolled.
TEST_F(InfernalSpells, BanishDaemonPassesOverAllButDaemons) {
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 3, 3);
    freshDaemon()->getEffects()->addStatusEffect(Effects::POLYMORPHED, 10, 0, std::nullopt);
    ASSERT_FALSE(daemon->isDaemon());
    ScriptedRandom none{};
    cast(Spells::BANISH_DAEMON, Dice::SUCCESS, 1, 4, 2);
    cast(Spells::BANISH_DAEMON, Dice::SUCCESS, 1, 3, 3);
    cast(Spells::BANISH_DAEMON, Dice::SUCCESS, 1, 3, 1);
    // With the announcement off the line about hitting is dropped, but the one about having no
    // effect remains. That makes seven lines for four casts.
    Magic::handleBanishDaemon(level, hero, 1, Dice::SUCCESS, 3, 1, false);
    EXPECT_EQ(lines(),
              (Lines{"Banish daemon hits the imp.", "Banish daemon has no effect on the imp.",
                     "Banish daemon hits the orc.", "Banish daemon has no effect on the orc.",
                     "Banish daemon hits the floor.", "Banish daemon has no effect on the floor.",
                     "Banish daemon has no effect on the floor."}));
    EXPECT_EQ(orc->getHealth(), orc->getMaxHealth());
}

// The bond needs 2D6 plus power to reach 8 plus the daemon's level modifier, here 10: 4 + 4 + 2
// reaches it and 4 + 3 + 2 = 9 does not. A critical success skips this roll and goes straight to
// the die for the duration.
TEST_F(InfernalSpells, EnslaveDaemonBindsOnARollAgainstEightAndItsLevel) {
    struct Case {
        const char* name;
        int result;
        std::vector<test::Draw> draws;
        bool bound;
    };
    const std::vector<Case> cases = {
        // 4 + 4 + power 2 reaches 8 + 2; then the duration's D6.
        {"roll reaches ten", Dice::SUCCESS, {D6.shows(4), D6.shows(4), D6.shows(3)}, true},
        {"roll misses ten", Dice::SUCCESS, {D6.shows(4), D6.shows(3)}, false},
        {"critical", Dice::CRITICAL_SUCCESS, {D6.shows(3)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDaemon();
        const int friends = daemon->getFriendCount();
        {
            ScriptedRandom script(c.draws);
            cast(Spells::ENSLAVE_DAEMON, c.result, 2, 4, 2);
        }
        const auto effect = daemon->getEffects()->findEffect(Effects::ENSLAVE_DAEMON);
        if (c.bound) {
            EXPECT_EQ(lines(), (Lines{"Enslave daemon hits the imp.",
                                      "The imp is affected by enslave daemon."}));
            ASSERT_TRUE(effect);
            // The D6 of 3 plus power 2, in tens of turns, gives 50.
            EXPECT_EQ(effect->getDuration(), (3 + 2) * 10);
            // The effect remembers its master by ID.
            EXPECT_EQ(effect->getSource(), std::optional<std::string>(hero->getID()));
        } else {
            EXPECT_EQ(lines(), (Lines{"Enslave daemon hits the imp.",
                                      "Enslave daemon has no effect on the imp."}));
            EXPECT_FALSE(effect);
        }
        EXPECT_EQ(daemon->getFriendCount(), friends) << "the bond is no friendship";
    }
}

// Enslaving a daemon is the moment at which the challenge is judged. It asks for a human, an
// undead, a beast and a monster among the hero's friends, all on the hero's level. A dead friend
// still counts, one that is elsewhere does not.
TEST_F(InfernalSpells, TheFriendlyCountsFriendsOfEveryKindOnTheLevel) {
    struct Case {
        const char* name;
        bool beastElsewhere;
        bool beastDead;
        bool dropMonster;
        bool completed;
    };
    const std::vector<Case> cases = {
        {"all four here, one of them dead", false, true, false, true},
        {"the beast on another level", true, false, false, false},
        {"three friends", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The challenge and the list of friends outlive a case, so both are cleared before the
        // next one.
        keyConfig->setChallenge(RewardDefines::THE_FRIENDLY, false);
        hero->removeAllFriends();
        std::vector<std::shared_ptr<Creature>> friends = {
            std::make_shared<Human>(), std::make_shared<Undead>(), std::make_shared<Beast>(),
            std::make_shared<Monster>(std::string("Cave bear"))};
        if (c.dropMonster) {
            friends.pop_back();
        }
        int x = 1;
        for (const auto& other : friends) {
            const bool elsewhere = c.beastElsewhere && dynamic_cast<Beast*>(other.get());
            // The friends line up in the top row, clear of the hero and the daemon. A beast that
            // is meant to be elsewhere is still befriended below, but not placed on this level.
            if (!elsewhere) {
                level->addCreature(other, x++, 1);
            }
            hero->addFriend(other, false);
        }
        if (c.beastDead) {
            for (const auto& other : friends) {
                if (dynamic_cast<Beast*>(other.get())) {
                    other->setHealth(0);
                }
            }
        }
        freshDaemon();
        {
            // A critical success leaves the duration as the single die.
            ScriptedRandom script{D6.shows(1)};
            cast(Spells::ENSLAVE_DAEMON, Dice::CRITICAL_SUCCESS, 0, 4, 2);
        }
        EXPECT_EQ((keyConfig->getChallenges() & RewardDefines::THE_FRIENDLY) != 0, c.completed);
        for (const auto& other : friends) {
            // Frees the top row for the next case.
            level->removeCreature(other);
        }
    }
}

// An occupied cell and a door are turned down before any die is rolled. On free floor 2D6 plus
// power must reach 8 plus the level modifier of the caster, since there is no daemon yet to
// measure against: 4 + 4 + 1 = 9 misses 10.
TEST_F(InfernalSpells, SummonDaemonNeedsAFreeCellAndARollAgainstTheCastersLevel) {
    auto door = std::make_shared<Door>(0);
    level->addTile(door, 3, 1);
    hero->setLevel(8); // level modifier 2
    const int before = level->getCreatureCount();
    {
        ScriptedRandom none{};
        cast(Spells::SUMMON_DAEMON, Dice::SUCCESS, 1, 4, 2);
        cast(Spells::SUMMON_DAEMON, Dice::SUCCESS, 1, 3, 1);
    }
    {
        // 4 + 4 + power 1 misses 8 + 2.
        ScriptedRandom script{D6.shows(4), D6.shows(4)};
        cast(Spells::SUMMON_DAEMON, Dice::SUCCESS, 1, 3, 3);
    }
    EXPECT_EQ(
        lines(),
        (Lines{"Summon daemon hits the imp.", "Summon daemon has no effect on the imp.",
               "Summon daemon hits the door.", "Summon daemon has no effect on the door.",
               "Summon daemon hits the floor.", "Summon daemon has no effect on the floor."}));
    // None of the three attempts may leave a creature behind.
    EXPECT_EQ(level->getCreatureCount(), before);
}

TEST_F(InfernalSpells, ASummonedDaemonThatResistsTheBondStaysFree) {
    // The daemon's making draws as its list row decides, so the draws are taken in two runs: the
    // first writes them down after a summoning roll of 6 + 6; the second replays them with the
    // bond's own dice, the last two, turned to 1 + 1.
    auto record = std::make_shared<RecordingSource>();
    // Power is 0 here, so the first two draws, 6 + 6, have to carry the summoning alone.
    record->prefix = {D6.shows(6).value, D6.shows(6).value};
    {
        SourceGuard guard(record);
        cast(Spells::SUMMON_DAEMON, Dice::SUCCESS, 0, 3, 3);
    }
    const auto first = level->getCreature(3, 3);
    ASSERT_TRUE(first);
    auto values = record->values;
    if (first->getEffects()->findEffect(Effects::ENSLAVE_DAEMON)) {
        // The duration is drawn only if the bond succeeded in the first run. Dropping it makes the
        // bond's 2D6 the last two values in either case.
        values.pop_back(); // the bond's duration
    }
    // The replay summons onto the same cell, which would be refused while the first daemon stands
    // there.
    level->removeCreature(first);
    lines();
    // Two draws for the summoning and two for the bond are the least possible; with fewer, the
    // changes below would touch the summoning roll.
    ASSERT_GE(values.size(), 4U);
    // 1 + 1 with power 0 is far below the 8 that the bond needs at least.
    values[values.size() - 2] = D6.shows(1).value;
    values[values.size() - 1] = D6.shows(1).value;
    auto replay = std::make_shared<ReplaySource>(values);
    {
        SourceGuard guard(replay);
        cast(Spells::SUMMON_DAEMON, Dice::SUCCESS, 0, 3, 3);
    }
    // If the second run had made fewer draws than the first, the altered dice might not have been
    // the bond's, and the checks below would mean little.
    EXPECT_EQ(replay->used, values.size());
    const auto daemonCalled = level->getCreature(3, 3);
    ASSERT_TRUE(daemonCalled) << "it stays where it appeared";
    EXPECT_TRUE(daemonCalled->isDaemon());
    EXPECT_FALSE(daemonCalled->getEffects()->findEffect(Effects::ENSLAVE_DAEMON));
    const auto written = lines();
    ASSERT_EQ(written.size(), 3U);
    EXPECT_EQ(written[0], "Summon daemon hits the floor.");
    EXPECT_TRUE(written[1].ends_with(" appears out of thin air.")) << written[1];
    // A failed bond is reported, but the daemon is neither bound nor removed.
    EXPECT_EQ(written[2], "Enslave daemon has no effect on " +
                              daemonCalled->getTheName(false).value_or("?") + ".");
}

// The last two arguments switch the announcement off and ask for the Infernal instead of a daemon
// from the list. The log therefore starts with the appearance and has no line about hitting the
// floor. The critical success covers the summoning and the bond alike.
TEST_F(InfernalSpells, TheBlessedSummoningCallsAnInfernalBoundAndUnannounced) {
    Lines written;
    {
        // The Infernal's making is left to the seeded source; the bond needs no roll.
        test::PlannedRandom making({});
        Magic::handleSummonDaemon(level, hero, 5, Dice::CRITICAL_SUCCESS, 3, 3, false, true);
    }
    written = lines();
    const auto infernal = level->getCreature(3, 3);
    ASSERT_TRUE(infernal);
    EXPECT_EQ(infernal->getName(), std::optional<std::string>("Infernal"));
    ASSERT_TRUE(infernal->getEffects()->findEffect(Effects::ENSLAVE_DAEMON));
    // The power of the summoning is handed on to the bond.
    EXPECT_EQ(infernal->getEffects()->findEffect(Effects::ENSLAVE_DAEMON)->getPowerLevel(), 5);
    ASSERT_EQ(written.size(), 2U);
    EXPECT_TRUE(written[0].ends_with(" appears out of thin air.")) << written[0];
    EXPECT_TRUE(written[1].ends_with(" is affected by enslave daemon.")) << written[1];
}

// The hero sees the new daemon appear but is told neither about the spell nor about the bond,
// because another creature cast it.
TEST_F(InfernalSpells, TheHeroSeesADaemonAppearWhereAnotherCasterCallsIt) {
    Lines written;
    {
        // A critical call needs no roll; the daemon's making is left to the seeded source.
        test::PlannedRandom making({});
        cast(Spells::SUMMON_DAEMON, Dice::CRITICAL_SUCCESS, 0, 2, 3, daemon);
        written = lines();
    }
    const auto called = level->getCreature(2, 3);
    ASSERT_TRUE(called);
    EXPECT_TRUE(called->isAt(2, 3));
    ASSERT_EQ(written.size(), 1U) << "only the appearance is seen, the caster is not the hero";
    EXPECT_TRUE(written[0].ends_with(" appears out of thin air.")) << written[0];
    const auto bond = called->getEffects()->findEffect(Effects::ENSLAVE_DAEMON);
    ASSERT_TRUE(bond);
    // The bond belongs to whoever cast the spell, so its source is the daemon and not the hero.
    EXPECT_EQ(bond->getSource(), std::optional<std::string>(daemon->getID()));
}

// Casting twice on the same daemon must extend one effect rather than add a second. Each cast
// gives the D6 of 3 plus power 2, so a captured soul lasts 5 + 5 = 10 turns. The visage counts in
// tens and reaches 50 + 50 = 100.
TEST_F(InfernalSpells, SoulAndVisageEffectsAreGainedThenRefreshed) {
    struct Case {
        int spell;
        int kind;
        const char* upper;
        const char* lower;
        int power;
        int turns; // for a D6 of 3
    };
    const std::vector<Case> cases = {
        // A captured soul must leave soon: turns, not tens of turns.
        {Spells::CAPTURE_SOUL, Effects::CAPTURE_SOUL, "Capture soul", "capture soul", 2, 5},
        {Spells::DEMONIC_VISAGE, Effects::DEMONIC_VISAGE, "Demonic visage", "demonic visage", 2,
         50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper);
        freshDaemon();
        // The daemon is kept for both rounds, since the second one needs the effect of the first.
        for (int round = 0; round < 2; ++round) {
            {
                ScriptedRandom script{D6.shows(3)};
                cast(c.spell, Dice::SUCCESS, c.power, 4, 2);
            }
            const std::string second =
                round == 0 ? std::string("Imp has gained ") + c.lower + "."
                           : std::string("Imp's ") + c.lower + " has been refreshed.";
            EXPECT_EQ(lines(), (Lines{std::string(c.upper) + " hits the imp.", second}));
        }
        const auto effect = daemon->getEffects()->findEffect(c.kind);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->getDuration(), 2 * c.turns);
    }
    // Without power no soul is caught; nothing is rolled.
    freshDaemon();
    ScriptedRandom none{};
    // Power 0 is turned down before the duration is rolled, and the log says that there was no
    // effect.
    cast(Spells::CAPTURE_SOUL, Dice::SUCCESS, 0, 4, 2);
    EXPECT_EQ(lines(),
              (Lines{"Capture soul hits the imp.", "Capture soul has no effect on the imp."}));
    EXPECT_FALSE(daemon->getEffects()->findEffect(Effects::CAPTURE_SOUL));
}

// Arriving by plane shift counts as stepping onto the cell, so a hidden trap there goes off. The
// hero has moved, is hurt and is held fast, while the log shows just the two lines of the spell.
TEST_F(InfernalSpells, PlaneShiftOntoABearTrapSpringsIt) {
    auto trap = std::make_shared<Trap>(Trap::BEAR_TRAP); // hidden and armed
    level->addTile(trap, 3, 3);
    const int health = hero->getHealth();
    Lines written;
    {
        // The trap's own harm is left to the seeded source; the shift itself rolls nothing.
        test::PlannedRandom snare({});
        cast(Spells::PLANE_SHIFT, Dice::SUCCESS, 0, 3, 3);
        written = lines();
    }
    EXPECT_TRUE(hero->isAt(3, 3));
    // The hero's move clears the cursor exactly once; the next test shows that a refused shift
    // leaves it alone.
    EXPECT_EQ(view->cursorClears, 1);
    EXPECT_EQ(written, (Lines{"Plane shift hits the floor.", "You shift to a new location."}));
    EXPECT_FALSE(trap->isHidden()) << "the trap sprang";
    EXPECT_LT(hero->getHealth(), health);
    EXPECT_TRUE(Actions::isSnared(level, hero));
}

// A creature or a door on the target cell stops the shift, and the hero stays at x 1. For another
// caster the move itself works the same way, but nothing is logged.
TEST_F(InfernalSpells, PlaneShiftGoesOnlyToAFreeOpenCell) {
    auto door = std::make_shared<Door>(0);
    level->addTile(door, 3, 1);
    ScriptedRandom none{};
    cast(Spells::PLANE_SHIFT, Dice::SUCCESS, 0, 4, 2);
    cast(Spells::PLANE_SHIFT, Dice::SUCCESS, 0, 3, 1);
    EXPECT_EQ(lines(),
              (Lines{"Plane shift hits the imp.", "Plane shift has no effect on the imp.",
                     "Plane shift hits the door.", "Plane shift has no effect on the door."}));
    EXPECT_EQ(hero->getX(), 1);
    EXPECT_EQ(view->cursorClears, 0);
    // Another caster moves without a line and leaves the hero's cursor alone.
    cast(Spells::PLANE_SHIFT, Dice::SUCCESS, 0, 5, 3, daemon);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(daemon->getX(), 5);
    EXPECT_EQ(daemon->getY(), 3);
    EXPECT_EQ(view->cursorClears, 0);
}

// The gem is used up whether or not the spell finds a target, so a cast at empty floor still costs
// one.
TEST_F(InfernalSpells, ReleaseSoulSpendsAGemEvenOnAnEmptyCell) {
    hero->getItemArray()->addItem(Item::createItem("Soul Gem", true));
    {
        ScriptedRandom script{0.0};
        cast(Spells::RELEASE_SOUL, Dice::SUCCESS, 2, 3, 3);
    }
    EXPECT_EQ(lines(),
              (Lines{"Release soul hits the floor.", "Release soul has no effect on the floor."}));
    EXPECT_FALSE(hero->getItemArray()->contains(std::string("Soul Gem")));
}

// The harm is 2D6 plus power and needs no success roll: 2 + 1 + 2 = 5. In the second cast 1 + 2 +
// 0 = 3 takes the hero from 3 to exactly 0, which already counts as death and sets the cause.
TEST_F(InfernalSpells, ReleaseSoulHurtsAnyCreatureAndNamesTheHerosKiller) {
    {
        // 2D6 + power 2, no roll, no resistance.
        ScriptedRandom script{D6.shows(2), D6.shows(1), 0.0};
        cast(Spells::RELEASE_SOUL, Dice::SUCCESS, 2, 4, 2);
    }
    EXPECT_EQ(lines(), (Lines{"Release soul hits the imp."}));
    EXPECT_EQ(daemon->getHealth(), daemon->getMaxHealth() - 5);

    hero->setHealth(3);
    {
        ScriptedRandom script{D6.shows(1), D6.shows(2), 0.0};
        cast(Spells::RELEASE_SOUL, Dice::SUCCESS, 0, 1, 2, daemon);
    }
    // The daemon is the caster, so the hero reads nothing, even as the victim.
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(hero->getHealth(), 0);
    EXPECT_EQ(hero->getCauseOfDeath(), std::optional<std::string>(Magic::getDamageSpellCauseOfDeath(
                                           daemon, hero, "magic", "release soul")));
    EXPECT_TRUE(hero->getCauseOfDeath()->ends_with(" release soul.")) << *hero->getCauseOfDeath();
}

// An enchant cost of 0 marks an item that cannot be enchanted, and not even a critical success
// changes that. The energy hits the caster for 2D6 plus power: 3 + 2 + 1 = 6.
TEST_F(InfernalSpells, ReleaseSoulOnAnItemThatTakesNoEnchantTurnsOnTheCaster) {
    auto potion = Item::createItem("Potion of Healing", true);
    ASSERT_TRUE(potion);
    ASSERT_EQ(potion->getEnchantCost(), 0);
    hero->getItemArray()->addItem(potion);
    hero->setHealth(4);
    {
        ScriptedRandom script{D6.shows(3), D6.shows(2), 0.0};
        Magic::handleReleaseSoul(hero, potion, 1, Dice::CRITICAL_SUCCESS);
    }
    EXPECT_EQ(lines(), (Lines{"Release soul has no effect on " +
                                  potion->getTheName(false).value_or("?") + ".",
                              "The soul's magical energy hits you."}));
    // The health is not cut off at zero; 4 - 6 leaves -2.
    EXPECT_EQ(hero->getHealth(), 4 - 6);
    EXPECT_EQ(
        hero->getCauseOfDeath(),
        std::optional<std::string>("He died of magic damage caused by his own release soul."));
    // Without an item or a caster nothing happens, not even the backlash.
    Magic::handleReleaseSoul(hero, nullptr, 1, Dice::SUCCESS);
    Magic::handleReleaseSoul(nullptr, potion, 1, Dice::SUCCESS);
    EXPECT_TRUE(lines().empty());
}

// An item that takes enchants needs 2D6 plus power to reach 10. Success changes the item and
// spares the caster; a miss leaves the item alone and costs the caster health.
TEST_F(InfernalSpells, ReleaseSoulEnchantsAnItemThatTakesEnchantsOnARollAgainstTen) {
    auto sword = Item::createItem("Sword", true);
    ASSERT_TRUE(sword);
    ASSERT_GT(sword->getEnchantCost(), 0);
    auto* enchantable = dynamic_cast<Enchantable*>(sword.get());
    ASSERT_TRUE(enchantable);
    // Starting from no enchant means that any value found after the cast was put there by the
    // spell.
    enchantable->setEnchant(0);
    hero->getItemArray()->addItem(sword);
    const int health = hero->getHealth();
    {
        // 5 + 5 + power 0 reaches 10; the enchant drawn is the item magic's business.
        test::PlannedRandom planned({D6.shows(5).value, D6.shows(5).value});
        Magic::handleReleaseSoul(hero, sword, 0, Dice::SUCCESS);
    }
    const auto enchanted = lines();
    ASSERT_FALSE(enchanted.empty());
    // Just the last line is compared, because the lines about newly learned enchants before it
    // depend on which one was drawn.
    EXPECT_EQ(enchanted.back(), "The sword glows blue for a moment.")
        << "after the hero learns the new enchant";
    EXPECT_NE(enchantable->getEnchant(), 0);
    EXPECT_EQ(hero->getHealth(), health);

    // 5 + 4 misses: the soul turns on the caster, 2D6 of it.
    enchantable->setEnchant(0);
    {
        // The first two dice are the failed roll of 9, the next two the backlash of 1 + 1 = 2.
        ScriptedRandom script{D6.shows(5), D6.shows(4), D6.shows(1), D6.shows(1), 0.0};
        Magic::handleReleaseSoul(hero, sword, 0, Dice::SUCCESS);
    }
    EXPECT_EQ(lines(), (Lines{"Release soul has no effect on the sword.",
                              "The soul's magical energy hits you."}));
    EXPECT_EQ(enchantable->getEnchant(), 0);
    EXPECT_EQ(hero->getHealth(), health - 2);
}

// Each handler is called without its level or without its caster and must return before it rolls,
// logs or harms anything. The cells passed are real ones, so the missing argument alone is what
// stops the spell.
TEST_F(InfernalSpells, HandlersDoNothingWithoutALevelOrACaster) {
    ScriptedRandom none{};
    Magic::handleBanishDaemon(nullptr, hero, 1, Dice::SUCCESS, 4, 2, true, true);
    Magic::handleEnslaveDaemon(level, nullptr, 1, Dice::SUCCESS, 4, 2, true);
    Magic::handleSummonDaemon(nullptr, hero, 1, Dice::SUCCESS, 3, 3, true, true);
    Magic::handlePlaneShift(level, nullptr, 1, Dice::SUCCESS, 3, 3);
    Magic::handleCaptureSoul(nullptr, hero, 1, Dice::SUCCESS, 4, 2);
    Magic::handleDemonicVisage(level, nullptr, 1, Dice::SUCCESS, 4, 2);
    Magic::handleReleaseSoul(nullptr, hero, 1, Dice::SUCCESS, 4, 2);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(daemon->getHealth(), daemon->getMaxHealth());
}

} // namespace
} // namespace quarn
