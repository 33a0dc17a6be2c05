/*
 * Checks what a hero has to do with the town: the seven stocks that createTownItems fills, the
 * shirt or robe, and the six hotkey slots that each hold a spell or a talent. The stocks are
 * random, so bounds and properties are asserted over a thousand seeds instead of exact goods.
 * Hotkeys are bound through setHotkey, and checkAndResetHotkeys then drops what the hero can no
 * longer use; the log lines and the notices of that call are compared together. A replaced clock
 * is in force for the whole of each test.
 */
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Food.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "knowledge/Spells.h"
#include "platform/Clock.h"
#include "support/game/CombatLogRecorder.h"
#include "support/game/EventRecorder.h"
#include "support/game/GameTest.h"
#include "util/Random.h"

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
    FastClock() {
        // The source shares ownership of the counter, so the counter lives as long as the clock
        // keeps the source. fetch_add returns the value before the addition, so the first reading
        // is the start value and the next is 1000 milliseconds later.
        auto now = std::make_shared<std::atomic<std::int64_t>>(1'700'000'000'000);
        Clock::setSource([now] { return now->fetch_add(1000); });
    }
    // The source is global to the process, so it is put back before another test can read it.
    ~FastClock() { Clock::reset(); }
    // A copy would reset the clock in its own destructor while the first object is still in use.
    FastClock(const FastClock&) = delete;
    FastClock& operator=(const FastClock&) = delete;
};

class PlayerTownTest : public test::GameTest {
protected:
    // As a member it is built before SetUp runs and destroyed after TearDown, so ids made during
    // the set-up come from this clock too.
    FastClock clock;
};

// Counts grid entries and not pieces, so a stack counts once. An item without a stored name
// compares unequal and is not counted.
int countNamed(const ItemArray& grid, const std::string& name) {
    int n = 0;
    for (int i = 0; i < grid.getItemCount(); ++i) {
        n += grid.getItem(i)->getStoredName() == name ? 1 : 0;
    }
    return n;
}

TEST_F(PlayerTownTest, TheStocksHoldWhatTheTownSellsOverManySeeds) {
    auto hero = Player::create();
    for (std::uint64_t s = 1; s <= 1000; ++s) {
        // Seeding right before the refill ties the stock to the seed, so the seed shown in a
        // failure brings the same draws back.
        Random::setSeed(s);
        SCOPED_TRACE("seed " + std::to_string(s));
        hero->createTownItems();
        const auto& stock = hero->getTownItems();
        for (int g : {Player::WEAPONS, Player::ARMOURS, Player::SHIELDS}) {
            const int n = stock[std::size_t(g)]->getItemCount();
            ASSERT_GE(n, 4) << g;
            ASSERT_LE(n, 6) << g;
        }
        // A ring, amulet, potion or scroll that comes out cursed five times running is not
        // offered, so these two may hold fewer.
        for (int g : {Player::JEWELRY, Player::ARCANE}) {
            const int n = stock[std::size_t(g)]->getItemCount();
            ASSERT_GE(n, 1) << g;
            ASSERT_LE(n, 6) << g;
        }
        const int arrows = stock[Player::ARROWS]->getItemCount();
        ASSERT_GE(arrows, 7);
        ASSERT_LE(arrows, 12);
        // Two or three pairs of flask and ration, then at most twelve foods of the list, which
        // may be flasks and rations too.
        const auto& rations = *stock[Player::RATIONS];
        ASSERT_GE(countNamed(rations, "Water Flask"), 2);
        ASSERT_GE(countNamed(rations, "Food Ration"), 2);
        // Three pairs make 6, and with twelve foods from the list 6 + 12 = 18 is the most there
        // can be.
        ASSERT_LE(rations.getItemCount(), 18);
        for (const auto& grid : stock) {
            ASSERT_EQ(grid->getWidth(), 14);
            ASSERT_EQ(grid->getHeight(), 3);
            for (int i = 0; i < grid->getItemCount(); ++i) {
                const auto item = grid->getItem(i);
                ASSERT_TRUE(item->isIdentified()) << item->toString().value_or("");
                ASSERT_FALSE(item->isCursed()) << item->toString().value_or("");
                ASSERT_TRUE(item->isTradable()) << item->toString().value_or("");
            }
        }
        for (int i = 0; i < stock[Player::ARROWS]->getItemCount(); ++i) {
            auto stack = std::dynamic_pointer_cast<Arrow>(stock[Player::ARROWS]->getItem(i));
            ASSERT_TRUE(stack);
            // Arrows are sold in full stacks only.
            ASSERT_EQ(stack->getItemCount(), stack->getStackSize());
        }
        for (int i = 0; i < rations.getItemCount(); ++i) {
            auto food = std::dynamic_pointer_cast<Food>(rations.getItem(i));
            ASSERT_TRUE(food);
            const auto name = food->getStoredName().value_or("");
            // Flasks and rations hold 4 to 6 uses, whether they came as a pair or from the list,
            // so the name alone decides here. Other food is sold with its full number of uses.
            if (name == "Water Flask" || name == "Food Ration") {
                ASSERT_GE(food->getUseCount(), 4) << name;
                ASSERT_LE(food->getUseCount(), 6) << name;
            } else {
                ASSERT_EQ(food->getUseCount(), food->getMaxUseCount()) << name;
            }
            ASSERT_GT(food->getTradeCost(), 0) << name;
            ASSERT_FALSE(food->isBlessed()) << name;
            ASSERT_FALSE(food->isDamaged()) << name;
        }
        // The armour stock holds helmets and body armour only.
        const auto& armours = *stock[Player::ARMOURS];
        for (int i = 0; i < armours.getItemCount(); ++i) {
            ASSERT_TRUE(std::dynamic_pointer_cast<Armour>(armours.getItem(i)));
        }
    }
    // A refill replaces the stock instead of adding to it.
    const int before = hero->getTownItems()[Player::ARROWS]->getItemCount();
    hero->createTownItems();
    // The last seed left at least 7 stacks, and a refill brings at least 7 more. Added together
    // they would be 14 or more, so a count of at most 12 shows that the old stock is gone.
    EXPECT_LE(hero->getTownItems()[Player::ARROWS]->getItemCount(), 12);
    EXPECT_GE(before, 7);
}

