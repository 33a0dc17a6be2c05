/*
 * Follows casts, zaps, scrolls and orders from the player's command to the point where something
 * is launched or refused. The Actions calls choose the target, pay the cost and write the combat
 * log, and a launch leaves a record in the view's cast animation, which the tests read back. Other
 * tests call Magic directly for the to-hit check and for miscasts. Dice are planned in the exact
 * order they are taken, so a change in the order of draws in the game code changes the results
 * here.
 */
#include "animations/CastAnimation.h"
#include "creatures/Beast.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "knowledge/Wands.h"
#include "logic/Actions.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "logic/Target.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::PlannedRandom;
using test::TestCreature;

// Turns two die faces into the raw draws that PlannedRandom takes. The faces become fractions
// through D6, so they must lie between 1 and 6.
std::vector<double> roll(int a, int b) {
    return {D6.shows(a).value, D6.shows(b).value};
}

class Cast : public test::GameTest {
protected:
    // The hero stands at (1, 2), with a single wall three cells to the right at (4, 2). Neutral
    // abilities and resistances keep modifiers out of the sums, so the planned dice alone decide.
    // Health is filled after the abilities are set, and the log is emptied last to drop whatever
    // the setup wrote.
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = test::levelOf({
            "..........",
            "..........",
            "....#.....",
            "..........",
        });
        hero = Player::create();
        hero->setName("Aldo");
        hero->setAbilities(7, 7, 7, 7); // every modifier 0
        hero->setResistances(0, 0, 0, 0, 0, 0);
        level->addCreature(hero, 1, 2);
        hero->setHealth(hero->getMaxHealth());
        combatLog->takePlainLines();
    }

    // Gives the orc the same neutral values as the hero and fills its health only after they are
    // set.
    std::shared_ptr<TestCreature> addOrc(int x, int y) {
        auto orc = std::make_shared<TestCreature>("Orc");
        orc->setAbilities(7, 7, 7, 7);
        orc->setResistances(0, 0, 0, 0, 0, 0);
        level->addCreature(orc, x, y);
        orc->setHealth(orc->getMaxHealth());
        return orc;
    }

    // The tests tell a launch from a refusal by the source of this record: it is null when nothing
    // was launched. The cast yields null if the view holds some other kind of animation.
    std::shared_ptr<CastAnimation> record() const {
        return std::dynamic_pointer_cast<CastAnimation>(view->getCastAnimation());
    }

    static std::shared_ptr<Wand> wand(bool cursed, int charges = 3) {
        auto w = std::make_shared<Wand>();
        w->setEffect(Wands::BURNING);
        w->setCharges(charges);
        w->setCursed(cursed);
        return w;
    }

    // A scroll read at a cell.
    static std::shared_ptr<Scroll> mapScroll(bool cursed) {
        // Scroll effects are single bits, so the loop doubles the value each time and takes the
        // lowest bit that is read at a cell. That avoids tying the tests to one particular scroll.
        for (int bit = 1; bit < (1 << Scrolls::ENTRIES); bit <<= 1) {
            if (Scrolls::canBeCastOnMapTilesOnly(bit)) {
                auto s = std::make_shared<Scroll>();
                s->setEffect(bit);
                s->setCursed(cursed);
                return s;
            }
        }
        // ADD_FAILURE records the failure and carries on. The fatal assertions cannot be used
        // here, because they return without a value and this function must return a pointer.
        ADD_FAILURE() << "no scroll is read at a cell";
        return nullptr;
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(Cast, AWallIsReachedThoughItBlocksButNotTheFloorBehindIt) {
    struct Case {
        int x;
        bool reached;
    };
    // Both targets lie in the hero's row: x = 4 is the wall itself and x = 5 the cell right behind
    // it.
    for (const Case c : {Case{4, true}, Case{5, false}}) {
        SCOPED_TRACE(c.x);
        // 6 + 5 makes 11, a hit that stays just short of the double six, which would count as
        // critical.
        PlannedRandom dice(roll(6, 5));
        const int energy = hero->getEnergy();
        EXPECT_EQ(Actions::castSpellAt(level, hero, c.x, 2, Spells::FLAMING_ORB), c.reached);
        EXPECT_EQ(hero->getEnergy(), c.reached ? energy - 1 : energy) << "only a launch costs";
        // The refused target takes no dice, so the way to the cell must be checked before the
        // roll.
        EXPECT_EQ(dice.used(), c.reached ? 2u : 0u);
        EXPECT_EQ(combatLog->takePlainLines(),
                  std::vector<std::string>{c.reached ? "You cast flaming orb at a wall."
                                                     : "You can't cast flaming orb there."});
        // The record is read only after a launch, as a refused cast has no flight to describe.
        if (c.reached) {
            EXPECT_EQ(record()->getSource(), hero);
            EXPECT_EQ(record()->getSpell(), Spells::FLAMING_ORB);
            EXPECT_EQ(record()->getStopX(), 4);
            EXPECT_EQ(record()->getResult(), Dice::SUCCESS);
        }
    }
}

// Both outcomes return true, so a miss and a fumble each use the turn. The orc at (3, 1) is named
// in the log although the orb ends at (4, 1).
TEST_F(Cast, AMissDriftsButNamesTheAimedCellAndAFumbleMiscastsUsingTheTurn) {
    auto orc = addOrc(3, 1);
    struct Case {
        int a;
        int b;
        std::vector<std::string> lines;
        bool launched;
    };
    const Case cases[] = {
        // 1 + 2 misses 8 without fumbling: the orb drifts by (+1, 0).
        {1, 2, {"You cast flaming orb at an orc."}, true},
        // Two ones fumble; the D6 of 4 drains the caster dry.
        {1,
         1,
         {"You have a feeling that the spell didn't come out right.",
          "The spell drains you dry before fizzling out."},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        // The two dice of the roll come first. A miss then draws the drift in x before the drift
        // in y, while a fumble draws one D6 for the misfortune.
        auto draws = roll(c.a, c.b);
        if (c.launched) {
            draws.push_back(0.99); // dx +1
            draws.push_back(0.5);  // dy 0
        } else {
            draws.push_back(D6.shows(4).value);
        }
        PlannedRandom dice(draws);
        EXPECT_TRUE(Actions::castSpellAt(level, hero, 3, 1, Spells::FLAMING_ORB));
        EXPECT_EQ(combatLog->takePlainLines(), c.lines);
        // The fumble runs second, after a case that left a source in the record, so it also shows
        // that the old source does not linger.
        EXPECT_EQ(record()->getSource() != nullptr, c.launched);
        if (c.launched) {
            EXPECT_EQ(record()->getStopX(), 4);
            EXPECT_EQ(record()->getStopY(), 1);
            // The flight carries the failure with it, so the landing can still tell a stray orb
            // from a hit.
            EXPECT_EQ(record()->getResult(), Dice::FAILURE);
        } else {
            EXPECT_EQ(hero->getEnergy(), 0);
            // The miscast is shown at the caster's own cell, (1, 2), not at the target.
            EXPECT_EQ(view->miscastEffects, (std::vector<Location>{{1, 2}}));
        }
    }
}

TEST_F(Cast, CastingFromInvisibilityGivesHalfOfItAway) {
    struct Case {
        int before;
        int after;
    };
    // 9 is halved in whole numbers to 4. A duration of 1 would become 0, but it stays at 1, so the
    // effect is still there after the cast.
    for (const Case c : {Case{9, 4}, Case{1, 1}}) {
        hero->getEffects()->addStatusEffect(Effects::INVISIBLE, c.before, 0, std::nullopt);
        PlannedRandom dice(roll(6, 5));
        ASSERT_TRUE(Actions::castSpellAt(level, hero, 3, 3, Spells::FLAMING_ORB));
        auto invisible = hero->getEffects()->findEffect(Effects::INVISIBLE);
        ASSERT_TRUE(invisible);
        EXPECT_EQ(invisible->getDuration(), c.after);
        // The effect is removed so that the next case starts from its own duration instead of what
        // is left of this one.
        hero->getEffects()->removeEffect(invisible);
    }
}

TEST_F(Cast, ACursedWandTurnsOnItsUserAndTellsOnlyTheHero) {
    auto orc = addOrc(4, 1);
    auto orcs = wand(true);
    // The orc aims at the hero in (1, 2), yet the flight stops at (4, 1), where the orc itself
    // stands. No line is written, as the hero is not the one zapping.
    ASSERT_TRUE(Actions::zapWandAt(level, orc, orcs, 1, 2, false));
    EXPECT_EQ(record()->getSource(), orc);
    EXPECT_EQ(record()->getStopX(), 4);
    EXPECT_EQ(record()->getStopY(), 1);
    EXPECT_TRUE(combatLog->takePlainLines().empty());

    auto heros = wand(true);
    // The name must be read before the zap, because the zap reveals the curse and changes what the
    // wand is called.
    const std::string name = heros->getTheName(true).value_or("");
    ASSERT_TRUE(Actions::zapWandAt(level, hero, heros, 4, 1));
    EXPECT_EQ(record()->getStopX(), 1);
    EXPECT_EQ(record()->getStopY(), 2);
    EXPECT_TRUE(heros->isInspected());
    // Once known, the wand's trick is told plainly.
    const std::string known = heros->getTheName(true).value_or("");
    // The second zap uses the same wand, now inspected, so its line drops the words about the
    // curse that are already part of the name.
    ASSERT_TRUE(Actions::zapWandAt(level, hero, heros, 4, 1));
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{name + " is cursed and it decides to zap you instead.",
                                        known + " decides to zap you instead."}));
    EXPECT_NE(known, name) << "an inspected wand is named as cursed";
    // Two zaps have started and neither has landed, so all 3 charges are still there.
    EXPECT_EQ(heros->getCharges(), 3) << "the charge is spent when the flight lands";
}

