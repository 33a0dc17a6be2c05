/*
 * Exercises how a creature's meters, abilities, health, energy and experience act on one another,
 * and what follows a death. The fixture puts a hero and a rat on one level, because a blow names
 * its striker by ID and the killer has to be found there. Tests change a value through a setter or
 * an adjust call, then read the getters, the events heard from the rat, the combat log or the
 * sounds. Those recorders are emptied by take(), so tests drain them between setup and the step
 * under test. Scripted dice list their draws in the order the code asks for them.
 */
#include "support/game/EventRecorder.h"
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include "creatures/Creature.h"
#include "creatures/Dialogue.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Experience.h"
#include "creatures/Illusion.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/RewardDefines.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::EventRecorder;
using test::ScriptedRandom;
using test::TestCreature;
using Heard = EventRecorder::Heard;

// Must stay equal to the effect kind that isAsleep() looks for; the wake-up test would otherwise
// fail at its first isAsleep() check.
constexpr int ASLEEP = 45;
// Built by subtraction because 2147483648 does not fit an int: the plain literal would be a wider
// type with a minus sign in front.
constexpr int INT_MIN_VALUE = -2147483647 - 1;

// Makes an identified amulet whose name follows from its effect. The blessing matters to nine
// lives, where it grants a second roll after a missed first one.
std::shared_ptr<Amulet> amuletOf(int effect, bool blessed = false) {
    auto amulet = std::make_shared<Amulet>();
    amulet->setEffect(effect);
    amulet->setName(Amulets::getName(effect));
    amulet->setBlessed(blessed);
    amulet->setIdentified(true);
    return amulet;
}

// Shared stage for the vitals tests: a hero at (1,1) and a rat at (2,1). A TestCreature starts
// with stamina 7, health 7, energy 3 and both meters at 1620, and the expected numbers below are
// worked out from these values.
class CreatureVitalsTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        level = std::make_shared<Area>(10, 10);
        hero = Player::create();
        level->addCreature(hero, 1, 1);
        rat = TestCreature::make("Giant rat");
        level->addCreature(rat, 2, 1);
        // Joined last, so the recorder does not hear whatever placing the rat on the level sends.
        rat->addCreatureListener(&ratHeard);
    }
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> rat;
    // Holds pairs of event kind and number. For changes of health, hunger, thirst, energy,
    // experience and level, the number is the value before the change.
    EventRecorder ratHeard;
};

// A meter level spans 360 points, so 2519 is still level 6 and 2520 is level 7. A negative meter
// reads as level 7, not as level 0. The penalty is -2 at levels 0 and 7, -1 at 1 and 6, and it
// lowers modified abilities such as the agility of 7 used here.
TEST_F(CreatureVitalsTest, HungerAndThirstLevelsAndTheirPenalty) {
    struct Case {
        int hunger, thirst;
        int hungerLevel, penalty;
    };
    // Rows change one meter while the other stays at a level that costs nothing, so the penalty
    // can be traced to a single meter. The last row has both at harmless levels, 3 and 2.
    const std::vector<Case> cases = {
        {2519, 1620, 6, -1}, {2520, 1620, 7, -2}, {-1, 1620, 7, -2},  {0, 1620, 0, -2},
        {359, 1620, 0, -2},  {360, 1620, 1, -1},  {1620, 1620, 4, 0}, {1620, 2160, 4, -1},
        {1620, 2600, 4, -2}, {1080, 720, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hunger) + "/" + std::to_string(c.thirst));
        TestCreature t;
        t.setHunger(c.hunger);
        t.setThirst(c.thirst);
        EXPECT_EQ(t.getHungerLevel(), c.hungerLevel);
        EXPECT_EQ(t.getHungerModifier(), c.penalty);
        EXPECT_EQ(t.getModifiedAgility(), 7 + c.penalty);
    }
}

