/*
 * Checks how a hero is built from a word of heritage bits, how its later learning unlocks
 * heritages in the shared profile, and what a duplicate carries over. The creation tests build a
 * hero straight from the bits and compare equipment, backpack and known sets. The learning tests
 * prepare a nearly complete set without notices, then add one talent or spell and look at both the
 * profile and the events heard. Since the profile outlives each hero within a test, some tests
 * clear its heritages between steps.
 */
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "equipment/Armour.h"
#include "equipment/Enchantable.h"
#include "equipment/Equipment.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Potion.h"
#include "equipment/Stackable.h"
#include "knowledge/Potions.h"
#include "knowledge/Talents.h"
#include "platform/Clock.h"
#include "support/game/EventRecorder.h"
#include "support/game/GameTest.h"
#include "util/BitDefines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::EventRecorder;

// Ids come from the clock, a thousand to a second; a clock that moves on a second at every
// reading spares the many heroes and their items the wait for the next second.
class FastClock {
public:
    // fetch_add returns the old value, so readings run 1,700,000,000,000, then 1,700,000,001,000
    // and so on. The lambda shares ownership of the counter, which therefore lives as long as the
    // installed source does.
    FastClock() {
        auto now = std::make_shared<std::atomic<std::int64_t>>(1'700'000'000'000);
        Clock::setSource([now] { return now->fetch_add(1000); });
    }
    // The source is set globally, so it has to be put back or it would carry over into whatever
    // runs after this test.
    ~FastClock() { Clock::reset(); }
    FastClock(const FastClock&) = delete;
    FastClock& operator=(const FastClock&) = delete;
};

class PlayerCreationTest : public test::GameTest {
protected:
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so the base
    // fixture's own set-up already reads the fast clock.
    FastClock clock;
};

// An empty slot gives an empty string and an item without a stored name gives "?", so the two
// cannot be confused in a comparison.
std::string nameIn(const Player& hero, int slot) {
    auto item = hero.getEquippedItem(slot);
    return item ? item->getStoredName().value_or("?") : "";
}

// Names come in grid order, which makes a comparison with the result check the order of packing as
// well as the contents.
std::vector<std::string> backpack(const Player& hero) {
    std::vector<std::string> names;
    const auto& grid = *hero.getItemArray();
    for (int i = 0; i < grid.getItemCount(); ++i) {
        names.push_back(grid.getItem(i)->getStoredName().value_or("?"));
    }
    return names;
}