TEST_F(Cast, AWandIsHostileToFriendsAndAnEmptyOneIsRefusedSilently) {
    auto dog = std::make_shared<Beast>(std::string("Dog"));
    dog->setName("Dog");
    level->addCreature(dog, 3, 2);
    hero->addFriend(dog);
    ASSERT_TRUE(hero->isFriend(dog));
    // The empty wand is refused before the zap counts as hostile: the dog stays a friend and
    // nothing is launched.
    EXPECT_FALSE(Actions::zapWandAt(level, hero, wand(false, 0), 3, 2));
    EXPECT_TRUE(hero->isFriend(dog));
    EXPECT_FALSE(record()->getSource());
    combatLog->takePlainLines();
    auto w = wand(false);
    ASSERT_TRUE(Actions::zapWandAt(level, hero, w, 3, 2));
    // The zap breaks the friendship on both sides as soon as it starts, without waiting for a hit.
    EXPECT_TRUE(hero->isEnemy(dog));
    EXPECT_TRUE(dog->isEnemy(hero));
    EXPECT_EQ(record()->getItem(), w);
    const auto lines = combatLog->takePlainLines();
    // Other lines may come before the zap, so only the last one is compared. The list must not be
    // empty, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "You zap " + w->getTheName(false).value_or("") + " at a dog.");
}

