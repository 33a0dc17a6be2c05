#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Ring.h"
#include "equipment/Tool.h"
#include "equipment/Wand.h"
#include "knowledge/Rings.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

class SpellFrame : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = test::levelOf({".....", ".....", "....."});
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        level->addCreature(hero, 1, 1);
        hero->setHealth(hero->getMaxHealth());
        goblin = TestCreature::make("Goblin");
        goblin->setAbilities(7, 7, 7, 7);
        level->addCreature(goblin, 3, 1);
        goblin->setHealth(goblin->getMaxHealth());
        combatLog->takePlainLines();
    }

    static std::shared_ptr<Wand> wand(int charges) {
        auto w = std::make_shared<Wand>();
        w->setEffect(Wands::CHANNELING);
        w->setCharges(charges);
        return w;
    }

    static std::shared_ptr<Item> soulGem() { return Item::createItem("Soul Gem", true); }

    // A worn ring of the kind, for the immunities it gives.
    void wearRing(int kind) {
        auto ring = Item::createItem(Rings::getName(kind).value_or("?"), true);
        ASSERT_TRUE(ring);
        ASSERT_EQ(hero->getEquipment()->setItem(Equipment::RING_1, ring), nullptr);
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> goblin;
};

TEST_F(SpellFrame, TheToHitCheckPaysChannelsOrRefusesBeforeItRolls) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Creature>(SpellFrame&)> caster;
        std::vector<Draw> draws;
        int result;
        int energyLost;
        int healthLost;
        std::string cause;
    };
    const auto heroAt = [](int energy, int health) {
        return [energy, health](SpellFrame& f) -> std::shared_ptr<Creature> {
            f.hero->adjustEnergy(energy - f.hero->getEnergy());
            f.hero->setHealth(health);
            return f.hero;
        };
    };
    const auto channelling = [](bool cursed, bool blessed, bool asWand) {
        return [=](SpellFrame& f) -> std::shared_ptr<Creature> {
            std::shared_ptr<Item> item =
                asWand ? std::shared_ptr<Item>(wand(3)) : std::make_shared<Ring>();
            item->setCursed(cursed);
            item->setBlessed(blessed);
            f.hero->setChanneler(item);
            return f.hero;
        };
    };
    const std::vector<Case> cases = {
        {"no caster",
         [](SpellFrame&) { return std::shared_ptr<Creature>(); },
         {},
         Dice::IMPOSSIBLE,
         0,
         0,
         ""},
        // A channelled item rolls nothing, costs nothing and ignores silence.
        {"cursed wand channel",
         channelling(true, false, true),
         {},
         Dice::CRITICAL_FAILURE,
         0,
         0,
         ""},
        {"blessed ring channel",
         channelling(false, true, false),
         {},
         Dice::CRITICAL_SUCCESS,
         0,
         0,
         ""},
        {"plain wand channel", channelling(false, false, true), {}, Dice::SUCCESS, 0, 0, ""},
        {"silenced",
         [](SpellFrame& f) -> std::shared_ptr<Creature> {
             f.hero->getEffects()->addStatusEffect(Effects::SILENCED, 10, 0, std::nullopt);
             return f.hero;
         },
         {},
         Dice::IMPOSSIBLE,
         0,
         0,
         ""},
        {"energy pays", heroAt(4, 20), {D6.shows(4), D6.shows(3)}, Dice::SUCCESS, 1, 0, ""},
        // Without energy, D3 health; the lost health sounds its cue.
        {"health pays",
         heroAt(0, 20),
         {D3.shows(3), Draw(0.5, "cue"), D6.shows(2), D6.shows(3)},
         Dice::FAILURE,
         0,
         3,
         ""},
        {"the cost kills the hero",
         heroAt(0, 2),
         {D3.shows(2), Draw(0.5, "cue")},
         Dice::IMPOSSIBLE,
         0,
         2,
         "He died of strain caused by casting a spell without energy."},
        {"the cost kills a goblin",
         [](SpellFrame& f) -> std::shared_ptr<Creature> {
             f.goblin->adjustEnergy(-f.goblin->getEnergy());
             f.goblin->setHealth(1);
             return f.goblin;
         },
         {D3.shows(1), Draw(0.5, "cue")},
         Dice::IMPOSSIBLE,
         0,
         1,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        hero->setFemale(false);
        const auto caster = c.caster(*this);
        const auto channeler = caster ? caster->getChanneler() : nullptr;
        const auto channelWand = std::dynamic_pointer_cast<Wand>(channeler);
        const int energy = caster ? caster->getEnergy() : 0;
        const int health = caster ? caster->getHealth() : 0;
        {
            ScriptedRandom script(c.draws);
            EXPECT_EQ(Magic::spellToHitCheck(caster, 0, 0, Spells::FLAMING_ORB), c.result);
        }
        if (!caster) {
            continue;
        }
        EXPECT_EQ(energy - caster->getEnergy(), c.energyLost);
        EXPECT_EQ(health - caster->getHealth(), c.healthLost);
        EXPECT_FALSE(caster->isChanneling()) << "a channel serves one cast";
        if (channelWand) {
            EXPECT_EQ(channelWand->getCharges(), 2);
        }
        EXPECT_EQ(hero->getCauseOfDeath().value_or(""), c.cause);
    }
}

