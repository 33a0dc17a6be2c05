/*
 * Loads text maps through the creators of Area, writes them back with saveCustomArea and checks
 * both directions cell by cell. mapTree turns rows and properties into a document, and typeAt
 * names what stands in a cell, so the same map can be compared in play and in the editor. Loading
 * a random map draws random numbers, so those tests script the draws or set the seed first, and a
 * changed order of draws breaks them. Saved files go into the maps folder that SetUp creates, and
 * a load followed by a save must reproduce the file byte for byte.
 */
#include "support/game/GameTest.h"
#include "support/game/ScriptedRandom.h"

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Decal.h"
#include "dungeons/Door.h"
#include "dungeons/Entrance.h"
#include "dungeons/Extra.h"
#include "dungeons/Gate.h"
#include "dungeons/Lever.h"
#include "dungeons/Light.h"
#include "dungeons/Room.h"
#include "dungeons/Torch.h"
#include "dungeons/Trigger.h"
#include "util/FileManager.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::ScriptedRandom;

// A 31 x 31 map: the given rows from the top, rock below and to the right of them.
std::vector<std::string> mapRows(const std::vector<std::string>& top) {
    std::vector<std::string> rows;
    for (int y = 0; y < 31; ++y) {
        std::string row = y < int(top.size()) ? top[std::size_t(y)] : "";
        // The lengths are unsigned, so the row size is capped at 31 before the subtraction; a
        // longer row would wrap to a huge count. Such a row keeps its full length and gains no
        // rock.
        rows.push_back(row + std::string(31 - std::min<std::size_t>(31, row.size()), '#'));
    }
    return rows;
}

struct Prop {
    std::map<std::string, std::string> attributes;
};

// Puts the 31 rows first and the properties after them, the order the reader needs. Rows and
// properties are written by XMLNode, but extraAttributes goes into the opening tag as it stands
// and must begin with a space.
std::shared_ptr<XMLTree>
mapTree(const std::vector<std::string>& rows, bool random,
        const std::vector<std::vector<std::pair<std::string, std::string>>>& props = {},
        const std::string& extraAttributes = "") {
    std::string text = "<area random=\"" + std::string(random ? "true" : "false") + "\"" +
                       extraAttributes + " width=\"31\" height=\"31\">";
    for (const auto& row : mapRows(rows)) {
        XMLNode node("floor");
        node.addAttribute("data", row);
        text += node.toString();
    }
    for (const auto& prop : props) {
        XMLNode node("props");
        for (const auto& [name, value] : prop) {
            node.addAttribute(name, value);
        }
        text += node.toString();
    }
    return std::make_shared<XMLTree>(text + "</area>");
}

// Gives type and subtype of the tile that getTile returns, as in "door/1", and "floor" or "rock"
// where it returns none, so bare cells can be compared in the same way.
std::string typeAt(const Area& level, int x, int y) {
    auto tile = level.getTile(x, y);
    if (!tile) {
        return level.isFloor(x, y) ? "floor" : "rock";
    }
    return tile->getType() + "/" + std::to_string(tile->getSubType());
}

class AreaMapFile : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::filesystem::create_directories(dir / "maps");
    }
};

