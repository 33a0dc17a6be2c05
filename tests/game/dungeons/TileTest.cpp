/*
 * Tests what all tiles share: the status word with its packed numbers and flags, the cell, the
 * names for messages, and reading, writing and copying. A small tile class with defaults of its
 * own stands in for real kinds, so a test can see whether defaults were applied or a saved state
 * was taken as it is. State is mostly checked through the written element, because its text shows
 * every bit of the status at once. The last tests turn element names into tiles.
 */
#include "dungeons/Tile.h"

#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

// A kind with defaults of its own, so that a test can tell the base reading from a kind's.
class KindTile : public Tile {
public:
    // Has to match the two flags set in the first constructor, since the test of the written
    // status adds it to the expected value.
    static constexpr int DEFAULTS = HIDABLE | TRAPABLE;

    explicit KindTile(const std::string& kind) : Tile(kind) {
        setName("bear trap");
        setHidable(true);
        setTrapable(true);
    }
    // Sets no name or flags before reading. Whatever the element leaves out stays as the base
    // constructor made it, which is how a missing default becomes visible.
    KindTile(const std::string& kind, const std::shared_ptr<XMLNode>& node) : Tile(kind) {
        fromXMLNode(node);
    }
    KindTile(const KindTile& other) = default;

    // Goes through the copy constructor of Tile, so the copy tests exercise the base class and not
    // code of this class.
    std::shared_ptr<Tile> duplicate() const override { return std::make_shared<KindTile>(*this); }
    int getImageIndex() const override { return -1; }
    std::optional<std::string> onEntry() override { return std::nullopt; }
    std::optional<std::string> onLook() override { return std::nullopt; }
    void playEntrySound(const std::shared_ptr<Creature>&) override {}
};

std::shared_ptr<XMLNode> element(const std::string& text) {
    // The tree is a temporary that ends with this line; the node is returned as a shared pointer
    // and is used after that.
    return XMLTree(text).getRoot();
}

std::string written(const Tile& tile) {
    return tile.toXMLTree()->toString();
}

struct FieldCase {
    const char* what;
    int value;
    int expected;
};

TEST(TileTest, PackedFieldsClampAndLeaveTheOtherBitsAlone) {
    // Values are clamped, not cut to their low bits: 20 becomes 15, whereas masking with 15 would
    // give 4, and -3 becomes 0.
    const std::vector<FieldCase> cases = {
        {"in range", 5, 5}, {"above", 20, 15}, {"below", -3, 0}, {"top", 15, 15}, {"zero", 0, 0}};
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        KindTile tile("door");
        // The neighbours get values that are neither empty nor full, so a write that spills over
        // or clears too much shows up in them.
        tile.setLightRadius(2);
        tile.setSubData(9);
        tile.setLocked(true);
        tile.setSubType(c.value);
        EXPECT_EQ(tile.getSubType(), c.expected);
        EXPECT_EQ(tile.getLightRadius(), 2);
        EXPECT_EQ(tile.getSubData(), 9);
        EXPECT_TRUE(tile.isLocked());

        tile.setSubData(c.value);
        EXPECT_EQ(tile.getSubData(), c.expected);
        EXPECT_EQ(tile.getSubType(), c.expected);
        EXPECT_EQ(tile.getLightRadius(), 2);
    }
    KindTile tile("door");
    // The sub type, the sub data and the defaults are all filled, then the light radius is driven
    // to both ends. It has only 0 to 3, so 7 becomes 3 and -1 becomes 0, and the full neighbours
    // must not move.
    tile.setSubType(15);
    tile.setSubData(15);
    tile.setLightRadius(7);
    EXPECT_EQ(tile.getLightRadius(), 3);
    tile.setLightRadius(-1);
    EXPECT_EQ(tile.getLightRadius(), 0);
    EXPECT_EQ(tile.getSubType(), 15);
    EXPECT_EQ(tile.getSubData(), 15);
    EXPECT_TRUE(tile.isHidable());
}

// Setter and getter are member pointers, so one loop can run the same two checks on every flag.
struct FlagCase {
    const char* name;
    int bit;
    void (Tile::*set)(bool);
    bool (Tile::*test)() const;
};

