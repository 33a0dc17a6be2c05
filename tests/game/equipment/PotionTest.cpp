/*
 * Checks what happens when a potion is drunk, thrown or put on a blade, and how its name, text and
 * price are worked out. Tests build a potion with the fixture's helper, script the dice where the
 * rolled numbers matter, call usePotion or consume, then read the outcome from the creature's
 * effects, the weapon and the lines shown. The returned bool tells whether the potion is used up,
 * so a blessed one that refills gives false. What the hero knows, the running effects and the
 * unread lines carry over from step to step within a test, so the order of the steps matters.
 */
#include "equipment/Potion.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "equipment/Equipment.h"
#include "equipment/Weapon.h"
#include "knowledge/Poisons.h"
#include "knowledge/Potions.h"
#include "support/game/EventRecorder.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "xml/XMLNode.h"

#include "HeroItemTest.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D6;
using test::ScriptedRandom;

// Adds potion and sword builders to the shared hero fixture. Its helpers only set things up; the
// knowledge a test relies on is set in the test itself through setPotionKnown.
class PotionTest : public test::HeroItemTest {
protected:
    // The flags are joined with +, not with a bitwise or, so callers must not pass DRINKABLE or
    // THROWABLE again: adding a bit twice would carry into the next one. The effect may lie
    // outside the table, as one test below does on purpose.
    static std::shared_ptr<Potion> potion(int effect, int potency, int properties) {
        auto p = std::make_shared<Potion>();
        p->setEffect(effect);
        p->setName(Potions::getName(effect));
        p->setPotency(potency);
        p->setProperties(Item::DRINKABLE + Item::THROWABLE + properties);
        return p;
    }
    // Draws that make n six-sided dice show 1 each.
    static std::vector<test::Draw> ones(int n) {
        return std::vector<test::Draw>(static_cast<std::size_t>(n), D6.shows(1));
    }
    // Slot 0 has to be the one getMainHandItem reads, or the blade tests would prove nothing. The
    // expectation here catches that at once instead of letting the poison checks fail later.
    std::shared_ptr<Weapon> wieldSword() {
        auto sword = std::make_shared<Weapon>();
        sword->setName("Sword");
        sword->setAttributes(Weapon::MELEE + Weapon::ONE_HANDED);
        sword->setWieldable(true);
        hero->getEquipment()->setItem(0, sword);
        EXPECT_EQ(hero->getMainHandItem(), sword);
        return sword;
    }
};

// The stored potency is 0, yet the blessing makes the drink count as 5, which is why five dice are
// rolled twice. The refill spends the blessing and leaves a stored potency of 3, so the second
// drink rolls three dice for health and three for vitality.
TEST_F(PotionTest, ABlessedPotionIsDrunkAtFullPotencyAndRefillsOnce) {
    hero->setPotionKnown(Potions::HEALING, true);
    auto healing = potion(Potions::HEALING, 0, Item::BLESSED + Item::IDENTIFIED);
    const int health = hero->getHealth();
    bool usedUp = true;
    {
        auto draws = ones(5); // 5D6 of health
        auto turns = ones(5); // 10 x 5D6 turns of vitality
        // One script serves both rolls, in the order in which the potion makes them: health first,
        // then the turns.
        draws.insert(draws.end(), turns.begin(), turns.end());
        ScriptedRandom script(draws);
        usedUp = healing->usePotion(hero, nullptr);
    }
    EXPECT_FALSE(usedUp);
    EXPECT_EQ(hero->getHealth(), health + 5);
    auto vitality = hero->getEffects()->findEffect(Effects::VITALISED);
    ASSERT_TRUE(vitality);
    // Five dice showing 1 add up to 5, and ten times that is 50 turns. The power level is the
    // potency the drink counted with, not the stored 0.
    EXPECT_EQ(vitality->getDuration(), 50);
    EXPECT_EQ(vitality->getPowerLevel(), 5);
    EXPECT_EQ(vitality->getSource(), "hero-1");
    const auto shown = lines();
    ASSERT_EQ(shown.size(), 3u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[0], "You drink a blessed potion of healing.");
    EXPECT_EQ(shown[1], "You feel vitalised.");
    EXPECT_EQ(shown[2], "The blessed potion of healing magically refills.");
    EXPECT_EQ(view->refillEffects, std::vector<Location>{hero->getLocation()});
    EXPECT_FALSE(healing->isBlessed());
    EXPECT_EQ(healing->getStoredPotency(), 3);

    // Now an ordinary potion: used up when drunk, a second refreshing of the same effect.
    {
        ScriptedRandom script{D6.shows(1), D6.shows(1), D6.shows(1),
                              D6.shows(1), D6.shows(1), D6.shows(1)};
        EXPECT_TRUE(healing->consume(hero));
    }
    // lines() hands over only what was shown since its last call, so the three lines of the first
    // drink do not turn up here again.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "You drink a potion of healing.",
                           "Your vitalised effect is refreshed by potion of healing."}));
    // A potent one keeps its potency when it refills.
    auto potent = potion(Potions::INSIGHT, 5, Item::BLESSED + Item::IDENTIFIED);
    {
        ScriptedRandom script(ones(5));
        EXPECT_FALSE(potent->consume(hero));
    }
    // The weak potion above rose from 0 to 3 when it refilled; this one starts at 5 and must not
    // be pulled down to 3.
    EXPECT_EQ(potent->getStoredPotency(), 5);
}

