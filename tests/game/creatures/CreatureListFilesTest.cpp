/*
 * Checks the creature lists that are kept as XML files with a checksum and can be rebuilt from
 * rows held in code. A create function uses the file on disk if its checksum holds, and otherwise
 * writes the built-in rows out and returns those. The files live under the fixture's dir, so
 * within one test the first call writes a list and later calls read it. Other tests look at the
 * rows themselves, their names and attribute order, and at how CreatureList reads the
 * probabilities from a list's root.
 */
#include "support/game/GameTest.h"

#include "creatures/CreatureList.h"
#include "creatures/CreatureRows.h"
#include "creatures/Effects.h"
#include "equipment/Item.h"
#include "equipment/Weapon.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "util/ArrayUtils.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::GameTest;

// What one list must look like: its path below the test directory, the root's name and
// probabilities as raw text, the number of rows, and the function that reads or builds it. A
// change to the shipped rows has to be matched here.
struct ListFile {
    const char* path;
    const char* title;
    const char* probabilities;
    int rows;
    std::shared_ptr<XMLTree> (*build)();
};

const ListFile LIST_FILES[] = {
    {"data/beasts.xml", "Beast list", "21,17,13", 9, &CreatureRows::createBeastList},
    {"data/humans.xml", "Human list", "3,7,13", 33, &CreatureRows::createHumanList},
    {"data/daemons.xml", "Daemon list", "3,7,13", 3, &CreatureRows::createDaemonList},
    {"data/undeads.xml", "Undead list", "3,7,13", 14, &CreatureRows::createUndeadList},
    {"data/orcs.xml", "Orc list", "3,7,13", 5, &CreatureRows::createOrcList},
    {"data/monsters.xml", "Monster list", "0,0,1", 11, &CreatureRows::createMonsterList},
    {"data/bosses.xml", "Boss list", "0,0,0", 1, &CreatureRows::createBossList},
};

// Reads in binary so that the text can be compared byte for byte with toString. A file that cannot
// be opened gives an empty string, which callers check for or which fails their comparison.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    // An output stream does not create directories, so the parent must exist before the file is
    // opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Returns the names in the order the node holds them, which the order tests rely on. A node
// without attributes gives an empty list.
std::vector<std::string> attributeNames(const XMLNode& node) {
    std::vector<std::string> names;
    if (auto attributes = node.getAttributes()) {
        for (const auto& attribute : *attributes) {
            names.push_back(attribute.getName());
        }
    }
    return names;
}

class CreatureListFiles : public GameTest {};

TEST_F(CreatureListFiles, AnEmptyBasePathGetsEveryListWrittenAndASecondRunReadsItBack) {
    for (const auto& file : LIST_FILES) {
        SCOPED_TRACE(file.path);
        auto built = file.build();
        ASSERT_TRUE(built && built->getRoot());
        // The file is read straight from disk, so this also proves that building the list wrote it
        // to the expected place.
        const auto text = readText(dir / file.path);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(built->toString(), text) << "the tree in use carries the checksum too";

        XMLTree tree(text);
        ASSERT_TRUE(tree.getRoot());
        // The checksum comes last, after the two attributes the list is created with.
        EXPECT_EQ(attributeNames(*tree.getRoot()),
                  (std::vector<std::string>{"name", "probabilities", "checksum"}));
        EXPECT_EQ(tree.getRoot()->getAttribute("name"), file.title);
        EXPECT_EQ(tree.getRoot()->getAttribute("probabilities"), file.probabilities);
        EXPECT_EQ(tree.getRoot()->countChildren(), file.rows);
        // Verified on a tree parsed from the stored text, not on the one in memory, so the
        // checksum has to survive writing and parsing.
        EXPECT_TRUE(Singletons::verifyChecksum(tree));

        // Taken before the second build. Equal text alone would not show whether the file was read
        // or written again with the same content.
        const auto written = std::filesystem::last_write_time(dir / file.path);
        auto again = file.build();
        EXPECT_EQ(again->toString(), text);
        EXPECT_EQ(std::filesystem::last_write_time(dir / file.path), written)
            << "a verified file is read, not rewritten";
    }
}