TEST_F(Cast, AReadScrollIsUsedUpAndACursedOneSaysNothing) {
    for (const bool cursed : {false, true}) {
        SCOPED_TRACE(cursed);
        auto scroll = mapScroll(cursed);
        ASSERT_TRUE(hero->getItemArray()->addItem(scroll));
        // The name is taken while the scroll is still in the pack, before the reading uses it up.
        const std::string name = scroll->getTheName(false).value_or("");
        ASSERT_TRUE(Actions::castScrollAt(level, hero, scroll, 3, 3));
        EXPECT_FALSE(hero->getItemArray()->contains(std::static_pointer_cast<Item>(scroll)));
        // The record keeps the scroll after it has left the pack, so the flight still knows what
        // was read.
        EXPECT_EQ(record()->getItem(), scroll);
        EXPECT_EQ(combatLog->takePlainLines(),
                  cursed ? std::vector<std::string>{}
                         : std::vector<std::string>{"You cast " + name + " at a floor."});
    }
}

TEST_F(Cast, AMoveOrderWithoutFriendsStillUsesTheTurn) {
    ASSERT_EQ(hero->getFriendCount(), 0);
    // The order is shouted and logged, and returns true, with nobody there to obey it.
    EXPECT_TRUE(Actions::focusAt(level, hero, 5, 1));
    ASSERT_EQ(view->combatTexts.size(), 1u);
    EXPECT_EQ(view->combatTexts[0].text, "$0Move it!");
    EXPECT_EQ(view->combatTexts[0].duration, 1000);
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You order your friends to move to a new location."});
    // (4, 2) is the wall. The refusal returns false, so unlike the order before it this one does
    // not use the turn.
    EXPECT_FALSE(Actions::focusAt(level, hero, 4, 2)) << "a wall takes no orders";
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"You can't order friends there."});
}

