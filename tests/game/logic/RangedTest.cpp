/*
 * Follows missiles through two stages, launch and landing. Actions::shootAt and Actions::throwAt
 * either refuse, or roll the attack, take the missile from hand or pack and fill flight records in
 * the fake view; Combat::handleRangedHit and Combat::handleThrownHit then settle what happens
 * where it comes down. The fixture's landShots and landThrow carry those records from the first
 * stage to the second, so they belong after a launch. Other tests call the landing handlers
 * directly with a chosen Dice result. Planned draws fix the rolls that matter, and a seeded source
 * gives the rest.
 */
#include "animations/ShootAnimation.h"
#include "animations/ThrowAnimation.h"
#include "creatures/Beast.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Trainer.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Food.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Weapon.h"
#include "knowledge/Potions.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Combat.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D6;
using test::PlannedRandom;
using test::TestCreature;

// The two dice of a 2D6 roll showing a and b, then whatever the seeded source gives.
std::vector<double> roll(int a, int b) {
    // PlannedRandom takes bare numbers, so the labels of the draws are dropped. A caller can push
    // further draws onto the returned vector.
    return {D6.shows(a).value, D6.shows(b).value};
}

// The hero stands at (1, 2) in a room of 10 x 5 with a single wall cell at (6, 3). Targets at (4,
// 2) are in the open, while (7, 3) lies behind the wall for him.
class Ranged : public test::GameTest {
protected:
    // Fixed abilities keep the attack sums predictable: agility adds 2, so a roll of 4 + 4 makes
    // 10. Health is filled once the abilities are set and the hero is placed, and the log is
    // drained last.
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = test::levelOf({
            "..........",
            "..........",
            "..........",
            "......#...",
            "..........",
        });
        hero = Player::create();
        hero->setName("Aldo");
        hero->setAbilities(7, 9, 30, 7); // agility modifier 2
        hero->setResistances(0, 0, 0, 0, 0, 0);
        level->addCreature(hero, 1, 2);
        hero->setHealth(hero->getMaxHealth());
        combatLog->takePlainLines();
    }

    // All these orcs bear the same name, so log lines cannot tell two of them apart; tests rely on
    // the returned pointers and on the cells.
    std::shared_ptr<TestCreature> addOrc(int x, int y) {
        auto orc = std::make_shared<TestCreature>("Orc");
        orc->setAbilities(7, 7, 30, 7);
        orc->setResistances(0, 0, 0, 0, 0, 0);
        level->addCreature(orc, x, y);
        orc->setHealth(orc->getMaxHealth());
        return orc;
    }

    // Marked as damagable so that a fumble can wear it. It uses arrows, which arm() puts in the
    // other hand.
    static std::shared_ptr<Weapon> bow() {
        auto w = std::make_shared<Weapon>();
        w->setName("Bow");
        w->setSize(1, 3);
        w->setAttributes(Weapon::RANGED | Weapon::USES_ARROWS);
        w->setDamage(std::make_shared<Damage>("2"));
        w->setDamagable(true);
        return w;
    }

    // One object stands for a whole stack through its count. It serves as quiver, as spare stack
    // in the pack, as single missile and as thrown item.
    static std::shared_ptr<Arrow> arrows(int count) {
        auto a = std::make_shared<Arrow>();
        a->setName("Arrow");
        a->setSize(1, 1);
        a->setArrow(true);
        a->setDamage(std::make_shared<Damage>("3"));
        a->setItemCount(count);
        return a;
    }

    // The hero holds the bow and the quiver.
    std::shared_ptr<Arrow> arm(int count) {
        auto quiver = arrows(count);
        // What the hands held before goes.
        hero->getEquipment()->setItem(Equipment::PRI_MH, bow());
        hero->getEquipment()->setItem(Equipment::PRI_OH, quiver);
        // EXPECT is used because a fatal assertion is not allowed in a function that returns a
        // value. The check applies to a count of 0 as well, which the case of the empty quiver
        // needs.
        EXPECT_EQ(hero->getOffhandItem(), quiver);
        return quiver;
    }

    // Tests read slots 0 to 5, and slot 0 is the flight at the chosen target. The cast gives null
    // if the view holds another kind of animation there.
    std::shared_ptr<ShootAnimation> record(int i) const {
        return std::dynamic_pointer_cast<ShootAnimation>(view->getShootAnimation(i));
    }
    std::shared_ptr<ThrowAnimation> throwRecord() const {
        return std::dynamic_pointer_cast<ThrowAnimation>(view->getThrowAnimation());
    }

    // Lands every filled flight record as the view does when the flights end.
    void landShots() {
        // A slot without source or arrow had no flight and is skipped. Result, stopping cell and
        // talent are passed on as the launch stored them, so the landing works with what was
        // settled there.
        for (int i = 0; i < 6; ++i) {
            auto r = record(i);
            if (r->getSource() && r->getArrow()) {
                Combat::handleRangedHit(level, r->getSource(), r->getArrow(), r->getResult(),
                                        r->getStopX(), r->getStopY(), r->getTalent());
            }
        }
    }

    // Call this after a throw that really flew, since the source is not checked here. True comes
    // back when the item is used up, for example when it is eaten.
    bool landThrow() {
        auto r = throwRecord();
        return Combat::handleThrownHit(level, r->getSource(), r->getItem(), r->getResult(),
                                       r->getStopX(), r->getStopY(), r->getTalent());
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

// Four orcs are in reach, so the limit of three or the quiver decides: 12 arrows give 3 flights
// and leave 9, while 1 arrow gives 1 flight and leaves 0.
TEST_F(Ranged, AMultiShotFiresAtTheTargetAndTwoOthersOrOnlyAsFarAsTheMissilesGo) {
    struct Case {
        int missiles;
        int flights;
    };
    for (const Case c : {Case{12, 3}, Case{1, 1}}) {
        SCOPED_TRACE(c.missiles);
        auto target = addOrc(4, 2);
        auto others = std::vector{addOrc(3, 1), addOrc(5, 2), addOrc(4, 3)};
        auto quiver = arm(c.missiles);
        PlannedRandom dice(roll(4, 4)); // 8 + 2 against 7 + 1: a success
        ASSERT_TRUE(Actions::shootAt(level, hero, 4, 2, Talents::MULTI_SHOT));
        std::set<std::pair<int, int>> cells;
        int flights = 0;
        // All six slots are looked at, so the second case also shows that the two further flights
        // of the first are no longer there.
        for (int i = 0; i < 6; ++i) {
            if (record(i)->getSource()) {
                ++flights;
                // Each flight has an arrow object of its own with a count of 1. The shot mark
                // matters later: without it the landing handler does nothing.
                EXPECT_TRUE(record(i)->getArrow()->isShot());
                EXPECT_EQ(record(i)->getArrow()->getItemCount(), 1);
                cells.insert({record(i)->getStopX(), record(i)->getStopY()});
            }
        }
        EXPECT_EQ(flights, c.flights);
        EXPECT_EQ(int(cells.size()), c.flights) << "each missile flies at a creature of its own";
        EXPECT_EQ(record(0)->getStopX(), 4);
        EXPECT_EQ(record(0)->getStopY(), 2);
        EXPECT_EQ(quiver->getItemCount(), std::max(0, c.missiles - 3));
        EXPECT_EQ(hero->getOffhandItem() == nullptr, c.missiles == 1)
            << "an emptied quiver leaves the hand";
        EXPECT_EQ(combatLog->takePlainLines(),
                  std::vector<std::string>{"You shoot a multi shot at an orc."});
        // Which two of the three others are chosen is left open, so the health of all four is
        // summed and the sum has to fall.
        const int health = others[0]->getHealth() + others[1]->getHealth() +
                           others[2]->getHealth() + target->getHealth();
        landShots();
        EXPECT_LT(others[0]->getHealth() + others[1]->getHealth() + others[2]->getHealth() +
                      target->getHealth(),
                  health);
        for (auto& orc : others) {
            level->removeCreature(orc);
        }
        level->removeCreature(target);
        hero->getEquipment()->setItem(Equipment::PRI_MH, nullptr);
        hero->getEquipment()->setItem(Equipment::PRI_OH, nullptr);
        combatLog->takePlainLines();
    }
}

// The bow wears at launch and the stray arrow strikes at landing, so the line about the bow comes
// before the one about the shot.
TEST_F(Ranged, AFumbledShotWearsTheBowAndHitsTheNeighbourInstead) {
    auto target = addOrc(4, 2);
    auto neighbour = addOrc(5, 2);
    arm(5);
    auto weapon = std::dynamic_pointer_cast<Weapon>(hero->getMainHandItem());
    // Two ones fail critically; the wear roll of 1 damages the bow; the miss moves by
    // (+1, 0).
    std::vector<double> draws = roll(1, 1);
    // The wear roll comes between the attack roll and the two draws for the displacement. Of
    // these, 0.99 gives +1 across and 0.5 gives 0 down, which takes the arrow from (4, 2) to the
    // neighbour at (5, 2).
    draws.push_back(D6.shows(1).value);
    draws.push_back(0.99);
    draws.push_back(0.5);
    PlannedRandom dice(draws);
    ASSERT_TRUE(Actions::shootAt(level, hero, 4, 2, 0));
    EXPECT_EQ(record(0)->getStopX(), 5);
    EXPECT_EQ(record(0)->getStopY(), 2);
    // The record keeps the critical failure although the cell has changed. The landing handler
    // reads it and makes it a critical hit on whoever stands there.
    EXPECT_EQ(record(0)->getResult(), Dice::CRITICAL_FAILURE);
    const int health = target->getHealth();
    landShots();
    EXPECT_EQ(target->getHealth(), health);
    EXPECT_LT(neighbour->getHealth(), neighbour->getMaxHealth());
    const auto lines = combatLog->takePlainLines();
    // A critical hit may bring its own riders after these lines.
    ASSERT_GE(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "Your bow is damaged.");
    EXPECT_EQ(lines[1], "You shoot an arrow at an orc.");
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning and leaves the rest of the line open.
    EXPECT_EQ(lines[2].rfind("The arrow misses its target and critically hits an orc instead", 0),
              0u)
        << lines[2];
    EXPECT_TRUE(weapon->isDamaged());
}

// A refusal has to come before any side effect: no draw, no arrow spent, no energy paid and no
// flight record. The first two cases explain themselves in the log, while an empty quiver and a
// bow not yet reloaded are refused in silence.
TEST_F(Ranged, ARefusedShotUsesNoTurnAndKeepsTheQuiver) {
    struct Case {
        const char* what;
        int x;
        int y;
        int missiles;
        bool slowed;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"own cell", 1, 2, 5, false, {"You can't shoot at yourself."}},
        {"behind a wall", 7, 3, 5, false, {"You can't shoot there."}},
        {"empty quiver", 4, 2, 0, false, {}},
        {"not reloaded", 4, 2, 5, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto quiver = arm(c.missiles);
        std::dynamic_pointer_cast<Weapon>(hero->getMainHandItem())->setSlowed(c.slowed);
        // Invisibility serves as a probe: its duration of 9 has to survive the refused shot
        // unchanged.
        hero->getEffects()->addStatusEffect(Effects::INVISIBLE, 9, 0, std::nullopt);
        auto invisible = hero->getEffects()->findEffect(Effects::INVISIBLE);
        ASSERT_TRUE(invisible);
        combatLog->takePlainLines();
        PlannedRandom dice(roll(4, 4));
        const int energy = hero->getEnergy();
        EXPECT_FALSE(Actions::shootAt(level, hero, c.x, c.y, Talents::AIMED_SHOT));
        EXPECT_EQ(dice.used(), 0u) << "nothing is rolled";
        EXPECT_EQ(invisible->getDuration(), 9) << "a refused shot gives nothing away";
        EXPECT_EQ(quiver->getItemCount(), c.missiles);
        EXPECT_EQ(hero->getEnergy(), energy);
        EXPECT_FALSE(record(0)->getSource());
        EXPECT_EQ(combatLog->takePlainLines(), c.lines);
        // Taken off so that the next case starts with a new effect of full duration.
        hero->getEffects()->removeEffect(invisible);
        combatLog->takePlainLines();
    }
}

// An ordinary quiver with one arrow is emptied by a single shot and leaves the hand. The static
// one serves three shots in a row, stays at 1 and remains in the hand.
TEST_F(Ranged, AStaticQuiverNeverRunsOutAndItsMissilesLieNowhere) {
    auto orc = addOrc(4, 2);
    // The cell has to be empty when the arrow comes down. An arrow that hits a creature is not
    // laid on the floor anyway, so it would show nothing about static ones.
    level->removeCreature(orc);
    auto quiver = arm(1);
    quiver->setStatic(true);
    for (int shot = 0; shot < 3; ++shot) {
        PlannedRandom dice(roll(4, 4));
        ASSERT_TRUE(Actions::shootAt(level, hero, 4, 2, 0));
        EXPECT_EQ(quiver->getItemCount(), 1);
        // The landing handler is given this arrow and not the quiver, so the static mark has to
        // travel with it.
        EXPECT_TRUE(record(0)->getArrow()->isStatic());
        EXPECT_FALSE(
            Combat::handleRangedHit(level, hero, record(0)->getArrow(), Dice::SUCCESS, 4, 2, 0));
    }
    EXPECT_EQ(hero->getOffhandItem(), quiver);
    EXPECT_TRUE(level->getItems(4, 2).empty()) << "built-in ammunition is laid nowhere";
}

// The return value tells of breaking alone: an arrow that hits the orc gives false and yet does
// not lie on the floor. The two arrows that do lie come down on different cells, so one cannot be
// taken for the other.
TEST_F(Ranged, AShotLandsHitsLiesOrBreaksWhereItComesDown) {
    auto orc = addOrc(4, 2);
    arm(5);
    struct Case {
        int x;
        int y;
        int result;
        bool shot;
        bool broke;
        const char* line;
        bool lies;
    };
    const Case cases[] = {
        {4, 2, Dice::SUCCESS, true, false, "The arrow hits the orc.", false},
        {3, 3, Dice::SUCCESS, true, false, "The arrow lands on the floor.", true},
        {3, 4, Dice::FAILURE, true, false, "The arrow misses its target and lands on a floor.",
         true},
        {6, 3, Dice::SUCCESS, true, true, "The arrow breaks when it hits the wall.", false},
        {6, 3, Dice::FAILURE, true, true,
         "The arrow misses its target and breaks when it hits a wall.", false},
        {3, 1, Dice::SUCCESS, false, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "not shot");
        auto missile = arrows(1);
        // The last case leaves the mark off, and the landing then has no effect: no line, no wound
        // and no arrow on the floor.
        missile->setShot(c.shot);
        const int health = orc->getHealth();
        EXPECT_EQ(Combat::handleRangedHit(level, hero, missile, c.result, c.x, c.y, 0), c.broke);
        const auto lines = combatLog->takePlainLines();
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.line);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        // The orc stands at (4, 2), so its health falls in that case and in no other.
        EXPECT_EQ(orc->getHealth() < health, c.x == 4 && c.y == 2);
        EXPECT_EQ(!level->getItems(c.x, c.y).empty(), c.lies);
    }
}

