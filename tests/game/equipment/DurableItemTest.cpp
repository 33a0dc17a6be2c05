/*
 * Checks weapons, armour, shields and missiles: the rows they display, the names built from their
 * state, their resistances, and what survives copying or loading. Most items come from the shipped
 * list by name, so many expected values are tied to that list; bare objects are built where a test
 * needs a state without list data. Names and rows are put together when asked for, from property
 * bits, enchants and counts, which is why tests change an item and simply ask again. A shirt also
 * looks at the current hero and the key configuration.
 */
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "logic/Damage.h"
#include "support/game/GameTest.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

using test::GameTest;

// The rows an item shows, asked up to its count, then one index past it.
std::vector<std::string> rowsOf(const Item& item) {
    std::vector<std::string> rows;
    for (int i = 0; i < item.getViewableRowCount(); ++i) {
        // A row missing inside the count turns into a visible "(none)", so the comparison fails
        // with a readable list.
        rows.push_back(item.getViewableRow(i).value_or("(none)"));
    }
    EXPECT_FALSE(item.getViewableRow(item.getViewableRowCount() + 1));
    // A negative index must give an empty result as well.
    EXPECT_FALSE(item.getViewableRow(-1));
    return rows;
}

// The cast gives an empty pointer if the list holds the name under another kind, which is reported
// together with the name.
template <typename Kind>
std::shared_ptr<Kind> listed(const std::string& name) {
    auto item = std::dynamic_pointer_cast<Kind>(Item::createItem(name, true));
    EXPECT_TRUE(item) << name;
    return item;
}

class DurableItems : public GameTest {};

