/*
 * Checks that the closed word in a design's header reaches the game. A design is written as text,
 * MapMaker turns it into an XML map, and the game's own reader and Area load that map again, so
 * both the file's attributes and the behaviour of the gate are compared.
 */
#include "MapMaker.h"

#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Gate.h"
#include "support/game/GameTest.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

// A walled room of 31 x 31 cells with one gate in its middle.
std::string gateRoom(const std::string& header) {
    std::string text = header + "\n";
    for (int y = 0; y < 31; ++y) {
        std::string row(31, y == 0 || y == 30 ? '#' : '.');
        row.front() = '#';
        row.back() = '#';
        // Rows and columns run from 0 to 30, so 15 is the middle; the same 15, 15 is looked up as
        // a tile below.
        if (y == 15) {
            row[15] = ':';
        }
        text += row + "\n";
    }
    return text;
}

// Keeps the order of the attributes, which the test compares too, and gives an empty list when the
// root has none.
std::vector<std::string> attributeNames(const XMLNode& root) {
    std::vector<std::string> names;
    for (const auto& attribute : root.getAttributes().value_or(XMLNode::Attributes{})) {
        names.push_back(attribute.getName());
    }
    return names;
}

class MapMakerTest : public test::GameTest {};

TEST_F(MapMakerTest, AClosedDesignWritesTheWordAndItsGatesStartClosed) {
    struct Case {
        const char* header;
        std::vector<std::string> attributes;
        bool closed;
    };
    const Case cases[] = {
        {"map gates.xml fixed closed", {"random", "closed", "width", "height", "checksum"}, true},
        {"map gates.xml fixed", {"random", "width", "height", "checksum"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const auto designs = dir / "designs";
        std::filesystem::create_directories(designs);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before makeAll() reads it.
        std::ofstream(designs / "gates.txt") << gateRoom(c.header);

        std::string error;
        ASSERT_TRUE(MapMaker::makeAll(designs, error)) << error;
        const auto written = Singletons::readData("data/dungeons/gates.xml");
        ASSERT_TRUE(written) << "the map is stamped with a checksum the game accepts";
        EXPECT_EQ(attributeNames(*written->getRoot()), c.attributes);

        const auto level = Area::createAreaFromFile("data/dungeons/gates.xml", false);
        const auto gate = std::dynamic_pointer_cast<Gate>(level->getTile(15, 15));
        ASSERT_TRUE(gate);
        EXPECT_EQ(gate->isImpassable(), c.closed);
        EXPECT_EQ(level->isPassable(15, 15, false), !c.closed);
    }
}

} // namespace
} // namespace quarn