TEST_F(SpellFrame, EveryOneOfTheThirtyBitsHasItsOwnHandler) {
    using H = Magic::SpellHandler;
    const std::vector<std::pair<int, H>> expected = {
        {Spells::CURE_DISEASE, &Magic::handleCureDisease},
        {Spells::CURE_POISON, &Magic::handleCurePoison},
        {Spells::DISPEL_MAGIC, &Magic::handleDispelMagic},
        {Spells::DIVINE_GRACE, &Magic::handleDivineGrace},
        {Spells::DIVINE_MIGHT, &Magic::handleDivineMight},
        {Spells::DIVINE_REACH, &Magic::handleDivineReach},
        {Spells::HEALING_TOUCH, &Magic::handleHealingTouch},
        {Spells::HEALING_WAVE, &Magic::handleHealingWave},
        {Spells::RENEWING_TOUCH, &Magic::handleRenewingTouch},
        {Spells::TURN_UNDEAD, &Magic::handleTurnUndead},
        {Spells::AMPLIFY_MAGIC, &Magic::handleAmplifyMagic},
        {Spells::ELECTRIC_ORB, &Magic::handleElectricOrb},
        {Spells::ENLARGE_ORB, &Magic::handleEnlargeOrb},
        {Spells::FLAMING_ORB, &Magic::handleFlamingOrb},
        {Spells::FROZEN_ORB, &Magic::handleFrozenOrb},
        {Spells::ILLUMINATION, &Magic::handleIllumination},
        {Spells::MAGE_ARMOUR, &Magic::handleMageArmour},
        {Spells::MIRROR_IMAGE, &Magic::handleMirrorImage},
        {Spells::REMOVE_CURSE, &Magic::handleRemoveCurse},
        {Spells::TELEKINESIS, &Magic::handleTelekinesis},
        {Spells::BANISH_DAEMON, &Magic::handleBanishDaemon},
        {Spells::BESTOW_CURSE, &Magic::handleBestowCurse},
        {Spells::CAPTURE_SOUL, &Magic::handleCaptureSoul},
        {Spells::DEMONIC_VISAGE, &Magic::handleDemonicVisage},
        {Spells::ENSLAVE_DAEMON, &Magic::handleEnslaveDaemon},
        {Spells::PLANE_SHIFT, &Magic::handlePlaneShift},
        {Spells::RELEASE_SOUL, &Magic::handleReleaseSoul},
        {Spells::SUMMON_DAEMON, &Magic::handleSummonDaemon},
        {Spells::VENOMOUS_ORB, &Magic::handleVenomousOrb},
        {Spells::VIRULENT_ORB, &Magic::handleVirulentOrb},
    };
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(Spells::ENTRIES));
    for (const auto& [bit, handler] : expected) {
        SCOPED_TRACE(bit);
        EXPECT_EQ(Magic::getSpellHandler(bit), handler);
    }
    for (const int value : {0, -1, Spells::ARCANE_SPELLS, Spells::FLAMING_ORB | Spells::CURE_POISON,
                            Spells::CELESTIAL_MASK}) {
        EXPECT_EQ(Magic::getSpellHandler(value), nullptr) << value;
    }
}