// Three moments are checked. The throw takes the meat out of the pack without making the dog an
// enemy, the landing uses the meat up, and afterwards hero and dog are friends in both directions.
TEST_F(Ranged, MeatTamesADogInsteadOfAngeringIt) {
    auto dog = std::make_shared<Beast>(std::string("Dog"));
    dog->setName("Dog");
    level->addCreature(dog, 3, 2);
    // Set so that the later check shows the taming itself ended the hostility.
    dog->setHostile(true);
    auto meat = Item::createItem("Meat", true);
    ASSERT_TRUE(meat);
    ASSERT_TRUE(hero->getItemArray()->addItem(meat));
    PlannedRandom dice(roll(4, 4));
    ASSERT_TRUE(Actions::throwAt(level, hero, 3, 2, meat, 0));
    EXPECT_FALSE(hero->isEnemy(dog));
    EXPECT_FALSE(hero->getItemArray()->contains(meat));
    EXPECT_TRUE(landThrow()) << "the meat is eaten";
    EXPECT_TRUE(hero->isFriend(dog));
    EXPECT_TRUE(dog->isFriend(hero));
    EXPECT_FALSE(dog->isHostile());
    EXPECT_TRUE(level->getItems(3, 2).empty());
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"You throw a meat at a dog.",
                                        "The dog snaps the meat and swallows it whole.",
                                        "You have gained a friend."}));
}

