/*
 * Checks how wands spend, renew and regain charges, and how their names, descriptions, prices and
 * charge row follow from their state and the hero's knowledge. Tests build a wand through the
 * fixture's helper, act on it and compare charges, text lines and refill effects. Dice are
 * scripted only around calls that roll, which happens when a blessed wand spends its last charge.
 * As lines() empties the text it returns, its calls divide a test into steps.
 */
#include "equipment/Wand.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include "HeroItemTest.h"

#include <gtest/gtest.h>

#include <climits>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::ScriptedRandom;

class WandTest : public test::HeroItemTest {
protected:
    // Identified by default, so that messages name the wand in full without the hero having learnt
    // its kind. Tests about hidden knowledge pass false.
    std::shared_ptr<Wand> wand(int effect, int charges, bool identified = true) {
        auto w = std::make_shared<Wand>();
        w->setEffect(effect);
        w->setName(Wands::getName(effect));
        w->setCharges(charges);
        w->setIdentified(identified);
        return w;
    }
};

TEST_F(WandTest, ABlessedWandRenewsOnFiveOrSixAndLosesItsBlessingOtherwise) {
    auto w = wand(Wands::BURNING, 1);
    w->setBlessed(true);
    {
        // The dice are listed in the order they are rolled. The last charge is spent, 1 - 1 = 0,
        // the 6 renews the wand, and the three-sided die then sets the new charges to 2.
        ScriptedRandom script{D6.shows(6), D3.shows(2)};
        w->useCharge(hero);
    }
    EXPECT_EQ(w->getCharges(), 2);
    EXPECT_TRUE(w->isBlessed());
    EXPECT_EQ(lines(), std::vector<std::string>{
                           "The blessed wand of burning shimmers brightly for a second."});
    EXPECT_EQ(view->refillEffects, std::vector<Location>{hero->getLocation()});

    // Spending down to 0 again rolls again; a 3 leaves one charge and takes the blessing.
    w->useCharge(hero);
    {
        // No second die is listed, because a failed renewal always leaves exactly one charge.
        ScriptedRandom script{D6.shows(3)};
        w->useCharge(hero);
    }
    EXPECT_EQ(w->getCharges(), 1);
    EXPECT_FALSE(w->isBlessed());
    EXPECT_EQ(lines(),
              std::vector<std::string>{"The blessed wand of burning has lost its blessing."});
    // Still the one effect from the renewal: losing the blessing shows none.
    EXPECT_EQ(view->refillEffects.size(), 1u);

    // An ordinary wand simply runs dry, without a roll; an empty one or no user changes nothing.
    w->useCharge(hero);
    EXPECT_EQ(w->getCharges(), 0);
    w->useCharge(hero);
    w->setCharges(2);
    w->useCharge(nullptr);
    EXPECT_EQ(w->getCharges(), 2);
    EXPECT_TRUE(lines().empty());
}

// The renewal works for any creature, 5 being the lowest roll that succeeds, but the text and the
// refill effect are kept for the hero.
TEST_F(WandTest, AnotherCreaturesWandRenewsWithoutALine) {
    auto monster = test::TestCreature::make();
    auto w = wand(Wands::ZAPPING, 1);
    w->setBlessed(true);
    {
        ScriptedRandom script{D6.shows(5), D3.shows(3)};
        w->useCharge(monster);
    }
    EXPECT_EQ(w->getCharges(), 3);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(view->refillEffects.empty());
}

TEST_F(WandTest, RechargingStopsAtTheEffectsMaximum) {
    auto wishing = wand(Wands::WISHING, 0);
    // The amount is cut to the room left: 0 + 5 becomes 1, the maximum for Wishing. A partly used
    // amount still counts as success; only the next call, on a full wand, fails.
    EXPECT_TRUE(wishing->recharge(hero, 5));
    EXPECT_EQ(wishing->getCharges(), 1);
    EXPECT_FALSE(wishing->recharge(hero, 5));
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"The wand of wishing shimmers brightly for a second.",
                                        "The wand of wishing has reached its maximum charges."}));

    auto burning = wand(Wands::BURNING, 1);
    // An amount of zero or less, or a missing user, is refused and leaves the charge untouched.
    // The three refusals produce just two lines between them.
    EXPECT_FALSE(burning->recharge(hero, 0));
    EXPECT_FALSE(burning->recharge(hero, -3));
    EXPECT_FALSE(burning->recharge(nullptr, 2));
    EXPECT_EQ(burning->getCharges(), 1);
    EXPECT_EQ(lines().size(), 2u);
    // A huge amount fills the wand and never wraps around.
    EXPECT_TRUE(burning->recharge(hero, INT_MAX));
    EXPECT_EQ(burning->getCharges(), 3);
}

