/*
 * Checks how items are written to XML elements and read back: which attributes appear and in what
 * order, which values are limited on reading, and what an absent or refused attribute does. Most
 * tests parse a short element text, pass its root to a constructor, to fromXMLNode or to
 * Item::createSubClass, and then look at the item or at the element it writes. Items from
 * createSubClass get a fresh id, so comparisons of whole texts must first make the ids equal. The
 * appearance test also depends on the static knowledge masks of Player.
 */
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Coin.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Shield.h"
#include "equipment/Tome.h"
#include "equipment/Tool.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "logic/Damage.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using test::GameTest;

// The tree ends with this function, but the returned shared pointer keeps the root node alive for
// the caller.
std::shared_ptr<XMLNode> element(const std::string& text) {
    XMLTree tree(text);
    return tree.getRoot();
}

class ItemElement : public GameTest {};

// The picture path is the one text set here, so name, description and the other texts must be
// missing, while numbers appear even when they are 0. The 128 in properties comes from the new
// tool itself.
TEST_F(ItemElement, NullTextsAreLeftOutAndIntegersAlwaysWritten) {
    Tool tool;
    tool.setLargeImagePath("tools/crown.png");
    EXPECT_EQ(tool.toXMLTree()->getRoot()->toString(),
              "<tool x=\"0\" y=\"0\" width=\"0\" height=\"0\" basecost=\"0\" properties=\"128\" "
              "probability=\"0\" image=\"tools/crown.png\"/>");
}

TEST_F(ItemElement, ArmourWritesResistanceTwiceAndReadsTheFirst) {
    Armour armour;
    armour.setPhysicalResistance(3);
    armour.setChromaticResistance(2);
    const auto written = armour.toXMLTree()->getRoot();
    const auto attributes = written->getAttributes().value();
    std::vector<std::string> names;
    for (const auto& a : attributes) {
        names.push_back(a.getName());
    }
    // Counting from the end keeps the comparison to the armour's own attributes, whatever common
    // attributes stand before them.
    const std::vector<std::string> tail(names.end() - 8, names.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"resistance", "chromatic", "resistance", "maxdodgemod",
                                        "maxcastmod", "weightmod", "imageindex", "enchant"}));

    // The text form keeps both, in order, through a write and a read.
    XMLTree reread(armour.toXMLTree()->toString());
    EXPECT_EQ(reread.getRoot()->toString(), written->toString());

    // The first resistance, 4, is taken and the later 9 is ignored, so the value written first is
    // the one that decides after a round trip.
    Armour different(element("<armour resistance=\"4\" chromatic=\"1\" resistance=\"9\"/>"));
    EXPECT_EQ(different.getPhysicalResistance(), 4);
    EXPECT_EQ(different.getChromaticResistance(), 1);
}

TEST_F(ItemElement, DamageChildrenTheLastWinsAndOthersArePassedOver) {
    // Both damage children are read in order and the second replaces the first, which leaves 2D6
    // with properties 16.
    Weapon twice(element("<weapon name=\"Axe\">\n  <damage expression=\"D3\" properties=\"1\"/>\n"
                         "  <damage expression=\"2D6\" properties=\"16\"/>\n</weapon>\n"));
    ASSERT_TRUE(twice.getDamage());
    EXPECT_EQ(twice.getDamage()->getExpression(), "2D6");
    EXPECT_EQ(twice.getDamage()->getProperties(), 16);

    Weapon kept;
    auto own = std::make_shared<Damage>("D6", Damage::PHYSICAL);
    kept.setDamage(own);
    // The element has a child, but not a damage one, so the old damage must remain. The check
    // compares pointers: an equal but newly made Damage would fail it.
    kept.fromXMLNode(element("<weapon name=\"Axe\">\n  <blood amount=\"3\"/>\n</weapon>\n"));
    EXPECT_EQ(kept.getDamage(), own);

    Shield shield;
    // A shield without damage writes no child at all, rather than an empty damage element.
    EXPECT_EQ(shield.toXMLTree()->getRoot()->countChildren(), 0);
    shield.setDamage(own);
    const auto withDamage = shield.toXMLTree()->getRoot();
    ASSERT_EQ(withDamage->countChildren(), 1);
    EXPECT_EQ(withDamage->getChild()->toString(), "<damage expression=\"D6\" properties=\"1\"/>");
}