TEST_F(Cast, TheSpellHitModifierIsCappedByTheHelmetButCelestialSpellsKeepTwo) {
    auto helmet = std::make_shared<Armour>();
    helmet->setName("Helm");
    helmet->setHelmet(true);
    helmet->setSize(2, 2);
    // A cap of 0 would remove any positive modifier, which makes the exception for celestial
    // spells visible.
    helmet->setMaxCastModifier(0);
    ASSERT_EQ(hero->getEquipment()->setItem(Equipment::HELMET, helmet), nullptr);
    ASSERT_EQ(hero->getEquipment()->getMaxCastModifier(), 0);
    hero->setAbilities(7, 7, 10, 11); // stamina modifier 3, charisma modifier 4
    ASSERT_TRUE(Spells::usesCharismaModifier(Spells::HEALING_TOUCH));
    // The charisma modifier of 4 comes out as 2, neither its full value nor the helmet's 0.
    // Flaming orb gets no such floor and falls to 0.
    EXPECT_EQ(Actions::getSpellHitModifier(hero, Spells::HEALING_TOUCH), 2);
    EXPECT_EQ(Actions::getSpellHitModifier(hero, Spells::FLAMING_ORB), 0);
    EXPECT_EQ(Actions::getSpellHitModifier(nullptr, Spells::FLAMING_ORB), 0);
}

TEST_F(Cast, TheToHitCheckPaysChannelsAndStopsTheSilenced) {
    // A cursed channelling wand: a fumble, a charge spent, the channel closed, nothing paid.
    auto channel = wand(true);
    // The check takes its cost from the open channel first. The wand goes from 3 charges to 2, and
    // the hero's energy stays as it was.
    hero->setChanneler(channel);
    const int energy = hero->getEnergy();
    EXPECT_EQ(Magic::spellToHitCheck(hero, 0, 0, Spells::FLAMING_ORB), Dice::CRITICAL_FAILURE);
    EXPECT_FALSE(hero->isChanneling());
    EXPECT_EQ(channel->getCharges(), 2);
    EXPECT_EQ(hero->getEnergy(), energy);

    hero->getEffects()->addStatusEffect(Effects::SILENCED, 10, 0, std::nullopt);
    ASSERT_TRUE(hero->isSilenced());
    // The silenced caster gets IMPOSSIBLE instead of a failure, and the answer comes before energy
    // is spent.
    EXPECT_EQ(Magic::spellToHitCheck(hero, 0, 0, Spells::FLAMING_ORB), Dice::IMPOSSIBLE);
    EXPECT_EQ(hero->getEnergy(), energy) << "silence costs nothing";
    hero->setTalentKnown(Talents::SILENT_CAST, true);
    {
        test::ScriptedRandom script{D6.shows(6), D6.shows(5)};
        // The talent lifts the silence although the effect is still active. The channel was closed
        // by the first check, so this cast is paid with one point of the hero's own energy.
        EXPECT_EQ(Magic::spellToHitCheck(hero, 0, 0, Spells::FLAMING_ORB), Dice::SUCCESS);
    }
    EXPECT_EQ(hero->getEnergy(), energy - 1);
}

