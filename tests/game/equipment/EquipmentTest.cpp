/*
 * Pins the rules by which a creature's worn gear accepts, swaps, refuses and saves items. Small
 * builders make bare items with the flags a slot check needs, and the fixture gives each test a
 * new hero, gear built on that hero and a recorder of the gear's events. The tests mainly drive
 * setItem and read its return value: null when nothing had to make way, the displaced item after a
 * swap, and the offered item itself on a refusal. Reading messages or output also empties them, so
 * a check sees what was added since the last one.
 */
#include "equipment/Equipment.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Tool.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::GameTest;
using test::TestCreature;

// A ranged two-hander plays the bow, which may share its hands with arrows; one that is not ranged
// plays the sword, which may not.
std::shared_ptr<Weapon> weapon(const char* name, bool twoHanded, bool ranged = false) {
    auto w = std::make_shared<Weapon>();
    w->setName(std::string(name));
    w->setSize(1, 3);
    w->setTwoHanded(twoHanded);
    w->setRanged(ranged);
    return w;
}

std::shared_ptr<Shield> shield() {
    auto s = std::make_shared<Shield>();
    s->setName(std::string("Tower Shield"));
    s->setSize(2, 3);
    return s;
}

std::shared_ptr<Arrow> arrows() {
    auto a = std::make_shared<Arrow>();
    a->setName(std::string("Arrows"));
    a->setSize(1, 2);
    return a;
}

std::shared_ptr<Armour> armour(bool helmet) {
    auto a = std::make_shared<Armour>();
    a->setName(std::string(helmet ? "Cap" : "Mail"));
    a->setSize(2, 2);
    if (helmet) {
        a->setHelmet(true);
    } else {
        a->setArmour(true);
    }
    return a;
}

std::shared_ptr<Ring> ring(int effect, bool blessed = false) {
    auto r = std::make_shared<Ring>();
    r->setEffect(effect);
    r->setName(Rings::getName(effect));
    r->setBlessed(blessed);
    return r;
}

std::shared_ptr<Amulet> amulet(int effect) {
    auto a = std::make_shared<Amulet>();
    a->setEffect(effect);
    a->setName(Amulets::getName(effect));
    return a;
}

// Fills the backpack so that nothing more fits.
void fillBackpack(Creature& creature) {
    auto backpack = creature.getItemArray();
    // The loop has no counter and ends only when addItem refuses a stone. Stones of one by one
    // cell make that refusal mean that no single cell is left, so a shield of two by three cannot
    // fit either.
    while (true) {
        auto stone = std::make_shared<Tool>();
        stone->setSize(1, 1);
        if (!backpack->addItem(stone)) {
            return;
        }
    }
}

// Keeps events in order of arrival. The two lists grow together, but a test that clears ids alone
// leaves them at different lengths; after that, read the slots from the back only.
class EquipmentRecorder : public EquipmentListener {
public:
    void handleEquipmentEvent(const EquipmentEvent& event) override {
        ids.push_back(event.getID());
        slots.push_back(event.getSlot());
    }
    std::vector<int> ids;
    std::vector<int> slots;
};

class EquipmentTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
        hero->setHealth(10);
        heroGear = std::make_unique<Equipment>(*hero);
        heroGear->addEquipmentListener(&heroEvents);
    }
    Equipment& gear() { return *heroGear; }
    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    // Declaration order matters: members are destroyed from the last to the first, so the gear
    // goes before the recorder and the hero it refers to.
    std::shared_ptr<Player> hero;
    EquipmentRecorder heroEvents;
    std::unique_ptr<Equipment> heroGear;
};

