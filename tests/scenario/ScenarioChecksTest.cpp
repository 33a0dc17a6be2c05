/*
 * Tests the checks that look for broken rules in a level: creatures standing where they may not,
 * an item held in two places, and items that disappear between two moments. Each test arranges a
 * tiny room, runs a check and looks at the optional fault text, where no value means that nothing
 * is wrong. Item checks work on a census, which lists the items with the place of each; comparing
 * an earlier census with a later one shows what vanished.
 */
#include "ScenarioChecks.h"

#include "creatures/Creature.h"
#include "dungeons/Area.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Weapon.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn::scenario {
namespace {

using test::TestCreature;

// The cases reach the fixture through a reference, so its helpers are public.
class ScenarioChecksTest : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        // The only floor cells are x 1 to 3 on row 1; everything around them is wall.
        level = test::levelOf({"#####", "#...#", "#####"});
    }
    std::shared_ptr<TestCreature> add(int x, int y) {
        auto c = TestCreature::make();
        // Full health makes the creature count as living, which the cell rules depend on; cases
        // that need a corpse set it to 0 afterwards.
        c->setHealth(c->getMaxHealth());
        level->addCreature(c, x, y);
        return c;
    }
    static std::shared_ptr<Weapon> sword() {
        auto w = std::make_shared<Weapon>();
        w->setName(std::string("Sword"));
        return w;
    }

    std::shared_ptr<Area> level;
};

TEST_F(ScenarioChecksTest, ACreatureOnAWallOrSharingALivingCreaturesCellIsAFault) {
    struct Case {
        const char* name;
        std::function<void(ScenarioChecksTest&)> arrange;
        const char* fault; // none when the cells are sound
    };
    const std::vector<Case> cases = {
        {"apart on floor",
         [](ScenarioChecksTest& t) {
             t.add(1, 1);
             t.add(3, 1);
         },
         nullptr},
        {"on the wall", [](ScenarioChecksTest& t) { t.add(1, 1)->setLocation(2, 0); },
         "stands on a wall or impassable cell at 2, 0"},
        {"two on one cell",
         [](ScenarioChecksTest& t) {
             t.add(1, 1);
             // The creature enters on a free cell and is then moved by setLocation straight onto
             // the occupied one.
             t.add(3, 1)->setLocation(1, 1);
         },
         "share the cell 1, 1"},
        {"a corpse under a living one",
         [](ScenarioChecksTest& t) {
             // Only living creatures claim a cell, so a corpse may share one, and the next case
             // lets a dead creature lie in the wall.
             t.add(1, 1)->setHealth(0);
             t.add(3, 1)->setLocation(1, 1);
         },
         nullptr},
        {"a dead one in the wall",
         [](ScenarioChecksTest& t) {
             auto c = t.add(1, 1);
             c->setLocation(0, 0);
             c->setHealth(0);
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // add() places creatures in this member, so it must be replaced before arrange runs, or
        // those of the previous case would still be there.
        level = test::levelOf({"#####", "#...#", "#####"});
        c.arrange(*this);
        auto fault = ScenarioChecks::checkCells(*level);
        if (c.fault) {
            ASSERT_TRUE(fault.has_value());
            EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
        } else {
            // The message is evaluated only when the expectation fails, and then there is a fault
            // to print.
            EXPECT_FALSE(fault.has_value()) << *fault;
        }
    }
}

TEST_F(ScenarioChecksTest, TheCensusFindsAnItemInTwoPlaces) {
    auto holder = add(1, 1);
    auto blade = sword();
    level->addItem(blade, 2, 1);
    ScenarioChecks::Census census;
    ASSERT_FALSE(ScenarioChecks::takeCensus(*level, census).has_value());
    EXPECT_EQ(census.items.size(), 1u);
    // items and places run in parallel: the same index gives an item and where it was found.
    EXPECT_EQ(census.places[0], "the floor at 2, 1");

    // The blade is not taken off the floor first, so the level and the pack now hold the same
    // object.
    ASSERT_TRUE(holder->getItemArray()->addItem(blade));
    // The census is reused; each call has to start it afresh, or the floor entry from the first
    // call would be reported as the second place.
    auto fault = ScenarioChecks::takeCensus(*level, census);
    ASSERT_TRUE(fault.has_value());
    // The pack took the item's own cell over: only the two places are certain.
    EXPECT_NE(fault->find("in two places: the floor at"), std::string::npos) << *fault;
    EXPECT_NE(fault->find("and the pack of \"Test creature\" at 1, 1"), std::string::npos)
        << *fault;

    // Worn and carried at once is the same fault.
    level->removeItem(blade);
    // Only the floor's hold was removed above, so the blade is still in the pack when it is also
    // put in the main hand.
    holder->getEquipment()->setItem(Equipment::PRI_MH, blade);
    fault = ScenarioChecks::takeCensus(*level, census);
    ASSERT_TRUE(fault.has_value());
    EXPECT_NE(fault->find("two places"), std::string::npos) << *fault;
}

TEST_F(ScenarioChecksTest, OnlyWhatARuleCanUseUpMayVanish) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Item>()> make;
        bool mayVanish;
    };
    // Static items, damaged items and arrows may go missing without a fault; an ordinary sword may
    // not.
    const std::vector<Case> cases = {
        {"a sword", [] { return std::shared_ptr<Item>(sword()); }, false},
        {"a static sword",
         [] {
             auto w = sword();
             w->setStatic(true);
             return std::shared_ptr<Item>(w);
         },
         true},
        {"a damaged sword",
         [] {
             auto w = sword();
             w->setDamaged(true);
             return std::shared_ptr<Item>(w);
         },
         true},
        {"arrows", [] { return std::shared_ptr<Item>(std::make_shared<Arrow>()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level = test::levelOf({"#####", "#...#", "#####"});
        auto item = c.make();
        level->addItem(item, 1, 1);
        ScenarioChecks::Census before;
        ScenarioChecks::Census after;
        ASSERT_FALSE(ScenarioChecks::takeCensus(*level, before).has_value());
        // Moved is not vanished.
        level->removeItem(item);
        // The item goes from 1, 1 to 3, 1. The comparison must follow the object itself and not
        // its place.
        level->addItem(item, 3, 1);
        ASSERT_FALSE(ScenarioChecks::takeCensus(*level, after).has_value());
        EXPECT_FALSE(ScenarioChecks::checkVanished(before, after).has_value());
        level->removeItem(item);
        ASSERT_FALSE(ScenarioChecks::takeCensus(*level, after).has_value());
        auto fault = ScenarioChecks::checkVanished(before, after);
        EXPECT_EQ(fault.has_value(), !c.mayVanish);
        if (fault) {
            // The fault names the place from the earlier census, 1, 1, although the item lay at 3,
            // 1 when it was removed.
            EXPECT_NE(fault->find("vanished from the floor at 1, 1"), std::string::npos) << *fault;
        }
    }
}

TEST_F(ScenarioChecksTest, TheNaturalWeaponsAllWolvesShareAreNoItemsOfTheLevel) {
    for (int x : {1, 2}) {
        // Both creatures wield the same shared weapon object, which would count as an item in two
        // places if the census took it in.
        add(x, 1)->getEquipment()->setItem(Equipment::PRI_MH, Weapon::VICIOUS_BITE());
    }
    ScenarioChecks::Census census;
    EXPECT_FALSE(ScenarioChecks::takeCensus(*level, census).has_value());
    // The weapon must be left out altogether, not merely excused from the fault, so the list stays
    // empty.
    EXPECT_TRUE(census.items.empty());
}

} // namespace
} // namespace quarn::scenario
