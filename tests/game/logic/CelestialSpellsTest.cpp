/*
 * Casts the celestial spells through their Magic handlers, mostly with the dice fixed in advance,
 * and compares health, effects, tiles, items and the plain combat log with what the rules give.
 * The fixture builds a small room with a hero, a goblin and an undead skeleton, which the tests
 * share and partly replace. A script lists the draws a cast is to make, in order, and an empty one
 * stands for a cast that rolls nothing. Reading the log also empties it, so a test has to drain
 * the lines of its own preparation before the cast whose wording it checks.
 */
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "knowledge/Spells.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::Draw;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;
using test::TestTile;

// Every loss of health near the hero picks one of the lose-health sounds.
const Draw CUE{0.5, "lose-health cue"};

using CellSpell = void (*)(const std::shared_ptr<Area>&, const std::shared_ptr<Creature>&, int, int,
                           int, int);

// The hero at the west end of the middle row of a 7 x 3 room, a goblin two cells east of it
// and a skeleton at the east end.
class CelestialSpells : public GameTest {
protected:
    // The order matters: stamina is set before health, because health is filled to the maximum
    // read at that moment. The log is emptied last, so a test starts without lines from placing
    // the creatures or changing their state.
    void SetUp() override {
        GameTest::SetUp();
        installDungeonView();
        level = test::levelOf({".......", ".......", "......."});
        hero = Player::create();
        hero->setStamina(30);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 0, 1);
        goblin = living("Goblin", 2, 1);
        skeleton = living("Skeleton", 6, 1);
        // The skeleton is built just like the goblin; this flag is what sets it apart for the
        // healing and turning spells.
        skeleton->setUndead(true);
        combatLog->takePlainLines();
    }

    // Returns a creature at full health that already stands on the level. The caller may still
    // flag it undead, huge or an illusion afterwards, as several tests do.
    std::shared_ptr<TestCreature> living(const std::string& name, int x, int y) {
        auto creature = TestCreature::make(name);
        creature->setStamina(30);
        creature->setHealth(creature->getMaxHealth());
        level->addCreature(creature, x, y);
        return creature;
    }

    // Takes the lines written since the last call and leaves the log empty. A bare call throws
    // away what a test's preparation wrote.
    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> goblin;
    std::shared_ptr<TestCreature> skeleton;
};