// With a nullptr target the potion is for the hero, and a known poison then goes on the weapon in
// the main hand instead of being drunk. The same death potion is used twice: the first use spends
// its blessing and refills it, so the later drink uses it up and returns true.
TEST_F(PotionTest, APoisonThatTheHeroKnowsGoesOnTheBladeInHand) {
    auto sword = wieldSword();
    test::EventRecorder heard;
    hero->addCreatureListener(&heard);
    hero->setPotionKnown(Potions::DEATH, true);
    auto death = potion(Potions::DEATH, 0, Item::BLESSED + Item::IDENTIFIED);
    // Throws away the cues recorded so far, so that the sound looked for below can only come from
    // coating the blade.
    output->take();
    EXPECT_FALSE(death->usePotion(hero, nullptr));
    // The mask keeps just the effect bits of the poison value, so the comparison does not depend
    // on anything else stored in it.
    EXPECT_EQ(sword->getPoison() & Poisons::EFFECT_MASK, Poisons::DEADLY_POISON);
    EXPECT_EQ(sword->getPotency(), 3);
    EXPECT_EQ(hero->getEffects()->getEffectCount(), 0);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You apply deadly poison on your sword.",
                                        "The blessed potion of death magically refills."}));
    const auto cues = output->take();
    EXPECT_NE(std::find(cues.begin(), cues.end(), "sounds/actions/lootPotion.wav"), cues.end());
    const auto notices = heard.take();
    // The notice is searched for rather than compared with the whole list, so other notices sent
    // by the same action do not break the test.
    EXPECT_NE(std::find(notices.begin(), notices.end(),
                        test::EventRecorder::Heard{CreatureEvent::EFFECTS_CHANGED, 0}),
              notices.end());
    // The hero was given the address of a local recorder, so it has to be taken off the hero
    // before the recorder goes out of scope.
    hero->removeCreatureListener(&heard);

    // The blade's 3 and the potion's 1 average to 2; the effects add up.
    auto blinding = potion(Potions::BLINDNESS, 1, Item::IDENTIFIED);
    hero->setPotionKnown(Potions::BLINDNESS, true);
    EXPECT_TRUE(blinding->usePotion(hero, nullptr));
    // The second coat adds its effect bit to the first, but the potency is the mean of the two: (3
    // + 1) / 2 = 2.
    EXPECT_EQ(sword->getPotency(), 2);
    EXPECT_EQ(sword->getPoison() & Poisons::EFFECT_MASK,
              Poisons::DEADLY_POISON + Poisons::BLINDING_POISON);

    // With an empty hand the hero drinks it and is poisoned.
    // (A poisoned hero gasps, a cue of changing variants: these draws are left unscripted.)
    hero->getEquipment()->removeItem(0);
    // Drops the line about the blinding coat, so that front() below is the first line of the
    // drink.
    lines();
    EXPECT_TRUE(death->usePotion(hero, nullptr));
    ASSERT_TRUE(hero->getEffects()->findEffect(Effects::DEADLY_POISON));
    EXPECT_EQ(lines().front(), "You drink a potion of death.");
}