// Damage and type come first, then one indented row of special traits and one for parrying, each
// left out when there is nothing to show. The Staff has traits but no parry row, the Throwing
// Knife has neither.
TEST_F(DurableItems, WeaponRowsFromTheShippedList) {
    struct Case {
        const char* name;
        int properties; // added to the row's own
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"Sword",
         0,
         {"Damage: D6", "Type: Medium/Melee", "    - Slashing", "Max Parry Modifier: +2"}},
        {"Throwing Knife", 0, {"Damage: D3", "Type: Thrown"}},
        {"Claw",
         0,
         {"Damage: D6", "Type: Small/Medium/Melee", "    - Piercing", "Max Parry Modifier: +3"}},
        {"Hatchet",
         0,
         {"Damage: D3+1", "Type: Small/Melee/Thrown", "    - Crushing", "Max Parry Modifier: +1"}},
        {"Staff", 0, {"Damage: D6", "Type: Large/Melee", "    - Conduit, Polearm"}},
        {"Digger", 0, {"Damage: D6+D3", "Type: Large/Melee", "    - Durable, Piercing, Digger"}},
        {"Bow", 0, {"Damage: D3", "Type: Medium/Ranged"}},
        {"Crossbow", 0, {"Damage: 2D3", "Type: Large/Ranged", "    - Slow"}},
        {"Rock", 0, {"Damage: 1", "Type: Thrown"}},
        // A damaged weapon that can be damaged loses a point; one that cannot shows none.
        {"Dagger",
         Item::DAMAGED,
         {"Damage: D3+1-1", "Type: Small/Melee", "    - Piercing", "Max Parry Modifier: +2"}},
        {"Rock", Item::DAMAGED, {"Damage: 1", "Type: Thrown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto weapon = listed<Weapon>(c.name);
        ASSERT_TRUE(weapon);
        // The extra bits are added to the list's own. Replacing them would lose the bits that say
        // what the weapon is and whether it can be damaged, and that last one decides between
        // "D3+1-1" for the Dagger and an unchanged "1" for the Rock.
        weapon->setProperties(weapon->getProperties() | c.properties);
        EXPECT_EQ(rowsOf(*weapon), c.rows);
    }
}

// Works on bare weapons to show how optional rows move the index. Without damage the first row
// reads "null" and the type is blank.
TEST_F(DurableItems, WeaponRowsByParryAndSpecialBits) {
    Weapon plain;
    EXPECT_EQ(rowsOf(plain), (std::vector<std::string>{"Damage: null", "Type: "}));
    plain.setMaxParryModifier(2);
    EXPECT_EQ(plain.getViewableRowCount(), 3);
    // With no traits row in between, the parry row takes index 2.
    EXPECT_EQ(plain.getViewableRow(2), "Max Parry Modifier: +2");
    EXPECT_FALSE(plain.getViewableRow(3));

    Weapon special;
    special.setPuller(true);
    special.setSmall(true);
    special.setLarge(true);
    // Small and large are both set, yet only Small is shown.
    EXPECT_EQ(rowsOf(special),
              (std::vector<std::string>{"Damage: null", "Type: Small", "    - Puller"}));
    EXPECT_FALSE(special.getViewableRow(3));
    EXPECT_EQ(rowsOf(*Weapon::FIST()), (std::vector<std::string>{"Damage: 1", "Type: "}));
}

// A match needs a ranged weapon whose accepted missile type is the one the missile carries. A
// weapon may accept several types, as the bow does once bolts are added, and no missile at all is
// never a match.
TEST_F(DurableItems, MissilesFitOnlyTheirRangedWeapons) {
    auto bolt = listed<Arrow>("Bolt");
    auto arrow = listed<Arrow>("Arrow");
    auto stick = listed<Arrow>("Stick");
    // Works on a copy, so the listed arrow keeps its type for the other rows. The copy is then
    // turned from an arrow into a shot, which the bow refuses.
    auto shot = std::dynamic_pointer_cast<Arrow>(arrow->duplicate());
    shot->setArrow(false);
    shot->setShot(true);
    auto crossbow = listed<Weapon>("Crossbow");
    auto bow = listed<Weapon>("Bow");
    struct Case {
        std::shared_ptr<Weapon> weapon;
        std::shared_ptr<Arrow> missile;
        bool fits;
    };
    auto both = std::dynamic_pointer_cast<Weapon>(bow->duplicate());
    both->setUsesBolts(true);
    // The club is told that it uses arrows but is not a ranged weapon, so the arrow still does not
    // fit.
    auto club = listed<Weapon>("Club");
    club->setUsesArrows(true);
    const Case cases[] = {
        {crossbow, bolt, true}, {crossbow, arrow, false}, {bow, arrow, true}, {bow, stick, true},
        {bow, bolt, false},     {bow, shot, false},       {both, bolt, true}, {both, arrow, true},
        {club, arrow, false},   {bow, nullptr, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].weapon->arrowsMatch(cases[i].missile), cases[i].fits) << i;
    }
}

// Resistance and weight rows appear only when there is something to tell: the bare shirt has just
// its dodge and cast limits, so index 2 is already empty. The default description names the item
// as an armour or a helmet, and a description that was set takes its place.
TEST_F(DurableItems, ArmourRowsNamesAndDescriptions) {
    auto studded = listed<Armour>("Studded Armour");
    EXPECT_EQ(rowsOf(*studded),
              (std::vector<std::string>{"Physical Resistance: 3", "Chromatic Resistance: 2",
                                        "Max Dodge Modifier: 2", "Max Cast Modifier: 2",
                                        "Weight Modifier: -1"}));
    auto padded = listed<Armour>("Padded Armour");
    EXPECT_EQ(padded->getViewableRowCount(), 4);
    EXPECT_FALSE(padded->getViewableRow(4));
    EXPECT_EQ(padded->getDesc(),
              "Note that wearing an armour may hinder spellcasting, dodging, climbing and or "
              "jumping.");
    EXPECT_EQ(listed<Armour>("Leather Cap")->getDesc(),
              "Note that wearing a helmet may hinder spellcasting, dodging, climbing and or "
              "jumping.");
    padded->setDesc("Quilted.");
    EXPECT_EQ(padded->getDesc(), "Quilted.");

    Armour shirt;
    shirt.setName("Shirt");
    shirt.setArmour(true);
    shirt.setShirt(true);
    shirt.setMaxDodgeModifier(5);
    shirt.setMaxCastModifier(5);
    EXPECT_EQ(rowsOf(shirt),
              (std::vector<std::string>{"Max Dodge Modifier: 5", "Max Cast Modifier: 5"}));
    EXPECT_FALSE(shirt.getViewableRow(2));
    EXPECT_EQ(shirt.getName(), "Shirt");
    // The shirt's name gains its colour just because a hero now exists. The variable keeps that
    // hero alive for the checks that follow.
    auto hero = Player::create();
    EXPECT_EQ(shirt.getName(), "Black Shirt");
    // The heirloom blesses every shirt, and only shirts.
    EXPECT_FALSE(shirt.isBlessed());
    // The blessing is looked up from the configuration when asked, so a shirt made earlier turns
    // blessed without being touched.
    keyConfig->setHeirloom(RewardDefines::OVER_9000, true);
    EXPECT_TRUE(shirt.isBlessed());
    // The name is read after identifying, since a blessing is not meant to show before that; the
    // table in the next test has the same rule.
    shirt.setIdentified(true);
    EXPECT_EQ(shirt.getName(), "Blessed Black Shirt");
    padded->setIdentified(true);
    EXPECT_FALSE(padded->isBlessed());
}