TEST_F(AreaMapFile, TheLegendBuildsFeaturesInPlayAndMarkersInTheEditor) {
    // Row 1 holds one cell of every kind between floor cells; the torch and pillar are on
    // row 0 above floor.
    const std::vector<std::string> rows = {"#*#|##", "#.+.U.^.S.:.%.-.,.!.?.Z.C._.@.#",
                                           "#.........................#"};
    struct Case {
        int x;
        std::string play;
        std::string editor;
    };
    const Case cases[] = {
        {2, "door", "extra/2"},         {4, "entrance/0", "extra/6"},
        {6, "trap", "extra/5"},         {8, "sign/0", "sign/0"},
        {10, "gate/0", "gate/0"},       {12, "lever/0", "lever/0"},
        {14, "grave", "grave/0"},       {16, "shroom", "shroom"},
        {18, "trainer", "extra/4"},     {20, "storage", "extra/3"},
        {22, "spawner/0", "spawner/0"}, {24, "trigger/1", "trigger/1"},
        {26, "trigger/2", "trigger/2"}, {28, "floor", "extra/1"},
    };
    auto play = Area::createAreaFromData(mapTree(rows, false), false, false);
    auto editor = Area::createAreaFromData(mapTree(rows, false), false, true);
    for (const auto& c : cases) {
        // A wanted text without a slash leaves the subtype open: "door/1" is cut to "door" before
        // the comparison. With a slash both parts have to match.
        auto shown = [&](const Area& level, const std::string& wanted) {
            std::string type = typeAt(level, c.x, 1);
            return wanted.find('/') == std::string::npos ? type.substr(0, type.find('/')) : type;
        };
        EXPECT_EQ(shown(*play, c.play), c.play) << "play, column " << c.x;
        EXPECT_EQ(shown(*editor, c.editor), c.editor) << "editor, column " << c.x;
        EXPECT_TRUE(play->isFloor(c.x, 1));
    }
    EXPECT_EQ(play->getCreatureCount(), 0) << "a fixed map's creature spot stays empty";
    // The torch faces its floor cell below (south) and lights it; the pillar likewise.
    auto torch = std::dynamic_pointer_cast<Torch>(play->getTile(1, 0));
    ASSERT_TRUE(torch);
    EXPECT_EQ(play->getTileOrLight(1, 1), std::static_pointer_cast<Tile>(torch->getLight()));
    EXPECT_EQ(play->getTile(1, 1), nullptr) << "to the rules the lit cell is bare floor";
    EXPECT_FALSE(play->isFloor(1, 0));
    EXPECT_EQ(typeAt(*play, 3, 0), "pillar/1");
    // The lever and the close tripwire aim at the nearest gate.
    auto lever = std::dynamic_pointer_cast<Lever>(play->getTile(12, 1));
    auto closer = std::dynamic_pointer_cast<Trigger>(play->getTile(24, 1));
    EXPECT_EQ(lever->getTriggerTarget(), Location(10, 1));
    EXPECT_EQ(closer->getTriggerTarget(), Location(10, 1));
}

TEST_F(AreaMapFile, LeversAndCloseTripwiresWithoutAGateAreFloorAndLoneTorchesNothing) {
    // Without a gate on the map neither % nor C has anything to aim at, and the torch at (3, 3)
    // has rock on its four sides.
    auto level =
        Area::createAreaFromData(mapTree({"###", "#%C.#", "#####", "###*#"}, false), false, false);
    EXPECT_EQ(typeAt(*level, 1, 1), "floor");
    EXPECT_EQ(typeAt(*level, 2, 1), "floor");
    EXPECT_EQ(typeAt(*level, 3, 3), "rock") << "no floor beside the torch";
    EXPECT_EQ(level->getTileCount(), 0);
}

TEST_F(AreaMapFile, ARandomMapIsTurnedReflectedAndSwappedInDrawOrder) {
    const std::vector<std::string> rows = {"###", "#U...D#", "#.....#"};
    // The grid is indexed by column first, so plain[5][1] is x = 5, y = 1, where the text has its
    // D.
    MapUtils::Grid plain(31, std::vector<std::int32_t>(31, MapUtils::WALL));
    plain[1][1] = MapUtils::EXIT_UP;
    plain[5][1] = MapUtils::EXIT_DN;
    struct Case {
        std::vector<test::Draw> draws;
        int turns;
        int reflection; // 0 none, 1 flip, 2 mirror
        bool swapped;
    };
    // The first draw, times four, gives the quarter turns: 0.25 makes 1 and 0.99 makes 3. A second
    // draw of 0.2 asks for a reflection and costs one more draw, 0.3 for flip or 0.7 for mirror,
    // so those cases list five draws instead of four. The next draw swaps the exits at 0.1 and
    // leaves them at 0.5 or 0.9.
    const Case cases[] = {
        {{0.0, 0.5, 0.5, 0.9}, 0, 0, false},
        {{0.25, 0.5, 0.5, 0.9}, 1, 0, false},
        {{0.99, 0.2, 0.3, 0.9, 0.9}, 3, 1, false},
        {{0.5, 0.2, 0.7, 0.1, 0.9}, 2, 2, true},
    };
    for (const auto& c : cases) {
        auto expected = plain;
        // Turns come before the reflection. After three quarter turns the opposite order would put
        // the exits elsewhere.
        for (int i = 0; i < c.turns; ++i) {
            MapUtils::rotateRight(&expected);
        }
        if (c.reflection == 1) {
            MapUtils::flip(&expected);
        } else if (c.reflection == 2) {
            MapUtils::mirror(&expected);
        }
        // The grid holds one exit of each kind, so the nearest to (0, 0) is that exit wherever it
        // was turned to. After a swap the way up stands where D was.
        auto up = MapUtils::getNearestTile(&expected, 0, 0,
                                           c.swapped ? MapUtils::EXIT_DN : MapUtils::EXIT_UP);
        // The last draw makes the down exit stairs or a ladder.
        ScriptedRandom script(c.draws);
        auto level = Area::createAreaFromData(mapTree(rows, true), true, false);
        ASSERT_TRUE(up);
        EXPECT_EQ(level->getEntranceUp(), up) << "turns " << c.turns;
        auto exit = std::dynamic_pointer_cast<Entrance>(level->getTile(up->x, up->y));
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->getSubType(), Entrance::STAIRS_UP) << "the stairs flag";
        EXPECT_TRUE(level->getEntranceDown());
    }
}