TEST(TileTest, EachFlagOwnsExactlyItsBit) {
    const std::vector<FlagCase> flags = {
        {"broken", Tile::BROKEN, &Tile::setBroken, &Tile::isBroken},
        {"burnable", Tile::BURNABLE, &Tile::setBurnable, &Tile::isBurnable},
        {"freezable", Tile::FREEZABLE, &Tile::setFreezable, &Tile::isFreezable},
        {"shockable", Tile::SHOCKABLE, &Tile::setShockable, &Tile::isShockable},
        {"poisonable", Tile::POISONABLE, &Tile::setPoisonable, &Tile::isPoisonable},
        {"infectable", Tile::INFECTABLE, &Tile::setInfectable, &Tile::isInfectable},
        {"decursable", Tile::DECURSABLE, &Tile::setDecursable, &Tile::isDecursable},
        {"dispellable", Tile::DISPELLABLE, &Tile::setDispellable, &Tile::isDispellable},
        {"closable", Tile::CLOSABLE, &Tile::setClosable, &Tile::isClosable},
        {"closed", Tile::CLOSED, &Tile::setClosed, &Tile::isClosed},
        {"lockable", Tile::LOCKABLE, &Tile::setLockable, &Tile::isLockable},
        {"locked", Tile::LOCKED, &Tile::setLocked, &Tile::isLocked},
        {"trapable", Tile::TRAPABLE, &Tile::setTrapable, &Tile::isTrapable},
        {"trapped", Tile::TRAPPED, &Tile::setTrapped, &Tile::isTrapped},
        {"hidable", Tile::HIDABLE, &Tile::setHidable, &Tile::isHidable},
        {"hidden", Tile::HIDDEN, &Tile::setHidden, &Tile::isHidden},
        {"triggerable", Tile::TRIGGERABLE, &Tile::setTriggerable, &Tile::isTriggerable},
        {"triggered", Tile::TRIGGERED, &Tile::setTriggered, &Tile::isTriggered},
        {"impassable", Tile::IMPASSABLE, &Tile::setImpassable, &Tile::isImpassable},
    };
    for (const FlagCase& flag : flags) {
        SCOPED_TRACE(flag.name);
        KindTile tile("door");
        // Clears the two default flags from the constructor, so that the written status is exactly
        // the one bit that is set next.
        tile.fromXMLNode(element("<door status=\"0\"/>"));
        (tile.*flag.set)(true);
        EXPECT_TRUE((tile.*flag.test)());
        // Searching with both quotation marks compares the whole number; without the closing one,
        // 1 would also be found in 16.
        EXPECT_NE(written(tile).find("status=\"" + std::to_string(flag.bit) + "\""),
                  std::string::npos)
            << written(tile);
        // Every other flag set, then this one cleared: only its bit goes.
        tile.fromXMLNode(element("<door status=\"" + std::to_string(0x7FFFFFFF) + "\"/>"));
        (tile.*flag.set)(false);
        EXPECT_FALSE((tile.*flag.test)());
        // The start value has every bit but the sign bit, so the written number must be that value
        // less this flag and nothing else.
        EXPECT_NE(written(tile).find("status=\"" + std::to_string(0x7FFFFFFF & ~flag.bit) + "\""),
                  std::string::npos)
            << written(tile);
    }
}

TEST(TileTest, VisibleIsTheOppositeOfHidden) {
    KindTile tile("trap");
    tile.setHidden(false);
    EXPECT_TRUE(tile.isVisible());
    // There is no second flag for this: setVisible() writes the hidden one the other way round.
    tile.setVisible(false);
    EXPECT_TRUE(tile.isHidden());
    EXPECT_FALSE(tile.isVisible());
    tile.setVisible(true);
    EXPECT_FALSE(tile.isHidden());
}

TEST(TileTest, ANegativeCellIsIgnored) {
    KindTile tile("door");
    tile.setLocation(3, 8);
    // One negative coordinate rejects the pair, so the 5 is not stored either and the tile cannot
    // end up half moved. Zero is a valid cell.
    tile.setLocation(-1, 5);
    EXPECT_EQ(tile.getX(), 3);
    EXPECT_EQ(tile.getY(), 8);
    tile.setLocation(4, -1);
    EXPECT_EQ(tile.getX(), 3);
    EXPECT_EQ(tile.getY(), 8);
    tile.setLocation(0, 0);
    EXPECT_EQ(tile.getX(), 0);
    EXPECT_EQ(tile.getY(), 0);
}

struct NameCase {
    std::optional<std::string> name;
    std::optional<std::string> prefixed;
    std::optional<std::string> prefixedCapital;
    std::optional<std::string> the;
    std::optional<std::string> theCapital;
};

