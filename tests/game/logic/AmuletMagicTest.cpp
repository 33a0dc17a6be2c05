/*
 * Checks the spells cast through an amulet, on a cell with Magic::handleAmuletHit and on an item
 * with Magic::handleAmuletHitOnItem, along with the cooldown and wear that go with them. A test
 * puts an amulet on the hero, fixes the dice, casts, and compares the text, effects and level with
 * what those dice must give. Scripted draws have to stand in the order in which the code rolls:
 * first the spell's own dice, then the two that decide whether the amulet wears. Where the spell's
 * rolls do not matter, PlannedRandom is used with an empty plan. lines() empties the combat log,
 * so each call shows only what was written since the one before.
 */
#include "creatures/Beast.h"
#include "creatures/Boss.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Illusion.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "knowledge/Amulets.h"
#include "knowledge/Spells.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "logic/Target.h"
#include "support/game/EventRecorder.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"
#include "support/game/TestTile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::Draw;
using test::ScriptedRandom;
using test::TestCreature;
using Lines = std::vector<std::string>;

// Two dice of the 2D6 that decides whether the amulet wears.
std::vector<Draw> wear(int first, int second) {
    // With no modifier only 1 + 1 is low enough to wear the amulet.
    return {D6.shows(first), D6.shows(second)};
}
// A roll that leaves the amulet as it is.
const std::vector<Draw> kNoWear = {D6.shows(6), D6.shows(6)};

// Keeps the parts in the order given, which must be the order of the rolls. A cast can then be
// written as spell dice, rider dice and wear dice.
std::vector<Draw> join(std::initializer_list<std::vector<Draw>> parts) {
    std::vector<Draw> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Five dice of 5D6 showing the same face.
std::vector<Draw> fiveTimes(int face) {
    // The round brackets matter: they ask for five copies of one draw. The sum is five times the
    // face, so face 2 gives 10.
    return std::vector<Draw>(5, D6.shows(face));
}

// The hero (every modifier 0) in a small room, wearing an amulet of the test's choosing.
//
//   #######
//   #.....#   the hero on (1, 2)
//   #.....#
//   #.....#
//   #######
class AmuletMagic : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = test::levelOf({"#######", "#.....#", "#.....#", "#.....#", "#######"});
        hero = Player::create();
        hero->setName("Aldo");
        hero->setAbilities(7, 7, 7, 7);
        level->addCreature(hero, 1, 2);
        // Health is filled after the abilities are set, so that a change of the maximum is taken
        // in.
        hero->setHealth(hero->getMaxHealth());
        Singletons::player = hero;
        // Drops the text and output of the set-up, so that a test can compare complete lists and
        // counts.
        combatLog->takePlainLines();
        output->take();
    }

    // Every call makes a new amulet, undamaged and with cooldown 0, and puts it in the slot in
    // place of the last one. No wear from an earlier case carries over.
    std::shared_ptr<Amulet> wearAmulet(int effect, bool blessed = false, bool cursed = false) {
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(effect);
        amulet->setName(Amulets::getName(effect));
        amulet->setBlessed(blessed);
        amulet->setCursed(cursed);
        hero->getEquipment()->setItem(Equipment::AMULET, amulet);
        return amulet;
    }

    // Gives the creature the hero's ability scores, so no ability modifier changes the planned
    // sums, and then full health.
    std::shared_ptr<TestCreature> living(const std::string& name, int x, int y) {
        auto creature = TestCreature::make(name);
        creature->setAbilities(7, 7, 7, 7);
        creature->setHealth(creature->getMaxHealth());
        level->addCreature(creature, x, y);
        return creature;
    }

    Lines lines() { return combatLog->takePlainLines(); }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

// A curse replaces the spell by a miscast. The two cases cover both entry points, one at a cell
// and one on an item, with their own cooldowns.
TEST_F(AmuletMagic, ACursedAmuletRestartsItsCooldownAndMiscastsWithoutWearing) {
    struct Case {
        int effect;
        bool onItem;
        int cooldown;
    };
    for (const Case c :
         {Case{Amulets::EVOCATION, false, 120}, Case{Amulets::DIVINATION, true, 60}}) {
        SCOPED_TRACE(c.effect);
        const auto amulet = wearAmulet(c.effect, false, true);
        const auto dagger = Item::createItem("Dagger");
        // The view is shared by the cases, so without this the second would pass on the first
        // one's miscast.
        view->miscastEffects.clear();
        {
            // The miscast draws what it draws; the amulet draws nothing of its own.
            test::PlannedRandom dice({});
            if (c.onItem) {
                Magic::handleAmuletHitOnItem(level, hero, amulet, dagger);
            } else {
                Magic::handleAmuletHit(level, hero, amulet, 3, 2);
            }
        }
        // The cooldown starts although no spell was cast, so a cursed amulet cannot be tried again
        // for free.
        EXPECT_EQ(amulet->getCooldown(), c.cooldown);
        EXPECT_FALSE(view->miscastEffects.empty());
        EXPECT_TRUE(view->amuletEffects.empty()) << "no spell";
        EXPECT_FALSE(amulet->isDamaged());
        EXPECT_TRUE(amulet->isCursed());
        EXPECT_EQ(hero->getEquippedItem(Equipment::AMULET), amulet);
        // The lines of the miscast itself are not fixed. Only a cast line or a stain line would
        // show that the normal path was taken.
        for (const auto& line : lines()) {
            EXPECT_EQ(line.find("You cast"), std::string::npos) << line;
            EXPECT_EQ(line.find("stained"), std::string::npos) << line;
        }
    }
}

