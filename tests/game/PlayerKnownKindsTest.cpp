#include "creatures/Player.h"
#include "defines/RewardDefines.h"
#include "knowledge/Potions.h"
#include "knowledge/Rings.h"
#include "knowledge/Spells.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class PlayerKnownKinds : public test::GameTest {};

TEST_F(PlayerKnownKinds, CompletingATableUnlocksItsHeritageAndForgettingKeepsIt) {
    auto hero = Player::create();
    EXPECT_FALSE(hero->isPotionKnown(Potions::HEALING));
    hero->setPotionKnown(Potions::HEALING | Potions::ANTIDOTE, true);
    EXPECT_TRUE(hero->isPotionKnown(Potions::HEALING));
    // Any bit of the argument counts.
    EXPECT_TRUE(hero->isPotionKnown(Potions::ANTIDOTE | Potions::DEATH));
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::POTION_KNOWLEDGE));

    hero->setPotionKnown(Potions::POTION_MASK & ~Potions::DEATH, true);
    EXPECT_FALSE(keyConfig->getHeritage(RewardDefines::POTION_KNOWLEDGE));
    hero->setPotionKnown(Potions::DEATH, true);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::POTION_KNOWLEDGE));
    hero->setPotionKnown(Potions::DEATH, false);
    EXPECT_FALSE(hero->isPotionKnown(Potions::DEATH));
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::POTION_KNOWLEDGE));

    // Every table has its own heritage; read tomes have none.
    hero->setRingKnown(Rings::RING_MASK, true);
    EXPECT_TRUE(keyConfig->getHeritage(RewardDefines::RING_KNOWLEDGE));
    const int heritages = keyConfig->getHeritages();
    hero->setTomeKnown((1 << Spells::ENTRIES) - 1, true);
    EXPECT_TRUE(hero->isTomeKnown(Spells::PLANE_SHIFT));
    EXPECT_EQ(keyConfig->getHeritages(), heritages);

    // Other creatures know every potion and scroll; a copy of the hero keeps what it learnt.
    auto copy = std::dynamic_pointer_cast<Player>(hero->duplicate());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isRingKnown(Rings::FAMILIAR));
    EXPECT_FALSE(copy->isScrollKnown(1));
}

} // namespace
} // namespace quarn
