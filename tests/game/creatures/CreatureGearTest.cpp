/*
 * Checks how worn gear feeds a creature's parry, deflection, block, attack radius and fire
 * resistance, and how a change of gear reaches listeners and the redraw flag. Small helpers build
 * the weapons and the shield with just the limits a test needs to vary. Several tests carry one
 * creature through a chain of changes, so a check depends on the steps before it. The take calls
 * empty what they read, which lets the next check see just what came later.
 */
#include "support/game/EventRecorder.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"
#include "knowledge/Talents.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::EventRecorder;
using test::TestCreature;

// Given to addStatusEffect as an id; the deflection test expects the same result from it as from
// setHidden(true).
constexpr int INVISIBLE = 57;

// maxParry caps the parry of the wielder: 10 leaves the small values in these tests alone, while 2
// cuts them.
std::shared_ptr<Weapon> sword(int maxParry) {
    auto w = std::make_shared<Weapon>();
    w->setName(std::string("Sword"));
    w->setSize(1, 3);
    w->setMedium(true);
    w->setMaxParryModifier(maxParry);
    return w;
}

std::shared_ptr<Weapon> bow() {
    auto w = std::make_shared<Weapon>();
    w->setName(std::string("Bow"));
    w->setSize(1, 3);
    w->setTwoHanded(true);
    w->setRanged(true);
    w->setUsesArrows(true);
    return w;
}

std::shared_ptr<Shield> shield(int minBlock, int maxBlock) {
    auto s = std::make_shared<Shield>();
    s->setName(std::string("Round Shield"));
    s->setSize(2, 2);
    s->setMinBlockModifier(minBlock);
    s->setMaxBlockModifier(maxBlock);
    return s;
}

class CreatureGearTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
        fighter = TestCreature::make("Fighter");
    }
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> fighter;
};

TEST_F(CreatureGearTest, ParryHalvesAgilityThenTheRingDoublesWithinTheCap) {
    fighter->setAgility(10); // modifier 3
    fighter->setParryState(true);
    fighter->setEquippedItem(Equipment::PRI_MH, sword(10));
    EXPECT_EQ(fighter->getParryModifier(), 1) << "3 halved towards zero";
    // The talent takes away the halving, so the whole modifier of 3 counts.
    fighter->setKnownTalents(Talents::DUAL_WIELD);
    EXPECT_EQ(fighter->getParryModifier(), 3);
    fighter->setKnownTalents(0);
    fighter->setParryState(false);
    EXPECT_EQ(fighter->getParryModifier(), 0) << "not ready this turn";

    auto capped = TestCreature::make("Capped");
    capped->setAgility(20);
    capped->setParryState(true);
    capped->setEquippedItem(Equipment::PRI_MH, sword(2));
    EXPECT_EQ(capped->getParryModifier(), 2) << "never above the equipment's maximum";
    auto bare = TestCreature::make("Bare");
    bare->setParryState(true);
    bare->setAgility(2);
    EXPECT_EQ(bare->getParryModifier(), 0) << "never below 0";
}

