/*
 * Fires the orb handlers of Magic with scripted dice and compares health, effects, tiles,
 * experience and log lines before and after. A test adjusts the shared room, lists the expected
 * draws in a ScriptedRandom and calls a handler inside an inner block, so the script covers that
 * orb alone. The order of the draws is part of what is tested: damage dice, then the sound cue if
 * health was lost, then the rider's roll and duration, with tile rolls made as their cells are
 * reached. Reading the combat log also empties it, so lines from the preparation are drained
 * before the orb flies.
 */
#include "creatures/Boss.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Monster.h"
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Ring.h"
#include "knowledge/Amulets.h"
#include "knowledge/Rings.h"
#include "knowledge/Spells.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

using test::D6;
using test::Draw;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;
using test::TestTile;

// Every loss of health near the hero picks one of the lose-health sounds.
const Draw CUE{0.5, "lose-health cue"};

using OrbHandler = void (*)(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int,
                            int, int, int);

// The hero at the west end of the middle row, a goblin in the middle of a 7 x 3 room.
class Orbs : public GameTest {
protected:
    // Stamina goes in before health, because health is filled to the maximum read at that moment.
    // The hero ends at (0, 1) and the goblin at (3, 1); the log is drained last so that a test
    // sees nothing written here.
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = test::levelOf({".......", ".......", "......."});
        hero = Player::create();
        hero->setStamina(30);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 0, 1);
        goblin = makeGoblin();
        level->addCreature(goblin, 3, 1);
        combatLog->takePlainLines();
    }

    // Magic keeps both flags as statics, which outlive the fixture. Without the reset, a test that
    // sets the enlarged flag would also enlarge the orbs of tests run after it.
    void TearDown() override {
        Magic::amplified = false;
        Magic::enlarged = false;
        GameTest::TearDown();
    }

    // Zero resistances make the damage of a plain hit simply die plus power. The goblin comes back
    // unplaced, so a caller can give it gear or resistances before adding it to the level.
    static std::shared_ptr<TestCreature> makeGoblin() {
        auto g = TestCreature::make("Goblin");
        g->setStamina(30);
        g->setResistances(0, 0, 0, 0, 0, 0);
        g->setHealth(g->getMaxHealth());
        return g;
    }

    // The hero's next orb spends the effect, so a loop calls this again for each orb. A failed
    // assertion leaves just this helper, not the calling test.
    void enlargeHerosOrb() {
        ASSERT_TRUE(hero->getEffects()->addMagicEffect(Effects::ENLARGE_ORB, 20, 1, hero->getID()));
        combatLog->takePlainLines();
    }

    // Takes every effect of the kind off the creature.
    static void strip(const std::shared_ptr<Creature>& creature, int kind) {
        // One effect is found and removed per pass until findEffect gives null, so the loop relies
        // on removeEffect really taking the effect off.
        while (const auto effect = creature->getEffects()->findEffect(kind)) {
            creature->getEffects()->removeEffect(effect);
        }
    }

    // The tile is returned so that a test can compare it by pointer with what getTile gives later
    // and take it off the level again.
    std::shared_ptr<TestTile> web(int x, int y) {
        auto tile = TestTile::make("web");
        tile->setName(std::string("Web"));
        tile->setBurnable(true);
        level->addTile(tile, x, y);
        return tile;
    }

    // Anything but null from setItem fails the test. The assertion ends this helper only, so the
    // caller still runs on.
    static void wear(const std::shared_ptr<Creature>& creature, int slot,
                     const std::shared_ptr<Item>& item) {
        ASSERT_EQ(creature->getEquipment()->setItem(slot, item), nullptr);
    }

    // Effect and name come from the same constant and so cannot disagree. The amulet starts
    // unworn; wear() puts it on.
    static std::shared_ptr<Amulet> reflection() {
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(Amulets::REFLECTION);
        amulet->setName(Amulets::getName(Amulets::REFLECTION));
        amulet->setIdentified(true);
        return amulet;
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    // The boss test replaces this room with one of 10 x 6.
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    // Tests that need a goblin without old wounds, riders or gear put a new one here. The old one
    // is taken off the level first, while this pointer still names it.
    std::shared_ptr<TestCreature> goblin;
};