TEST_F(AreaMapFile, PropertiesCountOnlyRightAfterTheRowsAndNameTheArrivalAndCreatures) {
    const std::vector<std::string> rows = {"###", "#@.@.+#"};
    // The last property has no x and places nobody, and "Player" names the arrival instead of a
    // creature, which leaves one creature to count.
    auto props = std::vector<std::vector<std::pair<std::string, std::string>>>{
        {{"x", "1"}, {"y", "1"}, {"name", "Player"}},
        {{"x", "3"}, {"y", "1"}, {"name", "Guard"}},
        {{"x", "5"}, {"y", "1"}, {"subtype", "2"}, {"locked", "true"}},
        {{"y", "1"}, {"name", "Guard"}}};
    auto level = Area::createAreaFromData(mapTree(rows, false, props), false, false);
    EXPECT_EQ(level->getSpawn(), Location(1, 1));
    EXPECT_EQ(level->getEntranceUp(), Location(1, 1)) << "a map without exits arrives there";
    ASSERT_EQ(level->getCreatureCount(), 1);
    EXPECT_EQ(level->getCreature(0)->getUnmodifiedName(), std::optional<std::string>("Guard"));
    auto door = level->getTile(5, 1);
    EXPECT_EQ(door->getSubType(), 2);
    EXPECT_TRUE(door->isLocked());

    // Anything but "props" right after the rows: every property is ignored.
    auto tree = mapTree(rows, false, props);
    // The rows are children 0 to 30, so index 31 puts the note between the last row and the first
    // property.
    tree->getRoot()->addChild(XMLNode::create("note"), 31);
    auto ignored = Area::createAreaFromData(tree, false, false);
    EXPECT_FALSE(ignored->getSpawn());
    EXPECT_EQ(ignored->getCreatureCount(), 0);
}