// The cursor is cleared when two conditions meet: the hero is the thrower and the dog is tamed.
// The second case drops the first condition and the third drops the other.
TEST_F(Ranged, TamingABeastClearsTheHerosCursorOnly) {
    struct Case {
        const char* what;
        bool heroThrows;
        const char* item;
        bool tamed;
    };
    const Case cases[] = {
        {"the hero tames the dog", true, "Meat", true},
        {"another creature tames the dog", false, "Meat", true},
        {"bread does not tame a dog", true, "Bread", false},
    };
    auto orc = test::TestCreature::make("Orc");
    level->addCreature(orc, 1, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dog for each case, since one that is already tame would prove nothing about the
        // next throw.
        auto dog = std::make_shared<Beast>(std::string("Dog"));
        dog->setName("Dog");
        dog->setHealth(dog->getMaxHealth());
        level->addCreature(dog, 3, 2);
        const auto thrower = c.heroThrows ? std::static_pointer_cast<Creature>(hero) : orc;
        // The view's counter runs on through the cases, so the difference is what counts.
        const int clears = view->cursorClears;
        Combat::handleThrownHit(level, thrower, Item::createItem(c.item, true), Dice::SUCCESS, 3, 2,
                                0);
        EXPECT_EQ(thrower->isFriend(dog), c.tamed);
        EXPECT_EQ(view->cursorClears - clears, c.tamed && c.heroThrows ? 1 : 0);
        level->removeCreature(dog);
        // Clears whatever the throw may have left in the cell, such as the bread.
        level->removeAllItems(3, 2);
    }
}

