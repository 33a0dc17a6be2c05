/*
 * Checks how a creature's effect list adds, merges, ticks, removes, saves and loads its entries,
 * and what those steps do to the creature and the combat log. The tests mostly act on the lists
 * the hero and the monster own, so a change made through a list can be read back from the
 * creature's health. Where dice matter, a ScriptedRandom in a small scope fixes the rolls in the
 * order the code asks for them. Log lines pile up until they are taken, so tests that compare text
 * drain the log before the step they are about.
 */
#include "creatures/Effects.h"
#include "creatures/Effect.h"
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "dungeons/Area.h"
#include "knowledge/Talents.h"
#include "support/game/GameTest.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/ViewFrame.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;

class EffectsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hero = Player::create();
        hero->setIdentifier("hero-1");
        // Room above the healing and below the damage these tests deal.
        hero->setStamina(60);
        hero->setHealth(20);
        monster = std::make_shared<TestCreature>();
        monster->setStamina(60);
        monster->setHealth(20);
        // The creatures' own lists, which their derived values read.
        heroList = hero->getEffects();
        monsterList = monster->getEffects();
    }

    // A reference to the list the hero itself holds, not a copy, so damage or healing done through
    // it reaches the hero.
    Effects& heroEffects() { return *heroList; }
    // Takes the lines out of the log as it returns them, so the next call sees just what was
    // written since. A bare lines() call is used to throw away the output of the setup steps.
    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> monster;
    std::shared_ptr<Effects> heroList;
    std::shared_ptr<Effects> monsterList;
};

// Adding returns true for a new entry and false when the kind is already held. The repeat then
// adds its duration, 10 + 8 = 18, but lifts the power to the larger of the two, 4, and not to 2 +
// 4.
TEST_F(EffectsTest, RepeatsMergeDurationAndRaisePower) {
    auto& effects = *monsterList;
    EXPECT_TRUE(effects.addMagicEffect(Effects::DIVINE_MIGHT, 10, 2, std::nullopt));
    // Read after the first add, because gaining Divine Might may itself move the health. The check
    // below then shows that a merge leaves the health alone.
    int health = monster->getHealth();
    EXPECT_FALSE(effects.addMagicEffect(Effects::DIVINE_MIGHT, 8, 4, std::nullopt));
    ASSERT_EQ(effects.getEffectCount(), 1);
    EXPECT_EQ(effects.getEffect(0)->getDuration(), 18);
    EXPECT_EQ(effects.getEffect(0)->getPowerLevel(), 4);
    EXPECT_EQ(monster->getHealth(), health);

    // The sum has two edges. One that comes to 0 is stored as -1, the value of a permanent entry:
    // -1 + 1 and 3 - 3 both end there. One above 300 is cut: 290 + 20 = 310 is kept as 300.
    struct Case {
        int held;
        int added;
        int expected;
    };
    // Plain sums on the stored value: a permanent entry given 10 turns keeps 9.
    const Case cases[] = {{-1, 10, 9}, {-1, 1, -1}, {4, 0, 4}, {290, 20, 300}, {3, -3, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " + " + std::to_string(c.added));
        auto& list = *monsterList;
        // The list must be empty before each case, or the held value would merge into the entry of
        // the case before. Removing at index 0 until the count is 0 avoids stepping over entries
        // that move down.
        while (list.getEffectCount() > 0) {
            list.removeEffect(0);
        }
        list.addMagicEffect(Effects::ILLUMINATION, c.held, 0, std::nullopt);
        list.addMagicEffect(Effects::ILLUMINATION, c.added, 0, std::nullopt);
        EXPECT_EQ(list.getEffect(0)->getDuration(), c.expected);
    }
}

