/*
 * Plays whole turns through three linked states: the wait state takes over when the hero may act,
 * the process state carries out one request, and the creature loop lets the others act before it
 * hands back to the wait state. A request such as move or enter is a call on the process state and
 * is carried out by the next frame. Most tests therefore play until the wait state is READY, place
 * a request, step frame by frame and then read the machine's state, the log and who acted.
 * Requests that are refused or that leave the level return to the wait state without running the
 * loop. Creatures take no turns of their own unless useAI is set.
 */
#include "states/CreatureLoopState.h"
#include "states/ProcessInputState.h"
#include "states/WaitForInputState.h"

#include "creatures/Boss.h"
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Entrance.h"
#include "dungeons/Trap.h"
#include "logic/AI.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/TestCreature.h"
#include "util/Debugger.h"
#include "util/StateMachine.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace quarn {
namespace {

using test::GameTest;
using test::TestCreature;

// The creature loop with the creatures' own turns replaced by the test's: it records who acted
// and can start an animation or a quick move.
class RecordingLoop : public CreatureLoopState {
public:
    using CreatureLoopState::CreatureLoopState;
    // In order of acting, with repeats kept. It grows over the whole test, so a test that counts
    // per row has to clear it.
    std::vector<std::shared_ptr<Creature>> acted;
    // Returns true to say that an animation has started, which makes the loop wait. When it is
    // empty, each turn counts as finished at once.
    std::function<bool(const std::shared_ptr<Creature>&)> action;
    // The creatures' own turn, recorded.
    bool useAI = false;

protected:
    // Records before it delegates, so a creature run by the real AI is counted as well. useAI goes
    // before `action`, which is then not called.
    bool observeDecideAct(const std::shared_ptr<Area>& area,
                          const std::shared_ptr<Creature>& creature) override {
        acted.push_back(creature);
        if (useAI) {
            return CreatureLoopState::observeDecideAct(area, creature);
        }
        return action ? action(creature) : false;
    }
};

// The three states linked as the dungeon view links them, on a level of the picture with the
// hero on it; every tutorial page is seen, so the end of a turn shows none.
class TurnStates : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK);
        // This flag is shared by the whole program, so a warning given in an earlier test would
        // otherwise carry over into this one. TearDown lowers it again.
        Actions::trapWarningShown = false;
        // Made before the states, since each of them is constructed with a reference to it.
        machinePtr = std::make_unique<StateMachine>();
        waitPtr = std::make_unique<WaitForInputState>(*machinePtr);
        processPtr = std::make_unique<ProcessInputState>(*machinePtr);
        loopPtr = std::make_unique<RecordingLoop>(*machinePtr);
        waitPtr->setNextState(processPtr.get());
        // The process state needs a way back as well as forward: a refused request returns to the
        // wait state and so skips the creatures' turn.
        processPtr->setPrevState(waitPtr.get());
        processPtr->setNextState(loopPtr.get());
        loopPtr->setNextState(waitPtr.get());
    }
    void TearDown() override {
        Actions::trapWarningShown = false;
        // The states go before the machine they refer to, and all of them before the base class
        // takes down the environment they were made in.
        loopPtr.reset();
        processPtr.reset();
        waitPtr.reset();
        machinePtr.reset();
        GameTest::TearDown();
    }

    // Can be called several times in one test: it replaces the level and the hero, points the
    // machine at the wait state and empties the log. The states themselves are kept, and with them
    // the loop's `acted` list.
    void makeLevel(const std::vector<std::string>& rows, int hx, int hy) {
        level = test::levelOf(rows);
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, hx, hy);
        hero->setArea(level);
        Singletons::player = hero;
        machine().setState(waitPtr.get());
        combatLog->takePlainLines();
    }

    // The creature starts with full health. Hostility, speed and enemies are left for the test to
    // set.
    std::shared_ptr<TestCreature> addCreature(int x, int y) {
        auto c = std::make_shared<TestCreature>();
        c->setHealth(c->getMaxHealth());
        level->addCreature(c, x, y);
        return c;
    }

    // One frame of the view.
    void frame() {
        if (machine().getState()) {
            machine().getState()->proceed();
        }
    }
    // Frames until the wait state waits for the player again; false when that takes too long.
    bool playUntilInput() {
        // Returns at once, without a frame, if the player is already being asked. The limit of 50
        // frames turns a turn that never ends into a failed test instead of a hang.
        for (int i = 0; i < 50; ++i) {
            // Being the current state is not enough: the wait state can hold the machine before it
            // is READY, and may pass on a forced turn without ever asking the player.
            if (machine().getState() == waitPtr.get() &&
                waitPtr->getState() == WaitForInputState::READY) {
                return true;
            }
            frame();
        }
        return false;
    }

    // Made in SetUp: the process state reads the creature lists under the test's base path.
    std::unique_ptr<StateMachine> machinePtr;
    std::unique_ptr<WaitForInputState> waitPtr;
    std::unique_ptr<ProcessInputState> processPtr;
    std::unique_ptr<RecordingLoop> loopPtr;
    StateMachine& machine() { return *machinePtr; }
    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(TurnStates, ASecondRequestIsIgnored) {
    makeLevel({"#####", "#...#", "#####"}, 1, 1);
    ASSERT_TRUE(playUntilInput());
    // The first request puts the machine on the process state, so the three after it are dropped.
    // The checks below find MOVE with (1, 0), not the offsets of the later calls.
    processPtr->move(1, 0);
    processPtr->use(-1, 0);
    processPtr->rest();
    processPtr->enter(0, 0);
    EXPECT_EQ(machine().getState(), processPtr.get());
    EXPECT_EQ(processPtr->getState(), ProcessInputState::MOVE);
    EXPECT_EQ(processPtr->getX(), 1);
    EXPECT_EQ(processPtr->getY(), 0);
    // Requests only store what is wanted; the frame carries it out, moving the hero from x = 1 to
    // x = 2 and leaving the state IDLE for the next one.
    frame();
    EXPECT_TRUE(hero->isAt(2, 1));
    EXPECT_EQ(processPtr->getState(), ProcessInputState::IDLE);
}

