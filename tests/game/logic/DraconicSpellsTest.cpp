/*
 * Casts spells in a small walled room and checks the log lines, effects, creatures and tiles they
 * leave. Most tests go through Magic::handleSpellHit with a result and power of their own
 * choosing, so the dice in a script are those of the spell's effect and not of the casting; the
 * test of Remove Curse on items calls its handler directly. ScriptedRandom is given the exact
 * draws a cast should use, and an empty script marks a cast that should roll nothing. Reading the
 * log also empties it, so each comparison covers what happened since the last one. The Telekinesis
 * tests reuse the same room and add a shorter way to cast.
 */
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Illusion.h"
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "dungeons/Boulder.h"
#include "dungeons/Door.h"
#include "dungeons/Gate.h"
#include "dungeons/Lever.h"
#include "dungeons/Storage.h"
#include "dungeons/Trap.h"
#include "dungeons/Trigger.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;
using Lines = std::vector<std::string>;

// The hero on the west side of a small room, an orc three cells east of it.
class DraconicSpells : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        // The floor runs from x 1 to 5 and from y 1 to 3; everything around it is wall. That
        // leaves (0, 2) as a wall target and (3, 1) or (3, 3) as empty cells for tiles.
        level = test::levelOf({"#######", "#.....#", "#.....#", "#.....#", "#######"});
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        // Health is filled after the abilities are set, so it matches the maximum that holds from
        // then on.
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 1, 2);
        orc = TestCreature::make("Orc");
        level->addCreature(orc, 4, 2);
        // Throws away whatever the set-up wrote, so a test starts with an empty log.
        lines();
    }

    // Taking the lines empties the log. A bare call is therefore a way to drop lines a test does
    // not care about.
    Lines lines() { return combatLog->takePlainLines(); }

    // With no caster given, the hero casts. The target is a cell and not a creature, so aiming at
    // (1, 2) makes the hero its own target.
    void cast(int spell, int result, int power, int x, int y,
              const std::shared_ptr<Creature>& caster = nullptr) {
        Magic::handleSpellHit(level, caster ? caster : hero, spell, result, power, x, y, false);
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> orc;
};