// The hero is told of a curse even when it merely merges, hence two equal lines for one new entry
// and one repeat. For a monster the source decides whether a line is written.
TEST_F(EffectsTest, AfflictionLinesForTheHeroAndOnlyTheHerosVictims) {
    EXPECT_TRUE(heroEffects().addCurseEffect(Effects::CURSE_OF_ENVY, 10, 0, std::nullopt));
    EXPECT_FALSE(heroEffects().addCurseEffect(Effects::CURSE_OF_ENVY, 10, 0, std::nullopt));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You are cursed.", "You are cursed."}));

    monster->setName(std::string("giant rat"));
    (*monsterList).addPoisonEffect(Effects::DEADLY_POISON, 5, 0, std::string("other"));
    (*monsterList).addDiseaseEffect(Effects::BONE_PLAGUE, 5, 0, std::nullopt);
    // The poison from "other" and the disease without a source both stay silent; the next poison
    // names the hero as its source and gives one line.
    EXPECT_TRUE(lines().empty());
    (*monsterList).addPoisonEffect(Effects::BLINDING_POISON, 5, 0, hero->getID());
    EXPECT_EQ(lines().size(), 1u);

    EXPECT_FALSE((*monsterList).addCurseEffect(Effects::DEADLY_POISON, 5, 0, std::nullopt));
    // Divine Grace is not held here, so false cannot mean a merge: the status method refuses a
    // kind that belongs to the magic effects.
    EXPECT_FALSE((*monsterList).addStatusEffect(Effects::DIVINE_GRACE, 5, 0, std::nullopt));
}

TEST_F(EffectsTest, InvisibleIsSilentThroughTheMagicPathAndHeardAsAStatus) {
    EXPECT_TRUE(heroEffects().addEffect(Effects::INVISIBLE, 5, 0, std::nullopt));
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(output->take().empty());
    // The entry has to go first, or the status add would merge with it and return false.
    heroEffects().removeEffect(0);
    EXPECT_TRUE(heroEffects().addStatusEffect(Effects::INVISIBLE, 5, 0, std::nullopt));
    EXPECT_EQ(lines(), std::vector<std::string>{"You turn invisible."});
}

// The halving is whole-number division, so a short effect can vanish altogether and an odd one
// loses the half turn.
TEST_F(EffectsTest, StrongWillHalvesTemporaryMentalEffects) {
    hero->setKnownTalents(Talents::STRONG_WILL);
    // 1 / 2 = 0 turns, which counts as fully resisted: no entry, no line, and false. It must not
    // be passed on as a duration of 0, which would make the fear permanent.
    EXPECT_FALSE(heroEffects().addStatusEffect(Effects::AFRAID, 1, 0, std::nullopt));
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(heroEffects().addStatusEffect(Effects::AFRAID, 5, 0, std::nullopt));
    EXPECT_EQ(heroEffects().findEffect(Effects::AFRAID)->getDuration(), 2);
    // A duration of 0 asks for a permanent effect. It is stored as -1 and the talent does not
    // shorten it, while the 5 turns of fear above became 5 / 2 = 2.
    EXPECT_TRUE(heroEffects().addStatusEffect(Effects::CHARMED, 0, 0, std::nullopt));
    EXPECT_EQ(heroEffects().findEffect(Effects::CHARMED)->getDuration(), -1);
    // Not mental: not halved.
    EXPECT_TRUE(heroEffects().addStatusEffect(Effects::BLINDED, 5, 0, std::nullopt));
    EXPECT_EQ(heroEffects().findEffect(Effects::BLINDED)->getDuration(), 5);
}

// Ability damage does not merge: each add up to the fifth of a kind makes its own entry and
// returns true, and a sixth is refused. Four kinds of five give the twenty the challenge asks for.
TEST_F(EffectsTest, AbilityDamageCapsAtFiveAndTheVerminNeedsAllTwenty) {
    const int kinds[] = {Effects::STRENGTH_DAMAGE, Effects::AGILITY_DAMAGE, Effects::STAMINA_DAMAGE,
                         Effects::CHARISMA_DAMAGE};
    hero->setHealth(100);
    for (int kind : kinds) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(heroEffects().addDamageEffect(kind, 10, 0, std::nullopt));
            // The right side is true just once, on the fifth entry of the last kind, so the
            // challenge may not be met at nineteen or earlier.
            EXPECT_EQ(keyConfig->getChallenge(RewardDefines::THE_VERMIN),
                      kind == Effects::CHARISMA_DAMAGE && i == 4);
        }
    }
    // Both outputs are emptied here so that the checks below can speak for the refused sixth add
    // alone.
    lines();
    output->take();
    EXPECT_FALSE(heroEffects().addDamageEffect(Effects::STRENGTH_DAMAGE, 10, 0, std::nullopt));
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(output->take().empty());
    // Each of the five entries counts for one point of strength. In the same way the five stamina
    // entries took one health each, 100 - 5 = 95.
    EXPECT_EQ(heroEffects().getStrength(), -5);
    EXPECT_EQ(hero->getHealth(), 95);
}

