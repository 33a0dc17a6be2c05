/*
 * Runs the end of the hero's turn on a small corridor level and checks what it leaves behind:
 * hints, log lines, sounds, experience, rewards and the king's dialogues. The turn works down a
 * chain of tutorial hints, and one that shows can end it before the level counts as cleared. Tests
 * isolate a step by marking hints as seen in keyConfig, by leaving a cell unknown or by adding a
 * way down, which keeps the level from being cleared. The profile, the Singletons and
 * Actions::tailsThrown are shared state, so the tables that run several rows reset whatever an
 * earlier row may have changed.
 */
#include "states/HeroTurnEnd.h"

#include "creatures/Dialogue.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Entrance.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "knowledge/Amulets.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::GameTest;
using test::ScriptedRandom;

// Marks every hint as seen. Taking one bit out with & ~ leaves just that hint free to show.
constexpr int ALL_HINTS = TutorialDefines::TUTORIAL_MASK;
// The hero starts at x = 11 and the way up is at x = 1, so 11 - 1 = 10 steps. This must follow if
// buildCorridor moves either of them.
constexpr int PATH_STEPS = 10;

// A hero at the east end of a long explored corridor whose west end holds the way up, ten
// cells away: out of view of it.
class HeroTurnEndTest : public GameTest {
protected:
    // The log and the sounds are drained last, so that nothing from building the level is counted
    // as the work of a turn.
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        buildCorridor();
        combatLog->takePlainLines();
        output->take();
    }

    // Replaces the level, the hero and Singletons::player together, so that the singleton is the
    // hero standing on the new level. It can be called again inside a test, but it leaves the
    // profile and the tails counter alone; a caller that needs those fresh must reset them.
    void buildCorridor() {
        level = test::levelOf({"##############", "#............#", "##############"});
        level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), 1, 1);
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        // Filled after the abilities are set, so the maximum read here is the one that goes with
        // them. Full health matters: one missing point is enough for the rest hint to apply.
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 11, 1);
        Singletons::player = hero;
        // Covers the whole 14 by 3 picture, walls included. A single unknown cell would keep the
        // level from being cleared.
        for (int x = 0; x < 14; ++x) {
            for (int y = 0; y < 3; ++y) {
                level->setKnown(x, y, true);
            }
        }
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(HeroTurnEndTest, ANewProfileSeesOnlyTheFirstMoveHint) {
    keyConfig->setTutorials(0);
    // A bottom level ready to be cleared: the test must not run in this turn.
    HeroTurnEnd::run(level, hero);
    EXPECT_EQ(view->tutorials, std::vector<int>{TutorialDefines::MOVE_BUTTONS_1});
    EXPECT_FALSE(hero->isDungeonCleared());
    EXPECT_TRUE(combatLog->takePlainLines().empty());

    // The next turn goes on down the chain: the hero is hurt, so resting is advised next.
    hero->setHealth(hero->getMaxHealth() - 1);
    HeroTurnEnd::run(level, hero);
    // The list still holds the first turn's hint, so only its last entry belongs to this turn.
    EXPECT_EQ(view->tutorials.back(), TutorialDefines::REST_BUTTONS_1);
}

TEST_F(HeroTurnEndTest, Resting_IsNotAdvisedBesideACreature) {
    keyConfig->setTutorials(ALL_HINTS & ~TutorialDefines::REST_BUTTONS_1);
    hero->setHealth(hero->getMaxHealth() - 1);
    auto other = std::make_shared<test::TestCreature>();
    // The creature stands at x = 9 and the hero at x = 11, so one free cell between them is still
    // close enough to hold back the hint.
    level->addCreature(other, 9, 1);
    HeroTurnEnd::run(level, hero);
    EXPECT_TRUE(view->tutorials.empty());
    // The chain ends there: no later hint and no clearing in this turn.
    EXPECT_FALSE(hero->isDungeonCleared());
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

TEST_F(HeroTurnEndTest, EveryHintSeenAndAWayDownLeftChangesNothing) {
    keyConfig->setTutorials(ALL_HINTS);
    // The corridor is fully explored, so this way down is what keeps the turn from clearing the
    // dungeon and paying out experience.
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 6, 1);
    const int experience = hero->getExperience();
    HeroTurnEnd::run(level, hero);
    EXPECT_TRUE(view->tutorials.empty());
    EXPECT_FALSE(hero->isDungeonCleared());
    EXPECT_FALSE(hero->canResetDungeon());
    EXPECT_EQ(hero->getExperience(), experience);
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    EXPECT_TRUE(output->take().empty());
}