TEST_F(AmuletMagic, TheWearStepComesOnTwoOrLessAfterTheCriticalFailureModifier) {
    // The modifier is taken off the sum of the two dice. With three curses 2 + 3 gives 5 - 3 = 2
    // and wears, while 3 + 3 gives 3 and does not; without curses 1 + 2 = 3 is already too much.
    struct Case {
        int curses;
        int first, second;
        bool wears;
    };
    const Case cases[] = {
        {0, 1, 1, true}, {0, 1, 2, false}, {3, 2, 3, true}, {3, 1, 1, true}, {3, 3, 3, false},
    };
    // Cursed things worn raise the modifier: one in each hand of the active set and the helmet.
    const auto curse = [](Item::Ptr item) {
        item->setCursed(true);
        return item;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.curses) + " curses, " + std::to_string(c.first) + " + " +
                     std::to_string(c.second));
        // The hero is shared by the cases, so cursed things from the case before are taken off
        // first.
        for (const int slot : {Equipment::PRI_MH, Equipment::PRI_OH, Equipment::HELMET}) {
            hero->getEquipment()->removeItem(slot);
        }
        if (c.curses == 3) {
            hero->getEquipment()->setItem(Equipment::PRI_MH, curse(Item::createItem("Dagger")));
            hero->getEquipment()->setItem(Equipment::PRI_OH, curse(Item::createItem("Buckler")));
            hero->getEquipment()->setItem(Equipment::HELMET,
                                          curse(Item::createItem("Leather Cap")));
        }
        // Checks that each cursed item really counts for one; the expected wear rests on it.
        ASSERT_EQ(hero->getCriticalFailureModifier(), c.curses);
        const auto amulet = wearAmulet(Amulets::CONJURATION);
        const std::vector<Draw> draws = wear(c.first, c.second);
        {
            ScriptedRandom dice(draws);
            // At the wall: the conjuring has no effect and rolls nothing.
            Magic::handleAmuletHit(level, hero, amulet, 0, 0);
        }
        EXPECT_EQ(amulet->isDamaged(), c.wears);
        Lines expected = {"Conjure daemon has no effect on the wall."};
        if (c.wears) {
            expected.push_back("Amulet of conjuration is stained by the spell.");
        }
        EXPECT_EQ(lines(), expected);
        // The cooldown is the same whether the amulet was stained or not.
        EXPECT_EQ(amulet->getCooldown(), 180);
    }
}

TEST_F(AmuletMagic, TheHerosAmuletLosesItsShineIsStainedThenShattersAndItsUndeadTurn) {
    // Starts blessed so that all three steps are seen: first the blessing goes, then the amulet is
    // damaged, then it breaks. The same amulet is used for each cast, and its running cooldown
    // does not stop handleAmuletHit.
    const auto amulet = wearAmulet(Amulets::NECROMANCY, true);
    const auto undead = std::make_shared<Undead>();
    level->addCreature(undead, 5, 3);
    hero->addFriend(undead);
    lines();
    test::EventRecorder events;
    // Listens from before the first cast, because the event looked for below comes with the loss
    // of the amulet.
    hero->addCreatureListener(&events);
    const Lines steps = {"Amulet of necromancy has lost its shine.",
                         "Amulet of necromancy is stained by the spell.",
                         "Amulet of necromancy shatters to pieces."};
    for (const auto& step : steps) {
        SCOPED_TRACE(step);
        {
            // 1 + 1 wears the amulet on each cast. The cast goes at the wall, so these two dice
            // are the only ones rolled.
            ScriptedRandom dice(wear(1, 1));
            Magic::handleAmuletHit(level, hero, amulet, 0, 0);
        }
        Lines expected = {"Animate dead has no effect on the wall.", step};
        if (step == steps.back()) {
            // The undead friend turns.
            expected.push_back("You have lost a friend.");
        }
        EXPECT_EQ(lines(), expected);
        // One piece of output per step; take() empties the list, so the next round counts from
        // zero again.
        EXPECT_EQ(output->take().size(), 1u) << "the break cue";
    }
    EXPECT_FALSE(amulet->isBlessed());
    // The broken amulet leaves its slot.
    EXPECT_EQ(hero->getEquippedItem(Equipment::AMULET), nullptr);
    // All three casts are in this one list, so the event is searched for and not expected at a
    // fixed place.
    const auto heard = events.take();
    EXPECT_NE(std::find(heard.begin(), heard.end(),
                        test::EventRecorder::Heard{CreatureEvent::SPELL_FORGOTTEN, Spells::ARCANE}),
              heard.end());
    // Losing the amulet of necromancy does more than end the friendship: the raised creature
    // changes sides.
    EXPECT_FALSE(hero->isFriend(undead));
    EXPECT_TRUE(hero->isEnemy(undead));
    // The recorder is a local that the hero knows by pointer. The hero belongs to the fixture and
    // outlives it, so the listener must be taken off before the test returns.
    hero->removeCreatureListener(&events);
}