TEST_F(EquipmentTest, TwoHandersAndTheOffHand) {
    // A bow with arrows in the off hand goes into an empty main hand.
    auto quiver = arrows();
    EXPECT_EQ(gear().setItem(Equipment::PRI_OH, quiver), nullptr);
    auto bow = weapon("Long Bow", true, true);
    EXPECT_EQ(gear().setItem(Equipment::PRI_MH, bow), nullptr);
    EXPECT_EQ(gear().getItem(Equipment::PRI_OH), quiver);
    // New arrows replace the old and keep the bow.
    auto more = arrows();
    EXPECT_EQ(gear().setItem(Equipment::PRI_OH, more), quiver);
    EXPECT_EQ(gear().getItem(Equipment::PRI_MH), bow);
    // A second bow with both hands full swaps into the main hand.
    auto other = weapon("Short Bow", true, true);
    EXPECT_EQ(gear().setItem(Equipment::PRI_MH, other), bow);
    EXPECT_EQ(gear().getItem(Equipment::PRI_OH), more);

    // Arrows behind a two-handed sword take its place.
    auto sword = weapon("Great Sword", true);
    EXPECT_EQ(gear().setItem(Equipment::SEC_MH, sword), nullptr);
    // A two-handed weapon that is not ranged cannot share hands with arrows. The arrows are not
    // refused; the sword comes back as the displaced item and its slot is emptied.
    EXPECT_EQ(gear().setItem(Equipment::SEC_OH, arrows()), sword);
    EXPECT_EQ(gear().getItem(Equipment::SEC_MH), nullptr);
    EXPECT_TRUE(lines().empty());
}

TEST_F(EquipmentTest, TwoHandersMakeRoomOnlyWhenTheBackpackCan) {
    auto board = shield();
    gear().setItem(Equipment::PRI_OH, board);
    auto sword = weapon("Great Sword", true);
    // The main hand was empty, so the returned item is not a swapped weapon but the shield pushed
    // out of the other hand.
    EXPECT_EQ(gear().setItem(Equipment::PRI_MH, sword), board);
    EXPECT_EQ(gear().getItem(Equipment::PRI_MH), sword);
    EXPECT_EQ(gear().getItem(Equipment::PRI_OH), nullptr);

    gear().setItem(Equipment::PRI_MH, nullptr);
    gear().setItem(Equipment::PRI_OH, board);
    fillBackpack(*hero);
    output->take();
    // Getting the same sword back marks a refusal, and the shield keeps its slot. Room in the
    // backpack is demanded even though a displaced shield is handed to the caller, as the first
    // half shows.
    EXPECT_EQ(gear().setItem(Equipment::PRI_MH, sword), sword);
    EXPECT_EQ(lines(), std::vector<std::string>{
                           "You don't have enough free space to unequip your tower shield."});
    EXPECT_EQ(output->take().size(), 1u);
    EXPECT_EQ(gear().getItem(Equipment::PRI_OH), board);

    gear().setItem(Equipment::PRI_MH, weapon("Dagger", false));
    // Dagger and shield would now both have to make way, while the call can return one item. The
    // backpack is still full, yet the message speaks of hands, so this refusal takes precedence
    // over the one about free space.
    EXPECT_EQ(gear().setItem(Equipment::PRI_MH, sword), sword);
    EXPECT_EQ(lines(), std::vector<std::string>{"You don't have enough free hands to equip that."});
    EXPECT_EQ(gear().setItem(Equipment::PRI_OH, sword), sword);
    EXPECT_EQ(lines(), std::vector<std::string>{"You can't wield that in the offhand."});
}