// A coat put on the shared bite would show up on every other polymorphed creature and in later
// tests as well. The potion must therefore be drunk, although the hero knows the poison and has a
// weapon in the main hand.
TEST_F(PotionTest, TheSharedBiteOfAPolymorphedDrinkerIsNeverCoated) {
    // While polymorphed the hero strikes with the one bite every polymorphed creature shares.
    hero->getEffects()->addStatusEffect(Effects::POLYMORPHED, 20, 0, std::nullopt);
    ASSERT_EQ(hero->getMainHandItem(), Weapon::INFECTIOUS_BITE());
    // The bite outlives this test, so its poison is compared with the value it had before, not
    // with a fixed number.
    const int before = Weapon::INFECTIOUS_BITE()->getPoison();
    hero->setPotionKnown(Potions::DEATH, true);
    EXPECT_TRUE(potion(Potions::DEATH, 2, Item::IDENTIFIED)->usePotion(hero, nullptr));
    EXPECT_EQ(Weapon::INFECTIOUS_BITE()->getPoison(), before);
    EXPECT_TRUE(hero->getEffects()->findEffect(Effects::DEADLY_POISON));
}

// The drink line is written with what the hero knew beforehand, while the name is worked out
// afresh on each call. That is why the line says unknown and getName gives the full name directly
// afterwards.
TEST_F(PotionTest, AnUnknownPotionTeachesItsKindWhenDrunk) {
    auto insight = potion(Potions::INSIGHT, 0, 0);
    EXPECT_EQ(insight->getName(), "Potion");
    {
        ScriptedRandom script{D6.shows(4)};
        EXPECT_TRUE(insight->usePotion(hero, nullptr));
    }
    EXPECT_TRUE(hero->isPotionKnown(Potions::INSIGHT));
    EXPECT_EQ(lines().front(), "You drink an unknown potion.");
    EXPECT_EQ(insight->getName(), "Potion of Insight");
    // An unblessed potion of potency 0 still rolls one die: a 4 gives 10 x 4 = 40 turns.
    EXPECT_EQ(hero->getEffects()->findEffect(Effects::INSIGHTFUL)->getDuration(), 40);

    // An unknown poison is drunk even with a blade in hand; identified, its name is read out.
    auto sword = wieldSword();
    // IDENTIFIED belongs to this one potion, while knowing a kind belongs to the hero. Only the
    // second lets a poison go on a blade, so the sword stays unpoisoned even though the potion's
    // name can be read.
    auto sleeping = potion(Potions::SLEEPING, 0, Item::IDENTIFIED);
    sleeping->usePotion(hero, nullptr);
    EXPECT_FALSE(sword->isPoisoned());
    const auto shown = lines();
    EXPECT_EQ(shown.front(), "You drink a diluted potion of sleeping.");
    EXPECT_EQ(shown.back(), "You are affected by sleeping poison.");
}

TEST_F(PotionTest, AntidoteCuresTheOldestAilmentsOnePassPerPotency) {
    struct Case {
        int potency;
        int left;
    };
    // Three of the four effects added below are ailments; HASTENED is not one. Potency 0 and
    // potency 1 both cure one and leave two, and potency 3 cures all three.
    const Case cases[] = {{0, 2}, {1, 2}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.potency);
        auto& effects = *hero->getEffects();
        effects.addPoisonEffect(Effects::DEADLY_POISON, 30, 1, std::nullopt);
        effects.addStatusEffect(Effects::HASTENED, 30, 1, std::nullopt);
        effects.addDiseaseEffect(Effects::BONE_PLAGUE, 30, 1, std::nullopt);
        effects.addPoisonEffect(Effects::SLOWING_POISON, 30, 1, std::nullopt);
        lines();
        EXPECT_TRUE(potion(Potions::ANTIDOTE, c.potency, Item::IDENTIFIED)->consume(hero));
        // The deadly poison was added first, so it is the one that goes even when there is just
        // one pass.
        EXPECT_FALSE(effects.findEffect(Effects::DEADLY_POISON));
        EXPECT_EQ(effects.countPoisonEffects() + effects.countDiseaseEffects(), c.left);
        EXPECT_TRUE(effects.findEffect(Effects::HASTENED));
        const auto shown = lines();
        // One line for the drink and one for each cure: with two ailments left that is 4 - 2 = 2
        // lines, with none left 4.
        EXPECT_EQ(shown.size(), 4u - c.left);
        // The hero is shared by all cases, so leftovers such as the haste would spoil the next
        // count. Removing index 0 until the list is empty avoids skipping entries as it shrinks.
        while (effects.getEffectCount() > 0) {
            effects.removeEffect(0);
        }
    }
    lines();
    // The cases above have already taught the hero this kind, so the knowledge is taken back to
    // get the line for an unknown potion.
    hero->setPotionKnown(Potions::ANTIDOTE, false);
    EXPECT_TRUE(potion(Potions::ANTIDOTE, 0, 0)->consume(hero));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You drink an unknown potion.",
                                                 "Potion of antidote has no effect on you."}));
}