TEST_F(EffectsTest, AbilityDamageOfNoDurationRollsItsOwn) {
    {
        // With a duration of 0 the first die decides whether the damage lasts. A 1 makes it
        // permanent, -1, and the script needs no further dice.
        ScriptedRandom script{D6.shows(1)};
        (*monsterList).addDamageEffect(Effects::AGILITY_DAMAGE, 0, 5, std::nullopt);
    }
    EXPECT_EQ((*monsterList).getEffect(0)->getDuration(), -1);
    {
        // 8D6 at power 5: 8 x 6 x 10 = 480, cut to 300.
        ScriptedRandom script{D6.shows(2), D6.shows(6), D6.shows(6), D6.shows(6), D6.shows(6),
                              D6.shows(6), D6.shows(6), D6.shows(6), D6.shows(6)};
        (*monsterList).addDamageEffect(Effects::AGILITY_DAMAGE, 0, 5, std::nullopt);
    }
    // The leading 2 in the script is the deciding die and is not part of the sum. Entries of the
    // same kind stand side by side, so this one is at index 1.
    EXPECT_EQ((*monsterList).getEffect(1)->getDuration(), 300);
    {
        // 3D6 at power 0: (1 + 2 + 3) x 10.
        ScriptedRandom script{D6.shows(4), D6.shows(1), D6.shows(2), D6.shows(3)};
        (*monsterList).addDamageEffect(Effects::AGILITY_DAMAGE, 0, 0, std::nullopt);
    }
    // The 4 only chose a timed effect; the three dice after it give 6 x 10 = 60, well under the
    // cap.
    EXPECT_EQ((*monsterList).getEffect(2)->getDuration(), 60);
}

// Each stamina entry costs one health at once, so a hero at 1 drops to 0. Whether that point
// returns depends on how the entry leaves: removeEffect and running out give nothing back,
// removeDamageEffect does.
TEST_F(EffectsTest, StaminaDamageCanKillTheHeroAndOnlyRemovalHealsIt) {
    hero->setHealth(1);
    heroEffects().addDamageEffect(Effects::STAMINA_DAMAGE, 1, 0, std::nullopt);
    EXPECT_LE(hero->getHealth(), 0);

    // Taken off without the recovery: no health back.
    heroEffects().removeEffect(0);
    EXPECT_LE(hero->getHealth(), 0);
    hero->setHealth(10);
    // The durations differ so that a single pass ends the first entry and leaves the second for
    // the recovery below. Two entries take the health from 10 to 8.
    heroEffects().addDamageEffect(Effects::STAMINA_DAMAGE, 1, 0, std::nullopt);
    heroEffects().addDamageEffect(Effects::STAMINA_DAMAGE, 5, 0, std::nullopt);
    EXPECT_EQ(hero->getHealth(), 8);
    lines();
    // Running out gives no health back but says so through the end text.
    heroEffects().processEffects();
    EXPECT_EQ(hero->getHealth(), 8);
    EXPECT_EQ(lines(), std::vector<std::string>{"You feel tougher."});
    EXPECT_EQ(heroEffects().countEffects(Effects::STAMINA_DAMAGE), 1);
    // The recovery path gives the one point back, 8 to 9, with the same text as running out.
    EXPECT_TRUE(heroEffects().removeDamageEffect(heroEffects().findDamageEffect()));
    EXPECT_EQ(hero->getHealth(), 9);
    EXPECT_EQ(lines(), std::vector<std::string>{"You feel tougher."});
    // No ability damage is left, so the search finds nothing and the removal must accept that
    // result and return false.
    EXPECT_FALSE(heroEffects().removeDamageEffect(heroEffects().findDamageEffect()));
}