TEST_F(PlayerTownTest, TheShirtIsARobeForAHeroineAndEnchantsOnlyWithItsColoursHeirloom) {
    auto hero = Player::create();
    EXPECT_EQ(hero->getShirt()->getStoredName(), std::optional<std::string>("Shirt"));
    hero->setFemale(true);
    hero->createShirt(4);
    // The reference points into the hero's current shirt, so it must not be used after another
    // createShirt.
    const auto& robe = *hero->getShirt();
    EXPECT_EQ(robe.getStoredName(), std::optional<std::string>("Robe"));
    EXPECT_EQ(robe.getEnchant(), 4);
    EXPECT_EQ(robe.getWidth(), 2);
    EXPECT_EQ(robe.getHeight(), 2);
    EXPECT_TRUE(robe.isStatic());
    EXPECT_TRUE(robe.isIdentified());
    EXPECT_TRUE(robe.isWearable());
    EXPECT_EQ(robe.getImageIndex(), -1);

    hero->setBaseColor(6);
    EXPECT_TRUE(hero->isPinkShirt());
    // Colour 6 goes with heirloom bit 64, which is 1 << 6. The value 255 & ~64 = 191 has the other
    // seven of the low eight bits and is not enough, while 64 alone is.
    keyConfig->setHeirlooms(255 & ~64);
    EXPECT_FALSE(hero->isShirtEnchantable());
    keyConfig->setHeirlooms(64);
    EXPECT_TRUE(hero->isShirtEnchantable());
}

