/*
 * Runs items through Actions::useItem on a small level and checks the holder, the level, the log
 * and the view afterwards. Where a test checks both, the returned flag and the pack agree: true
 * goes with an item that is gone, false with one that stays. Several tests fix the dice in
 * advance, so that one known sum decides whether a gem breaks or holds. The static count of tails
 * in Actions is shared by the whole program, so the fixture clears it before and after each test.
 */
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "dungeons/Blood.h"
#include "dungeons/Door.h"
#include "dungeons/Light.h"
#include "dungeons/Torch.h"
#include "dungeons/Trap.h"
#include "equipment/Coin.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Tool.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::D2;
using test::D6;
using test::GameTest;
using test::ScriptedRandom;
using test::TestCreature;

class UsingItems : public GameTest {
protected:
    // The base SetUp comes first, since the view and the level build on it. Health is filled after
    // the stamina is set, from the maximum that goes with stamina 60.
    void SetUp() override {
        GameTest::SetUp();
        Actions::tailsThrown = 0;
        view = installDungeonView();
        level = test::levelOf({".....", ".....", "....."});
        hero = Player::create();
        hero->setStamina(60);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 1, 1);
    }
    // The count of tails is static and outlives the fixture, so a streak left here would be
    // carried into later tests.
    void TearDown() override {
        Actions::tailsThrown = 0;
        GameTest::TearDown();
    }

    // Creates the item by name, insists that it is a Tool and puts it into the creature's pack.
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    std::shared_ptr<Tool> carried(const std::string& name, const std::shared_ptr<Creature>& by) {
        auto tool = std::dynamic_pointer_cast<Tool>(Item::createItem(name, true));
        EXPECT_TRUE(tool) << name;
        EXPECT_TRUE(by->getItemArray()->addItem(tool));
        return tool;
    }

    // Takes the lines out of the log. A bare call right before an action throws away what has
    // gathered, so that the exact comparison afterwards sees that action's lines alone.
    std::vector<std::string> lines() { return combatLog->takePlainLines(); }

    std::shared_ptr<test::FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
};

TEST_F(UsingItems, ACursedSoulGemAlwaysExplodesInTheHeroesHands) {
    auto gem = carried("Soul Gem", hero);
    gem->setProperty(Item::CURSED, true);
    const int health = hero->getHealth();
    lines();
    EXPECT_TRUE(Actions::useItem(level, hero, gem));
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "You hold the soul gem in your hands and let out a maniacal laughter...",
                           "The soul gem starts to vibrate and suddenly explodes in your hands."}));
    EXPECT_FALSE(hero->getItemArray()->contains(gem));
    // The blast is not scripted here, so its 2D6 of damage can only be bounded: 2 at the least, 12
    // at the most.
    EXPECT_LE(hero->getHealth(), health - 2);
    EXPECT_GE(hero->getHealth(), health - 12);
    EXPECT_EQ(view->spellEffects, (std::vector<test::FakeGameAnimation::SpellEffect>{
                                      {Spells::RELEASE_SOUL, 1, 1, false}}));
}

// Two D6 decide: a sum of 4 breaks the gem, a sum of 5 is already enough for it to hold. The 4 is
// made once as 2 + 2 and once as 1 + 3, as the sum counts and not a single die.
TEST_F(UsingItems, AnUncursedSoulGemExplodesOnlyOnALowRoll) {
    struct Case {
        int first;
        int second;
        bool explodes;
    };
    for (const Case& c :
         {Case{2, 2, true}, Case{1, 3, true}, Case{2, 3, false}, Case{6, 6, false}}) {
        SCOPED_TRACE(c.first + c.second);
        auto holder = TestCreature::make("Cultist");
        holder->setStamina(60);
        holder->setHealth(holder->getMaxHealth());
        level->addCreature(holder, 3, 1);
        auto gem = carried("Soul Gem", holder);
        const int energy = holder->getEnergy();
        const int health = holder->getHealth();
        ScriptedRandom script{D6.shows(c.first), D6.shows(c.second)};
        // A gem that holds makes no draw beyond the two dice. One that breaks takes two more for
        // the damage, 3 + 4 = 7, the loss checked below.
        if (c.explodes) {
            // The blast, then the variant of the cue of lost health.
            script.add({D6.shows(3), D6.shows(4), 0.0});
        }
        EXPECT_EQ(Actions::useItem(level, holder, gem), c.explodes);
        EXPECT_EQ(holder->getItemArray()->contains(gem), !c.explodes);
        EXPECT_EQ(holder->getEnergy(), energy + 1) << "the energy point stays either way";
        EXPECT_EQ(holder->getHealth(), c.explodes ? health - 7 : health);
        level->removeCreature(holder);
    }
}

