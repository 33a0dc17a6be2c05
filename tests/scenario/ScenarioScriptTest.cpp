/*
 * Feeds script texts to ScenarioScript::parse and checks either the parsed script or the error,
 * which carries a line number and a message. A script first draws its map, then places the hero
 * and other contents, and ends with the commands; once a command has appeared, no more contents or
 * maps are accepted. The first test walks through one full script, the next two cover the optional
 * abilities and the largest map, and the last is a table of faults.
 */
#include "ScenarioScript.h"

#include <gtest/gtest.h>

#include <array>

#include <string>

namespace quarn::scenario {
namespace {

const std::string kLevel = "map\n#####\n#...#\n#####\nend\nhero 1 1\n";

// Builds a block of floor rows, each ended by a line break, for maps at or just past the size
// limits.
std::string rows(int count, int width) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::string(std::size_t(width), '.') + "\n";
    }
    return text;
}

TEST(ScenarioScriptTest, ReadsTheLevelItsContentsAndTheCommands) {
    const std::string text = "# a comment\r\n"
                             "map\r\n"
                             "#####\r\n"
                             "# ^.#\r\n"
                             "end\r\n"
                             "at 2 1 subtype=4 desc=\"Keep out\" hidden=true\n"
                             "hero 1 1\n"
                             "creature \"Orc grunt\" 3 1\n"
                             "item \"Gold Coin\" 2 1 40\n"
                             "pack Arrow 5\n"
                             "wear \"Long Sword\"\n"
                             "\n"
                             "  step e 3  \n"
                             "equip Arrow offhand\n"
                             "jump e\n"
                             "rest\n"
                             "fill Rock\n";
    auto [script, error] = ScenarioScript::parse(text);
    // The script and the error exclude each other, so the error is read only when there is no
    // script.
    ASSERT_TRUE(script) << error->toString();
    EXPECT_EQ(script->rows, (std::vector<std::string>{"#####", "# ^.#"}))
        << "rows are taken as drawn, a leading # included";
    ASSERT_EQ(script->cells.size(), 1U);
    // Properties keep their order and stay text, even the number and the truth value; the quotes
    // around "Keep out" are gone.
    EXPECT_EQ(script->cells[0].properties,
              (std::vector<std::pair<std::string, std::string>>{
                  {"subtype", "4"}, {"desc", "Keep out"}, {"hidden", "true"}}));
    EXPECT_EQ(script->hero, std::make_pair(1, 1));
    using Place = ScenarioScript::Thing::Place;
    ASSERT_EQ(script->things.size(), 2U);
    const struct {
        Place place;
        const char* name;
        int count;
        int line;
    } things[] = {{Place::Creature, "Orc grunt", 1, 8}, {Place::Floor, "Gold Coin", 40, 9}};
    // A creature has no count in its statement and gets 1, while the coins take the 40 written
    // after their cell.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(script->things[i].place, things[i].place) << i;
        EXPECT_EQ(script->things[i].name, things[i].name) << i;
        EXPECT_EQ(script->things[i].count, things[i].count) << i;
        EXPECT_EQ(script->things[i].line, things[i].line) << i;
    }
    // Only creature and item fill things; pack is already a command, so the seven commands run
    // from it to fill.
    ASSERT_EQ(script->commands.size(), 7U);
    EXPECT_EQ(script->commands[0].verb, "pack");
    EXPECT_EQ(script->commands[0].name, "Arrow");
    // times holds whatever number a command takes: five arrows here, three steps further down, and
    // 1 when it is left out.
    EXPECT_EQ(script->commands[0].times, 5);
    EXPECT_EQ(script->commands[1].name, "Long Sword");
    EXPECT_EQ(script->commands[1].times, 1);
    // The text is kept without the spaces around it.
    EXPECT_EQ(script->commands[2].text, "step e 3");
    EXPECT_EQ(script->commands[2].line, 13);
    // A direction is stored in the same field as an item's name.
    EXPECT_EQ(script->commands[2].name, "e");
    EXPECT_EQ(script->commands[2].times, 3);
    EXPECT_TRUE(script->commands[3].offHand);
    EXPECT_EQ(script->commands[4].name, "e");
    EXPECT_EQ(script->commands[5].verb, "rest");
    EXPECT_EQ(script->commands[6].verb, "fill");
    EXPECT_EQ(script->commands[6].name, "Rock");
}

TEST(ScenarioScriptTest, TheHerosAbilitiesAreOptional) {
    auto [plain, plainError] = ScenarioScript::parse(kLevel);
    ASSERT_TRUE(plain) << plainError->toString();
    EXPECT_FALSE(plain->heroAbilities.has_value());
    auto [strong, strongError] =
        ScenarioScript::parse("map\n#####\n#...#\n#####\nend\nhero 1 1 9 8 20 1\n");
    ASSERT_TRUE(strong) << strongError->toString();
    // The order is strength, agility, stamina, charisma. 20 and 1 are the ends of the permitted
    // range and must both be accepted.
    EXPECT_EQ(strong->heroAbilities, (std::array<int, 4>{9, 8, 20, 1}));
    EXPECT_EQ(strong->hero, std::make_pair(1, 1));
}