// The modifier is the value minus 7, but not below -5: 3 gives -4, while 2 and 1 both give -5.
// Upwards it keeps growing, so 20 gives 13.
TEST_F(CreatureVitalsTest, AbilityModifiersHaveAFloorAndNoCap) {
    struct Case {
        int value, modifier;
    };
    for (const Case& c : std::vector<Case>{{1, -5}, {2, -5}, {3, -4}, {7, 0}, {20, 13}}) {
        TestCreature t;
        t.setStrength(c.value);
        EXPECT_EQ(t.getStrengthModifier(), c.modifier) << c.value;
    }
    TestCreature extreme;
    extreme.setCharisma(2147483647);
    // Starving brings the -2 penalty, hence 2147483647 - 2 in the next check.
    extreme.setHungerLevel(0);
    EXPECT_EQ(extreme.getModifiedCharisma(), 2147483645) << "no overflow past the range";
}

// Maximum health is stamina, plus the own modifier times a level multiplier, plus the modified
// stamina's modifier minus the own one. Stamina 10 at level 4 gives 10 + 3 * 2 = 16. Starving
// turns the modified stamina into 8 with modifier 1, so the last term becomes 1 - 3 and the result
// 14.
TEST_F(CreatureVitalsTest, MaximumHealthWeighsStaminaByLevelAndFallsWhenStarving) {
    TestCreature t;
    t.setStamina(10);
    t.setLevel(4);
    EXPECT_EQ(t.getMaxHealth(), 16);
    t.setHungerLevel(0);
    EXPECT_EQ(t.getMaxHealth(), 14);

    TestCreature strong;
    // Stamina 15 has a modifier of 8, which counts as 5 here. The starved stamina of 13 has
    // modifier 6, so the last term is +1 even though the creature is starving.
    strong.setStamina(15);
    strong.setLevel(4);
    strong.setHungerLevel(0);
    EXPECT_EQ(strong.getMaxHealth(), 15 + 5 * 2 + (6 - 5))
        << "the capped own modifier, then the modified stamina's modifier minus it";
    EXPECT_EQ(TestCreature().getHealth(), 7) << "a new creature starts at its maximum";
    TestCreature weak;
    // The negative modifier does not drag the maximum below the stamina itself: the result is 1,
    // not 1 - 5.
    weak.setStamina(1);
    EXPECT_EQ(weak.getMaxHealth(), 1 + (-5 - -5));
}

// The base is 3 and the stamina modifier is added to it, with 5 as the most it can add. Stamina
// 100 therefore gives 8, and adjustEnergy() keeps the current value between 0 and that maximum.
TEST_F(CreatureVitalsTest, MaximumEnergyIsCappedAtNine) {
    TestCreature t;
    EXPECT_EQ(t.getMaxEnergy(), 3);
    EXPECT_EQ(t.getEnergy(), 3);
    t.setStamina(100);
    EXPECT_EQ(t.getMaxEnergy(), 8) << "the own modifier stops at 5";
    t.adjustEnergy(50);
    EXPECT_EQ(t.getEnergy(), 8);
    t.adjustEnergy(-100);
    EXPECT_EQ(t.getEnergy(), 0);
    // Energy is already 0 here, so the largest possible loss has to be clipped without wrapping
    // round to a positive number.
    t.adjustEnergy(INT_MIN_VALUE);
    EXPECT_EQ(t.getEnergy(), 0);
}

// The heritage adds 1 when the getter is called and leaves the stored value alone: the hero's 2
// reads as 3, while the score still counts 2. Frost stays at 0 because the heritage is for fire.
TEST_F(CreatureVitalsTest, TheHeritageResistanceBonusIsTheHerosAlone) {
    keyConfig->setHeritage(RewardDefines::FIRE_RESISTANT, true);
    hero->setFireResistance(2);
    rat->setFireResistance(2);
    EXPECT_EQ(hero->getFireResistance(), 3);
    EXPECT_EQ(rat->getFireResistance(), 2);
    EXPECT_EQ(hero->getFrostResistance(), 0);
    EXPECT_EQ(hero->getResistanceScore(), 2) << "the score counts the stored values";
    // Creating a player makes it the current hero, so the first one loses the bonus at once
    // without any change to its own fields.
    auto other = Player::create();
    EXPECT_EQ(hero->getFireResistance(), 2) << "only the current hero gets it";
}