// Cap and shield must follow the same naming rules. Unidentified items hide their enchants, and a
// curse shows only after inspection: cursed and damaged alone reads "Worn Cap", with inspection
// "Cursed Cap". A curse or blessing that shows replaces "Worn". With two enchants, agility goes in
// front and fire behind, as in "Archer's Cap of Dousing"; the player-enchanted flag swaps them and
// uses other words, giving "Flaming Cap of Agility".
TEST_F(DurableItems, ProtectiveNamesByState) {
    constexpr int ID = Item::IDENTIFIED;
    constexpr int FIRE = Enchants::SIGN_OF_FIRE;
    constexpr int AGILITY = Enchants::MARK_OF_AGILITY;
    struct Case {
        int properties;
        int enchant;
        const char* armour;
        const char* shield;
    };
    // The flags are added with plus, which equals combining them only as long as no bit appears
    // twice in a sum.
    const Case cases[] = {
        {0, FIRE, "Cap", "Target"},
        {Item::CURSED + Item::DAMAGED, FIRE, "Worn Cap", "Worn Target"},
        {Item::CURSED + Item::INSPECTED + Item::DAMAGED, FIRE, "Cursed Cap", "Cursed Target"},
        {ID, FIRE, "Cap of Dousing", "Target of Dousing"},
        {ID + Item::DAMAGED, AGILITY + FIRE, "Worn Archer's Cap of Dousing",
         "Worn Archer's Target of Dousing"},
        {ID + Item::BLESSED + Item::DAMAGED, AGILITY, "Blessed Cap of Agility",
         "Blessed Target of Agility"},
        {ID + Item::CURSED, AGILITY + FIRE + Enchants::PLAYER_ENCHANTED,
         "Cursed Flaming Cap of Agility", "Cursed Flaming Target of Agility"},
        {ID, Enchants::OF_THE_ICE_QUEEN, "Cap of the Ice Queen", "Target of the Ice Queen"},
    };
    for (const auto& c : cases) {
        Armour cap;
        cap.setName("Cap");
        cap.setHelmet(true);
        // Keeps the bits the cap already holds; plain assignment would drop them. The shield below
        // takes the row's bits alone.
        cap.setProperties(cap.getProperties() | c.properties);
        cap.setEnchant(c.enchant);
        Shield target;
        target.setName("Target");
        target.setProperties(c.properties);
        target.setEnchant(c.enchant);
        EXPECT_EQ(cap.getName(), c.armour) << c.properties;
        EXPECT_EQ(target.getName(), c.shield) << c.properties;
    }
}