// Each case casts one spell four times: on the orc, on the orc again, on the hero and on bare
// floor. The second cast must lengthen the running effect instead of adding another beside it.
TEST_F(DraconicSpells, EnchantmentsTakeAnyCreatureAndARepeatAddsItsTurns) {
    struct Case {
        int spell;
        int kind;
        const char* upper;
        const char* lower;
        std::vector<test::Draw> first; // at power 2
        int firstTurns;
        std::vector<test::Draw> second; // at power 1
        int secondTurns;
    };
    // Apart from Enlarge Orb, the turns are ten times the die plus the power. Amplify Magic shows
    // 3 at power 2 for 50 turns, then 1 at power 1 for 20, so the orc ends with 70. Enlarge Orb
    // gets 3 + 4 + 2 = 9, then 1 + 1 + 1 = 3, and ends with 12.
    const std::vector<Case> cases = {
        {Spells::AMPLIFY_MAGIC,
         Effects::AMPLIFY_MAGIC,
         "Amplify magic",
         "amplify magic",
         {D6.shows(3)},
         50,
         {D6.shows(1)},
         20},
        // Enlarge Orb serves one orb: 2D6 + power turns, not tens of turns.
        {Spells::ENLARGE_ORB,
         Effects::ENLARGE_ORB,
         "Enlarge orb",
         "enlarge orb",
         {D6.shows(3), D6.shows(4)},
         9,
         {D6.shows(1), D6.shows(1)},
         3},
        {Spells::ILLUMINATION,
         Effects::ILLUMINATION,
         "Illumination",
         "illumination",
         {D6.shows(6)},
         80,
         {D6.shows(2)},
         30},
        {Spells::MAGE_ARMOUR,
         Effects::MAGE_ARMOUR,
         "Mage armour",
         "mage armour",
         {D6.shows(1)},
         30,
         {D6.shows(5)},
         60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper);
        // A new orc for each case, so no effect from the previous spell is left on the target.
        level->removeCreature(orc);
        orc = TestCreature::make("Orc");
        level->addCreature(orc, 4, 2);
        {
            ScriptedRandom script(c.first);
            cast(c.spell, Dice::SUCCESS, 2, 4, 2);
        }
        EXPECT_EQ(lines(), (Lines{std::string(c.upper) + " hits the orc.",
                                  std::string("Orc has gained ") + c.lower + "."}));
        {
            ScriptedRandom script(c.second);
            // The second cast is weaker than the first on purpose. If the newer power replaced the
            // older one, the check for power 2 below would fail.
            cast(c.spell, Dice::SUCCESS, 1, 4, 2);
        }
        EXPECT_EQ(lines(), (Lines{std::string(c.upper) + " hits the orc.",
                                  std::string("Orc's ") + c.lower + " has been refreshed."}));
        // The count is checked before the lookup, so a missing effect stops the test here instead
        // of being read through a null pointer.
        ASSERT_EQ(orc->getEffects()->countEffects(c.kind), 1);
        const auto effect = orc->getEffects()->findEffect(c.kind);
        EXPECT_EQ(effect->getDuration(), c.firstTurns + c.secondTurns) << "the turns add up";
        EXPECT_EQ(effect->getPowerLevel(), 2) << "the larger power stays";
        EXPECT_EQ(effect->getSource(), std::optional<std::string>(hero->getID()));

        // On the hero's own cell: no hit line for itself, the gained line speaks to it.
        {
            ScriptedRandom script(c.first);
            cast(c.spell, Dice::SUCCESS, 2, 1, 2);
        }
        EXPECT_EQ(lines(), (Lines{std::string("You have gained ") + c.lower + "."}));
        // The hero lives on through all the cases, so the effect is taken off again, and the lines
        // that may come of it are dropped.
        hero->getEffects()->removeEffect(hero->getEffects()->findEffect(c.kind));
        lines();

        // Nothing to take it: the place lines, and no die is rolled.
        {
            ScriptedRandom none{};
            cast(c.spell, Dice::SUCCESS, 2, 3, 3);
        }
        EXPECT_EQ(lines(), (Lines{std::string(c.upper) + " hits the floor.",
                                  std::string(c.upper) + " has no effect on the floor."}));
    }
}

// The log speaks from the hero's side: struck on its own cell, the hero gets the gained line with
// no hit line before it, even when another creature casts. The effect still records the orc as its
// source.
TEST_F(DraconicSpells, AnOrcCastingOnTheHeroWritesOnlyTheHerosOwnLine) {
    ScriptedRandom script{D6.shows(2)};
    cast(Spells::MAGE_ARMOUR, Dice::SUCCESS, 0, 1, 2, orc);
    EXPECT_EQ(lines(), (Lines{"You have gained mage armour."}));
    EXPECT_EQ(hero->getEffects()->findEffect(Effects::MAGE_ARMOUR)->getSource(),
              std::optional<std::string>(orc->getID()));
}