// What each of the eight item heritages adds, in the order creation hands things out.
TEST_F(PlayerCreationTest, EveryMixOfTheItemHeritagesGetsItsSlotsAndBackpack) {
    // The eight bits 0 to 7 give 256 combinations, so each interaction between the item heritages
    // is covered.
    for (int h = 0; h < 256; ++h) {
        SCOPED_TRACE("heritage " + std::to_string(h));
        const bool sword = h & 8, staff = h & 1, bow = h & 2, knives = h & 4, leather = h & 16;
        const bool antidote = h & 32, healing = h & 64, literate = h & 128;
        Player hero(h);

        // The sword takes precedence over the staff, and the dagger is wielded when neither is
        // there.
        const std::string mainHand = sword ? "Sword" : staff ? "Staff" : "Dagger";
        EXPECT_EQ(nameIn(hero, Equipment::PRI_MH), mainHand);
        EXPECT_EQ(nameIn(hero, Equipment::PRI_OH), sword ? "Buckler" : "");
        EXPECT_EQ(nameIn(hero, Equipment::SEC_MH), bow ? "Bow" : "");
        EXPECT_EQ(nameIn(hero, Equipment::SEC_OH), bow ? "Arrow" : "");
        EXPECT_EQ(nameIn(hero, Equipment::HELMET), leather ? "Leather Helm" : "");
        EXPECT_EQ(nameIn(hero, Equipment::ARMOUR), leather ? "Leather Armour" : "");

        std::vector<std::string> packed;
        // A staff that loses the hand to the sword goes into the pack. With h = 9 the hero wields
        // the Sword and packs Staff, Dagger, Water Flask and Food Ration.
        if (sword && staff) {
            packed.push_back("Staff");
        }
        // The knives flag sits in the loop condition, so without that heritage the loop does not
        // run at all.
        for (int i = 0; knives && i < 3; ++i) {
            packed.push_back("Throwing Knife");
        }
        // The dagger is packed when something better is wielded; otherwise it is already in the
        // hand and must not appear twice.
        if (sword || staff) {
            packed.push_back("Dagger");
        }
        if (antidote) {
            packed.push_back("Potion of Antidote");
        }
        if (healing) {
            packed.push_back("Potion of Healing");
        }
        // Flask and ration come last in each mix, so a heritage that adds an item has to do so
        // before them.
        packed.insert(packed.end(), {"Water Flask", "Food Ration"});
        EXPECT_EQ(backpack(hero), packed);

        const auto& grid = *hero.getItemArray();
        for (int i = 0; i < grid.getItemCount(); ++i) {
            const auto item = grid.getItem(i);
            EXPECT_TRUE(item->isIdentified()) << i;
            if (auto food = std::dynamic_pointer_cast<Food>(item)) {
                EXPECT_EQ(food->getUseCount(), food->getMaxUseCount()) << i;
            }
            if (auto potion = std::dynamic_pointer_cast<Potion>(item)) {
                EXPECT_EQ(potion->getPotency(), 3) << i;
            }
        }
        if (bow) {
            auto arrows =
                std::dynamic_pointer_cast<Stackable>(hero.getEquippedItem(Equipment::SEC_OH));
            ASSERT_TRUE(arrows);
            // The arrows start as a full stack, whatever its size is.
            EXPECT_EQ(arrows->getItemCount(), arrows->getStackSize());
        }
        // The hero knows the potions it was given and no others, so both known sets are compared
        // as whole words rather than bit by bit.
        EXPECT_EQ(hero.getKnownPotions().getKnown(),
                  (antidote ? Potions::ANTIDOTE : 0) | (healing ? Potions::HEALING : 0));
        EXPECT_EQ(hero.getKnownTalents().getKnown(),
                  literate ? Talents::SEVENTH_TALENT | Talents::LITERACY_COMMON : 0);
        // The same starting word is expected for each of the 256 mixes, so no item heritage may
        // leak into it.
        EXPECT_EQ(hero.getChallenges(), 55);
        EXPECT_EQ(hero.getEncounters(), 0);
        EXPECT_EQ(hero.getStatistic(0), 0);
        EXPECT_EQ(hero.getBaseLightRadius(), 2);
        EXPECT_TRUE(hero.isDeadened());
        EXPECT_EQ(hero.getShirt()->getEnchant(), 0);
    }
    // The seventh talent of bit 128 reached the profile.
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::COMMON_LITERACY));
}

TEST_F(PlayerCreationTest, TheSilverSpoonEnchantsWhatIsWieldedAndTellsTheEnchant) {
    // The three words put a dagger, a staff and a sword with buckler into the hands, so the
    // enchant is tried on each kind of main weapon. The last one also has bit 256, which blesses
    // the weapon.
    for (int h : {512, 512 | 1, 512 | 8 | 256}) {
        SCOPED_TRACE(h);
        Player hero(h);
        auto wielded = hero.getEquippedItem(Equipment::PRI_MH);
        auto enchantable = std::dynamic_pointer_cast<Enchantable>(wielded);
        ASSERT_TRUE(enchantable);
        const int e = enchantable->getEnchant();
        // The enchant is stored as a mask, and getBit turns it into an index that must fall among
        // the 30 enchants, 0 to 29.
        EXPECT_GE(BitDefines::getBit(e), 0);
        EXPECT_LT(BitDefines::getBit(e), 30);
        // Equality shows that the hero knows the enchant on its weapon and nothing beyond it.
        EXPECT_EQ(hero.getKnownEnchants().getKnown(), e);
        EXPECT_EQ(wielded->isBlessed(), (h & 256) != 0);
        // Nothing else was enchanted or blessed.
        EXPECT_FALSE(hero.getEquippedItem(Equipment::PRI_OH) &&
                     hero.getEquippedItem(Equipment::PRI_OH)->isBlessed());
    }
    // The counterpart without bit 512: a plain dagger with enchant 0 and no enchant known.
    Player plain(0);
    EXPECT_EQ(std::dynamic_pointer_cast<Enchantable>(plain.getEquippedItem(Equipment::PRI_MH))
                  ->getEnchant(),
              0);
    EXPECT_EQ(plain.getKnownEnchants().getKnown(), 0);
}