// Neither potion wounds the orc, so the ending of the line depends on the effect: illness adds a
// disease and gets a plain full stop, while healing is reported as fully resisted. The potion is
// used up either way.
TEST_F(Ranged, AThrownPotionTakesEffectOnlyWhenItHurtsOrCarriesDisease) {
    struct Case {
        int effect;
        bool disease;
        const char* ending;
    };
    const Case cases[] = {
        {Potions::ILLNESS, true, "."},
        {Potions::HEALING, false, ", but all damage is resisted."},
    };
    for (const auto& c : cases) {
        auto orc = addOrc(3, 2);
        auto potion = std::make_shared<Potion>();
        potion->setEffect(c.effect);
        potion->setName("Potion");
        potion->setFragile(true);
        // Counted before the throw so that the check asks for an increase, whatever the orc
        // started with.
        const int effects = orc->getEffects()->countDiseaseEffects();
        // Strength modifier 0: the potion itself does no harm.
        EXPECT_TRUE(Combat::handleThrownHit(level, hero, potion, Dice::SUCCESS, 3, 2, 0))
            << "a fragile potion is used up";
        EXPECT_EQ(orc->getEffects()->countDiseaseEffects() > effects, c.disease);
        const auto lines = combatLog->takePlainLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "The potion hits an orc" + std::string(c.ending));
        EXPECT_TRUE(level->getItems(3, 2).empty());
        level->removeCreature(orc);
    }
}