// Puts three spells through the same casts. The total needed is 7 plus the effect's power, so the
// newer effect of power 2 needs 9 and the older one of power 4 needs 11. Because the newer effect
// is the weaker one, a cure that chose by strength would take the wrong one and fail here.
TEST_F(CelestialSpells, ACureTakesOnlyTheNewestEffectOfItsFamily) {
    struct Family {
        const char* name;
        CellSpell spell;
        // A pointer to a member function, so that each row can name its own way of adding an
        // effect to whichever goblin the pass creates. The third argument is the effect's power.
        bool (Effects::*add)(int, int, int, const std::optional<std::string>&);
        int older;
        int newer;
        const char* hit;
        const char* none;
    };
    const Family families[] = {
        {"disease", &Magic::handleCureDisease, &Effects::addDiseaseEffect, Effects::BONE_PLAGUE,
         Effects::DUNGEON_FEVER, "Cure disease hits the goblin.",
         "Cure disease has no effect on the goblin."},
        {"poison", &Magic::handleCurePoison, &Effects::addPoisonEffect, Effects::SLOWING_POISON,
         Effects::DEADLY_POISON, "Cure poison hits the goblin.",
         "Cure poison has no effect on the goblin."},
        {"magic", &Magic::handleDispelMagic, &Effects::addMagicEffect, Effects::DIVINE_GRACE,
         Effects::MAGE_ARMOUR, "Dispel magic hits the goblin.",
         "Dispel magic has no effect on the goblin."},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.name);
        // A fresh goblin for each family keeps the effects of the pass before out of this one. The
        // reference to its effects is bound after the exchange, or it would belong to the creature
        // just removed.
        level->removeCreature(goblin);
        goblin = living("Goblin", 2, 1);
        auto& effects = *goblin->getEffects();
        ASSERT_TRUE((effects.*f.add)(f.older, 50, 4, std::nullopt));
        ASSERT_TRUE((effects.*f.add)(f.newer, 50, 2, std::nullopt));
        lines();
        // The wording is asked of Effects instead of being spelled out, so the checks follow the
        // text in use. If an effect had no text, the question mark would give a plain mismatch.
        const std::string lostNewer = Effects::getRemoveString(*goblin, f.newer).value_or("?");
        const std::string lostOlder = Effects::getRemoveString(*goblin, f.older).value_or("?");

        // 3 + 3 + power 1 misses 7 + 2: both stay.
        {
            ScriptedRandom script{D6.shows(3), D6.shows(3)};
            f.spell(level, hero, 1, Dice::SUCCESS, 2, 1);
        }
        // A failed roll is reported as no effect although the goblin does carry effects, so this
        // line does not prove that there was nothing to remove.
        EXPECT_EQ(lines(), (std::vector<std::string>{f.hit, f.none}));
        EXPECT_TRUE(goblin->isAffectedBy(f.newer) && goblin->isAffectedBy(f.older));
        // 4 + 4 + 1 reaches it: the newer one goes, the older stays though it is stronger.
        {
            ScriptedRandom script{D6.shows(4), D6.shows(4)};
            f.spell(level, hero, 1, Dice::SUCCESS, 2, 1);
        }
        EXPECT_EQ(lines(), (std::vector<std::string>{f.hit, lostNewer}));
        EXPECT_FALSE(goblin->isAffectedBy(f.newer));
        EXPECT_TRUE(goblin->isAffectedBy(f.older));
        // A critical cast needs no roll, whatever the effect's power.
        {
            ScriptedRandom none{};
            // With power 0 a roll would have to show 7 + 4 = 11 to lift the older effect; the
            // critical result passes that test without dice.
            f.spell(level, hero, 0, Dice::CRITICAL_SUCCESS, 2, 1);
        }
        EXPECT_EQ(lines(), (std::vector<std::string>{f.hit, lostOlder}));
        EXPECT_FALSE(goblin->isAffectedBy(f.older));
        // Nothing left to take: no roll.
        {
            ScriptedRandom none{};
            f.spell(level, hero, 1, Dice::SUCCESS, 2, 1);
        }
        EXPECT_EQ(lines(), (std::vector<std::string>{f.hit, f.none}));
        // A creature casting writes nothing.
        ASSERT_TRUE((effects.*f.add)(f.newer, 50, 0, std::nullopt));
        lines();
        {
            ScriptedRandom none{};
            // The skeleton is the caster here. The effect does go, as the check below shows, so
            // the empty log comes from who cast and not from a cast that failed.
            f.spell(level, skeleton, 0, Dice::CRITICAL_SUCCESS, 2, 1);
        }
        EXPECT_TRUE(lines().empty());
        EXPECT_FALSE(goblin->isAffectedBy(f.newer));
    }
}

// Dispelling an effect must also run what the effect does when it ends. The image gets the mirror
// image last, so that one is dispelled and the image dies, while the older grace stays on the dead
// creature.
TEST_F(CelestialSpells, DispellingTheNewestEffectRunsItsEnd) {
    // A mirror image dies with its effect; the end of divine might costs 1 health.
    auto image = living("Goblin", 4, 1);
    image->setIllusion(true);
    ASSERT_TRUE(image->getEffects()->addMagicEffect(Effects::DIVINE_GRACE, 50, 1, std::nullopt));
    ASSERT_TRUE(image->getEffects()->addMagicEffect(Effects::MIRROR_IMAGE, 50, 1, std::nullopt));
    ASSERT_TRUE(goblin->getEffects()->addMagicEffect(Effects::DIVINE_MIGHT, 50, 1, std::nullopt));
    const int health = goblin->getHealth();
    // The image's death draws what deaths draw; the dispel itself draws nothing.
    Magic::handleDispelMagic(level, hero, 0, Dice::CRITICAL_SUCCESS, 4, 1);
    {
        // One draw is enough: the critical result skips the dice, and the cue belongs to the 1
        // health that the end of divine might takes.
        ScriptedRandom script{CUE};
        Magic::handleDispelMagic(level, hero, 0, Dice::CRITICAL_SUCCESS, 2, 1);
    }
    EXPECT_TRUE(image->isDead());
    EXPECT_TRUE(image->isAffectedBy(Effects::DIVINE_GRACE)) << "only the newest goes";
    EXPECT_EQ(goblin->getHealth(), health - 1);
    EXPECT_FALSE(goblin->isAffectedBy(Effects::DIVINE_MIGHT));
}