TEST_F(EffectsTest, ModifiersFromCursesArmourAndPoisons) {
    auto& effects = *monsterList;
    for (int curse : {Effects::CURSE_OF_ENVY, Effects::CURSE_OF_LUST, Effects::CURSE_OF_PRIDE}) {
        effects.addCurseEffect(curse, 10, 0, std::nullopt);
    }
    // The three curses together give 1, not 1 apiece.
    EXPECT_EQ(effects.getCriticalFailureModifier(), 1);
    effects.addMagicEffect(Effects::MAGE_ARMOUR, 10, 1, std::nullopt);
    EXPECT_EQ(effects.getPhysicalResistance(), 1);
    EXPECT_EQ(effects.getShockResistance(), 1);
    // Grace adds its point to the physical resistance, 1 + 1 = 2, but not to fire, which stays at
    // the armour's 1.
    effects.addMagicEffect(Effects::DIVINE_GRACE, 10, 0, std::nullopt);
    EXPECT_EQ(effects.getPhysicalResistance(), 2);
    EXPECT_EQ(effects.getPoisonResistance(), 2);
    EXPECT_EQ(effects.getDiseaseResistance(), 2);
    EXPECT_EQ(effects.getFireResistance(), 1);
    // This merges into the armour already held and lifts its power from 1 to 4, which is what
    // raises the elemental resistance to 2.
    effects.addMagicEffect(Effects::MAGE_ARMOUR, 1, 4, std::nullopt);
    EXPECT_EQ(effects.getFrostResistance(), 2);

    // The powers 3, 2 and 1 differ so that the sums show their origin: dodge loses 3 by the
    // slowing poison, melee 1 by the blinding one, and spells 2 + 1 = 3 by deafness and blindness.
    effects.addPoisonEffect(Effects::SLOWING_POISON, 10, 3, std::nullopt);
    effects.addPoisonEffect(Effects::DEAFENING_POISON, 10, 2, std::nullopt);
    effects.addPoisonEffect(Effects::BLINDING_POISON, 10, 1, std::nullopt);
    EXPECT_EQ(effects.getDodgeModifier(), -3);
    EXPECT_EQ(effects.getMeleeHitModifier(), -1);
    EXPECT_EQ(effects.getSpellHitModifier(), -3);
    // A silent caster is not hindered by deafness, so that 2 drops out and just the blinding
    // poison's 1 remains.
    monster->setKnownTalents(Talents::SILENT_CAST);
    EXPECT_EQ(effects.getSpellHitModifier(), -1);
}

TEST_F(EffectsTest, MissingTurnsBySleepSlownessAndImmunity) {
    auto& effects = *monsterList;
    effects.addStatusEffect(Effects::SLOWED, 10, 0, std::nullopt);
    {
        // The stamina check against 7 passes on 2D6 = 12 (a critical success).
        ScriptedRandom script{D6.shows(6), D6.shows(6)};
        EXPECT_FALSE(effects.missNextTurn());
    }
    effects.addStatusEffect(Effects::ASLEEP, 10, 0, std::nullopt);
    {
        // The slow check comes first and passes; sleep then costs the turn without a roll.
        ScriptedRandom script{D6.shows(6), D6.shows(6)};
        EXPECT_TRUE(effects.missNextTurn());
    }
}

// Each call rolls 2D6 and must beat 7: 3 + 4 = 7 fails, 4 + 4 = 8 gives the second action. One
// script feeds both calls.
TEST_F(EffectsTest, HasteRollsForASecondAction) {
    auto& effects = *monsterList;
    effects.addStatusEffect(Effects::HASTENED, 10, 0, std::nullopt);
    ScriptedRandom script{D6.shows(3), D6.shows(4), D6.shows(4), D6.shows(4)};
    EXPECT_FALSE(effects.canActTwice());
    EXPECT_TRUE(effects.canActTwice());
}

TEST_F(EffectsTest, RemovalSideEffects) {
    auto image = std::make_shared<TestCreature>();
    image->setHealth(5);
    Effects imageList(*image);
    // The image has 5 health and takes no damage, so its death in the pass comes from this
    // one-turn effect ending.
    imageList.addMagicEffect(Effects::MIRROR_IMAGE, 1, 0, hero->getID());
    imageList.processEffects();
    EXPECT_TRUE(image->isDead());
    EXPECT_EQ(lines(), std::vector<std::string>{"Mirror image has worn off."});

    hero->setHealth(1);
    heroEffects().addMagicEffect(Effects::DIVINE_MIGHT, 10, 0, std::nullopt);
    // Set again because adding Divine Might can change the health. Removing the effect then takes
    // health away, which may kill: from 1 the hero ends at 0 or below.
    hero->setHealth(1);
    heroEffects().removeEffect(heroEffects().findEffect(Effects::DIVINE_MIGHT));
    EXPECT_LE(hero->getHealth(), 0);
}