TEST_F(TurnStates, ARefusedStepKeepsTheTurnAndAKickUsesIt) {
    struct Case {
        // `turnUsed` decides both where the machine stands after one frame and whether the other
        // creature gets to act.
        const char* name;
        int dx;
        bool turnUsed;
    };
    const std::vector<Case> cases = {
        {"towards a visible trap", 1, false},
        {"into the wall", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel({"#####", "#...#", "#####"}, 1, 1);
        auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
        trap->setHidden(false);
        level->addTile(trap, 2, 1);
        auto other = addCreature(3, 1);
        // The loop is shared by both rows, so an act from an earlier row must not be counted in
        // this one.
        loopPtr->acted.clear();
        ASSERT_TRUE(playUntilInput());
        processPtr->move(c.dx, 0);
        frame();
        // After a single frame a refused step is back at the wait state, while a used turn has
        // moved on to the creature loop.
        EXPECT_EQ(machine().getState() == waitPtr.get(), !c.turnUsed);
        ASSERT_TRUE(playUntilInput());
        // The hero stays in place in both rows, so the position cannot tell them apart; the number
        // of acts does.
        EXPECT_TRUE(hero->isAt(1, 1));
        EXPECT_EQ(loopPtr->acted.size(), c.turnUsed ? 1u : 0u);
    }
}

TEST_F(TurnStates, AConfusedHeroWhoRestsStumblesByOneOne) {
    makeLevel({"#####", "#...#", "#...#", "#####"}, 1, 1);
    ASSERT_TRUE(playUntilInput());
    hero->getEffects()->addStatusEffect(Effects::CONFUSED, 5, 0, std::nullopt);
    processPtr->rest();
    // The rest is turned into a move as soon as it is requested, before any frame. The offset is
    // (1, 1), which from (1, 1) leads to the open cell (2, 2) of this two-row room.
    EXPECT_EQ(processPtr->getState(), ProcessInputState::MOVE);
    EXPECT_EQ(processPtr->getX(), 1);
    EXPECT_EQ(processPtr->getY(), 1);
}

TEST_F(TurnStates, AHeldHeroMissesTheTurnBeforeAnyMood) {
    struct Case {
        const char* name;
        std::vector<int> effects;
        int request;
        std::vector<std::string> lines;
    };
    // Sleep is looked at before fear. With both effects the turn is skipped with a line in the
    // log; with fear alone it becomes an AFRAID request and the log stays empty.
    const std::vector<Case> cases = {
        {"asleep and afraid",
         {Effects::ASLEEP, Effects::AFRAID},
         ProcessInputState::SKIP,
         {"You are asleep and miss your turn."}},
        {"afraid", {Effects::AFRAID}, ProcessInputState::AFRAID, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLevel({"#####", "#...#", "#####"}, 1, 1);
        for (int effect : c.effects) {
            hero->getEffects()->addStatusEffect(effect, 5, 0, std::nullopt);
        }
        // Emptied after the effects are added, so that only lines of the turn itself are compared.
        combatLog->takePlainLines();
        // playUntilInput would not fit here: a held hero is not asked, and the first frame already
        // hands a forced request to the process state.
        frame();
        EXPECT_EQ(machine().getState(), processPtr.get());
        EXPECT_EQ(processPtr->getState(), c.request);
        EXPECT_EQ(combatLog->takePlainLines(), c.lines);
        // The forced turn is used: the creatures' turn follows.
        frame();
        EXPECT_EQ(machine().getState(), loopPtr.get());
        machine().setState(waitPtr.get());
    }
}

TEST_F(TurnStates, ASeriesOfSearchesStopsWhenAHostileSeesTheHero) {
    makeLevel({"#########", "#.......#", "#########"}, 1, 1);
    keyConfig->setSearches(3);
    ASSERT_TRUE(playUntilInput());
    processPtr->search();
    // The request loads the whole series, and each search carried out takes one off: 3, then 2
    // after the first frame, then 1 after the second search.
    EXPECT_EQ(processPtr->getSearches(), 3);
    frame();
    EXPECT_EQ(processPtr->getSearches(), 2);
    // The loop runs and the next search of the series is forced at once.
    for (int i = 0; i < 10 && machine().getState() != processPtr.get(); ++i) {
        frame();
    }
    ASSERT_EQ(machine().getState(), processPtr.get());
    EXPECT_EQ(processPtr->getState(), ProcessInputState::SEARCH);
    frame();
    EXPECT_EQ(processPtr->getSearches(), 1);

    // Someone hostile in plain view: the series ends before the third search.
    auto foe = addCreature(2, 1);
    foe->setHostile(true);
    // Checks the premise: the series is only expected to stop if the foe really sees the hero's
    // cell.
    ASSERT_TRUE(AI::canSee(level, foe, 1, 1));
    // The creatures' turn after the second search still runs, and then the wait state drops the
    // search that was left and asks the player.
    ASSERT_TRUE(playUntilInput());
    EXPECT_EQ(processPtr->getSearches(), 0);
    EXPECT_EQ(processPtr->getState(), ProcessInputState::IDLE);
    // No third search, so no third turn: the foe acted once, after the second.
    EXPECT_EQ(loopPtr->acted.size(), 1u);
}

TEST_F(TurnStates, AStoredSearchCountIsHeldToTheSeriesTheOptionOffers) {
    struct Case {
        const char* stored;
        int series;
    };
    // The count is held between 1 and 6: 4 stays 4, 7 and 2147483647 become 6, and 0, -3 and a
    // text that is no number become 1.
    const Case cases[] = {{"1", 1},          {"4", 4}, {"6", 6},  {"7", 6},
                          {"2147483647", 6}, {"0", 1}, {"-3", 1}, {"many", 1}};
    makeLevel({"#########", "#.......#", "#########"}, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The value goes in as XML text, because fromXMLNode is the way a stored profile reaches
        // the settings. That also lets a row hold something that is not a number.
        XMLTree stored(std::string("<keyconfig searches=\"") + c.stored + "\"/>");
        keyConfig->fromXMLNode(stored.getRoot());
        ASSERT_TRUE(playUntilInput());
        processPtr->search();
        EXPECT_EQ(processPtr->getSearches(), c.series);
        // The whole series runs and then the hero is asked again.
        int searched = 0;
        // The bound of 100 frames leaves ample room for six searches and ends the loop if the
        // count never reaches zero.
        for (int i = 0; i < 100 && processPtr->getSearches() > 0; ++i) {
            // Looked at before the frame, while the search is still waiting to be carried out, so
            // each search is counted once.
            if (machine().getState() == processPtr.get() &&
                processPtr->getState() == ProcessInputState::SEARCH) {
                ++searched;
            }
            frame();
        }
        EXPECT_EQ(processPtr->getSearches(), 0);
        EXPECT_EQ(searched, c.series);
        ASSERT_TRUE(playUntilInput());
    }
}

TEST_F(TurnStates, AnEmptyLevelEndsTheLoopOnItsFirstFrame) {
    makeLevel({"#####", "#...#", "#####"}, 1, 1);
    ASSERT_TRUE(playUntilInput());
    processPtr->rest();
    frame();
    ASSERT_EQ(machine().getState(), loopPtr.get());
    // With nobody but the hero on the level there is nothing to collect, so the loop hands back in
    // its first frame rather than standing still.
    frame();
    EXPECT_EQ(machine().getState(), waitPtr.get());
    EXPECT_TRUE(loopPtr->getCreatures().empty());
    EXPECT_TRUE(loopPtr->acted.empty());
}

TEST_F(TurnStates, ACreatureThatActsTwiceIsListedTwice) {
    makeLevel({"######", "#....#", "######"}, 1, 1);
    auto quick = addCreature(3, 1);
    auto plain = addCreature(4, 1);
    quick->setFast(true);
    ASSERT_TRUE(playUntilInput());
    processPtr->rest();
    frame();
    ASSERT_EQ(machine().getState(), loopPtr.get());
    {
        // The fast creature's 2D6 for a free turn shows 12.
        test::PlannedRandom sixes({0.99, 0.99});
        frame();
    }
    // The extra turn comes directly after the fast creature's first one, before the other
    // creature's.
    const std::vector<std::shared_ptr<Creature>> expected = {quick, quick, plain};
    EXPECT_EQ(loopPtr->getCreatures(), expected);
    ASSERT_TRUE(playUntilInput());
    EXPECT_EQ(loopPtr->acted, expected);
}

TEST_F(TurnStates, AQuickMoverShootsNextWithoutAdvancingAndAnAnimationWaits) {
    makeLevel({"######", "#....#", "######"}, 1, 1);
    auto archer = addCreature(3, 1);
    auto other = addCreature(4, 1);
    std::vector<bool> shooting;
    // Plays the archer's two parts. On the first call it is not yet quick shooting, so it asks for
    // a quick move and returns false; the loop then calls it again with quick shooting set, and
    // returning true makes the loop wait.
    loopPtr->action = [&](const std::shared_ptr<Creature>& c) {
        shooting.push_back(c->isQuickShooting());
        if (c == archer && !c->isQuickShooting()) {
            c->setQuickMoving(true);
        }
        // The shot plays an animation.
        return c == archer && c->isQuickShooting();
    };
    ASSERT_TRUE(playUntilInput());
    processPtr->rest();
    frame();
    frame(); // collects
    frame(); // the archer moves, then shoots and the loop waits
    EXPECT_EQ(loopPtr->getState(), CreatureLoopState::WAIT);
    const std::vector<std::shared_ptr<Creature>> soFar = {archer, archer};
    EXPECT_EQ(loopPtr->acted, soFar);
    EXPECT_EQ(shooting, (std::vector<bool>{false, true}));
    // A further frame must change nothing: the loop stays in WAIT until animationEnded is called.
    frame();
    EXPECT_EQ(loopPtr->getState(), CreatureLoopState::WAIT);
    loopPtr->animationEnded();
    // The recorded turn does not use up the flag, so the test lowers it before the loop goes on.
    archer->setQuickShooting(false);
    ASSERT_TRUE(playUntilInput());
    // The archer fills the first two places with a single place in the list, and the other
    // creature still gets its one turn.
    const std::vector<std::shared_ptr<Creature>> all = {archer, archer, other};
    EXPECT_EQ(loopPtr->acted, all);
}

TEST_F(TurnStates, GoingUpFromTheFirstLevelLeavesForTheTownWithoutEndOfTurnWork) {
    makeLevel({"#####", "#...#", "#####"}, 1, 1);
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), 1, 1);
    // With no hint seen, an ordinary end of turn would show the first one, which makes the empty
    // list at the end of this test meaningful.
    keyConfig->setTutorials(0);
    frame();
    processPtr->enter(0, 0);
    client->codes.clear();
    frame();
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You leave the dungeon and enter the town above."});
    // The order counts: the hero enters the town first, and then the data is saved.
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::ENTER_TOWN_BUTTON,
                                               ButtonDefines::SAVE_TEMP_DATA_EVENT}));
    EXPECT_EQ(machine().getState(), waitPtr.get());
    // No end of the turn: not even the first hint of a new profile.
    EXPECT_TRUE(view->tutorials.empty());
}

