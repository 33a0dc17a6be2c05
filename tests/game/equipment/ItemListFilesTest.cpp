/*
 * Checks the XML files that hold the item lists: how they are built when missing, kept when their
 * checksum holds, and replaced when damaged. A table gives the path, the expected weight and row
 * count, and the builder for each list, and the tests compare the files under the test's base
 * folder with stored copies. The builders return the tree in use, so file, tree and write time can
 * be checked against each other. Item::getItemLists hands out one shared set of lists, which
 * outlives a single test.
 */
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/ItemList.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Shield.h"
#include "equipment/Tome.h"
#include "equipment/Tool.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "support/game/GameTest.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace quarn {
namespace {

using test::GameTest;

// The weight is the probability expected on the root element, rows is the expected number of its
// children, and build both loads the list and writes its file when that is needed.
struct ListFile {
    const char* path;
    const char* name;
    int weight;
    int rows;
    std::shared_ptr<XMLTree> (*build)();
};

// In list index order.
const ListFile LIST_FILES[] = {
    {"data/armours.xml", "Armour list", 16, 14, &Armour::createArmourList},
    {"data/weapons.xml", "Weapon list", 24, 24, &Weapon::createWeaponList},
    {"data/shields.xml", "Shield list", 8, 8, &Shield::createShieldList},
    {"data/arrows.xml", "Arrow list", 16, 5, &Arrow::createArrowList},
    {"data/amulets.xml", "Amulet list", 1, 22, &Amulet::createAmuletList},
    {"data/rings.xml", "Ring list", 1, 22, &Ring::createRingList},
    {"data/scrolls.xml", "Scroll list", 4, 20, &Scroll::createScrollList},
    {"data/potions.xml", "Potion list", 4, 24, &Potion::createPotionList},
    {"data/wands.xml", "Wand list", 1, 22, &Wand::createWandList},
    {"data/tomes.xml", "Tome list", 2, 30, &Tome::createTomeList},
    {"data/tools.xml", "Tool list", 0, 5, &Tool::createToolList},
    {"data/foods.xml", "Food list", 4, 10, &Food::createFoodList},
    {"data/coins.xml", "Coin list", 8, 1, &Coin::createCoinList},
};

// Binary mode keeps line ends as they are, so comparisons are exact to the byte. A file that
// cannot be opened gives an empty string.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folder part of the path is dropped: "data/rings.xml" is looked up as "rings.xml" in the
// item-lists folder of the test data.
std::filesystem::path expectedFile(const char* path) {
    return std::filesystem::path(QUARN_TEST_DATA) / "item-lists" /
           std::filesystem::path(path).filename();
}

class ItemListFiles : public GameTest {};

TEST_F(ItemListFiles, AnEmptyBasePathGetsTheShippedFilesAndASecondRunRewritesNothing) {
    // The loader's own first use builds the lists from nothing; in a process whose lists were
    // loaded under another base path the builders it calls do the same here.
    const auto& lists = Item::getItemLists();
    ASSERT_EQ(lists.size(), std::size(LIST_FILES));
    for (const auto& file : LIST_FILES) {
        // Lists already loaded earlier in the process are not loaded again, so their files may be
        // missing from this folder. Only the missing ones are built here.
        if (!std::filesystem::exists(dir / file.path)) {
            file.build();
        }
    }

    std::map<std::string, std::filesystem::file_time_type> written;
    for (std::size_t i = 0; i < std::size(LIST_FILES); ++i) {
        const auto& file = LIST_FILES[i];
        SCOPED_TRACE(file.path);
        const auto text = readText(dir / file.path);
        EXPECT_EQ(text, readText(expectedFile(file.path)));
        XMLTree tree(text);
        ASSERT_TRUE(tree.getRoot());
        EXPECT_EQ(tree.getRoot()->getAttribute("name"), file.name);
        EXPECT_EQ(tree.getRoot()->getIntAttribute("probability"), file.weight);
        EXPECT_EQ(tree.getRoot()->countChildren(), file.rows);
        // Rows are patterns for many items, so a stored row must not carry an id.
        for (const auto& row : tree.getRoot()->children()) {
            EXPECT_FALSE(row->getAttribute("id")) << row->toString();
        }
        EXPECT_TRUE(Singletons::verifyChecksum(tree));
        // The index links three things: the table entry, the place in the vector and the type
        // number of the list. Armours are 0 and coins 12, so moving one table line breaks this
        // check.
        EXPECT_EQ(lists[i]->getType(), static_cast<int>(i));
        EXPECT_EQ(lists[i]->getProbability(), file.weight);
        ASSERT_TRUE(lists[i]->getData()->getRoot());
        EXPECT_EQ(lists[i]->getData()->getRoot()->countChildren(), file.rows);
        // The write time is kept for the second round below, where an unchanged time shows that
        // the file was not written again.
        written[file.path] = std::filesystem::last_write_time(dir / file.path);
    }

    for (const auto& file : LIST_FILES) {
        SCOPED_TRACE(file.path);
        // The file now exists with a valid checksum, so the builder must return its content and
        // leave the file alone.
        auto tree = file.build();
        ASSERT_TRUE(tree && tree->getRoot());
        EXPECT_EQ(tree->toString(), readText(dir / file.path));
        EXPECT_EQ(std::filesystem::last_write_time(dir / file.path), written[file.path]);
    }
    EXPECT_TRUE(logLines("could not write").empty());
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    // An output stream does not create folders, so the parent has to exist before the file is
    // opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST_F(ItemListFiles, ADamagedFileIsRewrittenAndAGoodOneIsLeftAlone) {
    const auto rings = dir / "data/rings.xml";
    const auto weapons = dir / "data/weapons.xml";
    const auto foods = dir / "data/foods.xml";
    // The first calls put good files into the folder. The ring file is then damaged, while the
    // weapon file stays good for comparison.
    Ring::createRingList();
    Weapon::createWeaponList();
    const auto shipped = readText(rings);

    // One value edited without renewing the checksum.
    auto edited = shipped;
    edited.replace(edited.find("basecost=\"150\""), 15, "basecost=\"999\"");
    writeText(rings, edited);
    // This text stops inside a tag, a different kind of damage from the ring file, which has a
    // full set of rows but no longer fits its checksum.
    writeText(foods, "<list name=\"Food list\" probability=\"4\">\n  <food name=\"Bread\"");
    // The time is read before the second calls to the builders, so a needless rewrite of the good
    // file would show.
    const auto weaponsWritten = std::filesystem::last_write_time(weapons);

    auto ringTree = Ring::createRingList();
    auto foodTree = Food::createFoodList();
    auto weaponTree = Weapon::createWeaponList();
    EXPECT_EQ(readText(rings), shipped);
    // The caller must get the restored rows as well, not the damaged ones that were on disk.
    EXPECT_EQ(ringTree->toString(), shipped);
    EXPECT_EQ(readText(foods), readText(expectedFile("data/foods.xml")));
    EXPECT_EQ(foodTree->getRoot()->countChildren(), 10);
    EXPECT_EQ(std::filesystem::last_write_time(weapons), weaponsWritten);
    EXPECT_EQ(weaponTree->toString(), readText(weapons));
}

TEST_F(ItemListFiles, AVerifiedFileIsUsedAsItStandsWeightsAndRowsIncluded) {
    XMLTree custom("<list name=\"Coin list\" probability=\"3\">\n"
                   "  <coin name=\"Silver Coin\" properties=\"67371008\" probability=\"2\"/>\n"
                   "</list>\n");
    std::filesystem::create_directories(dir / "data");
    // Writing through writeData makes the file pass the checksum test. The same rows written as
    // bare text would be taken for damaged and replaced.
    ASSERT_TRUE(Singletons::writeData("data/coins.xml", custom));
    const auto stored = readText(dir / "data/coins.xml");
    auto tree = Coin::createCoinList();
    EXPECT_EQ(tree->toString(), stored);
    EXPECT_EQ(readText(dir / "data/coins.xml"), stored);
    ItemList list(Item::COIN, tree);
    // The weight comes from the file's root element, so it is 3 here and not the 8 of the built-in
    // coin list.
    EXPECT_EQ(list.getProbability(), 3);
    EXPECT_EQ(list.getData()->getRoot()->getChild()->getAttribute("name"), "Silver Coin");
}

TEST_F(ItemListFiles, AFailedWriteIsLoggedAndTheBuiltRowsAreUsed) {
    // A folder where the file should be: it can be neither read nor replaced.
    std::filesystem::create_directories(dir / "data/tools.xml");
    auto tree = Tool::createToolList();
    ASSERT_TRUE(tree && tree->getRoot());
    // The five rows come from the built tree, so a failed write does not leave the game without
    // tools.
    EXPECT_EQ(tree->getRoot()->countChildren(), 5);
    EXPECT_EQ(logLines("could not write data/tools.xml").size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/tools.xml"));
}

TEST_F(ItemListFiles, ThreadsThatUseTheListsAtOnceShareOneLoad) {
    // The four slots exist before a thread starts and the vector does not grow afterwards, so the
    // references stay valid. A thread writes its own slot, which needs no lock.
    std::vector<const std::vector<std::shared_ptr<ItemList>>*> seen(4);
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        threads.emplace_back([&slot] { slot = &Item::getItemLists(); });
    }
    // All threads are joined before a slot is read, which makes their writes visible here.
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto* lists : seen) {
        // Equal addresses mean that the threads got the same vector, not equal copies of it.
        ASSERT_EQ(lists, seen.front());
        ASSERT_EQ(lists->size(), std::size(LIST_FILES));
    }
    for (const auto& list : *seen.front()) {
        ASSERT_TRUE(list->getData() && list->getData()->getRoot());
    }
}