TEST_F(CreatureListFiles, RowNamesAreUniqueAndEveryNameTheyUseIsKnownToTheGame) {
    // One set serves all the lists, so a name must be unique across files and not just within its
    // own list.
    std::set<std::string> rowNames;
    for (const auto& file : LIST_FILES) {
        auto tree = file.build();
        for (const auto& row : tree->getRoot()->children()) {
            // A row without a name counts as an empty one, and a second such row fails as a
            // duplicate.
            const auto name = row->getAttribute("name").value_or("");
            SCOPED_TRACE(name);
            EXPECT_TRUE(rowNames.insert(name).second) << "a second row of that name";
            if (auto attributes = row->getAttributes()) {
                for (const auto& attribute : *attributes) {
                    const std::string key = attribute.getName();
                    const auto value = attribute.getValue();
                    ASSERT_TRUE(value);
                    // rfind with position 0 tests for a prefix, so numbered keys such as talent0
                    // and talent1 take the same branch. Lookups must give a number above 0 for a
                    // known name.
                    if (key.rfind("talent", 0) == 0) {
                        EXPECT_GT(Talents::getTalentByName(*value), 0) << *value;
                    } else if (key.rfind("spell", 0) == 0) {
                        EXPECT_GT(Spells::getSpellByName(*value), 0) << *value;
                    } else if (key.rfind("effect", 0) == 0) {
                        // An effect's name ends at the first comma. Without a comma find gives
                        // npos, and substr then takes the whole value.
                        const auto effect = value->substr(0, value->find(','));
                        EXPECT_GT(Effects::getEffectByName(effect), 0) << *value;
                    } else if (key.rfind("level", 0) == 0) {
                        const auto numbers = ArrayUtils::stringToArray(*value, ',');
                        ASSERT_TRUE(numbers);
                        // A level entry is a list of exactly ten numbers, whatever level it stands
                        // for.
                        EXPECT_EQ(numbers->size(), 10u) << key;
                    } else if (key.rfind("pri_", 0) == 0 || key.rfind("sec_", 0) == 0 ||
                               key.rfind("helmet", 0) == 0 || key.rfind("armour", 0) == 0) {
                        // Gear may name either a static weapon or an item that createItem can
                        // make. Static weapons are allowed under pri_ keys only, so one named
                        // under helmet1 or a sec_ key fails.
                        const bool natural = Weapon::getStaticWeapon(*value) != nullptr;
                        EXPECT_TRUE(natural || Item::createItem(*value, true)) << key << *value;
                        EXPECT_FALSE(natural && key.rfind("pri_", 0) != 0) << key;
                    }
                }
            }
        }
    }
    // The sum of the row counts in LIST_FILES: 9 + 33 + 3 + 14 + 5 + 11 + 1. Adding a row means
    // changing both places.
    EXPECT_EQ(rowNames.size(), 76u);
    EXPECT_TRUE(rowNames.count("Duzaz"));
    EXPECT_FALSE(rowNames.count("Torvin"));
}

