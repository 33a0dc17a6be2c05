#include "equipment/Item.h"
#include "equipment/Wand.h"
#include "knowledge/Scrolls.h"
#include "support/game/ItemMagicScenario.h"
#include "support/game/StoredText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quarn {
namespace {

using test::ItemMagicScenario;

TEST_F(ItemMagicScenario, Scrolls) {
    // The level and the hero alone.
    readOnSelf(Scrolls::LIGHT, 2);
    readOnSelf(Scrolls::DETECTION, 0, true);
    readOnSelf(Scrolls::AGGRAVATION);
    readOnSelf(Scrolls::TURNING, 1);
    readOnSelf(Scrolls::BANISHMENT, 1);
    readOnSelf(Scrolls::KNOWLEDGE);
    readOnSelf(Scrolls::AMNESIA);
    readOnSelf(Scrolls::DARKNESS, 1, true);

    // Aimed at a cell: the goblin cleansed twice over, the guard's body raised, the creatures
    // changed, a daemon called, the orc moved away and the hero after it.
    readAt(Scrolls::BLESSING, goblin);
    readAt(Scrolls::DISPEL, goblin);
    readAt(Scrolls::ANIMATION, 2, 4);
    readAt(Scrolls::POLYMORPH, newest([](const Creature& c) { return c.isDaemon(); }), 1);
    readAt(Scrolls::LEVITATION, orc, 1);
    readAt(Scrolls::INVISIBILITY, newest([](const Creature& c) { return c.isUndead(); }), 1);
    readAt(Scrolls::SUMMONING, 5, 3, 1);
    readAt(Scrolls::DISLOCATION, orc);
    readAt(Scrolls::TELEPORT, 5, 1);

    // On the pack's items.
    const auto sword = pack("Sword");
    sword->setCursed(true);
    sword->setIdentified(true);
    const auto dagger = pack("Dagger");
    dagger->setBlessed(true);
    dagger->setIdentified(true);
    const auto ring = pack("Ring of Clarity");
    ring->setIdentified(false);
    const auto wand = std::dynamic_pointer_cast<Wand>(pack("Wand of Burning"));
    ASSERT_TRUE(wand);
    wand->setCharges(0);
    wand->setIdentified(true);
    readOn(Scrolls::BLESSING, sword);
    readOn(Scrolls::DISPEL, dagger);
    readOn(Scrolls::ENCHANTING, sword);
    readOn(Scrolls::IDENTIFY, ring);
    readOn(Scrolls::RECHARGING, wand, 2);

    EXPECT_EQ(scrollsRead, Scrolls::SCROLL_MASK) << "every kind is read";
    text += "== the level afterwards\n" + tiles();
    test::expectStoredText(text, "item-magic-scrolls.txt");
}

} // namespace
} // namespace quarn