// The first argument of usePotion is the one who throws, the second the one who is hit. A thrown
// potion is gone even when it is blessed or does nothing to its target: the call returns true and
// the blessing is not spent on a refill.
TEST_F(PotionTest, ThrownPotionsHitTheTargetOnlyAndStayQuietAboutStrangers) {
    auto undead = test::TestCreature::make("Skeleton");
    undead->setUndead(true);
    auto sleeping = potion(Potions::SLEEPING, 2, Item::BLESSED);
    EXPECT_TRUE(sleeping->usePotion(hero, undead));
    EXPECT_EQ(undead->getEffects()->getEffectCount(), 0);
    EXPECT_TRUE(sleeping->isBlessed());
    EXPECT_TRUE(lines().empty());

    // A creature the hero does not see is cured without a line.
    auto monster = test::TestCreature::make();
    monster->getEffects()->addPoisonEffect(Effects::DEADLY_POISON, 30, 1, std::nullopt);
    lines();
    EXPECT_TRUE(potion(Potions::ANTIDOTE, 0, 0)->usePotion(hero, monster));
    EXPECT_EQ(monster->getEffects()->getEffectCount(), 0);
    EXPECT_TRUE(lines().empty());
    // The cure worked, but the hero saw nothing of it and so learns nothing about the kind.
    EXPECT_FALSE(hero->isPotionKnown(Potions::ANTIDOTE));

    // A hero hit by a poison learns the kind as the poison takes hold.
    EXPECT_TRUE(potion(Potions::DRAINING, 0, 0)->usePotion(monster, hero));
    EXPECT_TRUE(hero->isPotionKnown(Potions::DRAINING));
    auto draining = hero->getEffects()->findEffect(Effects::DRAINING_POISON);
    ASSERT_TRUE(draining);
    // The effect names the thrower as its source, not the hero who suffers it.
    EXPECT_EQ(draining->getSource(), monster->getID());
    EXPECT_EQ(lines().back(), "You are affected by draining poison.");

    // Without anyone to use it the potion is not used up, so the result is false.
    EXPECT_FALSE(potion(Potions::HEALING, 0, 0)->usePotion(nullptr, hero));
}

TEST_F(PotionTest, AnEffectOutsideTheTableDoesNothingButIsStillDrunkAndRefilled) {
    struct Case {
        int effect;
        const char* refill;
    };
    // Two kinds at once are both learnt by the drink; nothing of the table is not.
    const Case cases[] = {{0, "The potion magically refills."},
                          {Potions::HEALING | Potions::DEATH, "The odd potion magically refills."},
                          {1 << 24, "The potion magically refills."}};
    for (const auto& [effect, refill] : cases) {
        SCOPED_TRACE(effect);
        // The helper names the potion from the table, which has no single entry for these effects,
        // so the name is set by hand afterwards.
        auto odd = potion(effect, 1, Item::BLESSED);
        odd->setName("Odd Potion");
        EXPECT_FALSE(odd->consume(hero));
        EXPECT_EQ(hero->getEffects()->getEffectCount(), 0);
        const auto shown = lines();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], "You drink an unknown potion.");
        EXPECT_EQ(shown[1], refill);
        EXPECT_EQ(odd->getStoredPotency(), 3);
    }
}

