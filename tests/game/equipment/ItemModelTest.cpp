/*
 * Checks the rules that item objects keep in memory: which values the setters limit, ignore or
 * turn into no value, what a new item starts with, and what a duplicate takes over. Items are
 * built in code and read back through their getters, without the game fixture. The order of
 * setters matters for some kinds, because one field sets the limit of another. The duplicate test
 * fills the common fields through a shared helper and compares the written elements, so that the
 * fields of the kind are covered too.
 */
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Coin.h"
#include "equipment/Food.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Scroll.h"
#include "equipment/Shield.h"
#include "equipment/Tome.h"
#include "equipment/Tool.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Wands.h"
#include "logic/Damage.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

TEST(ItemModel, NullTextsAndNegativeCellsAreRefused) {
    Tool tool;
    tool.setName("Crown");
    // The text "null" counts as no value and clears the name that was there. The match depends on
    // case, so "NULL" below is an ordinary name.
    tool.setName("null");
    EXPECT_FALSE(tool.getName());
    tool.setName("Crown");
    tool.setName(std::nullopt);
    EXPECT_FALSE(tool.getName());
    tool.setName("NULL");
    EXPECT_EQ(tool.getName(), "NULL");
    tool.setDesc("null");
    EXPECT_FALSE(tool.getStoredDesc());
    tool.setOwner("null");
    EXPECT_FALSE(tool.getOwner());

    tool.setLocation(3, 4);
    // One negative cell refuses the whole call. The y of 5 would be valid on its own, but the
    // location stays at 3, 4 and is not half changed.
    tool.setLocation(-1, 5);
    EXPECT_EQ(tool.getX(), 3);
    EXPECT_EQ(tool.getY(), 4);
    tool.setTempLocation(2, 2);
    tool.setTempLocation(1, -1);
    EXPECT_EQ(tool.getTempX(), 2);
    EXPECT_EQ(tool.getTempY(), 2);

    // For the id, "null" does not leave the field empty: a new id is made instead. Its 19
    // characters match the form of "20130124T211619M001".
    tool.setID("null");
    ASSERT_TRUE(tool.getID());
    EXPECT_EQ(tool.getID()->size(), 19u);
}

TEST(ItemModel, PropertyMasksAskForAnyBitAndSetOnlySingleBits) {
    Coin coin;
    EXPECT_TRUE(coin.isIdentified());
    coin.setProperties(Item::BLESSED);
    // Asking with several bits is true when at least one of them is set, so a blessed coin answers
    // yes to cursed or blessed together.
    EXPECT_TRUE(coin.getProperty(Item::CURSED + Item::BLESSED));
    EXPECT_FALSE(coin.getProperty(Item::CURSED + Item::DAMAGED));
    // Setting accepts one bit at a time. A mask of two bits changes nothing, and neither does 0,
    // nor -1, which has all bits set.
    coin.setProperty(Item::CURSED + Item::DAMAGED, true);
    EXPECT_EQ(coin.getProperties(), Item::BLESSED);
    coin.setProperty(0, true);
    coin.setProperty(-1, true);
    EXPECT_EQ(coin.getProperties(), Item::BLESSED);
    coin.setProperty(Item::TRADABLE, true);
    // Clearing one property must leave the others as they were, so TRADABLE is what remains.
    coin.setBlessed(false);
    EXPECT_EQ(coin.getProperties(), Item::TRADABLE);
}

