/*
 * Checks what a meal does to the eater's hunger and thirst, to effects, messages and rewards, and
 * to the food's own use count. A typical test sets both meters, scripts the dice, calls consume
 * and compares the outcome. The dice are scripted in the order they are rolled: hunger, then a
 * side effect if there is one, then thirst. The result of consume is true when the last use was
 * spent, and false when uses remain or nothing was eaten. Other tests cover cooking, a summoned
 * cave bear and the regeneration codes.
 */
#include "equipment/Food.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include "HeroItemTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarn {
namespace {

using test::D6;
using test::ScriptedRandom;

class FoodTest : public test::HeroItemTest {
protected:
    // A food of the shipped list, without a quality roll.
    static std::shared_ptr<Food> food(const std::string& name) {
        auto f = std::dynamic_pointer_cast<Food>(Item::createItem(name, true));
        // EXPECT is used because the ASSERT forms return without a value and this helper must
        // return one. A name that yields no food is reported here, and null goes back to the test.
        EXPECT_TRUE(f) << name;
        return f;
    }
    // The hero's meters before the meal.
    void meters(int hunger, int thirst) {
        hero->setHunger(hunger);
        hero->setThirst(thirst);
    }
};

TEST_F(FoodTest, ASatedEaterStopsShortOfBloatedUnlessGluttonyDrivesIt) {
    struct Case {
        const char* what;
        bool gluttony;
        int hunger;
    };
    // The glutton comes last because the curse is put on the shared hero and stays there. Both
    // start at 1500 and the meat offers 300, which makes 1800, the first value of the next band of
    // 360. The glutton gets there; the sated eater's hunger does not move, though thirst is still
    // fed.
    const Case cases[] = {{"sated", false, 1500}, {"glutton", true, 1800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.gluttony) {
            hero->getEffects()->addCurseEffect(Effects::CURSE_OF_GLUTTONY, 50, 0, std::nullopt);
        }
        meters(1500, 100);
        auto meat = food("Meat");
        bool usedUp = false;
        {
            // 180 + 2D6 x 10 = 300 hunger, 120 + D6 x 10 = 150 thirst.
            ScriptedRandom script{D6.shows(6), D6.shows(6), D6.shows(3)};
            usedUp = meat->consume(hero);
        }
        EXPECT_TRUE(usedUp);
        EXPECT_EQ(hero->getHunger(), c.hunger);
        EXPECT_EQ(hero->getThirst(), 250);
        EXPECT_EQ(meat->getUseCount(), 0);
    }
}

TEST_F(FoodTest, RottenFoodTakesWhatItWouldHaveGiven) {
    meters(620, 0);
    auto ration = food("Food Ration");
    ration->setUseCount(3);
    ration->setCursed(true);
    bool usedUp = true;
    {
        // Two ones make a bite of this ration worth 260. Being rotten it subtracts, so 620 - 260 =
        // 360, and two of the three uses are left.
        ScriptedRandom script{D6.shows(1), D6.shows(1)};
        usedUp = ration->consume(hero);
    }
    EXPECT_FALSE(usedUp);
    EXPECT_EQ(hero->getHunger(), 360);
    EXPECT_EQ(ration->getUseCount(), 2);
    EXPECT_EQ(lines(), std::vector<std::string>{
                           "You take a bite from the food ration and it tastes rotten."});

    // Identified it carries its prefix and so takes the common line.
    ration->setIdentified(true);
    {
        ScriptedRandom script{D6.shows(1), D6.shows(1)};
        ration->consume(hero);
    }
    EXPECT_EQ(lines(),
              std::vector<std::string>{"You eat a rotten food ration and it tastes rotten."});
    EXPECT_EQ(ration->getBaseCost(), 10);
    EXPECT_EQ(ration->getViewableRow(0), "Remaining: 1 / 6");
}

TEST_F(FoodTest, FreshFoodTopsTheMeterUpToItsBand) {
    meters(800, 0);
    auto bread = food("Bread");
    bread->setBlessed(true);
    {
        // A 3 makes the bread worth 120 + 3 x 10 = 150. The blessing then lifts the hunger to the
        // last value of the band it reached, 3 x 360 - 1 = 1079.
        ScriptedRandom script{D6.shows(3)};
        EXPECT_TRUE(bread->consume(hero));
    }
    // 800 + 150 = 950, in the band 720 to 1079.
    EXPECT_EQ(hero->getHunger(), 1079);
    EXPECT_EQ(hero->getThirst(), 0);
    EXPECT_EQ(lines(), std::vector<std::string>{"You eat a bread and it tastes fresh."});

    // A glutton eats past the top of the meter, level 7: the hunger goes to the middle of
    // band 4.
    hero->getEffects()->addCurseEffect(Effects::CURSE_OF_GLUTTONY, 50, 0, std::nullopt);
    // 2500 + 150 = 2650, and 2650 / 360 is 7 in whole numbers. The meter then falls to 1620, below
    // where it started, and the blessing does not lift it to the end of that band.
    meters(2500, 0);
    auto more = food("Bread");
    more->setBlessed(true);
    {
        ScriptedRandom script{D6.shows(3)};
        more->consume(hero);
    }
    EXPECT_EQ(hero->getHunger(), 4 * 360 + 180);
}

TEST_F(FoodTest, WaterOnABurningHeroFightsTheFireInsteadOfQuenchingThirst) {
    struct Case {
        int sips;
        bool usedUp;
        int sipsLeft;
        bool stillBurning;
        const char* line;
    };
    // A fire of power 2 takes three sips: two bring it to power 0, where it still burns, and the
    // third puts it out. Five sips therefore leave two, three leave none, and two leave a weak
    // fire. Pouring stops once the fire is out.
    const Case cases[] = {
        {5, false, 2, false, "You pour water on yourself and douse the fire."},
        {3, true, 0, false, "You pour water on yourself and douse the fire."},
        {2, true, 0, true, "You pour water on yourself and weaken the fire."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sips);
        meters(1000, 500);
        hero->getEffects()->addStatusEffect(Effects::ON_FIRE, 20, 2, std::nullopt);
        lines();
        output->take();
        auto flask = food("Water Flask");
        flask->setUseCount(c.sips);
        EXPECT_EQ(flask->consume(hero), c.usedUp);
        EXPECT_EQ(flask->getUseCount(), c.sipsLeft);
        EXPECT_EQ(hero->getThirst(), 500);
        auto fire = hero->getEffects()->findEffect(Effects::ON_FIRE);
        EXPECT_EQ(fire != nullptr, c.stillBurning);
        if (fire) {
            EXPECT_EQ(fire->getPowerLevel(), 0);
            // Left in place, the fire of the last case would still burn when the flask is drunk
            // from below.
            hero->getEffects()->removeEffect(fire);
        }
        const auto shown = lines();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0], c.line);
        const auto cues = output->take();
        EXPECT_NE(std::find(cues.begin(), cues.end(), "sounds/actions/douseTorch.wav"), cues.end());
    }

    // Not on fire, it is a drink like any other.
    meters(1000, 500);
    auto flask = food("Water Flask");
    flask->setUseCount(3);
    {
        // Two ones make the sip worth 260, so thirst goes from 500 to 760. A drink costs one use,
        // unlike the pouring above.
        ScriptedRandom script{D6.shows(1), D6.shows(1)};
        EXPECT_FALSE(flask->consume(hero));
    }
    EXPECT_EQ(hero->getThirst(), 760);
    EXPECT_EQ(lines(), std::vector<std::string>{"You take a sip from the water flask."});
    EXPECT_EQ(flask->getViewableRow(0), "Remaining: 2 / 6");
}