TEST(ScenarioScriptTest, TheLargestLevelIsThirtyOneByThirtyOne) {
    // Coordinates count from 0, so the hero at 30, 30 stands on the last cell of the last row.
    auto [fits, error] = ScenarioScript::parse("map\n" + rows(31, 31) + "end\nhero 30 30\n");
    ASSERT_TRUE(fits) << error->toString();
    EXPECT_EQ(fits->rows.size(), 31U);
}

TEST(ScenarioScriptTest, AFaultNamesItsLine) {
    const struct {
        std::string text;
        int line;
        // A fragment of the expected message. Many cases sit just outside a limit: cell 31,
        // ability 0 or 21, 101 steps, a count of 100001. The coordinate 99999999999 does not fit a
        // 32-bit int and must be refused instead of wrapping to a valid cell, and "1x" must not
        // pass as 1.
        const char* message;
    } cases[] = {
        {"", 1, "the script draws no map"},
        {"map\n#.#\n", 1, "the map has no \"end\""},
        {"map\n" + rows(32, 3) + "end\nhero 1 1\n", 33, "more than 31 rows"},
        {"map\n" + rows(1, 32) + "end\nhero 1 1\n", 2, "longer than 31 cells"},
        {"map\n.\nend\nmap\n.\nend\nhero 0 0\n", 4, "a second map"},
        {"map\n.\nend\n", 4, "places no hero"},
        {kLevel + "hero 1 1\n", 7, "placed twice"},
        {kLevel + "hero\n", 7, "hero X Y"},
        {"map\n.\nend\nhero 31 0\n", 4, "\"31\" is no cell coordinate"},
        {"map\n.\nend\nhero -1 0\n", 4, "\"-1\" is no cell coordinate"},
        {"map\n.\nend\nhero 1x 0\n", 4, "\"1x\" is no cell coordinate"},
        {"map\n.\nend\nhero 99999999999 0\n", 4, "is no cell coordinate"},
        {"map\n.\nend\nhero 0 0 7 7\n", 4, "hero X Y [STRENGTH AGILITY STAMINA CHARISMA]"},
        {"map\n.\nend\nhero 0 0 7 7 7 21\n", 4, "\"21\" is no ability (1 to 20)"},
        {"map\n.\nend\nhero 0 0 0 7 7 7\n", 4, "\"0\" is no ability"},
        {kLevel + "at 1 1 subtype\n", 7, "\"subtype\" is no KEY=VALUE"},
        {kLevel + "at 1 1 =4\n", 7, "\"=4\" is no KEY=VALUE"},
        {kLevel + "item Arrow 1 1 0\n", 7, "\"0\" is no count"},
        {kLevel + "pack Arrow 100001\n", 7, "\"100001\" is no count"},
        {kLevel + "pack \"Long Sword\n", 7, "a quote is not closed"},
        {kLevel + "creature Orc 1\n", 7, "creature NAME X Y"},
        {kLevel + "step up\n", 7, "\"up\" is no direction"},
        {kLevel + "step e 0\n", 7, "\"0\" is no number of steps"},
        {kLevel + "step e 101\n", 7, "is no number of steps"},
        {kLevel + "equip Arrow mainhand\n", 7, "equip NAME [offhand]"},
        {kLevel + "drop\n", 7, "drop NAME"},
        {kLevel + "rest now\n", 7, "\"now\" is no number of turns"},
        {kLevel + "rest 2 3\n", 7, "rest [TIMES]"},
        {kLevel + "search 2\n", 7, "expected: search"},
        {kLevel + "jump 1 1\n", 7, "jump DIRECTION"},
        {kLevel + "jump north\n", 7, "\"north\" is no direction"},
        {kLevel + "jump ne\n", 7, "\"ne\" is no jump direction"},
        {kLevel + "charge 1\n", 7, "charge X Y"},
        {kLevel + "charge 1 40\n", 7, "\"40\" is no cell coordinate"},
        {kLevel + "fly n\n", 7, "unknown statement \"fly\""},
        {kLevel + "pack Arrow\nitem Arrow 1 1\n", 8, "the commands have begun"},
        {kLevel + "fill\n", 7, "fill NAME"},
        {kLevel + "rest\nmap\n", 8, "the commands have begun"},
    };
    // Jump tells two mistakes apart: "north" is no direction at all, while "ne" is refused only as
    // a jump direction.
    for (const auto& c : cases) {
        auto [script, error] = ScenarioScript::parse(c.text);
        EXPECT_FALSE(script) << c.text;
        // Asserted, not just expected, because the next lines read through the error.
        ASSERT_TRUE(error) << c.text;
        EXPECT_EQ(error->line, c.line) << c.text;
        EXPECT_NE(error->message.find(c.message), std::string::npos)
            << c.text << " gave " << error->toString();
    }
}

} // namespace
} // namespace quarn::scenario
