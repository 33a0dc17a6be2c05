/*
 * Checks how a weapon turns packed integers into behaviour: a name from property and enchant bits,
 * attribute flags, and a poison coat with its potency. Natural weapons appear in two forms: shared
 * instances behind accessors such as Weapon::FIST(), which refuse poison and enchantment, and
 * objects from the create functions or duplicate(), which accept them. Most tests need just a bare
 * Weapon. The challenge test at the end runs on the game fixture, because poisoning a blade there
 * reaches the key config, the combat log and the client.
 */
#include "equipment/Weapon.h"
#include "defines/ButtonDefines.h"
#include "defines/RewardDefines.h"
#include "equipment/Shield.h"
#include "knowledge/Enchants.h"
#include "knowledge/Poisons.h"
#include "logic/Damage.h"
#include "support/game/GameTest.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// Builds a new weapon per call, so no row of the name table inherits bits from the row before.
// With the stored name fixed, an expected string reads as prefix, "Sword", suffix.
std::shared_ptr<Weapon> sword(int properties, int enchant) {
    auto weapon = std::make_shared<Weapon>();
    weapon->setName("Sword");
    weapon->setProperties(properties);
    weapon->setEnchant(enchant);
    return weapon;
}

TEST(WeaponName, PrefixSuffixAndQualityWords) {
    constexpr int ID = Item::IDENTIFIED;
    constexpr int AGILITY = Enchants::MARK_OF_AGILITY;
    constexpr int BLINDING = Enchants::SEAL_OF_BLINDING;
    constexpr int MINE = Enchants::PLAYER_ENCHANTED;
    struct Case {
        int properties;
        int enchant;
        const char* name;
    };
    // Bits are summed, so a flag must not occur twice in one row. At most one quality word shows:
    // an identified sword that is blessed and damaged reads "Blessed", and "Damaged" appears when
    // no blessing or curse is visible. The damage word also needs DAMAGABLE, hence the plain
    // "Sword" in the last row. Adding PLAYER_ENCHANTED to the same two enchants changes both
    // words, from "Archer's" and "of Flash" to "Thief's" and "of Agility".
    const Case cases[] = {
        {ID, AGILITY + BLINDING, "Archer's Sword of Flash"},
        {ID, AGILITY + BLINDING + MINE, "Thief's Sword of Agility"},
        {ID, BLINDING, "Sword of Flash"},
        {ID, Enchants::OF_THE_ICE_QUEEN, "Sword of the Ice Queen"},
        {ID, Enchants::OF_THE_ARCHMAGE, "Sword of the Archmage"},
        {ID + Item::BLESSED + Item::DAMAGED + Item::DAMAGABLE, AGILITY + BLINDING,
         "Blessed Archer's Sword of Flash"},
        {ID + Item::CURSED + Item::DAMAGED + Item::DAMAGABLE, BLINDING, "Cursed Sword of Flash"},
        {ID + Item::DAMAGED + Item::DAMAGABLE, BLINDING, "Damaged Sword of Flash"},
        // Unidentified weapons never show enchantments or blessings.
        {Item::BLESSED + Item::CURSED + Item::DAMAGED + Item::DAMAGABLE, BLINDING, "Damaged Sword"},
        {Item::INSPECTED + Item::CURSED + Item::DAMAGED + Item::DAMAGABLE, BLINDING,
         "Cursed Sword"},
        {Item::BLESSED, 0, "Sword"},
        {Item::DAMAGED, 0, "Sword"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sword(c.properties, c.enchant)->getName(), c.name)
            << c.properties << " " << c.enchant;
    }
    // Three enchants other than the named sets give the suffix only.
    auto three = sword(ID, AGILITY + BLINDING + Enchants::MARK_OF_STAMINA);
    // The expected suffix is looked up from the stored enchant instead of being spelled out, so
    // this checks that no prefix is added and leaves the wording to the enchant table.
    EXPECT_EQ(three->getName(), "Sword" + Enchants::getWeaponSuffix(three->getEnchant()).value());
}