// A hero who lives through the blast of a soul gem in nothing but the white shirt calls the
// shirt's encounter, which unlocks its heirloom; armour, another shirt or death call nothing.
TEST_F(UsingItems, ASoulGemBlastSurvivedInTheWhiteShirtCallsItsEncounter) {
    struct Case {
        const char* what;
        int shirt;
        bool bodyArmour;
        // The health before the blast, where 0 stands for full health. With 1 the hero dies
        // whatever is rolled, as the blast costs at least 2.
        int health;
        bool called;
    };
    constexpr int WHITE = 7;
    constexpr int ORANGE = 4;
    const std::vector<Case> cases = {
        {"white shirt alone", WHITE, false, 0, true},
        {"white shirt under armour", WHITE, true, 0, false},
        {"orange shirt", ORANGE, false, 0, false},
        {"white shirt, killed by the blast", WHITE, false, 1, false},
    };
    view->setArea(level);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The hero and the key config live through all the cases, so heirlooms and cause of death
        // are wiped each time; a leftover from the first case would look like a call in the
        // second.
        keyConfig->setHeirlooms(0);
        hero->setCauseOfDeath(std::nullopt);
        hero->setBaseColor(c.shirt);
        hero->getEquipment()->setItem(
            Equipment::ARMOUR, c.bodyArmour ? Item::createItem("Leather Armour", true) : nullptr);
        hero->setHealth(c.health > 0 ? c.health : hero->getMaxHealth());
        auto gem = carried("Soul Gem", hero);
        gem->setProperty(Item::CURSED, true);
        EXPECT_TRUE(Actions::useItem(level, hero, gem));
        EXPECT_EQ(keyConfig->getHeirloom(RewardDefines::BIG_BADA_BOOM), c.called);
        EXPECT_EQ(hero->getCauseOfDeath().has_value(), c.health > 0);
    }
}

TEST_F(UsingItems, ASinSoulGemCursesItsHolderWhenItBreaks) {
    auto holder = TestCreature::make("Cultist");
    level->addCreature(holder, 3, 1);
    auto gem = carried("Black Soul Gem", holder);
    gem->setSubType(Tool::SOUL_OF_GREED);
    ASSERT_EQ(gem->getName(), std::optional<std::string>("Soul Gem of Greed"));
    // A cursed gem breaks without a roll, so the first dice drawn below already belong to the
    // curse that falls on the holder.
    gem->setProperty(Item::CURSED, true);
    // The curse's roll (1 + 1 + power 5 reaches 7), then its D6 of duration.
    ScriptedRandom script{D6.shows(1), D6.shows(1), D6.shows(2)};
    EXPECT_TRUE(Actions::useItem(level, holder, gem));
    const auto curse = holder->getEffects()->findEffect(Effects::CURSE_OF_GREED);
    ASSERT_TRUE(curse);
    // The die shows 2 and the power is 5, which gives (2 + 5) * 10 = 70. The curse's own level is
    // 5 halved as an integer, hence 2.
    EXPECT_EQ(curse->getDuration(), (2 + 5) * 10);
    EXPECT_EQ(curse->getPowerLevel(), 2) << "every curse but agony at half the power";
    EXPECT_FALSE(holder->getEffects()->findEffect(Effects::CURSE_OF_AGONY));
    EXPECT_FALSE(holder->getItemArray()->contains(gem));
    EXPECT_EQ(view->spellEffects, (std::vector<test::FakeGameAnimation::SpellEffect>{
                                      {Spells::BESTOW_CURSE, 3, 1, false}}));
}