TEST_F(PlayerCreationTest, SpellAndKnowledgeHeritagesFillTheirSets) {
    // The second number is the first bit of the school. Schools are ten bits wide, so a hero with
    // the draconic heritage must know a spell between bits 10 and 19.
    const std::pair<int, int> schools[] = {{RewardDefines::CELESTIAL_MASTERY, 0},
                                           {RewardDefines::DRACONIC_MASTERY, 10},
                                           {RewardDefines::INFERNAL_MASTERY, 20}};
    for (const auto& [heritage, first] : schools) {
        SCOPED_TRACE(heritage);
        Player hero(heritage);
        const int spells = hero.getKnownSpells().getKnown();
        const int bit = BitDefines::getBit(spells);
        EXPECT_GE(bit, first);
        EXPECT_LT(bit, first + 10);
        // Tomes use the same bit numbering as spells, so the two words can be compared directly.
        EXPECT_EQ(hero.getKnownTomes().getKnown(), spells);
    }
    struct Case {
        int heritage;
        int amulets, rings, wands, scrolls, potions, enchants;
    };
    // Each number is a full table, 2^n - 1: 4194303 is 22 bits, 1048575 is 20, 16777215 is 24 and
    // 1073741823 is 30. The zeros check that one knowledge heritage does not spill into another
    // table.
    const Case cases[] = {
        {RewardDefines::AMULET_KNOWLEDGE, 4194303, 0, 0, 0, 0, 0},
        {RewardDefines::RING_KNOWLEDGE, 0, 4194303, 0, 0, 0, 0},
        {RewardDefines::WAND_KNOWLEDGE, 0, 0, 4194303, 0, 0, 0},
        {RewardDefines::SCROLL_KNOWLEDGE, 0, 0, 0, 1048575, 0, 0},
        {RewardDefines::POTION_KNOWLEDGE, 0, 0, 0, 0, 16777215, 0},
        {RewardDefines::ENCHANT_KNOWLEDGE, 0, 0, 0, 0, 0, 1073741823},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heritage);
        // Starts each case from an empty profile, so the check at the end of the loop sees just
        // what this hero's creation did to it.
        keyConfig->setHeritages(0);
        Player hero(c.heritage);
        EXPECT_EQ(hero.getKnownAmulets().getKnown(), c.amulets);
        EXPECT_EQ(hero.getKnownRings().getKnown(), c.rings);
        EXPECT_EQ(hero.getKnownWands().getKnown(), c.wands);
        EXPECT_EQ(hero.getKnownScrolls().getKnown(), c.scrolls);
        EXPECT_EQ(hero.getKnownPotions().getKnown(), c.potions);
        EXPECT_EQ(hero.getKnownEnchants().getKnown(), c.enchants);
        EXPECT_EQ(hero.getKnownTomes().getKnown(), 0);
        // Knowing the whole table from birth is no new reward.
        EXPECT_EQ(keyConfig->getHeritages(), 0);
    }
}