TEST(WeaponAttributes, TestsAndSettersTouchOnlyTheirBits) {
    Weapon weapon;
    // Bit 25 rides along as a flag that none of the calls below names; it has to come through
    // every later setter untouched.
    weapon.setAttributes(Weapon::TWO_HANDED | (1 << 25));
    EXPECT_EQ(weapon.getAttribute(), Weapon::TWO_HANDED | (1 << 25));
    EXPECT_TRUE(weapon.isTwoHanded());
    EXPECT_FALSE(weapon.isThrown());
    weapon.setThrown(true);
    weapon.setSlowed(true);
    EXPECT_TRUE(weapon.isThrown());
    EXPECT_TRUE(weapon.isSlowed());
    // Clearing one flag must leave the others: thrown, slowed and bit 25 remain.
    weapon.setTwoHanded(false);
    EXPECT_EQ(weapon.getAttribute(), Weapon::THROWN | Weapon::SLOWED | (1 << 25));
    // setAttribute works on a single flag. A sum of two flags is ignored, as isMelee() shows
    // below, and a zero flag must do no harm either.
    weapon.setAttribute(Weapon::MELEE + Weapon::SMALL, true);
    weapon.setAttribute(0, true);
    EXPECT_FALSE(weapon.isMelee());
    // Given several bits, the query answers true when one of them is set: THROWN is, MELEE is not.
    // The special mask gives false because it shares no bit with the three still held.
    EXPECT_TRUE(weapon.getAttribute(Weapon::MELEE + Weapon::THROWN));
    EXPECT_FALSE(weapon.getAttribute(Weapon::SPECIAL_MASK));
    // The name table starts at FIRST_SPECIAL, so a flag's index is its bit number minus that
    // constant. Should DIGGER leave bit 17, entry 0 is compared instead and the check fails unless
    // that entry has the same text.
    EXPECT_EQ(Weapon::SPECIAL_STRINGS[Weapon::DIGGER == (1 << 17) ? 17 - Weapon::FIRST_SPECIAL : 0],
              std::string("Digger"));
}

TEST(WeaponAttributes, SymbolOfLifeAndMarkOfStaminaCountOnce) {
    Weapon weapon;
    EXPECT_EQ(weapon.getHealthMultiplier(), 0);
    EXPECT_EQ(weapon.getStamina(), 0);
    // The bonus is a count of 1, not the raw value of the enchant bit, and the agility bit beside
    // them adds nothing to either getter.
    weapon.setEnchant(Enchants::SYMBOL_OF_LIFE + Enchants::MARK_OF_STAMINA +
                      Enchants::MARK_OF_AGILITY);
    EXPECT_EQ(weapon.getHealthMultiplier(), 1);
    EXPECT_EQ(weapon.getStamina(), 1);
}