// The orb lands on (2, 0), diagonal to the goblin at (3, 1), so a 3 x 3 square would have caught
// it. Its unchanged health shows that a plain orb stays in one cell.
TEST_F(Orbs, AnOrbOnEmptyFloorWritesOnlyThePlaceLine) {
    struct Case {
        int result;
        const char* line;
    };
    const Case cases[] = {
        {Dice::SUCCESS, "Electric orb hits the floor."},
        {Dice::CRITICAL_SUCCESS, "Electric orb hits the floor."},
        {Dice::FAILURE, "Electric orb misses its target and hits a floor instead."},
    };
    const int heroHealth = hero->getHealth();
    const int goblinHealth = goblin->getHealth();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // An empty script means that no draw is expected: with neither a creature nor a breakable
        // tile in the cell, there is nothing to roll for.
        ScriptedRandom none{};
        Magic::handleElectricOrb(level, hero, 3, c.result, 2, 0);
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{c.line});
    }
    // The long form leaves the line to its caller (a wand writes its own).
    {
        ScriptedRandom none{};
        Magic::handleElectricOrb(level, hero, 3, Dice::SUCCESS, 2, 0, false);
        // A null level or a null caster ends in nothing. Both calls aim at the goblin's own cell,
        // so a strike would show in its health below.
        Magic::handleFrozenOrb(nullptr, hero, 3, Dice::SUCCESS, 3, 1);
        Magic::handleFrozenOrb(level, nullptr, 3, Dice::SUCCESS, 3, 1);
    }
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    EXPECT_EQ(hero->getHealth(), heroHealth);
    EXPECT_EQ(goblin->getHealth(), goblinHealth);
}