TEST_F(EquipmentTest, WrongSlotsComeBackSilently) {
    struct Case {
        const char* what;
        int slot;
        std::shared_ptr<Item> item;
    };
    // The gear stays empty throughout, so no case depends on another. The last two offer a ring
    // that would fit on a finger, which leaves the slot number as the reason for the refusal.
    const Case cases[] = {
        {"shield in the main hand", Equipment::PRI_MH, shield()},
        {"ring on the neck", Equipment::AMULET, ring(Rings::EVASION)},
        {"helmet as body armour", Equipment::ARMOUR, armour(true)},
        {"body armour as helmet", Equipment::HELMET, armour(false)},
        {"amulet on a finger", Equipment::RING_2, amulet(Amulets::PROTECTION)},
        {"armour in the off hand", Equipment::SEC_OH, armour(false)},
        {"slot 9", 9, ring(Rings::EVASION)},
        {"slot -1", -1, ring(Rings::EVASION)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(gear().setItem(c.slot, c.item), c.item);
        EXPECT_TRUE(lines().empty());
        EXPECT_FALSE(gear().contains(c.item));
    }
    // A weapon without hand bits (natural weapons, rocks, throwing weapons) fits one-handed.
    auto rock = weapon("Rock", false);
    auto board = shield();
    gear().setItem(Equipment::PRI_OH, board);
    EXPECT_EQ(gear().setItem(Equipment::PRI_MH, rock), nullptr);
    EXPECT_EQ(gear().getItem(Equipment::PRI_OH), board);
}

TEST_F(EquipmentTest, SwapsAndSetsPostTheirEvents) {
    gear().setItem(Equipment::PRI_MH, weapon("Sword", false));
    gear().setItem(Equipment::PRI_OH, shield());
    heroEvents.ids.clear();
    // A shield cannot move to the main hand, so the swap does nothing and posts nothing.
    gear().swapWeapons();
    EXPECT_TRUE(heroEvents.ids.empty());
    gear().swapRings();
    EXPECT_EQ(heroEvents.ids, std::vector<int>{EquipmentEvent::RINGS_SWAPPED});
    // The primary set is already active, yet this call posts an event: ring swap, set and toggle
    // make the three counted below. A change of set concerns no single slot, so its event carries
    // -1.
    gear().setPrimaryWeaponSet();
    gear().toggleWeaponSet();
    EXPECT_TRUE(gear().isSecondaryWeaponSet());
    EXPECT_EQ(heroEvents.ids.size(), 3u);
    EXPECT_EQ(heroEvents.slots.back(), -1);

    auto dagger = weapon("Dagger", false);
    auto sword = weapon("Sword", false);
    gear().setItem(Equipment::SEC_MH, sword);
    gear().setItem(Equipment::SEC_OH, dagger);
    // The toggle above made the secondary set active, so the swap works on that pair, and the main
    // hand and offhand getters read from it as well.
    gear().swapWeapons();
    EXPECT_EQ(gear().getMainHandItem(), dagger);
    EXPECT_EQ(gear().getOffhandItem(), sword);
    EXPECT_EQ(heroEvents.ids.back(), EquipmentEvent::WEAPONS_SWAPPED);
}

TEST_F(EquipmentTest, OnlyTheActiveSetIsWorn) {
    auto marked = weapon("Sword", false);
    marked->setEnchant(Enchants::MARK_OF_STRENGTH);
    marked->setCursed(true);
    gear().setItem(Equipment::PRI_MH, marked);
    EXPECT_EQ(gear().getStrength(), 1);
    EXPECT_EQ(gear().countCurses(), 1);
    gear().setSecondaryWeaponSet();
    EXPECT_EQ(gear().getStrength(), 0);
    EXPECT_EQ(gear().countCurses(), 0);
    // Lookups by item search the inactive set too, while the lookup by name answers for what is
    // worn now. The same sword is therefore equipped for one overload and not for the other.
    EXPECT_TRUE(gear().contains(marked));
    EXPECT_TRUE(gear().isEquipped(marked));
    EXPECT_FALSE(gear().isEquipped(std::optional<std::string>("Sword")));
    EXPECT_EQ(gear().getRandomItem(), nullptr);
    auto spare = weapon("Axe", false);
    gear().setItem(Equipment::SEC_OH, spare);
    EXPECT_EQ(gear().getRandomItem(), spare);
}

TEST_F(EquipmentTest, RingLimitsDoNotStack) {
    gear().setItem(Equipment::RING_1, ring(Rings::EVASION, true));
    gear().setItem(Equipment::RING_2, ring(Rings::EVASION, true));
    EXPECT_EQ(gear().getRingOfEvasionModifier(), 2);
    EXPECT_EQ(gear().getMaxDodgeModifier(), 7);
    EXPECT_EQ(gear().getMaxBlockModifier(), 2);
    EXPECT_EQ(gear().getMaxParryModifier(), 2);
    // The new ring displaces the second evasion ring, leaving one blessed evasion and one
    // unblessed deflection ring. The parry reading drops from 2 to 1 while block stays at 2, so
    // the two limits cannot share one calculation.
    gear().setItem(Equipment::RING_2, ring(Rings::DEFLECTION, false));
    EXPECT_EQ(gear().getMaxParryModifier(), 1);
    EXPECT_EQ(gear().getMaxBlockModifier(), 2);
}

TEST_F(EquipmentTest, LuckMovesTheCriticalModifiers) {
    auto lucky = ring(Rings::ADORNMENT);
    lucky->setEnchant(Enchants::SYMBOL_OF_LUCK);
    auto cursed = amulet(Amulets::PROTECTION);
    cursed->setCursed(true);
    gear().setItem(Equipment::AMULET, cursed);
    EXPECT_EQ(gear().getCriticalFailureModifier(), 1);
    gear().setItem(Equipment::RING_1, lucky);
    EXPECT_EQ(gear().getCriticalFailureModifier(), 0);
    EXPECT_EQ(gear().getCriticalSuccessModifier(), 1);
}

TEST_F(EquipmentTest, NameBasedImmunitiesAndInvisibility) {
    EXPECT_FALSE(gear().isImmuneToFire());
    gear().setItem(Equipment::RING_1, ring(Rings::ELEMENTS));
    EXPECT_TRUE(gear().isImmuneToFire());
    EXPECT_TRUE(gear().isImmuneToShock());
    EXPECT_FALSE(gear().isImmuneToPoison());
    gear().setItem(Equipment::AMULET, amulet(Amulets::FREE_ACTION));
    EXPECT_TRUE(gear().isImmuneToSlow());
    auto helmet = armour(true);
    helmet->setEnchant(Enchants::SEAL_OF_SLEEPING);
    gear().setItem(Equipment::HELMET, helmet);
    EXPECT_TRUE(gear().isImmuneToSleep());

    auto precious = ring(Rings::ADORNMENT);
    precious->setEnchant(Enchants::RING_OF_ORLUN);
    gear().setItem(Equipment::RING_2, precious);
    EXPECT_TRUE(gear().isInvisible()) << "a plain first ring does not hide the marked second";
    gear().swapRings();
    EXPECT_TRUE(gear().isInvisible());
    // The same rings stay on. The setting alone ends the effect, so it has to be consulted when
    // the question is asked and not when the ring is put on.
    keyConfig->setChallenge(RewardDefines::NO_MORE_PRECIOUS, true);
    EXPECT_FALSE(gear().isInvisible());
}

TEST_F(EquipmentTest, TheMarkedRingHidesItsWearerOnEitherHand) {
    enum Worn { NONE, PLAIN, MARKED };
    struct Case {
        const char* what;
        Worn first;
        Worn second;
        bool givenUp;
        bool invisible;
    };
    const Case cases[] = {
        {"no rings", NONE, NONE, false, false},
        {"two plain rings", PLAIN, PLAIN, false, false},
        {"marked ring on the first hand alone", MARKED, NONE, false, true},
        {"marked ring on the second hand alone", NONE, MARKED, false, true},
        {"plain first ring, marked second ring", PLAIN, MARKED, false, true},
        {"marked first ring, plain second ring", MARKED, PLAIN, false, true},
        {"two marked rings", MARKED, MARKED, false, true},
        {"plain first ring, marked second, given up", PLAIN, MARKED, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keyConfig->setChallenge(RewardDefines::NO_MORE_PRECIOUS, c.givenUp);
        for (auto [slot, worn] :
             {std::pair{Equipment::RING_1, c.first}, std::pair{Equipment::RING_2, c.second}}) {
            // Stays null for NONE. Passing null to setItem empties the slot, which is needed
            // because the gear still wears the rings of the previous case.
            std::shared_ptr<Ring> r;
            if (worn != NONE) {
                r = ring(Rings::ADORNMENT);
                if (worn == MARKED) {
                    r->setEnchant(Enchants::RING_OF_ORLUN);
                }
            }
            gear().setItem(slot, r);
        }
        EXPECT_EQ(gear().isInvisible(), c.invisible);
    }
}

TEST_F(EquipmentTest, SilverSpoonAtTheSeventhEnchantedItem) {
    auto enchanted = [](std::shared_ptr<Item> item) {
        std::dynamic_pointer_cast<Enchantable>(item)->setEnchant(Enchants::MARK_OF_AGILITY);
        return item;
    };
    gear().setItem(Equipment::PRI_MH, enchanted(weapon("Sword", false)));
    gear().setItem(Equipment::PRI_OH, enchanted(shield()));
    gear().setItem(Equipment::HELMET, enchanted(armour(true)));
    gear().setItem(Equipment::AMULET, enchanted(amulet(Amulets::PROTECTION)));
    gear().setItem(Equipment::RING_1, enchanted(ring(Rings::EVASION)));
    gear().setItem(Equipment::RING_2, enchanted(ring(Rings::ELEMENTS)));
    // Six enchanted items are worn at this point, one short of the reward. The body armour below
    // is the seventh, and equipping it is enough to grant the reward.
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::THE_SILVER_SPOON));
    gear().setItem(Equipment::ARMOUR, enchanted(armour(false)));
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::THE_SILVER_SPOON));
}