TEST_F(TurnStates, AfterEnteringALevelTheHeroActsAgain) {
    makeLevel({"#####", "#...#", "#####"}, 2, 1);
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 2, 1);
    auto below = test::levelOf({"######", "#....#", "######"});
    below->addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), 3, 1);
    // Linked in both directions, so that going down finds this level instead of making a new one
    // and going up finds the way back.
    level->setNextArea(below);
    below->setPrevArea(level);
    // Stands on the upper level as a witness: had the stairs used the turn, it would appear in
    // `acted`.
    auto other = addCreature(1, 1);
    ASSERT_TRUE(playUntilInput());
    processPtr->enter(0, 0);
    frame();
    EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{"You descend the stairs."});
    // The hero's own record and the grids of both levels must agree, so the old cell is checked to
    // be empty as well.
    EXPECT_EQ(hero->getArea(), below);
    EXPECT_TRUE(hero->isAt(3, 1));
    EXPECT_EQ(below->getCreature(3, 1), hero);
    EXPECT_EQ(level->getCreature(2, 1), nullptr);
    EXPECT_EQ(machine().getState(), waitPtr.get());
    EXPECT_TRUE(loopPtr->acted.empty());

    // And back up the same way: the arrival is the way down of the level above.
    ASSERT_TRUE(playUntilInput());
    processPtr->enter(0, 0);
    frame();
    EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{"You climb the stairs."});
    EXPECT_EQ(hero->getArea(), level);
    EXPECT_TRUE(hero->isAt(2, 1));
}

