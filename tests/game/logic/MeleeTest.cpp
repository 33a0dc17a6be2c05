/*
 * Plays out close combat between a hero and an orc on a small level, with die faces fixed in
 * advance, and checks the resulting log lines, health, energy and equipment. The fixture puts the
 * two side by side; a test then alters abilities, gear or status effects, scripts the draws and
 * calls Combat directly or goes through Actions. Draws are listed in the order they are consumed:
 * attack dice, sound cue, a lose-health cue if health is lost, then wear or stun rolls. Taking the
 * log lines also empties the log, so leftovers have to be taken before a blow whose exact lines
 * are compared.
 */
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "knowledge/Rings.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Combat.h"
#include "logic/Damage.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::Draw;
using test::ScriptedRandom;
using test::TestCreature;

// A sound cue heard by the hero draws its variant; the tests do not care which.
const Draw cue(0.5, "cue variant");

// An attacker whose luck the test sets.
class Brawler : public TestCreature {
public:
    Brawler() : TestCreature("Orc") {}
    int getCriticalSuccessModifier() const override { return criticalSuccess; }
    int getCriticalFailureModifier() const override { return criticalFailure; }
    // Widens the critical band downwards from 12: at 2, a roll of 10 is already critical while 9
    // can still be blocked.
    int criticalSuccess = 0;
    // Widens the fumble band upwards from 2: at 1, a roll of 3 fumbles and 4 is a plain miss.
    int criticalFailure = 0;
};