TEST_F(DraconicSpells, RemoveCurseLiftsOnlyTheNewestCurseOfACreature) {
    struct Case {
        const char* name;
        int result;
        int newestPower;
        std::vector<test::Draw> draws;
        bool lifted;
    };
    // Two dice plus the spell's power must reach seven plus the power of the curse. The critical
    // case would need 12 by that rule, but it has no draws because a critical result skips the
    // roll. The failed cast rolls as usual: 6 + 6 + 1 is 13 against 7.
    const std::vector<Case> cases = {
        // 3 + 3 + power 1 reaches 7 + 0.
        {"roll reaches seven plus its power", Dice::SUCCESS, 0, {D6.shows(3), D6.shows(3)}, true},
        // 3 + 3 + 1 misses 7 + 1.
        {"roll misses", Dice::SUCCESS, 1, {D6.shows(3), D6.shows(3)}, false},
        {"critical lifts any power", Dice::CRITICAL_SUCCESS, 5, {}, true},
        {"a miss still lands", Dice::FAILURE, 0, {D6.shows(6), D6.shows(6)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level->removeCreature(orc);
        orc = TestCreature::make("Orc");
        level->addCreature(orc, 4, 2);
        auto& effects = *orc->getEffects();
        // The order of these calls decides which curse is the newest. The two older ones have
        // power 0, so the total of 7 in the missing case would be enough for them; that they stay
        // shows the spell does not turn to an older curse when the newest resists.
        effects.addCurseEffect(Effects::CURSE_OF_AGONY, 50, 0, std::nullopt);
        effects.addCurseEffect(Effects::CURSE_OF_GREED, 50, 0, std::nullopt);
        effects.addCurseEffect(Effects::CURSE_OF_SLOTH, 50, c.newestPower, std::nullopt);
        // The text is fetched before the cast, while the curse is still on the orc.
        const auto removal = Effects::getRemoveString(*orc, Effects::CURSE_OF_SLOTH);
        lines();
        {
            ScriptedRandom script(c.draws);
            cast(Spells::REMOVE_CURSE, c.result, 1, 4, 2);
        }
        // A failed result does not stop the spell here. It reaches the orc all the same, but the
        // hit line is worded as a stray hit.
        const std::string hit = Dice::isFailure(c.result)
                                    ? "Remove curse misses its target and hits an orc instead."
                                    : "Remove curse hits the orc.";
        if (c.lifted) {
            // A missing text becomes "?", which makes the comparison fail plainly instead of
            // throwing.
            EXPECT_EQ(lines(), (Lines{hit, removal.value_or("?")}));
        } else {
            EXPECT_EQ(lines(), (Lines{hit, "Remove curse has no effect on the orc."}));
        }
        EXPECT_EQ(effects.countCurseEffects(), c.lifted ? 2 : 3);
        EXPECT_EQ(effects.findEffect(Effects::CURSE_OF_SLOTH) == nullptr, c.lifted);
        EXPECT_TRUE(effects.findEffect(Effects::CURSE_OF_AGONY));
        EXPECT_TRUE(effects.findEffect(Effects::CURSE_OF_GREED));
    }

    // An uncursed creature: no roll at all.
    level->removeCreature(orc);
    orc = TestCreature::make("Orc");
    level->addCreature(orc, 4, 2);
    ScriptedRandom none{};
    cast(Spells::REMOVE_CURSE, Dice::SUCCESS, 1, 4, 2);
    EXPECT_EQ(lines(),
              (Lines{"Remove curse hits the orc.", "Remove curse has no effect on the orc."}));
}

// A tile needs a total of 10. The first cast gets 4 + 4 + 1 = 9 and leaves the altar standing for
// the second, which gets 4 + 5 + 1 = 10 and destroys it.
TEST_F(DraconicSpells, RemoveCurseUnmakesACursedTileForItsBreakExperience) {
    auto altar = test::TestTile::make("decal");
    altar->setName(std::string("unholy altar"));
    // This mark, not the name, makes the tile a target for the spell. The plain altar below is
    // built the same way without it.
    altar->setDecursable(true);
    level->addTile(altar, 3, 1);
    auto plain = test::TestTile::make("decal");
    plain->setName(std::string("plain altar"));
    level->addTile(plain, 3, 3);
    const int experience = hero->getExperience();
    {
        // 4 + 4 + power 1 misses 10.
        ScriptedRandom script{D6.shows(4), D6.shows(4)};
        cast(Spells::REMOVE_CURSE, Dice::SUCCESS, 1, 3, 1);
    }
    EXPECT_EQ(lines(), (Lines{"Remove curse hits the unholy altar.",
                              "Remove curse has no effect on the unholy altar."}));
    EXPECT_EQ(level->getTile(3, 1), altar);
    {
        ScriptedRandom script{D6.shows(4), D6.shows(5)};
        cast(Spells::REMOVE_CURSE, Dice::SUCCESS, 1, 3, 1);
    }
    EXPECT_EQ(lines(), (Lines{"Remove curse hits the unholy altar.",
                              "The unholy altar is destroyed by the remove curse."}));
    EXPECT_FALSE(level->getTile(3, 1));
    // The hero earns 3 for the broken altar. The failed cast before it added nothing, since the
    // difference is taken from before both casts.
    EXPECT_EQ(hero->getExperience(), experience + 3);
    {
        // A tile that is not cursed is not rolled for.
        ScriptedRandom none{};
        // A critical result is used so that the mark alone decides: even the best cast does
        // nothing to a tile without it.
        cast(Spells::REMOVE_CURSE, Dice::CRITICAL_SUCCESS, 1, 3, 3);
    }
    EXPECT_EQ(lines(), (Lines{"Remove curse hits the plain altar.",
                              "Remove curse has no effect on the plain altar."}));
    EXPECT_EQ(level->getTile(3, 3), plain);
}

// Two tries follow one another. A decursable item is first rolled for against 10 and destroyed on
// success; if it survives, or was never decursable, a cursed item gets a roll against 8 that lifts
// the curse and keeps the item.
TEST_F(DraconicSpells, RemoveCurseOnAnItemUnmakesItOrLiftsItsCurse) {
    struct Case {
        const char* name;
        bool decursable;
        bool cursed;
        bool held;
        int result;
        std::vector<test::Draw> draws;
        std::vector<std::string> written;
        bool gone;
        bool stillCursed;
    };
    // The third case walks through both tries: 4 + 4 + 1 = 9 misses 10, then 4 + 3 + 1 = 8 just
    // reaches 8. It needs four dice, because the second try does not reuse the first pair.
    const std::vector<Case> cases = {
        {"decursable, 5 + 4 + 1 reaches 10",
         true,
         false,
         true,
         Dice::SUCCESS,
         {D6.shows(5), D6.shows(4)},
         {"The dagger is destroyed by remove curse."},
         true,
         false},
        {"decursable by a critical cast",
         true,
         true,
         true,
         Dice::CRITICAL_SUCCESS,
         {},
         {"The dagger is destroyed by remove curse."},
         true,
         true},
        // The first roll fails; the curse roll against 8 is a second one.
        {"decursable roll fails, the curse lifts",
         true,
         true,
         true,
         Dice::SUCCESS,
         {D6.shows(4), D6.shows(4), D6.shows(4), D6.shows(3)},
         {"The dagger is no longer cursed."},
         false,
         false},
        {"cursed, 3 + 3 + 1 misses 8",
         false,
         true,
         true,
         Dice::SUCCESS,
         {D6.shows(3), D6.shows(3)},
         {"Remove curse has no effect on the dagger."},
         false,
         true},
        {"neither: no roll",
         false,
         false,
         true,
         Dice::SUCCESS,
         {},
         {"Remove curse has no effect on the dagger."},
         false,
         false},
        {"no longer held: left alone",
         true,
         false,
         false,
         Dice::CRITICAL_SUCCESS,
         {},
         {},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dagger = Item::createItem("Dagger", true);
        ASSERT_TRUE(dagger);
        dagger->setDecursable(c.decursable);
        dagger->setCursed(c.cursed);
        // Starts unidentified, so that the identification checked further down can be put down to
        // the lifted curse.
        dagger->setIdentified(false);
        if (c.held) {
            ASSERT_TRUE(hero->getItemArray()->addItem(dagger));
        }
        {
            ScriptedRandom script(c.draws);
            // Called directly with the item, as there is no cell to aim at when the target is
            // something the hero carries.
            Magic::handleRemoveCurse(hero, dagger, 1, c.result);
        }
        EXPECT_EQ(lines(), c.written);
        // The dagger is missing from the hero's items either because the spell destroyed it or
        // because it was never put there.
        EXPECT_EQ(!hero->getItemArray()->contains(dagger), c.gone || !c.held);
        // Destroying an item does not lift its curse: in the critical case the dagger is gone from
        // the hero but still reads as cursed.
        EXPECT_EQ(dagger->isCursed(), c.stillCursed);
        if (!c.held) {
            // An item that is no longer held gives the player no line; the failed removal is noted
            // in the program's log instead.
            EXPECT_FALSE(logLines("Magic.handleRemoveCurse failed to remove").empty());
        }
        if (c.cursed && !c.stillCursed && !c.gone) {
            EXPECT_TRUE(dagger->isIdentified());
        }
        // Takes away a dagger that outlived its case, so the hero's items are the same at the
        // start of the next one.
        hero->getItemArray()->removeItem(dagger);
    }
    // A missing item or a missing caster ends the call without a line to the player.
    Magic::handleRemoveCurse(hero, nullptr, 1, Dice::SUCCESS);
    Magic::handleRemoveCurse(nullptr, Item::createItem("Dagger", true), 1, Dice::SUCCESS);
    EXPECT_TRUE(lines().empty());
}

TEST_F(DraconicSpells, MirrorImageRaisesTheIllusionsHealthByPowerD3) {
    struct Case {
        const char* name;
        int power;
        std::vector<test::Draw> health;
        int extra; // -1: raised to its maximum
    };
    // An illusion starts with 1 health, and the sum of the D3 rolls, one per power, is what it
    // ends with, kept between 1 and its maximum. A single 1 changes nothing, 2 + 1 gives 3 health
    // and so 2 extra, and five threes make 15, which is cut to the maximum.
    const std::vector<Case> cases = {
        {"power 0 rolls nothing", 0, {}, 0},
        {"a 1 keeps the built health", 1, {D3.shows(1)}, 0},
        {"2 + 1 adds 2", 2, {D3.shows(2), D3.shows(1)}, 2},
        {"a roll past the maximum fills it",
         5,
         {D3.shows(3), D3.shows(3), D3.shows(3), D3.shows(3), D3.shows(3)},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<test::Draw> draws = c.health;
        // The health dice come first and the die for the duration last. The script has to follow
        // that order.
        draws.push_back(D6.shows(2));
        {
            ScriptedRandom script(draws);
            cast(Spells::MIRROR_IMAGE, Dice::SUCCESS, c.power, 2, 1);
        }
        // The hero and its likeness are friends from the start.
        EXPECT_EQ(lines(), (Lines{"Mirror image hits the floor.", "You have gained a friend."}));
        const auto image = std::dynamic_pointer_cast<Illusion>(level->getCreature(2, 1));
        ASSERT_TRUE(image);
        // The case with 2 extra ends at 3 health. With a lower maximum it would be cut short and
        // could not be told from the case that fills it.
        ASSERT_GT(image->getMaxHealth(), 3) << "the fixture needs room to grow";
        EXPECT_EQ(image->getHealth(), c.extra < 0 ? image->getMaxHealth() : 1 + c.extra);
        const auto effect = image->getEffects()->findEffect(Effects::MIRROR_IMAGE);
        ASSERT_TRUE(effect);
        // The D6 shows 2, so at power 0 the image lasts 20 turns and at power 5 it lasts 70.
        EXPECT_EQ(effect->getDuration(), (2 + c.power) * 10);
        EXPECT_EQ(effect->getSource(), std::optional<std::string>(hero->getID()));
        // Frees the cell, since an occupied one would refuse the next image.
        level->removeCreature(image);
    }
}

TEST_F(DraconicSpells, TheHerosIllusionSidesWithTheHerosFriendsAgainstItsEnemies) {
    auto dog = TestCreature::make("Dog");
    level->addCreature(dog, 1, 1);
    hero->addFriend(dog, false);
    // Only the orc's side of the quarrel is set. The image must still end up at odds with the orc
    // in both directions.
    orc->addEnemy(hero);
    auto stranger = TestCreature::make("Stranger");
    hero->addFriend(stranger, false); // a friend on no level of this test
    lines();
    {
        // At power 0 there is no health die, so the single D6 is the one for the duration.
        ScriptedRandom script{D6.shows(1)};
        cast(Spells::MIRROR_IMAGE, Dice::SUCCESS, 0, 2, 3);
    }
    const auto image = level->getCreature(2, 3);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isIllusion());
    EXPECT_FALSE(image->isHostile());
    EXPECT_TRUE(image->isFriend(hero));
    EXPECT_TRUE(hero->isFriend(image));
    EXPECT_TRUE(image->isFriend(dog));
    EXPECT_TRUE(dog->isFriend(image));
    EXPECT_TRUE(image->isEnemy(orc));
    EXPECT_TRUE(orc->isEnemy(image));
    // Being the hero's friend is not enough: sides are taken among the creatures on the level, and
    // the stranger is on none.
    EXPECT_FALSE(image->isFriend(stranger));

    // Its magic running out is its end.
    const auto effect = image->getEffects()->findEffect(Effects::MIRROR_IMAGE);
    // Taking away exactly the turns that are left brings the effect to its end at once, without
    // playing out the turns.
    image->getEffects()->adjustDuration(effect, -effect->getDuration());
    EXPECT_TRUE(image->isDead());
}

TEST_F(DraconicSpells, MirrorImageNeedsAFreeOpenCell) {
    auto door = std::make_shared<Door>(0);
    level->addTile(door, 3, 1);
    struct Case {
        const char* name;
        int x;
        int y;
        Lines written;
    };
    const std::vector<Case> cases = {
        {"wall", 0, 2, {"Mirror image hits the wall.", "Mirror image has no effect on the wall."}},
        {"closed door",
         3,
         1,
         {"Mirror image hits the door.", "Mirror image has no effect on the door."}},
        {"occupied",
         4,
         2,
         {"Mirror image hits the orc.", "Mirror image has no effect on the orc."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = level->getCreatureCount();
        {
            ScriptedRandom none{};
            // Power 3 would call for three health dice and one for the duration. The empty script
            // shows that the cell is checked before any of them is rolled.
            cast(Spells::MIRROR_IMAGE, Dice::SUCCESS, 3, c.x, c.y);
        }
        EXPECT_EQ(lines(), c.written);
        // The lines alone would not show an image added by mistake, so the number of creatures is
        // compared as well.
        EXPECT_EQ(level->getCreatureCount(), before);
    }
}

// Shares the room, hero and orc of the fixture above, so an empty cell, a creature and a wall are
// all in reach of the spell.
class Telekinesis : public DraconicSpells {
protected:
    // Casts as the hero at power 2 and returns the lines of that one cast. With no draws given the
    // script is empty, so plain calls also state that the spell rolls nothing.
    Lines castAt(int x, int y, std::initializer_list<test::Draw> draws = {}) {
        ScriptedRandom script(draws);
        cast(Spells::TELEKINESIS, Dice::SUCCESS, 2, x, y);
        return lines();
    }
};

// The door keeps its state between casts, and each cast moves it one step: the lock is noticed,
// then picked, then the door opens, then it shuts. The steps depend on that order, and the lock is
// picked without a roll.
TEST_F(Telekinesis, ALockedDoorIsFoundThenPickedThenOpenedThenClosed) {
    auto door = std::make_shared<Door>(0);
    door->setLocked(true);
    level->addTile(door, 3, 1);
    const int experience = hero->getExperience();
    const std::string hit = "Telekinesis hits the door.";

    EXPECT_EQ(castAt(3, 1), (Lines{hit, "You try to open the door but it seems to be locked."}));
    EXPECT_TRUE(door->isLocked());
    EXPECT_EQ(hero->getExperience(), experience);

    EXPECT_EQ(castAt(3, 1), (Lines{hit, "You successfully pick the lock."}));
    EXPECT_FALSE(door->isLocked());
    EXPECT_TRUE(door->isClosed()) << "an unlocked door stays shut";
    EXPECT_EQ(hero->getExperience(), experience + 5);

    EXPECT_EQ(castAt(3, 1), (Lines{hit, "You open the door."}));
    EXPECT_FALSE(door->isClosed());
    EXPECT_EQ(castAt(3, 1), (Lines{hit, "You close the door."}));
    EXPECT_TRUE(door->isClosed());
    // Picking the lock earned 5, once; opening and closing add nothing.
    EXPECT_EQ(hero->getExperience(), experience + 5);
}

TEST_F(Telekinesis, ACreatureOrAnEmptyCellTakesNoEffect) {
    EXPECT_EQ(castAt(4, 2),
              (Lines{"Telekinesis hits the orc.", "Telekinesis has no effect on the orc."}));
    EXPECT_EQ(castAt(3, 3),
              (Lines{"Telekinesis hits the floor.", "Telekinesis has no effect on the floor."}));
    // A hidden wire with no picture is not there for the spell.
    auto wire = std::make_shared<Trigger>(Trigger::CRUSH_TRIGGER);
    level->addTile(wire, 3, 1);
    const auto hidden = castAt(3, 1);
    ASSERT_EQ(hidden.size(), 2U);
    EXPECT_TRUE(hidden[1].starts_with("Telekinesis has no effect on ")) << hidden[1];
    EXPECT_EQ(level->getTile(3, 1), wire);
    // A burst would mean the wire had been disarmed after all.
    EXPECT_TRUE(view->tileBursts.empty());
}

TEST_F(Telekinesis, AFoundCrushWireIsDisarmedAndDropsItsBoulder) {
    auto wire = std::make_shared<Trigger>(Trigger::CRUSH_TRIGGER);
    wire->setHidden(false);
    level->addTile(wire, 2, 2); // beside the hero
    const int experience = hero->getExperience();
    // Read before the cast, because the wire is gone from the cell afterwards while the burst is
    // expected to show its picture.
    const int image = wire->getImageIndex();
    Lines written;
    {
        // The boulder's own fall is not what this test is about.
        test::PlannedRandom boulder({});
        cast(Spells::TELEKINESIS, Dice::SUCCESS, 2, 2, 2);
        written = lines();
    }
    // Lines about the falling boulder may follow, so a minimum is asked for and only the first two
    // are compared.
    ASSERT_GE(written.size(), 2U);
    EXPECT_EQ(written[0], "Telekinesis hits the tripwire.");
    EXPECT_EQ(written[1], "You disarm the tripwire.");
    EXPECT_EQ(hero->getExperience(), experience + 5);
    // The boulder takes the very cell the wire was on, beside the hero.
    EXPECT_TRUE(std::dynamic_pointer_cast<Boulder>(level->getTile(2, 2)));
    ASSERT_FALSE(view->tileBursts.empty());
    EXPECT_EQ(view->tileBursts[0], (test::FakeGameAnimation::TileBurst{2, 2, image}))
        << "the wire bursts before the boulder lands";
    // The challenges are bits of one number, so the mask looks at this one alone. The next test
    // expects the same bit to be set.
    EXPECT_EQ(keyConfig->getChallenges() & RewardDefines::THE_GLOOMY, 0);
}

TEST_F(Telekinesis, AHeroLeftWithoutHealthByTheWireIsGloomy) {
    auto wire = std::make_shared<Trigger>(Trigger::ALARM_TRIGGER);
    wire->setHidden(false);
    level->addTile(wire, 3, 1);
    // The health is emptied by hand instead of by the wire. The cast still runs to its end,
    // disarms the wire and then finds the hero without health.
    hero->setHealth(0);
    {
        // The wire's disarm cue picks its sound; nothing else is rolled.
        test::PlannedRandom cue({});
        cast(Spells::TELEKINESIS, Dice::SUCCESS, 2, 3, 1);
    }
    EXPECT_NE(keyConfig->getChallenges() & RewardDefines::THE_GLOOMY, 0);
    EXPECT_FALSE(level->getTile(3, 1));
}

TEST_F(Telekinesis, ALeverWorksItsGateAtEveryCast) {
    auto gate = std::make_shared<Gate>(true);
    level->addTile(gate, 5, 3);
    auto lever = std::make_shared<Lever>();
    lever->setTriggerTarget(Location{5, 3});
    level->addTile(lever, 3, 1);
    // The starting state is read and not assumed. Casts 1 and 3 must turn it round, and cast 2
    // must bring it back.
    const bool shut = gate->isImpassable();
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const auto written = castAt(3, 1);
        EXPECT_EQ(written, (Lines{"Telekinesis hits the lever.", "You crank the lever."}));
        EXPECT_EQ(gate->isImpassable(), i % 2 == 0 ? shut : !shut);
    }
}

TEST_F(Telekinesis, TrapsAreDisarmedUnlessTheyCannotBe) {
    struct Case {
        const char* name;
        int kind;
        bool trapMaster;
        Lines after; // after the hit line
        bool removed;
        int experience;
    };
    // With the talent the trap still goes and still bursts, but with no line and no experience.
    // The spiked pit refuses: it stays on its cell, does not burst and earns nothing.
    const std::vector<Case> cases = {
        {"bear trap", Trap::BEAR_TRAP, false, {"You disarm the bear trap."}, true, 5},
        {"spider web", Trap::SPIDER_WEB, false, {"You disarm the spider web."}, true, 5},
        {"a trap master's bear trap", Trap::BEAR_TRAP, true, {}, true, 0},
        {"spiked pit",
         Trap::SPIKED_PIT,
         false,
         {"You can't seem to figure out a way to disarm the spiked pit."},
         false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every case, also to false, so the talent from the third case does not carry over
        // to the spiked pit.
        hero->setTalentKnown(Talents::TRAP_MASTER, c.trapMaster);
        auto trap = std::make_shared<Trap>(c.kind);
        trap->setHidden(false);
        trap->setTrapped(true);
        level->addTile(trap, 3, 3);
        const int experience = hero->getExperience();
        // The view is shared by the cases, so bursts from the one before must not be counted
        // again.
        view->tileBursts.clear();
        // The wording is asked for before the cast, while the trap is still there to be named.
        const auto hit = "Telekinesis hits " + level->onTheHit(3, 3).value_or("?") + ".";
        const auto written = castAt(3, 3);
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written[0], hit);
        // The hit line is cut off, which leaves an empty list when the spell adds nothing of its
        // own, as in the trap master's case.
        EXPECT_EQ(Lines(written.begin() + 1, written.end()), c.after);
        EXPECT_EQ(level->getTile(3, 3) == nullptr, c.removed);
        EXPECT_EQ(view->tileBursts.size(), c.removed ? 1U : 0U);
        EXPECT_EQ(hero->getExperience(), experience + c.experience);
        // Clears away the pit that could not be disarmed.
        level->removeTile(trap);
    }
}

// Unlike the door test, this one skips the step of finding the lock, so the first cast already
// picks it. The second cast then looks inside without opening a loot window, and the chest stays
// where it is.
TEST_F(Telekinesis, AChestIsPickedThenOnlyBrowsedWithNoLootWindow) {
    auto chest = std::make_shared<Storage>(Storage::CHEST);
    chest->setLockable(true);
    chest->setLocked(true);
    // Rules out a trap, so the 5 experience can only come from the lock.
    chest->setTrapped(false);
    chest->setTriggerable(true); // its lock already found
    chest->setTriggered(false);
    level->addTile(chest, 3, 1);
    const int experience = hero->getExperience();
    const std::string hit = "Telekinesis hits " + level->onTheHit(3, 1).value_or("?") + ".";
    EXPECT_EQ(castAt(3, 1), (Lines{hit, "You successfully pick the lock."}));
    EXPECT_FALSE(chest->isLocked());
    EXPECT_EQ(hero->getExperience(), experience + 5);
    const auto browsed = castAt(3, 1);
    ASSERT_EQ(browsed.size(), 2U);
    EXPECT_TRUE(browsed[1].starts_with("You browse through the contents of the ")) << browsed[1];
    EXPECT_TRUE(view->lootWindows.empty()) << "nothing is handed over from afar";
    EXPECT_EQ(level->getTile(3, 1), chest);
    EXPECT_EQ(hero->getExperience(), experience + 5);
}

// The cast goes through cast and not castAt, which has no way to name another caster. The door
// changes as it would for the hero, but the lines are written for the hero's own casts, so the log
// stays empty even with the orc in the same room.
TEST_F(Telekinesis, AnotherCasterUsesTheTileWithoutItsLines) {
    auto door = std::make_shared<Door>(0);
    level->addTile(door, 3, 1);
    ScriptedRandom none{};
    cast(Spells::TELEKINESIS, Dice::SUCCESS, 0, 3, 1, orc);
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(door->isClosed()) << "the orc opened it from afar";
}

} // namespace
} // namespace quarn