// The cases share one ward and run in order, so the ward has to outlast the first three; the last
// one destroys it for good. With power 1, 4 + 4 + 1 = 9 falls one short and 5 + 4 + 1 = 10 is just
// enough.
TEST_F(CelestialSpells, DispelMagicOnACellDestroysADispellableTile) {
    auto ward = TestTile::make("ward");
    ward->setName(std::string("Ward"));
    ward->setDispellable(true);
    auto web = TestTile::make("web");
    web->setName(std::string("Web"));
    // Burnable but not marked dispellable, the web shows that a tile without that mark is passed
    // over before any roll.
    web->setBurnable(true);
    level->addTile(web, 4, 0);
    struct Case {
        const char* name;
        int x;
        int y;
        // The draws the cast is to make, in order; an empty list means that it ends without
        // rolling.
        std::vector<Draw> draws;
        std::vector<std::string> lines;
        bool destroyed;
    };
    const std::vector<Case> cases = {
        {"bare floor",
         3,
         2,
         {},
         {"Dispel magic hits the floor.", "Dispel magic has no effect on the floor."},
         false},
        {"a tile that is no spell",
         4,
         0,
         {},
         {"Dispel magic hits the web.", "Dispel magic has no effect on the web."},
         false},
        // 2D6 + power 1 against 10.
        {"9",
         3,
         0,
         {D6.shows(4), D6.shows(4)},
         {"Dispel magic hits the ward.", "Dispel magic has no effect on the ward."},
         false},
        {"10",
         3,
         0,
         {D6.shows(5), D6.shows(4)},
         {"Dispel magic hits the ward.", "The ward is destroyed by the dispel magic."},
         true},
    };
    level->addTile(ward, 3, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int experience = hero->getExperience();
        {
            ScriptedRandom script(c.draws);
            Magic::handleDispelMagic(level, hero, 1, Dice::SUCCESS, c.x, c.y);
        }
        EXPECT_EQ(lines(), c.lines);
        // A destroyed tile earns 3 experience. The total is compared with the one read just before
        // this cast, so the casts without result are shown to earn nothing.
        EXPECT_EQ(hero->getExperience(), experience + (c.destroyed ? 3 : 0));
        // Checked in each case, so a ward lost too early shows up under the case that lost it.
        EXPECT_EQ(level->getTile(3, 0) == nullptr, c.destroyed);
    }
    // Compared as an object, so a web that had been replaced by another would fail as well.
    EXPECT_EQ(level->getTile(4, 0), web);
}