// Holds the shared scene. The log, output and key configuration used by the tests are inherited
// from GameTest, so its SetUp has to run before the rest of this one.
class Melee : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = test::levelOf({".....", ".....", ".....", "....."});
        hero = Player::create();
        hero->setName("Aldo");
        // The first two numbers are strength and agility. A value of 7 gives a modifier of 0, so a
        // plain blow has to reach 7 and adds nothing to its damage.
        hero->setAbilities(7, 7, 30, 7);
        // Resistances are zeroed on both creatures because several tests compare the exact health
        // lost.
        hero->setResistances(0, 0, 0, 0, 0, 0);
        level->addCreature(hero, 2, 1);
        // Health is filled after the abilities are set, so that the maximum being read is the one
        // that belongs to them.
        hero->setHealth(hero->getMaxHealth());
        orc = std::make_shared<Brawler>();
        orc->setAbilities(7, 7, 30, 7);
        orc->setResistances(0, 0, 0, 0, 0, 0);
        // The orc stands at (1, 1), directly west of the hero at (2, 1). Tests that aim at a cell
        // rather than a creature rely on these coordinates.
        level->addCreature(orc, 1, 1);
        orc->setHealth(orc->getMaxHealth());
        // Empties the log of anything written while the scene was built, so the first comparison
        // in a test sees its own lines alone.
        combatLog->takePlainLines();
    }

    // Builds an unequipped melee weapon. The default dice string is a constant, so a hit needs no
    // damage draw in the script, and a test that wants another fixed damage passes it, such as
    // "3". As built, the club breaks on its first wear roll of 1 instead of becoming damaged.
    static std::shared_ptr<Weapon> club(const std::string& dice = "1", int attributes = 0) {
        auto w = std::make_shared<Weapon>();
        w->setName("Club");
        w->setSize(1, 3);
        w->setAttributes(Weapon::MELEE | attributes);
        w->setDamage(std::make_shared<Damage>(dice));
        return w;
    }

    // The hero's guard: block 2 from the shield and its strength, dodge 1 from its agility and
    // parry 1 from the ring of deflection with Dual Wield.
    void armHeroWithBlockDodgeAndParry() {
        // Strength 9 is a modifier of 2, matching the shield's maximum of 2, and agility 8 gives
        // the dodge of 1. Together with the parry this raises the number to hit from 7 to 7 + 2 +
        // 1 + 1 = 11.
        hero->setAbilities(9, 8, 30, 7);
        hero->setTalentKnown(Talents::DUAL_WIELD, true);
        auto shield = std::make_shared<Shield>();
        shield->setName("Buckler");
        shield->setSize(2, 2);
        shield->setMaxBlockModifier(2);
        // The ASSERT macros leave the function they stand in, which is why this helper returns
        // void.
        ASSERT_EQ(hero->getEquipment()->setItem(Equipment::PRI_OH, shield), nullptr);
        auto ring = std::make_shared<Ring>();
        ring->setEffect(Rings::DEFLECTION);
        ring->setName(Rings::getName(Rings::DEFLECTION));
        ring->setIdentified(true);
        ASSERT_EQ(hero->getEquipment()->setItem(Equipment::RING_1, ring), nullptr);
        readyDefences(*hero);
        // The bands expected by the tests are built on these three numbers, so they are checked
        // here before any blow is struck.
        ASSERT_EQ(hero->getBlockModifier(), 2);
        ASSERT_EQ(hero->getDodgeModifier(), 1);
        ASSERT_EQ(hero->getParryModifier(), 1);
    }

    // Makes block, dodge and parry available again. A defence that stops a blow is spent, so loops
    // call this before each attack to keep one case from weakening the next.
    static void readyDefences(Creature& c) {
        c.setBlockState(true);
        c.setDodgeState(true);
        c.setParryState(true);
    }

    // Counts the recorded effects that stand for a melee blow. The view keeps collecting, so a
    // test that counts twice clears the effects in between.
    int strikes() const {
        int n = 0;
        for (const auto& e : view->effects) {
            n += e.effect == 116 ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    // Kept as a Brawler rather than a plain Creature so that tests can set its luck fields.
    std::shared_ptr<Brawler> orc;
};

// Walks through every total of two dice against a target of 11. Going down from there, the block
// of 2 takes 10 and 9, the dodge of 1 takes 8 and the parry of 1 takes 7; from 6 down to 3 the
// blow misses, 2 fumbles and 12 is critical.
TEST_F(Melee, EveryRollFallsIntoItsBandAgainstATargetOfEleven) {
    armHeroWithBlockDodgeAndParry();
    auto weapon = club();
    ASSERT_EQ(orc->getEquipment()->setItem(Equipment::PRI_MH, weapon), nullptr);
    struct Luck {
        int success;
        int failure;
    };
    const std::string hit = "Orc hits you with a club.";
    const std::string critical = "Orc critically hits you with a club.";
    const std::string blocked = "You block an orc's club.";
    const std::string dodged = "You dodge an orc's club.";
    const std::string parried = "You parry an orc's club.";
    const std::string missed = "Orc misses you with a club.";
    // A fumble breaks the club on its wear roll of 1; a block or parry rolls the wear too.
    const std::string fumbled = "Orc's club is broken.";
    struct Case {
        Luck luck;
        int roll;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases;
    // Indexed by roll - 2, so the first entry belongs to a roll of 2 and the eleventh to 12.
    const std::vector<std::vector<std::string>> plain = {
        {missed, fumbled}, {missed},  {missed},  {missed}, {missed},  {parried},
        {dodged},          {blocked}, {blocked}, {hit},    {critical}};
    for (int roll = 2; roll <= 12; ++roll) {
        cases.push_back({{0, 0}, roll, plain[std::size_t(roll - 2)]});
    }
    // The luck cases come in pairs, one roll just inside the widened band and one just outside it.
    cases.push_back({{2, 0}, 10, {critical}});
    cases.push_back({{2, 0}, 9, {blocked}});
    cases.push_back({{0, 1}, 3, {missed, fumbled}});
    cases.push_back({{0, 1}, 4, {missed}});
    for (const auto& c : cases) {
        orc->criticalSuccess = c.luck.success;
        orc->criticalFailure = c.luck.failure;
        if (orc->getMainHandItem() != weapon) {
            // The last fumble broke it.
            ASSERT_EQ(orc->getEquipment()->setItem(Equipment::PRI_MH, weapon), nullptr);
        }
        readyDefences(*hero);
        // The fumble is the one outcome with two log lines, the miss and the broken club, so the
        // line count identifies it.
        const bool fumble = c.lines.size() == 2;
        const bool lands = c.lines[0] == hit || c.lines[0] == critical;
        // A dodge is left out on purpose: the club touches nothing, so no wear roll is drawn for
        // it.
        const bool defended = c.lines[0] == blocked || c.lines[0] == parried;
        // Splits the total into two faces that both stay within 1 to 6. For 11 the integer
        // division gives 11 - 5 = 6 and 5; for 2 it gives 1 and 1.
        std::vector<Draw> draws{D6.shows(c.roll - c.roll / 2), D6.shows(c.roll / 2), cue};
        if (lands) {
            draws.push_back(Draw(0.5, "lose-health cue"));
        }
        if (fumble || defended) {
            // A 1 breaks the club after a fumble, while a 6 spares it after a block or parry, so
            // those cases add no second line.
            draws.push_back(D6.shows(fumble ? 1 : 6)); // the club's wear roll
        }
        ScriptedRandom script(draws);
        // Read anew for each case, since the hero is not healed between them and earlier hits have
        // already lowered the value.
        const int health = hero->getHealth();
        Combat::handleMeleeAttack(level, orc, hero, weapon, 0, false);
        EXPECT_EQ(combatLog->takePlainLines(), c.lines)
            << "roll " << c.roll << ", luck " << c.luck.success << "/" << c.luck.failure;
        EXPECT_EQ(hero->getHealth() < health, lands) << "roll " << c.roll;
    }
}

TEST_F(Melee, ABlockIsUsedUpSoTheNextBlowMeetsTheTargetWithoutIt) {
    armHeroWithBlockDodgeAndParry();
    auto weapon = club();
    ASSERT_EQ(orc->getEquipment()->setItem(Equipment::PRI_MH, weapon), nullptr);
    // Both blows roll 5 + 4 = 9. The first falls into the block band of 9 and 10, and its wear
    // roll of 6 spares the club. With the block spent the target drops to 11 - 2 = 9, so the same
    // roll now lands and draws the lose-health cue instead.
    ScriptedRandom script{D6.shows(5), D6.shows(4), cue, D6.shows(6),
                          D6.shows(5), D6.shows(4), cue, Draw(0.5, "lose-health cue")};
    Combat::handleMeleeAttack(level, orc, hero, weapon, 0, false);
    EXPECT_FALSE(hero->canBlock());
    // Only the defence that stopped the blow is spent.
    EXPECT_TRUE(hero->canDodge());
    Combat::handleMeleeAttack(level, orc, hero, weapon, 0, false);
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"You block an orc's club.", "Orc hits you with a club."}));
}

