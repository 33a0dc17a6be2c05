/*
 * Builds items from a fixed random seed, writes them out as text and compares the whole with a
 * stored file, so a change in generation, names, rows or prices shows as a text difference. One
 * lambda runs three sections over the same random stream, which makes their order and counts part
 * of the expected text. Items that were made are also rebuilt from their own element and must
 * write that element again.
 */
#include "creatures/Player.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Enchantable.h"
#include "equipment/Item.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Tool.h"
#include "equipment/Weapon.h"
#include "support/game/GameTest.h"
#include "support/game/StoredText.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

namespace quarn {
namespace {

using test::expectStoredText;

std::string text(const std::optional<std::string>& value) {
    return value.value_or("(none)");
}

// Everything a player or a shop can learn of one item, in a fixed form.
void describe(std::ostream& out, const Item& item) {
    out << item.toXMLTree()->toString();
    out << "name: " << text(item.getName()) << "\n";
    out << "identified: " << text(item.getIdentifiedName()) << "\n";
    for (int i = 0; i < item.getViewableRowCount(); ++i) {
        out << "row " << i << ": " << text(item.getViewableRow(i)) << "\n";
    }
    out << "prices: base " << item.getBaseCost() << ", trade " << item.getTradeCost() << ", repair "
        << item.getRepairCost() << ", enchant " << item.getEnchantCost() << ", identify "
        << item.getIdentifyCost() << "\n";
}

// A thrown weapon is turned down here although it is a Weapon. Amulets, rings, armour and shields
// need no further condition, and other kinds give false.
bool isEnchantedKind(const Item& item) {
    if (const auto* weapon = dynamic_cast<const Weapon*>(&item)) {
        return !weapon->isThrown();
    }
    return dynamic_cast<const Amulet*>(&item) || dynamic_cast<const Ring*>(&item) ||
           dynamic_cast<const Armour*>(&item) || dynamic_cast<const Shield*>(&item);
}

class ItemCatalogue : public test::GameTest {};

// With seed 7: 300 random items, 40 enchanted ones and 40 for a merchant, each with its
// element, its names, its rows and its five prices. Each element read back and written
// again gives the same text.
TEST_F(ItemCatalogue, SeedSevenGivesTheStoredCatalogue) {
    auto hero = Player::create();
    // The hero and the lists come before the seed, so random numbers they might draw cannot shift
    // the seeded run. The knowledge masks come after it and belong to that run.
    Item::getItemLists();
    Random::setSeed(7);
    Player::createKnowledgeMasks();

    std::ostringstream out;
    int made = 0;
    const auto section = [&](const char* what, int count, const std::function<Item::Ptr()>& make,
                             const std::function<void(const Item&)>& check) {
        for (int n = 1; n <= count; ++n) {
            auto item = make();
            char title[64];
            std::snprintf(title, sizeof title, "%s %03d", what, n);
            out << "== " << title << "\n";
            // A missing item still leaves its heading and a "(none)" line in the text, but it is
            // neither checked nor counted in made.
            if (!item) {
                out << "(none)\n";
                continue;
            }
            SCOPED_TRACE(title);
            ++made;
            // The title, such as "random 007", replaces the item's own id, so the stored text does
            // not depend on how ids are generated.
            item->setID(std::string(title));
            check(*item);
            describe(out, *item);

            const std::string element = item->toXMLTree()->toString();
            auto again = Item::createSubClass(XMLNode::copy(item->toXMLTree()->getRoot()));
            // A failure here leaves the lambda and so ends this section, while the test body goes
            // on with the next one.
            ASSERT_TRUE(again);
            again->setID(std::string(title));
            EXPECT_EQ(again->toXMLTree()->toString(), element);
        }
    };
    section(
        "random", 300, [] { return Item::createRandomItem(); },
        [](const Item& item) { EXPECT_FALSE(dynamic_cast<const Tool*>(&item)); });
    section(
        "enchanted", 40, [] { return Item::createEnchantedItem(); },
        [](const Item& item) {
            EXPECT_TRUE(isEnchantedKind(item));
            // The reference cast throws std::bad_cast for an item that is not Enchantable, since
            // the expectation above does not stop the lambda.
            EXPECT_GT(dynamic_cast<const Enchantable&>(item).getEnchant(), 0);
        });
    section(
        "merchant", 40, [] { return Item::createMerchantItem(); },
        [](const Item& item) {
            EXPECT_TRUE(item.isIdentified());
            EXPECT_TRUE(item.isTradable());
            EXPECT_FALSE(item.isCursed());
            EXPECT_FALSE(item.isDamaged());
            EXPECT_EQ(item.getIdentifyCost(), 0);
            EXPECT_EQ(item.getRepairCost(), 0);
        });
    // The sections ask for 300 + 40 + 40 = 380 items, so up to nine may be missing.
    EXPECT_GT(made, 370);

    expectStoredText(out.str(), "item-catalogue-seed7.txt");
}

} // namespace
} // namespace quarn
