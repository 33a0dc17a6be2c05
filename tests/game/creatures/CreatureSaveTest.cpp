/*
 * Saves creatures to XML elements, reads them back and compares the two, for the shared creature
 * record and for what each kind adds to it. Most tests start from savedHuman, whose fields are set
 * to distinct values, or from a short element written in the test and turned into a node by parse.
 * Since ids can change on reading, whole elements are compared as text through withoutIds. The
 * tests also pin down what reading does with values that are absent, damaged or "null", because
 * reading into an existing creature keeps some fields and resets others.
 */
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include "creatures/Beast.h"
#include "creatures/Boss.h"
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Illusion.h"
#include "creatures/King.h"
#include "creatures/Monster.h"
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

// The tree is local and gone on return; the root lives on through its shared pointer.
std::shared_ptr<XMLNode> parse(const std::string& text) {
    XMLTree tree{text};
    return tree.getRoot();
}

// Keeps the order of the element, which the tests compare as well as the names. An element without
// attributes gives an empty list.
std::vector<std::string> attributeNames(const XMLNode& node) {
    std::vector<std::string> names;
    if (const auto all = node.getAttributes()) {
        for (const auto& attribute : *all) {
            names.push_back(attribute.getName());
        }
    }
    return names;
}

std::vector<std::string> childNames(const XMLNode& node) {
    std::vector<std::string> names;
    for (const auto& child : node.children()) {
        names.push_back(child->getName());
    }
    return names;
}

// The element's text with the id of every element taken out (items and creatures take fresh
// ones when read).
std::string withoutIds(const std::shared_ptr<XMLTree>& tree) {
    // The nodes are the tree's own, so the ids are removed from the tree passed in. Callers hand
    // over a tree made for the comparison and keep their original as text.
    std::vector<std::shared_ptr<XMLNode>> nodes = tree->toVector();
    for (const auto& node : nodes) {
        node->removeAttribute("id");
    }
    return tree->toString();
}

// Supplies a human with most saved fields set, so that a field lost or swapped on the way shows
// up.
class CreatureSaveTest : public test::GameTest {
protected:
    std::shared_ptr<Human> savedHuman() {
        auto human = std::make_shared<Human>(XMLNode::create(std::string("human")));
        human->setName(std::string("Guard"));
        // Gained first: a level gain re-reads the guard's row.
        human->gainExperience(120);
        // These setters come after the experience, because the row read again on a level gain
        // would overwrite abilities and resistances set earlier.
        human->setLocation(4, 9);
        human->setAbilities(8, 9, 10, 11);
        // The last value is shock, and it is negative to show that the sign survives. This order
        // is not that of the row vectors, where disease comes last.
        human->setResistances(1, 2, 3, 4, 5, -6);
        human->setProperties(0x1234);
        human->setAttributes(5);
        human->setKnownSpells(24);
        human->setKnownTalents(65536);
        human->setLightRadius(2);
        human->setBaseColor(3);
        human->setHairStyle(4);
        human->setHairColor(1);
        human->setCloakColor(5);
        // One item worn, one carried and one effect, so that each of the three usual child
        // elements has content.
        human->getEquipment()->setItem(Equipment::PRI_MH, Item::createItem("Sword", true));
        human->getItemArray()->addItem(Item::createItem("Food Ration", true));
        human->getEffects()->addMagicEffect(Effects::MAGE_ARMOUR, 30, 2, std::nullopt);
        return human;
    }
};