TEST_F(FoodTest, BloodCapsPlayWithTheMindUnlessTheAccountHadAStrangeTrip) {
    hero->setChallenge(1, true);
    meters(0, 0);
    keyConfig->setHeritage(RewardDefines::ONE_STRANGE_TRIP, true);
    {
        // With the reward owned there is no roll for the mind, so two dice are enough, one for
        // each meter.
        ScriptedRandom script{D6.shows(1), D6.shows(1)};
        EXPECT_TRUE(food("Blood Cap")->consume(hero));
    }
    EXPECT_EQ(hero->getEffects()->getEffectCount(), 0);
    EXPECT_EQ(hero->getHunger(), 70);
    EXPECT_EQ(hero->getThirst(), 70);
    EXPECT_TRUE(hero->getChallenge(1));

    keyConfig->setHeritage(RewardDefines::ONE_STRANGE_TRIP, false);
    {
        // Hunger, the mind die (1: paralysed for 4D6 turns), then thirst.
        ScriptedRandom script{D6.shows(1), D6.shows(1), D6.shows(2), D6.shows(2),
                              D6.shows(2), D6.shows(2), D6.shows(1)};
        food("Blood Cap")->consume(hero);
    }
    auto paralysis = hero->getEffects()->findEffect(Effects::PARALYSED);
    ASSERT_TRUE(paralysis);
    EXPECT_EQ(paralysis->getDuration(), 8);
    EXPECT_TRUE(hero->getChallenge(1));

    // Anything else breaks the blood-cap diet.
    {
        ScriptedRandom script{D6.shows(1)};
        food("Bread")->consume(hero);
    }
    EXPECT_FALSE(hero->getChallenge(1));
}