TEST_F(Melee, AHelplessVictimIsAlwaysHit) {
    armHeroWithBlockDodgeAndParry();
    auto weapon = club();
    struct Case {
        int luck;
        int face;
        const char* line;
    };
    // Against a sleeper a third die decides between a hit and a critical hit: a 6 is critical, and
    // a luck of 1 lowers that to 5.
    const Case cases[] = {
        {0, 5, "Orc hits you with a club."},
        {0, 6, "Orc critically hits you with a club."},
        {1, 5, "Orc critically hits you with a club."},
    };
    for (const auto& c : cases) {
        // Applied again in every round because the blow of the previous round has woken the hero.
        hero->getEffects()->addStatusEffect(Effects::ASLEEP, 5, 0, std::nullopt);
        ASSERT_TRUE(hero->isAsleep());
        orc->criticalSuccess = c.luck;
        readyDefences(*hero);
        // Drops whatever was logged before the blow, so that the comparison below covers the
        // attack alone.
        combatLog->takePlainLines();
        // Two ones would be a fumble against anyone awake.
        ScriptedRandom script{D6.shows(1), D6.shows(1), D6.shows(c.face), cue,
                              Draw(0.5, "lose-health cue")};
        Combat::handleMeleeAttack(level, orc, hero, weapon, 0, false);
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{c.line});
        EXPECT_FALSE(hero->isAsleep()) << "the blow wakes the sleeper";
    }
}

TEST_F(Melee, AnInvisibleDefenderAlwaysDodgesAtFive) {
    auto weapon = club();
    orc->getEffects()->addStatusEffect(Effects::INVISIBLE, 9, 0, std::nullopt);
    hero->getEffects()->addStatusEffect(Effects::INVISIBLE, 9, 0, std::nullopt);
    // Shows that agility adds nothing here, so the dodges below come from invisibility.
    ASSERT_EQ(orc->getDodgeModifier(), 0);
    struct Case {
        int roll;
        bool dodged;
    };
    // A dodge of 5 raises the target from 7 to 12 and covers 7 to 11. The first two rolls are the
    // ends of that band, and 6 falls just below it as an ordinary miss.
    for (const Case c : {Case{11, true}, Case{7, true}, Case{6, false}}) {
        readyDefences(*orc);
        ScriptedRandom script{D6.shows(c.roll - c.roll / 2), D6.shows(c.roll / 2), cue};
        Combat::handleMeleeAttack(level, hero, orc, weapon, 0, false);
        // A dodge that was used is no longer available, while a miss leaves it ready. This tells
        // the two apart without reading the log.
        EXPECT_EQ(orc->canDodge(), !c.dodged) << c.roll;
        EXPECT_TRUE(orc->canBlock()) << "an invisible attacker meets no block";
        EXPECT_EQ(orc->getHealth(), orc->getMaxHealth()) << c.roll;
    }
}

