/*
 * Checks how an item grid is written to an XML element and read back. One test writes a filled
 * grid, renames the element and reads a second grid from its text; the other reads hand-written
 * elements with missing or damaged attributes. Size and flag come from the attributes, the items
 * from the child elements.
 */
#include "support/game/GameTest.h"

#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

class ItemArrayElementTest : public test::GameTest {};

// The tree is a local, so the returned root must stay usable after the tree is gone.
std::shared_ptr<XMLNode> parse(const std::string& text) {
    XMLTree tree{text};
    return tree.getRoot();
}

TEST_F(ItemArrayElementTest, AGridReadBackHoldsTheSameItemsInTheirCellsUnderFreshIds) {
    ItemArray stock(12, 3);
    auto dagger = Item::createItem("Dagger", true);
    auto ration = Item::createItem("Food Ration", true);
    ASSERT_TRUE(stock.addItem(dagger));
    ASSERT_TRUE(stock.addItem(ration));
    // Set before the grid is written, so the element carries "dagger-1" and the id check below can
    // show that reading does not take it over.
    dagger->setID(std::string("dagger-1"));
    const auto tree = stock.toXMLTree();
    const auto root = tree->getRoot();
    EXPECT_EQ(root->getName(), "itemarray");
    EXPECT_EQ(root->getAttribute("width"), "12");
    EXPECT_EQ(root->getAttribute("height"), "3");
    EXPECT_EQ(root->getAttribute("usetemp"), "false");
    ASSERT_EQ(root->countChildren(), 2);

    // Reading does not depend on the element's name: the renamed root still gives 12 x 3 and two
    // items.
    root->setName("merchandise");
    ItemArray read(XMLTree::create(tree->toString())->getRoot());
    EXPECT_EQ(read.getWidth(), 12);
    EXPECT_EQ(read.getHeight(), 3);
    ASSERT_EQ(read.getItemCount(), 2);
    EXPECT_EQ(read.getItem(0)->getStoredName(), "Dagger");
    EXPECT_NE(read.getItem(0)->getID(), std::optional<std::string>("dagger-1"));
    EXPECT_EQ(read.getItem(1)->getX(), ration->getX());
    EXPECT_EQ(read.getItem(1)->getY(), ration->getY());
    EXPECT_NE(read.getItem(0), dagger);

    read.fromXMLNode(tree->getRoot());
    EXPECT_EQ(read.getItemCount(), 4) << "reading again appends";
}

TEST_F(ItemArrayElementTest, SizesFlagsAndUnknownChildrenReadAsTheElementSays) {
    struct Case {
        const char* element;
        int width;
        int height;
        bool temp;
        int items;
    };
    // A missing width reads as 0, the text "x" as the lowest int. The unknown sword child is
    // dropped while the food after it still loads.
    const Case cases[] = {
        {R"(<itemarray height="3" usetemp="yes"/>)", 0, 3, true, 0},
        {R"(<itemarray width="x" height="2" usetemp="n"/>)", -2147483648, 2, false, 0},
        {R"(<itemarray width="7" height="7"><sword/><food name="Food Ration" x="1" y="1"/>)"
         R"(</itemarray>)",
         7, 7, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        ItemArray grid(parse(c.element));
        EXPECT_EQ(grid.getWidth(), c.width);
        EXPECT_EQ(grid.getHeight(), c.height);
        EXPECT_EQ(grid.isUsingTempLocations(), c.temp);
        EXPECT_EQ(grid.getItemCount(), c.items);
    }
    ItemArray empty(parse(R"(<itemarray/>)"));
    EXPECT_FALSE(empty.addItem(Item::createItem("Dagger", true))) << "no room in a 0 x 0 grid";
    ItemArray untouched(4, 4);
    untouched.fromXMLNode(nullptr);
    EXPECT_EQ(untouched.getWidth(), 4);
}

} // namespace
} // namespace quarn
