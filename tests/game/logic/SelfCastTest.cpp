/*
 * Tests spells cast on the caster or on an item: what is paid, what is logged, what lands and when
 * the cast is refused. The fixture keeps the hero at cell 1, 2 and holds on to the fake dungeon
 * view, which records the spell and miscast effects shown. In the table tests a case first sets up
 * its caster or item, then makes the call under a PlannedRandom that supplies the dice, and lastly
 * compares the result with its row. The casters are shared by the cases of a test, so energy,
 * lasting effects and recorded output have to be reset between them.
 */
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::PlannedRandom;
using Effect = test::FakeGameAnimation::SpellEffect;

class SelfCast : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = test::levelOf({".....", ".....", "....."});
        hero = Player::create();
        hero->setName("Aldo");
        hero->setAbilities(7, 7, 7, 7); // every modifier 0
        level->addCreature(hero, 1, 2);
        hero->setHealth(hero->getMaxHealth());
        Singletons::player = hero;
        combatLog->takePlainLines();
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(SelfCast, TheSpellLandsAtOnceOnTheCastersCellWithTheRolledResult) {
    struct Case {
        const char* what;
        int energy;
        std::vector<test::Draw> draws;
        bool used;
        int energyLost;
        // None where the miscast's own harm follows.
        std::optional<int> healthLost;
        bool lands;
        bool miscasts;
    };
    // Two D6 decide the cast, and both a success and a plain failure cost 1 energy. At energy 0 a
    // D3 is drawn ahead of them: its 2 is taken from health and energy stays at 0.
    const Case cases[] = {
        {"a success", 5, {D6.shows(6), D6.shows(5)}, true, 1, 0, true, false},
        // A miss lands too, on the caster's own cell: nothing drifts.
        {"a failure", 5, {D6.shows(1), D6.shows(2)}, true, 1, 0, true, false},
        {"the price in health comes first",
         0,
         {D3.shows(2), test::Draw(0.5, "cue"), D6.shows(6), D6.shows(5)},
         true,
         0,
         2,
         true,
         false},
        // Two ones: the miscast's D6 of 1. The price is paid and the harm done, so the turn
        // is used and the creatures act.
        {"a critical failure",
         5,
         {D6.shows(1), D6.shows(1), D6.shows(1)},
         true,
         1,
         std::nullopt,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left the armour on the hero, and this one must start without
        // it.
        if (auto armour = hero->getEffects()->findEffect(Effects::MAGE_ARMOUR)) {
            hero->getEffects()->removeEffect(armour);
        }
        // adjustEnergy takes a difference, not a level. After the first case the hero has 4, so
        // the second adds 5 - 4 = 1; the health case then goes from 4 to 0 with -4.
        hero->adjustEnergy(c.energy - hero->getEnergy());
        hero->setHealth(hero->getMaxHealth());
        view->spellEffects.clear();
        view->miscastEffects.clear();
        // Read after the refill above, so the losses below are those of this cast alone.
        const int health = hero->getHealth();
        const int energy = hero->getEnergy();
        bool used = false;
        std::vector<std::string> lines;
        {
            std::vector<double> planned;
            for (const auto& draw : c.draws) {
                planned.push_back(draw.value);
            }
            // The plan lives as long as this block: it covers the cast and is gone before the
            // checks.
            PlannedRandom dice(planned);
            used = Actions::selfCast(level, hero, Spells::MAGE_ARMOUR);
            lines = combatLog->takePlainLines();
        }
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(energy - hero->getEnergy(), c.energyLost);
        if (c.healthLost) {
            EXPECT_EQ(health - hero->getHealth(), *c.healthLost);
        }
        // The cell is the one SetUp gave the hero. Comparing whole vectors also fails if a second
        // effect is shown or the spell lands elsewhere.
        const std::vector<Effect> landed{{Spells::MAGE_ARMOUR, 1, 2, false}};
        EXPECT_EQ(view->spellEffects, c.lands ? landed : std::vector<Effect>{});
        EXPECT_EQ(view->miscastEffects.size(), c.miscasts ? 1u : 0u);
        // An assertion that stops the test, because front() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        // Success and failure both open with the ordinary cast line; a critical failure must open
        // with something else.
        EXPECT_EQ(lines.front() == "You cast mage armour on yourself.", c.lands);
    }
}

TEST_F(SelfCast, AnotherCasterIsNamedOnlyWhenPrintingAndTheSpellOnlyWhenTheHeroKnowsIt) {
    auto orc = test::TestCreature::make("Orc");
    orc->setAbilities(7, 7, 7, 7);
    level->addCreature(orc, 3, 1);
    orc->setHealth(orc->getMaxHealth());
    const std::string self = Singletons::getPronounString(4, false, orc).value_or("?");
    struct Case {
        bool known;
        bool print;
        std::string line;
    };
    // The last row has the spell known, so its silence can come only from print being false.
    const Case cases[] = {
        {false, true, "Orc casts a spell on " + self + "."},
        {true, true, "Orc casts mage armour on " + self + "."},
        {true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        hero->setSpellKnown(Spells::MAGE_ARMOUR, c.known);
        // With energy in hand the price isn't taken in health, so no D3 is drawn ahead of the two
        // planned D6.
        orc->adjustEnergy(5 - orc->getEnergy());
        view->spellEffects.clear();
        PlannedRandom dice({D6.shows(6).value, D6.shows(5).value});
        EXPECT_TRUE(Actions::selfCast(level, orc, Spells::MAGE_ARMOUR, c.print));
        const auto lines = combatLog->takePlainLines();
        // Where a line is expected, it must come first. For the empty line both sides must be
        // false, which still lets the spell log other messages, such as one about its result.
        EXPECT_EQ(!lines.empty() && lines.front() == c.line, !c.line.empty()) << lines.size();
        for (const auto& line : lines) {
            // This narrows the unprinted case, where no line may contain "casts". In the other
            // cases both sides are the same search.
            EXPECT_EQ(line.find("casts"), c.line.empty() ? std::string::npos : line.find("casts"));
        }
        EXPECT_EQ(view->spellEffects,
                  (std::vector<Effect>{{Spells::MAGE_ARMOUR, orc->getX(), orc->getY(), false}}));
    }
}

TEST_F(SelfCast, NothingIsPaidWithoutAnAreaACasterOrASpell) {
    const int energy = hero->getEnergy();
    // With no values planned and used() still 0 at the end, the test shows that these calls return
    // before any die is rolled.
    PlannedRandom dice({});
    EXPECT_FALSE(Actions::selfCast(nullptr, hero, Spells::MAGE_ARMOUR));
    EXPECT_FALSE(Actions::selfCast(level, nullptr, Spells::MAGE_ARMOUR));
    EXPECT_FALSE(Actions::selfCast(level, hero, 0));
    EXPECT_FALSE(Actions::selfCast(level, hero, -4));
    EXPECT_EQ(dice.used(), 0u);
    EXPECT_EQ(hero->getEnergy(), energy);
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

TEST_F(SelfCast, ASpellOnAnItemIsRefusedBeforeItsPriceAndElseLandsOnTheItem) {
    struct Case {
        const char* what;
        int spell;
        std::vector<double> draws;
        bool used;
        int energyLost;
        std::string line;
        bool lands;
        bool miscasts;
    };
    // The electric orb has no draws because it is refused before the dice and the price. The empty
    // line of the critical failure means that its wording is left unchecked, not that the log must
    // be silent.
    const Case cases[] = {
        {"only three spells may target items",
         Spells::ELECTRIC_ORB,
         {},
         false,
         0,
         "You can't cast electric orb on a cursed dagger.",
         false,
         false},
        {"a success",
         Spells::REMOVE_CURSE,
         {D6.shows(6).value, D6.shows(5).value},
         true,
         1,
         "You cast remove curse on a cursed dagger.",
         true,
         false},
        {"a critical failure",
         Spells::REMOVE_CURSE,
         {D6.shows(1).value, D6.shows(1).value, D6.shows(1).value},
         true,
         1,
         "",
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dagger for each case, since a successful cast may have lifted the curse from the
        // last one.
        auto dagger = Item::createItem("Dagger");
        dagger->setIdentified(true);
        // A random dagger may have come blessed.
        dagger->setBlessed(false);
        dagger->setCursed(true);
        hero->getItemArray()->addItem(dagger);
        hero->adjustEnergy(hero->getMaxEnergy() - hero->getEnergy());
        const int energy = hero->getEnergy();
        view->spellEffects.clear();
        view->miscastEffects.clear();
        // Drops earlier sounds, because a refusal is compared with the whole output and must have
        // left exactly one cue.
        output->take();
        bool used = false;
        {
            PlannedRandom dice(c.draws);
            used = Actions::selfCastOnItem(hero, dagger, c.spell);
            // At least, not exactly: all the planned values must be drawn, but the cast may go on
            // to draw more for other things.
            EXPECT_GE(dice.used(), c.draws.size());
        }
        const auto lines = combatLog->takePlainLines();
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(energy - hero->getEnergy(), c.energyLost);
        if (!c.line.empty()) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front(), c.line);
        }
        EXPECT_EQ(!view->spellEffects.empty(), c.lands);
        EXPECT_EQ(view->miscastEffects.size(), c.miscasts ? 1u : 0u);
        if (!c.used) {
            EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/cantUse.wav"});
            EXPECT_TRUE(dagger->isCursed());
        }
    }
}

// Sets the kind's name as well as its effect, so that a log line can be matched as text, as with
// "scroll of identify".
std::shared_ptr<Scroll> scrollOf(int effect) {
    auto scroll = std::make_shared<Scroll>();
    scroll->setEffect(effect);
    scroll->setName(Scrolls::getName(effect));
    return scroll;
}

TEST_F(SelfCast, AScrollReadOnItsReaderIsGoneAfterwardsUnlessItsKindActsOnAnItem) {
    auto orc = test::TestCreature::make("Orc");
    level->addCreature(orc, 3, 1);
    const std::string self = Singletons::getPronounString(4, false, orc).value_or("?");
    struct Case {
        const char* what;
        int effect;
        bool byHero;
        bool used;
        // The line, with the scroll's prefixed name put in for "%" and its the-name for "&".
        std::string line;
    };
    // Teleport comes twice to show both wordings: the hero's line has the scroll's the-name, the
    // orc's line its prefixed name.
    const Case cases[] = {
        {"an item kind", Scrolls::IDENTIFY, true, false,
         "You can't cast scroll of identify on yourself."},
        {"a kind that acts on its reader", Scrolls::LIGHT, true, true,
         "You start to cast a spell from %."},
        {"a kind aimed at a cell", Scrolls::TELEPORT, true, true, "You cast & on yourself."},
        {"another reader", Scrolls::TELEPORT, false, true, "Orc casts % on " + self + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hero is converted by hand because pointers to Player and to TestCreature share no
        // type the conditional could choose; the orc's then converts to match.
        const auto reader = c.byHero ? std::shared_ptr<Creature>(hero) : orc;
        const auto scroll = scrollOf(c.effect);
        // The hero reads the kind's name.
        hero->setScrollKnown(c.effect, true);
        reader->getItemArray()->addItem(scroll);
        // Filled in after setScrollKnown, since the names depend on what the hero knows. In "Orc
        // casts % on ..." the mark at index 10 is replaced; the refused line has neither mark and
        // passes both searches unchanged.
        std::string line = c.line;
        if (const auto at = line.find('%'); at != std::string::npos) {
            line.replace(at, 1, scroll->getPrefixedName(false).value_or("?"));
        }
        if (const auto at = line.find('&'); at != std::string::npos) {
            line.replace(at, 1, scroll->getTheName(false).value_or("?"));
        }
        output->take();
        bool used = false;
        {
            PlannedRandom dice({});
            used = Actions::selfCastScroll(level, reader, scroll);
        }
        const auto lines = combatLog->takePlainLines();
        EXPECT_EQ(used, c.used);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), line);
        // The local pointer keeps the scroll alive after it leaves the pack, so asking for it here
        // is valid.
        EXPECT_EQ(reader->getItemArray()->contains(scroll), !c.used);
        if (!c.used) {
            EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/cantUse.wav"});
        }
    }
    EXPECT_FALSE(Actions::selfCastScroll(nullptr, hero, scrollOf(Scrolls::LIGHT)));
    EXPECT_FALSE(Actions::selfCastScroll(level, hero, nullptr));
}

TEST_F(SelfCast, AnAmuletsSpellOnItsWearerNeedsAKindThatMayBeCastSo) {
    auto orc = test::TestCreature::make("Orc");
    level->addCreature(orc, 3, 1);
    const std::string self = Singletons::getPronounString(4, false, orc).value_or("?");
    struct Case {
        const char* what;
        int effect;
        bool byHero;
        bool known;
        bool used;
        std::string line;
    };
    // The two kinds or-ed together match no single spell, so the amulet is refused like one with
    // an item spell, and the line says "an amulet" for want of a spell name.
    const Case cases[] = {
        {"an item spell", Amulets::DIVINATION, true, false, false,
         "You can't cast identify item on yourself."},
        {"no spell at all (a damaged save)", Amulets::DIVINATION | Amulets::ABJURATION, true, false,
         false, "You can't cast an amulet on yourself."},
        {"the shield", Amulets::ABJURATION, true, false, true,
         "You cast divine shield on yourself."},
        {"an unknown amulet", Amulets::ABJURATION, false, false, true,
         "Orc casts a spell on " + self + "."},
        {"a known amulet", Amulets::ABJURATION, false, true, true,
         "Orc casts divine shield on " + self + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto wearer = c.byHero ? std::shared_ptr<Creature>(hero) : orc;
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(c.effect);
        // Abjuration is the one kind whose wording turns on knowledge here, so it is set each
        // time, also to false. The orc's line changes with it; the hero's names the shield
        // although the amulet is unknown.
        hero->setAmuletKnown(Amulets::ABJURATION, c.known);
        output->take();
        bool used = false;
        {
            PlannedRandom dice({});
            used = Actions::selfCastAmulet(level, wearer, amulet);
        }
        const auto lines = combatLog->takePlainLines();
        EXPECT_EQ(used, c.used);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.line);
        // A refusal must not start the cooldown. The amulet is new in each case, so a value of 180
        // can only come from this cast.
        EXPECT_EQ(amulet->getCooldown(), c.used ? 180 : 0);
        EXPECT_EQ(wearer->isAffectedBy(Effects::DIVINE_SHIELD), c.used);
        if (!c.used) {
            EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/cantUse.wav"});
        }
        // The wearers outlive the case. A shield left on the orc by the unknown amulet would let
        // the next case pass its isAffectedBy check even if nothing had been cast.
        if (const auto shield = wearer->getEffects()->findEffect(Effects::DIVINE_SHIELD)) {
            wearer->getEffects()->removeEffect(shield);
        }
    }
    EXPECT_FALSE(Actions::selfCastAmulet(level, hero, nullptr));
}

} // namespace
} // namespace quarn