TEST(TileTest, NamesForMessages) {
    // The whole name is put in lower case before the article goes in front, and only the article
    // is capitalised: Upper Door becomes an upper door or An upper door. The article follows the
    // first letter. An empty name still gets one, with its space, while null text counts as no
    // name.
    const std::vector<NameCase> cases = {
        {"entrance", "an entrance", "An entrance", "the entrance", "The entrance"},
        {"Orb", "an orb", "An orb", "the orb", "The orb"},
        {"bear trap", "a bear trap", "A bear trap", "the bear trap", "The bear trap"},
        {"Upper Door", "an upper door", "An upper door", "the upper door", "The upper door"},
        {"Wall Torch", "a wall torch", "A wall torch", "the wall torch", "The wall torch"},
        {"", "a ", "A ", "the ", "The "},
        {"null", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        KindTile tile("door");
        tile.setName(c.name);
        EXPECT_EQ(tile.getPrefixedName(false), c.prefixed);
        EXPECT_EQ(tile.getPrefixedName(true), c.prefixedCapital);
        EXPECT_EQ(tile.getTheName(false), c.the);
        EXPECT_EQ(tile.getTheName(true), c.theCapital);
        // The plain name is returned as it was stored, without the lower case used in messages.
        EXPECT_EQ(tile.toString(), tile.getName());
    }
}

TEST(TileTest, NullTextClearsNameAndDescriptionAndOtherTextIsKept) {
    KindTile tile("sign");
    // Capitals, the double space and the space at the end must all survive; text is not trimmed or
    // tidied on the way in.
    tile.setDesc("Beware of the  Dog ");
    EXPECT_EQ(tile.getDesc(), "Beware of the  Dog ");
    tile.setDesc("null");
    EXPECT_EQ(tile.getDesc(), std::nullopt);
    // Only the exact lower-case word clears the text; in capitals it is an ordinary name.
    tile.setName("NULL");
    EXPECT_EQ(tile.getName(), "NULL");
    tile.setName(std::nullopt);
    EXPECT_EQ(tile.getName(), std::nullopt);
}

TEST(TileTest, ElementHasOnlyCellAndStatusWithoutNameOrDescription) {
    // Built by reading, because the other constructor would have given the tile a name. The
    // written form leaves the absent attributes out instead of writing them empty, so reading it
    // back gives no name again.
    KindTile tile("door", element("<door x=\"4\" y=\"9\" status=\"1024\"/>"));
    EXPECT_EQ(written(tile), "<door x=\"4\" y=\"9\" status=\"1024\"/>\n");
    KindTile back("door", tile.toXMLTree()->getRoot());
    EXPECT_EQ(back.getName(), std::nullopt);
    EXPECT_EQ(back.getDesc(), std::nullopt);
    EXPECT_EQ(written(back), written(tile));
}

TEST(TileTest, ElementKeepsAttributeOrderAndCodesEntities) {
    KindTile tile("sign");
    tile.setName("a \"quoted\" <sign> & more");
    // A tab or line break written plainly in an attribute is turned into a space by a standard XML
    // reader, so such characters have to be coded to come back unchanged.
    tile.setDesc("Don't\ttouch & run;\nreally");
    tile.setLocation(30, 61);
    tile.setSubType(3);
    tile.setImpassable(true);
    const std::string once = written(tile);
    // rfind() with position 0 matches only at the start, so this asks whether the text begins with
    // the name attribute.
    EXPECT_EQ(once.rfind("<sign name=", 0), 0U) << once;
    EXPECT_LT(once.find(" desc="), once.find(" x=\"30\"")) << once;
    EXPECT_LT(once.find(" x="), once.find(" y=\"61\"")) << once;
    // The 12 is the sub type, 3 << 2, joined with the impassable flag and the two defaults.
    EXPECT_NE(
        once.find(" status=\"" + std::to_string(Tile::IMPASSABLE | KindTile::DEFAULTS | 12) + "\""),
        std::string::npos)
        << once;

    // Read from the text, written, read and written again: the same text and the same values.
    KindTile back("sign", element(once));
    EXPECT_EQ(back.getName(), tile.getName());
    EXPECT_EQ(back.getDesc(), tile.getDesc());
    EXPECT_EQ(written(back), once);
    KindTile again("sign", element(written(back)));
    EXPECT_EQ(written(again), once);
}

TEST(TileTest, ReadingAnElementAppliesNoKindDefaults) {
    // Hidden and trapped are given without hidable and trapable, a mix the constructor with
    // defaults would not leave. Both missing flags have to stay off.
    const int status = Tile::HIDDEN | Tile::TRAPPED;
    KindTile trap("trap",
                  element("<trap x=\"1\" y=\"2\" status=\"" + std::to_string(status) + "\"/>"));
    EXPECT_TRUE(trap.isHidden());
    EXPECT_TRUE(trap.isTrapped());
    EXPECT_FALSE(trap.isHidable());
    EXPECT_FALSE(trap.isTrapable());
    EXPECT_EQ(trap.getName(), std::nullopt);
    EXPECT_EQ(written(trap), "<trap x=\"1\" y=\"2\" status=\"" + std::to_string(status) + "\"/>\n");
}

struct ReadCase {
    const char* what;
    const char* text;
    int x;
    int y;
    std::optional<std::string> name;
};

// Numbers and text differ when absent: a missing x, y or status keeps the old value, while a
// missing name or description clears it. Present but unreadable numbers, including those too large
// for an int, are stored as INT_MIN.
TEST(TileTest, ReadingKeepsAbsentNumbersAndStoresBrokenOnesAsTheFailureValue) {
    const std::vector<ReadCase> cases = {
        {"nothing", "<door/>", 7, 8, std::nullopt},
        {"only x", "<door x=\"2\"/>", 2, 8, std::nullopt},
        {"malformed x", "<door x=\"two\" y=\"3\"/>", INT_MIN, 3, std::nullopt},
        {"out of range y", "<door y=\"99999999999\"/>", 7, INT_MIN, std::nullopt},
        {"negative kept as written", "<door x=\"-4\" y=\"-1\"/>", -4, -1, std::nullopt},
        {"name", "<door name=\"gate\" x=\"1\" y=\"1\"/>", 1, 1, "gate"},
        {"null name", "<door name=\"null\"/>", 7, 8, std::nullopt},
        {"empty name", "<door name=\"\"/>", 7, 8, ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        KindTile tile("door");
        // The old cell and description are set so that each row shows what was kept and what was
        // cleared.
        tile.setLocation(7, 8);
        tile.setDesc("old");
        tile.fromXMLNode(element(c.text));
        EXPECT_EQ(tile.getX(), c.x);
        EXPECT_EQ(tile.getY(), c.y);
        EXPECT_EQ(tile.getName(), c.name);
        EXPECT_EQ(tile.getDesc(), std::nullopt);
        EXPECT_TRUE(tile.isHidable()) << "absent status keeps the word";
    }
    KindTile tile("door");
    tile.setLocation(5, 5);
    // A null node leaves everything alone, the name too, unlike an empty element.
    tile.fromXMLNode(nullptr);
    EXPECT_EQ(tile.getName(), "bear trap");
    EXPECT_EQ(tile.getX(), 5);

    tile.fromXMLNode(element("<door status=\"junk\"/>"));
    EXPECT_NE(written(tile).find("status=\"" + std::to_string(INT_MIN) + "\""), std::string::npos);
    // The failure value is the sign bit alone, which carries nothing.
    EXPECT_FALSE(tile.isImpassable());
    EXPECT_FALSE(tile.isHidable());
    EXPECT_EQ(tile.getSubType(), 0);
}

TEST(TileTest, CopyTakesTheStateButNoNegativeCell) {
    KindTile source("trap");
    source.setDesc("rusty");
    source.setLocation(12, 3);
    source.setSubType(4);
    const auto copy = source.duplicate();
    EXPECT_EQ(written(*copy), written(source));
    EXPECT_EQ(copy->getType(), "trap");

    // Status 4 is 1 << 2, so the sub type is 1. The copy takes name and status but refuses the
    // negative cell as a pair, so it lands on 0,0 and the valid 6 is lost as well.
    KindTile away("trap", element("<trap name=\"pit\" x=\"-1\" y=\"6\" status=\"4\"/>"));
    const auto placed = away.duplicate();
    EXPECT_EQ(placed->getX(), 0);
    EXPECT_EQ(placed->getY(), 0);
    EXPECT_EQ(placed->getName(), "pit");
    EXPECT_EQ(placed->getSubType(), 1);
    // The copy is a tile of its own.
    placed->setName("other");
    EXPECT_EQ(away.getName(), "pit");
}

TEST(TileTest, ExperienceIsTheSameForEveryKind) {
    KindTile tile("door");
    EXPECT_EQ(tile.getBreakExperience(), 3);
    EXPECT_EQ(tile.getUnlockExperience(), 5);
    EXPECT_EQ(tile.getDisarmExperience(), 5);
}

TEST(TileTest, KindWordsOfTheLevelSave) {
    // Runs over the list itself, so a kind added there is covered without a change here.
    for (const char* name : Tile::SUB_CLASSES) {
        EXPECT_TRUE(Tile::isSubClass(std::string(name))) << name;
    }
    // The match is exact: another case or a trailing space makes a word unknown, and so does
    // having no word at all.
    for (const std::optional<std::string>& name :
         {std::optional<std::string>("light"), std::optional<std::string>("Door"),
          std::optional<std::string>(""), std::optional<std::string>("door "),
          std::optional<std::string>()}) {
        EXPECT_FALSE(Tile::isSubClass(name)) << name.value_or("(none)");
    }
}

TEST(TileTest, CreateSubClassGivesNoneForNoKind) {
    // No node, a node without a kind and an unknown kind all give null instead of an exception, so
    // a caller that reads a level has to check the result.
    EXPECT_EQ(Tile::createSubClass(nullptr), nullptr);
    EXPECT_EQ(Tile::createSubClass(XMLNode::create()), nullptr);
    for (const char* text : {"<light x=\"1\" y=\"1\" status=\"2\"/>", "<dragon/>", "<Torch/>"}) {
        EXPECT_EQ(Tile::createSubClass(element(text)), nullptr) << text;
    }
}

} // namespace
} // namespace quarn
