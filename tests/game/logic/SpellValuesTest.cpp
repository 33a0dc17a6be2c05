#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Tile.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::Draw;
using test::PlannedRandom;
using test::ScriptedRandom;
using test::TestCreature;

class SpellValues : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = test::levelOf({".....", "..+..", "....."});
        hero = Player::create();
        hero->setFemale(false);
        level->addCreature(hero, 0, 1);
        hero->setHealth(hero->getMaxHealth());
        goblin = TestCreature::make("Goblin");
        level->addCreature(goblin, 4, 1);
        goblin->setHealth(goblin->getMaxHealth());
        door = level->getTile(2, 1);
        door->setName(std::string("Door"));
        combatLog->takePlainLines();
    }
    void TearDown() override {
        Magic::amplified = false;
        Magic::enlarged = false;
        GameTest::TearDown();
    }

    static std::shared_ptr<Weapon> symbolWeapon() {
        auto staff = std::make_shared<Weapon>();
        staff->setName("Staff");
        staff->setSize(1, 3);
        staff->setAttributes(Weapon::MELEE);
        staff->setDamage(std::make_shared<Damage>("1"));
        staff->setEnchant(Enchants::SYMBOL_OF_POWER);
        return staff;
    }

    void wearReflection(bool blessed) {
        auto amulet = Item::createItem(Amulets::getName(Amulets::REFLECTION).value_or("?"), true);
        ASSERT_TRUE(amulet);
        amulet->setBlessed(blessed);
        ASSERT_EQ(goblin->getEquipment()->setItem(Equipment::AMULET, amulet), nullptr);
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> goblin;
    std::shared_ptr<Tile> door;
};