TEST_F(Melee, BladeFlurryBlowsByAgility) {
    auto weapon = club();
    ASSERT_EQ(hero->getEquipment()->setItem(Equipment::PRI_MH, weapon), nullptr);
    struct Case {
        int agility;
        int blows;
    };
    // Counted from 7, these agilities are modifiers of 3, 1, -1 and -2. At -2 no blow is struck
    // and nothing is drawn, yet the attack still returns true and costs its energy.
    for (const Case c : {Case{10, 3}, Case{8, 2}, Case{6, 1}, Case{5, 0}}) {
        hero->setAbilities(7, c.agility, 30, 7);
        // Energy is topped up before it is read, so each case can pay for the talent and the cost
        // is measured from the new value.
        hero->adjustEnergy(5);
        const int energy = hero->getEnergy();
        // Without this, strikes() would also count the blows of the earlier cases.
        view->effects.clear();
        std::vector<Draw> draws;
        for (int i = 0; i < c.blows; ++i) {
            // A total of 3 is below 7 but above the fumble at 2, so a blow needs no lose-health or
            // wear draw.
            draws.insert(draws.end(), {D6.shows(2), D6.shows(1), cue}); // each a miss
        }
        ScriptedRandom script(draws);
        EXPECT_TRUE(Actions::attackAt(level, hero, 1, 1, Talents::BLADE_FLURRY));
        EXPECT_EQ(strikes(), c.blows) << "agility " << c.agility;
        EXPECT_EQ(hero->getEnergy(), energy - 1);
    }
}

TEST_F(Melee, TheOffHandStrikesWeakerWithoutDualWield) {
    struct Case {
        int strength;
        bool dualWield;
        int roll;
        bool lands;
        int loss;
    };
    // Without Dual Wield the off hand loses 2 on the roll and 1 on the damage: 8 - 2 = 6 misses,
    // while 9 - 2 = 7 lands for 3 - 1 = 2. With the talent a bare 7 lands for the full 3.
    const Case cases[] = {
        {7, false, 8, false, 0}, // H - 2 misses on 8
        {7, false, 9, true, 3 - 1},
        {5, false, 11, true, 0}, // a modifier of -2 doubles to -4
        {7, true, 7, true, 3},
    };
    for (const auto& c : cases) {
        hero->setAbilities(c.strength, 7, 30, 7);
        hero->setTalentKnown(Talents::DUAL_WIELD, c.dualWield);
        orc->setHealth(orc->getMaxHealth());
        std::vector<Draw> draws{D6.shows(c.roll - c.roll / 2), D6.shows(c.roll / 2), cue};
        // A blow can land and still take no health, as at strength 5. No lose-health cue is drawn
        // then, so the script depends on the loss and not on the hit.
        if (c.loss > 0) {
            draws.push_back(Draw(0.5, "lose-health cue"));
        }
        ScriptedRandom script(draws);
        // The last argument marks this as an off-hand blow; the club itself is passed in without
        // being equipped.
        Combat::handleMeleeAttack(level, hero, orc, club("3"), 0, true);
        const auto lines = combatLog->takePlainLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].starts_with("You hit"), c.lands) << lines[0];
        EXPECT_EQ(orc->getMaxHealth() - orc->getHealth(), c.loss) << lines[0];
    }
}

