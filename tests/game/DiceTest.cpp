/*
 * Rolls dice texts against scripted random draws, so the expected totals are exact numbers. The
 * roll tests also state how many dice a text draws, because a script fails on a draw past its end
 * and reports draws left over. The log tests set the debug level before they roll, as it decides
 * whether a good roll leaves a line.
 */
#include "support/game/GameTest.h"

#include "logic/Dice.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::ScriptedRandom;

class DiceTest : public test::GameTest {
protected:
    // Rolls the text with every die drawn at r.
    static int rollAt(const std::optional<std::string>& text, int dice, double r) {
        ScriptedRandom script(std::vector<test::Draw>(static_cast<std::size_t>(dice), r));
        return Dice::roll(text);
    }
};

constexpr double JUST_BELOW_ONE = 0.9999999999;

TEST_F(DiceTest, TextsRollFromTheirLowestToTheirHighestTotal) {
    struct Case {
        const char* text;
        int dice;
        int lowest;
        int highest;
    };
    // The totals belong to the lowest and highest draw, so a minus sign turns them round: "-2D3+4"
    // gives 4 - 2 = 2, then 4 - 6 = -2.
    const Case cases[] = {
        {"2D6", 2, 2, 12},    {"D3+1", 1, 2, 4},    {"3+D3", 1, 4, 6},     {"-D6", 1, -1, -6},
        {"1", 0, 1, 1},       {"5D6", 5, 5, 30},    {"12D3", 12, 12, 36},  {"D6+D3", 2, 2, 9},
        {"2D3", 2, 2, 6},     {"D2", 1, 1, 2},      {"D6-1", 1, 0, 5},     {"12", 0, 12, 12},
        {"D6+10", 1, 11, 16}, {"-2D3+4", 2, 2, -2}, {"99D2", 99, 99, 198}, {"+D6", 1, 1, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rollAt(c.text, c.dice, 0.0), c.lowest) << c.text;
        EXPECT_EQ(rollAt(c.text, c.dice, JUST_BELOW_ONE), c.highest) << c.text;
    }
}

TEST_F(DiceTest, TextsOutsideTheGrammarRollZeroWithoutALogLine) {
    // Good rolls are logged at this level, so an empty log below means that refused texts are
    // silent.
    Debugger::setDebugLevel(Debugger::FLOOD);
    struct Case {
        std::optional<std::string> text;
        // "D20" has already rolled as a D2 when the 0 is met; that draw is used up, but the total
        // is still 0.
        int diceBeforeTheFault;
    };
    const Case cases[] = {
        {"D4", 0},  {"D20", 1},   {"d6", 0},  {"2 D6", 0}, {"0D6", 0},        {"D6+0", 1},
        {"2d6", 0}, {"2D6D6", 2}, {"D6 ", 1}, {"x", 0},    {std::nullopt, 0}, {"D6+D4", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rollAt(c.text, c.diceBeforeTheFault, JUST_BELOW_ONE), 0)
            << c.text.value_or("(none)");
    }
    EXPECT_TRUE(logLines("Dice.roll").empty()) << logText();
}

TEST_F(DiceTest, ATextThatStopsShortGivesTheTermsBeforeIt) {
    struct Case {
        const char* text;
        int dice;
        int total;
    };
    // An unfinished last term draws and adds nothing: "2D6+D" keeps the 12 of its two sixes.
    const Case cases[] = {{"", 0, 0},    {"2D6+", 2, 12}, {"2D6+D", 2, 12},
                          {"D3-", 1, 3}, {"4+", 0, 4},    {"-", 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(rollAt(c.text, c.dice, JUST_BELOW_ONE), c.total) << c.text;
    }
}

TEST_F(DiceTest, CountsAndConstantsAbove99RollZeroAtOnceWithOneErrorLine) {
    struct Case {
        const char* text;
        int diceBeforeTheFault;
    };
    // The limit is checked before a term draws: "2D6-1000D3" uses two draws, none of them for the
    // thousand dice.
    const Case cases[] = {
        {"100D6", 0}, {"999999999D6", 0}, {"100", 0}, {"D6+120", 1}, {"2D6-1000D3", 2}};
    for (const auto& c : cases) {
        const auto before = logLines("Dice.roll: a count or constant above 99").size();
        EXPECT_EQ(rollAt(c.text, c.diceBeforeTheFault, 0.5), 0) << c.text;
        const auto lines = logLines("Dice.roll: a count or constant above 99");
        ASSERT_EQ(lines.size(), before + 1) << c.text;
        EXPECT_NE(lines.back().find(c.text), std::string::npos) << lines.back();
    }
}

TEST_F(DiceTest, EveryGoodRollIsLoggedAtTheFloodLevel) {
    Debugger::setDebugLevel(Debugger::FLOOD);
    {
        ScriptedRandom script{test::D6.shows(3), test::D6.shows(4)};
        EXPECT_EQ(Dice::roll("2D6"), 7);
    }
    EXPECT_EQ(logLines("Dice.roll"), std::vector<std::string>{"Dice.roll(\"2D6\") = 7"});
    // At this level a roll still returns its total but adds no line, so the count stays at one.
    Debugger::setDebugLevel(Debugger::DEBUG);
    EXPECT_EQ(rollAt("1", 0, 0.0), 1);
    EXPECT_EQ(logLines("Dice.roll").size(), 1u);
}

TEST_F(DiceTest, ResultCodesAnswerTheirTests) {
    struct Case {
        int code;
        bool success;
        bool critSuccess;
        bool failure;
        bool critFailure;
    };
    // A critical result also passes its plain test, while IMPOSSIBLE and 0 are neither success nor
    // failure; "not a success" therefore does not mean "failure".
    const Case cases[] = {
        {Dice::SUCCESS, true, false, false, false},
        {Dice::CRITICAL_SUCCESS, true, true, false, false},
        {Dice::FAILURE, false, false, true, false},
        {Dice::CRITICAL_FAILURE, false, false, true, true},
        {Dice::IMPOSSIBLE, false, false, false, false},
        {0, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dice::isSuccess(c.code), c.success) << c.code;
        EXPECT_EQ(Dice::isCriticalSuccess(c.code), c.critSuccess) << c.code;
        EXPECT_EQ(Dice::isFailure(c.code), c.failure) << c.code;
        EXPECT_EQ(Dice::isCriticalFailure(c.code), c.critFailure) << c.code;
    }
}

} // namespace
} // namespace quarn