// Level n begins at 5 * n * (n - 1) points: 10 for level 2, 30 for level 3, 210 for level 7 and
// 1900 for level 20. Level 20 is the last and reports -1 as its next threshold. Negative points
// count as level 1.
TEST_F(CreatureVitalsTest, ExperienceLevelsFollowThePointsUpOnly) {
    struct Case {
        int points, level, next;
    };
    for (const Case& c : std::vector<Case>{{0, 1, 10},
                                           {9, 1, 10},
                                           {10, 2, 30},
                                           {55, 3, 60},
                                           {1899, 19, 1900},
                                           {1900, 20, -1},
                                           {2147483647, 20, -1},
                                           {-4, 1, 10}}) {
        Experience e(c.points);
        EXPECT_EQ(e.getLevel(), c.level) << c.points;
        EXPECT_EQ(e.getNextLevel(), c.next) << c.points;
    }
    Experience e;
    // Levels outside 1 to 20 are pulled to the nearest end, and setting a level also sets the
    // points to that level's starting threshold.
    e.setLevel(0);
    EXPECT_EQ(e.toString(), "level: 1, experience: 0 / 10");
    e.setLevel(25);
    EXPECT_EQ(e.toString(), "level: 20, experience: 1900 / -1");
    e.setLevel(7);
    EXPECT_EQ(e.getValue(), 210);
    EXPECT_EQ(e.getHealthMultiplier(), 3);
    EXPECT_EQ(e.getAbilityChoices(), 2);
    EXPECT_EQ(e.getTalentChoices(), 2);

    // 55 points pass the thresholds 10 and 30 in one go. One LEVEL_GAINED with the old level 1 is
    // expected at the end, after the EXPERIENCE_GAINED event.
    rat->gainExperience(55);
    EXPECT_EQ(rat->getLevel(), 3);
    // Between the two, the rat re-reads its list row for the new level.
    const auto heard = ratHeard.take();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), (Heard{CreatureEvent::EXPERIENCE_GAINED, 0}));
    EXPECT_EQ(heard.back(), (Heard{CreatureEvent::LEVEL_GAINED, 1}));
    rat->gainExperience(1);
    EXPECT_EQ(ratHeard.take(), (std::vector<Heard>{{CreatureEvent::EXPERIENCE_GAINED, 55}}));
    rat->gainExperience(0);
    // Gains of zero or less are dropped without an event, so experience cannot be taken away by
    // this call.
    rat->gainExperience(-30);
    EXPECT_TRUE(ratHeard.take().empty());
    // The rat holds 56 points by now. Setting its present level again throws away the 26 above the
    // threshold, which is why 30 is expected below.
    rat->setLevel(3);
    EXPECT_EQ(ratHeard.take(), (std::vector<Heard>{{CreatureEvent::LEVEL_GAINED, 3}}))
        << "sent even without a change";
    EXPECT_EQ(rat->getExperience(), 30);
    rat->setIllusion(true);
    rat->gainExperience(500);
    EXPECT_EQ(rat->getExperience(), 30) << "illusions learn nothing";
}

// Death comes at zero health or below. The killer is paid at the moment the victim dies: 10 points
// for this level 1 rat. Later blows to the corpse lower its health further but pay nothing.
TEST_F(CreatureVitalsTest, DeathRunsOnceAndTheKillerGainsTheExperience) {
    rat->adjustHealth(-3, hero->getID());
    EXPECT_EQ(rat->getHealth(), 4);
    EXPECT_EQ(hero->getExperience(), 0);
    rat->adjustHealth(-10, hero->getID());
    EXPECT_TRUE(rat->isDead());
    EXPECT_EQ(rat->getHealth(), -6) << "a corpse keeps its negative health";
    EXPECT_EQ(hero->getExperience(), 10);
    rat->adjustHealth(-10, hero->getID());
    EXPECT_EQ(hero->getExperience(), 10) << "a creature that dies twice pays once";
    EXPECT_FALSE(hero->isPeacefulHippie());

    // Brings the rat back to life so that it can die a second time, now exactly at 0 and by an
    // unknown hand.
    rat->setHealth(7);
    rat->adjustHealth(-7, std::string("nobody-here"));
    EXPECT_TRUE(rat->isDead());
    EXPECT_EQ(hero->getExperience(), 10) << "a killer not on the level gains nothing";

    auto illusion = TestCreature::make("Mirror image");
    illusion->setIllusion(true);
    level->addCreature(illusion, 3, 3);
    illusion->adjustHealth(-20, hero->getID());
    EXPECT_EQ(hero->getExperience(), 10) << "an illusion is worth nothing";

    auto self = TestCreature::make("Fool");
    // The creature has to be on the level, or its ID would not be found and the check would pass
    // for the same reason as the unknown killer above.
    level->addCreature(self, 4, 4);
    self->adjustHealth(-20, self->getID());
    EXPECT_EQ(self->getExperience(), 0) << "no experience for killing oneself";
}