TEST_F(TurnStates, DescendingMakesANewLevelThatEndsOrGoesOnAsTheChainSays) {
    struct Case {
        const char* name;
        int chain;
        bool goesOnDown;
    };
    // 2D3 is at most 6: from six levels every new one is the bottom; from one, never.
    const std::vector<Case> cases = {{"lone first level", 1, true}, {"chain of six", 6, false}};
    for (const auto& c : cases) {
        // Each case runs twice because the dice are not planned here; the outcome has to hold
        // whatever they show.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(std::string(c.name) + " run " + std::to_string(run));
            // The levels above the hero's, kept alive here: a level holds the one above weakly.
            std::vector<std::shared_ptr<Area>> above;
            // Builds one level fewer than the chain, since the hero's own is the last: five for a
            // chain of six, none for a chain of one.
            for (int i = 0; i + 1 < c.chain; ++i) {
                above.push_back(test::levelOf({"#####", "#...#", "#####"}));
                if (i > 0) {
                    above[i - 1]->setNextArea(above[i]);
                    above[i]->setPrevArea(above[i - 1]);
                }
            }
            makeLevel({"#####", "#...#", "#####"}, 2, 1);
            auto last = level;
            // Joins the hero's level to the lowest of those above it; a lone first level has
            // nothing to join.
            if (!above.empty()) {
                above.back()->setNextArea(last);
                last->setPrevArea(above.back());
            }
            last->addTile(std::make_shared<Entrance>(Entrance::LADDER_DOWN), 2, 1);
            // Checks the premise, because the outcome depends on the number of levels counted
            // through the links.
            ASSERT_EQ(last->countAreas(), c.chain);
            ASSERT_TRUE(playUntilInput());
            processPtr->enter(0, 0);
            frame();
            auto made = last->getNextArea();
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->getPrevArea(), last);
            EXPECT_EQ(hero->getArea(), made);
            // Asserted before it is used: the next line reads through the optional.
            ASSERT_TRUE(made->getEntranceUp().has_value());
            EXPECT_TRUE(hero->isAt(made->getEntranceUp()->x, made->getEntranceUp()->y));
            EXPECT_EQ(made->getEntranceDown().has_value(), c.goesOnDown);
            // A new level tells nothing.
            EXPECT_TRUE(combatLog->takePlainLines().empty());
            EXPECT_EQ(machine().getState(), waitPtr.get());
        }
    }
}