TEST_F(Melee, BothHandsOnTheHiltAddHalfTheModifierAgain) {
    struct Case {
        const char* what;
        int strength;
        int attributes;
        bool offhandItem;
        int loss;
    };
    // Strength 10 is a modifier of 3. Two hands add half of it again, rounded up, so the bonus is
    // 3 + 2 = 5, against 3 in one hand. A large weapon gets the 5 even beside an off-hand item, a
    // medium one only with that hand empty, and a small one not at all. At strength 6 the loss is
    // still 1.
    const Case cases[] = {
        {"a large weapon at strength 3", 10, Weapon::LARGE, false, 1 + 5},
        {"a large weapon beside an off-hand item", 10, Weapon::LARGE, true, 1 + 5},
        {"a medium weapon in both hands", 10, Weapon::MEDIUM, false, 1 + 5},
        {"a medium weapon beside an off-hand item", 10, Weapon::MEDIUM, true, 1 + 3},
        {"a small weapon", 10, Weapon::SMALL, false, 1 + 3},
        {"a large weapon at strength -1", 6, Weapon::LARGE, false, 1},
    };
    auto dagger = club("1", Weapon::SMALL);
    for (const auto& c : cases) {
        hero->setAbilities(c.strength, 7, 30, 7);
        // Passing nullptr empties the slot, which clears the dagger left by an earlier case.
        hero->getEquipment()->setItem(Equipment::PRI_OH, c.offhandItem ? dagger : nullptr);
        orc->setHealth(orc->getMaxHealth());
        // A roll of 11 lands well above 7 but stays short of the critical 12, so the loss is that
        // of an ordinary hit.
        ScriptedRandom script{D6.shows(6), D6.shows(5), cue, Draw(0.5, "lose-health cue")};
        Combat::handleMeleeAttack(level, hero, orc, club("1", c.attributes), 0, false);
        EXPECT_EQ(orc->getMaxHealth() - orc->getHealth(), c.loss) << c.what;
    }
}

TEST_F(Melee, TheHeroCannotStrikeWhatItLovesNorWhatItFears) {
    // The charm names the orc as its source, and that link decides whom the hero refuses to
    // strike.
    hero->getEffects()->addStatusEffect(Effects::CHARMED, 9, 0, orc->getID());
    ASSERT_TRUE(hero->getEffects()->findEffect(Effects::CHARMED));
    combatLog->takePlainLines();
    const int energy = hero->getEnergy();
    {
        ScriptedRandom noDraws{};
        // The hug counts as the hero's action: it returns true and costs the talent's energy
        // although no dice are rolled and no blow is shown. The orc remains an enemy.
        EXPECT_TRUE(Actions::attackAt(level, hero, 1, 1, Talents::CRUSHING_BLOW));
    }
    EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{"You lovingly hug an orc."}));
    EXPECT_EQ(strikes(), 0);
    EXPECT_EQ(hero->getEnergy(), energy - 1);
    EXPECT_TRUE(hero->isEnemy(orc));

    // Two cells away from the orc the refusal takes another form, a blown kiss instead of a hug.
    hero->setLocation(3, 1);
    EXPECT_FALSE(Actions::canAttackCheck(hero, orc));
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"You blow kisses at an orc."}));
    // The charm has to go before the fear checks, as it would refuse the attack first.
    hero->removeStatusEffect(Effects::CHARMED);

    // The undead frighten those who fail their nerve, who then flee for D3 turns.
    orc->setUndead(true);
    // With the third ability at 7 instead of the 30 from SetUp, a total of 10 passes the nerve
    // check and a total of 4 fails it.
    hero->setAbilities(7, 7, 7, 7);
    {
        ScriptedRandom script{D6.shows(6), D6.shows(4)};
        EXPECT_TRUE(Actions::canAttackCheck(hero, orc));
    }
    {
        // After the failed roll of 4 the D3 draw gives the length of the fear, and the cue follows
        // it.
        ScriptedRandom script{D6.shows(2), D6.shows(2), D3.shows(2), Draw(0.5, "fear cue")};
        EXPECT_FALSE(Actions::canAttackCheck(hero, orc));
    }
    const auto fear = hero->getEffects()->findEffect(Effects::AFRAID);
    ASSERT_TRUE(fear);
    EXPECT_EQ(fear->getSource(), orc->getID());
    EXPECT_FALSE(Actions::canAttackCheck(nullptr, orc));
    EXPECT_FALSE(Actions::attackAt(level, hero, 4, 3, 0)) << "no one stands there";
}

