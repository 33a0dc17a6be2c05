/*
 * Turns creatures into single lines of text and compares a long catalogue of them, made from one
 * random seed, with a stored copy. The creature lists written to disk are compared first, since
 * the named creatures are taken from them. Each creature made is also written to XML, read back
 * and written again, and the two texts must agree. Lists, hero and item tables have to be ready
 * before the seed is set, because the catalogue depends on the exact sequence of random draws.
 */
#include "support/game/GameTest.h"
#include "support/game/StoredText.h"

#include "creatures/Creature.h"
#include "creatures/CreatureList.h"
#include "creatures/CreatureRows.h"
#include "creatures/Player.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Stackable.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace quarn {
namespace {

using test::expectSameLines;
using test::readStoredText;
using test::readTextFile;

// The names are relative to the data folder of the test directory and to the folder of stored
// lists; a list missing here is not compared.
const char* const LIST_FILES[] = {"beasts.xml", "humans.xml",   "daemons.xml", "undeads.xml",
                                  "orcs.xml",   "monsters.xml", "bosses.xml"};

// An item as the catalogue lists it: its row name, a stack's count, and B, C or D for blessed,
// cursed and damaged (the shown name depends on the hero's appearance masks).
std::string itemText(const Item& item) {
    std::string text = item.getStoredName().value_or("(nameless)");
    // A blessed and damaged stack of three called Dart would read "Dart x3 [BD]"; an item without
    // marks gets no brackets.
    if (const auto* stack = dynamic_cast<const Stackable*>(&item)) {
        text += " x" + std::to_string(stack->getItemCount());
    }
    const std::string marks = std::string(item.isBlessed() ? "B" : "") +
                              (item.isCursed() ? "C" : "") + (item.isDamaged() ? "D" : "");
    return marks.empty() ? text : text + " [" + marks + "]";
}

// Items are listed in grid order, so a changed order shows up as a difference. An empty grid gives
// "-", which keeps the column visible.
std::string gridText(const ItemArray& grid) {
    std::string text;
    for (int i = 0; i < grid.getItemCount(); ++i) {
        text += (i ? ", " : "") + itemText(*grid.getItem(i));
    }
    return text.empty() ? "-" : text;
}

// Resistances are the base values, while health is shown as current and maximum. The order and
// separators belong to the stored catalogue, so changing them means renewing that file.
std::string catalogueLine(const Creature& c) {
    std::ostringstream line;
    line << c.getUnmodifiedName().value_or("(nameless)") << " | " << c.getType() << " | L"
         << c.getLevel() << " | " << c.getStrength() << "," << c.getAgility() << ","
         << c.getStamina() << "," << c.getCharisma() << " | res " << c.getBasePhysicalResistance()
         << "," << c.getBaseFireResistance() << "," << c.getBaseFrostResistance() << ","
         << c.getBaseShockResistance() << "," << c.getBasePoisonResistance() << ","
         << c.getBaseDiseaseResistance() << " | hp " << c.getHealth() << "/" << c.getMaxHealth()
         << " | props " << c.getProperties() << "," << c.getAttributes() << " | talents "
         << c.getKnownTalents().getKnown() << " spells " << c.getKnownSpells().getKnown()
         << " | gear";
    // Empty slots are left out and the filled ones carry their slot number, so an item that moves
    // to another slot is noticed even if its text stays the same.
    bool any = false;
    for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
        if (auto item = c.getEquippedItem(slot)) {
            line << " " << slot << "=" << itemText(*item);
            any = true;
        }
    }
    line << (any ? "" : " -") << " | pack " << gridText(*c.getItemArray());
    // The stock column appears only for creatures that have merchandise, even if it is empty.
    if (c.getMerchandise()) {
        line << " | stock " << gridText(*c.getMerchandise());
    }
    // Deadened is asked first, so a creature that is both deadened and dead is listed as deadened.
    line << " | " << (c.isDeadened() ? "deadened" : c.isDead() ? "dead" : "alive");
    return line.str();
}

// The element's text without the ids of its items, which every reading renews.
std::string withoutItemIds(const std::string& text) {
    // The first line is kept whole, so an id there still counts in the comparison. From the first
    // line break on, <item id="12" name="x"> becomes <item name="x">; the space in the pattern
    // spares attributes whose names merely end in id.
    const auto firstLine = text.find('\n');
    if (firstLine == std::string::npos) {
        return text;
    }
    return text.substr(0, firstLine) +
           std::regex_replace(text.substr(firstLine), std::regex(" id=\"[^\"]*\""), "");
}

class CreatureCatalogue : public test::GameTest {
protected:
    // The line goes out before the round trip, so a creature that fails it still has its place in
    // the catalogue. A failed ASSERT leaves only this function, and the caller goes on with the
    // next creature.
    void entry(std::ostream& out, const std::shared_ptr<Creature>& creature, const char* title) {
        out << title << " ";
        if (!creature) {
            out << "(none)\n";
            return;
        }
        SCOPED_TRACE(title);
        out << catalogueLine(*creature) << "\n";
        const std::string element = withoutItemIds(creature->toXMLTree()->toString());
        // The creature is rebuilt from a copy of its own XML. What the reader drops or changes
        // appears as a difference in the second text.
        auto back = Creature::createSubClass(XMLNode::copy(creature->toXMLTree()->getRoot()));
        ASSERT_TRUE(back);
        EXPECT_EQ(withoutItemIds(back->toXMLTree()->toString()), element);
    }
};

// From an empty base path: the seven lists are written as stored, every row is made by name
// and 1,000 random creatures at hero levels 1 to 20, with seed 7.
TEST_F(CreatureCatalogue, SeedSevenGivesTheStoredListsAndCatalogue) {
    // The lists are fetched first, and a builder runs only for a kind whose file is still missing
    // afterwards.
    CreatureList::getLists();
    for (const auto& kind : CreatureList::kinds()) {
        if (!std::filesystem::exists(dir / kind.path)) {
            kind.builder();
        }
    }
    const auto stored = std::filesystem::path(QUARN_TEST_DATA) / "creature-lists";
    for (const char* file : LIST_FILES) {
        expectSameLines(readTextFile(dir / "data" / file), readTextFile(stored / file), file);
    }

    auto hero = Player::create();
    Singletons::player = hero;
    // Loaded before the seed is set, so whatever the loading draws cannot shift the catalogue.
    Item::getItemLists();
    Random::setSeed(7);
    std::ostringstream out;
    char title[32];
    // The named creatures are made at one hero level, so the rows differ by their own data and
    // draws and not by the hero.
    hero->setLevel(10);
    int row = 0;
    for (const auto& list : CreatureList::getLists()) {
        for (const auto& node : list->getData()->getRoot()->children()) {
            // The number runs on across the lists, starting at 001.
            std::snprintf(title, sizeof title, "row %03d", ++row);
            entry(out, Creature::createNamedCreature(node->getAttribute("name")), title);
        }
    }
    for (int n = 1; n <= 1000; ++n) {
        // The level goes round: n = 1 gives 1, n = 20 gives 20 and n = 21 gives 1 again, so the
        // 1,000 creatures make 50 for each level. They follow the named rows in the same random
        // sequence, so an extra draw further up can change the entries after it.
        hero->setLevel(1 + (n - 1) % 20);
        std::snprintf(title, sizeof title, "random %04d", n);
        entry(out, Creature::createRandomCreature(), title);
    }
    expectSameLines(out.str(), readStoredText("creature-catalogue-seed7.txt"),
                    "creature-catalogue-seed7.txt");
}

} // namespace
} // namespace quarn
