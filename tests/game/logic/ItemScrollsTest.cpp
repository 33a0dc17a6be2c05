/*
 * Reads scrolls on single items through Magic::handleScrollHitOnItem and checks the lines, the
 * state of the item and what the hero has learnt. The fixture's hero knows all scroll kinds from
 * the start, so messages name the scroll; tests about learning take that knowledge away first.
 * Most tests put an item in the pack with carried, read on it with readOn and compare the returned
 * lines. Reading the lines empties them, so each reading is judged alone. Several tests read
 * repeatedly on one item, and there each step depends on the state the last one left.
 */
#include "creatures/Player.h"
#include "equipment/Enchantable.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "equipment/Wand.h"
#include "knowledge/Enchants.h"
#include "knowledge/Scrolls.h"
#include "logic/Magic.h"
#include "support/game/ScrollFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quarn {
namespace {

using Lines = std::vector<std::string>;

// Adds to the scroll fixture a hero with full scroll knowledge and two helpers, one for the item
// and one for the reading.
class ItemScrolls : public test::ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        hero->setScrollKnown(Scrolls::SCROLL_MASK, true);
        // Discards whatever learning all the kinds has written.
        lines();
    }

    // The item is identified up front, so a test that checks identification must switch it off
    // again itself.
    std::shared_ptr<Item> carried(const std::string& name) {
        auto item = Item::createItem(name, true);
        EXPECT_TRUE(item) << name;
        item->setIdentified(true);
        hero->getItemArray()->addItem(item);
        return item;
    }

    // The lines of one reading, without the dispatcher's "You cast" line.
    Lines readOn(const std::shared_ptr<Scroll>& read, const std::shared_ptr<Item>& item,
                 const std::shared_ptr<Creature>& reader = nullptr) {
        // Without a reader the hero reads.
        Magic::handleScrollHitOnItem(reader ? reader : hero, read, item);
        auto said = lines();
        // rfind with start 0 can match only at the very beginning, which makes it a prefix test.
        // The line is removed only if present, since a reading that is turned away may not write
        // one.
        if (!said.empty() && said.front().rfind("You cast ", 0) == 0) {
            said.erase(said.begin());
        }
        return said;
    }
};

// The order matters to the player: the casting line is written while the kind is still unknown and
// says "the scroll", and only after the effect does the hero know it as blessing.
TEST_F(ItemScrolls, TheDispatcherAnnouncesShowsAndTeachesAfterTheEffect) {
    const auto sword = carried("Sword");
    hero->setScrollKnown(Scrolls::BLESSING, false);
    Magic::handleScrollHitOnItem(hero, scroll(Scrolls::BLESSING), sword);
    const auto said = lines();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "You cast the scroll on a sword.");
    EXPECT_EQ(said[1], "The sword radiates a divine light for a moment.");
    EXPECT_TRUE(hero->isScrollKnown(Scrolls::BLESSING));
    ASSERT_EQ(view->scrollEffects.size(), 1u);
    EXPECT_EQ(view->scrollEffects[0], (test::FakeGameAnimation::ScrollEffect{16, 1, 1}));

    // A damaged effect: the debug line, nothing done, nothing learnt.
    for (const int effect : {0, Scrolls::BLESSING | Scrolls::DISPEL, Scrolls::LIGHT}) {
        SCOPED_TRACE(effect);
        // Forgets everything, so knowledge gained in the round before cannot pass for knowledge
        // gained in this one.
        hero->setScrollKnown(Scrolls::SCROLL_MASK, false);
        // The log keeps its earlier entries, so the check compares the count before and after.
        const auto before = logLines("Magic.handleScrollHitOnItem is trying to handle").size();
        const auto odd = scroll(effect);
        readOn(odd, sword);
        EXPECT_EQ(logLines("Magic.handleScrollHitOnItem is trying to handle").size(), before + 1);
        // Light is a proper single kind that merely has no effect on an item, so it is learnt all
        // the same. Zero or two bits name no kind and teach nothing.
        EXPECT_EQ(hero->getKnownScrolls().getKnown(), effect == Scrolls::LIGHT ? effect : 0);
    }
    // Nothing at all without a reader, a scroll or an item.
    Magic::handleScrollHitOnItem(nullptr, scroll(Scrolls::BLESSING), sword);
    Magic::handleScrollHitOnItem(hero, nullptr, sword);
    Magic::handleScrollHitOnItem(hero, scroll(Scrolls::BLESSING), nullptr);
    EXPECT_TRUE(lines().empty());
}