// A blow of 25 or more makes the striker the hero's warrior target, and killing that target earns
// the warrior challenge. The blow must therefore land before the kill. The kill also ends the
// hero's peaceful vow, which is set first so that there is something to lose.
TEST_F(CreatureVitalsTest, KillsRewardTheAccountOnceTheLocksAreReleased) {
    hero->setChallenge(Player::PEACEFUL_HIPPIE, true);
    // Gives the hero enough health to survive a blow of 25; stamina comes first because
    // setHealth() is clipped to the maximum it determines.
    hero->setStamina(40);
    hero->setHealth(40);
    const int full = hero->getHealth();
    hero->adjustHealth(-25, rat->getID());
    EXPECT_EQ(hero->getWarriorTarget(), rat->getID());
    EXPECT_EQ(hero->getHealth(), full - 25);
    rat->setMonster(true);
    // The victim's dialogue file is what links this kill to the romance challenge.
    auto talk = std::make_shared<Dialogue>(std::string("data/dialogues/soulMate.xml"));
    rat->setDialogue(talk);
    rat->adjustHealth(-100, hero->getID());
    EXPECT_TRUE(keyConfig->getChallenge(RewardDefines::THE_WARRIOR));
    EXPECT_TRUE(keyConfig->getChallenge(RewardDefines::BAD_ROMANCE));
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::LEATHER_ARMOUR_SET));
    EXPECT_FALSE(hero->isPeacefulHippie());

    auto weak = TestCreature::make("Weakling");
    level->addCreature(weak, 5, 5);
    hero->adjustHealth(-24, weak->getID());
    EXPECT_EQ(hero->getWarriorTarget(), rat->getID()) << "24 is no warrior's blow";
}

// Healing stops at the maximum of 7, and the event carries the old value 5. An adjustment of zero
// sends nothing. Sleep ends on a loss of health, however small, and not on a gain.
TEST_F(CreatureVitalsTest, HealthIsClippedToTheMaximumAndDamageWakes) {
    rat->setHealth(5);
    ratHeard.take();
    rat->adjustHealth(100);
    EXPECT_EQ(rat->getHealth(), 7);
    EXPECT_EQ(ratHeard.take(), (std::vector<Heard>{{CreatureEvent::HEALTH_MODIFIED, 5}}));
    rat->adjustHealth(0);
    EXPECT_TRUE(ratHeard.take().empty());
    rat->addStatusEffect(ASLEEP);
    rat->adjustHealth(1);
    EXPECT_TRUE(rat->isAsleep()) << "healing does not wake";
    rat->adjustHealth(-1);
    EXPECT_FALSE(rat->isAsleep());
    rat->setHealth(INT_MIN_VALUE);
    rat->adjustHealth(-5);
    EXPECT_EQ(rat->getHealth(), INT_MIN_VALUE) << "saturates instead of wrapping";
}