// Each goblin has resistance 2 to one element and 0 to the others, so a loss of 5 shows that the
// handler asked for the right one; asking for another would give 7.
TEST_F(Orbs, EachElementAsksItsOwnResistanceAndPutsOnItsOwnRider) {
    struct Case {
        const char* name;
        OrbHandler orb;
        std::function<void(Creature&)> resist;
        // These follow the damage die and the cue. The venomous and virulent riders take a bare
        // 0.0 for the kind, then a D6.
        std::vector<Draw> riderDraws;
        int rider;
        const char* hitLine;
    };
    // A critical orb needs no rider roll; the riders draw their own durations and kinds.
    const std::vector<Case> cases = {
        {"electric",
         &Magic::handleElectricOrb,
         [](Creature& c) { c.setShockResistance(2); },
         {},
         Effects::SHOCKED,
         "Electric orb hits the goblin."},
        {"flaming",
         &Magic::handleFlamingOrb,
         [](Creature& c) { c.setFireResistance(2); },
         {D6.shows(1)},
         Effects::ON_FIRE,
         "Flaming orb hits the goblin."},
        {"frozen",
         &Magic::handleFrozenOrb,
         [](Creature& c) { c.setFrostResistance(2); },
         {D6.shows(1)},
         Effects::CHILLED,
         "Frozen orb hits the goblin."},
        {"venomous",
         &Magic::handleVenomousOrb,
         [](Creature& c) { c.setPoisonResistance(2); },
         {0.0, D6.shows(1)},
         Effects::BLINDING_POISON,
         "Venomous orb hits the goblin."},
        {"virulent",
         &Magic::handleVirulentOrb,
         [](Creature& c) { c.setDiseaseResistance(2); },
         {0.0, D6.shows(1)},
         Effects::ACHING_MUSCLE,
         "Virulent orb hits the goblin."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh goblin for each element keeps the previous wounds, rider and resistance out of
        // this case.
        level->removeCreature(goblin);
        goblin = makeGoblin();
        c.resist(*goblin);
        level->addCreature(goblin, 3, 1);
        const int before = goblin->getHealth();
        {
            std::vector<Draw> draws = {D6.shows(3), CUE};
            // The rider's draws go at the end because the rider is put on after the blow has taken
            // health.
            draws.insert(draws.end(), c.riderDraws.begin(), c.riderDraws.end());
            ScriptedRandom script(draws);
            // The handlers are overloaded; the six-parameter pointer type selects the form that
            // writes the hit line itself, which the check of the first line relies on.
            c.orb(level, hero, 4, Dice::CRITICAL_SUCCESS, 3, 1);
        }
        // 3 + power 4, less the element's resistance 2.
        EXPECT_EQ(goblin->getHealth(), before - 5);
        const auto rider = goblin->getEffects()->findEffect(c.rider);
        ASSERT_TRUE(rider);
        EXPECT_EQ(rider->getSource(), std::optional<std::string>(hero->getID()));
        const auto lines = combatLog->takePlainLines();
        ASSERT_FALSE(lines.empty());
        // Just the first line is compared, because a rider may write its own after it, as fire
        // does.
        EXPECT_EQ(lines.front(), c.hitLine);
    }
}

// Two orbs in a row: the first, centred on the goblin, takes in the hero one cell to the west; the
// second is aimed at the hero's cell and finds the effect gone. The second script has no bonus
// die, which belongs to the centre of an enlarged orb.
TEST_F(Orbs, AnEnlargedOrbCatchesItsCasterAndUsesTheEffectUp) {
    level->removeCreature(hero);
    level->addCreature(hero, 2, 1);
    enlargeHerosOrb();
    const int heroHealth = hero->getHealth();
    const int goblinHealth = goblin->getHealth();
    {
        // Row by row from the north-west: the hero's cell comes before the goblin's centre.
        // Power 1 is too weak for a shock rider, but its roll is made.
        ScriptedRandom script{D6.shows(2), CUE,         D6.shows(1), D6.shows(1), // hero
                              D6.shows(4), D6.shows(3), CUE,         D6.shows(1),
                              D6.shows(1)}; // goblin
        Magic::handleElectricOrb(level, hero, 1, Dice::SUCCESS, 3, 1);
    }
    // The hero stands off centre and takes one die: 2 + 1 = 3. The goblin in the centre takes two
    // dice, with the power added to each.
    EXPECT_EQ(hero->getHealth(), heroHealth - 3);
    EXPECT_EQ(goblin->getHealth(), goblinHealth - (4 + 1 + 3 + 1));
    EXPECT_FALSE(hero->isAffectedBy(Effects::ENLARGE_ORB));
    const auto lines = combatLog->takePlainLines();
    // The end of the effect is told before the hit. The hero's wound, on a side cell, adds no
    // line.
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], Effects::getRemoveString(*hero, Effects::ENLARGE_ORB).value_or("?"));
    EXPECT_EQ(lines[1], "Electric orb hits the goblin.");

    // The effect served one orb: the next covers one cell, and the hero's own cell writes no
    // hit line.
    {
        ScriptedRandom script{D6.shows(2), CUE, D6.shows(1), D6.shows(1)};
        Magic::handleElectricOrb(level, hero, 1, Dice::SUCCESS, 2, 1);
    }
    // Another 2 + 1 brings the hero's loss to 6, while the goblin next to him stays at the 9 it
    // had already lost.
    EXPECT_EQ(hero->getHealth(), heroHealth - 6);
    EXPECT_EQ(goblin->getHealth(), goblinHealth - 9);
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

// Both sources of enlargement are present, and the flag is taken first: the orb covers a square,
// yet the hero keeps his effect. At (0, 1) he is outside the columns 2 to 4, so no draws are made
// for him.
TEST_F(Orbs, AnOrbIsEnlargedByTheWandFlagWithoutSpendingTheEffect) {
    enlargeHerosOrb();
    Magic::enlarged = true;
    auto neighbour = makeGoblin();
    // This is the south-east corner of the square around (3, 1). It is reached after the centre,
    // so its draws come last.
    level->addCreature(neighbour, 4, 2);
    const int before = neighbour->getHealth();
    {
        ScriptedRandom script{D6.shows(1), D6.shows(1), CUE,         D6.shows(1),
                              D6.shows(1),                                         // centre
                              D6.shows(2), CUE,         D6.shows(1), D6.shows(1)}; // corner
        Magic::handleElectricOrb(level, hero, 1, Dice::SUCCESS, 3, 1);
    }
    // A corner gets no bonus die: 2 + 1 = 3.
    EXPECT_EQ(neighbour->getHealth(), before - 3);
    EXPECT_TRUE(hero->isAffectedBy(Effects::ENLARGE_ORB));
}