// Runs the wear rules one state at a time. An ordinary weapon wears on a 1 and first loses its
// blessing, then becomes damaged, then breaks; one that cannot be damaged skips to breaking.
// Durable, fragile, static and thrown weapons change the number of rolls or the result.
TEST_F(Melee, WeaponsWearStepByStep) {
    struct Case {
        const char* what;
        int properties;
        int attributes;
        bool thrown;
        std::vector<Draw> draws;
        std::vector<std::string> lines;
        bool blessed;
        bool damaged;
        // Whether the weapon is still equipped afterwards. A thrown weapon that breaks stays in
        // place and is marked fragile instead.
        bool kept;
        bool fragile;
    };
    const int damagable = Item::DAMAGABLE;
    const Case cases[] = {
        {"spared on a 2", damagable, 0, false, {D6.shows(2)}, {}, false, false, true, false},
        {"a blessing goes first",
         damagable | Item::BLESSED,
         0,
         false,
         {D6.shows(1)},
         {"Your club has lost its shine."},
         false,
         false,
         true,
         false},
        {"then it is damaged",
         damagable,
         0,
         false,
         {D6.shows(1)},
         {"Your club is damaged."},
         false,
         true,
         true,
         false},
        {"then it breaks",
         damagable | Item::DAMAGED,
         0,
         false,
         {D6.shows(1)},
         {"Your damaged club is broken."},
         false,
         true,
         false,
         false},
        {"what cannot be damaged breaks at once",
         0,
         0,
         false,
         {D6.shows(1)},
         {"Your club is broken."},
         false,
         false,
         false,
         false},
        {"a durable one needs two ones",
         damagable,
         Weapon::DURABLE,
         false,
         {D6.shows(1), D6.shows(2)},
         {},
         false,
         false,
         true,
         false},
        {"a durable one worn",
         damagable,
         Weapon::DURABLE,
         false,
         {D6.shows(1), D6.shows(1)},
         {"Your club is damaged."},
         false,
         true,
         true,
         false},
        {"a fragile one rolls nothing",
         damagable | Item::FRAGILE,
         0,
         false,
         {},
         {"Your club is damaged."},
         false,
         true,
         true,
         true},
        {"a static one never wears", Item::STATIC, 0, false, {}, {}, false, false, true, false},
        {"a thrown one is left for its landing",
         0,
         0,
         true,
         {D6.shows(1)},
         {"Your club is broken."},
         false,
         false,
         true,
         true},
    };
    for (const auto& c : cases) {
        auto weapon = club("1", c.attributes);
        weapon->setProperties(c.properties);
        // A weapon kept by the previous case may still fill the slot, so the result need not be
        // null here; it just must not be the new weapon itself.
        ASSERT_EQ(hero->getEquipment()->setItem(Equipment::PRI_MH, weapon) == weapon, false);
        // Clears the recorded sounds, so that the count below is one cue for each log line of this
        // case.
        output->take();
        ScriptedRandom script(c.draws);
        Combat::handleDamageToWeapon(hero, weapon, c.thrown);
        EXPECT_EQ(combatLog->takePlainLines(), c.lines) << c.what;
        EXPECT_EQ(weapon->isBlessed(), c.blessed) << c.what;
        EXPECT_EQ(weapon->isDamaged(), c.damaged) << c.what;
        EXPECT_EQ(hero->isEquipped(std::static_pointer_cast<Item>(weapon)), c.kept) << c.what;
        EXPECT_EQ(weapon->isFragile(), c.fragile) << c.what;
        EXPECT_EQ(output->take().size(), c.lines.size()) << c.what << ": the break cue";
    }
    // Far from the hero the wear goes on unseen.
    auto far = TestCreature::make("Orc");
    level->addCreature(far, 9, 3);
    auto axe = club();
    ASSERT_EQ(far->getEquipment()->setItem(Equipment::PRI_MH, axe), nullptr);
    ScriptedRandom script{D6.shows(1)};
    Combat::handleDamageToWeapon(far, axe, false);
    // The axe is rolled for and lost just as it would be beside the hero; only the log stays
    // empty.
    EXPECT_FALSE(far->isEquipped(std::static_pointer_cast<Item>(axe)));
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

// Armour wears when two dice plus the last argument reach 12. An ordinary blow is tested against
// the mail and a critical one against the helmet.
TEST_F(Melee, ArmourWearsOnAHardBlowWhereverTheVictimStands) {
    auto mail = std::make_shared<Armour>();
    mail->setArmour(true);
    mail->setName("Mail");
    auto helm = std::make_shared<Armour>();
    helm->setHelmet(true);
    helm->setName("Helm");
    ASSERT_EQ(orc->getEquipment()->setItem(Equipment::ARMOUR, mail), nullptr);
    ASSERT_EQ(orc->getEquipment()->setItem(Equipment::HELMET, helm), nullptr);
    orc->setLocation(30, 30);
    {
        // 5 + 5 + 1 = 11 leaves the mail whole.
        ScriptedRandom script{D6.shows(5), D6.shows(5)};
        Combat::handleDamageToArmour(hero, orc, false, 1);
    }
    {
        // 5 + 6 + 1 = 12 is just enough to damage the helmet.
        ScriptedRandom script{D6.shows(5), D6.shows(6)};
        Combat::handleDamageToArmour(hero, orc, true, 1);
    }
    EXPECT_FALSE(mail->isDamaged()) << "11 is not enough";
    EXPECT_TRUE(helm->isDamaged()) << "a critical blow wears the helmet";
    {
        // 6 + 6 reaches 12 without any addition, and the helmet, damaged already, now breaks and
        // leaves its slot.
        ScriptedRandom script{D6.shows(6), D6.shows(6)};
        Combat::handleDamageToArmour(hero, orc, true, 0);
    }
    EXPECT_FALSE(orc->getEquippedItem(Equipment::HELMET));
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"Orc's helm is damaged.", "Orc's worn helm is broken."}));
}