TEST_F(DurableItems, ResistancesByHeadAndBody) {
    auto leather = listed<Armour>("Leather Armour");
    auto cap = listed<Armour>("Leather Cap");
    cap->setEnchant(Enchants::SIGN_OF_FIRE);
    auto buckler = listed<Shield>("Buckler");
    buckler->setEnchant(Enchants::SIGN_OF_FROST);
    struct Case {
        const char* what;
        int head;
        int body;
        // A pointer to the resistance getter, so one loop can test several getters. The argument
        // true asks about the head and false about the body.
        int (Enchantable::*resistance)(bool) const;
        // Refers to the item held by the shared pointers above, so those must live as long as the
        // table.
        Enchantable& item;
    };
    // Armour protects only the part it is worn on, so leather gives 2 to the body and 0 to the
    // head. The buckler's frost enchant gives 1 to both, and its fire and physical resistance stay
    // at 0.
    const Case cases[] = {
        {"leather physical", 0, 2, &Enchantable::getPhysicalResistance, *leather},
        {"cap fire", 3, 0, &Enchantable::getFireResistance, *cap},
        {"cap frost", 1, 0, &Enchantable::getFrostResistance, *cap},
        {"buckler frost", 1, 1, &Enchantable::getFrostResistance, *buckler},
        {"buckler fire", 0, 0, &Enchantable::getFireResistance, *buckler},
        {"buckler physical", 0, 0, &Enchantable::getPhysicalResistance, *buckler},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((c.item.*c.resistance)(true), c.head) << c.what;
        EXPECT_EQ((c.item.*c.resistance)(false), c.body) << c.what;
    }
    // The enchant raises the body value from 2 to 4, but adds nothing for the head, which the
    // armour does not cover.
    leather->setEnchant(Enchants::SYMBOL_OF_MIGHT);
    EXPECT_EQ(leather->getPhysicalResistance(false), 4);
    EXPECT_EQ(leather->getPhysicalResistance(true), 0);
}

TEST_F(DurableItems, ShieldRowsDescriptionAndTheBareFist) {
    auto shield = listed<Shield>("Shield");
    EXPECT_EQ(rowsOf(*shield),
              (std::vector<std::string>{"Min Block Modifier: +1", "Max Block Modifier: +4",
                                        "Shield Bash Damage: D6"}));
    EXPECT_EQ(shield->getDesc(),
              "Casting other than Celestial spells can be very difficult while wielding a shield.");
    Shield bare;
    // A shield without damage still shows its bash row, with "null" in it.
    EXPECT_EQ(bare.getViewableRow(2), "Shield Bash Damage: null");

    // The lookup is by exact name: "fist" in lower case finds nothing, and neither does a missing
    // name.
    EXPECT_EQ(Shield::getStaticShield(std::string("Fist")), Shield::FIST());
    EXPECT_FALSE(Shield::getStaticShield(std::string("fist")));
    EXPECT_FALSE(Shield::getStaticShield(std::nullopt));
}