// Up to two rolls follow each other. A dispellable item is destroyed when 2D6 + power reaches 10;
// if it withstands that, or is not dispellable, a blessed item loses its blessing at 8. With power
// 2, the dice 4 + 4 give 10 and 4 + 3 give 9, while 3 + 3 give 8 and 2 + 3 give 7.
TEST_F(CelestialSpells, DispelMagicOnAnItemDestroysOrUnblessesIt) {
    struct Case {
        const char* name;
        const char* item;
        bool dispellable;
        bool blessed;
        // Whether the hero holds the item. The roll is made either way, but a winning roll on an
        // item he does not hold leaves the item as it was.
        bool carried;
        std::vector<Draw> draws;
        bool gone;
        bool stillBlessed;
        // Null when the combat log is expected to stay empty.
        const char* line;
    };
    // A ring of grease is dispellable by nature and never blessed; a dagger is made either.
    const std::vector<Case> cases = {
        // 2D6 + power 2 against 10 to destroy it.
        {"destroyed",
         "Ring of Grease",
         true,
         false,
         true,
         {D6.shows(4), D6.shows(4)},
         true,
         false,
         "The ring is destroyed by dispel magic."},
        {"withstands",
         "Ring of Grease",
         true,
         false,
         true,
         {D6.shows(4), D6.shows(3)},
         false,
         false,
         "Dispel magic has no effect on the ring."},
        // A dispellable item that withstands the first roll, when blessed, gets the second
        // against 8.
        {"unblessed",
         "Dagger",
         true,
         true,
         true,
         {D6.shows(3), D6.shows(4), D6.shows(3), D6.shows(3)},
         false,
         false,
         "The dagger is no longer blessed."},
        {"stays blessed",
         "Dagger",
         false,
         true,
         true,
         {D6.shows(2), D6.shows(3)},
         false,
         true,
         "Dispel magic has no effect on the dagger."},
        {"plain",
         "Dagger",
         false,
         false,
         true,
         {},
         false,
         false,
         "Dispel magic has no effect on the dagger."},
        // Not in the caster's hands: left alone, only the debug log hears of it.
        {"not carried",
         "Ring of Grease",
         true,
         false,
         false,
         {D6.shows(4), D6.shows(4)},
         false,
         false,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = Item::createItem(c.item, true);
        ASSERT_TRUE(item);
        // Starts unidentified, so that the check after the cast can tell whether losing the
        // blessing identified the item.
        item->setIdentified(false);
        item->setDispellable(c.dispellable);
        item->setBlessed(c.blessed);
        // Guards the case itself: had the item refused the blessing, finding it unblessed later
        // would prove nothing.
        ASSERT_EQ(item->isBlessed(), c.blessed);
        if (c.carried) {
            ASSERT_TRUE(hero->getItemArray()->addItem(item));
        }
        {
            ScriptedRandom script(c.draws);
            Magic::handleDispelMagic(hero, item, 2, Dice::SUCCESS);
        }
        // The item is absent for either of two reasons: it was destroyed, or the hero never had
        // it.
        EXPECT_EQ(hero->getItemArray()->contains(item), c.carried && !c.gone);
        EXPECT_EQ(item->isBlessed(), c.stillBlessed);
        // The item becomes identified exactly when its blessing is taken. Withstanding the spell
        // or being destroyed leaves it unidentified.
        EXPECT_EQ(item->isIdentified(), c.blessed && !c.stillBlessed);
        if (c.line) {
            EXPECT_EQ(lines(), std::vector<std::string>{c.line});
        } else {
            EXPECT_TRUE(lines().empty());
            EXPECT_FALSE(
                logLines("Magic.handleDispelMagic failed to remove Ring of Grease from").empty());
        }
        // Empties the hero's hands for the next case. In the destroyed and the not carried cases
        // the item is already absent, so the call has to cope with an item it does not find.
        hero->getItemArray()->removeItem(item);
    }
    // Without an item or without a caster the handler does nothing: no roll, no line.
    ScriptedRandom none{};
    Magic::handleDispelMagic(hero, nullptr, 2, Dice::SUCCESS);
    Magic::handleDispelMagic(nullptr, Item::createItem("Dagger", true), 2, Dice::SUCCESS);
    EXPECT_TRUE(lines().empty());
}

// The duration is D6 + power, times a factor of the kind, and a second cast adds its own duration
// to what is there. For grace that is (2 + 3) * 10 = 50, then (1 + 1) * 10 = 20 more, 70 in all;
// for the renewing touch it is 5 + 2 = 7.
TEST_F(CelestialSpells, ABlessingIsGainedThenRefreshedWithTheDurationsSummed) {
    struct Case {
        const char* name;
        CellSpell spell;
        int kind;
        int tenfold;
        // The same name twice, for the middle and for the start of a log line.
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"grace", &Magic::handleDivineGrace, Effects::DIVINE_GRACE, 10, "divine grace",
         "Divine grace"},
        {"might", &Magic::handleDivineMight, Effects::DIVINE_MIGHT, 10, "divine might",
         "Divine might"},
        {"reach", &Magic::handleDivineReach, Effects::DIVINE_REACH, 10, "divine reach",
         "Divine reach"},
        // It heals every turn, so it lasts a tenth as long.
        {"renewing", &Magic::handleRenewingTouch, Effects::RENEWING_TOUCH, 1, "renewing touch",
         "Renewing touch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string hit = std::string(c.upper) + " hits the goblin.";
        {
            ScriptedRandom script{D6.shows(2)};
            c.spell(level, hero, 3, Dice::SUCCESS, 2, 1);
        }
        auto effect = goblin->getEffects()->findEffect(c.kind);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->getDuration(), (2 + 3) * c.tenfold);
        EXPECT_EQ(effect->getPowerLevel(), 3);
        // The effect remembers its caster by identifier and not by a pointer to the creature.
        EXPECT_EQ(effect->getSource(), std::optional<std::string>(hero->getID()));
        EXPECT_EQ(lines(), (std::vector<std::string>{hit, "Goblin has gained " +
                                                              std::string(c.lower) + "."}));
        // Cast again, weaker: the durations add and the stronger power stays.
        {
            ScriptedRandom script{D6.shows(1)};
            // A plain failure still blesses whoever stands on the cell; only the hit line changes,
            // to a miss that strikes a goblin instead.
            c.spell(level, hero, 1, Dice::FAILURE, 2, 1);
        }
        // Looked up again, so the check holds whether a refresh alters the old effect or puts a
        // new one in its place.
        effect = goblin->getEffects()->findEffect(c.kind);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->getDuration(), (2 + 3) * c.tenfold + (1 + 1) * c.tenfold);
        EXPECT_EQ(effect->getPowerLevel(), 3);
        EXPECT_EQ(lines(),
                  (std::vector<std::string>{
                      std::string(c.upper) + " misses its target and hits a goblin instead.",
                      "Goblin's " + std::string(c.lower) + " has been refreshed."}));
        // On oneself: no hit line, the hero's own wording; a creature's cast on the hero too.
        {
            // The second cast refreshes what the first one gave, so the script needs one D6 for
            // each. The blessing then stays on the hero, which does not disturb later passes,
            // since each of them uses another kind.
            ScriptedRandom script{D6.shows(1), D6.shows(1)};
            c.spell(level, hero, 0, Dice::SUCCESS, 0, 1);
            c.spell(level, goblin, 0, Dice::SUCCESS, 0, 1);
        }
        EXPECT_EQ(lines(),
                  (std::vector<std::string>{"You have gained " + std::string(c.lower) + ".",
                                            "Your " + std::string(c.lower) + " is refreshed."}));
    }
    // Renewing Touch does nothing for the undead, and rolls nothing; an empty cell neither.
    {
        ScriptedRandom none{};
        Magic::handleRenewingTouch(level, hero, 3, Dice::SUCCESS, 6, 1);
        Magic::handleDivineGrace(level, hero, 3, Dice::SUCCESS, 4, 2);
    }
    EXPECT_FALSE(skeleton->isAffectedBy(Effects::RENEWING_TOUCH));
    // A cast that can do nothing still names what it struck and then says that it had no effect,
    // for a creature and for the bare floor alike.
    EXPECT_EQ(lines(), (std::vector<std::string>{"Renewing touch hits the skeleton.",
                                                 "Renewing touch has no effect on the skeleton.",
                                                 "Divine grace hits the floor.",
                                                 "Divine grace has no effect on the floor."}));
}