TEST_F(AreaMapFile, TheEditorReplacesMarkersWithPropertiesAndWritesTheSameBytesBack) {
    const std::vector<std::string> rows = {"#####", "#@.+.+.^-#", "#.X.S.?..#"};
    auto props = std::vector<std::vector<std::pair<std::string, std::string>>>{
        {{"x", "1"}, {"y", "1"}, {"name", "Player"}},
        {{"x", "3"}, {"y", "1"}, {"subtype", "1"}},
        {{"x", "2"}, {"y", "2"}, {"subtype", "4"}},
        {{"x", "4"}, {"y", "2"}, {"subtype", "0"}, {"desc", "Keep out & away"}}};
    auto hero = Player::create();
    int graves = hero->getStatistic(Statistics::GRAVES_CREATED);
    auto editor = Area::createAreaFromData(mapTree(rows, false, props), true, true);
    EXPECT_EQ(hero->getStatistic(Statistics::GRAVES_CREATED), graves)
        << "the editor's graves get no inscription";
    EXPECT_EQ(typeAt(*editor, 1, 1), "extra/0") << "the arrival marker";
    EXPECT_EQ(typeAt(*editor, 3, 1), "door/1") << "a property makes the door real";
    EXPECT_EQ(typeAt(*editor, 5, 1), "extra/2") << "without one the marker stays";
    EXPECT_EQ(typeAt(*editor, 2, 2), "decal/4");
    EXPECT_EQ(editor->getCreatureCount(), 0);
    EXPECT_EQ(editor->getTile(8, 1)->getName(), std::optional<std::string>("grave"));

    ASSERT_TRUE(editor->saveCustomArea("maps/first.qhm", false));
    auto first = FileManager::readFile("maps/first.qhm");
    auto root = Singletons::readData("maps/first.qhm")->getRoot();
    // The real door at (3, 1) and the marker at (5, 1) are both written as +; the property alone
    // tells them apart at the next load.
    EXPECT_EQ(*root->getChild(1)->getAttribute("data"), "#@.+.+.^-" + std::string(22, '#'));
    // Player, door, decal, sign: the marker door and the graves write no property.
    EXPECT_EQ(root->countChildren(), 31 + 4);
    // Properties follow the cells row by row, so children 31 to 34 are player, door, decal and
    // sign. The & in the text has to survive both writing and reading.
    EXPECT_EQ(*root->getChild(34)->getAttribute("desc"), "Keep out & away");

    // Reading the saved map and saving it again must give identical bytes, which catches a
    // property lost, added or reordered on the way.
    auto again = Area::createAreaFromFile("maps/first.qhm", true, true);
    ASSERT_TRUE(again->saveCustomArea("maps/second.qhm", false));
    EXPECT_EQ(FileManager::readFile("maps/second.qhm"), first);
}

TEST_F(AreaMapFile, TheWriterRefusesMoreThanOneRoomAndKeepsTheOldFileWhenItCannotWrite) {
    auto one = std::make_shared<Area>(1, 1);
    one->setFloor(1, 1, true);
    ASSERT_TRUE(one->saveCustomArea("maps/kept.qhm"));
    auto old = FileManager::readFile("maps/kept.qhm");

    EXPECT_FALSE(std::make_shared<Area>(2, 1)->saveCustomArea("maps/kept.qhm"));
    EXPECT_EQ(FileManager::readFile("maps/kept.qhm"), old);

    // A read-only folder forbids creating or renaming files in it, but not overwriting a writable
    // file already there. The failure expected below therefore depends on the save going through a
    // new file, which is also what keeps the old one whole.
    std::filesystem::permissions(dir / "maps", std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_exec);
    auto changed = std::make_shared<Area>(1, 1);
    bool written = changed->saveCustomArea("maps/kept.qhm");
    std::filesystem::permissions(dir / "maps", std::filesystem::perms::owner_all);
    // The superuser is not bound by permission bits, so the save may succeed then. The folder is
    // writable again by now, and the refusal of two rooms has been checked.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into a read-only folder";
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(FileManager::readFile("maps/kept.qhm"), old);
}