TEST_F(HeroTurnEndTest, ClearingTheBottomLevel) {
    // `draws` lists the dice expected after those of the path, `line` is the last log line with
    // its colour code, and `actionMusic` tells whether the start of the action music is expected
    // among the client's codes.
    struct Case {
        const char* name;
        int heroLevel;
        std::vector<test::Draw> draws;
        std::string line;
        bool actionMusic;
    };
    const std::vector<Case> cases = {
        // Below level 10 no encounter is possible, and nothing is rolled for one.
        {"level 9", 9, {}, "$6You have cleared the dungeon!", false},
        {"level 10, high roll",
         10,
         {D6.shows(6), D6.shows(6)},
         "$6You have cleared the dungeon!",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hero->setLevel(c.heroLevel);
        // The travel hint goes back to unseen for each row, because the clearing is expected to
        // show it.
        keyConfig->setTutorials(ALL_HINTS & ~TutorialDefines::TRAVEL_BUTTON);
        // Both rows use the same hero. Without lowering these flags, the first row's clearing
        // would keep the second row from clearing anything.
        hero->setDungeonCleared(false);
        hero->setResetDungeon(false);
        combatLog->takePlainLines();
        view->tutorials.clear();
        client->codes.clear();
        // Read anew for each row, since the row before has already added its 20 points.
        const int experience = hero->getExperience();
        {
            // The path to the way up breaks its ties with one draw a step: ten steps.
            std::vector<test::Draw> draws(PATH_STEPS, test::Draw(0.5, "path"));
            draws.insert(draws.end(), c.draws.begin(), c.draws.end());
            // Level 9 scripts 10 draws, level 10 scripts 10 + 2 = 12. The braces end the script
            // with this run, so the later turn of the same row does not draw from it.
            ScriptedRandom script{draws};
            HeroTurnEnd::run(level, hero);
        }
        // The one line of the turn, in its colour.
        // The experience may bring a level with its own lines and pages before the news.
        ASSERT_FALSE(combatLog->getLines().empty());
        EXPECT_EQ(combatLog->getLines().back(), c.line);
        combatLog->takePlainLines();
        // Calling front() on an empty vector is undefined, so the list is asserted first. Only one
        // page is compared, as a gained level may have added pages of its own.
        ASSERT_FALSE(view->tutorials.empty());
        EXPECT_EQ(view->tutorials.front(), TutorialDefines::TRAVEL_BUTTON);
        EXPECT_TRUE(hero->isDungeonCleared());
        EXPECT_TRUE(hero->canResetDungeon());
        EXPECT_EQ(hero->getExperience(), experience + 20);
        // Of the sounds, the stairs' are the news; the page window's own cues come and go with it.
        std::vector<std::string> played = output->take();
        std::erase_if(played,
                      [](const std::string& cue) { return cue.starts_with("sounds/interface/"); });
        EXPECT_EQ(played, std::vector<std::string>{"sounds/actions/useStairs.wav"});
        // Searched for rather than compared as a whole list, so other codes sent during the turn
        // do not matter.
        const bool music = std::find(client->codes.begin(), client->codes.end(),
                                     ButtonDefines::START_ACTION_BUTTON) != client->codes.end();
        EXPECT_EQ(music, c.actionMusic);

        // Once cleared and the travel hint seen, later turns do not clear it again.
        HeroTurnEnd::run(level, hero);
        EXPECT_TRUE(combatLog->takePlainLines().empty());
        // A second clearing would show here as experience + 40.
        EXPECT_EQ(hero->getExperience(), experience + 20);
    }
}

TEST_F(HeroTurnEndTest, AnUnexploredCellOrAHostileStopsTheClearing) {
    keyConfig->setTutorials(ALL_HINTS & ~TutorialDefines::TRAVEL_BUTTON);
    // Cell 5 lies in the corridor between the hero and the way up. It is the one unknown cell of
    // 42, and there is no way down, so it alone stops the clearing.
    level->setKnown(5, 1, false);
    HeroTurnEnd::run(level, hero);
    EXPECT_FALSE(hero->isDungeonCleared());
    // The travel hint is unseen and still does not show: it waits for the clearing.
    EXPECT_TRUE(view->tutorials.empty());
}

TEST_F(HeroTurnEndTest, TheNobleNeedsFortyTwoAbilityPoints) {
    keyConfig->setTutorials(ALL_HINTS);
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 6, 1);
    struct Case {
        int strength;
        bool gained;
    };
    // Strength 20 gives 20 + 7 + 7 + 7 = 41, one short; 21 gives 42 and gains the challenge.
    for (const Case c : {Case{20, false}, Case{21, true}}) {
        SCOPED_TRACE(c.strength);
        // Taken back in each round, so that the value read after the run is the work of that run
        // alone.
        keyConfig->setChallenge(RewardDefines::THE_NOBLE, false);
        hero->setAbilities(c.strength, 7, 7, 7);
        HeroTurnEnd::run(level, hero);
        EXPECT_EQ(keyConfig->getChallenge(RewardDefines::THE_NOBLE), c.gained);
    }
}