// A user map chosen for the next level is the level made, with the exits it has: redrawing it
// for a missing way down would use up the choice, and the player would never see the map.
TEST_F(TurnStates, AUserMapChosenForTheNextLevelIsEnteredWithTheExitsItHas) {
    const std::string name = "20261219T085658M100.qhm";
    std::filesystem::create_directories(dir / "maps");
    auto map = std::make_shared<Area>(1, 1);
    // Opens cells 1 to 5 of row 1, with the way up on cell 4.
    for (int x = 1; x < 6; ++x) {
        map->setFloor(x, 1, true);
    }
    map->addTile(std::make_shared<Entrance>(Entrance::LADDER_UP), 4, 1);
    ASSERT_TRUE(map->saveCustomArea("maps/" + name, false));

    makeLevel({"#####", "#...#", "#####"}, 2, 1);
    level->addTile(std::make_shared<Entrance>(Entrance::LADDER_DOWN), 2, 1);
    // The choice is stored on the hero by file name, relative to the maps folder. Entering the
    // level uses it up, as the last check shows.
    hero->setNextArea(name);
    ASSERT_TRUE(hero->getNextArea());
    // A lone first level asks for a level that goes on down, whatever 2D3 shows.
    ASSERT_TRUE(playUntilInput());
    processPtr->enter(0, 0);
    frame();
    auto made = level->getNextArea();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(hero->getArea(), made);
    EXPECT_TRUE(hero->isAt(4, 1)) << "on the map's own way up";
    // A row is 31 cells and a line break, so row 1 starts at index 32. It reads wall, three floor
    // cells, the hero on cell 4, one floor cell and 25 walls: 6 + 25 = 31.
    EXPECT_EQ(made->toString().substr(32, 31), "#...@." + std::string(25, '#')) << "the user map";
    EXPECT_FALSE(made->getEntranceDown()) << "the map has no way down, and keeps none";
    EXPECT_FALSE(hero->getNextArea());
}