TEST_F(PlayerCreationTest, EachNewHeroGetsNewAppearancesWithinTheSchools) {
    // The appearance masks are static and shared by all heroes, so creating another hero changes
    // what this call returns.
    const auto before = Player::getKnowledgeMask(Player::Appearance::POTIONS);
    bool changed = false;
    // A shuffle may by chance repeat the former order, hence up to three attempts before the test
    // fails.
    for (int i = 0; i < 3 && !changed; ++i) {
        Player hero(0);
        changed = Player::getKnowledgeMask(Player::Appearance::POTIONS) != before;
    }
    EXPECT_TRUE(changed);
    for (int b = 0; b < 30; ++b) {
        // Integer division gives the school: the spell at bit 17 may have any picture from 10 to
        // 19, as 17 / 10 and the picture / 10 must both be 1.
        const int picture = Player::getMaskedSpellIndex(b);
        EXPECT_EQ(picture / 10, b / 10) << b;
    }
}

TEST_F(PlayerCreationTest, TalentsUnlockTheirHeritagesAndTheSeventhOnlyItsOwn) {
    auto hero = Player::create();
    EventRecorder heard;
    hero->addCreatureListener(&heard);
    // The warrior's four talents with the seventh: the seventh gives 128 and skips the sets.
    hero->setKnownTalents(RewardDefines::WARRIOR_MASK | 1);
    // setKnownTalents wrote the word without running checks or telling listeners. This call does
    // both, but the seventh talent ends the checks early, which is why the warrior's heritage
    // below stays locked although its talents are all present.
    hero->setTalentKnown(Talents::SEVENTH_TALENT, true);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::COMMON_LITERACY));
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::SWORD_AND_BUCKLER));
    // Forgetting runs the checks: six talents without common literacy, and the warrior's set.
    hero->setTalentKnown(Talents::LITERACY_COMMON, false);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::BLISSFUL_IGNORANCE));
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::SWORD_AND_BUCKLER));
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::BOW_AND_ARROWS));
    // Only a change is announced.
    EXPECT_EQ(heard.take(), (std::vector<EventRecorder::Heard>{
                                {CreatureEvent::TALENT_LEARNED, Talents::SEVENTH_TALENT}}));
    // The list taken above was emptied by take, so what is heard next belongs to this call alone.
    hero->setTalentKnown(Talents::SEVENTH_TALENT, false);
    EXPECT_EQ(heard.take(), (std::vector<EventRecorder::Heard>{
                                {CreatureEvent::TALENT_FORGOTTEN, Talents::SEVENTH_TALENT}}));
    // BLISSFUL_IGNORANCE and the others are still unlocked from above, and unlocked heritages
    // stay; without clearing them the last check of this test would fail.
    keyConfig->setHeritages(0);
    hero->setKnownTalents(0);
    // Six talents with common literacy among them: the archer's set, no ignorance.
    hero->setKnownTalents(Talents::LITERACY_COMMON | 64 | 1 | 2 | 4);
    // The five talents written above unlock nothing by themselves; this sixth one runs the checks
    // on the whole word.
    hero->setTalentKnown(262144, true);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::BOW_AND_ARROWS));
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::BLISSFUL_IGNORANCE));
    // The recorder was declared after the hero and is destroyed first, so it is taken off the
    // hero's list while both still exist.
    hero->removeCreatureListener(&heard);
}

TEST_F(PlayerCreationTest, SpellsCompleteTheirSchoolsAndTheWizard) {
    auto hero = Player::create();
    EventRecorder heard;
    hero->addCreatureListener(&heard);
    // Writes all celestial spells but bit 0 without notice, so learning that single spell is what
    // completes the school.
    hero->setKnownSpells(Spells::CELESTIAL_MASK & ~1);
    hero->setSpellKnown(1, true);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::CELESTIAL_MASTERY));
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::DRACONIC_MASTERY));
    hero->setSpellKnown(1, true);        // known already: no notice
    hero->setSpellKnown(1 << 10, false); // never known: no notice
    hero->setSpellKnown(1 << 25, true);
    hero->setSpellKnown(1 << 25, false);
    // The second value for a spell is 0 for bit 0 and 2 for bit 25, in line with the bit divided
    // by ten, unlike the talent events, which carry the talent's own mask.
    EXPECT_EQ(heard.take(),
              (std::vector<EventRecorder::Heard>{{CreatureEvent::SPELL_LEARNED, 0},
                                                 {CreatureEvent::SPELL_LEARNED, 2},
                                                 {CreatureEvent::SPELL_FORGOTTEN, 2}}));
    EXPECT_FALSE(keyConfig->getChallenge(RewardDefines::THE_WIZARD));
    // All thirty spells but bit 12, which lies in the draconic range. Learning it completes that
    // school and the whole table in one step.
    hero->setKnownSpells((Spells::DRACONIC_MASK | Spells::INFERNAL_MASK | Spells::CELESTIAL_MASK) &
                         ~(1 << 12));
    hero->setSpellKnown(1 << 12, true);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::DRACONIC_MASTERY));
    EXPECT_TRUE(keyConfig->getChallenge(RewardDefines::THE_WIZARD));
    // The infernal school was complete before, but the new spell was not one of it.
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::INFERNAL_MASTERY));
    hero->removeCreatureListener(&heard);
}