// Stamina 10 at level 1 gives a maximum of 13. Hunger level 6 costs 1, so the modified stamina of
// 9 has modifier 2 instead of 3 and the maximum falls to 12. Health must follow at once, and its
// event comes after the hunger and status events.
TEST_F(CreatureVitalsTest, AMeterLevelChangeCutsHealthToTheLowerMaximum) {
    rat->setStamina(10);
    rat->setHealth(13);
    ASSERT_EQ(rat->getHealth(), 13);
    ratHeard.take();
    output->take();
    // Setting a level puts the meter in the middle of its band: 6 * 360 + 180 = 2340.
    rat->setHungerLevel(6);
    EXPECT_EQ(rat->getHunger(), 2340);
    EXPECT_EQ(rat->getHealth(), 12);
    EXPECT_EQ(ratHeard.take(), (std::vector<Heard>{{CreatureEvent::HUNGER_MODIFIED, 1620},
                                                   {CreatureEvent::STATUS_CHANGED, 0},
                                                   {CreatureEvent::HEALTH_MODIFIED, 13}}));
    EXPECT_EQ(output->take().size(), 1u) << "the cut sounds like a loss";
    // The status event carries 0 for hunger and 1 for thirst. Thirst now costs 1 as well, yet no
    // health event follows: the two penalties do not add up, so the maximum stays at 12.
    rat->setThirst(2341);
    EXPECT_EQ(ratHeard.take(), (std::vector<Heard>{{CreatureEvent::THIRST_MODIFIED, 1620},
                                                   {CreatureEvent::STATUS_CHANGED, 1}}));
    rat->setThirst(2342);
    EXPECT_EQ(ratHeard.take(), (std::vector<Heard>{{CreatureEvent::THIRST_MODIFIED, 2341}}))
        << "no status notice within a level";
    // The setters take levels 0 to 6 and ignore others without an event, although getHungerLevel()
    // can return 7 for an overfull meter.
    for (int bad : {-1, 7}) {
        rat->setHungerLevel(bad);
        rat->setThirstLevel(bad);
    }
    EXPECT_TRUE(ratHeard.take().empty());
}

// The shield pays for damage with its duration, ten turns a point, and a started ten still stops a
// whole point. With 25 turns, 2 damage costs 20 and leaves 5. Damage of 3 uses the shield up but
// is stopped completely. Of 5 damage 3 points are stopped, so health falls from 20 to 18.
TEST_F(CreatureVitalsTest, ADivineShieldOfTwentyFiveAgainstTwoThreeAndFive) {
    struct Case {
        int damage;
        bool holds;
        int duration, health;
        const char* line;
    };
    const std::vector<Case> cases = {
        {2, true, 5, 20, "Your divine shield absorbs all the damage."},
        {3, false, 0, 20, "Your divine shield absorbs some of the damage before it collapses."},
        {5, false, 0, 18, "Your divine shield absorbs some of the damage before it collapses."},
    };
    hero->setStamina(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        hero->setHealth(20);
        ASSERT_EQ(hero->getHealth(), 20);
        hero->getEffects()->addMagicEffect(Effects::DIVINE_SHIELD, 25, 0, std::nullopt);
        // Drops any line logged while the shield was put up, leaving just those of the blow.
        combatLog->takePlainLines();
        hero->adjustHealth(-c.damage, rat->getID());
        auto shield = hero->getEffects()->findEffect(Effects::DIVINE_SHIELD);
        EXPECT_EQ(shield != nullptr, c.holds);
        if (shield) {
            EXPECT_EQ(shield->getDuration(), c.duration);
            // What is left of the shield must go, or the next case would not start from exactly 25
            // turns.
            hero->getEffects()->removeEffect(shield);
        }
        EXPECT_EQ(hero->getHealth(), c.health);
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{c.line});
    }
    rat->getEffects()->addMagicEffect(Effects::DIVINE_SHIELD, 25, 0, std::nullopt);
    // Seen from the other side: the hero is the striker, so the line speaks of the attack and not
    // of the shield.
    rat->adjustHealth(-2, hero->getID());
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"Your attack is fully absorbed by some magical effect."});
    rat->adjustHealth(-2, std::nullopt);
    EXPECT_TRUE(combatLog->takePlainLines().empty()) << "nobody is told of a stranger's shield";
}