// A creature turned into a rat, or back, changes its size on the map, so the view draws every
// cell it shows anew, not only the creature's own.
TEST_F(EffectsTest, APolymorphComingOrGoingRepaintsTheWholeView) {
    auto view = installDungeonView();
    auto level = std::make_shared<Area>(1, 1);
    level->addCreature(monster, 12, 14);
    view->setArea(level);
    view->setCenterLocation(12, 14);
    test::drawPendingRepaint(*view);
    // A full repaint asked for directly gives the value that the two polymorph steps are compared
    // with.
    view->repaintAll(false);
    const auto shown = view->getRepaint();
    ASSERT_TRUE(shown);
    test::drawPendingRepaint(*view);
    ASSERT_TRUE(monsterList->addStatusEffect(Effects::POLYMORPHED, 5, 0, std::nullopt));
    EXPECT_EQ(view->getRepaint(), shown) << "turned into a rat";
    // Draws what the first change left pending; otherwise the second check could pass on the old
    // request.
    test::drawPendingRepaint(*view);
    monster->removeStatusEffect(Effects::POLYMORPHED);
    EXPECT_EQ(view->getRepaint(), shown) << "back in its own form";
}

TEST_F(EffectsTest, AdjustDurationRemovesWhatRunsOut) {
    auto& effects = *monsterList;
    effects.addMagicEffect(Effects::DEMONIC_VISAGE, 2, 0, std::nullopt);
    effects.addMagicEffect(Effects::MIRROR_IMAGE, 298, 0, std::nullopt);
    // 298 + 5 = 303 is cut to 300, and false says that the entry is still there.
    EXPECT_FALSE(effects.adjustDuration(effects.findEffect(Effects::MIRROR_IMAGE), 5));
    EXPECT_EQ(effects.findEffect(Effects::MIRROR_IMAGE)->getDuration(), 300);
    // 2 - 3 = -1 must end the effect here. Storing it would turn the entry into a permanent one,
    // as -1 means in the list.
    EXPECT_TRUE(effects.adjustDuration(effects.findEffect(Effects::DEMONIC_VISAGE), -3));
    EXPECT_FALSE(effects.findEffect(Effects::DEMONIC_VISAGE));
    EXPECT_FALSE(effects.adjustDuration(nullptr, 3));
}

TEST_F(EffectsTest, RemoveStrings) {
    monster->setName(std::string("giant rat"));
    EXPECT_EQ(Effects::getRemoveString(*hero, Effects::CURSE_OF_HUNGER),
              "You are no longer affected by curse of hunger.");
    EXPECT_EQ(Effects::getRemoveString(*hero, Effects::ASLEEP), "You are no longer asleep.");
    EXPECT_EQ(Effects::getRemoveString(*monster, Effects::ON_FIRE),
              "giant rat is no longer on fire.");
    EXPECT_EQ(Effects::getRemoveString(*monster, Effects::CHARISMA_DAMAGE),
              "giant rat seems prettier.");
    EXPECT_EQ(Effects::getRemoveString(*hero, 0), std::nullopt);
    EXPECT_EQ(Effects::getRemoveString(*hero, 73), std::nullopt);
    EXPECT_EQ(Effects::getUpperCaseName(Effects::ASLEEP), "fall asleep");
    // The lookup by name is exact, case included. "Undefined" is a known name with the number 0,
    // while an unknown one gives -1, which getEffectName answers with no name.
    EXPECT_EQ(Effects::getEffectByName(std::string("Undefined")), 0);
    EXPECT_EQ(Effects::getEffectByName(std::string("Divine Grace")), Effects::DIVINE_GRACE);
    EXPECT_EQ(Effects::getEffectByName(std::string("divine grace")), -1);
    EXPECT_EQ(Effects::getEffectName(-1), std::nullopt);
}