TEST(ItemModel, BlessingAndCursingRefusalsByEffect) {
    struct Case {
        const char* what;
        // A function instead of a finished item, so the item is created inside the loop, under the
        // trace that names the case.
        std::function<std::shared_ptr<Item>()> make;
        bool blessable;
        bool cursable;
    };
    const auto ring = [](int effect) {
        auto r = std::make_shared<Ring>();
        r->setEffect(effect);
        return r;
    };
    const auto amulet = [](int effect) {
        auto a = std::make_shared<Amulet>();
        a->setEffect(effect);
        return a;
    };
    const auto scroll = [](int effect) {
        auto s = std::make_shared<Scroll>();
        s->setEffect(effect);
        return s;
    };
    const Case cases[] = {
        {"ring of grease", [&] { return ring(Rings::GREASE); }, false, true},
        {"ring of adornment", [&] { return ring(Rings::ADORNMENT); }, false, true},
        {"ring of hunger", [&] { return ring(Rings::HUNGER); }, false, true},
        {"ring of thirst", [&] { return ring(Rings::THIRST); }, false, true},
        {"ring of accuracy", [&] { return ring(Rings::ACCURACY); }, true, true},
        {"amulet of asphyxia", [&] { return amulet(Amulets::ASPHYXIA); }, false, true},
        {"amulet of seven keys", [&] { return amulet(Amulets::SEVEN_KEYS); }, false, true},
        {"amulet of yendor", [&] { return amulet(Amulets::YENDOR); }, false, true},
        {"amulet of fire ward", [&] { return amulet(Amulets::FIRE_WARD); }, true, true},
        {"scroll of blessing", [&] { return scroll(Scrolls::BLESSING); }, false, false},
        {"scroll of dispel", [&] { return scroll(Scrolls::DISPEL); }, false, false},
        {"scroll of identify", [&] { return scroll(Scrolls::IDENTIFY); }, false, false},
        {"scroll of light", [&] { return scroll(Scrolls::LIGHT); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = c.make();
        // Both setters run on the same item. A refusal is silent, so the caller has to read the
        // state back to learn whether it was changed.
        item->setBlessed(true);
        EXPECT_EQ(item->isBlessed(), c.blessable);
        item->setCursed(true);
        EXPECT_EQ(item->isCursed(), c.cursable);
        // A refused item read as blessed and cursed from a file stays so.
        item->setProperties(Item::BLESSED + Item::CURSED);
        item->setBlessed(false);
        item->setCursed(false);
        // A refusal works in both directions. The ring of grease cannot be blessed, so it also
        // keeps a blessing it already has, while its curse can be lifted. That is why the expected
        // value is the opposite of the flag.
        EXPECT_EQ(item->isBlessed(), !c.blessable);
        EXPECT_EQ(item->isCursed(), !c.cursable);
    }
}

TEST(ItemModel, KindSettersHoldTheirBounds) {
    struct Case {
        const char* what;
        int effect;
        int set;
        int expected;
    };
    // The upper limit depends on the effect: 6 for channeling, excavation and shifting, 1 for
    // wishing, and 3 for the other cases here. Excavation is set exactly to its limit, and -1 must
    // end at 0.
    const Case charges[] = {
        {"channeling", Wands::CHANNELING, 9, 6},
        {"excavation", Wands::EXCAVATION, 6, 6},
        {"shifting", Wands::SHIFTING, 7, 6},
        {"wishing", Wands::WISHING, 2, 1},
        {"blizzard", Wands::BLIZZARD, 4, 3},
        {"zapping", Wands::ZAPPING, -1, 0},
        {"no effect", 0, 5, 3},
    };
    for (const auto& c : charges) {
        SCOPED_TRACE(c.what);
        Wand wand;
        // The effect has to be set before the charges. A wand without an effect has a limit of 3,
        // so with the order reversed a channeling wand set to 9 would be cut to 3 and stay there.
        wand.setEffect(c.effect);
        wand.setCharges(c.set);
        EXPECT_EQ(wand.getCharges(), c.expected);
    }

    Wand wand;
    // Mastery and potency are moved to the nearest end of 0 to 5, not refused: 9 becomes 5 and -3
    // becomes 0.
    wand.setMastery(9);
    EXPECT_EQ(wand.getMastery(), 5);
    Potion potion;
    potion.setPotency(-3);
    EXPECT_EQ(potion.getPotency(), 0);
    potion.setPotency(7);
    EXPECT_EQ(potion.getPotency(), 5);

    Scroll light;
    light.setEffect(Scrolls::LIGHT);
    light.setMastery(8);
    EXPECT_EQ(light.getMastery(), 5);
    // The limit for scrolls depends on the effect as well. Identify has no levels, so 3 becomes 0,
    // while the light scroll above may reach 5.
    Scroll identify;
    identify.setEffect(Scrolls::IDENTIFY);
    identify.setMastery(3);
    EXPECT_EQ(identify.getMastery(), 0);

    Amulet amulet;
    amulet.setCooldown(-4);
    EXPECT_EQ(amulet.getCooldown(), 0);
    amulet.setCooldown(90);
    EXPECT_EQ(amulet.getCooldown(), 90);

    Arrow arrows;
    // The two stackable kinds have different ranges: arrows go from 0 to 12, but coins from 1 to
    // 50, so a stack of coins cannot be set to nothing.
    arrows.setItemCount(13);
    EXPECT_EQ(arrows.getItemCount(), 12);
    arrows.setItemCount(-2);
    EXPECT_EQ(arrows.getItemCount(), 0);
    Coin coins;
    coins.setItemCount(0);
    EXPECT_EQ(coins.getItemCount(), 1);
    coins.setItemCount(51);
    EXPECT_EQ(coins.getItemCount(), 50);

    Food ration;
    // The maximum comes first because it bounds the use count, and a new food item starts with a
    // maximum of 1.
    ration.setMaxUseCount(6);
    ration.setUseCount(6);
    EXPECT_EQ(ration.getUseCount(), 6);
    // Values outside the range are ignored here, not moved to the nearest end. After 7 and -1 the
    // count is still 6, where a limit at 0 would have left 0.
    ration.setUseCount(7);
    ration.setUseCount(-1);
    EXPECT_EQ(ration.getUseCount(), 6);

    Armour armour;
    armour.setMaxDodgeModifier(3);
    // The three modifiers ignore negative values and keep the last good one, but 0 is a real value
    // and replaces the 3.
    armour.setMaxDodgeModifier(-1);
    EXPECT_EQ(armour.getMaxDodgeModifier(), 3);
    armour.setMaxDodgeModifier(0);
    EXPECT_EQ(armour.getMaxDodgeModifier(), 0);
    armour.setMaxCastModifier(2);
    armour.setMaxCastModifier(-4);
    EXPECT_EQ(armour.getMaxCastModifier(), 2);
    armour.setWeightModifier(1);
    armour.setWeightModifier(-1);
    EXPECT_EQ(armour.getWeightModifier(), 1);
    // Resistances have no such lower bound, so an item may make its wearer weaker.
    armour.setPhysicalResistance(-2);
    armour.setChromaticResistance(-2);
    EXPECT_EQ(armour.getPhysicalResistance(), -2);
    EXPECT_EQ(armour.getChromaticResistance(), -2);
}

TEST(ItemModel, NewItemsStartAtTheirKindsDefaults) {
    Weapon weapon;
    // A weapon made in code starts at -1 for both hand images. This differs from one constructed
    // from an element, which has 0 when the attributes are absent.
    EXPECT_EQ(weapon.getMainHandImage(), -1);
    EXPECT_EQ(weapon.getOffHandImage(), -1);
    EXPECT_FALSE(weapon.getDamage());
    Armour armour;
    EXPECT_EQ(armour.getImageIndex(), 0);
    Shield shield;
    EXPECT_EQ(shield.getImageIndex(), 0);
    Food food;
    // A new food item has one use left out of one, so it can be used without further setup.
    EXPECT_EQ(food.getMaxUseCount(), 1);
    EXPECT_EQ(food.getUseCount(), 1);
    EXPECT_TRUE(Arrow().isIdentified());
    EXPECT_TRUE(Tool().isIdentified());
    EXPECT_FALSE(Ring().isIdentified());
    // A new item has no id until one is set, so code that looks items up by id must give it one
    // first.
    EXPECT_FALSE(Ring().getID());
}

TEST(ItemModel, KindBitsOfArmourStandBesideEachOther) {
    Armour helm;
    helm.setHelmet(true);
    helm.setClosed(true);
    EXPECT_TRUE(helm.isHelmet());
    EXPECT_TRUE(helm.isClosed());
    EXPECT_FALSE(helm.isArmour());
    helm.setClosed(false);
    EXPECT_TRUE(helm.isHelmet());
    // Comparing the whole value shows that clearing the closed bit left the helmet bit and nothing
    // else behind.
    EXPECT_EQ(helm.getProperties(), Armour::HELMET);
    Armour shirt;
    shirt.setShirt(true);
    shirt.setArmour(true);
    EXPECT_TRUE(shirt.isShirt());
    EXPECT_TRUE(shirt.isArmour());
}

TEST(ItemModel, RingOfOrlunNeedsAllFourMarks) {
    Ring ring;
    // 7 is 1 + 2 + 4 and lacks the 8, so the ring does not qualify. 15 has all four low bits.
    ring.setEnchant(7);
    EXPECT_FALSE(ring.isRingOfOrlun());
    ring.setEnchant(15);
    EXPECT_TRUE(ring.isRingOfOrlun());
    // Further bits beside the four marks do not matter, so the check must test for the marks and
    // not compare the whole value with 15.
    ring.setEnchant(15 + 1073741824 + 64);
    EXPECT_TRUE(ring.isRingOfOrlun());
}

// The common part of a copy, and that the copy is an object of its own.
void expectCommonCopy(const Item& original, const Item& copy) {
    EXPECT_NE(&original, &copy);
    EXPECT_EQ(copy.getType(), original.getType());
    // An absent id would also differ from the original's, so its presence has to be checked first.
    // A failure here ends this helper but not the calling test.
    ASSERT_TRUE(copy.getID());
    EXPECT_NE(copy.getID(), original.getID());
    EXPECT_EQ(copy.getStoredName(), original.getStoredName());
    EXPECT_EQ(copy.getStoredDesc(), original.getStoredDesc());
    EXPECT_EQ(copy.getOwner(), original.getOwner());
    EXPECT_EQ(copy.getX(), original.getX());
    EXPECT_EQ(copy.getY(), original.getY());
    EXPECT_EQ(copy.getWidth(), original.getWidth());
    EXPECT_EQ(copy.getHeight(), original.getHeight());
    EXPECT_EQ(copy.getStoredBaseCost(), original.getStoredBaseCost());
    EXPECT_EQ(copy.getProperties(), original.getProperties());
    EXPECT_EQ(copy.getProbability(), original.getProbability());
    EXPECT_EQ(copy.getLargeImagePath(), original.getLargeImagePath());
    EXPECT_EQ(copy.getSmallImagePath(), original.getSmallImagePath());
}

void fillCommon(Item& item) {
    // Each common field gets a value of its own that is not the usual default, so a field
    // forgotten in duplicating shows as a difference.
    item.setID("20130124T211619M001");
    item.setName("Thing");
    item.setDesc("A thing.");
    item.setOwner("20200101T000000M001");
    item.setLocation(2, 3);
    item.setSize(1, 2);
    item.setBaseCost(40);
    // This replaces the whole property value, including bits the kind set for itself when it was
    // created.
    item.setProperties(Item::BLESSED + Item::IDENTIFIED);
    item.setProbability(7);
    item.setLargeImagePath("x/thing.png");
    item.setSmallImagePath("x/thumbs/thing.png");
}

// Writes both items as elements, leaving out the id, so the kind's own fields compare too.
std::string withoutId(const Item& item) {
    auto tree = item.toXMLTree();
    // The id is the one attribute that must differ between an item and its copy. Everything else
    // the element holds is compared as text.
    tree->getRoot()->removeAttribute("id");
    return tree->toString();
}

TEST(ItemModel, DuplicateCopiesEveryKindUnderAFreshId) {
    // The values lie inside the limits of their kinds, otherwise the setters would change them: 9
    // arrows of at most 12, and 5 charges on a shifting wand, which may hold 6. The effect is set
    // first where the limit depends on it, and the food gets its maximum before its use count.
    auto weapon = std::make_shared<Weapon>();
    weapon->setAttributes(Weapon::MELEE + Weapon::SMALL);
    weapon->setMaxParryModifier(2);
    weapon->setMainHandImage(33);
    weapon->setOffHandImage(17);
    weapon->setDamage(std::make_shared<Damage>("D3+1", Damage::PHYSICAL));
    auto armour = std::make_shared<Armour>();
    armour->setPhysicalResistance(2);
    armour->setChromaticResistance(1);
    armour->setMaxDodgeModifier(3);
    armour->setMaxCastModifier(2);
    armour->setWeightModifier(1);
    armour->setImageIndex(116);
    auto shield = std::make_shared<Shield>();
    shield->setMinBlockModifier(1);
    shield->setMaxBlockModifier(3);
    shield->setImageIndex(9);
    shield->setDamage(std::make_shared<Damage>("D3", Damage::PHYSICAL));
    auto arrow = std::make_shared<Arrow>();
    arrow->setItemCount(9);
    arrow->setImageIndex(28);
    arrow->setDamage(std::make_shared<Damage>("D3", Damage::PHYSICAL));
    auto amulet = std::make_shared<Amulet>();
    amulet->setEffect(Amulets::DIVINATION);
    amulet->setCooldown(12);
    auto ring = std::make_shared<Ring>();
    ring->setEffect(Rings::HASTE);
    auto scroll = std::make_shared<Scroll>();
    scroll->setEffect(Scrolls::LIGHT);
    scroll->setMastery(3);
    auto potion = std::make_shared<Potion>();
    potion->setEffect(4);
    potion->setPotency(2);
    auto wand = std::make_shared<Wand>();
    wand->setEffect(Wands::SHIFTING);
    wand->setMastery(1);
    wand->setCharges(5);
    auto tome = std::make_shared<Tome>();
    tome->setSpell(4096);
    auto tool = std::make_shared<Tool>();
    auto food = std::make_shared<Food>();
    food->setHungerRegen(9);
    food->setThirstRegen(5);
    food->setMaxUseCount(6);
    food->setUseCount(4);
    auto coin = std::make_shared<Coin>();
    coin->setItemCount(17);

    // Through pointers to Item the loop calls duplicate as game code would, without knowing the
    // kind, so a kind that fell back to another's copy would be noticed by its type or its
    // element.
    const std::shared_ptr<Item> plain[] = {weapon, armour, shield, arrow, amulet, ring, scroll,
                                           potion, wand,   tome,   tool,  food,   coin};
    for (const auto& item : plain) {
        SCOPED_TRACE(item->getType());
        fillCommon(*item);
        auto copy = item->duplicate();
        ASSERT_TRUE(copy);
        expectCommonCopy(*item, *copy);
        // This comparison needs items without enchants. An enchant is written to the element but
        // not copied, so the enchants are set after the loop.
        EXPECT_EQ(withoutId(*copy), withoutId(*item));
    }

    // Enchants and poison stay with the original; the damage is the copy's own.
    weapon->setEnchant(17);
    armour->setEnchant(4);
    shield->setEnchant(8);
    amulet->setEnchant(1);
    ring->setEnchant(15);
    // duplicate returns a pointer to the base type, so the cast is needed to reach the members of
    // the kind and would give null for a copy of the wrong kind.
    auto weaponCopy = std::dynamic_pointer_cast<Weapon>(weapon->duplicate());
    EXPECT_EQ(weaponCopy->getEnchant(), 0);
    EXPECT_EQ(weaponCopy->getPoison(), 0);
    ASSERT_TRUE(weaponCopy->getDamage());
    // The pointers must differ while the expression is equal. With a shared Damage, a change to
    // one weapon would reach the other.
    EXPECT_NE(weaponCopy->getDamage(), weapon->getDamage());
    EXPECT_EQ(weaponCopy->getDamage()->getExpression(), "D3+1");
    EXPECT_EQ(std::dynamic_pointer_cast<Armour>(armour->duplicate())->getEnchant(), 0);
    auto shieldCopy = std::dynamic_pointer_cast<Shield>(shield->duplicate());
    EXPECT_EQ(shieldCopy->getEnchant(), 0);
    EXPECT_NE(shieldCopy->getDamage(), shield->getDamage());
    EXPECT_NE(std::dynamic_pointer_cast<Arrow>(arrow->duplicate())->getDamage(),
              arrow->getDamage());
    EXPECT_EQ(std::dynamic_pointer_cast<Amulet>(amulet->duplicate())->getEnchant(), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<Ring>(ring->duplicate())->getEnchant(), 0);

    // A copy of a copy is new again.
    auto second = weaponCopy->duplicate();
    // The id has to be renewed from a copy as well, not just from an item that was set up by hand.
    EXPECT_NE(second->getID(), weaponCopy->getID());
}

} // namespace
} // namespace quarn