TEST_F(HeroTurnEndTest, ThreeTailsResetsTheCoinCounter) {
    keyConfig->setTutorials(ALL_HINTS);
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 6, 1);
    // The same turn runs twice with nothing but the heirloom changed in between. Without it the
    // count of 2 stays, with it the count falls to 0.
    Actions::tailsThrown = 2;
    HeroTurnEnd::run(level, hero);
    EXPECT_EQ(Actions::tailsThrown, 2);
    keyConfig->setHeirloom(RewardDefines::THREE_TAILS, true);
    HeroTurnEnd::run(level, hero);
    EXPECT_EQ(Actions::tailsThrown, 0);
}

// The shirts call their encounters at the end of a turn, each only with its whole outfit; an
// encounter that came unlocks its heirloom.
TEST_F(HeroTurnEndTest, AShirtWornJustSoCallsItsEncounter) {
    // `heirloom` is the one looked up after the turn, and `called` is the answer expected both for
    // it and for company on the level.
    struct Case {
        const char* what;
        int shirt;
        bool offhandSword;
        bool bodyArmour;
        int tails;
        int heirloom;
        bool called;
    };
    constexpr int ORANGE = 4;
    constexpr int YELLOW = 5;
    // Orange calls its encounter with a sword in each hand, yellow with three tails thrown, and
    // neither does so over body armour. The failing rows break one of these conditions each: two
    // tails instead of three, for example, or one sword instead of two.
    const std::vector<Case> cases = {
        {"orange, a sword in each hand", ORANGE, true, false, 0, RewardDefines::THE_WANDERER, true},
        {"orange, one sword", ORANGE, false, false, 0, RewardDefines::THE_WANDERER, false},
        {"orange over armour", ORANGE, true, true, 0, RewardDefines::THE_WANDERER, false},
        {"yellow, the swords but no tails", YELLOW, true, false, 0, RewardDefines::THE_WANDERER,
         false},
        {"yellow, three tails", YELLOW, false, false, 3, RewardDefines::THREE_TAILS, true},
        {"yellow, two tails", YELLOW, false, false, 2, RewardDefines::THREE_TAILS, false},
        {"yellow, three tails over armour", YELLOW, false, true, 3, RewardDefines::THREE_TAILS,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh corridor each time, so that the last encounter's company stands in no way;
        // with every hint seen and a way down, nothing but the rewards acts.
        buildCorridor();
        level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 6, 1);
        keyConfig->setTutorials(ALL_HINTS);
        // An heirloom unlocked by an earlier row would read as true in the rows that expect false.
        // THREE_TAILS would also reset the tails counter at the end of the turn.
        keyConfig->setHeirlooms(0);
        hero->setBaseColor(c.shirt);
        // Each row has a sword in the main hand; only the off hand tells the orange rows apart.
        hero->getEquipment()->setItem(Equipment::PRI_MH, Item::createItem("Sword", true));
        if (c.offhandSword) {
            hero->getEquipment()->setItem(Equipment::PRI_OH, Item::createItem("Sword", true));
        }
        if (c.bodyArmour) {
            hero->getEquipment()->setItem(Equipment::ARMOUR,
                                          Item::createItem("Leather Armour", true));
        }
        Actions::tailsThrown = c.tails;
        HeroTurnEnd::run(level, hero);
        EXPECT_EQ(keyConfig->getHeirloom(c.heirloom), c.called);
        // The hero alone makes a count of 1, so anything above that is the encounter's company.
        EXPECT_EQ(level->getCreatureCount() > 1, c.called);
    }
    // The counter outlives the fixture, so it is put back for whichever test runs next.
    Actions::tailsThrown = 0;
}