TEST_F(AreaMapFile, TheWriterNamesEachCharacterFromTheTopTile) {
    auto level = std::make_shared<Area>(1, 1);
    for (int x = 1; x < 10; ++x) {
        level->setFloor(x, 1, true);
    }
    auto torch = std::make_shared<Torch>(Torch::SOUTH);
    level->addTile(std::make_shared<Door>(), 2, 1);
    level->addTile(torch, 2, 0);
    // Added after the door, the light is the top tile of (2, 1). The writer goes by that tile, so
    // the cell becomes a plain dot and the door leaves neither a + nor a property.
    level->addTile(std::shared_ptr<Tile>(torch->getLight()), 2, 1);
    level->addTile(std::make_shared<Trigger>(Trigger::CRUSH_TRIGGER), 3, 1);
    auto closer = std::make_shared<Trigger>(Trigger::CLOSE_TRIGGER);
    // This tripwire has a target but has not been triggered, so its property carries no tx and ty.
    // The next one has been triggered and writes its target (8, 8).
    closer->setTriggerTarget(Location(9, 9));
    level->addTile(closer, 4, 1);
    auto fired = std::make_shared<Trigger>(Trigger::CLOSE_TRIGGER);
    fired->setTriggerTarget(Location(8, 8));
    fired->setTriggered(true);
    level->addTile(fired, 5, 1);
    level->addTile(std::make_shared<Trigger>(Trigger::ALARM_TRIGGER), 6, 1);
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_DOWN), 7, 1);
    level->addTile(std::make_shared<Extra>(Extra::RANDOM_EXIT_UP), 8, 1);
    auto guard = Creature::createNamedCreature(std::string("Guard"));
    level->addTile(std::make_shared<Extra>(Extra::RANDOM_SPAWN), 9, 1);
    level->addCreature(guard, 9, 1);
    ASSERT_TRUE(level->saveCustomArea("maps/chars.qhm", false));
    auto root = Singletons::readData("maps/chars.qhm")->getRoot();
    EXPECT_EQ(*root->getChild(0)->getAttribute("data"), "##*" + std::string(28, '#'));
    EXPECT_EQ(*root->getChild(1)->getAttribute("data"), "#..QCC_DU@" + std::string(21, '#'))
        << "the light hides the door beneath it";
    // Properties start at child 31, after the rows. The U at (8, 1) is a marker and has none,
    // whereas the real stairs at (7, 1) write their subtype.
    std::vector<std::string> props;
    for (int i = 31; i < root->countChildren(); ++i) {
        props.push_back(root->getChild(i)->toString());
    }
    EXPECT_EQ(props,
              (std::vector<std::string>{"<props x=\"3\" y=\"1\" subtype=\"0\" hidden=\"true\"/>",
                                        "<props x=\"4\" y=\"1\" subtype=\"1\" hidden=\"true\"/>",
                                        "<props x=\"5\" y=\"1\" subtype=\"1\" hidden=\"true\" "
                                        "triggered=\"true\" tx=\"8\" ty=\"8\"/>",
                                        "<props x=\"6\" y=\"1\" subtype=\"2\" hidden=\"true\"/>",
                                        "<props x=\"7\" y=\"1\" subtype=\"3\"/>",
                                        "<props x=\"9\" y=\"1\" name=\"Guard\"/>"}));
}

TEST_F(AreaMapFile, UnreadableMapsGiveTheOrdinaryCaveWithOneLogLine) {
    struct Case {
        std::string size;
    };
    // Sides are measured in rooms of 31 cells, yet whole rooms are not enough: 155 x 31 is five by
    // one, 62 x 93 is two by three, and both are refused. The other sizes are zero, negative, not
    // a multiple of 31, not a number, absent or huge.
    const Case cases[] = {{"width=\"0\" height=\"31\""},         {"width=\"-5\" height=\"31\""},
                          {"width=\"40\" height=\"31\""},        {"width=\"100000\" height=\"31\""},
                          {"width=\"x\" height=\"31\""},         {"height=\"31\""},
                          {"width=\"155\" height=\"31\""},       {"width=\"62\" height=\"93\""},
                          {"width=\"31\" height=\"2147483647\""}};
    for (const auto& c : cases) {
        // The log carries over from case to case, so the lines are counted before and after the
        // load.
        auto before = logLines("unreadable map").size();
        auto tree = std::make_shared<XMLTree>("<area random=\"true\" " + c.size + "/>");
        auto level = Area::createAreaFromData(tree, false, false);
        EXPECT_EQ(logLines("unreadable map").size() - before, 1u) << c.size;
        EXPECT_EQ(level->getWidth(), 1);
        EXPECT_TRUE(level->getEntranceUp()) << c.size;
    }
    auto none = Area::createAreaFromData(nullptr, false, false);
    EXPECT_TRUE(none->getEntranceUp());

    // A file without checksum, or with a wrong one, is unreadable too.
    FileManager::writeFile("maps/plain.qhm", mapTree({"#U.#"}, false)->toString());
    EXPECT_NE(Area::createAreaFromFile("maps/plain.qhm", false)->getEntranceUp(), Location(1, 0));
}