TEST_F(SpellFrame, EachBitLandsThroughItsOwnHandlerWithTheResultInItsPlace) {
    // A failed result has the handler write the miss form of its hit line with its own spell's
    // name: with power and result swapped it would read the power 0 as a plain hit.
    for (int index = 0; index < Spells::ENTRIES; ++index) {
        const int spell = 1 << index;
        const auto name = Spells::getUpperCaseName(spell).value_or("?");
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        {
            test::PlannedRandom rest({});
            Magic::handleSpellHit(level, hero, spell, Dice::FAILURE, 0, 4, 2, false);
        }
        const auto lines = combatLog->takePlainLines();
        const auto miss = name + " misses its target and hits ";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(miss, 0) == 0;
        })) << ::testing::PrintToString(lines);
    }
}

TEST_F(SpellFrame, TheLandingHandsPowerBeforeResultToTheHandler) {
    // Power 4 halves to a curse of power 2; a critical result curses without the 2D6.
    auto gem = std::dynamic_pointer_cast<Tool>(Item::createItem("Black Soul Gem", true));
    ASSERT_TRUE(gem);
    gem->setSubType(Tool::SOUL_OF_SLOTH);
    hero->getItemArray()->addItem(gem);
    {
        ScriptedRandom script{D6.shows(2)};
        Magic::handleSpellHit(level, hero, Spells::BESTOW_CURSE, Dice::CRITICAL_SUCCESS, 4, 3, 1,
                              false);
    }
    const auto curse = goblin->getEffects()->findEffect(Effects::CURSE_OF_AGONY + 7);
    ASSERT_TRUE(curse);
    EXPECT_EQ(curse->getPowerLevel(), 2);
    EXPECT_EQ(curse->getDuration(), (2 + 4) * 10);
}