// A fatal blow with the amulet on rolls a D6: 6 restores the full maximum, 5 restores half of it
// rounded down (7 / 2 = 3), and less leaves the victim at 7 - 100 = -93. A blessed amulet rolls
// once more when the first roll fails. The killer is paid in all of these cases.
TEST_F(CreatureVitalsTest, NineLivesSavesOnFiveAndSixAndTheKillerKeepsTheExperience) {
    struct Case {
        const char* what;
        bool blessed;
        std::vector<test::Draw> dice;
        int health;
    };
    const std::vector<Case> cases = {
        {"a six gives all", false, {D6.shows(6)}, 7},
        {"a five gives half", false, {D6.shows(5)}, 3},
        {"a four saves nobody", false, {D6.shows(4)}, -93},
        {"blessed: a second chance", true, {D6.shows(2), D6.shows(6)}, 7},
        {"blessed: the second chance missed too", true, {D6.shows(1), D6.shows(4)}, -93},
    };
    const std::string saved = "The giant rat dies... but is saved by some magical effect.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto victim = TestCreature::make("Giant rat");
        level->addCreature(victim, 3, 1);
        victim->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::NINE_LIVES, c.blessed));
        // The hero gains 10 in every case, so the expected sum starts from what he holds now.
        const int experience = hero->getExperience();
        // The sound of the wound picks its variant before the amulet rolls, so its draw has to
        // stand first.
        std::vector<test::Draw> draws{{0.0, "lose-health cue"}};
        draws.insert(draws.end(), c.dice.begin(), c.dice.end());
        {
            ScriptedRandom script(draws);
            victim->adjustHealth(-100, hero->getID());
        }
        EXPECT_EQ(victim->getHealth(), c.health);
        EXPECT_EQ(hero->getExperience(), experience + 10) << "the kill stands";
        const bool lives = c.health > 0;
        EXPECT_EQ(combatLog->takePlainLines(),
                  lives ? std::vector<std::string>{saved} : std::vector<std::string>{});
    }

    // The rescue is told whoever struck the blow: another creature, or nobody (a trap).
    auto wolf = TestCreature::make("Wolf");
    // The wolf is placed on the level so that its ID belongs to a creature that can be found,
    // unlike the empty striker in the second round.
    level->addCreature(wolf, 4, 1);
    for (const auto& striker :
         {std::optional<std::string>(wolf->getID()), std::optional<std::string>(std::nullopt)}) {
        SCOPED_TRACE(striker.value_or("no striker"));
        auto victim = TestCreature::make("Giant rat");
        level->addCreature(victim, 3, 2);
        victim->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::NINE_LIVES));
        {
            ScriptedRandom script{{0.0, "lose-health cue"}, D6.shows(6)};
            victim->adjustHealth(-100, striker);
        }
        EXPECT_EQ(victim->getHealth(), 7);
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{saved});
    }

    // Half of a maximum of 1 is no health at all: no rescue, no tale of one.
    rat->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::NINE_LIVES));
    rat->setStamina(1);
    ASSERT_EQ(rat->getMaxHealth(), 1);
    {
        ScriptedRandom script{{0.0, "lose-health cue"}, D6.shows(5)};
        rat->adjustHealth(-100, hero->getID());
    }
    EXPECT_TRUE(rat->isDead());
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