TEST_F(AreaMapFile, RowsLongerThanTheWidthAreRockButKeepTheirOverlayAndShortRowsEndInRock) {
    // The first row is one character longer than the width, the third has an overlay but no data,
    // and the fourth starts with a letter of two bytes in UTF-8. Counted by bytes, the dot after
    // that letter would land on column 2 instead of 1.
    std::string text = "<area random=\"false\" width=\"31\" height=\"31\" tileset=\"../x\">"
                       "<floor data=\"" +
                       std::string(32, '.') +
                       "\" overlay=\"6\"/>"
                       "<floor data=\"...\"/><floor overlay=\"1\"/><floor data=\"\xC3\xA9.\"/>"
                       "</area>";
    auto level = Area::createAreaFromData(std::make_shared<XMLTree>(text), false, false);
    EXPECT_FALSE(level->isFloor(0, 0));
    EXPECT_EQ(level->getRoom(0, 0)->getOverlay(0), 6);
    EXPECT_TRUE(level->isFloor(2, 1));
    EXPECT_FALSE(level->isFloor(3, 1));
    EXPECT_EQ(level->getRoom(0, 0)->getOverlay(2), 0) << "a row without data is skipped whole";
    EXPECT_FALSE(level->isFloor(0, 3)) << "a character outside the legend is rock";
    EXPECT_TRUE(level->isFloor(1, 3)) << "and counts as one character";
    EXPECT_FALSE(level->getTileset());
    EXPECT_EQ(logLines("outside the image folder").size(), 1u);
}

TEST_F(AreaMapFile, ClosedMapsCloseOnlyTheirOwnGatesAndCultistsStandOnSymbolCorners) {
    auto view = installDungeonView();
    auto shown = std::make_shared<Area>(1, 1);
    shown->setFloor(1, 1, true);
    auto shownGate = std::make_shared<Gate>();
    shown->addTile(shownGate, 1, 1);
    auto hero = Player::create();
    // The hero stands in the cell of the shown level's gate. If closing the loaded map reached the
    // level in the view instead, this gate or the hero would show it.
    shown->addCreature(hero, 1, 1);
    view->setArea(shown);

    const std::vector<std::string> rows = {"#####", "#.:.XXX.#", "#...X.X.#", "#...XXX.#"};
    std::vector<std::vector<std::pair<std::string, std::string>>> props;
    for (int i = 0; i < 8; ++i) {
        // Numbers the eight pieces around the symbol row by row and jumps over its centre, cell 4.
        // So i = 4 becomes cell 5, at x = 4 + 2 = 6 and y = 1 + 1 = 2.
        int cell = i < 4 ? i : i + 1;
        props.push_back({{"x", std::to_string(4 + cell % 3)},
                         {"y", std::to_string(1 + cell / 3)},
                         {"subtype", std::to_string(i)}});
    }
    auto level =
        Area::createAreaFromData(mapTree(rows, false, props, " closed=\"true\""), false, false);
    EXPECT_TRUE(level->getTile(2, 1)->isImpassable());
    EXPECT_FALSE(shownGate->isImpassable()) << "the shown level keeps its gate open";
    EXPECT_FALSE(hero->isDead());
    std::vector<Location> cultists;
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        EXPECT_EQ(level->getCreature(i)->getUnmodifiedName(),
                  std::optional<std::string>("Cultist"));
        cultists.push_back(level->getCreature(i)->getLocation());
    }
    // The corners are the cells 0, 2, 6 and 8 of the symbol, which carry the subtypes 0, 2, 5 and
    // 7. The list order is row by row.
    EXPECT_EQ(cultists, (std::vector<Location>{{4, 1}, {6, 1}, {4, 3}, {6, 3}}));
    EXPECT_EQ(typeAt(*level, 5, 2), "floor");
}

TEST_F(AreaMapFile, CrushTripwiresStayOnlyWhereTheyBlockNothing) {
    // A random map (population on) too small for spread items: only the D draws.
    const std::vector<std::string> rows = {"#####", "#Q###", "#.....#", "#..Q..#", "#D....#"};
    // The draws mean no turn, no reflection and no swap of the exits, so the coordinates of the
    // text still hold after loading. The last one chooses stairs or a ladder.
    ScriptedRandom script{0.0, 0.9, 0.9, 0.9};
    auto level = Area::createAreaFromData(mapTree(rows, true), false, false);
    // (1, 1) is open to (1, 2) alone, while (3, 3) has floor on its four sides and can be walked
    // around.
    EXPECT_EQ(typeAt(*level, 1, 1), "floor") << "a dead end loses its tripwire";
    EXPECT_EQ(typeAt(*level, 3, 3), "trigger/0");
}