TEST_F(Melee, AGreasedHandDropsWhatItHoldsOnAOne) {
    auto ring = std::make_shared<Ring>();
    ring->setEffect(Rings::GREASE);
    ring->setName(Rings::getName(Rings::GREASE));
    ring->setIdentified(true);
    ASSERT_EQ(hero->getEquipment()->setItem(Equipment::RING_1, ring), nullptr);
    auto weapon = club();
    ASSERT_EQ(hero->getEquipment()->setItem(Equipment::PRI_MH, weapon), nullptr);
    {
        // A 2 keeps the grip; the 1 in the next block loses it.
        ScriptedRandom script{D6.shows(2)};
        EXPECT_FALSE(Combat::handleRingOfGrease(level, hero, weapon));
    }
    {
        ScriptedRandom script{D6.shows(1)};
        EXPECT_TRUE(Combat::handleRingOfGrease(level, hero, weapon));
    }
    EXPECT_FALSE(hero->isEquipped(std::static_pointer_cast<Item>(weapon)));
    // The club is not destroyed: it lies on the hero's own cell, (2, 1).
    const auto lying = level->getItems(2, 1);
    EXPECT_NE(std::find(lying.begin(), lying.end(), weapon), lying.end());
    EXPECT_EQ(
        combatLog->takePlainLines(),
        (std::vector<std::string>{"Your club slips from your hand and falls to the ground."}));
    {
        ScriptedRandom noDraws{};
        EXPECT_FALSE(Combat::handleRingOfGrease(level, orc, weapon)) << "no ring, no roll";
    }
}

TEST_F(Melee, ASweepReachesOnlyAsManyMoreAsTheStrengthModifier) {
    auto second = TestCreature::make("Goblin");
    auto third = TestCreature::make("Kobold");
    level->addCreature(second, 3, 2);
    level->addCreature(third, 2, 0);
    {
        ScriptedRandom noDraws{};
        // With a modifier of 0 the sweep reaches just the creature aimed at, and nothing needs to
        // be drawn.
        EXPECT_EQ(Combat::getSweepingBlowCreatures(level, hero, 1, 1, 0),
                  (std::vector<std::shared_ptr<Creature>>{orc}));
    }
    const auto two = Combat::getSweepingBlowCreatures(level, hero, 1, 1, 1);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], orc);
    // Both others stand next to the hero, and the test leaves open which of them is taken.
    EXPECT_TRUE(two[1] == second || two[1] == third);
    // A modifier of 5 allows six creatures, but no more than the three present are returned.
    EXPECT_EQ(Combat::getSweepingBlowCreatures(level, hero, 1, 1, 5).size(), 3u);
    // Nobody stands on the cell aimed at, so the sweep finds no one, however high the modifier.
    EXPECT_TRUE(Combat::getSweepingBlowCreatures(level, hero, 4, 3, 5).empty());
}

