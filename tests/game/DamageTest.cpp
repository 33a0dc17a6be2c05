/*
 * Checks that a Damage survives being written to XML and read back, that its expression rolls the
 * expected number, and that its property bits and the channels of a Result keep to their rules.
 * The XML cases go through two fixture helpers: one turns text into a root node, the other writes
 * a Damage out as text and builds a new one from it. Where the rolled value matters, a
 * ScriptedRandom alive in the test's scope supplies the die faces in the order listed. The Result
 * tests set channels directly and need neither XML nor dice.
 */
#include "support/game/GameTest.h"

#include "equipment/Weapon.h"
#include "logic/Damage.h"
#include "logic/Result.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <climits>
#include <optional>
#include <string>

namespace quarn {
namespace {

using test::ScriptedRandom;

class DamageTest : public test::GameTest {
protected:
    // The damage element as written, parsed back from its text.
    static Damage reread(const Damage& damage) {
        // Going through text instead of handing the tree straight over makes escaping and parsing
        // part of the round trip.
        const XMLTree parsed(damage.toXMLTree()->toString());
        return Damage(parsed.getRoot());
    }
    // The tree is a temporary that is gone once the call returns, so the caller keeps the root
    // alive through the returned pointer alone.
    static std::shared_ptr<XMLNode> element(const std::string& text) {
        return XMLTree(text).getRoot();
    }
};

TEST_F(DamageTest, TheElementComesBackUnchangedWhateverTheExpressionHolds) {
    struct Case {
        std::optional<std::string> expression;
        int properties;
        std::optional<std::string> readBack;
    };
    // The word "null" reads back as no expression at all. The quote and angle bracket cases need
    // escaping: written raw, the sixth text would close its attribute early and bring in a second
    // properties value. The -1 has every bit set and checks that a negative number survives.
    const Case cases[] = {
        {"D6", Damage::PHYSICAL, "D6"},
        {"D6+D3", Damage::FIRE | Damage::MAGICAL | Damage::CORROSIVE, "D6+D3"},
        {std::nullopt, 0, std::nullopt},
        {"null", Damage::POISON, std::nullopt},
        {"\"<&", Damage::PHYSICAL, "\"<&"},
        {"1\" properties=\"2048", Damage::PHYSICAL, "1\" properties=\"2048"},
        {"D3", -1, "D3"},
    };
    for (const auto& c : cases) {
        const Damage written(c.expression, c.properties);
        const auto tree = written.toXMLTree();
        const auto root = tree->getRoot();
        ASSERT_EQ(root->getName(), "damage");
        EXPECT_EQ(root->getAttribute("expression"), c.readBack);
        // Properties are written even when they are 0, so an element without an expression still
        // has one attribute.
        EXPECT_EQ(root->getAttributes()->size(), c.readBack ? 2u : 1u);
        const Damage read = reread(written);
        EXPECT_EQ(read.getExpression(), c.readBack) << tree->toString();
        EXPECT_EQ(read.getProperties(), c.properties) << tree->toString();
        // A second pass writes the same text again.
        EXPECT_EQ(read.toXMLTree()->toString(), tree->toString());
    }
}

// The two ways to leave properties out differ: a Damage made from a bare expression is physical,
// one read from an element starts with no bits.
TEST_F(DamageTest, AnElementWithoutPropertiesCarriesNoKindOfHarm) {
    const Damage fromText("D6");
    EXPECT_TRUE(fromText.isPhysical());
    const Damage fromElement(element("<damage expression=\"D6\"/>"));
    EXPECT_EQ(fromElement.getProperties(), 0);
    EXPECT_FALSE(fromElement.isPhysical());
    EXPECT_EQ(fromElement.getExpression(), "D6");
    // Text that is no number gives INT_MIN, which keeps it apart from the 0 of a missing
    // attribute.
    EXPECT_EQ(Damage(element("<damage expression=\"D6\" properties=\"many\"/>")).getProperties(),
              INT_MIN);

    // Reading into an existing damage keeps its bits when the element has none.
    Damage kept("D3", Damage::FIRE);
    kept.fromXMLNode(element("<damage expression=\"2D6\"/>"));
    EXPECT_EQ(kept.getProperties(), Damage::FIRE);
    EXPECT_EQ(kept.getExpression(), "2D6");
    // A null node is accepted and leaves the expression as it was.
    kept.fromXMLNode(nullptr);
    EXPECT_EQ(kept.getExpression(), "2D6");
}

TEST_F(DamageTest, NoExpressionRollsZeroAndIsWrittenWithoutTheAttribute) {
    for (const char* text :
         {"<damage properties=\"1\"/>", "<damage expression=\"null\" properties=\"1\"/>"}) {
        const Damage none(element(text));
        EXPECT_EQ(none.getExpression(), std::nullopt);
        // The script is empty because a missing expression has no dice to roll.
        ScriptedRandom noDraws{};
        EXPECT_EQ(none.getDamage(), 0);
        EXPECT_EQ(none.toXMLTree()->getRoot()->getAttribute("expression"), std::nullopt);
        EXPECT_EQ(none.toString(), std::nullopt);
    }
    // One face is used up by each roll below: the 5 is the whole of D6, then the 2 plus the
    // constant makes 3.
    ScriptedRandom script{test::D6.shows(5), test::D6.shows(2)};
    EXPECT_EQ(Damage("D6").getDamage(), 5);
    EXPECT_EQ(Damage("D6+1").getDamage(), 3);
}

// The count is far above the limit of 99 named in the log line, so the roll gives 0 and the
// refusal is logged once for the one call.
TEST_F(DamageTest, ATrapDamageOfTooManyDiceRollsZeroAtOnce) {
    const Damage trap(element("<damage expression=\"999999999D6\" properties=\"1\"/>"));
    EXPECT_EQ(trap.getDamage(), 0);
    EXPECT_EQ(logLines("Dice.roll: a count or constant above 99").size(), 1u);
}

// Each setter is tried from both ends. Switched on over 0 it must leave just its own bit; switched
// off over -1 it must leave all the others, including those above the twelve named kinds.
TEST_F(DamageTest, EachPropertySetterChangesItsOwnBitOnly) {
    using Setter = void (Damage::*)(bool);
    using Predicate = bool (Damage::*)() const;
    struct Case {
        int bit;
        Setter set;
        Predicate test;
    };
    const Case cases[] = {
        {Damage::PHYSICAL, &Damage::setPhysical, &Damage::isPhysical},
        {Damage::MAGICAL, &Damage::setMagical, &Damage::isMagical},
        {Damage::DISEASE, &Damage::setDisease, &Damage::isDisease},
        {Damage::POISON, &Damage::setPoison, &Damage::isPoison},
        {Damage::FIRE, &Damage::setFire, &Damage::isFire},
        {Damage::FROST, &Damage::setFrost, &Damage::isFrost},
        {Damage::SHOCK, &Damage::setShock, &Damage::isShock},
        {Damage::ENERGY_DRAIN, &Damage::setEnergyDrain, &Damage::drainsEnergy},
        {Damage::HEALTH_DRAIN, &Damage::setHealthDrain, &Damage::drainsHealth},
        {Damage::KNOCK_BACK, &Damage::setKnockback, &Damage::knocksBack},
        {Damage::TELEPORT, &Damage::setTeleport, &Damage::teleports},
        {Damage::CORROSIVE, &Damage::setCorrosive, &Damage::isCorrosive},
    };
    int all = 0;
    for (const auto& c : cases) {
        all |= c.bit;
        Damage d("D6", 0);
        (d.*c.set)(true);
        EXPECT_EQ(d.getProperties(), c.bit);
        EXPECT_TRUE((d.*c.test)());
        Damage full("D6", -1);
        (full.*c.set)(false);
        EXPECT_EQ(full.getProperties(), ~c.bit);
        EXPECT_FALSE((full.*c.test)());
    }
    // Twelve separate bits fill 0 to 11, and 2^12 - 1 = 4095. Two kinds sharing a bit would leave
    // a gap in the sum.
    EXPECT_EQ(all, 4095);
}

TEST_F(DamageTest, ACopyOwnsItsOwnText) {
    Damage original("2D3", Damage::FROST);
    Damage copy(original);
    // The original is changed after the copy is made, so shared state would show up in the copy.
    original.setExpression("D2");
    original.setFrost(false);
    EXPECT_EQ(copy.getExpression(), "2D3");
    EXPECT_TRUE(copy.isFrost());
}

TEST_F(DamageTest, ResultChannelsAreNeverNegative) {
    using Setter = void (Result::*)(int);
    using Getter = int (Result::*)() const;
    const std::pair<Setter, Getter> channels[] = {
        {&Result::setPhysicalDamage, &Result::getPhysicalDamage},
        {&Result::setMagicalDamage, &Result::getMagicalDamage},
        {&Result::setDiseaseDamage, &Result::getDiseaseDamage},
        {&Result::setPoisonDamage, &Result::getPoisonDamage},
        {&Result::setFireDamage, &Result::getFireDamage},
        {&Result::setFrostDamage, &Result::getFrostDamage},
        {&Result::setShockDamage, &Result::getShockDamage},
        {&Result::setEnergyDrainDamage, &Result::getEnergyDrainDamage},
        {&Result::setHealthDrainDamage, &Result::getHealthDrainDamage},
        {&Result::setKnockBackDamage, &Result::getKnockBackDamage},
        {&Result::setCorrosionDamage, &Result::getCorrosionDamage},
    };
    // Negative values are stored as 0. INT_MIN is tried as well because it has no positive
    // counterpart in an int, and the 9 shows that an earlier clamp does not stick.
    for (const auto& [set, get] : channels) {
        Result r;
        (r.*set)(-3);
        EXPECT_EQ((r.*get)(), 0);
        (r.*set)(INT_MIN);
        EXPECT_EQ((r.*get)(), 0);
        (r.*set)(9);
        EXPECT_EQ((r.*get)(), 9);
    }
    Result r;
    r.setChallenge(-4); // the challenge code is stored as given
    EXPECT_EQ(r.getChallenge(), -4);
}

TEST_F(DamageTest, CombinedDamageLeavesOutEnergyKnockBackAndCorrosion) {
    Result r;
    r.setPhysicalDamage(4);
    r.setEnergyDrainDamage(2);
    r.setKnockBackDamage(3);
    r.setCorrosionDamage(5);
    // Only the physical 4 counts; the 2, 3 and 5 of the other channels are left out.
    EXPECT_EQ(r.getCombinedDamage(), 4);
    r.setMagicalDamage(1);
    r.setDiseaseDamage(10);
    r.setPoisonDamage(100);
    r.setFireDamage(1000);
    r.setFrostDamage(10000);
    r.setShockDamage(100000);
    r.setHealthDrainDamage(1000000);
    // Each added channel has its own decimal place, so one left out or counted twice would show in
    // its digit. The last digit is the physical 4 plus the magical 1.
    EXPECT_EQ(r.getCombinedDamage(), 1111115);
}

// Halving is integer division that drops the remainder, so 5 becomes 2, 7 becomes 3 and a damage
// of 1 disappears. The critical flag given to the constructor is not touched.
TEST_F(DamageTest, PartialReflectionHalvesEveryChannelAndClearsItsFlag) {
    Result r(true);
    r.setPartially(true);
    r.setPhysicalDamage(5);
    r.setFireDamage(1);
    r.setMagicalDamage(7);
    r.setCorrosionDamage(3);
    r.setKnockBackDamage(2);
    r.setEnergyDrainDamage(9);
    r.applyPartialReflection();
    EXPECT_FALSE(r.isPartially());
    EXPECT_TRUE(r.isCritical());
    EXPECT_EQ(r.getPhysicalDamage(), 2);
    EXPECT_EQ(r.getFireDamage(), 0);
    EXPECT_EQ(r.getMagicalDamage(), 3);
    EXPECT_EQ(r.getCorrosionDamage(), 1);
    EXPECT_EQ(r.getKnockBackDamage(), 1);
    EXPECT_EQ(r.getEnergyDrainDamage(), 4);
}

TEST_F(DamageTest, ResultTextNamesEveryFieldInOrder) {
    EXPECT_EQ(Result().toString(),
              "Result (critical=false, reflected=false, partially=false, killingBlow=false, "
              "physicalDamage=0, magicalDamage=0, diseaseDamage=0, poisonDamage=0, "
              "fireDamage=0, frostDamage=0, shockDamage=0, energyDrainDamage=0, "
              "healthDrainDamage=0, knockBackDamage=0, corrosionDamage=0, challenge=0, "
              "weapon=null)");
    Result r(true);
    r.setKillingBlow(true);
    r.setShockDamage(6);
    r.setChallenge(1);
    auto dagger = std::make_shared<Weapon>();
    dagger->setName("Dagger");
    r.setWeapon(dagger);
    const Result copy(r);
    // Comparing the shared pointers shows that the copy refers to the same Weapon object, not to a
    // duplicate of it.
    EXPECT_EQ(copy.getWeapon(), r.getWeapon());
    EXPECT_EQ(copy.toString(),
              "Result (critical=true, reflected=false, partially=false, killingBlow=true, "
              "physicalDamage=0, magicalDamage=0, diseaseDamage=0, poisonDamage=0, "
              "fireDamage=0, frostDamage=0, shockDamage=6, energyDrainDamage=0, "
              "healthDrainDamage=0, knockBackDamage=0, corrosionDamage=0, challenge=1, "
              "weapon=Dagger)");
}

} // namespace
} // namespace quarn