// The order of attributes and children is fixed here, so a new field in the record needs its place
// in this list. The level is not among the attributes; it follows from the experience.
TEST_F(CreatureSaveTest, TheElementCarriesTheRecordInItsOrderAndThePartsAsChildren) {
    auto human = savedHuman();
    auto tree = human->toXMLTree();
    const auto root = tree->getRoot();
    EXPECT_EQ(root->getName(), "human");
    EXPECT_EQ(
        attributeNames(*root),
        (std::vector<std::string>{
            "id",         "x",          "y",          "name",        "strength",     "agility",
            "stamina",    "charisma",   "physical",   "disease",     "poison",       "fire",
            "frost",      "shock",      "health",     "energy",      "hunger",       "thirst",
            "properties", "attributes", "experience", "knownspells", "knowntalents", "lightradius",
            "basecolor",  "hairstyle",  "haircolor",  "cloakcolor",  "friends",      "enemies"}));
    // Merchandise and dialogue have no element until the creature has them.
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"equipment", "itemarray", "effects"}));
    EXPECT_EQ(root->getAttribute("shock"), "-6");
    // Flags are written in decimal: 0x1234 is 4660.
    EXPECT_EQ(root->getAttribute("properties"), "4660");
    EXPECT_EQ(root->getAttribute("experience"), "120");

    // Once set, the two optional parts go between the item array and the effects, which stay last.
    human->setMerchandise(std::make_shared<ItemArray>(12, 3));
    human->getMerchandise()->addItem(Item::createItem("Dagger", true));
    human->setDialogue(std::make_shared<Dialogue>(std::string("data/dialogues/merchant.xml")));
    EXPECT_EQ(
        childNames(*human->toXMLTree()->getRoot()),
        (std::vector<std::string>{"equipment", "itemarray", "merchandise", "dialogue", "effects"}));
}

// Compares whole elements, so a field that is written but not read, or read but not written, fails
// here without a check of its own.
TEST_F(CreatureSaveTest, SavedReadAndSavedAgainTheElementIsTheSame) {
    auto human = savedHuman();
    human->addFriend(std::string("friend-1"));
    human->setMerchandise(std::make_shared<ItemArray>(12, 3));
    human->getMerchandise()->addItem(Item::createItem("Dagger", true));
    const auto first = human->toXMLTree();
    // Taken before anything is read, so later comparisons parse this text afresh and do not touch
    // the first tree.
    const std::string text = first->toString();
    Human loaded(parse(text));
    // The creature's own id is kept on loading, even though ids are left out of the text
    // comparison.
    EXPECT_EQ(loaded.getID(), human->getID());
    // Worked out again from the saved experience, as no level is saved.
    EXPECT_EQ(loaded.getLevel(), human->getLevel());
    EXPECT_EQ(loaded.getHairColor(), 1);
    EXPECT_TRUE(loaded.isMerchant());
    EXPECT_TRUE(loaded.isAffectedBy(Effects::MAGE_ARMOUR));
    EXPECT_EQ(withoutIds(loaded.toXMLTree()), withoutIds(XMLTree::create(text)));
    EXPECT_TRUE(loaded.needsRedraw());

    // A second round starts from the node itself and not from text, and must not drift from the
    // first save.
    Human again(loaded.toXMLTree()->getRoot());
    EXPECT_EQ(withoutIds(again.toXMLTree()), withoutIds(XMLTree::create(text)));
}