TEST(NaturalWeapons, BuiltOnceWithTheirRowsAndFoundByExactName) {
    struct Case {
        std::shared_ptr<Weapon> (*build)();
        const std::shared_ptr<Weapon>& shared;
        const char* name;
        const char* expression;
        int damage;
        int attributes;
    };
    // The accessors run while the table is built, so the shared weapons exist before a row calls
    // its factory. Attributes are compared as a whole word: 8209 is 8192 + 16 + 1, so one missing
    // or extra bit fails the row.
    const Case cases[] = {
        {&Weapon::createFist, Weapon::FIST(), "Fist", "1", Damage::PHYSICAL, 0},
        {&Weapon::createBarbedWhip, Weapon::BARBED_WHIP(), "Barbed Whip", "D6", 1, 8209},
        {&Weapon::createMassiveClaw, Weapon::MASSIVE_CLAW(), "Massive Claw", "D6", 1, 16401},
        {&Weapon::createCorrosiveBite, Weapon::CORROSIVE_BITE(), "Corrosive Bite", "D3", 2049, 521},
        {&Weapon::createFerociousBite, Weapon::FEROCIOUS_BITE(), "Ferocius Bite", "D6", 1, 529},
        {&Weapon::createInfectiousBite, Weapon::INFECTIOUS_BITE(), "Infectious Bite", "D3+1", 5,
         521},
        {&Weapon::createVampiricBite, Weapon::VAMPIRIC_BITE(), "Vampiric Bite", "D3", 257, 2057},
        {&Weapon::createVenomousBite, Weapon::VENOMOUS_BITE(), "Venomous Bite", "D3+1", 9, 521},
        {&Weapon::createViciousBite, Weapon::VICIOUS_BITE(), "Vicious Bite", "D3+1", 1, 521},
        {&Weapon::createFireBreath, Weapon::FIRE_BREATH(), "Fire Breath", "D6", 16, 9},
        {&Weapon::createFrostBreath, Weapon::FROST_BREATH(), "Frost Breath", "D6", 32, 9},
        {&Weapon::createGhostlyTouch, Weapon::GHOSTLY_TOUCH(), "Ghostly Touch", "D6", 2, 265},
        {&Weapon::createGiantTentacle, Weapon::GIANT_TENTACLE(), "Giant Tentacle", "D6", 1, 545},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT leaves the whole test, not just this row, which keeps the dereferences
        // below from running on null.
        ASSERT_TRUE(c.shared);
        EXPECT_EQ(c.shared->getName(), c.name);
        EXPECT_EQ(c.shared->getAttribute(), c.attributes);
        ASSERT_TRUE(c.shared->getDamage());
        EXPECT_EQ(c.shared->getDamage()->getExpression(), c.expression);
        EXPECT_EQ(c.shared->getDamage()->getProperties(), c.damage);
        EXPECT_EQ(c.shared->getProperties(), Item::STATIC + Item::WIELDABLE);
        EXPECT_FALSE(c.shared->getID());
        EXPECT_EQ(c.shared->getMainHandImage(), -1);

        auto a = c.build();
        auto b = c.build();
        // These compare pointers: a factory hands out a new object per call and not the shared
        // one.
        EXPECT_NE(a, b);
        EXPECT_NE(a, c.shared);
        // Equal text means that a build is repeatable and carries nothing unique to the instance.
        // The shared weapon writes the same text too, although it refuses poison and a built fist
        // takes it, so that difference cannot be read from the XML.
        EXPECT_EQ(a->toXMLTree()->toString(), b->toXMLTree()->toString());
        EXPECT_EQ(a->toXMLTree()->toString(), c.shared->toXMLTree()->toString());

        // The lookup covers the creature weapons; "Fist" has a shared instance as well but yields
        // null here.
        const bool isCreatureWeapon = std::string(c.name) != "Fist";
        EXPECT_EQ(Weapon::getStaticWeapon(c.name), isCreatureWeapon ? c.shared : nullptr);
    }
    EXPECT_EQ(Weapon::GIANT_TENTACLE()->getEnchant(), Enchants::SEAL_OF_KNOCKING);
    EXPECT_EQ(Weapon::FIST(), Weapon::FIST());
    EXPECT_EQ(Weapon::getStaticWeapon("Ferocius Bite"), Weapon::getStaticWeapon("Ferocius Bite"));
    // The lookup key is the stored name letter for letter, including its spelling and capitals.
    // Changing a name in the weapon table therefore changes what callers have to ask for, and an
    // unmatched or absent name gives null.
    EXPECT_FALSE(Weapon::getStaticWeapon("Ferocious Bite"));
    EXPECT_FALSE(Weapon::getStaticWeapon("ferocius bite"));
    EXPECT_FALSE(Weapon::getStaticWeapon(std::nullopt));

    // Shields have a shared fist of their own, which deals the same "1" damage and blocks nothing.
    const auto& fist = Shield::FIST();
    EXPECT_EQ(fist, Shield::FIST());
    EXPECT_EQ(fist->getName(), "Fist");
    ASSERT_TRUE(fist->getDamage());
    EXPECT_EQ(fist->getDamage()->getExpression(), "1");
    EXPECT_EQ(fist->getMinBlockModifier(), 0);
    EXPECT_EQ(fist->getMaxBlockModifier(), 0);
    EXPECT_EQ(fist->getProperties(), 524320);
}