TEST_F(Cast, WithoutEnergyACastCostsHealthAndMayKill) {
    // Energy is brought to exactly 0, so the next check has to take its cost from health.
    hero->adjustEnergy(-hero->getEnergy());
    ASSERT_EQ(hero->getEnergy(), 0);
    {
        // The lost health sounds its cue before the roll.
        test::ScriptedRandom script{D3.shows(2), test::Draw(0.5, "cue"), D6.shows(6), D6.shows(5)};
        const int health = hero->getHealth();
        EXPECT_EQ(Magic::spellToHitCheck(hero, 0, 0, Spells::FLAMING_ORB), Dice::SUCCESS);
        // The D3 sets the price: a 2 costs two points of health. The spell then rolls as usual,
        // and 6 + 5 succeeds.
        EXPECT_EQ(hero->getHealth(), health - 2);
    }
    hero->setHealth(1);
    {
        // With 1 health even the lowest D3 kills. No D6 is scripted after the cue, as a dead
        // caster does not get to roll.
        test::ScriptedRandom script{D3.shows(1), test::Draw(0.5, "cue")};
        EXPECT_EQ(Magic::spellToHitCheck(hero, 0, 0, Spells::FLAMING_ORB), Dice::IMPOSSIBLE);
    }
    const auto cause = hero->getCauseOfDeath().value_or("");
    // Only the tail of the sentence is searched for, so the test does not depend on how the dead
    // hero is named in front of it.
    EXPECT_NE(cause.find(" died of strain caused by casting a spell without energy."),
              std::string::npos)
        << cause;
}

// The number to reach is 7 plus the distance of 5, so 12. With both the talent and the effect the
// distance is halved in whole numbers to 2, which gives 9. Having just one of them leaves it at
// 12.
TEST_F(Cast, FocusedCastUnderDivineReachHalvesTheDistanceOnlyWithBoth) {
    // Modifier 5 halved gives 9: a roll of 8 fails, 9 succeeds; without both 8 and 9 fail 12.
    struct Case {
        bool focused;
        bool reach;
        int total;
        int result;
    };
    const Case cases[] = {
        {true, true, 8, Dice::FAILURE},    {true, true, 9, Dice::SUCCESS},
        {true, false, 9, Dice::FAILURE},   {false, true, 9, Dice::FAILURE},
        {false, false, 11, Dice::FAILURE}, {false, false, 12 - 0, Dice::CRITICAL_SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.focused) + std::to_string(c.reach) + std::to_string(c.total));
        hero->setTalentKnown(Talents::FOCUSED_CAST, c.focused);
        if (c.reach) {
            hero->getEffects()->addMagicEffect(Effects::DIVINE_REACH, 10, 0, std::nullopt);
            ASSERT_TRUE(hero->isAffectedBy(Effects::DIVINE_REACH));
        }
        // Energy is topped up before each check, so no case slips into paying with health, which
        // would take extra draws.
        hero->adjustEnergy(hero->getMaxEnergy());
        {
            // Splits the total into two faces with the larger one first: 9 becomes 5 and 4, 11
            // becomes 6 and 5. This gives valid faces for totals from 2 to 12.
            test::ScriptedRandom script{D6.shows(c.total - c.total / 2), D6.shows(c.total / 2)};
            EXPECT_EQ(Magic::spellToHitCheck(hero, 0, 5, Spells::FLAMING_ORB), c.result);
        }
        // The effect must go before the next case, or a case without reach would still have it.
        // Cases that never had it skip this.
        if (auto reach = hero->getEffects()->findEffect(Effects::DIVINE_REACH)) {
            hero->getEffects()->removeEffect(reach);
        }
    }
}

TEST_F(Cast, AMiscastBringsOneOfSixMisfortunes) {
    struct Case {
        int face;
        std::vector<test::Draw> more;
        const char* line;
        // An effect of 0 marks the misfortunes that leave no lasting effect, those of faces 1 and
        // 4.
        int effect;
    };
    const Case cases[] = {
        {1, {D6.shows(3), D6.shows(3)}, "The spell's energy discharges from every orifice.", 0},
        {2,
         {D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1)},
         "A sudden sensation of horror overcomes you.",
         Effects::AFRAID},
        {3,
         {D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1)},
         "Your lips can't seem to keep up with your brain.",
         Effects::SILENCED},
        {4, {}, "The spell drains you dry before fizzling out.", 0},
        {5,
         {D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1)},
         "You suddenly see things from a new perspective.",
         Effects::LEVITATED},
        {6,
         {D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1), D6.shows(1)},
         "You suddenly see through yourself.",
         Effects::INVISIBLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        // Health is read anew for each case, since the first misfortune lowers it and nothing
        // restores it.
        const int health = hero->getHealth();
        // The first draw picks the misfortune and the rest feed its own dice, so the face has to
        // lead the list.
        std::vector<double> draws{D6.shows(c.face).value};
        for (const auto& d : c.more) {
            draws.push_back(d.value);
        }
        PlannedRandom dice(draws);
        Magic::handleMiscast(hero);
        const auto lines = combatLog->takePlainLines();
        // More lines may follow, but the first two are fixed: the general warning and then the
        // misfortune itself.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "You have a feeling that the spell didn't come out right.");
        EXPECT_EQ(lines[1], c.line);
        if (c.effect != 0) {
            auto effect = hero->getEffects()->findEffect(c.effect);
            ASSERT_TRUE(effect);
            // Five ones add up to 5, which is the length of the fear. The other effects last ten
            // times the sum, so 50.
            EXPECT_EQ(effect->getDuration(), c.effect == Effects::AFRAID ? 5 : 50);
            EXPECT_EQ(effect->getSource(), hero->getID());
            hero->getEffects()->removeEffect(effect);
        }
        if (c.face == 1) {
            // The two threes are added and taken from health: 3 + 3 = 6.
            EXPECT_EQ(hero->getHealth(), health - 6);
        }
        if (c.face == 4) {
            EXPECT_EQ(hero->getEnergy(), 0);
        }
    }
    // The view is shared by the whole loop, so its list grows by one for each of the six miscasts.
    EXPECT_EQ(view->miscastEffects.size(), 6u);
}

