#include "creatures/Player.h"
#include "dungeons/Storage.h"
#include "dungeons/Trap.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Weapon.h"
#include "knowledge/Amulets.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D6;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;

// A hero of plain abilities (every modifier 0, energy and health full) in a small room.
class Features : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Actions::trapWarningShown = false;
        view = installDungeonView();
        level = test::levelOf({"#######", "#.....#", "#.....#", "#.....#", "#######"});
        hero = Player::create();
        hero->setAbilities(7, 7, 7, 7);
        hero->setHealth(hero->getMaxHealth());
        hero->setMoveSoundPath(std::string("sounds/actions/humanMove0.wav"));
        level->addCreature(hero, 2, 2);
    }
    void TearDown() override {
        Actions::trapWarningShown = false;
        GameTest::TearDown();
    }

    // A locked chest east of the hero, neither trapped nor tried yet.
    std::shared_ptr<Storage> lockedChest() {
        auto chest = std::make_shared<Storage>(Storage::CHEST);
        chest->setLockable(true);
        chest->setLocked(true);
        chest->setTrapped(false);
        chest->setTriggerable(false);
        chest->setTriggered(false);
        level->addTile(chest, 3, 2);
        return chest;
    }

    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(Features, ALockedChestFailsAtOnceFirstThenItsLockCanBePicked) {
    auto chest = lockedChest();
    lines();
    {
        ScriptedRandom none{};
        EXPECT_TRUE(Actions::use(level, hero, 1, 0)) << "the try uses the turn";
    }
    const auto first = lines();
    ASSERT_EQ(first.size(), 1U);
    EXPECT_TRUE(first[0].ends_with(" but it seems to be locked.")) << first[0];
    EXPECT_TRUE(chest->isLocked());

    // Now the lock is known and can be picked against 12: 6 + 6 succeeds critically.
    const int experience = hero->getExperience();
    {
        ScriptedRandom script{D6.shows(6), D6.shows(6)};
        EXPECT_TRUE(Actions::use(level, hero, 1, 0));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"You successfully pick the lock."}));
    EXPECT_FALSE(chest->isLocked());
    EXPECT_EQ(hero->getExperience(), experience + chest->getUnlockExperience());

    // Open, it is browsed through the loot window, which uses no turn.
    EXPECT_FALSE(Actions::use(level, hero, 1, 0));
    EXPECT_EQ(view->lootWindows, (std::vector<Location>{{3, 2}}));
}

TEST_F(Features, TheAmuletOfSevenKeysDecidesAnyTriedLock) {
    struct Case {
        const char* name;
        bool cursed;
        bool opens;
    };
    for (const Case& c : {Case{"uncursed", false, true}, Case{"cursed", true, false}}) {
        SCOPED_TRACE(c.name);
        level->removeAllTiles(3, 2);
        auto chest = lockedChest();
        chest->setTriggerable(true);
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(Amulets::SEVEN_KEYS);
        amulet->setProperty(Item::CURSED, c.cursed);
        hero->getEquipment()->setItem(Equipment::AMULET, nullptr);
        hero->getEquipment()->setItem(Equipment::AMULET, amulet);
        lines();
        // A roll that fails the lock either way; the amulet replaces it.
        ScriptedRandom script{D6.shows(2), D6.shows(2)};
        EXPECT_TRUE(Actions::use(level, hero, 1, 0));
        EXPECT_EQ(!chest->isLocked(), c.opens);
        const auto written = lines();
        ASSERT_EQ(written.size(), 1U);
        EXPECT_EQ(written[0].rfind(c.opens ? "You successfully pick" : "You fail to pick", 0), 0U)
            << written[0];
    }
}

TEST_F(Features, ATrapMasterTakesABearTrapAsAKit) {
    hero->setTalentKnown(Talents::TRAP_MASTER, true);
    auto trap = std::make_shared<Trap>(Trap::BEAR_TRAP);
    trap->setHidden(false);
    level->addTile(trap, 3, 2);
    lines();
    // The master's use of a bear trap needs no roll.
    EXPECT_TRUE(Actions::use(level, hero, 1, 0));
    EXPECT_FALSE(level->getTile(3, 2)) << "the trap tile is gone";
    const auto kit = hero->getItemArray()->getFirstItem("Bear Trap");
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->getName(), std::optional<std::string>("Bear Trap"));
}