TEST_F(UsingItems, ABearTrapKitNeedsABareCell) {
    const auto torch = std::make_shared<Torch>(Torch::SOUTH);
    torch->setLightRadius(2);
    struct Case {
        const char* name;
        std::shared_ptr<Tile> feature;
        bool set;
    };
    const std::vector<Case> cases = {
        {"bare", nullptr, true},
        {"blood", std::make_shared<Blood>(), true},
        {"door", std::make_shared<Door>(), false},
        {"trap", std::make_shared<Trap>(Trap::SPIKE_TRAP), false},
        // The light of a torch is nothing to stand a trap on; the torch keeps lighting the cell.
        {"a torch's light", torch->getLight(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level->removeAllTiles(1, 1);
        // The light is told apart by its pointer. Its torch has to stand on the level as well, one
        // cell north and facing south, so that the last check speaks of a torch in its place.
        if (c.feature == torch->getLight()) {
            level->addTile(torch, 1, 0);
        }
        if (c.feature) {
            level->addTile(c.feature, 1, 1);
        }
        auto kit = carried("Bear Trap", hero);
        lines();
        output->take();
        EXPECT_EQ(Actions::useItem(level, hero, kit), c.set);
        if (c.set) {
            EXPECT_EQ(lines(), (std::vector<std::string>{"You set a bear trap at your feet."}));
            const auto* trap = dynamic_cast<const Trap*>(level->getTile(1, 1).get());
            ASSERT_TRUE(trap);
            EXPECT_EQ(trap->getSubType(), Trap::BEAR_TRAP);
            EXPECT_FALSE(hero->getItemArray()->contains(kit));
            if (c.feature == torch->getLight()) {
                bool lit = false;
                // getTile(1, 1) gives a single tile, by now the trap, so the light is looked for
                // among all tiles of the level.
                for (int i = 0; i < level->getTileCount(); ++i) {
                    lit = lit || level->getTile(i) == torch->getLight();
                }
                EXPECT_TRUE(lit) << "the torch keeps its light";
            }
        } else {
            EXPECT_EQ(lines(), (std::vector<std::string>{"You can't set a bear trap here."}));
            EXPECT_EQ(output->take(), (std::vector<std::string>{"sounds/actions/cantUse.wav"}));
            EXPECT_EQ(level->getTile(1, 1), c.feature);
            EXPECT_TRUE(hero->getItemArray()->contains(kit));
            // A trap that is set uses up its kit, a refused one does not, so the kit is taken away
            // by hand before the next case.
            hero->getItemArray()->removeItem(kit);
        }
    }
}

// A D2 of 2 is tails and adds one to the static count; a 1 is heads and puts it back to 0. A flip
// does not use up the coins, so useItem returns false both times.
TEST_F(UsingItems, CoinFlipsCountTheTailsInARow) {
    auto coins = std::make_shared<Coin>();
    coins->setItemCount(5);
    ASSERT_TRUE(hero->getItemArray()->addItem(coins));
    lines();
    {
        ScriptedRandom script{D2.shows(2), D2.shows(2), D2.shows(2)};
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(Actions::useItem(level, hero, coins)) << "the coins stay";
        }
    }
    EXPECT_EQ(Actions::tailsThrown, 3);
    EXPECT_EQ(lines(), std::vector<std::string>(3, "You flip a coin and it lands on its tail."));
    {
        ScriptedRandom script{D2.shows(1)};
        EXPECT_FALSE(Actions::useItem(level, hero, coins));
    }
    EXPECT_EQ(Actions::tailsThrown, 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"You flip a coin and it lands on its head."}));
    EXPECT_TRUE(hero->getItemArray()->contains(coins));

    auto other = TestCreature::make("Merchant");
    level->addCreature(other, 3, 1);
    // The script is empty: the merchant has to be refused before a coin is drawn for.
    ScriptedRandom none{};
    EXPECT_FALSE(Actions::useItem(level, other, coins)) << "only the hero flips coins";
}

TEST_F(UsingItems, NothingToUseIsRefusedSilently) {
    EXPECT_FALSE(Actions::useItem(level, hero, nullptr));
    EXPECT_FALSE(Actions::useItem(nullptr, hero, Item::createItem("Dagger", true)));
    EXPECT_FALSE(Actions::useItem(level, hero, Item::createItem("Dagger", true)));
    EXPECT_TRUE(combatLog->getLines().empty());
}

// Only the two dice that let the gem hold are planned. Which soul it takes is left open, so the
// check covers just the beginning of the new name. The result is false because the gem stays in
// the pack.
TEST_F(UsingItems, ABlackSoulGemThatHoldsTakesASoul) {
    auto holder = TestCreature::make("Cultist");
    level->addCreature(holder, 3, 1);
    auto gem = carried("Black Soul Gem", holder);
    const int energy = holder->getEnergy();
    {
        // 3 + 3 holds; then the soul is drawn.
        test::PlannedRandom planned({D6.shows(3).value, D6.shows(3).value});
        EXPECT_FALSE(Actions::useItem(level, holder, gem));
    }
    EXPECT_TRUE(holder->getItemArray()->contains(gem));
    EXPECT_TRUE(gem->getName().value_or("").starts_with("Soul Gem of ")) << *gem->getName();
    EXPECT_EQ(holder->getEnergy(), energy) << "a black gem gives no energy";
}

// Works like the bear trap kit on a bare cell: the trap lands on the hero's own cell and the kit
// is used up.
TEST_F(UsingItems, AMagicTrapKitSetsAnEasierSnare) {
    auto kit = carried("Magic Trap", hero);
    combatLog->takePlainLines();
    EXPECT_TRUE(Actions::useItem(level, hero, kit));
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"You set a magic trap at your feet."}));
    auto trap = std::dynamic_pointer_cast<Trap>(level->getTile(1, 1));
    ASSERT_TRUE(trap);
    EXPECT_EQ(trap->getSubType(), Trap::MAGIC_TRAP);
    EXPECT_FALSE(hero->getItemArray()->contains(kit));
}

} // namespace
} // namespace quarn
