/*
 * Levels are written to XML, read back and compared, and hand-written elements are fed to the
 * reader to fix what it does with damaged input. Area takes its first width times height children
 * as rooms and treats the rest as tiles, items or creatures by element name. Most round trips
 * compare whole texts with the ids removed, while order, ownership and the boss are checked on the
 * objects. Several tests also count log lines, so a rejected value has to be reported as well as
 * dropped.
 */
#include "support/game/GameTest.h"

#include "creatures/Boss.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Door.h"
#include "dungeons/Light.h"
#include "dungeons/Room.h"
#include "dungeons/Torch.h"
#include "equipment/Arrow.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Keeps document order and repeated names, so a comparison also covers the order of writing.
std::vector<std::string> childNames(const XMLNode& node) {
    std::vector<std::string> names;
    for (const auto& child : node.children()) {
        names.push_back(child->getName());
    }
    return names;
}

// Items made from an element take a fresh id each time, so round trips compare without ids.
std::string withoutIds(const std::string& text) {
    static const std::regex id(" id=\"[^\"]*\"");
    return std::regex_replace(text, id, "");
}

// The tree is a temporary that is gone on return; the shared pointer keeps the root alive.
std::shared_ptr<XMLNode> parse(const std::string& text) {
    return XMLTree(text).getRoot();
}

// Gives only the floor array, leaving out the other two that a room writes.
std::string roomText(const std::string& values) {
    return "<room><floor values=\"" + values + "\"/></room>";
}

// Puts commas between words only, so three times 1 gives 1,1,1 with no comma at the end.
std::string repeatWords(const std::string& word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i ? "," : "") + word;
    }
    return text;
}

std::shared_ptr<Arrow> pileOf(int count) {
    auto pile = std::make_shared<Arrow>();
    pile->setName(std::string("Arrow"));
    pile->setItemCount(count);
    pile->setLargeImagePath(std::string("items/arrow.png"));
    return pile;
}

class AreaSave : public test::GameTest {};