// Both cases roll 5 and 2 with power 1, which makes 9 before resistance. The body hit loses 3 to
// the mail once, not once per die, and leaves 6; the critical one lands on the bare head and keeps
// all 9.
TEST_F(Orbs, ACriticalOrbStrikesTheHeadAndRollsNoRiderOrTileDice) {
    // Body armour that keeps out 3 points of every element, none of it on the head.
    auto mail = std::make_shared<Armour>();
    mail->setName(std::string("Chain Mail"));
    mail->setSize(2, 3);
    mail->setArmour(true);
    mail->setChromaticResistance(3);
    wear(goblin, Equipment::ARMOUR, mail);
    // The argument chooses the head. The expected damages rest on these two values, so a change in
    // how armour counts stops the test here.
    ASSERT_EQ(goblin->getModifiedFireResistance(false), 3);
    ASSERT_EQ(goblin->getModifiedFireResistance(true), 0);

    struct Case {
        int result;
        std::vector<Draw> draws;
        int damage;
        bool burning;
        bool webLeft;
    };
    const std::vector<Case> cases = {
        // Damage 5 + 1, centre 2 + 1, less 3; the rider's 2D6 and the web's 2D6 both fail.
        {Dice::SUCCESS,
         {D6.shows(5), D6.shows(2), CUE, D6.shows(1), D6.shows(1), D6.shows(2), D6.shows(2)},
         6,
         false,
         true},
        // On the head nothing resists; the rider draws only its duration, the web none.
        {Dice::CRITICAL_SUCCESS, {D6.shows(5), D6.shows(2), CUE, D6.shows(4)}, 9, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const auto tile = web(4, 1);
        // The effect is put on again for each case, because one enlarged orb uses it up.
        enlargeHerosOrb();
        // Fire left from an earlier case would pass for a rider of this one.
        strip(goblin, Effects::ON_FIRE);
        goblin->setHealth(goblin->getMaxHealth());
        const int before = goblin->getHealth();
        const int experience = hero->getExperience();
        {
            ScriptedRandom script(c.draws);
            Magic::handleFlamingOrb(level, hero, 1, c.result, 3, 1);
        }
        EXPECT_EQ(goblin->getHealth(), before - c.damage);
        const auto fire = goblin->getEffects()->findEffect(Effects::ON_FIRE);
        EXPECT_EQ(fire != nullptr, c.burning);
        if (fire) {
            // The duration die shows 4 and gives 5.
            EXPECT_EQ(fire->getDuration(), 4 + 1);
        }
        // The comparison is by pointer: any other result from getTile means that this web is gone.
        EXPECT_EQ(level->getTile(4, 1) == tile, c.webLeft);
        // Breaking the web is worth 3 experience; setting the goblin on fire adds none.
        EXPECT_EQ(hero->getExperience(), experience + (c.webLeft ? 0 : 3));
        // Called in both cases, also when the orb has already destroyed the web, so that the next
        // case can lay its own.
        level->removeTile(tile);
    }
}

// Three questions come in order: is damage left after resistance, does 2D6 + power reach 10 +
// resistance, and if not, is the target weak to fire. With no damage there is neither cue nor
// roll, and a duration die stands only in the scripts where the goblin burns.
TEST_F(Orbs, TheRiderNeedsDamageThenTheRollOrAWeakness) {
    struct Case {
        const char* name;
        int resistance;
        bool weak;
        std::vector<Draw> draws;
        // Weakness does not raise the damage: 4 + 1 is 5 for the weak goblin and for the other
        // one.
        int damage;
        bool burning;
    };
    const std::vector<Case> cases = {
        // 2 + 1 against 3 (or more): nothing at all, not even for a weakness; no rider roll.
        {"resisted exactly", 3, true, {D6.shows(2)}, 0, false},
        {"resisted more", 5, false, {D6.shows(2)}, 0, false},
        // The weakness is asked only after the roll fails, and then decides.
        {"weak", 0, true, {D6.shows(4), CUE, D6.shows(1), D6.shows(1), D6.shows(3)}, 5, true},
        {"not weak", 0, false, {D6.shows(4), CUE, D6.shows(1), D6.shows(1)}, 5, false},
        // 2D6 + power against 10 + resistance: 5 + 5 + 1 reaches 11.
        {"roll", 1, false, {D6.shows(4), CUE, D6.shows(5), D6.shows(5), D6.shows(2)}, 4, true},
        {"roll short", 1, false, {D6.shows(4), CUE, D6.shows(5), D6.shows(4)}, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level->removeCreature(goblin);
        goblin = makeGoblin();
        goblin->setFireResistance(c.resistance);
        // Wearing this ring is what makes the goblin vulnerable to fire, as the assertion below
        // confirms. It does not undo resistance: 3 still stops 2 + 1.
        if (c.weak) {
            auto ring = std::make_shared<Ring>();
            ring->setEffect(Rings::REGENERATION);
            ring->setName(Rings::getName(Rings::REGENERATION));
            wear(goblin, Equipment::RING_1, ring);
        }
        ASSERT_EQ(goblin->isVulnerableToFire(), c.weak);
        level->addCreature(goblin, 3, 1);
        const int before = goblin->getHealth();
        {
            ScriptedRandom script(c.draws);
            Magic::handleFlamingOrb(level, hero, 1, Dice::SUCCESS, 3, 1);
        }
        EXPECT_EQ(goblin->getHealth(), before - c.damage);
        EXPECT_EQ(goblin->isAffectedBy(Effects::ON_FIRE), c.burning);
    }
}

// Resisted and absorbed are different things. Resistance that leaves no damage stops the rider,
// but the shield acts on damage already worked out, so those 5 points still open the way to the
// rider although health does not move.
TEST_F(Orbs, ADivineShieldThatAbsorbsTheBlowLeavesTheRiderToTheDamageRolled) {
    ASSERT_TRUE(goblin->getEffects()->addMagicEffect(Effects::DIVINE_SHIELD, 200, 5, std::nullopt));
    const int before = goblin->getHealth();
    {
        // 4 + 1 absorbed whole: no cue; the roll 5 + 5 + 1 still puts the fire on.
        ScriptedRandom script{D6.shows(4), D6.shows(5), D6.shows(5), D6.shows(2)};
        Magic::handleFlamingOrb(level, hero, 1, Dice::SUCCESS, 3, 1);
    }
    EXPECT_EQ(goblin->getHealth(), before);
    EXPECT_TRUE(goblin->isAffectedBy(Effects::ON_FIRE));
    // The lines follow the steps of the handler: hit, absorption, rider.
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"Flaming orb hits the goblin.",
                                        "Your attack is fully absorbed by some magical effect.",
                                        "Goblin is set on fire."}));
}