// An arrow would come to lie on this floor. The fragile mark makes the potion break instead, so
// the handler returns true and the cell stays empty.
TEST_F(Ranged, AFragileItemBreaksOnAnEmptyCell) {
    auto potion = std::make_shared<Potion>();
    potion->setEffect(Potions::HEALING);
    potion->setName("Potion");
    potion->setFragile(true);
    EXPECT_TRUE(Combat::handleThrownHit(level, hero, potion, Dice::SUCCESS, 3, 3, 0));
    EXPECT_EQ(combatLog->takePlainLines(),
              std::vector<std::string>{"The potion breaks when it hits the floor."});
    EXPECT_TRUE(level->getItems(3, 3).empty());
}

// The two printing functions are called on their own, apart from any flight. The count picks
// singular or plural wording, and the result picks the article: a success names the floor, a miss
// names a floor.
TEST_F(Ranged, AThrownItemsLineNamesWhereItLandsOrBreaksForOneOrSeveral) {
    struct Case {
        int count;
        int result;
        bool breaks;
        const char* line;
    };
    const Case cases[] = {
        {1, Dice::SUCCESS, false, "The arrow lands on the floor."},
        {1, Dice::FAILURE, false, "The arrow misses its target and lands on a floor."},
        {3, Dice::SUCCESS, false, "3 arrows land on the floor."},
        {3, Dice::FAILURE, false, "3 arrows miss their target and land on a floor."},
        {1, Dice::SUCCESS, true, "The arrow breaks when it hits the floor."},
        {1, Dice::FAILURE, true, "The arrow misses its target and breaks when it hits a floor."},
        {3, Dice::SUCCESS, true, "3 arrows break when they hit the floor."},
        {3, Dice::FAILURE, true, "3 arrows miss their target and break when they hit a floor."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto item = arrows(c.count);
        if (c.breaks) {
            Combat::printThrownBreaks(level, hero, item, c.result, 3, 3);
        } else {
            Combat::printThrownLands(level, hero, item, c.result, 3, 3);
        }
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{c.line});
    }
    // Only the hero's throws are told.
    Combat::printThrownLands(level, addOrc(5, 4), arrows(1), Dice::SUCCESS, 3, 3);
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

// Cooking reaches one cell, diagonals included: from (1, 2) the fire at (2, 1) is adjacent, while
// (3, 1) is two columns away. True comes back both times, because the raw meat is gone whether it
// was cooked or broken.
TEST_F(Ranged, FoodIsCookedOnAnAdjacentFireButJustLandsFartherOff) {
    struct Case {
        int x;
        bool cooked;
    };
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        // Fried meat left from the first case would make the last check of the second one fail.
        hero->getItemArray()->removeAllItems();
        SCOPED_TRACE(c.x);
        auto fire = std::make_shared<Trainer>(Trainer::CAMP_FIRE);
        level->addTile(fire, c.x, 1);
        ASSERT_FALSE(fire->isTriggered());
        auto meat = Item::createItem("Meat", true);
        EXPECT_TRUE(Combat::handleThrownHit(level, hero, meat, Dice::SUCCESS, c.x, 1, 0));
        const auto lines = combatLog->takePlainLines();
        ASSERT_EQ(lines.size(), 1u);
        if (c.cooked) {
            EXPECT_EQ(lines[0], "You throw the meat in the fire and cook it.");
            auto fried = hero->getItemArray()->getRandomItem("Fried Meat");
            EXPECT_TRUE(fried) << "the cooked food is in the pack";
            EXPECT_TRUE(level->getItems(c.x, 1).empty());
        } else {
            // The fire blocks the cell, so the meat that misses the cooking reach breaks on it.
            EXPECT_EQ(lines[0], "The meat breaks when it hits the camp fire.");
            EXPECT_FALSE(hero->getItemArray()->contains("Fried Meat"));
        }
    }
}