// The spell has two steps: healing of D6 + power up to the maximum, then a roll to lift ability
// damage. With power 2 the dice 3 + 3 give 8, which reaches 7 + 1, and 3 + 2 give 7, which does
// not.
TEST_F(CelestialSpells, HealingTouchHealsAndMayLiftAbilityDamage) {
    struct Case {
        const char* name;
        // Health taken off the maximum before the cast: 10 leaves room for the full 6 points of
        // healing, 0 leaves none.
        int wound;
        std::vector<Draw> draws;
        int healed;
        bool lifted;
    };
    const std::vector<Case> cases = {
        // D6 4 + power 2 heals 6; then 2D6 + 2 against 7 + the damage's power 1.
        {"lifted", 10, {D6.shows(4), D6.shows(3), D6.shows(3)}, 6, true},
        {"kept", 10, {D6.shows(4), D6.shows(3), D6.shows(2)}, 6, false},
        // At full health the roll is still made.
        {"full health", 0, {D6.shows(4), D6.shows(6), D6.shows(6)}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hero->setHealth(hero->getMaxHealth() - c.wound);
        ASSERT_TRUE(
            hero->getEffects()->addDamageEffect(Effects::STRENGTH_DAMAGE, 100, 1, std::nullopt));
        lines();
        const int before = hero->getHealth();
        {
            ScriptedRandom script(c.draws);
            Magic::handleHealingTouch(level, hero, 2, Dice::SUCCESS, 0, 1);
        }
        EXPECT_EQ(hero->getHealth(), before + c.healed);
        EXPECT_EQ(hero->isAffectedBy(Effects::STRENGTH_DAMAGE), !c.lifted);
        // The hero touches himself, so there is no hit line, and a roll that fails to lift the
        // damage is passed over in silence.
        EXPECT_EQ(lines(), c.lifted ? std::vector<std::string>{"You feel stronger."}
                                    : std::vector<std::string>{});
        // The case where the damage is kept would otherwise hand it on to the next one, which
        // could not tell it from its own. The loop ends when no damage effect is found.
        while (const auto left = hero->getEffects()->findDamageEffect()) {
            hero->getEffects()->removeEffect(left);
        }
    }
    // The undead are neither healed nor relieved.
    skeleton->setHealth(3);
    // Power 0 makes this damage the easiest to lift and the cast below is critical, yet it stays:
    // the undead are turned away before the healing and before the roll.
    ASSERT_TRUE(
        skeleton->getEffects()->addDamageEffect(Effects::AGILITY_DAMAGE, 100, 0, std::nullopt));
    {
        ScriptedRandom none{};
        Magic::handleHealingTouch(level, hero, 2, Dice::CRITICAL_SUCCESS, 6, 1);
    }
    EXPECT_EQ(skeleton->getHealth(), 3);
    EXPECT_TRUE(skeleton->isAffectedBy(Effects::AGILITY_DAMAGE));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Healing touch hits the skeleton.",
                                                 "Healing touch has no effect on the skeleton."}));
}