// One reading does one thing, in a fixed order: curse, damage, blessing. The sword starts cursed
// and damaged, so it takes three readings to bless it, and a fourth finds nothing left to do.
TEST_F(ItemScrolls, BlessingLiftsTheCurseThenRepairsThenBlessesThenStops) {
    const auto sword = carried("Sword");
    sword->setCursed(true);
    sword->setDamaged(true);
    sword->setIdentified(false);
    // Each line names the sword as it was before the reading took effect: the second still says
    // "damaged" while the sword repairs itself.
    const Lines expected[] = {
        {"The damaged sword is no longer cursed."},
        {"The damaged sword shines and repairs itself."},
        {"The sword radiates a divine light for a moment."},
        {"The scroll of blessing has no effect on the blessed sword."},
    };
    for (const auto& lines : expected) {
        EXPECT_EQ(readOn(scroll(Scrolls::BLESSING), sword), lines);
    }
    EXPECT_FALSE(sword->isCursed());
    EXPECT_FALSE(sword->isDamaged());
    EXPECT_TRUE(sword->isBlessed());
    EXPECT_TRUE(sword->isIdentified());

    // A ring is freed of its curse but never blessed.
    const auto ring = carried("Ring of Clarity");
    ring->setCursed(true);
    readOn(scroll(Scrolls::BLESSING), ring);
    EXPECT_FALSE(ring->isCursed());
    // With the curse gone, a sword would be blessed by this second reading; the ring stays as it
    // is.
    readOn(scroll(Scrolls::BLESSING), ring);
    EXPECT_FALSE(ring->isBlessed());
}

// Blessing destroys an item with either property, dispel only a dispellable one. The last row is
// the odd one out: the item survives, and the reading still writes one line.
TEST_F(ItemScrolls, BlessingAndDispelDestroyTheirMagicalItems) {
    struct Case {
        const char* name;
        int effect;
        bool decursable;
        bool destroyed;
    };
    const Case cases[] = {
        {"blessing on a decursable item", Scrolls::BLESSING, true, true},
        {"blessing on a dispellable item", Scrolls::BLESSING, false, true},
        {"dispel on a dispellable item", Scrolls::DISPEL, false, true},
        {"dispel on a decursable item", Scrolls::DISPEL, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto gem = carried("Dagger");
        // Sets exactly one of the two properties, so the outcome can be traced to it.
        gem->setProperty(c.decursable ? Item::DECURSABLE : Item::DISPELLABLE, true);
        const auto said = readOn(scroll(c.effect), gem);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].find(" is destroyed by the scroll of ") != std::string::npos, c.destroyed)
            << said[0];
        EXPECT_EQ(hero->getItemArray()->contains(gem), !c.destroyed);
        // Takes away a dagger that survived, so the next case starts without it.
        hero->removeItem(gem);
    }
    // One the reader does not hold: the debug line, and it stays whole.
    const auto loose = Item::createItem("Dagger", true);
    loose->setProperty(Item::DISPELLABLE, true);
    EXPECT_TRUE(readOn(scroll(Scrolls::DISPEL), loose).empty());
    EXPECT_EQ(logLines("Magic.handleDispelScroll failed to remove Dagger from Hero").size(), 1u);
}

// Dispel works on the blessing alone: it takes it away and identifies the sword on the way, but a
// curse on the same sword is left in place.
TEST_F(ItemScrolls, DispelTakesTheBlessingOnly) {
    const auto sword = carried("Sword");
    sword->setBlessed(true);
    sword->setIdentified(false);
    EXPECT_EQ(readOn(scroll(Scrolls::DISPEL), sword), (Lines{"The sword is no longer blessed."}));
    EXPECT_FALSE(sword->isBlessed());
    EXPECT_TRUE(sword->isIdentified());
    sword->setCursed(true);
    EXPECT_EQ(readOn(scroll(Scrolls::DISPEL), sword),
              (Lines{"The scroll of dispel has no effect on the cursed sword."}));
    EXPECT_TRUE(sword->isCursed());
}