TEST_F(EquipmentTest, AgainstTheOddsIsLostOnTheNextEquipOnly) {
    hero->setChallenge(8, true);
    auto cursedRing = [] {
        auto r = ring(Rings::HUNGER);
        r->setCursed(true);
        return r;
    };
    auto heavy = amulet(Amulets::PROTECTION);
    heavy->setCursed(true);
    gear().setItem(Equipment::AMULET, heavy);
    // One cursed item is too few to keep the challenge, so equipping it clears the bit.
    EXPECT_EQ(hero->getChallenges() & 8, 0);
    gear().setItem(Equipment::RING_1, cursedRing());
    gear().setItem(Equipment::RING_2, cursedRing());
    // The bit is set again now that three cursed items are worn. Equipping the helmet, which is
    // not cursed, runs the check and the bit survives.
    hero->setChallenge(8, true);
    gear().setItem(Equipment::HELMET, armour(true));
    EXPECT_EQ(hero->getChallenges() & 8, 8);
    // Two curses remain, which is too few, but taking an item off does not run the check. The bit
    // lasts until the weapon set is toggled, which does run it.
    gear().removeItem(Equipment::RING_2);
    EXPECT_EQ(hero->getChallenges() & 8, 8);
    gear().toggleWeaponSet();
    EXPECT_EQ(hero->getChallenges() & 8, 0);
}