// The amulet's die settles the share sent back: here 6 returns all, 5 half and 4 nothing. One 2D6
// rider roll then serves both sides, and if it succeeds, each hurt creature still alive draws its
// own duration.
TEST_F(Orbs, AnAmuletOfReflectionTurnsTheOrbBackOnItsCaster) {
    struct Case {
        const char* name;
        int heroHealth;
        std::vector<Draw> draws;
        // Halves are whole numbers: of 7 points, 3 go back to the hero and 4 stay with the goblin.
        int goblinLoss;
        int heroLoss;
        bool goblinBurns;
        bool heroBurns;
    };
    // Damage 5 + power 2 = 7 every time; the amulet's D6 follows it. A health of 0 is full health.
    const std::vector<Case> cases = {
        // All of it back: the goblin keeps its health and no rider, the hero takes both.
        {"all",
         0,
         {D6.shows(5), D6.shows(6), CUE, D6.shows(6), D6.shows(6), D6.shows(2)},
         0,
         7,
         false,
         true},
        // Half of 7 is 3: both were hurt, so both burn.
        {"half",
         0,
         {D6.shows(5), D6.shows(5), CUE, CUE, D6.shows(6), D6.shows(6), D6.shows(2), D6.shows(3)},
         4,
         3,
         true,
         true},
        {"none", 0, {D6.shows(5), D6.shows(4), CUE, D6.shows(1), D6.shows(1)}, 7, 0, false, false},
        // The hero falls to the reflected part; its rider is skipped for the dead.
        {"fatal", 3, {D6.shows(5), D6.shows(6), CUE, D6.shows(6), D6.shows(6)}, 0, 7, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level->removeCreature(goblin);
        goblin = makeGoblin();
        wear(goblin, Equipment::AMULET, reflection());
        level->addCreature(goblin, 3, 1);
        // The same hero serves all cases, so his fire and wounds from the previous one are removed
        // before his health is read.
        strip(hero, Effects::ON_FIRE);
        hero->setHealth(c.heroHealth > 0 ? c.heroHealth : hero->getMaxHealth());
        const int heroBefore = hero->getHealth();
        const int goblinBefore = goblin->getHealth();
        {
            ScriptedRandom script(c.draws);
            Magic::handleFlamingOrb(level, hero, 2, Dice::SUCCESS, 3, 1);
        }
        EXPECT_EQ(goblin->getHealth(), goblinBefore - c.goblinLoss);
        // Health is not cut off at zero: in the fatal case 3 - 7 gives -4.
        EXPECT_EQ(hero->getHealth(), heroBefore - c.heroLoss);
        EXPECT_EQ(goblin->isAffectedBy(Effects::ON_FIRE), c.goblinBurns);
        EXPECT_EQ(hero->isAffectedBy(Effects::ON_FIRE), c.heroBurns);
        if (hero->isDead()) {
            EXPECT_EQ(hero->getCauseOfDeath(),
                      std::optional<std::string>(
                          "He died of fire damage caused by his own flaming orb."));
        }
    }
}

// Power 0 leaves bare 2D6 sums to compare: a lone cell breaks at 10, a cell of the enlarged square
// at 8. In the case named square, 4 + 3 keeps the west web, while 4 + 4 and 6 + 2 break the other
// two.
TEST_F(Orbs, TilesBreakOnTheirElementAndOnlyTheCentreTells) {
    level->removeCreature(goblin);
    // At (3, 1) the goblin would stand in the square around (2, 1) and add draws of its own.
    level->addCreature(goblin, 6, 1);
    struct Case {
        const char* name;
        bool enlarge;
        std::vector<Draw> draws;
        std::vector<bool> left; // the webs at (1,1), (2,1), (3,1)
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        // Radius 0: only the centre, against 10.
        {"one cell, 9",
         false,
         {D6.shows(4), D6.shows(5)},
         {true, true, true},
         {"Flaming orb hits the web."}},
        {"one cell, 10",
         false,
         {D6.shows(5), D6.shows(5)},
         {true, false, true},
         {"Flaming orb hits the web.", "The web is destroyed by the flaming orb."}},
        // Enlarged: every cell of the square against 8; the side cells give no line.
        {"square",
         true,
         {D6.shows(4), D6.shows(3), D6.shows(4), D6.shows(4), D6.shows(6), D6.shows(2)},
         {true, false, false},
         {"Flaming orb hits the web.", "The web is destroyed by the flaming orb."}},
        {"square, side only",
         true,
         {D6.shows(4), D6.shows(4), D6.shows(3), D6.shows(4), D6.shows(6), D6.shows(2)},
         {false, true, false},
         {"Flaming orb hits the web."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::shared_ptr<TestTile>> webs = {web(1, 1), web(2, 1), web(3, 1)};
        // A frost-only tile in the square is never rolled for.
        auto ice = TestTile::make("ice");
        ice->setFreezable(true);
        level->addTile(ice, 2, 0);
        if (c.enlarge) {
            enlargeHerosOrb();
        }
        const int experience = hero->getExperience();
        {
            ScriptedRandom script(c.draws);
            Magic::handleFlamingOrb(level, hero, 0, Dice::SUCCESS, 2, 1);
        }
        int broken = 0;
        for (std::size_t i = 0; i < webs.size(); ++i) {
            // Web i stands at x = i + 1. Broken or not, it is then removed, so the row is free for
            // the next case.
            EXPECT_EQ(level->getTile(int(i) + 1, 1) == webs[i], c.left[i]) << i;
            broken += c.left[i] ? 0 : 1;
            level->removeTile(webs[i]);
        }
        EXPECT_EQ(level->getTile(2, 0), ice);
        level->removeTile(ice);
        // Side webs earn the same 3 points as the centre, though the log is silent about them.
        EXPECT_EQ(hero->getExperience(), experience + 3 * broken);
        auto lines = combatLog->takePlainLines();
        if (c.enlarge) {
            ASSERT_FALSE(lines.empty());
            lines.erase(lines.begin()); // the spent Enlarge Orb
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// The web shares (3, 1) with the goblin. The damage of 1 brings the cue and a rider roll of 2,
// which fails against 10; the script ends there, so a roll for the web would run past it.
TEST_F(Orbs, ATileUnderALivingCreatureIsNotRolledFor) {
    const auto tile = web(3, 1);
    {
        // The damage and the rider roll; nothing for the web.
        ScriptedRandom script{D6.shows(1), CUE, D6.shows(1), D6.shows(1)};
        Magic::handleFlamingOrb(level, hero, 0, Dice::SUCCESS, 3, 1);
    }
    EXPECT_EQ(level->getTile(3, 1), tile);
}

// Each covered cell of the square is a separate strike with its own die, resistance and rider
// roll. The cells are counted through isLocatedOver rather than fixed, so the expected loss
// follows the shape of the boss.
TEST_F(Orbs, ABossIsHitOnceForEveryCellOfItsBodyInTheSquare) {
    level = test::levelOf(
        {"..........", "..........", "..........", "..........", "..........", ".........."});
    // The far corner keeps the hero out of the square, which spans x 4 to 6 and y 2 to 4.
    level->addCreature(hero, 0, 0);
    auto boss = std::make_shared<Boss>("Dedodu");
    boss->setResistances(0, 0, 0, 0, 0, 0);
    level->addCreature(boss, 5, 3);
    level->checkAndSetBoss();
    ASSERT_EQ(level->getBoss(), boss);
    boss->setHealth(boss->getMaxHealth());
    const int shock = boss->getModifiedShockResistance(false);

    const int cx = 5;
    const int cy = 3;
    int covered = 0;
    for (int y = cy - 1; y <= cy + 1; ++y) {
        for (int x = cx - 1; x <= cx + 1; ++x) {
            covered += boss->isLocatedOver(x, y) ? 1 : 0;
        }
    }
    ASSERT_GT(covered, 1) << "the body covers several cells of the square";
    ASSERT_TRUE(boss->isLocatedOver(cx, cy));
    enlargeHerosOrb();
    const int before = boss->getHealth();
    {
        // A damage die, the lose-health cue and a failed rider roll per covered cell, the centre's
        // bonus die too.
        std::vector<Draw> draws(std::size_t(covered * 4 + 1), D6.shows(1));
        // The cue gets a die value too, since the choice of sound does not matter here. Three
        // covered cells would need 3 x 4 + 1 = 13 draws. The count holds while every strike hurts,
        // because a fully resisted one draws neither cue nor rider roll.
        ScriptedRandom script(draws);
        Magic::handleElectricOrb(level, hero, 3, Dice::SUCCESS, cx, cy);
    }
    // Resistance comes off once per strike. With shock at 0, a side cell costs 1 + 3 = 4 and the
    // centre 8.
    const int each = std::max(0, 1 + 3 - shock);
    const int centre = std::max(0, 1 + 3 + 1 + 3 - shock);
    EXPECT_EQ(boss->getHealth(), before - (covered - 1) * each - centre);
}

// The killing orb alone is not enough: the challenge stays open when the drake was wounded first
// by something else, or when the goblin casts.
TEST_F(Orbs, ADrakeFrozenToDeathFromFullHealthCompletesTheChallenge) {
    struct Case {
        const char* name;
        bool heroCasts;
        bool woundedFirst;
        bool completed;
    };
    const Case cases[] = {
        {"frozen from full health", true, false, true},
        {"wounded by something else first", true, true, false},
        {"another creature's orbs", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Challenges are kept in keyConfig, not in the drake, so one case's success would carry
        // over into the next.
        keyConfig->setChallenges(0);
        auto drake = std::make_shared<Monster>("Drake");
        ASSERT_TRUE(drake->isDrake());
        drake->setStamina(40); // several orbs to freeze it
        drake->setResistances(0, 0, 0, 0, 0, 0);
        drake->setHealth(drake->getMaxHealth());
        level->addCreature(drake, 5, 1);
        // Wounded by something else down to 2 health: one orb kills it, its frost far short of
        // the drake's health.
        ASSERT_GT(drake->getMaxHealth(), 2 * 11);
        if (c.woundedFirst) {
            // A negative change that leaves exactly 2 health, with no orb and no caster behind it.
            drake->adjustHealth(2 - drake->getHealth());
        }
        const auto caster = c.heroCasts ? std::shared_ptr<Creature>(hero) : goblin;
        // Critical orbs strike the head, so the head's resistance is the one to subtract.
        const int frost = drake->getModifiedFrostResistance(true);
        for (int orbs = 0; !drake->isDead(); ++orbs) {
            // Ends the test if the drake will not die, instead of looping for ever.
            ASSERT_LT(orbs, 100);
            const int damage = 6 + 5 - frost;
            ASSERT_GT(damage, 0);
            // A critical orb of power 5: no rider roll, the chill's duration only on survival.
            std::vector<Draw> draws = {D6.shows(6), CUE};
            // The comparison is strict because damage equal to the remaining health kills, and a
            // dead drake draws no duration.
            if (damage < drake->getHealth()) {
                draws.push_back(D6.shows(1));
            }
            ScriptedRandom script(draws);
            Magic::handleFrozenOrb(level, caster, 5, Dice::CRITICAL_SUCCESS, 5, 1);
        }
        EXPECT_EQ(keyConfig->getChallenge(RewardDefines::FROSTY_TOUCH), c.completed);
        level->removeCreature(drake);
    }
    // The first drake completes it; the second, frozen to death the same way, adds nothing.
    keyConfig->setChallenges(0);
    // The first case above completed the challenge too, and its line would otherwise be counted
    // below.
    combatLog->takePlainLines();
    for (int round = 0; round < 2; ++round) {
        auto drake = std::make_shared<Monster>("Drake");
        drake->setResistances(0, 0, 0, 0, 0, 0);
        drake->setHealth(drake->getMaxHealth());
        level->addCreature(drake, 5, 1);
        while (!drake->isDead()) {
            // Worked out afresh before each orb, because the killing one needs a script without
            // the duration die.
            const bool survives =
                6 + 5 - drake->getModifiedFrostResistance(true) < drake->getHealth();
            ScriptedRandom script(survives ? std::vector<Draw>{D6.shows(6), CUE, D6.shows(1)}
                                           : std::vector<Draw>{D6.shows(6), CUE});
            Magic::handleFrozenOrb(level, hero, 5, Dice::CRITICAL_SUCCESS, 5, 1);
        }
        level->removeCreature(drake);
    }
    EXPECT_TRUE(keyConfig->getChallenge(RewardDefines::FROSTY_TOUCH));
    int completed = 0;
    // The log is read once, after both drakes, so a count of 1 means that the second death wrote
    // no such line.
    for (const auto& line : combatLog->takePlainLines()) {
        completed += line == "You have completed a challenge!" ? 1 : 0;
    }
    EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace quarn