TEST_F(AmuletMagic, DivineShieldGuardsTheCasterAndABlessedAmuletAddsMightAndGraceFirst) {
    // The kinds are listed in the order in which the effects are added. That is also the order of
    // the lines and of the 5D6 rolls.
    struct Case {
        const char* what;
        bool blessed;
        int health;
        std::vector<int> kinds;
        Lines lines;
        bool bubbleBoy;
    };
    const Case cases[] = {
        {"plain at 2 health",
         false,
         2,
         {Effects::DIVINE_SHIELD},
         {"You have gained divine shield."},
         false},
        {"blessed at 1 health",
         true,
         1,
         {Effects::DIVINE_MIGHT, Effects::DIVINE_GRACE, Effects::DIVINE_SHIELD},
         {"You have gained divine might.", "You have gained divine grace.",
          "You have gained divine shield."},
         true},
        {"blessed again",
         true,
         5,
         {Effects::DIVINE_MIGHT, Effects::DIVINE_GRACE, Effects::DIVINE_SHIELD},
         {"Your divine might is refreshed.", "Your divine grace is refreshed.",
          "Your divine shield is refreshed."},
         true},
    };
    // A creature on the cell gets nothing: the effects are the caster's.
    const auto bystander = living("Goblin", 2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third case builds on the second: its effects must still be there to be refreshed, so
        // only the other cases start clean.
        if (std::string(c.what) != "blessed again") {
            hero->setChallenge(Player::THE_BUBBLE_BOY, false);
            // Removing an effect moves the later ones down, so index 0 is removed until none is
            // left.
            while (hero->getEffects()->getEffectCount() > 0) {
                hero->getEffects()->removeEffect(hero->getEffects()->getEffect(0));
            }
        }
        // The challenge is met by the blessed cast at 1 health and not by the plain one at 2. The
        // last case, at 5 health, still shows it because it was not reset.
        hero->setHealth(c.health);
        const auto amulet = wearAmulet(Amulets::ABJURATION, c.blessed);
        std::vector<Draw> draws;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            // The durations differ: each 5D6 is its own.
            const auto five = fiveTimes(int(i) + 1);
            // The first effect gets five ones, the second five twos, the third five threes: sums
            // of 5, 10 and 15.
            draws.insert(draws.end(), five.begin(), five.end());
        }
        // The wear roll comes after the effects have rolled their durations. Two sixes keep the
        // amulet whole.
        draws.insert(draws.end(), kNoWear.begin(), kNoWear.end());
        {
            ScriptedRandom dice(draws);
            Magic::handleAmuletHit(level, hero, amulet, 2, 2);
        }
        EXPECT_EQ(lines(), c.lines);
        // The count also holds for the third case: a refreshed effect replaces its old run and
        // does not stand beside it.
        ASSERT_EQ(hero->getEffects()->getEffectCount(), int(c.kinds.size()));
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            const auto effect = hero->getEffects()->getEffect(int(i));
            EXPECT_EQ(effect->getType(), c.kinds[i]);
            EXPECT_EQ(effect->getPowerLevel(), 5);
            EXPECT_EQ(effect->getSource(), hero->getID());
        }
        // Durations are checked only where the effects are new. Each is ten times its 5D6: five
        // ones give 50, and five threes give 150 for the third.
        if (c.blessed && c.health == 1) {
            EXPECT_EQ(hero->getEffects()->getEffect(0)->getDuration(), 50);
            EXPECT_EQ(hero->getEffects()->getEffect(2)->getDuration(), 150);
        }
        EXPECT_EQ(hero->isBubbleBoy(), c.bubbleBoy);
        EXPECT_EQ(bystander->getEffects()->getEffectCount(), 0);
        // The animation plays on the cell aimed at, even though the effects went to the hero.
        EXPECT_EQ(view->amuletEffects.back(),
                  (test::FakeGameAnimation::AmuletEffect{Amulets::ABJURATION, 2, 2}));
    }
}