TEST_F(PlayerTownTest, HotkeysBindExactlyOneSpellOrTalent) {
    auto hero = Player::create();
    struct Case {
        int slot, spell, talent;
        int boundSpell, boundTalent; // what slot 2 holds afterwards
    };
    // A binding needs one single bit in exactly one of the two masks. 8 with 4096 names both and
    // -1 has many bits, so both are refused, while 1073741824 is 1 << 30 and is taken. Slots 6 and
    // -1 lie outside 0 to 5, and slot 2 must not change because of them.
    const Case cases[] = {
        {2, 8, 0, 8, 0},
        {2, 8, 4096, 0, 0},
        {2, 0, 4096, 0, 4096},
        {2, -1, 0, 0, 0},
        {2, 1073741824, 0, 1073741824, 0},
        {2, 0, 0, 0, 0},
        {6, 8, 0, 0, 0},
        {-1, 8, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " " + std::to_string(c.spell) + " " +
                     std::to_string(c.talent));
        // Slot 2 is unbound first, so that a refused binding shows as 0, 0 and not as what the
        // case before left there.
        hero->setHotkey(2, 0, 0);
        hero->setHotkey(c.slot, c.spell, c.talent);
        EXPECT_EQ(hero->getHotkeyedSpell(2), c.boundSpell);
        EXPECT_EQ(hero->getHotkeyedTalent(2), c.boundTalent);
    }
    // Reading a slot that does not exist gives 0, the same as an empty one.
    EXPECT_EQ(hero->getHotkeyedSpell(6), 0);
    EXPECT_EQ(hero->getHotkeyedTalent(-1), 0);
    // The first slot of a binding is found, even when a later one holds it too.
    hero->setHotkey(4, 8, 0);
    hero->setHotkey(1, 8, 0);
    EXPECT_EQ(hero->getHotkey(8, 0), 1);
    // Both halves have to match: the slots hold 8 with talent 0, so 8 with talent 4 is not found.
    EXPECT_EQ(hero->getHotkey(8, 4), -1);
    EXPECT_EQ(hero->getArcaneSpellHotkey(), -1);
    hero->setHotkey(5, Spells::ARCANE_SPELLS, 0);
    EXPECT_EQ(hero->getArcaneSpellHotkey(), 5);
}

TEST_F(PlayerTownTest, UnusableBindingsAreUnboundWithALineAndANotice) {
    auto hero = Player::create();
    EventRecorder heard;
    hero->addCreatureListener(&heard);
    // Slots 0, 1 and 3 are bound below to what is known here. Slot 4 gets talent 64, which is not,
    // and slot 2 the arcane binding, which depends on the argument of the check.
    hero->setKnownSpells(8 | (1 << 15));
    hero->setKnownTalents(4096);
    hero->setHotkey(0, 8, 0);
    hero->setHotkey(1, 1 << 15, 0);
    hero->setHotkey(2, Spells::ARCANE_SPELLS, 0);
    hero->setHotkey(3, 0, 4096);
    hero->setHotkey(4, 0, 64);

    // With true the arcane binding stays, so only slot 4 goes. The line counts from 1 for the
    // player, so slot 4 reads as hotkey 5.
    hero->checkAndResetHotkeys(true);
    EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{"Hotkey 5 is now unbound."}));
    EXPECT_EQ(heard.take(),
              (std::vector<EventRecorder::Heard>{{CreatureEvent::TALENT_FORGOTTEN, 64}}));
    EXPECT_EQ(hero->getArcaneSpellHotkey(), 2);

    hero->setKnownSpells(8);
    hero->setKnownTalents(0);
    // Spell 1 << 15 and talent 4096 are forgotten by now, and with false the arcane binding goes
    // too, so slots 1, 2 and 3 are dropped in that order.
    hero->checkAndResetHotkeys(false);
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"Hotkey 2 is now unbound.", "Hotkey 3 is now unbound.",
                                        "Hotkey 4 is now unbound."}));
    // The earlier take emptied the recorder, so only the notices of the second check are here. For
    // a talent the notice carries the talent's bit; for spell 1 << 15 it carries 1 and not the
    // bit.
    EXPECT_EQ(heard.take(),
              (std::vector<EventRecorder::Heard>{{CreatureEvent::SPELL_FORGOTTEN, 1},
                                                 {CreatureEvent::SPELL_FORGOTTEN, 3},
                                                 {CreatureEvent::TALENT_FORGOTTEN, 4096}}));
    EXPECT_EQ(hero->getHotkeyedSpell(0), 8);
    for (int slot = 1; slot < 6; ++slot) {
        EXPECT_EQ(hero->getHotkeyedSpell(slot) + hero->getHotkeyedTalent(slot), 0) << slot;
    }
    // The recorder was declared after the hero and is destroyed first, so the hero must not be
    // left with a pointer to it.
    hero->removeCreatureListener(&heard);
}

} // namespace
} // namespace quarn