// Copying keeps the stored name, count and base values but drops the enchant and hands out a new
// ID. The armour copy therefore answers with its plain resistance of 4, without the bonus of its
// enchanted original.
TEST_F(DurableItems, CopiesCarryNoEnchantAndOwnTheirDamage) {
    auto shield = listed<Shield>("Barrier");
    shield->setEnchant(Enchants::SIGN_OF_SHOCK);
    auto shieldCopy = std::dynamic_pointer_cast<Shield>(shield->duplicate());
    auto armour = listed<Armour>("Chain Armour");
    armour->setEnchant(Enchants::SYMBOL_OF_MIGHT);
    auto armourCopy = std::dynamic_pointer_cast<Armour>(armour->duplicate());
    auto bolts = listed<Arrow>("Bolt");
    bolts->setItemCount(7);
    auto boltsCopy = std::dynamic_pointer_cast<Arrow>(bolts->duplicate());
    ASSERT_TRUE(shieldCopy && armourCopy && boltsCopy);

    EXPECT_FALSE(shieldCopy->isEnchanted());
    EXPECT_FALSE(armourCopy->isEnchanted());
    EXPECT_EQ(armourCopy->getPhysicalResistance(), 4);
    EXPECT_EQ(boltsCopy->getItemCount(), 7);
    // The pairs are held as plain items, so one loop covers all three kinds. It compares stored
    // names because the displayed one is built from state, such as the count of bolts.
    for (const auto& [original, copy] : {std::pair<Item::Ptr, Item::Ptr>{shield, shieldCopy},
                                         {armour, armourCopy},
                                         {bolts, boltsCopy}}) {
        EXPECT_NE(copy->getID(), original->getID());
        EXPECT_EQ(copy->getStoredName(), original->getStoredName());
    }
    // Compares the damage objects themselves, not their contents: both read D6, but they must not
    // be the same object.
    EXPECT_NE(shieldCopy->getDamage(), shield->getDamage());
    EXPECT_EQ(shieldCopy->getDamage()->getExpression(), "D6");
    EXPECT_NE(boltsCopy->getDamage(), bolts->getDamage());
    // A change to the copy's damage leaves the original's alone.
    boltsCopy->getDamage()->setExpression("D6");
    EXPECT_EQ(bolts->getDamage()->getExpression(), "D3");
}

// Missiles are kept within 0 to 12, unlike coins, which can't be set below 1. The number is shown
// for any count but 1, so -3 gives "0 Arrows" and 13 gives "12 Arrows".
TEST_F(DurableItems, MissileCountsNamesAndRows) {
    Arrow arrows;
    arrows.setName("Arrow");
    struct Case {
        int set;
        int stored;
        const char* name;
    };
    const Case cases[] = {{-3, 0, "0 Arrows"},
                          {1, 1, "Arrow"},
                          {2, 2, "2 Arrows"},
                          {12, 12, "12 Arrows"},
                          {13, 12, "12 Arrows"}};
    for (const auto& c : cases) {
        arrows.setItemCount(c.set);
        EXPECT_EQ(arrows.getItemCount(), c.stored) << c.set;
        EXPECT_EQ(arrows.getName(), c.name) << c.set;
    }
    // Never marked, whatever its state.
    arrows.setProperties(Item::BLESSED + Item::CURSED + Item::DAMAGED + Item::DAMAGABLE);
    EXPECT_EQ(arrows.getName(), "12 Arrows");
    EXPECT_EQ(rowsOf(*listed<Arrow>("Bolt")),
              (std::vector<std::string>{"Damage: D3", "    - Piercing"}));
    // The piercing row is there even for a missile that has no damage or list data.
    EXPECT_EQ(rowsOf(Arrow()), (std::vector<std::string>{"Damage: null", "    - Piercing"}));
}

// Counts outside 0 to 12 are clamped and logged: 999999 becomes 12 and -4 becomes 0. A missing
// count also gives 0, but without a log line, since nothing had to be corrected.
TEST_F(DurableItems, LoadedMissileCountsStayInsideTheStack) {
    struct Case {
        const char* element;
        int count;
        bool logged;
    };
    const Case cases[] = {
        {"<arrow name=\"Arrow\" itemcount=\"999999\"/>", 12, true},
        {"<arrow name=\"Arrow\" itemcount=\"-4\"/>", 0, true},
        {"<arrow name=\"Arrow\" itemcount=\"7\"/>", 7, false},
        {"<arrow name=\"Arrow\"/>", 0, false},
    };
    for (const auto& c : cases) {
        // The log keeps lines from earlier rows, so the check is on the growth since this point
        // and not on the total.
        const auto before = logLines("pieces, kept at").size();
        XMLTree tree(c.element);
        Arrow arrow(tree.getRoot());
        EXPECT_EQ(arrow.getItemCount(), c.count) << c.element;
        EXPECT_EQ(arrow.getName().has_value(), true);
        EXPECT_EQ(logLines("pieces, kept at").size(), before + (c.logged ? 1 : 0)) << c.element;
        EXPECT_TRUE(arrow.isIdentified());
    }
}

} // namespace
} // namespace quarn