// Entries that are added during a pass wait for the next one, while those already held lose one
// turn: 3 to 2 and 5 to 4.
TEST_F(EffectsTest, ATickPassSkipsWhatItRemovesAndWhatItAdds) {
    auto& effects = *monsterList;
    effects.addCurseEffect(Effects::CURSE_OF_ENVY, 5, 5, std::nullopt);
    effects.addMagicEffect(Effects::ILLUMINATION, 3, 0, std::nullopt);
    {
        // Envy fires (2D6 = 2), giving Envious for 4 turns; the new entry does not tick yet.
        ScriptedRandom script{D6.shows(1), D6.shows(1), D6.shows(4)};
        effects.processEffects();
    }
    EXPECT_EQ(effects.findEffect(Effects::ENVIOUS)->getDuration(), 4);
    EXPECT_EQ(effects.findEffect(Effects::ILLUMINATION)->getDuration(), 2);
    EXPECT_EQ(effects.findEffect(Effects::CURSE_OF_ENVY)->getDuration(), 4);

    // An image dying in the pass empties nothing it still visits twice.
    auto image = std::make_shared<TestCreature>();
    image->setHealth(5);
    Effects imageList(*image);
    imageList.addMagicEffect(Effects::ILLUMINATION, 5, 0, std::nullopt);
    imageList.addMagicEffect(Effects::MIRROR_IMAGE, 1, 0, std::nullopt);
    imageList.processEffects();
    EXPECT_TRUE(image->isDead());
    // Illumination was added first yet keeps all 5 turns: the pass comes to the later Mirror Image
    // before it and stops once the image is dead.
    EXPECT_EQ(imageList.findEffect(Effects::ILLUMINATION)->getDuration(), 5);
}

TEST_F(EffectsTest, ElementWritesReadsAndWritesAgain) {
    auto& effects = *monsterList;
    // The source holds a quote, angle brackets and an ampersand, so the text survives only if it
    // is escaped on writing and restored on reading. The duration of 0 is stored, and so written,
    // as -1.
    effects.addMagicEffect(Effects::DIVINE_GRACE, 0, 3, std::string("a\"b<c>&"));
    effects.addStatusEffect(Effects::SLOWED, 12, 1, std::nullopt);
    auto once = effects.toXMLTree()->toString();
    auto copy = std::make_shared<TestCreature>();
    Effects copyList(*copy);
    // The temporary tree lives until the end of this statement, long enough for the node to be
    // read.
    copyList.fromXMLNode(XMLTree(once).getRoot());
    ASSERT_EQ(copyList.getEffectCount(), 2);
    EXPECT_EQ(copyList.getEffect(0)->getSource(), "a\"b<c>&");
    EXPECT_EQ(copyList.getEffect(0)->getDuration(), -1);
    EXPECT_EQ(copyList.getEffect(1)->getSource(), std::nullopt);
    EXPECT_EQ(copyList.toXMLTree()->toString(), once);
    EXPECT_EQ(&copyList.getCreature(), copy.get());

    XMLTree loaded("<effects><effect type=\"9\" duration=\"999\" powerlevel=\"9\" source=\"null\"/>"
                   "<effect type=\"9\"/><effect type=\"73\"/><effect type=\"-4\"/>"
                   "<effect duration=\"5\"/></effects>");
    // Loading replaces the two entries held before and does not merge: both elements of type 9
    // stay apart. Type 73, type -4 and the element without a type are dropped, which accounts for
    // the three log entries.
    copyList.fromXMLNode(loaded.getRoot());
    ASSERT_EQ(copyList.getEffectCount(), 2);
    // Loaded durations are taken as written. 999 is not cut to the 300 that adding allows, and a
    // missing duration stays 0 and is not turned into -1.
    EXPECT_EQ(copyList.getEffect(0)->getDuration(), 999);
    EXPECT_EQ(copyList.getEffect(0)->getPowerLevel(), 9);
    EXPECT_EQ(copyList.getEffect(0)->getSource(), std::nullopt);
    EXPECT_EQ(copyList.getEffect(1)->getDuration(), 0);
    EXPECT_EQ(count(logText(), "unknown kind"), 3);
    copyList.fromXMLNode(nullptr);
    EXPECT_EQ(copyList.getEffectCount(), 0);

    // A damaged power is held within bounds, so the disease's check cannot overflow its sum.
    XMLTree damaged("<effects><effect type=\"39\" duration=\"3\" powerlevel=\"2147483647\"/>"
                    "<effect type=\"39\" duration=\"3\" powerlevel=\"-2147483648\"/></effects>");
    copyList.fromXMLNode(damaged.getRoot());
    ASSERT_GE(copyList.getEffectCount(), 1);
    for (int i = 0; i < copyList.getEffectCount(); ++i) {
        EXPECT_LE(std::abs(copyList.getEffect(i)->getPowerLevel()), Effect::MAX_SAVED_POWER_LEVEL);
    }
    // No expectation follows: the point is that the disease's check gets through with the largest
    // powers a load lets in.
    copyList.processEffects();
}

} // namespace
} // namespace quarn