TEST_F(Melee, AShieldBashPushesHarmsAndStuns) {
    ASSERT_EQ(hero->getEquipment()->setItem(Equipment::PRI_MH, club()), nullptr);
    auto shield = std::make_shared<Shield>();
    shield->setName("Buckler");
    shield->setDamage(std::make_shared<Damage>("3"));
    ASSERT_EQ(hero->getEquipment()->setItem(Equipment::PRI_OH, shield), nullptr);
    const int energy = hero->getEnergy();
    {
        // 9 less 2 for a hero without Dual Wield meets 7; the bash does 3 less 1.
        ScriptedRandom script{D6.shows(5), D6.shows(4), cue, Draw(0.5, "lose-health cue"),
                              D3.shows(2)};
        EXPECT_TRUE(Actions::attackAt(level, hero, 1, 1, Talents::SHIELD_BASH));
    }
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"Your shield bash hits an orc.", "The orc is knocked back.",
                                        "Orc is stunned."}));
    EXPECT_EQ(orc->getMaxHealth() - orc->getHealth(), 2);
    // Pushed one cell west, directly away from the hero at (2, 1).
    EXPECT_EQ(orc->getLocation(), Location(0, 1));
    const auto stun = orc->getEffects()->findEffect(Effects::STUNNED);
    ASSERT_TRUE(stun);
    EXPECT_EQ(stun->getDuration(), 2);
    EXPECT_EQ(hero->getEnergy(), energy - 1);
    EXPECT_EQ(strikes(), 0) << "a bash is no melee blow";

    // The hero follows by one cell to stand beside the orc again.
    hero->setLocation(1, 1);
    orc->removeStatusEffect(Effects::STUNNED); // a stunned victim is always hit
    {
        // 3 + 5 = 8, less 2 without Dual Wield, is 6 and falls one short of 7.
        ScriptedRandom script{D6.shows(3), D6.shows(5), cue};
        Combat::handleShieldBash(level, hero, orc, shield);
    }
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"Your shield bash misses an orc."}));
}

TEST_F(Melee, EmptyHandsStrikeWithTheFist) {
    hero->adjustEnergy(5);
    hero->getEffects()->addStatusEffect(Effects::INVISIBLE, 9, 0, std::nullopt);
    int energy = hero->getEnergy();
    {
        // A talent does nothing for bare hands but costs its energy all the same.
        ScriptedRandom script{D6.shows(2), D6.shows(1), cue};
        EXPECT_TRUE(Actions::attackAt(level, hero, 1, 1, Talents::CRUSHING_BLOW));
    }
    EXPECT_EQ(strikes(), 1);
    EXPECT_EQ(hero->getEnergy(), energy - 1);
    // Integer halving turns 9 into 4, and it happens although the blow misses.
    EXPECT_EQ(hero->getEffects()->findEffect(Effects::INVISIBLE)->getDuration(), 4)
        << "striking gives half of the invisibility away";
    // Without a shield there is normally nothing in the off hand to bash with.
    EXPECT_EQ(Actions::getOffhandItem(hero, Talents::SHIELD_BASH), nullptr);

    // The Pandamonium heritage makes both empty hands fists.
    keyConfig->setHeritage(RewardDefines::THE_PANDAMONIUM, true);
    // Compares the pointers themselves, so the shared fist objects are expected and not copies.
    // The talent decides whether the empty hand counts as a shield or a weapon.
    EXPECT_EQ(Actions::getOffhandItem(hero, Talents::SHIELD_BASH), Shield::FIST());
    EXPECT_EQ(Actions::getOffhandItem(hero, 0), Weapon::FIST());
    view->effects.clear();
    energy = hero->getEnergy();
    {
        // Two sets of attack dice and cue, one for each fist.
        ScriptedRandom script{D6.shows(2), D6.shows(1), cue, D6.shows(2), D6.shows(1), cue};
        EXPECT_TRUE(Actions::attackAt(level, hero, 1, 1, 0));
    }
    EXPECT_EQ(strikes(), 2);
    // With no talent, given as 0, even two blows cost no energy.
    EXPECT_EQ(hero->getEnergy(), energy);
}

} // namespace
} // namespace quarn