// The exit question as the game folder ships it, signed by the build, in the test's base path;
// `change` alters its text after signing.
void shipExitPrompt(const std::filesystem::path& base,
                    const std::function<void(std::string&)>& change = {}) {
    std::ifstream in(std::filesystem::path(QUARN_CLIENT_DIR) / "data/dialogues/exitPrompt.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops here if the source file could not be read, before an empty file is written in its
    // place.
    ASSERT_FALSE(text.empty()) << "the build signs the dialogues into the game folder";
    // The default is an empty function, which tests as false, so the text is then written
    // unchanged.
    if (change) {
        change(text);
    }
    std::filesystem::create_directories(base / "data/dialogues");
    // Opened in binary so that the bytes go out exactly as they stand in the string, since even a
    // small change makes the text count as damaged. A file from an earlier call is replaced.
    std::ofstream(base / "data/dialogues/exitPrompt.xml", std::ios::binary) << text;
}

// A level with a boss, the hero on its way down and the way up beside it.
void addBossAndEntrances(const std::shared_ptr<Area>& level) {
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 1, 1);
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), 2, 1);
    level->addCreature(std::make_shared<Boss>(), 4, 1);
    // Called after the boss has been added, because it sets the level's boss from the creatures
    // present.
    level->checkAndSetBoss();
}