// The parts appear in a fixed order: Depleted, then blessed or cursed, then the mastery title.
// Depleted shows even on an unknown wand, while mastery needs identification: the learnt kind with
// mastery 4 has no title.
TEST_F(WandTest, NamesByChargesQualityAndWhatTheHeroKnows) {
    struct Case {
        const char* what;
        int charges;
        int mastery;
        int properties;
        bool known;
        const char* name;
    };
    const Case cases[] = {
        {"identified, everything at once", 0, 5, Item::IDENTIFIED + Item::BLESSED, false,
         "Depleted Blessed Master's Wand of Burning"},
        {"adept and cursed", 2, 3, Item::IDENTIFIED + Item::CURSED, true,
         "Cursed Adept's Wand of Burning"},
        {"unlearnt", 2, 0, 0, false, "Wand"},
        {"unlearnt and empty", 0, 0, 0, false, "Depleted Wand"},
        {"inspected curse", 1, 0, Item::INSPECTED + Item::CURSED, false, "Cursed Wand"},
        {"learnt kind", 1, 4, 0, true, "Wand of Burning"},
        {"shop stock of an unlearnt kind", 1, 2, Item::IDENTIFIED + Item::TRADABLE, false,
         "Adept's Wand of Burning (?)"},
        {"shop stock of a learnt kind", 1, 2, Item::IDENTIFIED + Item::TRADABLE, true,
         "Adept's Wand of Burning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hero->setWandKnown(Wands::BURNING, c.known);
        // Created unidentified, so that the flags come from the table alone.
        auto w = wand(Wands::BURNING, c.charges, false);
        w->setMastery(c.mastery);
        w->setProperties(c.properties);
        EXPECT_EQ(w->getName(), c.name);
    }
    // The identified name is worked out without touching the item.
    hero->setWandKnown(Wands::BURNING, false);
    auto w = wand(Wands::BURNING, 2, false);
    EXPECT_EQ(w->getIdentifiedName(), "Wand of Burning");
    EXPECT_FALSE(w->isIdentified());
    EXPECT_EQ(w->getName(), "Wand");
}

// The wand stays unidentified throughout. Literacy opens the inscription, knowing the kind
// replaces it with the description of the effect, and a text set on the wand itself then takes
// precedence over that.
TEST_F(WandTest, DescriptionByKnowledgeAndLiteracy) {
    auto w = wand(Wands::BURNING, 1, false);
    EXPECT_EQ(w->getDesc(), "There appears to be inscription on the wand that is written in "
                            "some unknown language.");
    hero->setTalentKnown(Talents::LITERACY_COMMON, true);
    EXPECT_EQ(w->getDesc(), "The inscription on the wand says \"Point and click\". Imagine if "
                            "you would have to learn how to read for this?!?");
    hero->setWandKnown(Wands::BURNING, true);
    EXPECT_EQ(w->getDesc(), Wands::getDesc(Wands::BURNING));
    w->setDesc("A wand of my own.");
    EXPECT_EQ(w->getDesc(), "A wand of my own.");
}

// An empty wand is worth a tenth of its base cost, the first charge brings it to the full cost and
// each further one adds a fifth of it. The result is then multiplied for mastery at the same rates
// as for scrolls.
TEST_F(WandTest, PriceByChargesAndMastery) {
    struct Case {
        int effect;
        int charges;
        int mastery;
        int cost;
    };
    // Three charges give 100 + 2 × 20 = 140, and mastery 2 makes it 140 × 1.5 = 210. Four charges
    // at mastery 1 give 160 × 1.2 = 192, and an empty wand at mastery 5 gives 10 × 3 = 30.
    const Case cases[] = {{Wands::BURNING, 3, 2, 210},    {Wands::BURNING, 0, 0, 10},
                          {Wands::BURNING, 0, 5, 30},     {Wands::CHANNELING, 6, 0, 200},
                          {Wands::CHANNELING, 4, 1, 192}, {Wands::BURNING, 1, 4, 240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.charges) + " charges, mastery " + std::to_string(c.mastery));
        auto w = wand(c.effect, c.charges);
        w->setBaseCost(100);
        w->setMastery(c.mastery);
        EXPECT_EQ(w->getBaseCost(), c.cost);
    }
}

// An unidentified wand reports no rows and returns an empty value for row 0, so the charge count
// does not leak out.
TEST_F(WandTest, TheChargeRowShowsOnlyOnceIdentified) {
    auto w = wand(Wands::BURNING, 2, false);
    EXPECT_EQ(w->getViewableRowCount(), 0);
    EXPECT_FALSE(w->getViewableRow(0));
    w->setIdentified(true);
    EXPECT_EQ(w->getViewableRowCount(), 1);
    EXPECT_EQ(w->getViewableRow(0), "Charges: 2");
    // The index is not checked against the row count: 4 gives the same row as 0.
    EXPECT_EQ(w->getViewableRow(4), "Charges: 2");
}

} // namespace
} // namespace quarn
