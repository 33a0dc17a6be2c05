/*
 * Runs the enchanting and transmuting calls of Magic against a hero on a bare three by three level
 * and checks the item, the pack, the combat log and the hero's knowledge afterwards. The dice are
 * scripted, so a test states which rolls a call asks for and in what order; an empty script stands
 * for a call that should roll nothing. The fixture keeps the hero, the pack and an event log as
 * shared state. Table tests rebuild that state for each case by calling TearDown and SetUp
 * themselves. Reading the combat log also empties it, so a test must take the lines once per step.
 */
#include "creatures/CreatureEvent.h"
#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "equipment/Coin.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Ring.h"
#include "equipment/Tool.h"
#include "equipment/Weapon.h"
#include "knowledge/Enchants.h"
#include "knowledge/Rings.h"
#include "logic/Magic.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/PlannedRandom.h"
#include "support/game/ScriptedRandom.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D3;
using test::D6;
using test::Draw;
using test::ScriptedRandom;

// The draw that makes the enchanting pick bit i of the thirty.
Draw bitDraw(int i) {
    // The half puts the draw in the middle of slice i, away from the edges where rounding could
    // tip it into a neighbour. Bit 2 becomes 2.5 / 30, about 0.083, and scaling that by thirty and
    // cutting the fraction gives 2 again.
    return Draw((i + 0.5) / 30.0, "enchant bit " + std::to_string(i));
}

// Keeps the ids in order of arrival, so a test can clear the list just before a call and then
// count what that call caused.
struct EventLog : CreatureListener {
    void handleCreatureEvent(const CreatureEvent& event) override { ids.push_back(event.getID()); }
    std::vector<int> ids;
};

class ItemMagic : public test::GameTest {
public:
    // Runs before each test and again for each case of the table tests, so it has to build
    // everything anew. The log is emptied last, so lines written while the hero is set up never
    // reach a test's expectations.
    void SetUp() override {
        GameTest::SetUp();
        level = test::levelOf({"...", "...", "..."});
        hero = Player::create();
        level->addCreature(hero, 1, 1);
        hero->setHealth(hero->getMaxHealth());
        hero->addCreatureListener(&events);
        pack = hero->getItemArray();
        combatLog->takePlainLines();
    }
    void TearDown() override {
        // The hero holds a bare pointer to events, and members are destroyed in reverse order,
        // events before hero. Unregistering here keeps the hero from being left with a pointer to
        // a dead listener.
        hero->removeCreatureListener(&events);
        GameTest::TearDown();
    }

    // Sets the whole enchant word, so the caller's value replaces whatever the created sword came
    // with; 0 gives a plain one.
    std::shared_ptr<Weapon> sword(int enchant) {
        auto item = std::dynamic_pointer_cast<Weapon>(Item::createItem("Sword", true));
        EXPECT_TRUE(item);
        item->setEnchant(enchant);
        return item;
    }

    // Adds one-cell stones until no cell is free. A refused stone fails the assertion, which
    // returns from this helper and so also ends a loop that could otherwise run forever.
    void fillPack() {
        while (pack->getMaxSpace() - pack->getUsedSpace() > 0) {
            auto stone = std::make_shared<Tool>();
            stone->setSize(1, 1);
            ASSERT_TRUE(pack->addItem(stone));
        }
    }