TEST_F(EquipmentTest, ACreatureOtherThanTheHeroIsRefusedQuietly) {
    auto orc = TestCreature::make("orc");
    Equipment orcGear(*orc);
    orcGear.setItem(Equipment::PRI_MH, weapon("Dagger", false));
    orcGear.setItem(Equipment::PRI_OH, weapon("Dagger", false));
    auto sword = weapon("Great Sword", true);
    EXPECT_EQ(orcGear.setItem(Equipment::PRI_MH, sword), sword);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(output->take().empty());
}

TEST_F(EquipmentTest, ACopyBelongsToTheCopysCreature) {
    auto charming = ring(Rings::ELEMENTS);
    charming->setEnchant(Enchants::MARK_OF_CHARISMA);
    gear().setItem(Equipment::RING_1, charming);
    EquipmentRecorder copyEvents;

    auto other = TestCreature::make("twin");
    Equipment copy(gear(), *other);
    EXPECT_EQ(&copy.getCreature(), other.get());
    EXPECT_NE(copy.getItem(Equipment::RING_1), gear().getItem(Equipment::RING_1));
    EXPECT_TRUE(copy.isImmuneToFire());
    // The copy has no listeners of the original and is no longer the hero's: its changes
    // reach neither the hero's listeners nor the hero's rewards.
    heroEvents.ids.clear();
    copy.addEquipmentListener(&copyEvents);
    copy.removeItem(Equipment::RING_1);
    EXPECT_TRUE(heroEvents.ids.empty());
    EXPECT_EQ(copyEvents.ids, std::vector<int>{EquipmentEvent::ITEM_UNEQUIPPED});
    EXPECT_TRUE(gear().isImmuneToFire());
    // Prepares both grounds for a spoken refusal: a full backpack on the hero and, below, two
    // occupied hands on the copy. A copy still treated as the hero's would write a line when
    // offered the great sword.
    fillBackpack(*hero);
    copy.setItem(Equipment::PRI_MH, weapon("Dagger", false));
    copy.setItem(Equipment::PRI_OH, weapon("Dagger", false));
    copy.setItem(Equipment::PRI_MH, weapon("Great Sword", true));
    EXPECT_TRUE(lines().empty());
}