TEST_F(FoodTest, InfectedMeatGivesOneFluxThoughBothMetersAreFed) {
    meters(0, 0);
    auto meat = food("Meat");
    meat->setInfected(true);
    {
        // Nine draws in all: 180 + 20 for hunger, six dice for the flux, 120 + 10 for thirst.
        // Feeding the second meter must not roll another flux, which would ask for six more.
        ScriptedRandom script{D6.shows(1), D6.shows(1), // hunger
                              D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1),
                              D6.shows(1),  // 6D6 turns of flux
                              D6.shows(1)}; // thirst
        meat->consume(hero);
    }
    EXPECT_EQ(hero->getEffects()->countEffects(Effects::BLOODY_FLUX), 1);
    EXPECT_EQ(hero->getHunger(), 200);
    EXPECT_EQ(hero->getThirst(), 130);
    const auto shown = lines();
    EXPECT_EQ(std::count(shown.begin(), shown.end(),
                         "You feel a burning stomach ache and your bowel hurts."),
              1);
    EXPECT_EQ(shown.front(), "You eat a meat and it tastes strange.");
}

TEST_F(FoodTest, OtherEatersGetNoLinesAndNothingHappensWithoutAUse) {
    auto monster = test::TestCreature::make();
    monster->setHunger(0);
    auto bread = food("Bread");
    {
        ScriptedRandom script{D6.shows(2)};
        EXPECT_TRUE(bread->consume(monster));
    }
    EXPECT_EQ(monster->getHunger(), 140);
    EXPECT_TRUE(lines().empty());
    // The first meal took the only use. False here means that nothing was eaten, not that food is
    // left, and the same holds for the call without an eater.
    EXPECT_FALSE(bread->consume(monster));
    EXPECT_FALSE(food("Bread")->consume(nullptr));
    EXPECT_EQ(bread->getBaseCost(), 0);
}

TEST_F(FoodTest, CookingKeepsTheRawFoodsStateAndLeavesItAlone) {
    auto meat = food("Meat");
    meat->setBlessed(true);
    meat->setIdentified(true);
    ASSERT_TRUE(meat->isCookable());
    auto cooked = std::dynamic_pointer_cast<Food>(meat->getCookedItem());
    ASSERT_TRUE(cooked);
    EXPECT_EQ(cooked->getStoredName(), "Fried Meat");
    EXPECT_TRUE(cooked->isBlessed());
    EXPECT_TRUE(cooked->isIdentified());
    EXPECT_EQ(cooked->getName(), "Fresh Fried Meat");
    EXPECT_NE(cooked->getID(), meat->getID());
    EXPECT_EQ(meat->getStoredName(), "Meat");

    auto egg = food("Egg");
    egg->setCursed(true);
    // The egg covers the states the meat did not, cursed and inspected. It is not identified, and
    // cooking must not make it so.
    egg->setInspected(true);
    auto friedEgg = egg->getCookedItem();
    ASSERT_TRUE(friedEgg);
    EXPECT_EQ(friedEgg->getStoredName(), "Fried Egg");
    EXPECT_TRUE(friedEgg->isCursed());
    EXPECT_TRUE(friedEgg->isInspected());
    EXPECT_FALSE(friedEgg->isIdentified());
    EXPECT_EQ(food("Blood Cap")->getCookedItem()->getStoredName(), "Fried Cap");

    auto bread = food("Bread");
    EXPECT_FALSE(bread->isCookable());
    EXPECT_FALSE(bread->getCookedItem());
}