// An item leaves the pack only when the throw is accepted. A refusal therefore keeps the meat,
// leaves the flight record without a source and writes one line that gives the reason.
TEST_F(Ranged, AThrowAtOneselfOrOutOfSightIsRefusedAndTheItemStays) {
    struct Case {
        int x;
        int y;
        const char* line;
    };
    const Case cases[] = {
        {1, 2, "You can't throw at yourself."},
        {7, 3, "You can't throw a meat there."},
    };
    for (const auto& c : cases) {
        auto meat = Item::createItem("Meat", true);
        ASSERT_TRUE(hero->getItemArray()->addItem(meat));
        PlannedRandom dice(roll(4, 4));
        EXPECT_FALSE(Actions::throwAt(level, hero, c.x, c.y, meat, 0));
        EXPECT_TRUE(hero->getItemArray()->contains(meat));
        EXPECT_FALSE(throwRecord()->getSource());
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{c.line});
    }
}

// This is not a refusal: the charmed hero fails to attack the orc, but the throw counts as made.
// The call returns true, the meat drops on his own cell (1, 2) and a point of energy goes,
// although the flight record has no source.
TEST_F(Ranged, AThrowTheThrowerCannotBringItselfToMakeDropsAtItsFeet) {
    auto orc = addOrc(4, 2);
    // The charm names the orc as its source, which ties it to the creature he is about to aim at.
    hero->getEffects()->addStatusEffect(Effects::CHARMED, 10, 0, orc->getID());
    auto meat = Item::createItem("Meat", true);
    ASSERT_TRUE(hero->getItemArray()->addItem(meat));
    combatLog->takePlainLines();
    PlannedRandom dice(roll(4, 4));
    const int energy = hero->getEnergy();
    EXPECT_TRUE(Actions::throwAt(level, hero, 4, 2, meat, Talents::DEADLY_THROW))
        << "the turn is spent";
    EXPECT_FALSE(throwRecord()->getSource()) << "nothing flies";
    EXPECT_EQ(throwRecord()->getResult(), Dice::FAILURE);
    EXPECT_FALSE(hero->getItemArray()->contains(meat));
    const auto atFeet = level->getItems(1, 2);
    // The search goes by pointer, so it has to find the very meat he meant to throw and not
    // another piece.
    EXPECT_NE(std::find(atFeet.begin(), atFeet.end(), meat), atFeet.end());
    EXPECT_EQ(hero->getEnergy(), energy - 1);
    EXPECT_FALSE(orc->getHealth() < orc->getMaxHealth());
}