TEST_F(AmuletMagic, TheElementalOrbSumsThreeElementsPastEachResistance) {
    // One D6 serves all three elements, and each takes off its own resistance. With a roll of 6
    // against fire resistance 10, fire does nothing while frost and shock do 6 each. The negative
    // fire part still lowers the sum, which is how 8 comes out and not 12.
    struct Case {
        const char* what;
        int fire, frost, shock;
        int face; // the orb's D6: the damage for a caster of power 0
        // After the orb's D6: the hurt cue's draw, the rider rolls and the chill's duration.
        std::vector<Draw> riderRolls;
        int lost;
        std::vector<int> riders;
    };
    const Case cases[] = {
        // 6 - 10 + 6 + 6: the fire part is below 0 and rolls no rider.
        {"fire resistance 10",
         10,
         0,
         0,
         6,
         join({{Draw(0.5, "hurt cue")}, {D6.shows(1), D6.shows(1)}, {D6.shows(1), D6.shows(1)}}),
         8,
         {}},
        {"four in every element", 4, 4, 4, 4, {}, 0, {}},
        // 2D6 + 6 reaches 10 for the frost part only.
        {"a frost rider",
         10,
         0,
         0,
         6,
         join({{Draw(0.5, "hurt cue")},
               {D6.shows(3), D6.shows(1)},
               {D6.shows(2)},
               {D6.shows(1), D6.shows(1)}}),
         8,
         {Effects::CHILLED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto target = living("Goblin", 4, 2);
        // Stamina is raised before the refill, so the goblin has health to spare and the loss can
        // be read in full.
        target->setStamina(40);
        target->setHealth(target->getMaxHealth());
        // The first three resistances stay 0; the last three are fire, frost and shock.
        target->setResistances(0, 0, 0, c.fire, c.frost, c.shock);
        const auto amulet = wearAmulet(Amulets::EVOCATION);
        const int health = target->getHealth();
        {
            // With 4 in every resistance and a roll of 4, no damage is left, so neither a hurt cue
            // nor a rider is rolled. That is why the second case adds nothing between the orb's
            // die and the wear dice.
            ScriptedRandom dice(join({{D6.shows(c.face)}, c.riderRolls, kNoWear}));
            Magic::handleAmuletHit(level, hero, amulet, 4, 2);
        }
        EXPECT_EQ(health - target->getHealth(), c.lost);
        // All three riders are checked each time, so one that should not be there fails the case
        // as well. For frost 3 + 1 + 6 reaches 10; for shock 1 + 1 + 6 is only 8.
        for (const int rider : {Effects::ON_FIRE, Effects::CHILLED, Effects::SHOCKED}) {
            const bool expected =
                std::find(c.riders.begin(), c.riders.end(), rider) != c.riders.end();
            EXPECT_EQ(target->isAffectedBy(rider), expected) << rider;
        }
        // Only the first line is fixed, as a rider may add text after it.
        EXPECT_EQ(lines().front(), "Elemental orb hits the goblin.");
        // Frees (4, 2) for the next case's goblin.
        level->removeCreature(target);
    }
}

// The orb covers the square of nine cells around (2, 2), from (1, 1) to (3, 3). The hero on (1, 2)
// and the ice on (3, 3) both lie inside it.
TEST_F(AmuletMagic, TheElementalOrbStrikesTheCasterInItsSquareAndBreaksFeaturesAroundIt) {
    const auto amulet = wearAmulet(Amulets::EVOCATION);
    // Frost can break both; only the centre's is named.
    auto centre = test::TestTile::make("ice");
    centre->setName(std::string("Ice"));
    // Frost alone can break the ice, so each tile takes one 2D6 and not one per element.
    centre->setFreezable(true);
    auto beside = test::TestTile::make("ice");
    beside->setName(std::string("Ice"));
    beside->setFreezable(true);
    level->addTile(centre, 2, 2);
    level->addTile(beside, 3, 3);
    const int health = hero->getHealth();
    const int experience = hero->getExperience();
    {
        // The hero at (1, 2): the orb's D6 of 5, the hurt cue, no rider on 2D6 + 5; the
        // centre breaks on 2D6 of 8, the one beside it on 9.
        ScriptedRandom dice(join({{D6.shows(5), Draw(0.5, "hurt cue")},
                                  {D6.shows(1), D6.shows(1)},
                                  {D6.shows(1), D6.shows(1)},
                                  {D6.shows(1), D6.shows(1)},
                                  {D6.shows(4), D6.shows(4)},
                                  {D6.shows(4), D6.shows(5)},
                                  kNoWear}));
        Magic::handleAmuletHit(level, hero, amulet, 2, 2);
    }
    // 5 from each of three elements, with no resistance to take off.
    EXPECT_EQ(health - hero->getHealth(), 15);
    // The list is complete, so the hit on the caster and the second broken tile go without a line.
    EXPECT_EQ(lines(),
              (Lines{"Elemental orb hits the ice.", "The ice is destroyed by the elemental orb."}));
    EXPECT_EQ(level->getTile(2, 2), nullptr);
    EXPECT_EQ(level->getTile(3, 3), nullptr);
    // Both tiles pay experience, the unnamed one too. They are built alike, so twice the centre's
    // value is expected.
    EXPECT_EQ(hero->getExperience() - experience, 2 * centre->getBreakExperience());
}

TEST_F(AmuletMagic, TheElementalOrbStrikesABossOnceForEveryCellItCoversWithItsOwnRoll) {
    // A larger open level gives the boss's body room. The hero stands at (0, 0), well outside the
    // square from (4, 1) to (6, 3), and takes no damage.
    level = test::levelOf({"..........", "..........", "..........", "..........", ".........."});
    level->addCreature(hero, 0, 0);
    auto boss = std::make_shared<Boss>("Dedodu");
    boss->setResistances(0, 0, 0, 0, 0, 0);
    level->addCreature(boss, 5, 2);
    level->checkAndSetBoss();
    boss->setHealth(boss->getMaxHealth());
    // Counts the cells of the square under the boss by asking the boss itself, so the test does
    // not depend on the exact shape of the body.
    int covered = 0;
    for (int y = 1; y <= 3; ++y) {
        for (int x = 4; x <= 6; ++x) {
            covered += boss->isLocatedOver(x, y) ? 1 : 0;
        }
    }
    ASSERT_GT(covered, 1) << "the body covers several cells of the square";
    const auto amulet = wearAmulet(Amulets::EVOCATION);
    // Every die shows 6: each covered cell strikes for 6 - resistance in each element.
    const int total = 18 - boss->getModifiedFireResistance(false) -
                      boss->getModifiedFrostResistance(false) -
                      boss->getModifiedShockResistance(false);
    // With nothing left after resistance the expected loss would be 0, and the test would pass
    // without a single strike.
    ASSERT_GT(total, 0);
    // For example, four covered cells and no resistance would make 4 * 18 = 72.
    const int lost = covered * total;
    const int before = boss->getHealth();
    {
        // Far more sixes than the cast needs, since the number of strikes and rider rolls depends
        // on the cells covered. Sixes at the end also keep the amulet from wearing.
        test::PlannedRandom dice(std::vector<double>(200, D6.shows(6).value));
        Magic::handleAmuletHit(level, hero, amulet, 5, 2);
    }
    EXPECT_EQ(before - boss->getHealth(), lost);
}

// The blessed amulet tries to make two likenesses, and the map leaves room for just one. The same
// room then shows the refusals: nobody on the cell, a huge target, and a target without a free
// cell beside it.
TEST_F(AmuletMagic, CloneCreatureNeedsATargetThatIsNotHugeAndRoomBesideIt) {
    const auto amulet = wearAmulet(Amulets::ILLUSION, true);
    // Only (2, 1) is left free around the goblin on (1, 1) apart from the hero's cell.
    test::levelOf({"#####", "#..##", "#.###", "#####"}).swap(level);
    level->addCreature(hero, 1, 2);
    const auto goblin = living("Goblin", 1, 1);
    // The foe is set straight onto (3, 3), a wall cell, so it takes no free cell from the clone.
    // It is there to show that the clone takes over the hero's enemies.
    const auto foe = living("Orc", 3, 3);
    hero->addEnemy(foe);
    lines();
    {
        test::PlannedRandom dice({});
        Magic::handleAmuletHit(level, hero, amulet, 1, 1);
    }
    const auto clone = std::dynamic_pointer_cast<Illusion>(level->getCreature(2, 1));
    ASSERT_TRUE(clone);
    // Made friends as the hero's mirror images are; the second clone finds no room and says
    // nothing.
    const Lines written = lines();
    // Guards the two indexes below; lines from a wearing amulet may follow them.
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[0], "You have gained a friend.");
    EXPECT_EQ(written[1], *clone->getPrefixedName(true) + " appears out of thin air.");
    // Exactly one line speaks of success or failure. A second one would mean that the likeness
    // that found no room was reported.
    EXPECT_EQ(std::count_if(written.begin(), written.end(),
                            [](const std::string& l) {
                                return l.find("appears") != std::string::npos ||
                                       l.find("no effect") != std::string::npos;
                            }),
              1);
    // Hero, goblin, foe and one clone.
    EXPECT_EQ(level->getCreatureCount(), 4);
    EXPECT_EQ(clone->getHealth(), clone->getMaxHealth());
    EXPECT_TRUE(clone->isAffectedBy(Effects::MIRROR_IMAGE));
    // The effect that marks the clone as an image carries no source, unlike the divine effects,
    // which store the caster's ID.
    EXPECT_FALSE(clone->getEffects()->findEffect(Effects::MIRROR_IMAGE)->getSource());
    // Friendship is set on both sides, so it is asked from each.
    EXPECT_TRUE(clone->isFriend(hero));
    EXPECT_TRUE(hero->isFriend(clone));
    EXPECT_TRUE(clone->isEnemy(foe));

    // No one there, or someone huge: the place form of the no-effect line.
    level->removeCreature(clone);
    // The first round aims at the cell the clone has just left, the second at a giant placed on
    // it. A huge creature is treated as if nobody were there, so the line speaks of the floor both
    // times.
    for (const bool giant : {false, true}) {
        if (giant) {
            living("Giant", 2, 1)->setHuge(true);
        }
        test::PlannedRandom dice({});
        Magic::handleAmuletHit(level, hero, amulet, 2, 1);
        const Lines again = lines();
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(again[0], "Clone creature has no effect on the floor.");
    }
    // With the giant beside it the goblin has no room left for a likeness.
    {
        test::PlannedRandom dice({});
        Magic::handleAmuletHit(level, hero, amulet, 1, 1);
    }
    const Lines crowded = lines();
    ASSERT_FALSE(crowded.empty());
    // Here the target itself would do, so the line names the goblin and not the place.
    EXPECT_EQ(crowded[0], "Clone creature has no effect on the goblin.");
    // Hero, goblin, foe and giant: no clone was added.
    EXPECT_EQ(level->getCreatureCount(), 4);
}

TEST_F(AmuletMagic, AnimateDeadRaisesOnlyAHumanBodyAndTheHerosUndeadFollowTheHero) {
    const auto amulet = wearAmulet(Amulets::NECROMANCY);
    const auto body = std::make_shared<Human>();
    level->addCreature(body, 3, 2);
    // Takes one point more than the body has, which leaves it at -1 and dead.
    body->adjustHealth(-body->getHealth() - 1);
    ASSERT_TRUE(body->isDead());
    const auto bodyName = body->getTheName(true);
    // Raising through the amulet clears the items from the cell, unlike the plain animation
    // scroll.
    level->addItem(Item::createItem("Dagger"), 3, 2);
    const auto foe = living("Orc", 5, 3);
    hero->addEnemy(foe);
    // Counted before the cast, so the check below sees this cast's one clearing whatever the
    // set-up did.
    const int clears = view->cursorClears;
    {
        test::PlannedRandom dice({});
        Magic::handleAmuletHit(level, hero, amulet, 3, 2);
    }
    const auto risen = std::dynamic_pointer_cast<Undead>(level->getCreature(3, 2));
    ASSERT_TRUE(risen);
    EXPECT_EQ(lines().front(),
              *bodyName + " is reanimated as " + *risen->getPrefixedName(false) + ".");
    EXPECT_FALSE(risen->isHostile());
    EXPECT_TRUE(risen->isFriend(hero));
    EXPECT_TRUE(risen->isEnemy(foe));
    // The target must exist before it is read. It is the hero, which is how the undead comes to
    // follow its master.
    ASSERT_TRUE(risen->getTarget());
    EXPECT_EQ(risen->getTarget()->getCreature(), hero);
    EXPECT_EQ(view->cursorClears, clears + 1);
    // The body has turned into the undead and must not stay behind to be raised again.
    EXPECT_EQ(level->getDeadCreature(3, 2), nullptr);
    EXPECT_TRUE(level->getItems(3, 2).empty());

    // Under a living creature, or not human: no effect on that one.
    const auto beast = std::make_shared<Beast>();
    level->addCreature(beast, 4, 1);
    beast->adjustHealth(-beast->getHealth() - 1);
    // The undead just raised stands alive on (3, 2), and on (4, 1) lies a dead beast. Neither is a
    // dead human, and the line names whichever is there.
    for (const auto& [x, y, what] :
         {std::tuple{3, 2, risen->getTheName(false)}, std::tuple{4, 1, beast->getTheName(false)}}) {
        test::PlannedRandom dice({});
        Magic::handleAmuletHit(level, hero, amulet, x, y);
        EXPECT_EQ(lines().front(), "Animate dead has no effect on " + *what + ".");
    }
}

TEST_F(AmuletMagic, TheKingsUndeadHaveNoFriendsNoTargetAndItsAmuletNeverWears) {
    auto king = std::make_shared<King>();
    Singletons::king = king;
    level->addCreature(king, 5, 1);
    // The king's amulet is passed straight to the call and is not put in his equipment.
    auto amulet = std::make_shared<Amulet>();
    amulet->setEffect(Amulets::NECROMANCY);
    const auto body = std::make_shared<Human>();
    level->addCreature(body, 3, 2);
    body->adjustHealth(-body->getHealth() - 1);
    const int clears = view->cursorClears;
    {
        test::PlannedRandom dice({});
        Magic::handleAmuletHit(level, king, amulet, 3, 2);
    }
    const auto risen = level->getCreature(3, 2);
    ASSERT_TRUE(std::dynamic_pointer_cast<Undead>(risen));
    // Compare the test above: undead raised by the hero get a friend, a target and the hero's
    // enemies, while the king's get none of these.
    EXPECT_FALSE(risen->getTarget());
    EXPECT_EQ(risen->getFriendCount(), 0);
    EXPECT_FALSE(king->isFriend(risen));
    // The cursor belongs to the player, so a cast by the king leaves it alone.
    EXPECT_EQ(view->cursorClears, clears);
    EXPECT_FALSE(amulet->isDamaged());
    // The singleton outlives the test, so the king is taken out again.
    Singletons::king = nullptr;
}

TEST_F(AmuletMagic, ItemSpellsNameTheItemAndStillWear) {
    // Each item is one on which the spell can do nothing, so no spell dice are rolled and the text
    // is fixed.
    struct Case {
        const char* what;
        int effect;
        bool identified;
        bool cursed;
        const char* item;
    };
    const Case cases[] = {
        {"identify an identified item", Amulets::DIVINATION, true, false, "Dagger"},
        {"transmute a cursed item", Amulets::TRANSMUTATION, true, true, "Dagger"},
        {"enchant what takes no enchant", Amulets::ENCHANTMENT, true, false, "Meat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto amulet = wearAmulet(c.effect);
        const auto item = Item::createItem(c.item);
        item->setIdentified(c.identified);
        item->setCursed(c.cursed);
        const std::string spell = *Amulets::getLowerCaseSpellName(c.effect);
        hero->getItemArray()->addItem(item);
        {
            // Just the two wear dice are scripted, which also says that a cast without effect
            // still wears the amulet but rolls nothing else.
            ScriptedRandom dice(wear(1, 1));
            Magic::handleAmuletHitOnItem(level, hero, amulet, item);
        }
        // The order is fixed: the cast, its result, then the wear.
        Lines expected = {"You cast " + spell + " on " + *item->getPrefixedName(false) + ".",
                          *Amulets::getUpperCaseSpellName(c.effect) + " has no effect on " +
                              *item->getTheName(false) + "."};
        expected.push_back(*Amulets::getUpperCaseName(c.effect) + " is stained by the spell.");
        EXPECT_EQ(lines(), expected);
        EXPECT_TRUE(amulet->isDamaged());
        EXPECT_EQ(amulet->getCooldown(), Amulets::getBaseCooldown(c.effect));
        // An item has no cell of its own, so the animation plays where the hero stands, at (1, 2).
        EXPECT_EQ(view->amuletEffects.back(),
                  (test::FakeGameAnimation::AmuletEffect{c.effect, 1, 2}));
    }
    // Without a level the amulet does not wear, and rolls nothing for it.
    const auto amulet = wearAmulet(Amulets::DIVINATION);
    const auto dagger = Item::createItem("Dagger");
    dagger->setIdentified(true);
    // An empty script: no roll is planned for the call below. The dagger is already identified, so
    // the spell has nothing to roll either.
    ScriptedRandom none({});
    Magic::handleAmuletHitOnItem(nullptr, hero, amulet, dagger);
    EXPECT_FALSE(amulet->isDamaged());
}

TEST_F(AmuletMagic, ABlessedIdentificationLiftsACurseOrBlessesOnASix) {
    // Lifting the curse uses up the blessed extra, so a cursed item rolls no die for the divine
    // light. An item without a curse rolls a D6, and only the 6 blesses it.
    struct Case {
        const char* what;
        bool cursed;
        std::vector<Draw> draws;
        std::string line;
        bool blessed;
    };
    const Case cases[] = {
        {"a curse lifted", true, {}, "The damaged dagger is no longer cursed.", false},
        {"a divine light",
         false,
         {D6.shows(6)},
         "The damaged dagger radiates a divine light for a moment.",
         true},
        {"nothing more", false, {D6.shows(5)}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto amulet = wearAmulet(Amulets::DIVINATION, true);
        const auto dagger = Item::createItem("Dagger");
        // Blessing, curse and damage are all set by hand, so the case does not depend on how the
        // item was made.
        dagger->setBlessed(false);
        dagger->setCursed(c.cursed);
        dagger->setDamaged(true);
        hero->getItemArray()->addItem(dagger);
        // Read before the cast, because the item is called something else once it is identified.
        const std::string before = *dagger->getTheName(false);
        // The line names the item as identified, before the blessing changes it.
        const auto twin = dagger->duplicate();
        // The copy gives the identified name without touching the real dagger, which the spell has
        // to find unidentified.
        twin->setIdentified(true);
        const std::string after = *twin->getPrefixedName(false);
        {
            test::PlannedRandom dice({});
            std::vector<double> planned;
            // PlannedRandom takes bare numbers, so the value is copied out of each draw.
            for (const auto& d : c.draws) {
                planned.push_back(d.value);
            }
            for (const auto& d : kNoWear) {
                planned.push_back(d.value);
            }
            test::PlannedRandom exact(planned);
            Magic::handleAmuletHitOnItem(level, hero, amulet, dagger);
            // Shows that the plan was used exactly: two draws for the cursed dagger, which are the
            // wear dice alone, and three for the others.
            EXPECT_EQ(exact.used(), planned.size());
        }
        const Lines written = lines();
        ASSERT_GE(written.size(), 2u);
        // The first line tells of the cast and the second of the identification, with the old and
        // the new name.
        EXPECT_EQ(written[1], "You have identified " + before + " as " + after + ".");
        EXPECT_TRUE(dagger->isIdentified());
        EXPECT_FALSE(dagger->isCursed());
        EXPECT_EQ(dagger->isBlessed(), c.blessed);
        // The divine light repairs as well as blesses; without it the dagger stays damaged, even
        // when its curse was lifted.
        EXPECT_EQ(dagger->isDamaged(), !c.blessed);
        if (c.line.empty()) {
            // The cast and the identification, and nothing after them.
            EXPECT_EQ(written.size(), 2u);
        } else {
            EXPECT_EQ(written.back(), c.line);
        }
    }
}

// Three effects to which no single spell belongs: none at all, two at once, and a ward. Both entry
// points must log the call, do nothing else, and still let the amulet wear.
TEST_F(AmuletMagic, AnEffectOfNoSpellOrOfSeveralIsLoggedAndOnlyWears) {
    const int known = hero->getNumberOfKnownAmulets();
    for (const int effect : {0, Amulets::ABJURATION | Amulets::EVOCATION, Amulets::FIRE_WARD}) {
        SCOPED_TRACE(effect);
        for (const bool onItem : {false, true}) {
            const auto amulet = wearAmulet(effect);
            const auto dagger = Item::createItem("Dagger");
            const std::string where = onItem ? "handleAmuletHitOnItem" : "handleAmuletHit";
            const std::string debug = "Magic." + where + " is trying to handle " +
                                      *amulet->getPrefixedName(false) + " even when it shouldn't!";
            // The log keeps its earlier lines, so the test compares the count before and after and
            // does not expect a total.
            const auto before = logLines(debug).size();
            {
                // Two draws for the wear and none for a spell.
                ScriptedRandom dice(wear(1, 1));
                if (onItem) {
                    Magic::handleAmuletHitOnItem(level, hero, amulet, dagger);
                } else {
                    Magic::handleAmuletHit(level, hero, amulet, 3, 2);
                }
            }
            EXPECT_EQ(logLines(debug).size(), before + 1);
            EXPECT_TRUE(amulet->isDamaged());
            EXPECT_EQ(hero->getEffects()->getEffectCount(), 0);
            // A cast that matches no spell must not teach the player an amulet.
            EXPECT_EQ(hero->getNumberOfKnownAmulets(), known);
            // Drops the wear line so that it does not pile up over the cases.
            lines();
        }
    }
}

TEST_F(AmuletMagic, NothingHappensWithoutLevelCasterOrAmulet) {
    const auto amulet = wearAmulet(Amulets::ABJURATION);
    const auto dagger = Item::createItem("Dagger");
    // One empty script covers all six calls, none of which may roll.
    ScriptedRandom none({});
    Magic::handleAmuletHit(nullptr, hero, amulet, 1, 2);
    Magic::handleAmuletHit(level, nullptr, amulet, 1, 2);
    Magic::handleAmuletHit(level, hero, nullptr, 1, 2);
    // A null level is not among the item calls, since an item spell does work without one, as the
    // item test shows.
    Magic::handleAmuletHitOnItem(level, nullptr, amulet, dagger);
    Magic::handleAmuletHitOnItem(level, hero, nullptr, dagger);
    Magic::handleAmuletHitOnItem(level, hero, amulet, nullptr);
    // The calls must return before the cooldown is started, not just before the spell takes
    // effect.
    EXPECT_EQ(amulet->getCooldown(), 0);
    EXPECT_TRUE(lines().empty());
}

} // namespace
} // namespace quarn