TEST_F(EquipmentTest, ElementWritesReadsAndWritesAgain) {
    gear().setItem(Equipment::SEC_MH, weapon("Sword", false));
    gear().setItem(Equipment::RING_2, ring(Rings::ELEMENTS));
    gear().setSecondaryWeaponSet();
    auto once = gear().toXMLTree();
    EXPECT_EQ(once->getRoot()->getAttribute("secondary"), "true");
    ASSERT_EQ(once->getRoot()->countChildren(), 2);
    EXPECT_EQ(once->getRoot()->children()[0]->getAttribute("slot"), "sec_mh");

    auto twin = TestCreature::make("twin");
    // Goes through text and back, so parsing is covered too. The parsed tree is a temporary that
    // ends with this statement, so the constructor must take what it needs before it returns.
    Equipment loaded(XMLTree(once->toString()).getRoot(), *twin);
    EXPECT_TRUE(loaded.isSecondaryWeaponSet());
    EXPECT_TRUE(loaded.isImmuneToFire());
    ASSERT_TRUE(loaded.getItem(Equipment::SEC_MH));
    Equipment again(loaded.toXMLTree()->getRoot(), *twin);
    EXPECT_EQ(again.getItem(Equipment::SEC_MH)->getName(), "Sword");

    // A slot given twice goes to the last element. Slot names are case-sensitive, so RING_2 in
    // capitals matches nothing, and a ring without a slot is left out. The sword names a valid
    // slot but yields no item. With no secondary attribute the primary set is active.
    XMLTree damaged("<equipment><ring name=\"first\" slot=\"ring_1\"/><ring name=\"second\" "
                    "slot=\"ring_1\"/><ring name=\"odd\" slot=\"RING_2\"/><ring name=\"none\"/>"
                    "<sword slot=\"pri_mh\"/></equipment>");
    Equipment read(damaged.getRoot(), *twin);
    ASSERT_TRUE(read.getItem(Equipment::RING_1));
    EXPECT_EQ(read.getItem(Equipment::RING_1)->getStoredName(), "second");
    EXPECT_EQ(read.getItem(Equipment::RING_2), nullptr);
    EXPECT_EQ(read.getItem(Equipment::PRI_MH), nullptr);
    EXPECT_TRUE(read.isPrimaryWeaponSet());
}

} // namespace
} // namespace quarn