    // The gold the hero carries and what lies at the hero's feet, pile by pile.
    std::vector<int> piles(const std::vector<std::shared_ptr<Item>>& items) const {
        // Items other than coins are passed over, and the counts keep the order of the list. The
        // transmuting test relies on that order when it compares with {50, 20}.
        std::vector<int> counts;
        for (const auto& item : items) {
            if (const auto* coin = dynamic_cast<const Coin*>(item.get())) {
                counts.push_back(coin->getItemCount());
            }
        }
        return counts;
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<ItemArray> pack;
    EventLog events;
};

// The script of a case mirrors the order of the rolls: 2D6 for the old enchant to resist, a second
// 2D6 if a retry is allowed and the first failed, then the pick of the new bit. A total of 3 or
// less fails, so 1 + 2 shatters the sword and 2 + 2 keeps it.
TEST_F(ItemMagic, TheHerosEnchantingMayResistAndShatterWhatItFailsOn) {
    struct Case {
        const char* name;
        int enchant;
        bool retry;
        std::vector<Draw> draws;
        bool kept;
        // The whole enchant word expected afterwards. A shattered sword keeps its old word, since
        // the failure removes the item and leaves its enchant alone.
        int word;
        std::vector<std::string> lines;
    };
    // Built from the name table, so the expected line follows a renamed enchant.
    const std::string gained = "You gain knowledge about " +
                               Enchants::getLowerCaseName(Enchants::MARK_OF_STAMINA).value_or("?") +
                               ".";
    const int stamina = Enchants::MARK_OF_STAMINA;
    const int marked = Enchants::PLAYER_ENCHANTED;
    const std::vector<Case> cases = {
        // Nothing to resist: no roll.
        {"unenchanted",
         0,
         false,
         {bitDraw(2)},
         true,
         stamina | marked,
         {gained, "The sword glows blue for a moment."}},
        // 2 + 2 is above 3; the old enchant makes room.
        {"enchanted holds",
         Enchants::MARK_OF_AGILITY,
         false,
         {D6.shows(2), D6.shows(2), bitDraw(2), 0.0},
         true,
         stamina | marked,
         {gained, "The sword glows blue for a moment."}},
        {"enchanted fails",
         Enchants::MARK_OF_AGILITY,
         false,
         {D6.shows(1), D6.shows(2)},
         false,
         Enchants::MARK_OF_AGILITY,
         {"The sword glows blue for a moment before shattering to pieces."}},
        {"a retry saves it",
         Enchants::MARK_OF_AGILITY,
         true,
         {D6.shows(1), D6.shows(1), D6.shows(6), D6.shows(6), bitDraw(2), 0.0},
         true,
         stamina | marked,
         {gained, "The sword glows blue for a moment."}},
        {"the retry fails too",
         Enchants::MARK_OF_AGILITY,
         true,
         {D6.shows(1), D6.shows(1), D6.shows(2), D6.shows(1)},
         false,
         Enchants::MARK_OF_AGILITY,
         {"The sword glows blue for a moment before shattering to pieces."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh hero is needed for each case: the second one teaches the mark of stamina, and
        // the third expects it to be unknown.
        TearDown();
        SetUp();
        auto blade = sword(c.enchant);
        ASSERT_EQ(hero->getEquipment()->setItem(Equipment::PRI_MH, blade), nullptr);
        // Drops what equipping the sword has reported, so the count below covers the enchanting
        // alone.
        events.ids.clear();
        {
            // The block limits the script to this one call; the checks after it run without
            // scripted dice.
            ScriptedRandom script(c.draws);
            Magic::enchantItem(hero, blade, c.retry);
        }
        EXPECT_EQ(hero->getEquipment()->contains(blade), c.kept);
        EXPECT_EQ(blade->getEnchant(), c.word);
        EXPECT_EQ(combatLog->takePlainLines(), c.lines);
        // A shattered item leaves its slot, which tells of the change as well.
        EXPECT_GE(
            std::count(events.ids.begin(), events.ids.end(), CreatureEvent::EQUIPMENT_CHANGED), 1);
        // Knowledge goes with success: the hero learns the enchant just when the sword survives.
        EXPECT_EQ(hero->isEnchantKnown(stamina), c.kept);
    }
}

// The resisting roll, the learning and the player's mark belong to the hero's own enchanting. A
// monster's call skips all three, and a failed roll of the hero shatters nothing that is not
// carried.
TEST_F(ItemMagic, OthersEnchantWithoutRiskKnowledgeOrMark) {
    auto goblin = test::TestCreature::make("Goblin");
    auto blade = sword(Enchants::MARK_OF_AGILITY | Enchants::PLAYER_ENCHANTED);
    goblin->getItemArray()->addItem(blade);
    {
        // The blade already has an enchant, which would cost the hero a 2D6 first; for the goblin
        // the script starts straight with the pick.
        ScriptedRandom script{bitDraw(2), 0.0};
        Magic::enchantItem(goblin, blade);
    }
    // Compares the whole word, so it also shows that the mark left by an earlier player enchanting
    // is gone.
    EXPECT_EQ(blade->getEnchant(), Enchants::MARK_OF_STAMINA);
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    EXPECT_FALSE(hero->isEnchantKnown(Enchants::MARK_OF_STAMINA));
    // A blade the hero does not carry that fails stays untouched, silently.
    auto loose = sword(Enchants::MARK_OF_AGILITY);
    level->addStack(loose, 0, 0);
    {
        // 1 + 1 is below the 4 needed to hold, so this is a failure of the hero's, the same roll
        // that shatters an equipped sword.
        ScriptedRandom script{D6.shows(1), D6.shows(1)};
        Magic::enchantItem(hero, loose);
    }
    EXPECT_EQ(loose->getEnchant(), Enchants::MARK_OF_AGILITY);
    EXPECT_EQ(level->getItems(0, 0).size(), 1u);
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

// The ring starts with three marks and gets the missing one. Unlike a sword, it drops no old mark
// to make room, so the script holds the pick alone.
TEST_F(ItemMagic, AnOutcastsRingKeepsItsMarksAndTheFourthCompletesTheChallengeOnce) {
    auto ring = std::dynamic_pointer_cast<Ring>(
        Item::createItem(Rings::getName(Rings::OUTCASTS).value_or("?"), true));
    ASSERT_TRUE(ring);
    ring->setEnchant(Enchants::MARK_OF_AGILITY | Enchants::MARK_OF_CHARISMA |
                     Enchants::MARK_OF_STAMINA);
    pack->addItem(ring);
    {
        // Outcasts never resist the hero: no 2D6.
        ScriptedRandom script{bitDraw(3)};
        Magic::enchantItem(hero, ring);
    }
    EXPECT_EQ(ring->getEnchant(), Enchants::RING_OF_ORLUN | Enchants::PLAYER_ENCHANTED);
    EXPECT_TRUE(ring->isRingOfOrlun());
    EXPECT_NE(keyConfig->getChallenges() & RewardDefines::MY_PRECIOUS, 0);
    // Clears the reward by hand. If completing the ring were rewarded on each enchanting, the next
    // call would set the bit again.
    keyConfig->setChallenges(0);
    {
        ScriptedRandom script{bitDraw(20)};
        Magic::enchantItem(hero, ring);
    }
    EXPECT_EQ(keyConfig->getChallenges() & RewardDefines::MY_PRECIOUS, 0) << "only once";
    // Masked, because the second pick may add a bit of its own; what counts is that the four marks
    // are still there.
    EXPECT_EQ(ring->getEnchant() & Enchants::RING_OF_ORLUN, Enchants::RING_OF_ORLUN);
}

TEST_F(ItemMagic, AnItemWithNothingLeftToDrawNeitherChangesNorShatters) {
    // Thirty low bits set, one for each enchant the pick can choose from.
    constexpr int ALL = (1 << 30) - 1;
    auto knife = std::make_shared<Weapon>();
    knife->setAttributes(Weapon::THROWN);
    knife->setSize(1, 1);
    // Everything outside the thrown mask is already set, and a thrown weapon is not offered the
    // bits inside it, so the pick has no candidates.
    knife->setEnchant(ALL & ~Enchants::THROWN_MASK);
    pack->addItem(knife);
    {
        // An empty script: with no candidate the call must stop before the resisting roll, or an
        // item that cannot gain anything could still shatter.
        ScriptedRandom none{};
        EXPECT_FALSE(Magic::applyRandomEnchant(knife, true));
        Magic::enchantItem(hero, knife, true);
    }
    EXPECT_EQ(knife->getEnchant(), ALL & ~Enchants::THROWN_MASK);
    EXPECT_TRUE(pack->contains(knife));
    EXPECT_TRUE(combatLog->takePlainLines().empty());
    // A missing creature, a missing item and an item that takes no enchant all end the call
    // without a line.
    Magic::enchantItem(nullptr, knife);
    Magic::enchantItem(hero, nullptr);
    Magic::enchantItem(hero, std::make_shared<Tool>());
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

// A gem yields a quarter of its base cost in gold, 480 / 4 = 120, and never less than one coin, as
// the base of 3 shows. The gold is split into piles of at most fifty, here 50, 50 and 20.
TEST_F(ItemMagic, TransmutingLaysAndLootsPilesOfFifty) {
    struct Case {
        const char* name;
        int baseCost;
        bool doubled;
        bool full;
        std::string line;
        // The total in the pack after the call, while lying lists the piles on the floor one by
        // one.
        int carried;
        std::vector<int> lying;
    };
    const std::vector<Case> cases = {
        {"base 480", 480, false, false, "You transmute a gem into 120 gold coins.", 120, {}},
        // The gem's own cell takes the first pile; the rest stays at the hero's feet.
        {"full pack", 480, false, true, "You transmute a gem into 120 gold coins.", 50, {50, 20}},
        {"base 3", 3, false, false, "You transmute a gem into a gold coin.", 1, {}},
        {"base 3 doubled", 3, true, false, "You transmute a gem into 2 gold coins.", 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto gem = std::make_shared<Tool>();
        gem->setName(std::string("Gem"));
        gem->setSize(1, 1);
        gem->setBaseCost(c.baseCost);
        ASSERT_TRUE(pack->addItem(gem));
        if (c.full) {
            // Runs after the gem is in the pack, so the gem's single cell is the only one that
            // transmuting can free.
            fillPack();
        }
        combatLog->takePlainLines();
        {
            test::PlannedRandom rest({});
            Magic::transmuteItem(level, hero, gem, c.doubled);
        }
        EXPECT_FALSE(pack->contains(gem));
        const auto lines = combatLog->takePlainLines();
        ASSERT_FALSE(lines.empty());
        // Only the first line is compared; picking up the coins may add more.
        EXPECT_EQ(lines[0], c.line);
        EXPECT_EQ(pack->getCombinedGoldCoins(), c.carried);
        EXPECT_EQ(piles(level->getItems(1, 1)), c.lying);
    }
}

// With no carried item to use up, the hero pays in person: the D3 shows 2 and two points of health
// go. The stone's base cost of 400 would be worth 100 coins, yet none appear.
TEST_F(ItemMagic, TransmutingWhatIsNotCarriedCostsTheHeroChestHairAndHealth) {
    auto stone = std::make_shared<Tool>();
    stone->setBaseCost(400);
    level->addStack(stone, 1, 1);
    const int health = hero->getHealth();
    {
        ScriptedRandom script{D3.shows(2), Draw(0.5, "cue")};
        Magic::transmuteItem(level, hero, stone);
    }
    EXPECT_EQ(hero->getHealth(), health - 2);
    EXPECT_EQ(
        combatLog->takePlainLines(),
        std::vector<std::string>{"You transmute some of your chest hairs into gold particles."});
    EXPECT_TRUE(piles(level->getItems(1, 1)).empty());
    auto goblin = test::TestCreature::make("Goblin");
    {
        // A monster as caster, a missing level and a missing item each return before any roll, so
        // the script stays empty.
        ScriptedRandom none{};
        Magic::transmuteItem(level, goblin, stone);
        Magic::transmuteItem(nullptr, hero, stone);
        Magic::transmuteItem(level, hero, nullptr);
    }
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

} // namespace
} // namespace quarn