TEST_F(Cast, AScrollTheCasterCannotBringItselfToReadAtAFriendIsKept) {
    auto orc = addOrc(3, 2);
    // The orc is the source of the charm, and the scroll is then aimed at that same orc.
    hero->getEffects()->addStatusEffect(Effects::CHARMED, 10, 0, orc->getID());
    auto scroll = mapScroll(false);
    ASSERT_TRUE(hero->getItemArray()->addItem(scroll));
    combatLog->takePlainLines();
    EXPECT_TRUE(Actions::castScrollAt(level, hero, scroll, 3, 2)) << "the turn is spent";
    // The turn is used although nothing is launched, and the scroll stays in the pack because it
    // was not read.
    EXPECT_FALSE(record()->getSource());
    EXPECT_TRUE(hero->getItemArray()->contains(std::static_pointer_cast<Item>(scroll)));
    // Some other line may explain the refusal, so the loop only rules out a line claiming that the
    // scroll was cast.
    for (const auto& line : combatLog->takePlainLines()) {
        EXPECT_EQ(line.find("You cast"), std::string::npos) << line;
    }
}

TEST_F(Cast, OrdersSendFriendsToAttackFollowOrSpreadOut) {
    auto orc = addOrc(5, 1);
    auto dog = std::make_shared<Beast>(std::string("Dog"));
    dog->setName("Dog");
    level->addCreature(dog, 2, 3);
    hero->addFriend(dog);
    combatLog->takePlainLines();

    // The orders build on each other, so their sequence matters. This one aims at the orc's cell
    // and makes the orc an enemy of both the dog and the hero.
    EXPECT_TRUE(Actions::focusAt(level, hero, 5, 1));
    ASSERT_TRUE(dog->getTarget());
    EXPECT_EQ(dog->getTarget()->getCreature(), orc);
    EXPECT_TRUE(dog->isEnemy(orc));
    EXPECT_TRUE(hero->isEnemy(orc));
    EXPECT_TRUE(hero->isFriend(dog)) << "the hero stays the friend's friend";

    // (1, 2) is the hero's own cell, which turns the order into one to follow. The dog's target
    // changes from the orc to the hero.
    EXPECT_TRUE(Actions::focusAt(level, hero, 1, 2));
    EXPECT_EQ(dog->getTarget()->getCreature(), hero);
    // A second order on the hero, whose friend already follows: spread out.
    EXPECT_TRUE(Actions::focusAt(level, hero, 1, 2));
    // Spreading out clears the target, and that leaves the dog with nobody to follow or attack.
    EXPECT_FALSE(dog->getTarget());

    // The view has kept the shouts of all three orders, so comparing the whole list checks their
    // order as well as their number.
    std::vector<std::string> texts;
    for (const auto& t : view->combatTexts) {
        texts.push_back(t.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"$0Attack!", "$0Follow me!", "$Spread out!"}));
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"You order your friends to attack an orc.",
                                        "You order your friends to follow you.",
                                        "You order your friends to spread out."}));
}

} // namespace
} // namespace quarn