TEST_F(CreatureGearTest, ARingOfDeflectionDoublesTheParryAfterTheEffects) {
    struct Case {
        const char* what;
        int agility;
        bool dualWield;
        int slowingPower;
        int maxParry;
        int parry;
    };
    // In the first row 4 halves to 2 and doubles to 4. In the poison row 3 drops to 2 and doubles
    // to 4; doubling first would give 5. In the last row the sword's cap of 2 becomes 3 with the
    // ring, and the parry stops there.
    const std::vector<Case> cases = {
        {"agility modifier 4 halved, doubled", 11, false, 0, 10, 4},
        {"dual wield keeps 2, doubled", 9, true, 0, 10, 4},
        {"the poison comes off before the doubling", 13, false, 1, 10, 4},
        {"never above the maximum, which the ring lifts by 1", 20, true, 0, 2, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto duellist = TestCreature::make("Duellist");
        duellist->setAgility(k.agility);
        duellist->setParryState(true);
        duellist->setKnownTalents(k.dualWield ? Talents::DUAL_WIELD : 0);
        duellist->setEquippedItem(Equipment::PRI_MH, sword(k.maxParry));
        if (k.slowingPower > 0) {
            duellist->getEffects()->addPoisonEffect(Effects::SLOWING_POISON, 10, k.slowingPower,
                                                    std::nullopt);
        }
        // Read before the ring goes on, so the last check can tell that the ring does not lower
        // the parry. In the last row this is 2, and the ring brings it to 3.
        const int without = duellist->getParryModifier();
        auto ring = std::make_shared<Ring>();
        ring->setEffect(Rings::DEFLECTION);
        ring->setName(Rings::getName(Rings::DEFLECTION));
        duellist->setEquippedItem(Equipment::RING_1, ring);
        EXPECT_EQ(duellist->getParryModifier(), k.parry);
        EXPECT_LE(without, k.parry);
    }
}

TEST_F(CreatureGearTest, DeflectionWithAShieldAndWhileInvisible) {
    fighter->setStrength(12); // modifier 5
    EXPECT_EQ(fighter->getDeflectModifier(), 0) << "no shield";
    fighter->setEquippedItem(Equipment::PRI_OH, shield(1, 3));
    EXPECT_EQ(fighter->getDeflectModifier(), 1) << "the minimum block, ready or not";
    // With the talent the strength modifier of 5 is fitted between the shield's 1 and 3, giving 3.
    // Without it the shield gave just its minimum.
    fighter->setKnownTalents(Talents::SHIELD_BASH);
    EXPECT_EQ(fighter->getDeflectModifier(), 3) << "the block rule within the shield's limits";
    EXPECT_EQ(fighter->getBlockModifier(), 0) << "blocking needs readiness";
    fighter->setBlockState(true);
    EXPECT_EQ(fighter->getBlockModifier(), 3);
    fighter->addStatusEffect(INVISIBLE);
    EXPECT_EQ(fighter->getDeflectModifier(), 5);
    // The fighter's 5 could also be its strength modifier freed from the shield's cap. Ghost has
    // no shield and no strength set here, so its 5 points to being unseen.
    auto unarmed = TestCreature::make("Ghost");
    unarmed->setHidden(true);
    EXPECT_EQ(unarmed->getDeflectModifier(), 5) << "invisible without a shield";
}

TEST_F(CreatureGearTest, AttackRadiusNeedsMatchingArrowsAndSaysWhy) {
    // The true argument asks for the reason: it adds one line to the log and one sound, while the
    // default call further down returns the same 0 in silence.
    EXPECT_EQ(hero->getAttackRadius(true), 0);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You can't attack at range without a ranged weapon."});
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/cantUse.wav"});

    hero->setEquippedItem(Equipment::PRI_MH, bow());
    EXPECT_EQ(hero->getAttackRadius(), 0);
    EXPECT_TRUE(combatLog->takePlainLines().empty()) << "silent unless asked";
    EXPECT_EQ(hero->getAttackRadius(true), 0);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You need to equip arrows to shoot with that weapon."});
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/cantUse.wav"});

    // The arrows need the matching property and a place in the off hand, even beside a two-handed
    // bow, before the radius rises from 0 to 8.
    auto arrows = std::make_shared<Arrow>();
    arrows->setName(std::string("Arrows"));
    arrows->setSize(1, 2);
    arrows->setProperty(Arrow::ARROW, true);
    hero->setEquippedItem(Equipment::PRI_OH, arrows);
    ASSERT_EQ(hero->getOffhandItem(), arrows);
    EXPECT_EQ(hero->getAttackRadius(true), 8);
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

TEST_F(CreatureGearTest, EquipmentReportsBecomeNoticesOfTheWearerOnly) {
    EventRecorder heard;
    fighter->addCreatureListener(&heard);
    fighter->setEquippedItem(Equipment::PRI_MH, sword(1));
    ASSERT_FALSE(heard.heard.empty());
    EXPECT_EQ(heard.take().back().id, CreatureEvent::EQUIPMENT_CHANGED);
    EXPECT_TRUE(fighter->needsRedraw());
    // Putting the sword on has already raised the flag. It must be lowered here, or the next check
    // would pass without the event doing anything.
    fighter->setRedraw(false);
    fighter->handleEquipmentEvent(
        EquipmentEvent(EquipmentEvent::UNKNOWN_EVENT, -1, nullptr, nullptr, nullptr));
    EXPECT_TRUE(fighter->needsRedraw());
    EXPECT_TRUE(heard.take().empty()) << "id 0 redraws but tells nobody";

    // Equipment and effects each refer back to their creature, so a copy still tied to the
    // original's would act on the wrong one. Comparing addresses shows that the links lead to the
    // copy.
    auto copy = fighter->duplicate();
    EXPECT_EQ(&copy->getEquipment()->getCreature(), copy.get()) << "the copy's gear is its own";
    EXPECT_EQ(&copy->getEffects()->getCreature(), copy.get());
    ASSERT_NE(copy->getEquippedItem(Equipment::PRI_MH), nullptr);
    copy->removeItem(copy->getEquippedItem(Equipment::PRI_MH));
    EXPECT_TRUE(heard.take().empty()) << "the copy's changes reach none of the original's";
    EXPECT_NE(fighter->getEquippedItem(Equipment::PRI_MH), nullptr);
    EXPECT_FALSE(fighter->removeItem(std::make_shared<Arrow>()));
    EXPECT_FALSE(fighter->removeItem(nullptr));
}

TEST_F(CreatureGearTest, TheHerosShirtStandsInForMissingBodyArmour) {
    auto shirt = hero->getShirt();
    ASSERT_NE(shirt, nullptr);
    EXPECT_EQ(shirt->getStoredName(), std::optional<std::string>("Shirt"));
    EXPECT_EQ(shirt->getWidth(), 2);
    EXPECT_EQ(shirt->getHeight(), 2);
    EXPECT_TRUE(shirt->isStatic() && shirt->isWearable() && shirt->isIdentified());
    EXPECT_TRUE(shirt->isArmour() && shirt->isShirt());
    EXPECT_EQ(shirt->getMaxDodgeModifier(), 5);
    EXPECT_EQ(shirt->getMaxCastModifier(), 5);

    // The starting value that later checks measure against, so it has to be read before the shirt
    // is enchanted.
    const int bare = hero->getModifiedFireResistance(false);
    hero->createShirt(Enchants::SIGN_OF_FIRE);
    EXPECT_EQ(hero->getModifiedFireResistance(false), bare + 2) << "the body wears the shirt";
    EXPECT_EQ(hero->getModifiedFireResistance(true), bare) << "the head does not";

    // The mail is given no enchantment and no resistance, so a return to bare means that the shirt
    // no longer counts at all.
    auto mail = std::make_shared<Armour>();
    mail->setName(std::string("Chain Mail"));
    mail->setSize(2, 3);
    mail->setArmour(true);
    hero->setEquippedItem(Equipment::ARMOUR, mail);
    ASSERT_EQ(hero->getEquippedItem(Equipment::ARMOUR), mail);
    EXPECT_EQ(hero->getModifiedFireResistance(false), bare) << "body armour covers the shirt";
    hero->removeItem(mail);
    EXPECT_EQ(hero->getModifiedFireResistance(false), bare + 2);

    // The copy's shirt carries the sign but adds nothing to the copy's resistance, so owning a
    // shirt and profiting from it are separate matters.
    auto copy = std::dynamic_pointer_cast<Player>(hero->duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getShirt(), hero->getShirt()) << "a copy wears its own";
    EXPECT_EQ(copy->getShirt()->getEnchant(), Enchants::SIGN_OF_FIRE);
    EXPECT_EQ(copy->getModifiedFireResistance(false), bare) << "only the hero wears a shirt";
    EXPECT_EQ(fighter->getModifiedFireResistance(false), fighter->getFireResistance());

    struct Colour {
        int base;
        int owned;
        bool enchantable;
    };
    // The second row owns the rewards that serve for colours 0 and 7 and still fails, because 6
    // needs THE_PINK_ORDER.
    const std::vector<Colour> colours = {
        {6, RewardDefines::THE_PINK_ORDER, true},
        {6, RewardDefines::BIG_BADA_BOOM | RewardDefines::DEFILE_THIS, false},
        {0, RewardDefines::DEFILE_THIS, true},
        {7, RewardDefines::BIG_BADA_BOOM, true},
    };
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.base);
        hero->setBaseColor(c.base);
        keyConfig->setHeirlooms(c.owned);
        EXPECT_EQ(hero->isShirtEnchantable(), c.enchantable);
        EXPECT_EQ(hero->isPinkShirt(), c.base == 6);
        EXPECT_EQ(hero->isWhiteShirt(), c.base == 7);
    }

    // The sex is set before the new shirt is made, since the name is expected to follow it.
    // Passing 0 makes a shirt without an enchantment, which takes the + 2 away.
    hero->setFemale(true);
    hero->createShirt(0);
    EXPECT_EQ(hero->getShirt()->getStoredName(), std::optional<std::string>("Robe"));
    EXPECT_EQ(hero->getModifiedFireResistance(false), bare) << "the old shirt is gone";
}

} // namespace
} // namespace quarn