// The blessing works for any drinker: five dice are rolled and the potion refills. The lines and
// the refill effect on the view are for the hero alone, so both must stay empty here.
TEST_F(PotionTest, AnotherDrinkerGetsTheEffectButNoLines) {
    auto monster = test::TestCreature::make();
    auto swiftness = potion(Potions::SWIFTNESS, 0, Item::BLESSED);
    {
        ScriptedRandom script(ones(5));
        EXPECT_FALSE(swiftness->consume(monster));
    }
    EXPECT_TRUE(monster->getEffects()->findEffect(Effects::HASTENED));
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(view->refillEffects.empty());
    EXPECT_FALSE(swiftness->isBlessed());
}

TEST_F(PotionTest, NamesDescriptionsAndPrices) {
    struct Case {
        const char* what;
        int potency;
        int properties;
        bool known;
        const char* name;
    };
    // IDENTIFIED shows the kind and the strength, INSPECTED shows the curse but not the kind, and
    // a learnt kind shows without its strength, so the last row is not called diluted at potency
    // 0. A blessing hides both the curse and the strength word, and tradable stock of an unlearnt
    // kind gets the question mark.
    const Case cases[] = {
        {"shop stock of an unlearnt kind", 1, Item::IDENTIFIED + Item::TRADABLE, false,
         "Diluted Potion of Healing (?)"},
        {"the same carried unidentified", 1, Item::TRADABLE, false, "Potion"},
        {"potent", 4, Item::IDENTIFIED, false, "Potent Potion of Healing"},
        {"plain", 3, Item::IDENTIFIED, false, "Potion of Healing"},
        {"blessed first", 0, Item::IDENTIFIED + Item::BLESSED + Item::CURSED, false,
         "Blessed Potion of Healing"},
        {"inspected curse", 0, Item::INSPECTED + Item::CURSED, false, "Cursed Potion"},
        {"inspected curse, learnt", 0, Item::INSPECTED + Item::CURSED, true,
         "Cursed Potion of Healing"},
        {"learnt", 0, 0, true, "Potion of Healing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hero->setPotionKnown(Potions::HEALING, c.known);
        EXPECT_EQ(potion(Potions::HEALING, c.potency, c.properties)->getName(), c.name);
    }

    hero->setPotionKnown(Potions::HEALING, false);
    auto p = potion(Potions::HEALING, 0, 0);
    EXPECT_EQ(p->getDesc(), "Remember that most potions are made by mixing mucus and "
                            "excrements of some unspecified animal.");
    hero->setPotionKnown(Potions::HEALING, true);
    EXPECT_EQ(p->getDesc(), Potions::getDesc(Potions::HEALING));

    // The step from one potency to the next grows by 2 each time: 4, 6, 8, 10, 12. The price is
    // worked out from the stored base of 20 on each call, so setting the potency again and again
    // does not pile up.
    const int costs[] = {20, 24, 30, 38, 48, 60};
    p->setBaseCost(20);
    for (int potency = 0; potency <= 5; ++potency) {
        p->setPotency(potency);
        EXPECT_EQ(p->getBaseCost(), costs[potency]) << "potency " << potency;
    }
    // Blessing counts for the effects, not for the price.
    p->setPotency(0);
    p->setBlessed(true);
    // getPotency counts the blessing and gives 5, while the price goes by the stored potency 0 and
    // stays at 20 instead of 60.
    EXPECT_EQ(p->getPotency(), 5);
    EXPECT_EQ(p->getBaseCost(), 20);

    // A damaged save may hold any potency: it is held to the top one, with a line in the log.
    auto node = XMLNode::create("potion");
    node->addAttribute("basecost", std::string("20"));
    node->addAttribute("potency", std::string("9"));
    Potion loaded(node);
    EXPECT_EQ(loaded.getStoredPotency(), 5);
    // The price follows from the capped potency: 5 gives 60, the last entry of the table above.
    EXPECT_EQ(loaded.getBaseCost(), 60);
    EXPECT_EQ(logLines("the potency 9").size(), 1u);
}

} // namespace
} // namespace quarn
