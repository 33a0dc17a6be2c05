/*
 * Checks that a thread holds one creature's lock at a time, and that work meant for a second
 * creature waits until the first lock is released. The fixture places a hero and further creatures
 * in one area, and the tests then run game actions or take locks by hand. Nesting is seen in two
 * ways: a listener on the second creature probes the first one's lock, and a NestedLockRecorder
 * collects reports while a case runs. CreatureLock::later carries the postponed work, so its order
 * and its behaviour on exceptions are tested too.
 */
#include "support/game/GameTest.h"
#include "support/game/LockProbe.h"
#include "support/game/NestedLockCheck.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include "creatures/CreatureEvent.h"
#include "creatures/CreatureLock.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "knowledge/Amulets.h"
#include "util/Debugger.h"
#include "xml/XMLTree.h"

#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::TestCreature;

// A change that reaches a second creature lets the first creature's lock go before the second
// creature hears of it: the second's listener finds the first free for any other thread.
class CreatureLockOrderTest : public test::GameTest {
protected:
    void SetUp() override {
        // This override replaces the base fixture's SetUp, so the base must be called, and first,
        // before any game objects are made.
        GameTest::SetUp();
        level = std::make_shared<Area>(10, 10);
        hero = Player::create();
        Singletons::player = hero;
        level->addCreature(hero, 1, 1);
    }
    // Creatures stay in the level after a case ends, so the cases of a test use different squares.
    std::shared_ptr<TestCreature> placed(const std::string& name, int x, int y) {
        auto c = TestCreature::make(name);
        level->addCreature(c, x, y);
        return c;
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(CreatureLockOrderTest, ASecondCreatureIsChangedOnlyOnceTheFirstIsLetGo) {
    struct Case {
        const char* what;
        // Makes the pair: the creature the change starts from, the one it reaches.
        std::function<std::pair<std::shared_ptr<Creature>, std::shared_ptr<Creature>>()> pair;
        // The event the second creature must send during the change. The lock is probed at that
        // moment.
        int heardEvent;
        std::function<void(Creature& first, Creature& second)> change;
    };
    const std::vector<Case> cases = {
        {"a kill and the killer's experience",
         [&] {
             return std::pair{std::shared_ptr<Creature>(placed("Victim", 4, 4)),
                              std::shared_ptr<Creature>(placed("Killer", 5, 4))};
         },
         CreatureEvent::EXPERIENCE_GAINED,
         [](Creature& victim, Creature& killer) { victim.adjustHealth(-100, killer.getID()); }},
        {"a kill and the hero's experience",
         [&] {
             return std::pair{std::shared_ptr<Creature>(placed("Victim", 4, 5)),
                              std::shared_ptr<Creature>(hero)};
         },
         CreatureEvent::EXPERIENCE_GAINED,
         [](Creature& victim, Creature& killer) { victim.adjustHealth(-100, killer.getID()); }},
        {"an instant death",
         [&] {
             return std::pair{std::shared_ptr<Creature>(placed("Victim", 4, 6)),
                              std::shared_ptr<Creature>(placed("Killer", 5, 6))};
         },
         CreatureEvent::EXPERIENCE_GAINED,
         [](Creature& victim, Creature& killer) { victim.killInstantly(killer.getID()); }},
        {"friendships parted from one side",
         [&] {
             auto a = placed("Parting", 6, 6);
             auto b = placed("Friend", 7, 6);
             // The friendship is added from a's side, and b must still hear FRIEND_LOST when a
             // drops its friends.
             a->addFriend(b, false);
             return std::pair{std::shared_ptr<Creature>(a), std::shared_ptr<Creature>(b)};
         },
         CreatureEvent::FRIEND_LOST, [&](Creature& a, Creature&) { a.removeAllFriends(level); }},
        {"a blessed amulet of necromancy mends an undead friend",
         [&] {
             auto wearer = placed("Wearer", 2, 8);
             auto undead = placed("Skeleton", 3, 8);
             undead->setUndead(true);
             // One point below the maximum leaves something to mend. At full health there would be
             // no change for the listener to hear.
             undead->setHealth(undead->getMaxHealth() - 1);
             wearer->addFriend(undead, false);
             auto amulet = std::make_shared<Amulet>();
             amulet->setEffect(Amulets::NECROMANCY);
             amulet->setBlessed(true);
             wearer->setEquippedItem(Equipment::AMULET, amulet);
             return std::pair{std::shared_ptr<Creature>(wearer), std::shared_ptr<Creature>(undead)};
         },
         CreatureEvent::HEALTH_MODIFIED,
         [&](Creature& wearer, Creature&) {
             // The die is scripted to show 1, so whether the amulet mends is not left to chance.
             test::ScriptedRandom script{test::D2.shows(1)};
             wearer.finishTurn(level);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pair is made only when its case runs. These two pointers keep both creatures alive
        // through the change, even when it kills the first.
        auto [first, second] = c.pair();
        test::LockProbe probe;
        int heard = 0;
        int heldBy = 0;
        // A structured binding cannot be captured directly before C++20, so the pointer is copied
        // into a name of its own.
        test::OnCreatureEvent listener(c.heardEvent, [&, one = first.get()] {
            ++heard;
            // Counts the events that arrived while the first creature was still locked. Since an
            // action may send several, one good event must not hide a bad one.
            heldBy += probe.isFree(one->lock()) ? 0 : 1;
        });
        second->addCreatureListener(&listener);
        c.change(*first, *second);
        // The listener is a local registered by address, so it has to be removed before it goes
        // out of scope.
        second->removeCreatureListener(&listener);
        // Without this check a change that never reached the second creature would pass, as heldBy
        // would stay 0.
        EXPECT_GT(heard, 0) << "the second creature was not changed";
        EXPECT_EQ(heldBy, 0) << "the first creature's lock was held";
    }
}

TEST_F(CreatureLockOrderTest, ASecondCreatureLockTakenWhileOneIsHeldIsReportedAtOnce) {
    auto a = placed("First", 2, 2);
    auto b = placed("Second", 3, 2);
    struct Case {
        const char* what;
        std::function<void()> locks;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"one creature's lock taken again",
         [&] {
             CreatureLock outer(a->lock());
             // The same thread may take the same creature's lock again, and this does not count as
             // nesting.
             CreatureLock inner(a->lock());
         },
         false},
        {"one creature let go before the next is taken",
         [&] {
             { CreatureLock first(a->lock()); }
             // The inner braces end the first lock's life before this line, so the two are never
             // held together.
             CreatureLock second(b->lock());
         },
         false},
        {"a second creature inside the first",
         [&] {
             CreatureLock outer(a->lock());
             CreatureLock inner(b->lock());
         },
         true},
        {"the second creature from work queued under the first",
         [&] {
             CreatureLock outer(a->lock());
             // The work is queued, not run, at this point. It takes b's lock once outer has let
             // a's go.
             CreatureLock::later([&] { CreatureLock inner(b->lock()); });
         },
         false},
        {"another thread holding the second meanwhile",
         [&] {
             CreatureLock mine(a->lock());
             // get waits for the other thread while a is still locked here. Both locks are held at
             // once but by different threads, and nesting is judged per thread.
             std::async(std::launch::async, [&] { CreatureLock theirs(b->lock()); }).get();
         },
         false},
        {"the hero entering the town inside another creature's lock",
         [&] {
             CreatureLock outer(a->lock());
             // No second lock is visible here, but the call needs one itself, so calling it under
             // a's lock must be reported.
             hero->setInTown(true);
         },
         true},
        {"the hero's encounter inside another creature's lock",
         [&] {
             CreatureLock outer(a->lock());
             hero->setEncounter(Player::PRINCE_SPAWNED, true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case keeps one case's reports out of the next.
        test::NestedLockRecorder recorder;
        c.locks();
        EXPECT_EQ(!recorder.take().empty(), c.reported);
        // A lock left behind by one case would make the next one look nested.
        EXPECT_FALSE(CreatureLock::held());
    }
}

TEST_F(CreatureLockOrderTest, DeferredWorkNeverThrowsOutOfTheLockAndDiesWithAnUnfinishedChange) {
    auto a = placed("First", 2, 2);
    std::vector<std::string> ran;
    {
        // The queued work runs when this guard is destroyed, in the order it was added. An
        // exception leaving a destructor would normally end the program, so failures have to be
        // stopped inside it.
        CreatureLock guard(a->lock());
        CreatureLock::later([&] { ran.push_back("before"); });
        CreatureLock::later([] { throw std::runtime_error("broken rule"); });
        // An int is not a std::exception, so a handler for that type alone would let it through.
        CreatureLock::later([] { throw 7; });
        CreatureLock::later([&] { ran.push_back("after"); });
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"})) << "the rest still ran";
    EXPECT_NE(logText().find("broken rule"), std::string::npos) << "the failure was logged";

    // With no lock held there is nothing to wait for: the work runs inside this call, and its
    // exception is logged and not passed on.
    CreatureLock::later([] { throw std::runtime_error("at once"); });
    EXPECT_NE(logText().find("at once"), std::string::npos);

    ran.clear();
    try {
        CreatureLock guard(a->lock());
        CreatureLock::later([&] { ran.push_back("queued before the exception"); });
        // The guard is destroyed while this exception unwinds, and that tells it to drop the queue
        // instead of running it.
        throw std::runtime_error("the change failed");
    } catch (const std::runtime_error&) {
        ran.push_back("caught");
    }
    EXPECT_EQ(ran, std::vector<std::string>{"caught"})
        << "work of an unfinished change does not run while the exception passes";
    EXPECT_NE(logText().find("dropped"), std::string::npos);
    { CreatureLock guard(a->lock()); }
    // The lock taken and released just above shows that the dropped work was removed and not
    // merely left for later.
    EXPECT_EQ(ran, std::vector<std::string>{"caught"}) << "nor at the next release";
}

// The walks over every level: a hero save, a hero load and a creature changing sides reach many
// creatures, one lock at a time.
TEST_F(CreatureLockOrderTest, SaveLoadAndAChangeOfSidesHoldOneCreatureLockAtATime) {
    // The two areas are linked both ways, so a walk from the hero's level can reach the creature
    // in the other one.
    auto second = std::make_shared<Area>(8, 8);
    level->setNextArea(second);
    second->setPrevArea(level);
    auto orc = placed("Orc", 5, 5);
    auto friendOfOrc = placed("Friend", 6, 5);
    auto enemyOfOrc = placed("Enemy", 7, 5);
    orc->addFriend(friendOfOrc, false);
    orc->addEnemy(enemyOfOrc);
    second->addCreature(TestCreature::make("Far orc"), 3, 3);

    // Filled by the save and read by the load, so the cases must run in the order they are listed.
    std::shared_ptr<XMLNode> saved;
    std::shared_ptr<Area> loadedDungeon;
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"the hero save", [&] { saved = hero->toXMLTree()->getRoot(); }},
        {"the hero load",
         [&] {
             auto loaded = Player::load(saved);
             loadedDungeon = loaded->takeLoadedDungeon();
             ASSERT_TRUE(loadedDungeon);
             // The hero, the orc, its friend and its enemy. The far orc belongs to the second area
             // and is not counted here.
             EXPECT_EQ(loadedDungeon->getCreatureCount(), 4);
             // Makes the original hero the player again, as the next case turns the orc to his
             // side.
             Singletons::player = hero;
         }},
        {"a persuaded creature", [&] { orc->changeAllegiance(level, hero); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::NestedLockRecorder recorder;
        c.run();
        // Taken once into a local, because both the check and the failure message need the
        // reports.
        const auto reports = recorder.take();
        EXPECT_TRUE(reports.empty())
            << reports.size()
            << " nested lock(s), first: " << (reports.empty() ? "" : reports.front());
    }
    // Changing sides turns the orc's relations round: it befriends the hero and its former enemy,
    // and its former friend becomes an enemy.
    EXPECT_TRUE(orc->isFriend(hero));
    EXPECT_TRUE(orc->isFriend(enemyOfOrc));
    EXPECT_TRUE(orc->isEnemy(friendOfOrc));
    EXPECT_TRUE(hero->isEnemy(friendOfOrc)) << "the master takes the new enemies";
}

} // namespace
} // namespace quarn
