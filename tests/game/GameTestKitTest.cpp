#include "support/game/GameTest.h"

#include "animations/CombatLogAnimation.h"
#include "defines/TutorialDefines.h"
#include "util/Random.h"

#include <gtest/gtest-spi.h>

#include <filesystem>

namespace quarn {
namespace {

using test::D2;
using test::D3;
using test::D6;
using test::Die;
using test::ScriptedRandom;

class GameTestKitTest : public test::GameTest {};

TEST_F(GameTestKitTest, ScriptedFacesComeOutOfTheDieRuleAsScripted) {
    // A die of size n shows floor(r * n) + 1: every face of every die the rules use.
    for (const Die& die : {D2, D3, D6}) {
        for (int face = 1; face <= die.size; ++face) {
            // A fresh script for each face holds exactly the one draw used below, so it ends
            // without a report.
            ScriptedRandom script{die.shows(face)};
            EXPECT_EQ(static_cast<int>(Random::uniform() * die.size) + 1, face)
                << "D" << die.size << " shows " << face;
        }
    }
    ScriptedRandom script{0.0, 0.999999, 0.5};
    EXPECT_EQ(Random::uniform(), 0.0);
    EXPECT_EQ(Random::uniform(), 0.999999);
    EXPECT_EQ(script.drawn(), 2);
    EXPECT_EQ(script.remaining(), 1);
    // Added draws queue behind those still waiting, so 0.5 comes out before the six.
    script.add({D6.shows(6)});
    EXPECT_EQ(Random::uniform(), 0.5);
    EXPECT_EQ(static_cast<int>(Random::uniform() * 6) + 1, 6);
    EXPECT_EQ(script.remaining(), 0);
}

void drawThreeOfTwo() {
    ScriptedRandom script{0.25, 0.75};
    Random::uniform();
    Random::uniform();
    // The draw past the end reports a failure but still returns 0.0. This check must hold, because
    // the caller accepts exactly one failure.
    EXPECT_EQ(Random::uniform(), 0.0);
}

// The report comes when the script is destroyed, so it has to live and end inside this function
// for the caller to catch it.
void drawOneOfThree() {
    ScriptedRandom script{D6.shows(1), D6.shows(4), D3.shows(2)};
    Random::uniform();
}

TEST_F(GameTestKitTest, ADrawPastTheScriptFailsAtOnceWithItsNumber) {
    EXPECT_NONFATAL_FAILURE(drawThreeOfTwo(), "draw 3 goes past the script of 2 draws");
}

TEST_F(GameTestKitTest, AnUnusedScriptIsReportedWhenItEnds) {
    EXPECT_NONFATAL_FAILURE(
        drawOneOfThree(), "2 of 3 scripted draws were not used; the first is draw 2 (D6 shows 4)");
}

TEST_F(GameTestKitTest, TheSeededSourceComesBackAfterAScript) {
    Random::setSeed(99);
    // A second generator with the same seed predicts the draws. Its second value matches after the
    // script ends, which shows that the scripted draw took nothing from the seeded source.
    Random expected(99);
    EXPECT_EQ(Random::uniform(), expected.nextDouble());
    {
        ScriptedRandom script{0.5};
        EXPECT_EQ(Random::uniform(), 0.5);
    }
    EXPECT_EQ(Random::uniform(), expected.nextDouble());
}

TEST_F(GameTestKitTest, TheCombatLogKeepsLinesAsWrittenAndAsShown) {
    std::shared_ptr<CombatLogAnimation> log = Singletons::combatLog;
    ASSERT_EQ(log, combatLog);
    log->println("$1The orc hits you for $$3.");
    log->println("$7You feel $stronger$.");
    log->println(std::string());
    // The stored lines keep their markup. The plain form drops "$1" and single "$" signs and turns
    // "$$" into one "$", so "$$3" reads "$3"; an empty line is kept.
    EXPECT_EQ(combatLog->getLines(), (std::vector<std::string>{"$1The orc hits you for $$3.",
                                                               "$7You feel $stronger$.", ""}));
    // Taking the lines also empties the log, so a later check sees only what came after.
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"The orc hits you for $3.", "You feel stronger.", ""}));
    EXPECT_TRUE(combatLog->getLines().empty());
}

TEST_F(GameTestKitTest, SoundCuesAreRecordedInOrder) {
    SoundDefines::playCantUseSound();
    SoundDefines::playRestSuccessSound();
    const auto played = output->take();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NE(played[0], played[1]);
    EXPECT_TRUE(output->played.empty());
}

TEST_F(GameTestKitTest, TheFakeDungeonViewKeepsItsRequests) {
    auto view = installDungeonView();
    ASSERT_EQ(Singletons::gameAnimation, view);
    view->showTutorial(TutorialDefines::MOVE_BUTTONS_1);
    view->showTutorial(TutorialDefines::MOVE_BUTTONS_1);
    // Both requests are recorded, even though the second one shows nothing.
    EXPECT_EQ(view->tutorials, (std::vector<int>(2, TutorialDefines::MOVE_BUTTONS_1)));
    EXPECT_TRUE(keyConfig->getTutorial(TutorialDefines::MOVE_BUTTONS_1));
    EXPECT_EQ(view->getShownTutorial(), 0); // seen the first time, so not shown again
}

TEST_F(GameTestKitTest, EveryTestStartsOnAnEmptyBasePathWithItsLogCaptured) {
    // Compares the directories themselves, since two different spellings of a path can name the
    // same one.
    EXPECT_TRUE(std::filesystem::equivalent(Debugger::getBasePath(), dir));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"log.txt"});
    Debugger::println("GameTestKitTest: one line", Debugger::ERROR);
    Debugger::println("GameTestKitTest: flood", Debugger::FLOOD);
    // The flood line is missing because a test starts at a level that leaves such lines out; a
    // test that needs them must raise the level first.
    EXPECT_EQ(logLines("GameTestKitTest:"), std::vector<std::string>{"GameTestKitTest: one line"});
    EXPECT_EQ(Singletons::keyConfig, keyConfig);
    EXPECT_EQ(Singletons::client, client);
    EXPECT_EQ(Singletons::player, nullptr);
}

} // namespace
} // namespace quarn