TEST_F(ItemElement, ValuesAreStoredAsReadButChargesMasteryAndPotencyAreHeld) {
    // Reading applies limits to these values: nine charges become three and mastery 8 becomes 5,
    // as potency 9 becomes 5 for the potion below.
    Wand wand(element("<wand effect=\"1\" charges=\"9\" mastery=\"8\"/>"));
    EXPECT_EQ(wand.getCharges(), 3);
    EXPECT_EQ(wand.getMastery(), 5);
    Potion potion(element("<potion effect=\"1\" potency=\"9\"/>"));
    EXPECT_EQ(potion.getPotency(), 5);
    // The coin counts as identified although its stored properties are 0, so for coins the answer
    // does not rest on that attribute.
    Coin coins(element("<coin itemcount=\"999\" properties=\"0\"/>"));
    EXPECT_TRUE(coins.isIdentified());
    // Text that is not a number is read as the smallest int instead of 0 or an error. The negative
    // x is kept as well, although setLocation refuses negative cells.
    Weapon weapon(element("<weapon attributes=\"x12\" x=\"-4\"/>"));
    EXPECT_EQ(weapon.getAttribute(), -2147483648);
    EXPECT_EQ(weapon.getX(), -4);
    // Element-made weapons and food get no code defaults.
    EXPECT_EQ(weapon.getMainHandImage(), 0);
    EXPECT_EQ(weapon.getOffHandImage(), 0);
    Food food(element("<food name=\"Bread\"/>"));
    EXPECT_EQ(food.getMaxUseCount(), 0);
    EXPECT_EQ(food.getUseCount(), 0);
}

// A save, a map and an item list all read items through their element; a level outside 0 to 5
// would otherwise roll no dice at all and make the effect last for ever.
TEST_F(ItemElement, PotencyAndMasteryReadFromOutsideAreHeldWithinZeroToFive) {
    struct Case {
        const char* element;
        int level;
    };
    // The level is the value expected after reading, with values beyond either end, including both
    // int extremes, and one value inside the range that must pass unchanged.
    const Case cases[] = {
        {"<potion effect=\"2097152\" potency=\"100\"/>", 5},
        {"<potion effect=\"2097152\" potency=\"-7\"/>", 0},
        {"<potion effect=\"2097152\" potency=\"3\"/>", 3},
        {"<scroll effect=\"8192\" mastery=\"100\"/>", 5},
        {"<scroll effect=\"8192\" mastery=\"-2147483648\"/>", 0},
        {"<wand effect=\"512\" mastery=\"2147483647\" charges=\"1\"/>", 5},
        {"<wand effect=\"512\" mastery=\"-1\" charges=\"1\"/>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        auto item = Item::createSubClass(element(c.element));
        ASSERT_TRUE(item);
        if (auto* potion = dynamic_cast<Potion*>(item.get())) {
            EXPECT_EQ(potion->getStoredPotency(), c.level);
            auto drinker = test::TestCreature::make("Drinker");
            // Drinking the potion shows that the limited level reaches the effect itself and not
            // just the stored field.
            potion->consume(drinker);
            auto haste = drinker->getEffects()->findEffect(Effects::HASTENED);
            ASSERT_TRUE(haste);
            EXPECT_GE(haste->getDuration(), 10) << "a haste that ends";
            // The upper bound grows with the level: 300 for level 5 and 180 for level 3. At level
            // 0 std::max puts 1 in its place, so the haste may still last up to 60.
            EXPECT_LE(haste->getDuration(), 60 * std::max(c.level, 1));
        } else if (auto* scroll = dynamic_cast<Scroll*>(item.get())) {
            EXPECT_EQ(scroll->getMastery(), c.level);
        } else if (auto* wand = dynamic_cast<Wand*>(item.get())) {
            EXPECT_EQ(wand->getMastery(), c.level);
        } else {
            // A case of some other kind would match no branch above, so it has to fail here
            // instead of passing unchecked.
            ADD_FAILURE() << "not a potion, scroll or wand";
        }
        // Written back, the held level is what the next reading finds.
        const char* attribute = dynamic_cast<Potion*>(item.get()) ? "potency" : "mastery";
        // The item is written and read a second time. A potency of 100 must now stand in the
        // element as "5", not as the number first read.
        auto again = Item::createSubClass(XMLNode::copy(item->toXMLTree()->getRoot()));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->toXMLTree()->getRoot()->getAttribute(attribute),
                  std::optional<std::string>(std::to_string(c.level)));
    }
}