TEST_F(SpellFrame, WhatTheLandingRefusesLeavesOnlyADebugLine) {
    struct Case {
        const char* name;
        std::shared_ptr<Area> area;
        std::shared_ptr<Creature> caster;
        int spell;
        int result;
        int power;
        const char* debug;
    };
    const std::vector<Case> cases = {
        {"arcane bit", level, hero, Spells::ARCANE_SPELLS, Dice::SUCCESS, 1,
         "Magic.handleSpellHit is trying to handle 1073741824 even when it shouldn't!"},
        {"no bit", level, hero, 0, Dice::SUCCESS, 1,
         "Magic.handleSpellHit is trying to handle 0 even when it shouldn't!"},
        {"two bits", level, hero, Spells::BESTOW_CURSE | Spells::FLAMING_ORB, Dice::SUCCESS, 1,
         "Magic.handleSpellHit is trying to handle 2105344 even when it shouldn't!"},
        {"result 16", level, hero, Spells::BESTOW_CURSE, Dice::IMPOSSIBLE, 1,
         "Magic.handleSpellHit ignores the result 16"},
        {"negative power", level, hero, Spells::BESTOW_CURSE, Dice::SUCCESS, -1, nullptr},
        {"no caster", level, nullptr, Spells::BESTOW_CURSE, Dice::SUCCESS, 1, nullptr},
        {"no level", nullptr, hero, Spells::BESTOW_CURSE, Dice::SUCCESS, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = logText();
        {
            ScriptedRandom none{};
            Magic::handleSpellHit(c.area, c.caster, c.spell, c.result, c.power, 3, 1, true);
        }
        const auto written = logText().substr(before.size());
        if (c.debug) {
            EXPECT_EQ(count(written, c.debug), 1) << written;
        } else {
            EXPECT_EQ(written.find("Magic."), std::string::npos) << written;
        }
    }
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    EXPECT_TRUE(view->spellEffects.empty());
    EXPECT_EQ(goblin->getEffects()->getEffectCount(), 0);
}

TEST_F(SpellFrame, ReleaseSoulSpendsOneGemEvenOnAnEmptyCell) {
    auto pack = hero->getItemArray();
    auto potion = std::make_shared<Potion>();
    pack->addItem(soulGem());
    pack->addItem(potion);
    {
        ScriptedRandom script{0.0};
        Magic::handleSpellHit(level, hero, Spells::RELEASE_SOUL, Dice::SUCCESS, 1, 4, 2, true);
    }
    EXPECT_FALSE(pack->contains(std::string("Soul Gem")));
    EXPECT_TRUE(pack->contains(potion));
    ASSERT_EQ(view->spellEffects.size(), 1u);
    EXPECT_EQ(view->spellEffects[0].spell, Spells::RELEASE_SOUL);
    // Without a gem the spell still lands and nothing else is taken.
    {
        ScriptedRandom none{};
        Magic::handleSpellHit(level, hero, Spells::RELEASE_SOUL, Dice::SUCCESS, 1, 4, 2, false);
    }
    EXPECT_TRUE(pack->contains(potion));
}

TEST_F(SpellFrame, TheEnlargedFormIsAskedBeforeTheOrbCanUseItUp) {
    hero->getEffects()->addMagicEffect(Effects::ENLARGE_ORB, 20, 1, hero->getID());
    {
        // Whatever the orb rolls is not planned here.
        test::PlannedRandom rest({});
        Magic::handleSpellHit(level, hero, Spells::FLAMING_ORB, Dice::SUCCESS, 1, 4, 2, true);
    }
    ASSERT_EQ(view->spellEffects.size(), 1u);
    EXPECT_EQ(view->spellEffects[0].spell, Spells::FLAMING_ORB);
    EXPECT_TRUE(view->spellEffects[0].alternative);
    EXPECT_FALSE(hero->isAffectedBy(Effects::ENLARGE_ORB)) << "the orb used it up";
    // So the next orb shows the plain form.
    {
        test::PlannedRandom rest({});
        Magic::handleSpellHit(level, hero, Spells::FLAMING_ORB, Dice::SUCCESS, 1, 4, 2, true);
    }
    ASSERT_EQ(view->spellEffects.size(), 2u);
    EXPECT_FALSE(view->spellEffects[1].alternative);
}

TEST_F(SpellFrame, ACastOnAnItemShowsItsEffectOnTheCasterAndIgnoresOtherSpells) {
    auto pack = hero->getItemArray();
    auto gem = soulGem();
    pack->addItem(gem);
    auto ring = std::make_shared<Ring>();
    pack->addItem(ring);
    {
        // Any spell but the three item spells is ignored silently, though its effect shows.
        ScriptedRandom none{};
        Magic::handleSpellHitOnItem(hero, ring, Spells::FLAMING_ORB, Dice::SUCCESS, 2);
        Magic::handleSpellHitOnItem(hero, ring, Spells::RELEASE_SOUL, Dice::IMPOSSIBLE, 2);
        Magic::handleSpellHitOnItem(hero, ring, Spells::RELEASE_SOUL, Dice::SUCCESS, -1);
        Magic::handleSpellHitOnItem(nullptr, ring, Spells::RELEASE_SOUL, Dice::SUCCESS, 2);
        Magic::handleSpellHitOnItem(hero, nullptr, Spells::RELEASE_SOUL, Dice::SUCCESS, 2);
    }
    ASSERT_EQ(view->spellEffects.size(), 1u);
    EXPECT_EQ(view->spellEffects[0].x, hero->getX());
    EXPECT_FALSE(view->spellEffects[0].alternative);
    EXPECT_TRUE(pack->contains(gem));
    EXPECT_EQ(count(logText(), "Magic.handleSpellHitOnItem ignores the result 16"), 1);
    {
        // The only gem may be the target itself.
        test::PlannedRandom rest({0.0});
        Magic::handleSpellHitOnItem(hero, gem, Spells::RELEASE_SOUL, Dice::SUCCESS, 2);
    }
    EXPECT_FALSE(pack->contains(gem));
    EXPECT_EQ(view->spellEffects.size(), 2u);
}

TEST_F(SpellFrame, AMiscastFizzlesOnTheImmuneAndStillDrainsAnEmptyCaster) {
    struct Case {
        const char* name;
        int face;
        std::function<void(SpellFrame&)> prepare;
        std::vector<Draw> more;
        const char* line;
        int effect;
        int duration;
    };
    const auto fiveDice =
        std::vector<Draw>{D6.shows(1), D6.shows(2), D6.shows(3), D6.shows(4), D6.shows(6)};
    const std::vector<Case> cases = {
        {"fear", 2, [](SpellFrame&) {}, fiveDice, "A sudden sensation of horror overcomes you.",
         Effects::AFRAID, 16},
        {"fearless",
         2,
         [](SpellFrame& f) { f.wearRing(Rings::FORTITUDE); },
         {},
         "But apparently the spell just fizzles.",
         0,
         0},
        {"silence", 3, [](SpellFrame&) {}, fiveDice,
         "Your lips can't seem to keep up with your brain.", Effects::SILENCED, 160},
        {"unsilenceable",
         3,
         [](SpellFrame& f) { f.wearRing(Rings::CLARITY); },
         {},
         "But apparently the spell just fizzles.",
         0,
         0},
        {"drained at 0",
         4,
         [](SpellFrame& f) { f.hero->adjustEnergy(-f.hero->getEnergy()); },
         {},
         "The spell drains you dry before fizzling out.",
         0,
         0},
        {"levitated", 5, [](SpellFrame&) {}, fiveDice,
         "You suddenly see things from a new perspective.", Effects::LEVITATED, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.prepare(*this);
        std::vector<double> draws{D6.shows(c.face).value};
        for (const auto& d : c.more) {
            draws.push_back(d.value);
        }
        {
            test::PlannedRandom dice(draws);
            Magic::handleMiscast(hero);
            EXPECT_GE(dice.used(), draws.size());
        }
        // A new effect writes its own line after the miscast's.
        const auto lines = combatLog->takePlainLines();
        ASSERT_EQ(lines.size(), c.effect != 0 ? 3u : 2u);
        EXPECT_EQ(lines[0], "You have a feeling that the spell didn't come out right.");
        EXPECT_EQ(lines[1], c.line);
        EXPECT_EQ(view->miscastEffects.size(), 1u);
        if (c.effect != 0) {
            const auto effect = hero->getEffects()->findEffect(c.effect);
            ASSERT_TRUE(effect);
            EXPECT_EQ(effect->getDuration(), c.duration);
            EXPECT_EQ(effect->getPowerLevel(), 5);
        } else {
            EXPECT_EQ(hero->getEffects()->getEffectCount(), 0);
        }
    }
}

TEST_F(SpellFrame, AGoblinsMiscastWritesNoLineOfItsOwn) {
    {
        test::PlannedRandom dice({D6.shows(4).value});
        Magic::handleMiscast(goblin);
    }
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    EXPECT_EQ(goblin->getEnergy(), 0);
    EXPECT_EQ(view->miscastEffects.size(), 1u);
    Magic::handleMiscast(nullptr);
    EXPECT_EQ(view->miscastEffects.size(), 1u);
}

} // namespace
} // namespace quarn