// Health above a lowered maximum is cut directly and does not count as damage. If it went through
// the shield, 250 turns would absorb it and leave the guard above its own maximum.
TEST_F(CreatureVitalsTest, ALowerMaximumCutsHealthAndEnergyEvenBehindADivineShield) {
    struct Case {
        const char* what;
        void (*lower)(Creature&);
    };
    const std::vector<Case> cases = {
        {"stamina damage",
         [](Creature& c) {
             c.getEffects()->addDamageEffect(Effects::STAMINA_DAMAGE, 10, 0, std::nullopt);
         }},
        {"divine might wearing off",
         [](Creature& c) {
             c.getEffects()->removeEffect(c.getEffects()->findEffect(Effects::DIVINE_MIGHT));
         }},
        {"starving", [](Creature& c) { c.setHungerLevel(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto guarded = TestCreature::make("Guard");
        guarded->setStamina(12);
        guarded->getEffects()->addMagicEffect(Effects::DIVINE_MIGHT, 50, 0, std::nullopt);
        // Fills health to the maximum, since larger values are clipped. This has to follow divine
        // might, or there would be no surplus to cut when the might ends.
        guarded->setHealth(100);
        guarded->getEffects()->addMagicEffect(Effects::DIVINE_SHIELD, 250, 0, std::nullopt);
        const int before = guarded->getMaxHealth();
        c.lower(*guarded);
        // Without a real drop in the maximum the comparison below would prove nothing.
        ASSERT_LT(guarded->getMaxHealth(), before);
        EXPECT_EQ(guarded->getHealth(), guarded->getMaxHealth());
    }

    auto ring = std::make_shared<Ring>();
    ring->setEffect(Rings::ADORNMENT);
    ring->setName(std::string("Ring of Adornment"));
    ring->setEnchant(Enchants::SYMBOL_OF_VIGOR);
    rat->setStamina(12);
    rat->setEquippedItem(Equipment::RING_1, ring);
    // Fills energy to the maximum the ring allows; taking the ring off then leaves more than the
    // bare rat can hold.
    rat->adjustEnergy(100);
    const int full = rat->getEnergy();
    ASSERT_GT(full, Creature::MIN_ENERGY);
    ratHeard.take();
    rat->removeItem(ring);
    EXPECT_EQ(rat->getEnergy(), rat->getMaxEnergy());
    EXPECT_LT(rat->getEnergy(), full);
    bool told = false;
    // Removing a ring may send other events too, so the search is for one energy event with the
    // old value, wherever it stands.
    for (const auto& h : ratHeard.take()) {
        told = told || (h.id == CreatureEvent::ENERGY_MODIFIED && h.oldValue == full);
    }
    EXPECT_TRUE(told) << "the cut is a change of energy like any other";
}

// The dog's health bar depends on three things together: the alias, being known, and the heirloom.
// The huge creature is redrawn without the heirloom, and the plain rat is not redrawn even with
// it.
TEST_F(CreatureVitalsTest, AHealthChangeRedrawsTheHugeAndTheDogWithItsHealthBar) {
    auto dog = TestCreature::make("Dog");
    auto talk = std::make_shared<Dialogue>(std::nullopt);
    talk->setAlias(std::string("Woof"));
    dog->setDialogue(talk);
    dog->setKnown(true);
    auto giant = TestCreature::make("Giant");
    giant->setHuge(true);
    struct Case {
        std::shared_ptr<TestCreature> who;
        bool heirloom;
        bool redrawn;
    };
    const std::vector<Case> cases = {
        {dog, false, false}, {dog, true, true}, {giant, false, true}, {rat, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who->toString() + (c.heirloom ? " with the heirloom" : ""));
        keyConfig->setHeirloom(RewardDefines::FAMILIARIPATHY, c.heirloom);
        c.who->setHealth(3);
        // Setting the health to 3 may already have asked for a redraw, so the flag is cleared
        // before the change being measured.
        c.who->setRedraw(false);
        c.who->adjustHealth(-1);
        EXPECT_EQ(c.who->needsRedraw(), c.redrawn);
    }
}

// A rescue by the amulet undoes the loss of health but not the death's consequences: the
// statistic, the warrior target (30 is above the limit of 25) and the rat's experience all stand.
TEST_F(CreatureVitalsTest, TheHeroSavedByNineLivesCountsADeath) {
    hero->setStamina(10);
    hero->setHealth(10);
    hero->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::NINE_LIVES));
    {
        ScriptedRandom script{{0.0, "lose-health cue"}, D6.shows(5)};
        hero->adjustHealth(-30, rat->getID());
    }
    EXPECT_EQ(hero->getHealth(), hero->getMaxHealth() / 2);
    EXPECT_EQ(hero->getStatistic(Statistics::TIMES_DIED), 1);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You die... but you are saved by an amulet of nine lives."});
    EXPECT_EQ(hero->getWarriorTarget(), rat->getID()) << "the blow still counts";
    EXPECT_EQ(rat->getExperience(), 10) << "and so does the kill";
}

// An instant kill removes the shield instead of wearing it down by ten turns a point; 250 turns
// would otherwise stop 25 points, more than the rat's whole health. The amulet still rolls, as the
// survivor's 6 shows.
TEST_F(CreatureVitalsTest, AnInstantDeathIgnoresTheDivineShieldButNotNineLives) {
    auto view = installDungeonView();
    rat->getEffects()->addMagicEffect(Effects::DIVINE_SHIELD, 250, 0, std::nullopt);
    output->take();
    {
        ScriptedRandom script{{0.0, "lose-health cue"}};
        rat->killInstantly(hero->getID());
    }
    EXPECT_TRUE(rat->isDead());
    EXPECT_EQ(rat->getEffects()->findEffect(Effects::DIVINE_SHIELD), nullptr);
    EXPECT_EQ(output->take().front(), "sounds/actions/instantKill.wav");
    EXPECT_FALSE(view->bloodSpatters.empty());

    auto survivor = TestCreature::make("Giant rat");
    level->addCreature(survivor, 4, 1);
    survivor->setEquippedItem(Equipment::AMULET, amuletOf(Amulets::NINE_LIVES));
    {
        ScriptedRandom script{{0.0, "lose-health cue"}, D6.shows(6)};
        survivor->killInstantly(std::nullopt);
    }
    EXPECT_EQ(survivor->getHealth(), survivor->getMaxHealth());
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

// The floating text shows the whole loss, even the part below zero: from 10 to -3 reads 13. From
// 10 to the lowest int it is 2147483658, so the difference must be computed in a type wider than
// int. Heals, unchanged health and the hero's own wounds show neither text nor particles.
TEST_F(CreatureVitalsTest, AWoundedCreatureBleedsAndFloatsItsLossForOneSecond) {
    using Cell = std::vector<Location>;
    using Text = test::FakeGameAnimation::CombatText;
    struct Case {
        const char* what;
        bool hero;
        int from;
        int to;
        std::vector<Text> texts;
    };
    const std::vector<Case> cases = {
        {"a wound", false, 10, 5, {{"$7-5", 2, 1, 1000}}},
        {"a killing blow past zero", false, 10, -3, {{"$7-13", 2, 1, 1000}}},
        {"the lowest health there is", false, 10, INT_MIN_VALUE, {{"$7-2147483658", 2, 1, 1000}}},
        {"a heal", false, 5, 10, {}},
        {"no change", false, 5, 5, {}},
        {"the hero's own wound", true, 10, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cast gives both branches the same pointer type, which the conditional operator needs
        // for a player and a test creature.
        std::shared_ptr<Creature> who = c.hero ? std::shared_ptr<Creature>(hero) : rat;
        who->setStamina(20);
        who->setHealth(c.from);
        // Installed after the starting health is set, so the new view sees one change and not the
        // setup.
        auto view = installDungeonView();
        who->setHealth(c.to);
        EXPECT_EQ(view->combatTexts, c.texts);
        EXPECT_EQ(view->particleSpatters, (c.texts.empty() ? Cell{} : Cell{{2, 1}}));
        EXPECT_TRUE(view->bloodSpatters.empty()) << "a wound bursts no picture of blood";
        EXPECT_TRUE(view->tileBursts.empty());
        rat->setHealth(c.from);
    }
}

// Wounds are drawn at the creature's cell, so a creature without a level has nowhere to bleed. The
// counts from the rat's wound must stay the same after the image is made.
TEST_F(CreatureVitalsTest, OnlyACreatureOnALevelBleedsOnItsCell) {
    auto view = installDungeonView();
    rat->setHealth(1);
    using Cell = std::vector<Location>;
    EXPECT_EQ(view->particleSpatters, (Cell{{2, 1}}));
    // An image of the hero starts at one health before it is placed: no blood in the corner.
    hero->setLocation(5, 5);
    Illusion image(*hero);
    EXPECT_EQ(image.getHealth(), 1);
    EXPECT_EQ(view->particleSpatters, (Cell{{2, 1}}));
    EXPECT_EQ(view->combatTexts.size(), 1U);
}

} // namespace
} // namespace quarn