// A blessed scroll blesses the sword and then enchants it; a cursed one undoes both and leaves a
// curse. The second half relies on the first having left a blessed, enchanted sword.
TEST_F(ItemScrolls, EnchantingAddsACursedOneStripsAndCurses) {
    const auto sword = carried("Sword");
    auto* enchants = dynamic_cast<Enchantable*>(sword.get());
    ASSERT_TRUE(enchants);
    readOn(scroll(Scrolls::ENCHANTING, 0, true), sword);
    EXPECT_TRUE(sword->isBlessed()) << "blessed before it is enchanted";
    // The player's mark is masked out, since it alone would make the word nonzero without any
    // enchant having been added. Which enchant it is stays open, as the dice are not scripted
    // here.
    EXPECT_NE(enchants->getEnchant() & ~Enchants::PLAYER_ENCHANTED, 0);

    const auto black = readOn(scroll(Scrolls::ENCHANTING, 0, false, true), sword);
    ASSERT_EQ(black.size(), 1u);
    // The name is the one from before the reading, when the sword was still blessed.
    EXPECT_EQ(black[0].rfind("The blessed sword"), 0u) << black[0];
    EXPECT_NE(black[0].find(" glows black for a moment."), std::string::npos) << black[0];
    // The whole word is cleared, the player's mark included.
    EXPECT_EQ(enchants->getEnchant(), 0);
    EXPECT_TRUE(sword->isCursed());
    EXPECT_FALSE(sword->isBlessed());

    // A potion takes no enchants, so the scroll reports that it has no effect.
    const auto potion = carried("Potion of Healing");
    const auto none = readOn(scroll(Scrolls::ENCHANTING), potion);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].rfind("The scroll of enchanting has no effect on ", 0), 0u) << none[0];
}

// The closing line gives both names, the one known before and the one revealed. A second reading
// has nothing to add, and by then the plain name already tells of the curse.
TEST_F(ItemScrolls, IdentifyNamesTheItemOnce) {
    const auto sword = carried("Sword");
    sword->setIdentified(false);
    sword->setCursed(true);
    const auto said = readOn(scroll(Scrolls::IDENTIFY), sword);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "You have identified the sword as a cursed sword.");
    EXPECT_TRUE(sword->isIdentified());
    EXPECT_EQ(readOn(scroll(Scrolls::IDENTIFY), sword),
              (Lines{"The scroll of identify has no effect on the cursed sword."}));
}

// A reading adds as many charges as the mastery, but at least one, and stops at the wand's
// maximum. Mastery 0 takes an empty wand to 1, and mastery 4 takes one that lacks a single charge
// just to full.
TEST_F(ItemScrolls, RechargingFillsAWandByTheMasteryAndACursedOneShattersAnything) {
    const auto wand = std::dynamic_pointer_cast<Wand>(carried("Wand of Burning"));
    ASSERT_TRUE(wand);
    const int most = wand->getMaxCharges();
    // With two or more charges the last case starts from a wand that is partly filled, not empty.
    ASSERT_GE(most, 2);
    struct Case {
        int mastery;
        int from;
        int to;
    };
    for (const auto& c : {Case{0, 0, 1}, Case{4, 0, std::min(4, most)}, Case{4, most - 1, most}}) {
        SCOPED_TRACE(c.mastery);
        wand->setCharges(c.from);
        EXPECT_EQ(readOn(scroll(Scrolls::RECHARGING, c.mastery), wand),
                  (Lines{"The wand of burning shimmers brightly for a second."}));
        EXPECT_EQ(wand->getCharges(), c.to);
    }
    // Needs the full wand that the last case of the loop leaves behind.
    EXPECT_EQ(readOn(scroll(Scrolls::RECHARGING, 1), wand),
              (Lines{"The wand of burning has reached its maximum charges."}));

    wand->setCharges(0);
    // A blessed scroll does both: it blesses the wand and still adds the charge.
    readOn(scroll(Scrolls::RECHARGING, 1, true), wand);
    EXPECT_TRUE(wand->isBlessed());
    EXPECT_EQ(wand->getCharges(), 1);

    const auto sword = carried("Sword");
    EXPECT_EQ(readOn(scroll(Scrolls::RECHARGING, 1), sword),
              (Lines{"The scroll of recharging has no effect on the sword."}));
    // The cast gives both list entries the same pointer type. The sword is in the list because it
    // cannot be recharged, yet a cursed scroll shatters it just like the wand.
    for (const auto& item : {std::static_pointer_cast<Item>(wand), sword}) {
        const auto said = readOn(scroll(Scrolls::RECHARGING, 1, false, true), item);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(" shimmers brightly before shattering to pieces."),
                  std::string::npos);
        EXPECT_FALSE(hero->getItemArray()->contains(item));
    }
}

} // namespace
} // namespace quarn