TEST_F(ItemElement, ReadingReplacesPicturePathsAndAbsentAttributesKeepValues) {
    Weapon weapon;
    weapon.setLargeImagePath("weapons/axe.png");
    weapon.setBaseCost(50);
    // The element names a thumb but no image and no basecost. Reading clears the large picture
    // path, because the two paths are replaced together, but leaves the cost at 50.
    weapon.fromXMLNode(element("<weapon name=\"Axe\" thumb=\"weapons/thumbs/axe.png\"/>"));
    EXPECT_FALSE(weapon.getLargeImagePath());
    EXPECT_EQ(weapon.getSmallImagePath(), "weapons/thumbs/axe.png");
    EXPECT_EQ(weapon.getStoredBaseCost(), 50);
    // The default of -1 survives because fromXMLNode runs on a weapon built in code. A weapon
    // constructed from an element has 0 here.
    EXPECT_EQ(weapon.getMainHandImage(), -1);
}

TEST_F(ItemElement, PicturePathsThatLeaveTheImageFolderAreRefused) {
    struct Case {
        const char* path;
        bool safe;
    };
    // Two dots matter when they form a whole path part, so "a..b" passes and "weapons/../../x.png"
    // does not. Backslashes count as separators too, and a leading separator or a drive letter is
    // refused even without dots. An empty path is accepted.
    const Case cases[] = {
        {"weapons/axe.png", true},
        {"a..b/axe.png", true},
        {"", true},
        {"../../x.png", false},
        {"weapons/../../x.png", false},
        {"weapons\\..\\x.png", false},
        {"/etc/passwd", false},
        {"\\\\server\\x.png", false},
        {"C:x.png", false},
        {"c:\\x.png", false},
        {"..", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Item::isSafeImagePath(c.path), c.safe) << c.path;
    }

    // A refused picture costs the item that one path. The thumb, the cost, the attributes and the
    // damage child must still be read from the same element.
    auto item = Item::createSubClass(
        element("<weapon name=\"Axe\" basecost=\"50\" image=\"../../x.png\" "
                "thumb=\"weapons/thumbs/axe.png\" attributes=\"593\">\n"
                "  <damage expression=\"D6\" properties=\"1\"/>\n</weapon>\n"));
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    ASSERT_TRUE(weapon);
    EXPECT_FALSE(weapon->getLargeImagePath());
    EXPECT_EQ(weapon->getSmallImagePath(), "weapons/thumbs/axe.png");
    EXPECT_EQ(weapon->getStoredBaseCost(), 50);
    EXPECT_EQ(weapon->getAttribute(), 593);
    ASSERT_TRUE(weapon->getDamage());
    const auto refused = logLines("../../x.png");
    // One refused path leaves one log line, so a repeated report would fail here as well.
    ASSERT_EQ(refused.size(), 1u);
}

TEST_F(ItemElement, CreateSubClassNamesKindsExactlyAndRenewsTheId) {
    // A null node, a node without a usable name, an unknown kind and a kind in the wrong case all
    // give a null pointer, which callers have to check for.
    EXPECT_FALSE(Item::createSubClass(nullptr));
    EXPECT_FALSE(Item::createSubClass(XMLNode::create()));
    EXPECT_FALSE(Item::createSubClass(element("<sword name=\"Axe\"/>")));
    EXPECT_FALSE(Item::createSubClass(element("<Weapon name=\"Axe\"/>")));

    const auto row = element("<tool id=\"20130124T211619M001\" name=\"Crown\"/>");
    auto first = Item::createSubClass(row);
    // The same row is used twice, as a list row serves as a pattern for many items. Taking over
    // the id in the row would give both items the same one.
    auto second = Item::createSubClass(row);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(std::dynamic_pointer_cast<Tool>(first));
    EXPECT_NE(first->getID(), "20130124T211619M001");
    EXPECT_NE(first->getID(), second->getID());
}

// A permutation of 0..n-1 in which entry `at` holds `bit` (and `bit` holds `at`).
std::vector<int> maskWith(int n, int at, int bit) {
    std::vector<int> mask(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        mask[static_cast<std::size_t>(i)] = i;
    }
    // Swapping two entries of the identity keeps it a permutation. With n 22, at 7 and bit 3,
    // entry 7 holds 3 and entry 3 holds 7. Both positions must lie within 0 to n-1.
    std::swap(mask[static_cast<std::size_t>(at)], mask[static_cast<std::size_t>(bit)]);
    return mask;
}