TEST_F(FoodTest, RawMeatInTheRedShirtCallsTheCaveBearOncePerAccount) {
    struct Case {
        const char* what;
        const char* food;
        int shirt;
        bool armour;
        bool owned;
        bool bear;
    };
    // The bear comes in the first row alone; each further row changes one condition of that row.
    const Case cases[] = {
        {"raw meat, red shirt, bare chest", "Meat", 1, false, false, true},
        {"fried meat is not raw meat", "Fried Meat", 1, false, false, false},
        {"another shirt", "Meat", 3, false, false, false},
        {"body armour over the shirt", "Meat", 1, true, false, false},
        {"the account already owns the heirloom", "Meat", 1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bear's visit grants the heirloom, so without this reset the first case would decide
        // the ones after it.
        keyConfig->setHeirloom(RewardDefines::HEALTHY_DIET, c.owned);
        auto level = test::levelOf({".....", ".....", ".....", ".....", "....."});
        hero = Player::create();
        hero->setIdentifier("hero-1");
        hero->setBaseColor(c.shirt);
        hero->setEquippedItem(Equipment::ARMOUR,
                              c.armour ? Item::createItem("Leather Armour", true) : nullptr);
        level->addCreature(hero, 2, 2);
        lines();
        auto meal = food(c.food);
        meal->consume(hero);

        int bears = 0;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto other = level->getCreature(i);
            if (other->getUnmodifiedName() == std::optional<std::string>("Cave bear")) {
                ++bears;
                EXPECT_TRUE(other->isAt(2, 2, 1)) << "beside the hero";
            }
        }
        EXPECT_EQ(bears, c.bear ? 1 : 0);
        EXPECT_EQ(keyConfig->getHeirloom(RewardDefines::HEALTHY_DIET), c.bear || c.owned);
        const auto said = lines();
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.front().rfind("You eat ", 0), 0u) << "the meal is announced first";
        EXPECT_EQ(std::count(said.begin(), said.end(), "Cave bear roars: Rrraaarrgghhrr!!!"),
                  c.bear ? 1 : 0);
    }
}

TEST_F(FoodTest, RegenerationCodesAndTheirBounds) {
    struct Case {
        int code;
        int dice;
        int amount; // every die showing 1
    };
    // The rows fit one reading: split the code into 4k + d with d from 1 to 4, and the amount is
    // 60k plus ten times the sum of d dice. Code 14 is 4 x 3 + 2, so two ones give 180 + 20 = 200;
    // code 36 is 4 x 8 + 4, so four ones give 480 + 40 = 520.
    const Case cases[] = {{1, 1, 10}, {4, 4, 40}, {9, 1, 130}, {14, 2, 200}, {36, 4, 520}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<test::Draw> draws(static_cast<std::size_t>(c.dice), D6.shows(1));
        ScriptedRandom script(draws);
        EXPECT_EQ(Food::rollRegen(c.code), c.amount);
    }
    // 36 is the highest code that yields an amount. Its neighbour 37 and the largest int give 0,
    // as does 0 itself.
    EXPECT_EQ(Food::rollRegen(0), 0);
    EXPECT_EQ(Food::rollRegen(37), 0);
    EXPECT_EQ(Food::rollRegen(2147483647), 0);
}

} // namespace
} // namespace quarn