// An absent id or the word "null" leads to a fresh id, and an absent or "null" name to no name at
// all. Lists are split at commas, and an empty text is an empty list, not one empty entry.
TEST_F(CreatureSaveTest, IdsNamesAndListsReadBackAsTheElementsRulesSay) {
    struct Case {
        const char* what;
        const char* element;
        bool freshId;
        // Empty stands for a creature without a name, which differs from one whose name is an
        // empty text.
        std::optional<std::string> name;
        std::vector<std::string> friends;
    };
    const Case cases[] = {
        {"no id", R"(<human name="Guard"/>)", true, "Guard", {}},
        {"null id", R"(<human id="null" name="Guard" friends=""/>)", true, "Guard", {}},
        {"kept id and three friends",
         R"(<human id="c-7" name="Guard" friends="a,b,c"/>)",
         false,
         "Guard",
         {"a", "b", "c"}},
        {"no name", R"(<human id="c-8"/>)", false, std::nullopt, {}},
        {"null name", R"(<human id="c-9" name="null"/>)", false, std::nullopt, {}},
        {"entities in the name",
         R"(<human name="a &quot;b&quot; &amp; &lt;c&gt;"/>)",
         true,
         "a \"b\" & <c>",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Human human(parse(c.element));
        if (c.freshId) {
            EXPECT_FALSE(human.getID().empty());
            EXPECT_NE(human.getID(), "null");
        } else {
            // The kept ids in the cases all begin with this prefix, so one check serves for all of
            // them.
            EXPECT_TRUE(human.getID().rfind("c-", 0) == 0);
        }
        EXPECT_EQ(human.getUnmodifiedName(), c.name);
        std::vector<std::string> friends;
        for (int i = 0; i < human.getFriendCount(); ++i) {
            friends.push_back(*human.getFriend(i));
        }
        EXPECT_EQ(friends, c.friends);
        EXPECT_EQ(human.getEnemyCount(), 0);
    }
    // Same element, read twice: the fresh ids must still differ.
    Human twice(parse(R"(<human name="x"/>)"));
    Human other(parse(R"(<human name="x"/>)"));
    EXPECT_NE(twice.getID(), other.getID());

    // The name has both kinds of quote, angle brackets and an ampersand, each of which could break
    // the element if it were written as it stands.
    auto named = std::make_shared<Human>(parse(R"(<human/>)"));
    named->setName(std::string("O'Brien \"the <Bold>\" & Co"));
    const std::string text = named->toXMLTree()->toString();
    EXPECT_EQ(Human(parse(text)).getUnmodifiedName(), "O'Brien \"the <Bold>\" & Co");

    auto lonely = named->toXMLTree()->getRoot();
    EXPECT_EQ(lonely->getAttribute("friends"), "") << "an empty list is still written";
    EXPECT_EQ(lonely->getAttribute("enemies"), "");
}

// Reads a sparse element over a creature that already has values. Experience, level and known
// spells are reset, while abilities, cloak colour and equipment stay as they were.
TEST_F(CreatureSaveTest, AbsentValuesKeepOrResetAndMalformedOnesAreTheSentinel) {
    auto human = savedHuman();
    human->setHealth(3);
    human->fromXMLNode(parse(R"(<human name="Guard" health="999" energy="abc"/>)"));
    EXPECT_EQ(human->getHealth(), 999) << "loaded unclipped";
    // The sentinel is the smallest int. It goes into the field as it is, with a log line, and
    // loading goes on.
    EXPECT_EQ(human->getEnergy(), -2147483648);
    EXPECT_EQ(human->getLevel(), 1) << "no experience is level 1";
    EXPECT_EQ(human->getExperience(), 0);
    EXPECT_EQ(human->getKnownSpells().getKnown(), 0);
    EXPECT_EQ(human->getStrength(), 8) << "an absent ability keeps its value";
    EXPECT_EQ(human->getCloakColor(), 5);
    EXPECT_NE(human->getEquippedItem(Equipment::PRI_MH), nullptr)
        << "no equipment child leaves the equipment in place";
    EXPECT_FALSE(logLines("energy").empty()) << "the damaged value is logged";
    human->setHealth(5);
    EXPECT_EQ(human->getHealth(), 5) << "the next change clips as usual";

    // A null node changes nothing, so the name from the last load is still there.
    human->fromXMLNode(nullptr);
    EXPECT_EQ(human->getUnmodifiedName(), "Guard");

    // Empty child elements give usable parts, and an unknown child is passed over without stopping
    // the effects that follow it.
    Human bare(parse(R"(<human><equipment/><itemarray width="7" height="7"/>)"
                     R"(<unknown a="1"/><effects/></human>)"));
    EXPECT_FALSE(bare.isMerchant());
    EXPECT_NE(bare.getEquipment(), nullptr);
    EXPECT_EQ(bare.getItemArray()->getWidth(), 7);
    // A part built while reading has to be tied to its creature again, or later changes to it
    // would not lead to a redraw.
    bare.getEquipment()->setItem(Equipment::PRI_MH, Item::createItem("Sword", true));
    EXPECT_TRUE(bare.needsRedraw()) << "the read equipment reports to its creature";

    // The merchandise element by itself makes the creature a merchant, even with no goods in it.
    Human merchant(parse(R"(<human><merchandise width="12" height="3"/></human>)"));
    EXPECT_TRUE(merchant.isMerchant());
    EXPECT_EQ(merchant.getMerchandise()->getWidth(), 12);
}

// The getter adds the heritage to the stored value, 2 + 1 = 3, but the element must hold the bare
// 2. If the sum were saved, each round of saving and reading would add one more: 4, then 5.
TEST_F(CreatureSaveTest, TheHerosHeritageIsNeverSavedIntoItsResistances) {
    auto hero = Player::create();
    // Set before the first check, which proves that the bonus is active; without it the rest would
    // show nothing.
    keyConfig->setHeritages(RewardDefines::FIRE_RESISTANT);
    hero->setFireResistance(2);
    ASSERT_EQ(hero->getFireResistance(), 3);
    auto root = hero->toXMLTree()->getRoot();
    EXPECT_EQ(root->getName(), "player");
    EXPECT_EQ(root->getAttribute("fire"), "2");
    hero->fromXMLNode(root);
    hero->fromXMLNode(hero->toXMLTree()->getRoot());
    EXPECT_EQ(hero->getFireResistance(), 3) << "saving twice adds nothing";
}

// The extra attributes of a kind follow the shared record, so they are looked for at the end of
// the list.
TEST_F(CreatureSaveTest, TheKindsAddAndReadTheirOwnAttributes) {
    auto beast = std::make_shared<Beast>(parse(R"(<beast name="Wolf"/>)"));
    beast->setOwner(std::string("hero-1"));
    auto beastRoot = beast->toXMLTree()->getRoot();
    EXPECT_EQ(attributeNames(*beastRoot).back(), "owner");
    EXPECT_EQ(Beast(beastRoot).getOwner(), "hero-1");
    // An owner that was never set is left out altogether, unlike the friends and enemies lists,
    // which are written even when empty.
    EXPECT_EQ(Beast(parse(R"(<beast name="Wolf"/>)")).toXMLTree()->getRoot()->getAttribute("owner"),
              std::nullopt);

    Monster drake(parse(R"(<monster name="Drake" owner="m-1"/>)"));
    EXPECT_EQ(drake.getOwner(), "m-1");
    EXPECT_EQ(drake.toXMLTree()->getRoot()->getAttribute("owner"), "m-1");

    // An illusion carries its own image path, since it can look like another creature.
    Illusion image(parse(R"(<illusion name="Illusion" tileset="creatures/orcs.png"/>)"));
    EXPECT_EQ(image.getTilesetImagePath(), "creatures/orcs.png");
    EXPECT_EQ(attributeNames(*image.toXMLTree()->getRoot()).back(), "tileset");
    // A path that climbs out of its folder is dropped and logged, and the creature is left without
    // an image.
    Illusion escaped(parse(R"(<illusion name="Illusion" tileset="../../x.png"/>)"));
    EXPECT_EQ(escaped.getTilesetImagePath(), std::nullopt);
    EXPECT_FALSE(logLines("../../x.png").empty());

    // The boss covers more than its own square: at 10,10 and five wide it also lies over 8,9. Its
    // size is not saved, as the last attribute is still the shared one.
    Boss dedodu(parse(R"(<boss name="Dedodu" x="10" y="10"/>)"));
    EXPECT_EQ(dedodu.getWidth(), 5);
    EXPECT_TRUE(dedodu.isLocatedOver(8, 9));
    EXPECT_EQ(attributeNames(*dedodu.toXMLTree()->getRoot()).back(), "enemies");

    // Creating a king also registers it as the shared one, which is why it goes through create and
    // not a plain constructor.
    auto king = King::create(parse(R"(<king name="Mercen" health="40"/>)"));
    EXPECT_EQ(Singletons::king, king);
    EXPECT_EQ(king->getHealth(), 40);
    EXPECT_EQ(king->toXMLTree()->getRoot()->getName(), "king");
}

} // namespace
} // namespace quarn