TEST_F(Features, TheBorderWallIsOnlyAdmired) {
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 1, 1);
    lines();
    EXPECT_TRUE(Actions::use(level, hero, 0, 1) == false) << "a floor cell with nothing on it";
    hero->setLocation(1, 2);
    EXPECT_TRUE(Actions::use(level, hero, -1, 0));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You admire the unbreakable granite wall."}));
    EXPECT_FALSE(Actions::use(level, orc, 0, -1)) << "another creature just gets nothing";
    EXPECT_TRUE(lines().empty());
}

TEST_F(Features, RestingWithNothingToRegainWritesAnIdleLine) {
    struct Case {
        const char* name;
        bool hungry;
        double pick;
        const char* line;
    };
    for (const Case& c : {Case{"rested", false, 0.0, "You roll your eyes."},
                          Case{"starving", true, 0.99, "You fart silently, whew."}}) {
        SCOPED_TRACE(c.name);
        if (c.hungry) {
            // Health lost, but no regeneration while starving.
            hero->setHungerLevel(0);
            hero->setHealth(hero->getMaxHealth() - 1);
        }
        lines();
        output->take();
        ScriptedRandom script{0.0, c.pick};
        EXPECT_TRUE(Actions::rest(level, hero));
        EXPECT_EQ(lines(), (std::vector<std::string>{c.line}));
        EXPECT_EQ(output->take(), (std::vector<std::string>{"sounds/effects/sniffSnort0.wav"}));
    }
}

TEST_F(Features, RestingRegainsEnergyAndRearmsFirst) {
    hero->adjustEnergy(-1);
    lines();
    {
        ScriptedRandom script{D6.shows(4), D6.shows(4)};
        EXPECT_TRUE(Actions::rest(level, hero));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"You rest and feel a bit more energetic."}));
    EXPECT_EQ(hero->getEnergy(), hero->getMaxEnergy());

    auto bow = std::dynamic_pointer_cast<Weapon>(Item::createItem("Crossbow", true));
    ASSERT_TRUE(bow);
    bow->setSlowed(true);
    hero->getEquipment()->setItem(Equipment::PRI_MH, bow);
    {
        ScriptedRandom none{};
        EXPECT_TRUE(Actions::rest(level, hero));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"You rearm " +
                                                 bow->getPrefixedName(false).value_or("?") + "."}));
    EXPECT_FALSE(bow->isSlowed());
}

TEST_F(Features, AFreeSearchIsSilentUnlessItFindsSomething) {
    output->take();
    lines();
    {
        ScriptedRandom none{};
        EXPECT_FALSE(Actions::search(level, hero, true));
    }
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(output->take().empty());
    const int experience = hero->getExperience();

    EXPECT_FALSE(Actions::search(level, hero, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You search your surroundings."}));
    EXPECT_EQ(hero->getExperience(), experience);

    auto trap = std::make_shared<Trap>(Trap::SPIKE_TRAP);
    level->addTile(trap, 3, 3);
    ASSERT_TRUE(trap->isHidden());
    {
        ScriptedRandom script{D6.shows(6), D6.shows(6)};
        EXPECT_TRUE(Actions::search(level, hero, false));
    }
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"You search your surroundings and find " +
                                        trap->getPrefixedName(false).value_or("?") + "."}));
    EXPECT_FALSE(trap->isHidden());
    EXPECT_EQ(hero->getExperience(), experience + 10);
}

TEST_F(Features, ASearchUncoversAHiddenFoeForExperience) {
    auto thief = TestCreature::make("Thief");
    thief->setHidden(true);
    level->addCreature(thief, 1, 1);
    thief->addEnemy(hero);
    const int experience = hero->getExperience();
    lines();
    ScriptedRandom script{D6.shows(6), D6.shows(6)};
    EXPECT_TRUE(Actions::search(level, hero, false));
    EXPECT_EQ(lines(), (std::vector<std::string>{"You notice something skulking in the shadows."}));
    EXPECT_FALSE(thief->isHidden());
    EXPECT_EQ(hero->getExperience(), experience + 10);
}

TEST_F(Features, LookingAtAnUnhurtCreatureEndsWithABlank) {
    auto orc = TestCreature::make("Orc");
    level->addCreature(orc, 4, 2);
    orc->setHealth(orc->getMaxHealth());
    lines();
    Actions::lookAt(level, 4, 2);
    EXPECT_EQ(
        combatLog->getLines(),
        (std::vector<std::string>{"You see " + orc->getPrefixedName(false).value_or("?") + ". "}));
}

} // namespace
} // namespace quarn
