/*
 * Checks how a creature under AI control looks after itself: it arms and loads its weapons, puts
 * on rings, loots its cell, eats and rests. Each test sets up the creature's flags, pack,
 * equipment or meters, asks the AI functions, and compares both the returned flag and the state
 * left behind. Where a query and an acting call are both tested, the query comes first, because
 * acting changes the equipment it reads. Four table tests rebuild level, hero and creature with
 * fresh() for each case, so nothing worn or carried leaks into the next. The resting test keeps
 * one creature and sets every value it varies instead.
 */
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "dungeons/Blood.h"
#include "dungeons/Shroom.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Weapon.h"
#include "knowledge/Rings.h"
#include "knowledge/Talents.h"
#include "logic/AI.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::GameTest;
using test::TestCreature;

// The ring is built directly and not through Item::createItem, so its size and the WEARABLE
// property have to be set by hand.
std::shared_ptr<Ring> ring(int effect) {
    auto r = std::make_shared<Ring>();
    r->setSize(1, 1);
    r->setEffect(effect);
    r->setProperty(Item::WEARABLE, true);
    return r;
}

// A hero and a creature side by side, near enough for every line to be written.
class Upkeep : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        fresh();
    }
    // The player singleton outlives the fixture object, so it is cleared here to keep a later test
    // from meeting this hero.
    void TearDown() override {
        Singletons::player = nullptr;
        GameTest::TearDown();
    }

    // A new level with the hero and the creature.
    void fresh() {
        // Eight columns by three rows without a wall; the hero goes to (0, 1) and the creature to
        // (3, 1). The view is not replaced here, so whatever it recorded before a second call is
        // still in it.
        level = test::levelOf({"........", "........", "........"});
        hero = Player::create();
        level->addCreature(hero, 0, 1);
        creature = TestCreature::make();
        // The creature starts unhurt; a test that needs a wound makes its own.
        creature->setHealth(creature->getMaxHealth());
        level->addCreature(creature, 3, 1);
    }

    // Returns the very object put in the pack, so a test can later compare pointers and tell it
    // from another item of the same name. A failed add is only recorded, since a fatal gtest
    // assertion cannot be used in a function that returns a value.
    std::shared_ptr<Item> carry(const std::string& name) {
        auto item = Item::createItem(name, true);
        EXPECT_TRUE(creature->getItemArray()->addItem(item)) << name;
        return item;
    }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> creature;
};

// The pack is the same in each case, so only the ranged and caster flags can decide the weapon.
// Being ranged is enough for the bow, but a ranged caster still takes the sword.
TEST_F(Upkeep, AnUnarmedArcherTakesUpItsBowAndACasterAMeleeWeapon) {
    struct Case {
        const char* name;
        bool ranged;
        bool caster;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"archer", true, false, "Bow"},
        {"ranged caster", true, true, "Sword"},
        {"fighter", false, false, "Sword"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        creature->setRanged(c.ranged);
        creature->setCaster(c.caster);
        // The sword goes in before the bow, so simply taking the first item added would fail the
        // archer's case.
        carry("Sword");
        carry("Bow");
        carry("Arrow");
        EXPECT_TRUE(AI::canEquipItems(creature));
        EXPECT_TRUE(AI::equipItem(level, creature));
        ASSERT_NE(creature->getMainHandItem(), nullptr);
        EXPECT_EQ(creature->getMainHandItem()->getName().value_or(""), c.expected);
    }
}