TEST_F(ItemElement, AppearancesComeFromTheHerosMasksNotTheElement) {
    using Appearance = Player::Appearance;
    // Ring effect 8 is bit 3, which this mask pairs with 7, hence ring7.png in place of the
    // element's ring0.png. Spell 33554432 is bit 25, paired with 12, and its thumb covers the
    // group of five from 10 to 14. Amulet effect 2097152 is bit 21, paired with 0.
    Player::setKnowledgeMask(Appearance::RINGS, maskWith(22, 7, 3));
    Player::setKnowledgeMask(Appearance::SPELLS, maskWith(30, 12, 25));
    Player::setKnowledgeMask(Appearance::AMULETS, maskWith(22, 0, 21));
    struct Case {
        const char* element;
        std::optional<std::string> image;
        std::optional<std::string> thumb;
    };
    // Effect 12 is 8 + 4, two bits, so it selects no table entry. Effect 33554432 is bit 25, past
    // the 22 entries for rings, although the same number is a valid spell for a tome.
    const Case cases[] = {
        {"<ring id=\"20130124T211619M001\" effect=\"8\" image=\"rings/ring0.png\"/>",
         "rings/ring7.png", "rings/thumbs/ring7.png"},
        {"<tome spell=\"33554432\"/>", "tomes/tome12.png", "tomes/thumbs/tome10-14.png"},
        {"<tome spell=\"8\"/>", "tomes/tome3.png", "tomes/thumbs/tome0-4.png"},
        {"<amulet effect=\"2097152\"/>", "amulets/amulet0.png", "amulets/thumbs/amulet0.png"},
        // No single effect bit, or one beyond the table: the element's own pictures stay.
        {"<ring effect=\"12\" image=\"rings/ring5.png\"/>", "rings/ring5.png", std::nullopt},
        {"<ring effect=\"33554432\" thumb=\"rings/thumbs/ring1.png\"/>", std::nullopt,
         "rings/thumbs/ring1.png"},
        {"<weapon image=\"weapons/axe.png\"/>", "weapons/axe.png", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        auto item = Item::createSubClass(element(c.element));
        ASSERT_TRUE(item);
        EXPECT_NE(item->getID(), "20130124T211619M001");
        EXPECT_EQ(item->getLargeImagePath(), c.image);
        EXPECT_EQ(item->getSmallImagePath(), c.thumb);
    }
    for (int bit = 0; bit < 20; ++bit) {
        auto scroll =
            Item::createSubClass(element("<scroll effect=\"" + std::to_string(1 << bit) + "\"/>"));
        // No scroll mask is set in this test, so the expected picture number is asked from Player
        // for each of the 20 effect bits.
        const int m = Player::getMaskedScrollIndex(bit);
        EXPECT_EQ(scroll->getLargeImagePath(), "scrolls/scroll" + std::to_string(m) + ".png");
    }
}

TEST_F(ItemElement, EveryKindWritesReadsAndWritesTheSame) {
    for (const auto* kind : Item::SUB_CLASSES) {
        SCOPED_TRACE(kind);
        // One element carries attributes of many kinds, so each kind must cope with ones that are
        // not its own. The escaped description must be read as plain characters and escaped again
        // on writing.
        auto source =
            element(std::string("<") + kind +
                    " id=\"20130124T211619M001\" name=\"It\" desc=\"&lt;b&gt; &quot;x&quot;\" "
                    "owner=\"o\" x=\"1\" y=\"2\" width=\"1\" height=\"2\" basecost=\"3\" "
                    "properties=\"262272\" probability=\"4\" image=\"a/b.png\" "
                    "thumb=\"a/thumbs/b.png\" effect=\"2\" enchant=\"1\" cooldown=\"5\" "
                    "mastery=\"1\" charges=\"1\" potency=\"2\" spell=\"8\" "
                    "itemcount=\"3\" imageindex=\"4\" attributes=\"9\" "
                    "resistance=\"1\" chromatic=\"2\" usecount=\"1\" "
                    "maxusecount=\"2\"/>");
        auto item = Item::createSubClass(source);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getType(), kind);
        EXPECT_EQ(item->getStoredDesc(), "<b> \"x\"");
        // The first writing is the reference, not the source text, because a kind need not write
        // back attributes that belong to other kinds.
        const auto once = item->toXMLTree()->toString();
        auto again = Item::createSubClass(XMLTree(once).getRoot());
        ASSERT_TRUE(again);
        // Creating the second item gave it a new id, which would otherwise be a difference between
        // the two texts.
        again->setID(item->getID());
        EXPECT_EQ(again->toXMLTree()->toString(), once);
    }
}

} // namespace
} // namespace quarn