TEST_F(TurnStates, ABossLevelAsksTheExitQuestionAndConfirmingItLeadsToTheTown) {
    shipExitPrompt(dir);
    makeLevel({"######", "#....#", "######"}, 1, 1);
    addBossAndEntrances(level);
    ASSERT_NE(level->getBoss(), nullptr);
    auto speaker = processPtr->getExitPrompt();
    ASSERT_NE(speaker, nullptr);
    ASSERT_TRUE(playUntilInput());
    // A conversation left elsewhere starts over: every question opens on its first node.
    speaker->getDialogue()->setEntry(std::string("elsewhere"));
    // Asking takes no turn and leaves the machine at the wait state, so the same request can be
    // placed again without a frame in between.
    for (int ask = 0; ask < 2; ++ask) {
        SCOPED_TRACE(ask);
        processPtr->enter(0, 0);
        EXPECT_EQ(processPtr->getState(), ProcessInputState::IDLE);
        EXPECT_EQ(machine().getState(), waitPtr.get());
        ASSERT_EQ(view->dialogues.size(), std::size_t(ask + 1));
        EXPECT_EQ(view->dialogues.back(), speaker);
        EXPECT_EQ(speaker->getDialogue()->getEntry(), std::optional<std::string>("intro"));
    }
    // The question's tree: the player confirms with the answer that finishes the quest.
    auto root = speaker->getDialogue()->getData()->getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "dialogue");
    EXPECT_EQ(root->getAttribute("name"), std::optional<std::string>("exitPrompt"));
    auto node = root->findChildByAttribute("id", "intro");
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->findChildByAttribute("result", "FINISH_QUEST"), nullptr);
    EXPECT_EQ(hero->getArea(), level);

    // What the view does on that answer.
    client->codes.clear();
    // The test makes the call itself, since the fake view only records the dialogue. The hero then
    // leaves by way of the stairs up at (2, 1).
    processPtr->travel();
    frame();
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You leave the dungeon and enter the town above."});
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::ENTER_TOWN_BUTTON,
                                               ButtonDefines::SAVE_TEMP_DATA_EVENT}));
    EXPECT_TRUE(hero->isAt(2, 1));
    EXPECT_EQ(machine().getState(), waitPtr.get());
    EXPECT_TRUE(loopPtr->acted.empty());
}