// The queries are all read against one untouched state per case. Only the bow with arrows in the
// off hand is ready; the crossbow has its bolts but is slowed, so it asks to be rearmed instead.
// Loading needs an empty off hand and a carried missile that fits: arrows for the bow, bolts for
// the crossbow.
TEST_F(Upkeep, AnArchersBowIsReadyOnlyLoadedWithItsOwnMissilesAndNotSlowed) {
    struct Case {
        const char* name;
        const char* weapon;
        const char* worn;    // in the off hand, or none
        const char* carried; // in the pack, or none
        bool slowed;
        bool ready;
        bool rearm;
        bool loadable;
    };
    const std::vector<Case> cases = {
        {"loaded bow", "Bow", "Arrow", nullptr, false, true, false, false},
        {"slowed crossbow", "Crossbow", "Bolt", nullptr, true, false, true, false},
        {"bow with bolts", "Bow", "Bolt", nullptr, false, false, false, false},
        {"empty bow, arrows carried", "Bow", nullptr, "Arrow", false, false, false, true},
        {"empty bow, bolts carried", "Bow", nullptr, "Bolt", false, false, false, false},
        {"empty crossbow, bolts carried", "Crossbow", nullptr, "Bolt", false, false, false, true},
        {"sword", "Sword", nullptr, "Arrow", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        creature->setRanged(true);
        // The cast gives null for anything that is not a Weapon, and the assertion stops the test
        // before setSlowed is called on it.
        auto weapon = std::dynamic_pointer_cast<Weapon>(Item::createItem(c.weapon, true));
        ASSERT_NE(weapon, nullptr);
        weapon->setSlowed(c.slowed);
        auto& eq = *creature->getEquipment();
        eq.setItem(Equipment::PRI_MH, weapon);
        if (c.worn) {
            eq.setItem(Equipment::PRI_OH, Item::createItem(c.worn, true));
        }
        std::shared_ptr<Item> missiles;
        // carry() takes a std::string, which must not be built from a null pointer, so a case
        // without carried missiles skips it.
        if (c.carried) {
            missiles = carry(c.carried);
        }
        EXPECT_EQ(AI::hasRangedWeaponEquipped(creature), c.ready);
        EXPECT_EQ(AI::canRearmWeapon(creature), c.rearm);
        EXPECT_EQ(AI::canEquipArrows(creature), c.loadable);
        // A ready weapon keeps the creature on its primary set; in the cases that are not ready,
        // the slowed crossbow and the sword included, it may switch.
        EXPECT_EQ(AI::canEquipSecondaryWeapon(creature), !c.ready) << "primary set active";
        EXPECT_FALSE(AI::canEquipPrimaryWeapon(creature)) << "already on the primary set";
        if (c.loadable) {
            EXPECT_TRUE(AI::equipArrows(level, creature));
            // Pointer equality shows that the carried missiles themselves moved to the off hand.
            // The bow that was not ready a moment ago now is.
            EXPECT_EQ(creature->getOffhandItem(), missiles);
            EXPECT_TRUE(AI::hasRangedWeaponEquipped(creature));
        }
    }

    // On the secondary set with a bow left in the primary hand and arrows for it.
    fresh();
    creature->setRanged(true);
    creature->getEquipment()->setItem(Equipment::PRI_MH, Item::createItem("Bow", true));
    // Toggling changes which set is active; the bow stays in the primary hand, where the query has
    // to find it.
    creature->getEquipment()->toggleWeaponSet();
    ASSERT_TRUE(creature->getEquipment()->isSecondaryWeaponSet());
    EXPECT_FALSE(AI::canEquipPrimaryWeapon(creature)) << "no arrows carried";
    carry("Arrow");
    EXPECT_TRUE(AI::canEquipPrimaryWeapon(creature));
    // Bow, arrows and active set are as they were for the true answer above, so this refusal comes
    // from the ranged flag alone.
    creature->setRanged(false);
    EXPECT_FALSE(AI::canEquipPrimaryWeapon(creature)) << "only a ranged creature goes back";
}

// The talent is known, the main hand holds one dagger and the pack holds only the other. Both have
// the same name, so the check compares the object and not the name.
TEST_F(Upkeep, ADualWielderFillsItsOffHandWithASecondSmallBlade) {
    creature->setTalentKnown(Talents::DUAL_WIELD, true);
    creature->getEquipment()->setItem(Equipment::PRI_MH, Item::createItem("Dagger", true));
    auto second = carry("Dagger");
    EXPECT_TRUE(AI::equipItem(level, creature));
    EXPECT_EQ(creature->getOffhandItem(), second);
}

TEST_F(Upkeep, ARingOfFamiliarFirstInThePackKeepsEveryRingOff) {
    struct Case {
        const char* name;
        int firstRing;
        bool equips;
    };
    const std::vector<Case> cases = {
        {"familiar first", Rings::FAMILIAR, false},
        {"cursed first, then a plain one", Rings::HUNGER, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        auto& eq = *creature->getEquipment();
        // With the main hand and slots 4 and 5 filled and only rings in the pack, a true result
        // from equipItem can come only from a ring.
        eq.setItem(Equipment::PRI_MH, Item::createItem("Sword", true));
        eq.setItem(4, Item::createItem("Leather Cap", true));
        eq.setItem(5, Item::createItem("Leather Armour", true));
        ASSERT_TRUE(creature->getItemArray()->addItem(ring(c.firstRing)));
        // The same plain ring lies second in both cases. Behind the familiar ring it stays in the
        // pack; behind the hunger ring it is found and worn.
        auto good = ring(Rings::FAMILIAR * 2);
        ASSERT_TRUE(creature->getItemArray()->addItem(good));
        EXPECT_EQ(AI::canEquipItems(creature), c.equips);
        EXPECT_EQ(AI::equipItem(level, creature), c.equips);
        // One comparison covers both outcomes: slot 7 must hold this ring when the case equips,
        // and must not hold it otherwise.
        EXPECT_EQ(creature->getEquippedItem(7) == good, c.equips);
    }
}

TEST_F(Upkeep, LootingTakesWhatItNeedsMostFirst) {
    struct Case {
        const char* name;
        bool hungry;
        std::vector<const char*> floor;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"hungry on food and a sword", true, {"Sword", "Bread"}, "Bread"},
        {"sated and unarmed on a shield and a sword", false, {"Buckler", "Sword"}, "Sword"},
        {"sated, unarmed, on food and armour",
         false,
         {"Bread", "Leather Armour"},
         "Leather Armour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Level 1 makes the creature hungry and level 4 sated. Thirst is held at 4 in each case so
        // that it adds no need of its own.
        creature->setHungerLevel(c.hungry ? 1 : 4);
        creature->setThirstLevel(4);
        for (const char* name : c.floor) {
            level->addItem(Item::createItem(name, true), 3, 1);
        }
        EXPECT_TRUE(AI::lootItem(level, creature));
        const auto& pack = *creature->getItemArray();
        EXPECT_TRUE(pack.contains(std::string(c.expected)));
        // One call takes one item: two on the floor become one.
        EXPECT_EQ(level->getItems(3, 1).size(), c.floor.size() - 1);
    }
    fresh();
    EXPECT_FALSE(AI::lootItem(level, creature)) << "nothing on the cell";
    // An unarmed creature on a sword, the kind of find the table shows being taken, so the flag is
    // what makes the difference.
    creature->setIllusion(true);
    level->addItem(Item::createItem("Sword", true), 3, 1);
    EXPECT_FALSE(AI::lootItem(level, creature)) << "an illusion takes nothing";
}

TEST_F(Upkeep, ABeastEatsTheCorpseFirstThenTheMushroom) {
    creature->setHumanoid(false);
    creature->setHungerLevel(1);
    creature->setThirstLevel(1);
    // The corpse is put on the eater's own cell alive and dies there, which leaves a body that
    // getDeadCreature can find.
    auto corpse = TestCreature::make("Corpse");
    level->addCreature(corpse, 3, 1);
    corpse->setHealth(0);
    auto shroom = std::make_shared<Shroom>();
    level->addTile(shroom, 3, 1);
    // Drops spatters recorded while the scene was built, so that the exact list below holds only
    // the meal's.
    view->bloodSpatters.clear();

    EXPECT_TRUE(AI::eatFood(level, creature));
    EXPECT_EQ(level->getDeadCreature(3, 1), nullptr);
    // 1620 is 4 * 360 + 180, the middle of band 4 by the sums used in the resting test. The corpse
    // fills thirst as well as hunger.
    EXPECT_EQ(creature->getHunger(), 1620);
    EXPECT_EQ(creature->getThirst(), 1620);
    EXPECT_EQ(view->bloodSpatters, (std::vector<Location>{{3, 1}}));
    EXPECT_EQ(view->textsBesideWounds(),
              (std::vector<test::FakeGameAnimation::CombatText>{{"$2Nom", 3, 1, 1000}}));
    bool blood = false;
    // The mushroom shares the cell, so the level's tiles are walked by index until getTile returns
    // null, instead of asking for the one tile at the cell.
    for (int i = 0; auto tile = level->getTile(i); ++i) {
        blood = blood || (std::dynamic_pointer_cast<Blood>(tile) && tile->getX() == 3);
    }
    EXPECT_TRUE(blood);

    // Next meal: the mushroom bursts.
    EXPECT_TRUE(AI::eatFood(level, creature));
    EXPECT_EQ(view->tileBursts.size(), 1U);
    // Casting a null tile gives null too, so this holds for an empty cell as well as for one that
    // shows some other tile.
    EXPECT_EQ(std::dynamic_pointer_cast<Shroom>(level->getTile(3, 1)), nullptr);
    EXPECT_FALSE(AI::eatFood(level, creature)) << "nothing left";
}

TEST_F(Upkeep, AHumanoidEatsOnlyWhatItCarries) {
    creature->setHungerLevel(1);
    level->addItem(Item::createItem("Bread", true), 3, 1);
    EXPECT_FALSE(AI::eatFood(level, creature)) << "food on the floor is no meal for it";
    // The refused meal must leave the bread lying. Picking food up is the work of lootItem, which
    // the looting table covers.
    EXPECT_EQ(level->getItems(3, 1).size(), 1U);
}

TEST_F(Upkeep, RestingNeedsTirednessOrWoundsWithFullMeters) {
    struct Case {
        const char* name;
        bool tired;
        bool wounded;
        int hunger;
        int thirst;
        bool expected;
    };
    // A tired creature may rest even when famished, as long as its meters are in range. A wounded
    // one needs one meter at 4 and the other at 3 or more: 4 and 3 pass, 3 and 3 or 4 and 2 do
    // not.
    const std::vector<Case> cases = {
        {"tired and famished", true, false, 0, 3, true},
        {"tired, meter out of range", true, false, 7, 3, false},
        {"wounded, satiated and sated", false, true, 4, 3, true},
        {"wounded, both only sated", false, true, 3, 3, false},
        {"wounded, satiated but hungry", false, true, 4, 2, false},
        {"rested and whole", false, false, 4, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        creature->setHealth(creature->getMaxHealth() - (c.wounded ? 1 : 0));
        // Adding the whole maximum fills the energy whatever the last case left, so the single
        // point taken below is what makes the creature tired.
        creature->adjustEnergy(creature->getMaxEnergy());
        if (c.tired) {
            creature->adjustEnergy(-1);
        }
        // The middle of each band; level 7 lies past the meter's end.
        creature->setHunger(c.hunger * 360 + 180);
        // For example, level 4 becomes 1620, level 2 becomes 900 and the out-of-range 7 becomes
        // 2700.
        creature->setThirst(c.thirst * 360 + 180);
        EXPECT_EQ(AI::canRest(creature), c.expected);
    }
    // A missing creature is answered with false and not dereferenced.
    EXPECT_FALSE(AI::canRest(nullptr));
}

} // namespace
} // namespace quarn
