/*
 * Feeds saved door, trap, trigger, shroom and storage elements, several of them damaged, through
 * Tile::createSubClass and checks which class comes out. A tile made from a table row is asked for
 * its picture, its lines and, where it can be used, its use difficulty and damage, with a hero in
 * place. It is then written, read again and written once more, and the two writings must agree. A
 * second test uses bare element names without attributes.
 */
#include "dungeons/Door.h"
#include "dungeons/Shroom.h"
#include "dungeons/Storage.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"

#include "creatures/Player.h"
#include "support/game/GameTest.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace quarn {
namespace {

class FeatureElementsTest : public test::GameTest {};

// Drops the id of the root's direct children before the text is made, so that two writings of a
// storage compare equal whatever ids its contents carry. Attributes of the root itself stay.
std::string written(const Tile& tile) {
    const auto tree = tile.toXMLTree();
    for (const auto& child : tree->getRoot()->children()) {
        child->removeAttribute("id");
    }
    return tree->toString();
}

struct ElementRow {
    const char* what;
    const char* text;
    const std::type_info& kind;
};

// Saved elements, damaged ones among them, read through the kind table: each gives its kind,
// answers every question without failing, and writes back exactly what it reads again.
TEST_F(FeatureElementsTest, DamagedElementsReadIntoTheirKindAndComeBackTheSame) {
    // The damage varies: words where numbers belong, missing attributes, an unknown child, and a
    // ty of 99999999999, which is beyond the 2147483647 a 32-bit int can hold.
    const std::vector<ElementRow> rows = {
        {"door, malformed status", "<door name=\"door\" x=\"1\" y=\"1\" status=\"locked\"/>",
         typeid(Door)},
        {"door, entities in the name",
         "<door name=\"a &lt;door&gt; &amp; &quot;more&quot;\" x=\"2\" y=\"2\" "
         "status=\"9437184\"/>",
         typeid(Door)},
        {"trap, unknown kind, no name", "<trap x=\"1\" y=\"2\" status=\"60\"/>", typeid(Trap)},
        {"trap, damage without expression",
         "<trap name=\"spike trap\" status=\"4\"><damage properties=\"2\"/></trap>", typeid(Trap)},
        {"trigger, malformed target",
         "<trigger name=\"tripwire\" status=\"4\" tx=\"x\" ty=\"99999999999\"/>", typeid(Trigger)},
        {"shroom, negative cell", "<shroom name=\"mushroom patch\" x=\"-4\" y=\"3\" status=\"0\"/>",
         typeid(Shroom)},
        {"storage, unknown and damaged children",
         "<storage name=\"table\" status=\"24\"><chair/><damage expression=\"D3\"/>"
         "<food name=\"Blood Cap\" width=\"many\"/></storage>",
         typeid(Storage)},
        {"storage, kind out of range", "<storage status=\"1073741884\"/>", typeid(Storage)},
    };
    auto hero = Player::create();
    Singletons::player = hero;
    for (const ElementRow& row : rows) {
        SCOPED_TRACE(row.what);
        const auto tile = Tile::createSubClass(XMLTree(row.text).getRoot());
        // A failed ASSERT leaves the whole test and not just this row; without it the next line
        // would dereference null.
        ASSERT_NE(tile, nullptr);
        // typeid looks at the dynamic class, so a subclass of the expected kind fails here
        // although a dynamic_cast would accept it.
        EXPECT_EQ(typeid(*tile), row.kind);
        const int image = tile->getImageIndex();
        // 16 * 19 is 304, so indices from -1 to 303 pass.
        EXPECT_TRUE(image >= -1 && image < 16 * 19) << image;
        (void)tile->onEntry();
        (void)tile->onLook();
        tile->playEntrySound(hero);
        if (auto* usable = dynamic_cast<Usable*>(tile.get())) {
            (void)usable->getUseDifficulty(hero);
            (void)usable->getUseDamage();
        }
        const std::string once = written(*tile);
        const auto back = Tile::createSubClass(XMLTree(once).getRoot());
        ASSERT_NE(back, nullptr);
        // Compared with the first writing and not with row.text, since a malformed value such as
        // status="locked" need not come back as it stood.
        EXPECT_EQ(written(*back), once);
    }
}

TEST_F(FeatureElementsTest, EveryKindWordMakesItsKind) {
    // The tile is a temporary that dies with this statement, so the cast pointer is only compared
    // with null and never kept.
    EXPECT_NE(dynamic_cast<Door*>(Tile::createSubClass(XMLNode::create("door")).get()), nullptr);
    EXPECT_NE(dynamic_cast<Trap*>(Tile::createSubClass(XMLNode::create("trap")).get()), nullptr);
    EXPECT_NE(dynamic_cast<Trigger*>(Tile::createSubClass(XMLNode::create("trigger")).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<Shroom*>(Tile::createSubClass(XMLNode::create("shroom")).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<Storage*>(Tile::createSubClass(XMLNode::create("storage")).get()),
              nullptr);
    // Kind words are case-sensitive: an unknown one gives null instead of a plain tile.
    EXPECT_EQ(Tile::createSubClass(XMLNode::create("Door")), nullptr);
}

} // namespace
} // namespace quarn