TEST_F(AreaSave, ALevelWritesRoomsTilesItemsAndCreaturesButNotTheHeroAndReadsBackInOrder) {
    auto level = std::make_shared<Area>(1, 1);
    for (int x = 1; x < 6; ++x) {
        level->setFloor(x, 1, true);
    }
    // A closed door: through an open one the torch's light would reach the hero's cell, and
    // lighting explores cells around wherever the hero stands, so the text read back could
    // differ by its explored cells.
    level->addTile(std::make_shared<Door>(0), 2, 1);
    // The torch owns its light, yet the light also stands in the level's tile list and is added
    // separately. It is not written as a child of its own: three tiles go in, two elements come
    // out, and reading restores the third.
    auto torch = std::make_shared<Torch>(Torch::SOUTH);
    level->addTile(torch, 4, 0);
    level->addTile(std::shared_ptr<Tile>(torch->getLight()), 4, 1);
    // Two piles on one cell stay apart: the reader pours nothing together.
    level->addStack(pileOf(5), 3, 1);
    level->addStack(pileOf(7), 3, 1);
    auto orc = Creature::createSubClass(std::string("orc"));
    ASSERT_TRUE(orc);
    level->addCreature(orc, 5, 1);
    auto hero = Player::create();
    level->addCreature(hero, 1, 1);

    auto written = level->toXMLTree();
    auto root = written->getRoot();
    EXPECT_EQ(childNames(*root),
              (std::vector<std::string>{"room", "door", "torch", "arrow", "arrow", "orc"}));
    EXPECT_EQ(root->toString(), "<area width=\"1\" height=\"1\">")
        << "no name, description or sheets: only the sizes";

    Area read(root);
    ASSERT_EQ(read.getTileCount(), 3);
    EXPECT_EQ(read.getTile(0)->getType(), "door");
    EXPECT_EQ(read.getTile(1)->getType(), "torch");
    auto readTorch = std::dynamic_pointer_cast<Torch>(read.getTile(1));
    // Compares pointers, so an equal but separate light would fail.
    EXPECT_EQ(read.getTile(2), std::static_pointer_cast<Tile>(readTorch->getLight()))
        << "the light follows its torch and is the torch's own";
    ASSERT_EQ(read.getItemCount(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<Arrow>(read.getItem(0))->getItemCount(), 5);
    EXPECT_EQ(std::dynamic_pointer_cast<Arrow>(read.getItem(1))->getItemCount(), 7);
    // Only the orc is left, as the hero was never written.
    ASSERT_EQ(read.getCreatureCount(), 1);
    EXPECT_EQ(read.getCreature(0)->getType(), "orc");
    EXPECT_TRUE(read.isFloor(3, 1));
    EXPECT_EQ(read.getWallTile(3, 1), Area::FLOOR_TILE) << "layers are computed afresh";

    // Written, read and written again: the same text.
    EXPECT_EQ(withoutIds(read.toXMLTree()->toString()), withoutIds(written->toString()));
}

TEST_F(AreaSave, CreatureOrderNamesSheetsAndTheBossSurviveTheRoundTrip) {
    auto level = std::make_shared<Area>(2, 1);
    level->setName(std::string("Deep hall"));
    // The ampersand and angle brackets must be escaped on writing and restored on reading.
    level->setDesc(std::string("Cold & <wet>"));
    auto corpse = Creature::createSubClass(std::string("beast"));
    auto rat = Creature::createSubClass(std::string("beast"));
    auto boss = Creature::createNamedCreature(std::string("Dedodu"));
    ASSERT_TRUE(corpse && rat && boss);
    // No floor was set, so this also shows that creatures on rock are saved. The corpse comes
    // first in the list and must keep that place.
    level->addCreature(corpse, 1, 1);
    corpse->setHealth(0);
    level->addCreature(rat, 2, 1);
    // A room is 31 cells wide, so x = 40 lies in the second room and the position has to survive
    // across rooms.
    level->addCreature(boss, 40, 10);
    auto text = level->toXMLTree()->toString();

    Area read(XMLTree(text).getRoot());
    EXPECT_EQ(read.getName(), std::optional<std::string>("Deep hall"));
    EXPECT_EQ(read.getDesc(), std::optional<std::string>("Cold & <wet>"));
    EXPECT_EQ(read.getWidth(), 2);
    EXPECT_EQ(read.getTotalWidth(), 62);
    ASSERT_EQ(read.getCreatureCount(), 3);
    EXPECT_TRUE(read.getCreature(0)->isDead()) << "a corpse stays a corpse";
    EXPECT_EQ(read.getCreature(1)->getHealth(), rat->getHealth());
    EXPECT_EQ(std::static_pointer_cast<Creature>(read.getBoss()), read.getCreature(2))
        << "the boss is looked up again";
    EXPECT_EQ(withoutIds(read.toXMLTree()->toString()), withoutIds(text));
    // Needs a check of its own, because withoutIds strips creature ids from the text comparison
    // too.
    EXPECT_EQ(read.getCreature(2)->getID(), boss->getID()) << "creatures keep their ids";
}

TEST_F(AreaSave, RoomArraysAreReplacedOnlyByThirtyOneDecimalWords) {
    const std::string all = repeatWords("2147483647", 31);
    struct Case {
        std::string values;
        bool replaced;
    };
    // The array is taken whole or not at all: a wrong count, a word that is no number, one beyond
    // the signed 32-bit range or an empty word after a last comma rejects it. Both ends of that
    // range are accepted.
    const Case cases[] = {
        {repeatWords("1", 30), false},          {repeatWords("1", 32), false},
        {repeatWords("1", 30) + ",x", false},   {repeatWords("1", 30) + ",4294967295", false},
        {repeatWords("1", 30) + ",", false},    {all, true},
        {repeatWords("-2147483648", 31), true},
    };
    for (const auto& c : cases) {
        Room room;
        // One cell is set beforehand so that an array left alone can be told from one cleared to
        // zeros.
        room.setFloor(0, 0, true);
        room.fromXMLNode(parse(roomText(c.values)));
        auto written = room.toXMLTree()->getRoot()->getChild(0)->getAttribute("values");
        if (c.replaced) {
            EXPECT_EQ(*written, c.values);
        } else {
            // Swaps the first 0 of 31 for a 1, which is how the cell set above is written.
            EXPECT_EQ(*written, "1" + repeatWords("0", 31).substr(1)) << c.values;
        }
    }
    // A fresh room writes 31 zeros thrice and nothing else.
    auto fresh = Room().toXMLTree()->getRoot();
    EXPECT_EQ(childNames(*fresh), (std::vector<std::string>{"floor", "known", "overlay"}));
    EXPECT_EQ(*fresh->getChild(2)->getAttribute("values"), repeatWords("0", 31));
}

TEST_F(AreaSave, ChildrenAfterTheRoomsAreKindsOrSkippedAndNullIsLogged) {
    auto level = std::make_shared<Area>(
        parse("<area width=\"1\" height=\"1\"><room/><foo/><null/><door x=\"2\" y=\"2\"/></area>"));
    // One room is due in a 1 by 1 level, so the remaining three are read as kinds: the unknown
    // name is passed over, the null leaves one log line and the door becomes a tile.
    ASSERT_EQ(level->getTileCount(), 1);
    EXPECT_EQ(level->getTile(0)->getType(), "door");
    EXPECT_EQ(logLines("null").size(), 1u);

    // The first children are rooms whatever their names: the door becomes the fourth room.
    Area square(parse("<area width=\"2\" height=\"2\"><room/><room/><room/>"
                      "<door x=\"1\" y=\"1\"/></area>"));
    EXPECT_EQ(square.getTileCount(), 0);
    // The cell (40, 40) lies in the fourth room, the one read from the door element, which holds
    // no floor.
    EXPECT_FALSE(square.isFloor(40, 40));
}

TEST_F(AreaSave, SizesAreTakenUnclampedWithinSixteenRoomsAndDamageGivesOneRockRoom) {
    struct Case {
        std::string attributes;
        int width;
        int height;
        bool logged;
    };
    // The limit is on the number of rooms, so 4 by 2 passes and 17 by 1 does not. The pair of -3
    // matters because its product is 9: each side has to be checked by itself, not just the
    // product.
    const Case cases[] = {
        {"width=\"4\" height=\"2\"", 4, 2, false},
        {"width=\"3\" height=\"2\"", 3, 2, false},
        {"width=\"2147483647\" height=\"1\"", 1, 1, true},
        {"width=\"0\" height=\"1\"", 1, 1, true},
        {"width=\"-3\" height=\"-3\"", 1, 1, true},
        {"width=\"x\" height=\"1\"", 1, 1, true},
        {"width=\"17\" height=\"1\"", 1, 1, true},
        {"height=\"1\"", 1, 1, true},
    };
    for (const auto& c : cases) {
        // The log grows over the whole loop, so each case compares with the count before it.
        auto before = logLines("rooms is damaged").size();
        // A row of floor in the first room shows whether the rooms were read from the element.
        Area level(parse("<area " + c.attributes + ">" + roomText(repeatWords("1", 31)) +
                         "<door x=\"0\" y=\"0\"/></area>"));
        EXPECT_EQ(level.getWidth(), c.width) << c.attributes;
        EXPECT_EQ(level.getHeight(), c.height) << c.attributes;
        EXPECT_EQ(level.getTotalWidth(), 31 * c.width);
        EXPECT_EQ(logLines("rooms is damaged").size() - before, c.logged ? 1u : 0u);
        if (c.logged) {
            // The element does hold floor at (0, 0) and a door, so rock and an empty tile list
            // show that none of its children were read.
            EXPECT_FALSE(level.isFloor(0, 0)) << "damage reads as rock";
            EXPECT_EQ(level.getTileCount(), 0) << "and with empty lists";
        } else {
            EXPECT_TRUE(level.isFloor(0, 0));
            // The second room is read from the door element and any further ones have no element,
            // yet the level keeps its full width.
            EXPECT_FALSE(level.isFloor(31, 0)) << "missing rooms are rock";
            EXPECT_EQ(level.getWallTile(31 * c.width - 1, 0), Area::VOID_TILE);
        }
    }
}

TEST_F(AreaSave, SheetsOutsideTheImageFolderAreDroppedAndTheRestIsKept) {
    Area level(parse("<area width=\"1\" height=\"1\" tileset=\"../x.png\" "
                     "overset=\"/etc/y.png\" floorset=\"dungeon/floor.png\"><room/></area>"));
    // One path climbs out of the folder and the other is absolute; each is dropped with its own
    // log line, and neither is written back as an attribute.
    EXPECT_FALSE(level.getTileset());
    EXPECT_FALSE(level.getOverset());
    EXPECT_EQ(level.getFloorset(), std::optional<std::string>("dungeon/floor.png"));
    EXPECT_EQ(logLines("outside the image folder").size(), 2u);
    EXPECT_EQ(level.toXMLTree()->getRoot()->toString(),
              "<area width=\"1\" height=\"1\" floorset=\"dungeon/floor.png\">");
}

// A null element leaves zero rooms, unlike damaged sizes, which give one room of rock. Queries for
// a room or a cell must still answer.
TEST_F(AreaSave, NoElementGivesALevelWithoutRooms) {
    Area level(std::shared_ptr<XMLNode>{});
    EXPECT_EQ(level.getTotalWidth(), 0);
    EXPECT_FALSE(level.getRoom(0, 0));
    EXPECT_FALSE(level.isFloor(0, 0));
}

} // namespace
} // namespace quarn