TEST_F(CelestialSpells, HealingWaveHealsEveryLivingCreatureOfTheSquare) {
    // Around the empty cell (4, 1): a goblin north-west, the skeleton south, a goblin
    // south-east; the hero and the first goblin are out of reach.
    level->removeCreature(skeleton);
    // In row order the skeleton comes between the two goblins added below: (3, 0), (4, 2), (5, 2).
    // It takes no die, so the last goblin still gets the second one.
    level->addCreature(skeleton, 4, 2);
    auto north = living("Goblin", 3, 0);
    auto south = living("Goblin", 5, 2);
    north->setHealth(2);
    south->setHealth(2);
    skeleton->setHealth(2);
    {
        // Each its own D3 + power 1, row by row.
        ScriptedRandom script{D3.shows(1), D3.shows(3)};
        Magic::handleHealingWave(level, hero, 1, Dice::SUCCESS, 4, 1);
    }
    // The two dice differ so that their order can be seen: 1 + 1 = 2 goes to the goblin in the top
    // row and 3 + 1 = 4 to the one in the bottom row.
    EXPECT_EQ(north->getHealth(), 2 + 2);
    EXPECT_EQ(south->getHealth(), 2 + 4);
    EXPECT_EQ(skeleton->getHealth(), 2);
    // Only the aimed cell is named, here the empty floor. The creatures healed around it get no
    // lines of their own.
    EXPECT_EQ(lines(), std::vector<std::string>{"Healing wave hits the floor."});

    // Only the undead in reach: the no-effect line, in the creature's form when one stands
    // on the cell.
    {
        level->removeCreature(north);
        level->removeCreature(south);
        ScriptedRandom none{};
        // This square covers columns 5 to 7 and holds nobody, as the skeleton now stands at (4,
        // 2). Column 7 lies beyond the seven columns of the level, so cells outside it have to be
        // passed over.
        Magic::handleHealingWave(level, hero, 1, Dice::SUCCESS, 6, 1);
        // Here the skeleton stands on the aimed cell itself, and the lowest row of the square lies
        // outside the level.
        Magic::handleHealingWave(level, hero, 1, Dice::SUCCESS, 4, 2);
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"Healing wave hits the floor.",
                                                 "Healing wave has no effect on the floor.",
                                                 "Healing wave hits the skeleton.",
                                                 "Healing wave has no effect on the skeleton."}));
}