TEST_F(HeroTurnEndTest, TheFinalPhaseShowsTheKingsScenes) {
    keyConfig->setTutorials(ALL_HINTS);
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 6, 1);
    auto king = std::make_shared<King>();
    king->setHealth(king->getMaxHealth());
    // The king holds court elsewhere: the level stays free to travel.
    Singletons::king = king;
    // An empty `dialogue` means that the king must not speak at all. `effect` stands for the glow
    // on the king's cell.
    struct Case {
        const char* name;
        std::vector<int> phases;
        bool kingDead;
        std::optional<std::string> dialogue;
        bool effect;
    };
    // FINAL_PHASE_1 stays set through the later phases, so the rows set it together with the later
    // bit, and the later one decides. Phase three has its scene only once the king is dead; with
    // the king alive, the same bits give neither dialogue nor glow.
    const std::vector<Case> cases = {
        {"not in the final phase", {}, false, std::nullopt, false},
        {"phase four", {Player::FINAL_PHASE_1, Player::FINAL_PHASE_4}, false, std::nullopt, true},
        {"phase three, king alive",
         {Player::FINAL_PHASE_1, Player::FINAL_PHASE_3},
         false,
         std::nullopt,
         false},
        {"phase three, king dead",
         {Player::FINAL_PHASE_1, Player::FINAL_PHASE_3},
         true,
         std::string("data/dialogues/finalPhase3.xml"),
         false},
        {"phase one, free to travel",
         {Player::FINAL_PHASE_1},
         false,
         std::string("data/dialogues/finalPhase1.xml"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hero is kept between rows, so all four phase bits are cleared before the row's own
        // are set.
        for (int bit : {Player::FINAL_PHASE_1, Player::FINAL_PHASE_2, Player::FINAL_PHASE_3,
                        Player::FINAL_PHASE_4}) {
            hero->setChallenge(bit, false);
        }
        for (int bit : c.phases) {
            hero->setChallenge(bit, true);
        }
        // Set in both directions, because the last row needs the king alive again after the row
        // that killed him.
        king->setHealth(c.kingDead ? 0 : king->getMaxHealth());
        // The first challenge is held and the second withdrawn before each run, so that
        // NO_MORE_PRECIOUS can only be gained by this turn. It is expected in the single row where
        // the king is dead.
        keyConfig->setChallenge(RewardDefines::MY_PRECIOUS, true);
        keyConfig->setChallenge(RewardDefines::NO_MORE_PRECIOUS, false);
        view->dialogues.clear();
        view->effects.clear();
        HeroTurnEnd::run(level, hero);
        if (c.dialogue) {
            ASSERT_EQ(view->dialogues.size(), 1u);
            EXPECT_EQ(view->dialogues[0], king);
            EXPECT_EQ(king->getDialogue()->getFile(), c.dialogue);
        } else {
            EXPECT_TRUE(view->dialogues.empty());
        }
        EXPECT_EQ(keyConfig->getChallenge(RewardDefines::NO_MORE_PRECIOUS), c.kingDead);
        if (c.effect) {
            // The glow marks the king on every turn of the phase: it shows without its sound.
            EXPECT_EQ(view->effects, (std::vector<test::FakeGameAnimation::Effect>{
                                         {64, king->getX(), king->getY(), 0, true}}));
        } else {
            EXPECT_TRUE(view->effects.empty());
        }
    }
}

// The texts the game folder ships, signed by the build, read by the king in each phase.
TEST_F(HeroTurnEndTest, TheKingSpeaksTheShippedTextOfEachPhaseFromItsFirstNode) {
    // The recursive copy creates the dialogues folder itself but not its parent, so data has to
    // exist first.
    std::filesystem::create_directories(dir / "data");
    std::filesystem::copy(std::filesystem::path(QUARN_CLIENT_DIR) / "data/dialogues",
                          dir / "data/dialogues", std::filesystem::copy_options::recursive);
    keyConfig->setTutorials(ALL_HINTS);
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 6, 1);
    auto king = std::make_shared<King>();
    Singletons::king = king;
    // `result` is the attribute value an answer below the first node must carry, naming the step
    // into the next phase.
    struct Case {
        int phase;
        bool kingDead;
        const char* result;
    };
    for (const Case c : {Case{Player::FINAL_PHASE_1, false, "SET_FINAL_PHASE_2"},
                         Case{Player::FINAL_PHASE_2, false, "SET_FINAL_PHASE_3"},
                         Case{Player::FINAL_PHASE_3, true, "SET_FINAL_PHASE_4"}}) {
        SCOPED_TRACE(c.result);
        // The bits add up from row to row and are not cleared: by the third row phases one, two
        // and three are all set, and the latest one picks the text.
        hero->setChallenge(Player::FINAL_PHASE_1, true);
        hero->setChallenge(c.phase, true);
        king->setHealth(c.kingDead ? 0 : king->getMaxHealth());
        view->dialogues.clear();
        HeroTurnEnd::run(level, hero);
        ASSERT_EQ(view->dialogues.size(), 1u);
        auto talk = king->getDialogue();
        auto root = talk->getData()->getRoot();
        ASSERT_NE(root, nullptr) << "the shipped text passes its checksum";
        EXPECT_EQ(talk->getEntry(), std::optional<std::string>("intro"));
        auto intro = root->findChildByAttribute("id", *talk->getEntry());
        ASSERT_NE(intro, nullptr);
        EXPECT_NE(intro->findChildByAttribute("result", c.result), nullptr);
    }
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

// The later hints wait for their whole condition: missiles the weapon can shoot, no dialogue
// in the way, and a spell the hero can cast, its own or its amulet's.
TEST_F(HeroTurnEndTest, TheLaterHintsWaitForTheirWholeCondition) {
    // `prepare` brings the new hero into the row's situation, and `shown` tells whether `hint`
    // must then come up.
    struct Case {
        const char* what;
        int hint;
        std::function<void()> prepare;
        bool shown;
    };
    // Returns a function instead of equipping at once, because each row gets a new hero. Through
    // `this` the function finds the hero of the moment when it runs.
    auto wield = [this](const char* missiles) {
        return [this, missiles] {
            ASSERT_EQ(
                hero->getEquipment()->setItem(Equipment::PRI_MH, Item::createItem("Bow", true)),
                nullptr);
            ASSERT_EQ(
                hero->getEquipment()->setItem(Equipment::PRI_OH, Item::createItem(missiles, true)),
                nullptr);
        };
    };
    auto veteran = [this] { hero->setStatistic(Statistics::TURNS_PLAYED, 100); };
    auto wearArcaneAmulet = [this] {
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(Amulets::EVOCATION);
        amulet->setName(Amulets::getName(Amulets::EVOCATION));
        // Checks the premise: the row proves nothing about spells unless the amulet's effect
        // counts as arcane.
        ASSERT_TRUE(Amulets::isArcaneItem(amulet->getEffect()));
        hero->setEquippedItem(Equipment::AMULET, amulet);
    };
    const std::vector<Case> cases = {
        {"a bow with arrows", TutorialDefines::ATTACK_BUTTONS, wield("Arrow"), true},
        {"a bow with bolts", TutorialDefines::ATTACK_BUTTONS, wield("Bolt"), false},
        {"a hundred turns", TutorialDefines::LOOK_BUTTON, veteran, true},
        {"a hundred turns while a page is up", TutorialDefines::LOOK_BUTTON,
         [&] {
             veteran();
             // The qualified name calls the base class's own version, whatever the fake overrides,
             // so that a page is really up and isDialogueVisible() turns true.
             view->GameAnimation::showTutorial(TutorialDefines::SORT_BUTTON);
             ASSERT_TRUE(view->isDialogueVisible());
         },
         false},
        {"no spell known", TutorialDefines::CAST_SPELLS_1, [] {}, false},
        {"a spell from the worn amulet", TutorialDefines::CAST_SPELLS_1, wearArcaneAmulet, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old hero has to leave cell (11, 1) before the new one can take it. A new hero starts
        // each row without the equipment and turn count of the last.
        level->removeCreature(hero);
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 11, 1);
        // The page one row puts up must not stand in the way of the next, or the amulet row could
        // not show its hint.
        view->GameAnimation::showTutorial(0);
        // A cell not yet seen keeps the clearing from ending the chain early.
        level->setKnown(5, 1, false);
        // Two hints stay unseen: the row's own, and the sort page that one row puts up. The count
        // at the end looks only at the row's own hint.
        keyConfig->setTutorials(ALL_HINTS & ~c.hint & ~TutorialDefines::SORT_BUTTON);
        c.prepare();
        // Cleared after the preparation, so that only pages from the turn itself are counted.
        view->tutorials.clear();
        HeroTurnEnd::run(level, hero);
        EXPECT_EQ(std::count(view->tutorials.begin(), view->tutorials.end(), c.hint),
                  c.shown ? 1 : 0);
    }
}

} // namespace
} // namespace quarn