// A critical failure brings in the wear roll, and its 1 destroys the knife; a plain failure leaves
// it on the floor. The first line is the same in both cases, so the return value and the contents
// of the cell tell them apart.
TEST_F(Ranged, AThrownWeaponBrokenByAFumbleIsDestroyedWhereItLands) {
    struct Case {
        int result;
        bool destroyed;
    };
    for (const Case c : {Case{Dice::CRITICAL_FAILURE, true}, Case{Dice::FAILURE, false}}) {
        SCOPED_TRACE(c.result);
        auto knife = std::make_shared<Weapon>();
        knife->setName("Knife");
        knife->setSize(1, 1);
        knife->setAttributes(Weapon::THROWN);
        knife->setDamage(std::make_shared<Damage>("1"));
        PlannedRandom dice({D6.shows(1).value}); // the wear roll
        EXPECT_EQ(Combat::handleThrownHit(level, hero, knife, c.result, 3, 3, 0), c.destroyed);
        const auto lying = level->getItems(3, 3);
        EXPECT_EQ(std::find(lying.begin(), lying.end(), knife) == lying.end(), c.destroyed);
        const auto lines = combatLog->takePlainLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "The knife misses its target and lands on a floor.");
        // Called after both cases, so that no knife from one lies in the cell during the next.
        level->removeItem(knife);
    }
}

// With no arrows in the pack, the quiver pays for every flight. Here the pack holds 12, so the
// quiver gives the first arrow, going from 5 to 4, and the pack gives the other two, going from 12
// to 10.
TEST_F(Ranged, AMultiShotTakesItsFurtherMissilesFromThePackFirst) {
    addOrc(4, 2);
    addOrc(3, 1);
    addOrc(5, 2);
    addOrc(4, 3);
    auto quiver = arm(5);
    auto spare = arrows(12);
    ASSERT_TRUE(hero->getItemArray()->addItem(spare));
    PlannedRandom dice(roll(4, 4));
    ASSERT_TRUE(Actions::shootAt(level, hero, 4, 2, Talents::MULTI_SHOT));
    EXPECT_EQ(quiver->getItemCount(), 4) << "the quiver gives the first";
    EXPECT_EQ(spare->getItemCount(), 10) << "the pack gives the others";
    EXPECT_TRUE(record(2)->getSource());
    // Three flights remain the limit, although 17 arrows and four orcs are at hand.
    EXPECT_FALSE(record(3)->getSource());
}

} // namespace
} // namespace quarn