TEST_F(SpellValues, OrbDamageAddsPowerFocusSymbolsAndNothingForAnIllusion) {
    struct Case {
        const char* name;
        std::function<void(SpellValues&)> prepare;
        int power;
        std::vector<Draw> draws;
        int damage;
    };
    const std::vector<Case> cases = {
        {"power 0", [](SpellValues&) {}, 0, {D6.shows(4)}, 4},
        {"power 0 amplified",
         [](SpellValues&) { Magic::amplified = true; },
         0,
         {D6.shows(4), D6.shows(2)},
         6},
        {"power 0 under Amplify Magic",
         [](SpellValues& f) {
             f.hero->getEffects()->addMagicEffect(Effects::AMPLIFY_MAGIC, 20, 1, std::nullopt);
         },
         0,
         {D6.shows(4), D6.shows(2)},
         6},
        {"focused at power 0 adds nothing",
         [](SpellValues& f) { f.hero->setTalentKnown(Talents::FOCUSED_CAST, true); },
         0,
         {D6.shows(3)},
         3},
        {"power 4", [](SpellValues&) {}, 4, {D6.shows(3)}, 7},
        {"focused at power 4 adds 4D3",
         [](SpellValues& f) { f.hero->setTalentKnown(Talents::FOCUSED_CAST, true); },
         4,
         {D6.shows(3), D3.shows(3), D3.shows(3), D3.shows(2), D3.shows(1)},
         12},
        {"two symbol weapons in hand add 2D3",
         [](SpellValues& f) {
             f.hero->getEquipment()->setItem(Equipment::PRI_MH, symbolWeapon());
             f.hero->getEquipment()->setItem(Equipment::PRI_OH, symbolWeapon());
         },
         0,
         {D6.shows(1), D3.shows(3), D3.shows(2)},
         6},
        {"symbol weapons in the other set add nothing",
         [](SpellValues& f) {
             f.hero->getEquipment()->setItem(Equipment::SEC_MH, symbolWeapon());
             f.hero->getEquipment()->setItem(Equipment::SEC_MH + 1, symbolWeapon());
         },
         0,
         {D6.shows(1)},
         1},
        // The dice still roll for an illusion; it deals nothing.
        {"illusion",
         [](SpellValues& f) {
             f.hero->setIllusion(true);
             f.hero->setTalentKnown(Talents::FOCUSED_CAST, true);
         },
         2,
         {D6.shows(6), D3.shows(3), D3.shows(3)},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.prepare(*this);
        ScriptedRandom script(c.draws);
        EXPECT_EQ(Magic::getOrbDamage(hero, c.power), c.damage);
        EXPECT_FALSE(hero->isIllusion() && c.damage != 0);
    }
    // Amplify Magic stays for the next orb.
    TearDown();
    SetUp();
    hero->getEffects()->addMagicEffect(Effects::AMPLIFY_MAGIC, 20, 1, std::nullopt);
    {
        ScriptedRandom script{D6.shows(1), D6.shows(1)};
        EXPECT_EQ(Magic::getOrbDamage(hero, 0), 2);
    }
    EXPECT_TRUE(hero->isAffectedBy(Effects::AMPLIFY_MAGIC));
}

TEST_F(SpellValues, SoulAndHealingValuesAreNeverAmplifiedAndShowTheirWorking) {
    hero->getEffects()->addMagicEffect(Effects::AMPLIFY_MAGIC, 20, 1, std::nullopt);
    Magic::amplified = true;
    hero->getEquipment()->setItem(Equipment::PRI_MH, symbolWeapon());
    {
        ScriptedRandom script{D6.shows(2), D6.shows(5), D3.shows(1)};
        EXPECT_EQ(Magic::getSoulDamage(hero, 2), 2 + 5 + 2 + 1);
    }
    {
        ScriptedRandom script{D3.shows(2), D3.shows(3)};
        EXPECT_EQ(Magic::getHealValue(hero, 0, "D3"), 5);
    }
    const std::vector<std::string> soul = {"Magic.getSoulDamage:", "  damage: 7",
                                           "  damage: 9 (+ Power Level)",
                                           "  damage: 10 (+ Power Enchants)"};
    for (const auto& line : soul) {
        EXPECT_EQ(logLines(line).size(), 1u) << line;
    }
    EXPECT_EQ(logLines("Magic.getHealValue:").size(), 1u);
    EXPECT_EQ(logLines("  health: 5 (+ Power Enchants)").size(), 1u);
    EXPECT_TRUE(logLines("(+ Amplify Magic)").empty());
    hero->setIllusion(true);
    Magic::amplified = false;
    {
        ScriptedRandom script{D6.shows(4), D6.shows(4), D3.shows(1)};
        EXPECT_EQ(Magic::getOrbDamage(nullptr, 0), 4) << "no caster, no bonuses";
        EXPECT_EQ(Magic::getHealValue(hero, 0, "D6"), 0);
    }
    EXPECT_EQ(logLines("  health: 0 (- Illusion)").size(), 1u);
}

TEST_F(SpellValues, AReflectionAmuletTurnsBackAllHalfOrNothing) {
    struct Case {
        const char* name;
        int amulet; // 0 none, 1 plain, 2 blessed
        std::vector<Draw> draws;
        int reflected;
    };
    const std::vector<Case> cases = {
        {"no amulet", 0, {}, 0},
        {"six", 1, {D6.shows(6)}, 7},
        {"five", 1, {D6.shows(5)}, 3},
        {"four", 1, {D6.shows(4)}, 0},
        {"blessed second six", 2, {D6.shows(4), D6.shows(6)}, 7},
        {"blessed second five", 2, {D6.shows(1), D6.shows(5)}, 3},
        {"blessed twice nothing", 2, {D6.shows(3), D6.shows(2)}, 0},
        {"blessed first five needs no second", 2, {D6.shows(5)}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.amulet > 0) {
            wearReflection(c.amulet == 2);
        }
        ScriptedRandom script(c.draws);
        EXPECT_EQ(Magic::getReflectedDamage(goblin, 7), c.reflected);
    }
    EXPECT_EQ(Magic::getReflectedDamage(nullptr, 7), 0);
}

TEST_F(SpellValues, EnlargeOrbServesOneOrbUnlessAWandEnlargesOrAmplifies) {
    struct Case {
        const char* name;
        bool amplified;
        bool enlarged;
        bool effect;
        int radius;
        bool used;
    };
    const std::vector<Case> cases = {
        {"nothing", false, false, false, 0, false},
        {"effect", false, false, true, 1, true},
        {"wand enlarges", false, true, true, 1, false},
        {"wand amplifies", true, false, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.effect) {
            hero->getEffects()->addMagicEffect(Effects::ENLARGE_ORB, 20, 1, std::nullopt);
        }
        combatLog->takePlainLines();
        Magic::amplified = c.amplified;
        Magic::enlarged = c.enlarged;
        EXPECT_EQ(Magic::removeEnlargeOrb(hero), c.radius);
        EXPECT_EQ(hero->isAffectedBy(Effects::ENLARGE_ORB), c.effect && !c.used);
        const auto lines = combatLog->takePlainLines();
        EXPECT_EQ(lines.size(), c.used ? 1u : 0u);
        if (c.used) {
            EXPECT_EQ(lines[0], Effects::getRemoveString(*hero, Effects::ENLARGE_ORB));
        }
    }
}

TEST_F(SpellValues, RidersNeedALivingTargetAndTheirPower) {
    struct Case {
        const char* name;
        void (*apply)(const std::shared_ptr<Creature>&, const std::shared_ptr<Creature>&, int);
        int power;
        std::vector<double> draws;
        int kind;
        int duration;
        int effectPower;
    };
    const std::vector<Case> cases = {
        {"shock at 1", &Magic::applyShockedEffect, 1, {}, 0, 0, 0},
        {"shock at 5", &Magic::applyShockedEffect, 5, {}, Effects::SHOCKED, 2, 5},
        {"fire", &Magic::applyOnFireEffect, 2, {D6.shows(3).value}, Effects::ON_FIRE, 5, 2},
        {"frost", &Magic::applyChilledEffect, 1, {D6.shows(6).value}, Effects::CHILLED, 7, 1},
        {"disease at 3, lowest",
         &Magic::applyDiseaseEffect,
         3,
         {0.0, D6.shows(1).value},
         Effects::ACHING_MUSCLE,
         40,
         1},
        {"disease at 3, highest",
         &Magic::applyDiseaseEffect,
         3,
         {0.999, D6.shows(6).value},
         Effects::ACHING_MUSCLE + 8,
         90,
         1},
        {"poison",
         &Magic::applyPoisonEffect,
         2,
         {0.999, D6.shows(2).value},
         Effects::BLINDING_POISON + 10,
         40,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        {
            PlannedRandom dice(c.draws);
            c.apply(hero, goblin, c.power);
            EXPECT_EQ(dice.used(), c.draws.size());
        }
        EXPECT_EQ(goblin->getEffects()->getEffectCount(), c.kind == 0 ? 0 : 1);
        if (c.kind == 0) {
            continue;
        }
        const auto effect = goblin->getEffects()->findEffect(c.kind);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->getDuration(), c.duration);
        EXPECT_EQ(effect->getPowerLevel(), c.effectPower);
        EXPECT_EQ(effect->getSource(), std::optional<std::string>(hero->getID()));
        // A dead target gets nothing more.
        goblin->setHealth(0);
        PlannedRandom more({});
        c.apply(hero, goblin, c.power);
        EXPECT_EQ(goblin->getEffects()->getEffectCount(), 1);
    }
}

TEST_F(SpellValues, TheHerosDeathTextsNameWhoseSpellItWas) {
    EXPECT_EQ(Magic::getDamageSpellCauseOfDeath(hero, hero, "fire", "flaming orb"),
              "He died of fire damage caused by his own flaming orb.");
    EXPECT_EQ(Magic::getDamageSpellCauseOfDeath(goblin, hero, "shock", "electric orb"),
              "He died of shock damage caused by a goblin's electric orb.");
    EXPECT_EQ(Magic::getInstantDeathCauseOfDeath(goblin, hero, "turn undead"),
              "He died of an instant death effect caused by a goblin's turn undead.");
    hero->setFemale(true);
    EXPECT_EQ(Magic::getInstantDeathCauseOfDeath(hero, hero, "banish daemon"),
              "She died of an instant death effect caused by her own banish daemon.");
}

TEST_F(SpellValues, EachLogLineIsWrittenOnlyWhenItsConditionHolds) {
    auto sword = Item::createItem("Sword", true);
    auto scroll = std::make_shared<Scroll>();
    scroll->setEffect(Scrolls::LIGHT);
    auto wand = std::make_shared<Wand>();
    wand->setEffect(Wands::BURNING);
    auto amulet = std::make_shared<Amulet>();
    amulet->setEffect(Amulets::EVOCATION);
    hero->getEffects()->addMagicEffect(Effects::MAGE_ARMOUR, 20, 1, std::nullopt);
    const auto armour = hero->getEffects()->findEffect(Effects::MAGE_ARMOUR);
    const std::string sw = sword->getTheName(false).value_or("?");
    const std::string Sw = sword->getTheName(true).value_or("?");
    const std::string sc = scroll->getTheName(false).value_or("?");
    const std::string Sc = scroll->getTheName(true).value_or("?");
    const std::string wa = wand->getTheName(false).value_or("?");
    const std::string Wa = wand->getTheName(true).value_or("?");
    const std::string Ev = Amulets::getUpperCaseSpellName(Amulets::EVOCATION).value_or("?");
    const std::string ev = Amulets::getLowerCaseSpellName(Amulets::EVOCATION).value_or("?");
    const std::string Door = "The door";
    using C = std::shared_ptr<Creature>;
    struct Case {
        const char* name;
        std::function<void(const C& caster, const C& target)> print;
        std::string line;
        bool forGoblin; // also written when the goblin casts at the hero
    };
    const int orb = Spells::FLAMING_ORB;
    const int fail = Dice::FAILURE;
    const std::vector<Case> cases = {
        {"spell hits", [&](const C& c, const C& t) { Magic::printSpellHits(c, t, orb, 1); },
         "Flaming orb hits the goblin.", false},
        {"spell misses", [&](const C& c, const C& t) { Magic::printSpellHits(c, t, orb, fail); },
         "Flaming orb misses its target and hits a goblin instead.", false},
        {"spell hits place",
         [&](const C& c, const C&) { Magic::printSpellHits(level, c, orb, 1, 2, 1); },
         "Flaming orb hits the door.", false},
        {"spell misses place",
         [&](const C& c, const C&) { Magic::printSpellHits(level, c, orb, fail, 1, 0); },
         "Flaming orb misses its target and hits a floor instead.", false},
        {"amulet hits", [&](const C& c, const C& t) { Magic::printAmuletHits(c, t, amulet); },
         Ev + " hits the goblin.", false},
        {"amulet hits place",
         [&](const C& c, const C&) { Magic::printAmuletHits(level, c, amulet, 1, 0); },
         Ev + " hits the floor.", false},
        {"scroll hits", [&](const C& c, const C& t) { Magic::printScrollHits(c, t, scroll); },
         Sc + " hits the goblin.", false},
        {"scroll hits place",
         [&](const C& c, const C&) { Magic::printScrollHits(level, c, scroll, 1, 0); },
         Sc + " hits the floor.", false},
        {"wand hits", [&](const C& c, const C& t) { Magic::printWandHits(c, t, wand); },
         Wa + " hits the goblin.", false},
        {"wand hits place",
         [&](const C& c, const C&) { Magic::printWandHits(level, c, wand, 1, 0); },
         Wa + " hits the floor.", false},
        {"spell no effect",
         [&](const C& c, const C& t) { Magic::printSpellHasNoEffect(c, t, orb); },
         "Flaming orb has no effect on the goblin.", false},
        {"spell no effect place",
         [&](const C& c, const C&) { Magic::printSpellHasNoEffect(level, c, orb, 1, 0); },
         "Flaming orb has no effect on the floor.", false},
        {"spell no effect item",
         [&](const C& c, const C&) { Magic::printSpellHasNoEffect(c, sword, orb); },
         "Flaming orb has no effect on " + sw + ".", false},
        {"amulet no effect",
         [&](const C& c, const C& t) { Magic::printAmuletHasNoEffect(c, t, amulet); },
         Ev + " has no effect on the goblin.", false},
        {"amulet no effect place",
         [&](const C& c, const C&) { Magic::printAmuletHasNoEffect(level, c, amulet, 1, 0); },
         Ev + " has no effect on the floor.", false},
        {"amulet no effect item",
         [&](const C& c, const C&) { Magic::printAmuletHasNoEffect(c, sword, amulet); },
         Ev + " has no effect on " + sw + ".", false},
        {"scroll no effect",
         [&](const C& c, const C&) { Magic::printScrollHasNoEffect(c, scroll); },
         Sc + " didn't seem to have any effect.", false},
        {"scroll no effect creature",
         [&](const C& c, const C& t) { Magic::printScrollHasNoEffect(c, t, scroll); },
         Sc + " has no effect on the goblin.", false},
        {"scroll no effect place",
         [&](const C& c, const C&) { Magic::printScrollHasNoEffect(level, c, scroll, 1, 0); },
         Sc + " has no effect on the floor.", false},
        {"scroll no effect item",
         [&](const C& c, const C&) { Magic::printScrollHasNoEffect(c, sword, scroll); },
         Sc + " has no effect on " + sw + ".", false},
        {"wand no effect", [&](const C& c, const C&) { Magic::printWandHasNoEffect(c, wand); },
         Wa + " didn't seem to have any effect.", false},
        {"wand no effect creature",
         [&](const C& c, const C& t) { Magic::printWandHasNoEffect(c, t, wand); },
         Wa + " has no effect on the goblin.", false},
        {"wand no effect place",
         [&](const C& c, const C&) { Magic::printWandHasNoEffect(level, c, wand, 1, 0); },
         Wa + " has no effect on the floor.", false},
        {"wand no effect item",
         [&](const C& c, const C&) { Magic::printWandHasNoEffect(c, sword, wand); },
         Wa + " has no effect on " + sw + ".", false},
        {"item destroyed by spell",
         [&](const C& c, const C&) {
             Magic::printItemIsDestroyedBy(c, sword, Spells::DISPEL_MAGIC);
         },
         Sw + " is destroyed by dispel magic.", false},
        {"item destroyed by scroll",
         [&](const C& c, const C&) { Magic::printItemIsDestroyedBy(c, sword, scroll); },
         Sw + " is destroyed by " + sc + ".", false},
        {"item destroyed by wand",
         [&](const C& c, const C&) { Magic::printItemIsDestroyedBy(c, sword, wand); },
         Sw + " is destroyed by " + wa + ".", false},
        {"tile destroyed by spell",
         [&](const C& c, const C&) { Magic::printTileIsDestroyedBy(c, door, orb); },
         Door + " is destroyed by the flaming orb.", false},
        {"tile destroyed by scroll",
         [&](const C& c, const C&) { Magic::printTileIsDestroyedBy(c, door, scroll); },
         Door + " is destroyed by " + sc + ".", false},
        {"tile destroyed by amulet",
         [&](const C& c, const C&) { Magic::printTileIsDestroyedBy(c, door, amulet); },
         Door + " is destroyed by the " + ev + ".", false},
        {"tile destroyed by wand",
         [&](const C& c, const C&) { Magic::printTileIsDestroyedBy(c, door, wand); },
         Door + " is destroyed by " + wa + ".", false},
        {"gained",
         [&](const C& c, const C& t) {
             Magic::printCreatureHasGainedEffect(c, t, Spells::MAGE_ARMOUR);
         },
         "Goblin has gained mage armour.", false},
        {"lost", [&](const C& c, const C&) { Magic::printCreatureHasLostEffect(c, hero, armour); },
         Effects::getRemoveString(*hero, Effects::MAGE_ARMOUR).value_or("?"), false},
        {"refreshed",
         [&](const C& c, const C& t) { Magic::printEffectHasRefreshed(c, t, Spells::MAGE_ARMOUR); },
         "Goblin's mage armour has been refreshed.", false},
        {"affected",
         [&](const C& c, const C& t) {
             Magic::printCreatureIsAffectedBy(c, t, Spells::ENSLAVE_DAEMON);
         },
         "The goblin is affected by enslave daemon.", false},
        // The hero sees the goblin two cells away across the open door's row.
        {"conjured", [&](const C& c, const C& t) { Magic::printConjureCreature(level, c, t); },
         "A goblin appears out of thin air.", true},
        {"animated", [&](const C& c, const C& t) { Magic::printAnimateCreature(level, c, t, t); },
         "The goblin is reanimated as a goblin.", true},
        {"resurrected", [&](const C& c, const C& t) { Magic::printResurrectCreature(level, c, t); },
         "The goblin is resurrected.", true},
        {"no longer blessed",
         [&](const C& c, const C&) { Magic::printItemIsNoLongerBlessed(c, sword); },
         Sw + " is no longer blessed.", false},
        {"no longer cursed",
         [&](const C& c, const C&) { Magic::printItemIsNoLongerCursed(c, sword); },
         Sw + " is no longer cursed.", false},
        {"repairs", [&](const C& c, const C&) { Magic::printShinesAndRepairsItself(c, sword); },
         Sw + " shines and repairs itself.", false},
        {"divine light", [&](const C& c, const C&) { Magic::printRadiatesDivineLight(c, sword); },
         Sw + " radiates a divine light for a moment.", false},
    };
    door->setClosed(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        combatLog->takePlainLines();
        c.print(hero, goblin);
        const auto lines = combatLog->takePlainLines();
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{c.line});
        }
        c.print(goblin, goblin);
        EXPECT_EQ(combatLog->takePlainLines().size(), c.forGoblin ? 1u : 0u);
    }
    // What is about the hero is told to the hero whoever casts.
    Magic::printCreatureHasGainedEffect(goblin, hero, Spells::MAGE_ARMOUR);
    Magic::printEffectHasRefreshed(goblin, hero, Spells::MAGE_ARMOUR);
    // The hero's own spell on the hero has no hit line; a wand's has.
    Magic::printSpellHits(hero, hero, orb, 1);
    Magic::printWandHits(hero, hero, wand);
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"You have gained mage armour.",
                                        "Your mage armour is refreshed.", Wa + " hits you."}));
    // Missing arguments write nothing.
    Magic::printSpellHits(hero, nullptr, orb, 1);
    Magic::printSpellHits(nullptr, hero, orb, 1, 1, 0);
    Magic::printItemIsDestroyedBy(hero, nullptr, orb);
    Magic::printTileIsDestroyedBy(hero, nullptr, orb);
    Magic::printCreatureHasLostEffect(hero, hero, nullptr);
    Magic::printConjureCreature(level, hero, nullptr);
    Magic::printScrollHasNoEffect(hero, std::shared_ptr<Scroll>());
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

} // namespace
} // namespace quarn