// The draws come in a fixed order: the damage die, the cue for the lost health, the two dice of
// the destroying roll, and a second cue if that roll kills. With power 1, 5 + 4 gives 10, enough
// at level 1, and 4 + 4 gives 9; 5 + 5 gives 11, short of the 10 + 8 / 4 = 12 of level 8.
TEST_F(CelestialSpells, TurnUndeadHurtsThenMayDestroyTheUndead) {
    struct Case {
        const char* name;
        bool huge;
        int level;
        bool ignoreLevel;
        std::vector<Draw> draws;
        bool destroyed;
    };
    // Damage D6 2 + power 1 = 3, which the skeleton survives; then 2D6 + 1 against 10 + level / 4.
    const std::vector<Case> cases = {
        {"destroyed", false, 1, false, {D6.shows(2), CUE, D6.shows(5), D6.shows(4), CUE}, true},
        {"withstands", false, 1, false, {D6.shows(2), CUE, D6.shows(4), D6.shows(4)}, false},
        // A level-8 skeleton needs 12; the scroll's form ignores the level.
        {"higher level", false, 8, false, {D6.shows(2), CUE, D6.shows(5), D6.shows(5)}, false},
        {"scroll form", false, 8, true, {D6.shows(2), CUE, D6.shows(5), D6.shows(4), CUE}, true},
        // A huge undead cannot die outright: it takes the damage and no roll is made.
        {"huge", true, 1, false, {D6.shows(2), CUE}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own skeleton, since the one before may be dead, and its size and
        // level must not carry over.
        level->removeCreature(skeleton);
        skeleton = living("Skeleton", 6, 1);
        skeleton->setUndead(true);
        skeleton->setHuge(c.huge);
        skeleton->setLevel(c.level);
        skeleton->setHealth(20);
        // Read back after being set, so the comparison also holds if the value was limited to the
        // creature's maximum.
        const int before = skeleton->getHealth();
        // The skeleton has to outlive the 3 points of damage, or its death would say nothing about
        // the destroying roll.
        ASSERT_GT(before, 3);
        {
            ScriptedRandom script(c.draws);
            Magic::handleTurnUndead(level, hero, 1, Dice::SUCCESS, 6, 1, true, c.ignoreLevel);
        }
        EXPECT_EQ(skeleton->isDead(), c.destroyed);
        if (!c.destroyed) {
            EXPECT_EQ(skeleton->getHealth(), before - 3);
        }
        // The same single line stands for each outcome: a destroying roll that fails is not
        // reported as no effect.
        EXPECT_EQ(lines(), std::vector<std::string>{"Turn undead hits the skeleton."});
    }
    // The living, and an empty cell: no damage, no roll; the announce flag drops the hit line.
    const int goblinHealth = goblin->getHealth();
    {
        // Five casts give six lines: two for each announced cast, one for each silent one, and
        // none for the cast without an area.
        ScriptedRandom none{};
        Magic::handleTurnUndead(level, hero, 1, Dice::SUCCESS, 2, 1);
        Magic::handleTurnUndead(level, hero, 1, Dice::SUCCESS, 2, 1, false);
        Magic::handleTurnUndead(level, hero, 1, Dice::SUCCESS, 4, 0);
        Magic::handleTurnUndead(level, hero, 1, Dice::SUCCESS, 4, 0, false, true);
        Magic::handleTurnUndead(nullptr, hero, 1, Dice::SUCCESS, 4, 0);
    }
    EXPECT_EQ(goblin->getHealth(), goblinHealth);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Turn undead hits the goblin.",
                                                 "Turn undead has no effect on the goblin.",
                                                 "Turn undead has no effect on the goblin.",
                                                 "Turn undead hits the floor.",
                                                 "Turn undead has no effect on the floor.",
                                                 "Turn undead has no effect on the floor."}));
}

// The roles are turned round: the goblin casts at a hero made undead. The cause of death has to
// name the step that killed him. With power 0 the damage is 3, which uses up 3 health in the first
// case but leaves 17 of 20 in the second, where the roll of 12 destroys him.
TEST_F(CelestialSpells, TurnUndeadTellsHowAnUndeadHeroDied) {
    struct Case {
        const char* name;
        int health;
        std::vector<Draw> draws;
        const char* cause;
    };
    const std::vector<Case> cases = {
        // Killed by the damage: no instant-death roll follows.
        {"damage",
         3,
         {D6.shows(3), CUE},
         "He died of magic damage caused by a goblin's turn undead."},
        {"instant death",
         20,
         {D6.shows(3), CUE, D6.shows(6), D6.shows(6), CUE},
         "He died of an instant death effect caused by a goblin's turn undead."},
    };
    hero->setUndead(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Health is given anew for each case, since the first one ends with the hero dead.
        hero->setHealth(c.health);
        {
            ScriptedRandom script(c.draws);
            Magic::handleTurnUndead(level, goblin, 0, Dice::SUCCESS, 0, 1);
        }
        EXPECT_TRUE(hero->isDead());
        EXPECT_EQ(hero->getCauseOfDeath(), std::optional<std::string>(c.cause));
        // Cleared so that the second case cannot read the text left by the first.
        hero->setCauseOfDeath(std::nullopt);
    }
}

} // namespace
} // namespace quarn