// A random map of rooms across and down: walls round each room's edge, floor inside with a
// creature spot, a trap, a door and a storage in each, the way up in the first room and the way
// down in the last.
std::shared_ptr<XMLTree> roomsMap(int across, int down) {
    const int width = 31 * across;
    const int height = 31 * down;
    std::string text = "<area random=\"true\" width=\"" + std::to_string(width) + "\" height=\"" +
                       std::to_string(height) + "\">";
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const int rx = x % 31;
            const int ry = y % 31;
            const bool last = x / 31 == across - 1 && y / 31 == down - 1;
            char cell = rx == 0 || ry == 0 || rx == 30 || ry == 30 ? '#' : '.';
            if (rx == 30 && ry == 15 && x / 31 < across - 1) {
                cell = '+';
            } else if (ry == 30 && rx == 15 && y / 31 < down - 1) {
                cell = '.';
            } else if (cell == '.' && (rx * 7 + ry * 3) % 29 == 0) {
                // The remainder scatters the features and the sum picks which one: rx = 1 and ry =
                // 17 give 7 + 51 = 58, twice 29, and 18 % 4 = 2 selects the ?. At (2, 2) the sum
                // is 20 and at (28, 28) it is 280, neither a multiple of 29, so this branch does
                // not swallow U or D.
                cell = "@^?,"[(rx + ry) % 4];
            } else if (x == 2 && y == 2) {
                cell = 'U';
            } else if (last && rx == 28 && ry == 28) {
                cell = 'D';
            }
            row += cell;
        }
        XMLNode node("floor");
        node.addAttribute("data", row);
        text += node.toString();
    }
    return std::make_shared<XMLTree>(text + "</area>");
}

// What a populated level holds, in list order, and a short fingerprint of it.
std::string population(const Area& level) {
    std::string listing;
    for (int i = 0; i < level.getCreatureCount(); ++i) {
        const auto c = level.getCreature(i);
        listing += c->getUnmodifiedName().value_or("?") + "@" + std::to_string(c->getX()) + "," +
                   std::to_string(c->getY()) + ";";
    }
    listing += "|";
    for (int i = 0; i < level.getItemCount(); ++i) {
        const auto item = level.getItem(i);
        listing += std::to_string(item->getX()) + "," + std::to_string(item->getY()) + ";";
    }
    std::uint64_t hash = 1469598103934665603ull;
    // Each byte is mixed in by XOR and a multiplication that wraps at 64 bits, so the order of the
    // lists counts as well as their content.
    for (unsigned char c : listing) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return std::to_string(level.getCreatureCount()) + " creatures, " +
           std::to_string(level.getItemCount()) + " items, " + std::to_string(hash);
}

TEST_F(AreaMapFile, ARandomMapIsPopulatedWithTheSameCreaturesAndItemsForTheSameSeed) {
    struct Case {
        int across, down;
        std::uint64_t seed;
        std::string expected;
    };
    // The counts grow with the rooms: 34 creatures and 27 items for one room, 136 and 108 for
    // four. The fingerprint also covers names, places and list order, so a change in how many
    // random numbers the load draws, or in which order, tends to show here even when the counts
    // stay the same.
    const std::vector<Case> cases = {
        {1, 1, 7, "34 creatures, 27 items, 5786325271502404128"},
        {1, 1, 8, "34 creatures, 27 items, 2453853565237965014"},
        {2, 2, 11, "136 creatures, 108 items, 2285159900235082618"},
        {3, 1, 12, "102 creatures, 81 items, 842579712027715723"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.across) + " x " + std::to_string(c.down) + " rooms, seed " +
                     std::to_string(c.seed));
        // The seed is set anew for each case, because the load before it has used up numbers.
        // roomsMap itself draws none.
        Random::setSeed(c.seed);
        auto level = Area::createAreaFromData(roomsMap(c.across, c.down), false, false);
        EXPECT_EQ(population(*level), c.expected);
    }
}

} // namespace
} // namespace quarn