// The rows keep the order the shipped files have: the exceptions the lists are known for, and
// the gear entries by face with "*" at its first face and "+" last.
TEST_F(CreatureListFiles, RowsWriteTheirAttributesInTheShippedOrder) {
    struct Case {
        std::shared_ptr<XMLTree> (*build)();
        const char* row;
        // Only the start of the row is compared, so a case may stop after the attributes that
        // matter to it.
        std::vector<std::string> prefix;
    };
    const Case cases[] = {
        {&CreatureRows::builtInBeastList,
         "Dire wolf",
         {"name", "type", "rolls", "level1", "level2", "level5", "level8", "level11", "level14",
          "level17", "level20", "talent0", "talent1", "pri_mh*", "movesnd", "tileset", "rawmeat",
          "killexp"}},
        {&CreatureRows::builtInBossList, "Dedodu", {"name", "type", "lightrd", "rolls", "level1"}},
        {&CreatureRows::builtInHumanList,
         "Fighter",
         {"name",     "type",    "rolls",   "female",  "lightrd", "level1",  "level2",  "level5",
          "level8",   "level11", "level14", "level17", "level20", "talent1", "talent2", "talent3",
          "tileset",  "pri_mh1", "pri_mh2", "pri_mh3", "pri_mh4", "pri_mh5", "pri_mh6", "helmet1",
          "helmet2",  "helmet*", "helmet6", "helmet+", "armour1", "armour2", "armour*", "armour6",
          "armour+",  "amulet",  "ring_1",  "ring_2",  "scroll",  "potion",  "foods",   "coins",
          "enchants", "bandit",  "killexp", "dialogue"}},
        {&CreatureRows::builtInHumanList, "Merchant", {"name", "type", "female", "lightrd"}},
        {&CreatureRows::builtInDaemonList,
         "Devourer",
         {"name", "type", "rolls", "female", "lightrd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto row = c.build()->getRoot()->findChildByAttribute("name", c.row);
        ASSERT_TRUE(row);
        auto names = attributeNames(*row);
        // A row with fewer names has to stop here, because the resize below would fill it up with
        // empty ones.
        ASSERT_GE(names.size(), c.prefix.size());
        names.resize(c.prefix.size());
        EXPECT_EQ(names, c.prefix);
    }

    // The names are copied out as strings, so they stay valid after the tree built in this
    // expression is gone.
    const auto human = [](const char* name) {
        return attributeNames(
            *CreatureRows::builtInHumanList()->getRoot()->findChildByAttribute("name", name));
    };
    // Compares first positions. A name that is not found sits at the end: a missing a gives false,
    // and a missing b counts as later than any name present.
    const auto before = [](const std::vector<std::string>& names, const char* a, const char* b) {
        return std::find(names.begin(), names.end(), a) < std::find(names.begin(), names.end(), b);
    };
    // Two rows of the same list put scroll and potion in opposite order, so no single order can be
    // applied to a whole list.
    EXPECT_TRUE(before(human("Cultist"), "potion", "scroll"));
    EXPECT_TRUE(before(human("Assassin"), "scroll", "potion"));
    EXPECT_EQ(human("Merchant").back(), "merchant");
    const auto devourer = attributeNames(
        *CreatureRows::builtInDaemonList()->getRoot()->findChildByAttribute("name", "Devourer"));
    EXPECT_TRUE(before(devourer, "souls", "coins"));
    const auto ghost = attributeNames(
        *CreatureRows::builtInUndeadList()->getRoot()->findChildByAttribute("name", "Ghost"));
    EXPECT_TRUE(before(ghost, "coins", "souls"));
    EXPECT_TRUE(before(ghost, "souls", "enchants"));
}

TEST_F(CreatureListFiles, AVerifiedFileReplacesTheBuiltInRowsAndOneChangedByteGetsItRewritten) {
    // A list unlike the built-in one: a single row with a name of its own, so the result shows at
    // once which source was used.
    auto mine = CreatureList::emptyList("Beast list", "21,17,13");
    auto row = XMLNode::create("class");
    row->addAttribute("name", std::string("Cave toad"));
    row->addAttribute("rolls", std::string("1,2,3,4,5,6"));
    mine->getRoot()->addChild(row);
    std::filesystem::create_directories(dir / "data");
    // writeData stores the list with a checksum that verifies, which is why the next call accepts
    // it.
    ASSERT_TRUE(Singletons::writeData("data/beasts.xml", *mine));
    const auto text = readText(dir / "data/beasts.xml");

    auto read = CreatureRows::createBeastList();
    ASSERT_EQ(read->getRoot()->countChildren(), 1);
    EXPECT_EQ(read->getRoot()->getChild(0)->getAttribute("name"), "Cave toad");
    EXPECT_EQ(readText(dir / "data/beasts.xml"), text);

    auto damaged = text;
    // Turns "Cave toad" into "Cave Toad". The XML stays well formed, so the checksum alone can
    // reject the file.
    damaged[damaged.find("toad")] = 'T';
    writeText(dir / "data/beasts.xml", damaged);
    auto rebuilt = CreatureRows::createBeastList();
    EXPECT_EQ(rebuilt->getRoot()->countChildren(), 9);
    // The repair must reach the disk as well as the returned tree, or the next run would find the
    // damaged file again.
    XMLTree onDisk(readText(dir / "data/beasts.xml"));
    ASSERT_TRUE(onDisk.getRoot());
    EXPECT_EQ(onDisk.getRoot()->countChildren(), 9);
    EXPECT_TRUE(Singletons::verifyChecksum(onDisk));
    EXPECT_EQ(attributeNames(*onDisk.getRoot()).back(), "checksum");

    // The tag is never closed, so this file already fails as XML, before any checksum could be
    // compared.
    writeText(dir / "data/orcs.xml", "<list name=\"Orc list\"");
    EXPECT_EQ(CreatureRows::createOrcList()->getRoot()->countChildren(), 5)
        << "a malformed file is replaced as well";
}

TEST_F(CreatureListFiles, ProbabilitiesNeedExactlyThreeNumbers) {
    struct Case {
        const char* value; // null: no attribute
        std::array<int, 3> expected;
    };
    // The count decides first: two or four numbers give zeros throughout, as does a missing
    // attribute. With three entries each is kept on its own, so "4,x,2" gives 4, NOT_A_NUMBER and
    // 2.
    const Case cases[] = {
        {"21,17,13", {21, 17, 13}}, {"3,7", {0, 0, 0}},
        {nullptr, {0, 0, 0}},       {"1,2,3,4", {0, 0, 0}},
        {"0,0,1", {0, 0, 1}},       {"4,x,2", {4, ArrayUtils::NOT_A_NUMBER, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        auto tree = std::make_shared<XMLTree>();
        tree->setRoot(XMLNode::create("list"));
        if (c.value) {
            tree->getRoot()->addAttribute("probabilities", std::string(c.value));
        }
        CreatureList list(2, tree);
        EXPECT_EQ(list.getType(), 2);
        EXPECT_EQ(list.getData(), tree);
        for (int band = 0; band < 3; ++band) {
            EXPECT_EQ(list.getProbability(band), c.expected[std::size_t(band)]);
        }
        // The bands are 0 to 2, and an index on either side gives 0 instead of reading outside the
        // three values.
        EXPECT_EQ(list.getProbability(-1), 0);
        EXPECT_EQ(list.getProbability(3), 0);
    }
    // A tree without a root and no tree at all must both be accepted, with probabilities of 0.
    CreatureList rootless(0, std::make_shared<XMLTree>());
    EXPECT_EQ(rootless.getProbability(0), 0);
    CreatureList none(0, nullptr);
    EXPECT_EQ(none.getProbability(2), 0);
}

} // namespace
} // namespace quarn