TEST(WeaponPoison, SetReplacesAddJoinsAndPotencyStaysWithinZeroToFive) {
    Weapon weapon;
    weapon.setPoison(Poisons::DEADLY_POISON, 4);
    EXPECT_TRUE(weapon.isPoisoned());
    EXPECT_EQ(weapon.getPotency(), 4);
    // Adding joins the effects, but the potency is replaced, not summed or kept at the higher
    // value: 4 followed by 2 gives 2.
    weapon.addPoison(Poisons::BLINDING_POISON, 2);
    // The mask leaves just the effect bits, since getPoison() can hold more than those while the
    // potency is above zero.
    EXPECT_EQ(weapon.getPoison() & Poisons::EFFECT_MASK,
              Poisons::DEADLY_POISON + Poisons::BLINDING_POISON);
    EXPECT_EQ(weapon.getPotency(), 2);

    // Setting drops both earlier effects, and a potency of 9 is cut to 5.
    weapon.setPoison(Poisons::SLEEPING_POISON, 9);
    EXPECT_EQ(weapon.getPoison() & Poisons::EFFECT_MASK, Poisons::SLEEPING_POISON);
    EXPECT_EQ(weapon.getPotency(), 5);
    // Adding no effect still rewrites the potency, here from 5 to -3, which is raised to 0. At
    // potency 0 the poison value equals the bare effect bit, so no mask is needed.
    weapon.addPoison(0, -3);
    EXPECT_EQ(weapon.getPoison(), Poisons::SLEEPING_POISON);
    EXPECT_EQ(weapon.getPotency(), 0);

    // A spent coat is cleared for good.
    weapon.setPoison(0, 0);
    EXPECT_FALSE(weapon.isPoisoned());
    EXPECT_EQ(weapon.getPoison(), 0);
}

TEST(WeaponPoison, SurvivesTheElementAndIsNeverCopied) {
    Weapon dagger;
    dagger.setName("Dagger");
    dagger.setDamage(std::make_shared<Damage>("D3+1", Damage::PHYSICAL));
    dagger.setEnchant(Enchants::SIGN_OF_FIRE);
    dagger.setPoison(Poisons::DEADLY_POISON + Poisons::SLOWING_POISON, 3);

    // Poison and potency are part of the saved element, so a coated blade keeps its coat through
    // saving and loading.
    auto loaded = std::make_shared<Weapon>(dagger.toXMLTree()->getRoot());
    EXPECT_EQ(loaded->getPoison(), dagger.getPoison());
    EXPECT_EQ(loaded->getPotency(), 3);
    // The text is taken from the loaded weapon and sent round once more; equal strings show that
    // loading and saving has settled and does not drift with each trip.
    const auto saved = loaded->toXMLTree()->toString();
    Weapon again(XMLTree(saved).getRoot());
    EXPECT_EQ(again.toXMLTree()->toString(), saved);

    // duplicate() returns a more general pointer, so the cast checks that the copy is still a
    // Weapon. Poison and enchant are left behind, unlike on the XML path above.
    auto copy = std::dynamic_pointer_cast<Weapon>(dagger.duplicate());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isPoisoned());
    EXPECT_FALSE(copy->isEnchanted());
    ASSERT_TRUE(copy->getDamage());
    // The copy owns a separate Damage object with the same expression, so changing one weapon's
    // damage cannot alter the other's.
    EXPECT_NE(copy->getDamage(), dagger.getDamage());
    EXPECT_EQ(copy->getDamage()->getExpression(), "D3+1");
    EXPECT_NE(copy->getID(), dagger.getID());
}