TEST_F(PlayerCreationTest, ACopyKeepsTheGameButNoBindingsTitleOrNextArea) {
    Player hero(8 | 2);
    // The slot at (8, 0) is bound to 0, so the -1 read from the copy further down means an unbound
    // slot and not a value carried over.
    hero.setHotkey(0, 8, 0);
    hero.setTitle(std::string("the Wizard"));
    hero.setChallenge(Player::GAME_OVER, true);
    hero.setEncounter(Player::PRINCE_SPAWNED, true);
    hero.setEncounterModifier(3);
    hero.setCauseOfDeath(std::string("an orc"));
    hero.setWarriorTarget(std::string("42"));
    hero.setRingKnown(4, true);
    hero.incStatistic(Statistics::TURNS_PLAYED, 7);
    // duplicate returns a more general pointer, so the cast also proves that the copy is still a
    // Player.
    auto copy = std::dynamic_pointer_cast<Player>(hero.duplicate());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getHotkey(8, 0), -1);
    EXPECT_FALSE(copy->getTitle());
    EXPECT_FALSE(copy->getPlayerID());
    EXPECT_FALSE(copy->getNextArea());
    EXPECT_EQ(copy->getChallenges(), hero.getChallenges());
    EXPECT_EQ(copy->getEncounters(), Player::PRINCE_SPAWNED);
    EXPECT_EQ(copy->getEncounterModifier(), 3);
    EXPECT_EQ(copy->getCauseOfDeath(), std::optional<std::string>("an orc"));
    EXPECT_EQ(copy->getWarriorTarget(), std::optional<std::string>("42"));
    EXPECT_TRUE(copy->isRingKnown(4));
    EXPECT_EQ(copy->getStatistic(Statistics::TURNS_PLAYED), 7);
    // These compare pointers: the copy must own a shirt of its own rather than share the
    // original's.
    EXPECT_NE(copy->getShirt(), hero.getShirt());
    for (int i = 0; i < Player::TOWN_ITEMS; ++i) {
        const auto& mine = hero.getTownItems()[static_cast<std::size_t>(i)];
        const auto& theirs = copy->getTownItems()[static_cast<std::size_t>(i)];
        // The copy is deep on two levels. Both the stock lists and the items in them must be
        // different objects, while the stored names and their order agree.
        ASSERT_NE(mine, theirs);
        // Stops the test on a mismatch, since the loop below indexes both lists by the count of
        // the first.
        ASSERT_EQ(mine->getItemCount(), theirs->getItemCount()) << i;
        for (int k = 0; k < mine->getItemCount(); ++k) {
            EXPECT_NE(mine->getItem(k), theirs->getItem(k));
            EXPECT_EQ(mine->getItem(k)->getStoredName(), theirs->getItem(k)->getStoredName());
        }
    }
    // Changing the copy's stock leaves the original's alone.
    copy->getTownItems()[Player::WEAPONS]->removeAllItems();
    EXPECT_GT(hero.getTownItems()[Player::WEAPONS]->getItemCount(), 0);
}

} // namespace
} // namespace quarn