TEST_F(TurnStates, AnExitQuestionThatCannotBeAskedDropsTheRequestAndTheGameGoesOn) {
    // `shipped` puts the file in place, `tampered` alters its text, and `speaker` false takes away
    // the one who would ask.
    struct Case {
        const char* name;
        bool shipped;
        bool tampered;
        bool speaker;
        // What the debug log says besides the dropped request.
        const char* cause;
    };
    // The order matters: the last row removes the speaker from the process state, and any row
    // after it would fail the assertion that there is one.
    const std::vector<Case> cases = {
        {"no file", false, false, true, "exitPrompt.xml is missing"},
        {"a changed text", true, true, true, "exitPrompt.xml is damaged"},
        {"no speaker", true, false, false, "The exit question cannot be asked"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one folder, so the file of an earlier row must not answer for a later
        // one.
        std::filesystem::remove_all(dir / "data/dialogues");
        if (c.shipped) {
            shipExitPrompt(dir, [&](std::string& text) {
                if (c.tampered) {
                    const auto at = text.find("town");
                    ASSERT_NE(at, std::string::npos);
                    // Swaps four letters for four, so the length and the structure stay the same
                    // and only the check of the text can notice.
                    text.replace(at, 4, "tomb");
                }
            });
        }
        // The speaker reads the file again at its next question.
        auto speaker = processPtr->getExitPrompt();
        ASSERT_NE(speaker, nullptr);
        speaker->getDialogue()->setFile(std::string("data/dialogues/exitPrompt.xml"));
        if (!c.speaker) {
            processPtr->setExitPrompt(nullptr);
        }
        makeLevel({"######", "#....#", "######"}, 1, 1);
        addBossAndEntrances(level);
        ASSERT_TRUE(playUntilInput());
        // Set just before the request, so that the lines counted below come from the request and
        // not from the preparation.
        Debugger::setOutputStream(logFile);
        processPtr->enter(0, 0);
        EXPECT_EQ(processPtr->getState(), ProcessInputState::IDLE);
        EXPECT_EQ(machine().getState(), waitPtr.get());
        EXPECT_TRUE(view->dialogues.empty());
        EXPECT_EQ(logLines("The exit question cannot be asked").size(), 1u);
        EXPECT_FALSE(logLines(c.cause).empty());
        EXPECT_EQ(hero->getArea(), level);
        EXPECT_TRUE(combatLog->takePlainLines().empty());
        // The player can still act, and the turn goes on as usual.
        processPtr->rest();
        EXPECT_EQ(processPtr->getState(), ProcessInputState::REST);
        ASSERT_TRUE(playUntilInput());
        EXPECT_TRUE(hero->isAt(1, 1));
    }
}

TEST_F(TurnStates, TravelReturnsToTheFirstLevelsWayUp) {
    auto first = test::levelOf({"######", "#....#", "######"});
    first->addTile(std::make_shared<Entrance>(Entrance::LADDER_UP), 4, 1);
    makeLevel({"#####", "#...#", "#####"}, 2, 1);
    // The hero is on the second level, so travelling has to follow the link back to the first one
    // before it leaves by the ladder at (4, 1).
    first->setNextArea(level);
    level->setPrevArea(first);
    ASSERT_TRUE(playUntilInput());
    client->codes.clear();
    processPtr->travel();
    frame();
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You leave the dungeon and enter the town above."});
    EXPECT_EQ(hero->getArea(), first);
    EXPECT_TRUE(hero->isAt(4, 1));
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::ENTER_TOWN_BUTTON,
                                               ButtonDefines::SAVE_TEMP_DATA_EVENT}));
    EXPECT_EQ(machine().getState(), waitPtr.get());
    EXPECT_TRUE(loopPtr->acted.empty());
}

TEST_F(TurnStates, AWalledInFoeRestsAndTheTurnEnds) {
    // The wall at x = 2 fills the only row, so the foe has no path to the hero.
    makeLevel({"#####", "#.#.#", "#####"}, 1, 1);
    auto foe = addCreature(3, 1);
    foe->setHostile(true);
    // The real turn has to run here, as the recorded one would return without looking for a path.
    // It still records, so three rests give three acts.
    loopPtr->useAI = true;
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        // Fails if the foe's turn does not come to an end, since the player would then not be
        // asked again within the frame limit.
        ASSERT_TRUE(playUntilInput());
        processPtr->rest();
    }
    ASSERT_TRUE(playUntilInput());
    EXPECT_EQ(loopPtr->acted.size(), 3u);
    EXPECT_TRUE(foe->isAt(3, 1));
    EXPECT_TRUE(hero->isAt(1, 1));
}

TEST_F(TurnStates, AnEntranceWithAnEnemyInSightIsRefused) {
    makeLevel({"######", "#....#", "######"}, 1, 1);
    level->addTile(std::make_shared<Entrance>(Entrance::LADDER_DOWN), 1, 1);
    auto foe = addCreature(3, 1);
    foe->setHostile(true);
    foe->addEnemy(hero);
    // Both premises are asserted, because without a foe that sees the hero and counts as an enemy
    // the ladder would simply be used.
    ASSERT_TRUE(AI::canSee(level, foe, 1, 1));
    ASSERT_TRUE(foe->isEnemy(hero));
    ASSERT_TRUE(playUntilInput());
    processPtr->enter(0, 0);
    frame();
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You can't use the ladder at the moment."});
    EXPECT_EQ(hero->getArea(), level);
    // The refusal costs no turn: after one frame the player can act again, and the foe has not
    // acted.
    EXPECT_EQ(machine().getState(), waitPtr.get());
    EXPECT_TRUE(loopPtr->acted.empty());
}

} // namespace
} // namespace quarn