TEST(NaturalWeapons, TheSharedOnesTakeNoCoatAndNoEnchantButTheirCopiesDo) {
    const std::shared_ptr<Weapon> shared[] = {Weapon::FIST(), Weapon::VENOMOUS_BITE(),
                                              Weapon::GIANT_TENTACLE()};
    for (const auto& weapon : shared) {
        SCOPED_TRACE(*weapon->getStoredName());
        // The tentacle carries an enchant from the start, so the value is remembered and compared
        // instead of being expected to be zero.
        const int enchant = weapon->getEnchant();
        weapon->setPoison(Poisons::DEADLY_POISON, 3);
        weapon->addPoison(Poisons::SLOWING_POISON, 3);
        weapon->setEnchant(Enchants::SIGN_OF_FIRE);
        EXPECT_FALSE(weapon->isPoisoned());
        EXPECT_EQ(weapon->getEnchant(), enchant);

        // Refusing changes belongs to the shared instance and is not passed on by duplicate(); the
        // copy can be coated and enchanted like any weapon.
        auto copy = std::dynamic_pointer_cast<Weapon>(weapon->duplicate());
        copy->setPoison(Poisons::DEADLY_POISON, 3);
        copy->setEnchant(Enchants::SIGN_OF_FIRE);
        EXPECT_TRUE(copy->isPoisoned());
        EXPECT_EQ(copy->getEnchant(), Enchants::SIGN_OF_FIRE);
    }
    Shield::FIST()->setEnchant(Enchants::SIGN_OF_FROST);
    EXPECT_FALSE(Shield::FIST()->isEnchanted());
    auto shieldCopy = std::dynamic_pointer_cast<Shield>(Shield::FIST()->duplicate());
    shieldCopy->setEnchant(Enchants::SIGN_OF_FROST);
    EXPECT_TRUE(shieldCopy->isEnchanted());
    // Freshly built natural weapons are ordinary ones.
    auto built = Weapon::createFist();
    built->setPoison(Poisons::DEADLY_POISON, 1);
    EXPECT_TRUE(built->isPoisoned());
}

class PoisonBladeTest : public test::GameTest {};

TEST_F(PoisonBladeTest, TenPoisonsCompleteTheChallengeOnce) {
    // The full mask holds eleven effects, as the last check of this test confirms, so removing two
    // leaves nine, one short of the ten needed.
    constexpr int NINE = Poisons::EFFECT_MASK - Poisons::SLOWING_POISON - Poisons::SLEEPING_POISON;
    Weapon weapon;
    weapon.setPoison(NINE, 1);
    EXPECT_FALSE(keyConfig->getChallenge(RewardDefines::POISON_BLADE));
    EXPECT_TRUE(combatLog->getPlainLines().empty());

    // The tenth effect arrives through a second call, so the count is made on the joined coat and
    // not on the poison just added.
    weapon.addPoison(Poisons::SLEEPING_POISON, 1);
    EXPECT_TRUE(keyConfig->getChallenge(RewardDefines::POISON_BLADE));
    // Taking the lines also empties the log, so a later line would be a second announcement. The
    // client's codes are not emptied, hence the size of 1 expected further down.
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You have completed a challenge!"});
    EXPECT_EQ(client->codes, std::vector<int>{ButtonDefines::REWARD_GAINED_EVENT});

    // More poison on this blade or another one announces nothing again.
    weapon.addPoison(Poisons::SLOWING_POISON, 2);
    Weapon other;
    other.setPoison(Poisons::EFFECT_MASK, 5);
    EXPECT_TRUE(combatLog->getPlainLines().empty());
    EXPECT_EQ(client->codes.size(), 1U);

    // Without a profile in play the coat still goes on.
    Singletons::keyConfig.reset();
    Weapon third;
    third.setPoison(Poisons::EFFECT_MASK, 5);
    EXPECT_EQ(Poisons::getPoisonCount(third.getPoison()), 11);
}

} // namespace
} // namespace quarn