TEST_F(ItemListFiles, TheFirstRowsReadAsTheShippedListsStoreThem) {
    Weapon::createWeaponList();
    Armour::createArmourList();
    // The returned child is held by a shared pointer and outlives the local tree. A file without a
    // root gives null, which the assertions below catch.
    const auto first = [this](const char* path) {
        XMLTree tree(readText(dir / path));
        return tree.getRoot() ? tree.getRoot()->getChild() : nullptr;
    };
    const auto dagger = first("data/weapons.xml");
    ASSERT_TRUE(dagger);
    // For a node with children, toString gives the opening tag alone, so the damage child is
    // checked separately.
    EXPECT_EQ(dagger->toString(),
              "<weapon name=\"Dagger\" desc=\"This is a piercing weapon and as such has a chance "
              "of ignoring the target's physical resistance.\" x=\"0\" y=\"0\" width=\"1\" "
              "height=\"2\" basecost=\"25\" properties=\"655616\" probability=\"10\" "
              "image=\"weapons/dagger.png\" thumb=\"weapons/thumbs/dagger.png\" "
              "attributes=\"4169\" maxparrymod=\"2\" mainhandimage=\"33\" offhandimage=\"17\" "
              "enchant=\"0\" poison=\"0\">");
    ASSERT_EQ(dagger->countChildren(), 1);
    EXPECT_EQ(dagger->getChild()->toString(), "<damage expression=\"D3+1\" properties=\"1\"/>");

    const auto padded = first("data/armours.xml");
    ASSERT_TRUE(padded);
    // The doubled resistance is part of the stored text. Merging the two attributes would change
    // the row.
    EXPECT_EQ(padded->toString(),
              "<armour name=\"Padded Armour\" x=\"0\" y=\"0\" width=\"2\" height=\"2\" "
              "basecost=\"25\" properties=\"34603008\" probability=\"10\" "
              "image=\"armours/paddedArmour.png\" thumb=\"armours/thumbs/paddedArmour.png\" "
              "resistance=\"1\" chromatic=\"1\" resistance=\"1\" maxdodgemod=\"4\" "
              "maxcastmod=\"4\" weightmod=\"0\" imageindex=\"115\" enchant=\"0\"/>");
}

} // namespace
} // namespace quarn
